// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldDropDown.h"
#include "PrefixSearch.h"
#include "WindowsDirectories.h"

#include <QLineEdit>

namespace {

QString managerName(prefixes::Manager manager) {
    switch (manager) {
    case prefixes::Manager::Steam:
        return QStringLiteral("Steam");
    case prefixes::Manager::Lutris:
        return QStringLiteral("Lutris");
    case prefixes::Manager::Bottles:
        return QStringLiteral("Bottles");
    case prefixes::Manager::Heroic:
        return QStringLiteral("Heroic");
    case prefixes::Manager::PlayOnLinux:
        return QStringLiteral("PlayOnLinux");
    case prefixes::Manager::Faugus:
        return QStringLiteral("Faugus");
    case prefixes::Manager::Umu:
        return QStringLiteral("umu");
    case prefixes::Manager::PortProton:
        return QStringLiteral("PortProton");
    case prefixes::Manager::CrossOver:
        return QStringLiteral("CrossOver");
    case prefixes::Manager::Wine:
        break;
    }
    return QStringLiteral("Wine");
}

} // namespace

void offerWindowsDirectories(QLineEdit& directoryField, const QLineEdit& fileNameField) {
    // What the search needs is read here, on the GUI thread; the search itself runs off it.
    auto prefixSearch = [&fileNameField]() -> forms::FieldDropDown::RowSearch {
        return [user = prefixes::UserDirectories::current(),
                fileName = fileNameField.text().toStdString()] {
            QList<forms::FieldDropDown::Row> rows;
            for (const prefixes::WinePrefix& prefix : prefixes::searchWinePrefixes(user, fileName))
                rows.append({managerName(prefix.manager) + QStringLiteral(" — ") +
                                 QString::fromStdString(prefix.name),
                             QString::fromStdString(prefix.windowsDirectory)});
            return rows;
        };
    };
    new forms::FieldDropDown(
        directoryField, prefixSearch,
        {.empty = QStringLiteral("Aucun préfixe Wine trouvé"),
         .searching = QStringLiteral("Recherche des préfixes…"),
         .buttonName = QStringLiteral("Afficher les répertoires Windows des préfixes Wine"),
         .listName = QStringLiteral("Répertoires Windows des préfixes Wine"),
         .cannotSearch = QStringLiteral("La recherche des préfixes Wine n'a pas pu démarrer : "
                                        "le système n'a plus de ressources pour elle.")});
}

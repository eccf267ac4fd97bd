// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldDropDown.h"
#include "PrefixDirectories.h"
#include "WinePrefixes.h"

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
    case prefixes::Manager::Wine:
        break;
    }
    return QStringLiteral("Wine");
}

} // namespace

void offerPrefixDirectories(QLineEdit& directoryField, const QLineEdit& fileNameField) {
    auto prefixRows = [&fileNameField] {
        QList<forms::FieldDropDown::Row> rows;
        const auto found = prefixes::findWinePrefixes(prefixes::UserDirectories::current(),
                                                      fileNameField.text().toStdString());
        for (const prefixes::WinePrefix& prefix : found) {
            rows.append({managerName(prefix.manager) + QStringLiteral(" — ") +
                             QString::fromStdString(prefix.name),
                         QString::fromStdString(prefix.windowsDirectory)});
        }
        return rows;
    };
    new forms::FieldDropDown(directoryField, prefixRows,
                             QStringLiteral("Aucun préfixe Wine trouvé"),
                             QStringLiteral("Afficher les répertoires Windows des préfixes Wine"),
                             QStringLiteral("Répertoires Windows des préfixes Wine"));
}

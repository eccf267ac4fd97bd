// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldDropDown.h"
#include "MachinePlaces.h"
#include "WindowsDirectories.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

QString readerName(readingplaces::Reader reader) {
    return reader == readingplaces::Reader::Otvdm ? QStringLiteral("otvdm")
                                                  : QStringLiteral("Windows");
}

} // namespace

void offerWindowsDirectories(QLineEdit& directoryField, const QLineEdit& fileNameField) {
    // The file name is read here, on the GUI thread; the registry and the disk off it.
    auto placeSearch = [&fileNameField]() -> forms::FieldDropDown::RowSearch {
        return [fileName = fileNameField.text()] {
            std::vector<readingplaces::Place> places = readingplaces::ofThisMachine();
            const auto holdsFile = [&](const readingplaces::Place& place) {
                return !fileName.isEmpty() &&
                       QFileInfo(QDir(QString::fromStdString(place.directory)), fileName).isFile();
            };
            std::stable_partition(places.begin(), places.end(), holdsFile);
            QList<forms::FieldDropDown::Row> rows;
            for (const readingplaces::Place& place : places) {
                const QString directory = QString::fromStdString(place.directory);
                rows.append(
                    {readerName(place.reader) + QStringLiteral(" — ") + directory, directory});
            }
            return rows;
        };
    };
    new forms::FieldDropDown(
        directoryField, placeSearch,
        {.empty = QStringLiteral("Aucun répertoire Windows trouvé"),
         .searching = QStringLiteral("Recherche des répertoires Windows…"),
         .buttonName = QStringLiteral("Afficher les répertoires Windows où les jeux lisent"),
         .listName = QStringLiteral("Répertoires Windows où les jeux lisent"),
         .cannotSearch =
             QStringLiteral("La recherche des répertoires Windows n'a pas pu "
                            "démarrer : le système n'a plus de ressources pour elle.")});
}

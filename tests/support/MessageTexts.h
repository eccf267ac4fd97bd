// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts of the boxes that the program shows, as users read them: written out here once for
// every test that checks them, apart from the program's own copy.
namespace expected {

inline QString configured(const char* editionDriverAndColours) {
    return QStringLiteral("Le gestionnaire graphique de Quorbel est configuré pour fonctionner "
                          "avec les applications ") +
           QString::fromUtf8(editionDriverAndColours);
}

inline const QString k16BitQuorbel =
    configured("16 bits et avec le driver Quorbel en 32 768 couleurs.");
inline const QString k16BitStandard =
    configured("16 bits et avec le driver Windows Standard en 256 couleurs.");
inline const QString k16BitWinG =
    configured("16 bits et avec le driver Microsoft WinG en 256 couleurs.");
inline const QString k32BitDirectDraw =
    configured("32 bits et avec le driver DirectDraw en 256 couleurs.");
inline const QString k32BitStandard256 =
    configured("32 bits et avec le driver Windows Standard en 256 couleurs.");
inline const QString k32BitStandard32K =
    configured("32 bits et avec le driver Windows Standard en 32 768 couleurs.");
inline const QString k32BitStandard16M =
    configured("32 bits et avec le driver Windows Standard en 16 millions de couleurs.");
inline const QString k32BitWinG =
    configured("32 bits et avec le driver Microsoft WinG en 256 couleurs.");

inline const QString kWriteFailed = QStringLiteral(
    "Impossible de travailler sur le fichier indiqué. Vérifiez que les noms de répertoire et de "
    "fichier destination soient valides et que le répertoire indiqué existe sur votre disque dur.");

// The large-fonts check's warning, the longest of them.
inline const QString kLargeFonts = QStringLiteral(
    "Vous utilisez actuellement le mode Grandes Polices de Windows. Le logiciel est optimisé pour "
    "fonctionner en Petites Polices et apparaîtra fortement disproportionné si vous le lancez "
    "avec le mode Grandes Polices. Voulez-vous continuer malgré tout ?");

} // namespace expected

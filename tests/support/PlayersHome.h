// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FixtureHome.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A home made of the files Steam and Heroic wrote on players' machines (tests/prefixes/fixtures:
// steam-shortcuts/ and heroic-home/, whose SOURCES.md say where each came from), with the prefixes
// those files name. Among Steam's: a shortcut's in each of its three roots and in a library the
// native root lists, one of Steam's own account 0, one of a damaged file, a store game, and
// NFS Underground 2, whose prefix holds the settings file. Heroic's: Epic games named by
// legendary, a game added by hand in ~/.wine, a GOG game of the Flatpak in the shared default
// prefix, two games without title sharing one prefix, one no list names.
namespace playershome {

inline bool makePrefix(const QString& root, bool holdsSettingsFile = false) {
    QFile registry(root + "/system.reg");
    QFile settings(root + "/drive_c/windows/Quorbel.ini");
    return QDir().mkpath(root + "/drive_c/windows") && registry.open(QIODevice::WriteOnly) &&
           registry.write("WINE REGISTRY Version 2\n") > 0 &&
           (!holdsSettingsFile ||
            (settings.open(QIODevice::WriteOnly) && settings.write("[setup]\r\nwm=1\r\n") > 0));
}

inline bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(text) == text.size();
}

inline bool make(const QString& fixtures, const QString& home) {
    if (!copyFixtureHome(fixtures + "/heroic-home", home))
        return false;
    const QString native = home + "/.local/share/Steam";
    const QString flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    const QString snap = home + "/snap/steam/common/.local/share/Steam";
    const QString library = home + "/Jeux/SteamLibrary";
    // Each account's shortcuts as a player's Steam wrote them; accounts 0 and anonymous are
    // Steam's own.
    const struct {
        const char* file;
        QString account;
    } shortcuts[] = {
        {"deck-lowercase-keys.vdf", native + "/userdata/43057835"},
        {"deck-sortas.vdf", native + "/userdata/99048608"},
        {"portproton-template-damaged.vdf", native + "/userdata/360843101"},
        {"windows-older-without-appid.vdf", native + "/userdata/0"},
        {"windows-older-without-appid.vdf", native + "/userdata/anonymous"},
        {"arch-desktop.vdf", flatpak + "/userdata/298778191"},
        {"deck-battle-net.vdf", flatpak + "/userdata/11111111"},
        {"windows-without-appid.vdf", snap + "/userdata/22222222"},
    };
    for (const auto& [file, account] : shortcuts)
        if (!QDir().mkpath(account + "/config") ||
            !QFile::copy(fixtures + "/steam-shortcuts/" + file, account + "/config/shortcuts.vdf"))
            return false;
    if (!QDir().mkpath(home + "/.steam") ||
        !QFile::link("../.local/share/Steam", home + "/.steam/steam") ||
        !write(native + "/steamapps/libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + native.toUtf8() +
                   "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.toUtf8() +
                   "\"\n\t}\n}\n") ||
        !write(native + "/steamapps/appmanifest_1245620.acf",
               "\"AppState\"\n{\n\t\"appid\"\t\t\"1245620\"\n\t\"name\"\t\t\"ELDEN RING\"\n}\n"))
        return false;
    const QString heroic = home + "/Games/Heroic/Prefixes/default";
    for (const QString& prefix : {
             native + "/steamapps/compatdata/2946221396/pfx",  // a shortcut of 43057835
             library + "/steamapps/compatdata/2738429330/pfx", // of 11111111
             flatpak + "/steamapps/compatdata/2607129088/pfx", // of 298778191
             snap + "/steamapps/compatdata/3807997384/pfx",    // derived: no appid stored
             native + "/steamapps/compatdata/2468724663/pfx",  // a shortcut of account 0 only
             native + "/steamapps/compatdata/2567411530/pfx",  // the damaged file's
             native + "/steamapps/compatdata/1245620/pfx",     // a store game
             heroic + "/Fallout New Vegas",
             heroic + "/Grand Theft Auto V/pfx",
             home + "/.wine",
             home + "/hdd2/stray/pfx",
             heroic + "/Title/pfx",
             heroic,
         })
        if (!makePrefix(prefix))
            return false;
    return makePrefix(native + "/steamapps/compatdata/2780787571/pfx", true); // of 99048608
}

} // namespace playershome

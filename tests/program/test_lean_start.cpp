// SPDX-License-Identifier: GPL-3.0-or-later
// The start reads the program's own pictures as the formats they are stored in: Qt, left to guess
// a picture's format, first loads every image plugin installed on the system, with their
// libraries, and every start would pay for it. On a desktop, Game Mode's controller library
// (SDL2) is never loaded either, nor, until the list first opens, the prefix search and the YAML
// reader and SQLite it alone uses.
#include "Application.h"
#include "Startup.h"

#include <functional>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>
#include <QTimer>

namespace {

// The files this process has mapped that `wanted` accepts, each once.
QStringList mapped(const std::function<bool(const QString&)>& wanted) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (wanted(path) && !found.contains(path))
            found << path;
    }
    return found;
}

// The plugin libraries of the given kinds that this process has mapped.
QStringList mappedPlugins(const QStringList& kinds) {
    return mapped([&kinds](const QString& path) {
        for (const QString& kind : kinds)
            if (path.contains(QLatin1Char('/') + kind + QLatin1Char('/')))
                return true;
        return false;
    });
}

// The libraries this process has mapped whose file name starts with `name`.
QStringList mappedLibraries(const QString& name) {
    return mapped([&name](const QString& path) {
        return path.section(QLatin1Char('/'), -1).startsWith(name);
    });
}

} // namespace

class TestLeanStart : public QObject {
    Q_OBJECT

private slots:
    void noImagePluginIsLoaded() {
        const QStringList kinds = {QStringLiteral("imageformats"), QStringLiteral("iconengines")};
        // The check means something only where Qt has image plugins to load.
        const QDir installed(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             QStringLiteral("/imageformats"));
        QVERIFY2(!installed.entryList(QDir::Files).isEmpty(),
                 qPrintable(installed.path() + QStringLiteral(" holds no plugin")));

        QStringList loaded;
        QStringList controllerLibrary;
        QStringList searchLibraries;
        int argc = 1;
        char name[] = "test_lean_start";
        char* argv[] = {name, nullptr};
        // The whole start, and what comes after the first paint (the large icon sizes).
        const int status = runProgram(argc, argv, [&](forms::TApplication& application) {
            startUp(application);
            application.AfterFirstPaint([&] {
                QTimer::singleShot(0, [&] {
                    loaded = mappedPlugins(kinds);
                    controllerLibrary = mappedLibraries(QStringLiteral("libSDL2"));
                    searchLibraries = mappedLibraries(QStringLiteral("libyaml-cpp")) +
                                      mappedLibraries(QStringLiteral("libsqlite3")) +
                                      mappedLibraries(QStringLiteral("libvelandor-prefix"));
                    forms::Application->Terminate();
                });
            });
        });
        QCOMPARE(status, 0);
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QStringLiteral(", "))));
        QVERIFY2(controllerLibrary.isEmpty(),
                 qPrintable(controllerLibrary.join(QStringLiteral(", "))));
        QVERIFY2(searchLibraries.isEmpty(), qPrintable(searchLibraries.join(QStringLiteral(", "))));
    }
};

QTEST_APPLESS_MAIN(TestLeanStart)
#include "test_lean_start.moc"

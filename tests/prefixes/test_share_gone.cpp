// SPDX-License-Identifier: GPL-3.0-or-later
// A real share (a FUSE file system) that answers the first search, then goes away while mounted,
// as a NAS does when the Deck sleeps or an sshfs mount drops: the program's own search, with its
// own probes and mount table, waits for it once, offers everything else, and waits no more.
#include "FadingShare.h"
#include "FixtureHome.h"
#include "ThreadCount.h"
#include "WinePrefixes.h"

#include <chrono>
#include <future>
#include <optional>
#include <QElapsedTimer>
#include <QtTest>
#include <thread>

using prefixes::WinePrefix;

namespace {

using namespace std::chrono_literals;

// How long the program's search waits for one mount; a search that is not back well after it
// has hung.
constexpr auto kPatience = 2000ms;
constexpr auto kHung = kPatience + 8000ms;

struct Searched {
    std::optional<std::vector<WinePrefix>> found; // nothing where the search hung
    qint64 milliseconds = 0;
};

// The program's own search, on a thread of the test's, so that one that hangs fails the test
// instead of stopping it (its thread is let go with the share).
Searched search(const prefixes::UserDirectories& user) {
    QElapsedTimer clock;
    clock.start();
    auto promise = std::make_shared<std::promise<std::vector<WinePrefix>>>();
    auto searching = promise->get_future();
    std::thread([user, promise] {
        promise->set_value(prefixes::findWinePrefixes(user, "Quorbel.ini"));
    }).detach();
    Searched searched;
    if (searching.wait_for(kHung) == std::future_status::ready)
        searched.found = searching.get();
    searched.milliseconds = clock.elapsed();
    return searched;
}

QStringList directories(const std::vector<WinePrefix>& found) {
    QStringList paths;
    for (const WinePrefix& prefix : found)
        paths << QString::fromStdString(prefix.windowsDirectory);
    return paths;
}

} // namespace

class TestShareGone : public QObject {
    Q_OBJECT
private slots:
    void secondOpeningAfterTheShareWentAwayWaitsOnce();
};

void TestShareGone::secondOpeningAfterTheShareWentAwayWaitsOnce() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(copyFixtureHome(QStringLiteral(VELANDOR_FIXTURES_DIR "/home"), home.path()));
    FadingShare share;
    // A Wine prefix of its own on the share, and the fixture home's prefixes beside it.
    QVERIFY(QDir().mkpath(share.files() + "/Jeu/drive_c/windows"));
    QFile registry(share.files() + "/Jeu/system.reg");
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.write("WINE REGISTRY Version 2\n");
    registry.close();
    if (const QString why = share.mount(); !why.isEmpty())
        QSKIP(qPrintable(why));
    auto user = prefixes::UserDirectories::ofHome(home.path().toStdString());
    user.winePrefix = (share.point() + "/Jeu").toStdString();
    const QString onShare = share.point() + "/Jeu/drive_c/windows";

    const Searched first = search(user);
    QVERIFY(first.found);
    const QStringList offered = directories(*first.found);
    QVERIFY2(offered.contains(onShare), qPrintable(offered.join('\n')));
    QVERIFY(offered.size() > 3);

    // The share goes away while mounted, less than a silence window after it answered.
    // (The first search's threads end by themselves, soon after it.)
    QTest::qWait(200);
    const int threadsBefore = threadsOfThisProcess();
    share.goSilent();
    const Searched second = search(user);
    qInfo() << "first search" << first.milliseconds << "ms; the share gone, the second"
            << second.milliseconds << "ms";
    QVERIFY2(second.found, "the search hung on the share gone away");
    QStringList expected = offered;
    expected.removeAll(onShare);
    QCOMPARE(directories(*second.found), expected);
    QVERIFY2(second.milliseconds < (kPatience + 2000ms).count(),
             "the search waited more than once for the share");

    // The share is left out from now on, without a wait.
    const Searched third = search(user);
    qInfo() << "the third" << third.milliseconds << "ms";
    QVERIFY(third.found);
    QCOMPARE(directories(*third.found), expected);
    QVERIFY2(third.milliseconds < (kPatience / 2).count(), "a later search waited again");
    // One thread stays in the kernel on the share, and no more.
    QTRY_COMPARE(threadsOfThisProcess(), threadsBefore + 1);
}

QTEST_GUILESS_MAIN(TestShareGone)
#include "test_share_gone.moc"

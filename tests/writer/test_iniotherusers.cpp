// SPDX-License-Identifier: GPL-3.0-or-later
// The writer among other users' files in a sticky directory that everyone may write, as /tmp:
// a link another user planted is not followed, as the kernel would not follow it, and a name
// another user took for the temporary file neither stops the write nor makes it non-atomic.
// The writer runs as nobody; the test, as root, plays the other users.
#include "AtomicFile.h"
#include "HelperProcess.h"
#include "WriterTestSupport.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace writertest;

namespace {

const QByteArray kOldContent = "; réglages\r\n[setup]\r\nwm=134\r\n";
const QByteArray kNewContent = "; réglages\r\n[setup]\r\nwm=6\r\n";
constexpr uid_t kRoot = 0;
constexpr uid_t kThirdUser = 54321; // neither the writer nor the directory's owner

QByteArray path8(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

class TestIniOtherUsers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plantedLink_data();
    void plantedLink();
    void plantedTemporaryName_data();
    void plantedTemporaryName();

private:
    std::unique_ptr<HelperProcess> helper_;
};

void TestIniOtherUsers::initTestCase() {
    if (geteuid() != 0)
        QSKIP("playing other users needs root");
    helper_ = std::make_unique<HelperProcess>(WRITER_HELPER);
    QVERIFY(helper_->isValid());
}

void TestIniOtherUsers::plantedLink_data() {
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link to a file: refused")
        << true << uint(kThirdUser) << false << false;
    QTest::newRow("another user's dangling link: refused")
        << true << uint(kThirdUser) << true << false;
    QTest::newRow("the writer's own link: followed") << true << uint(kNobody) << false << true;
    QTest::newRow("the directory owner's link: followed") << true << uint(kRoot) << false << true;
    QTest::newRow("another user's link, directory not sticky: followed")
        << false << uint(kThirdUser) << false << true;
}

// The link's target is a file the writer may write, so only the rule on links can refuse it.
void TestIniOtherUsers::plantedLink() {
    QFETCH(bool, sticky);
    QFETCH(uint, linkOwner);
    QFETCH(bool, dangling);
    QFETCH(bool, followed);
    QTemporaryDir shared;
    QTemporaryDir victim;
    QVERIFY(chmod(path8(shared.path()).constData(), sticky ? 01777 : 0777) == 0);
    QVERIFY(chmod(path8(victim.path()).constData(), 0777) == 0);
    const QString target = victim.filePath(".profile");
    if (!dangling) {
        QVERIFY(writeFile(target, kOldContent));
        QVERIFY(chmod(path8(target).constData(), 0666) == 0);
    }
    const QString file = shared.filePath("Quorbel.ini");
    QVERIFY(QFile::link(target, file));
    QVERIFY(lchown(path8(file).constData(), linkOwner, linkOwner) == 0);
    const auto sharedBefore = snapshot(shared.path());
    const auto victimBefore = snapshot(victim.path());

    const HelperResult result = helper_->run({"write", file, "setup", "wm", "6"}, true);

    QVERIFY(result.finished);
    if (!followed) {
        QCOMPARE(result.output, "Impossible d'écrire dans " + file);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(snapshot(shared.path()), sharedBefore);
        QCOMPARE(snapshot(victim.path()), victimBefore);
        return;
    }
    QCOMPARE(result.output, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(target), kNewContent);
    QCOMPARE(snapshot(shared.path()), sharedBefore); // the link stays a link
}

void TestIniOtherUsers::plantedTemporaryName_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("existing file") << true;
    QTest::newRow("new file") << false;
}

// Root takes the temporary name the writer tries first, with a file that the user nobody may not
// remove from the sticky directory. The write still goes through a new file renamed over the old
// one.
void TestIniOtherUsers::plantedTemporaryName() {
    QFETCH(bool, fileExists);
    QTemporaryDir shared;
    QVERIFY(chmod(path8(shared.path()).constData(), 01777) == 0);
    const QString file = shared.filePath("Quorbel.ini");
    struct stat old {};
    if (fileExists) {
        QVERIFY(writeFile(file, kOldContent));
        QVERIFY(chown(path8(file).constData(), kNobody, kNobody) == 0);
        QVERIFY(stat(path8(file).constData(), &old) == 0);
    }
    const QString plantedName = QString::fromStdString(atomicfile::temporaryNameFor("Quorbel.ini"));
    const QString planted = shared.filePath(plantedName);
    QVERIFY(writeFile(planted, "à root"));

    const HelperResult result = helper_->run({"write", file, "setup", "wm", "6"}, true);

    QVERIFY(result.finished);
    QCOMPARE(result.output, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(file), fileExists ? kNewContent : QByteArray("[setup]\r\nwm=6\r\n"));
    QCOMPARE(readFile(planted), QByteArray("à root"));
    QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({plantedName, "Quorbel.ini"}));
    if (fileExists) {
        struct stat now {};
        QVERIFY(stat(path8(file).constData(), &now) == 0);
        QVERIFY2(now.st_ino != old.st_ino, "rewritten in place, not replaced whole");
    }
}

QTEST_GUILESS_MAIN(TestIniOtherUsers)
#include "test_iniotherusers.moc"

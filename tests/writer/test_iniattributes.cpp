// SPDX-License-Identifier: GPL-3.0-or-later
// What a write keeps of the file besides its other bytes: mode, owner, group, ACL, extended
// attributes and links. The new file gets them all before it is renamed over the old one; where
// it cannot, the old file is rewritten in place and keeps them by being the same file.
#include "HelperProcess.h"
#include "WriterTestSupport.h"

#include <QScopeGuard>
#include <QTest>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace writertest;

namespace {

const QByteArray kOldContent = "; réglages\r\n[setup]\r\nwm=134\r\n";
const QByteArray kNewContent = "; réglages\r\n[setup]\r\nwm=6\r\n";

enum class Setup {
    AclWithMask,         // an ACL whose mask gives the group less than the group entry
    DirectoryDefaultAcl, // no ACL, in a directory whose default ACL a new file would inherit
    HardLink,            // a second name for the same file
    UnsettableAttribute, // an attribute the writer is refused when it gives it to a new file
    AnotherUsersFile,    // root's file, writable by all, written by nobody
    GroupNotTheWriters,  // nobody's file whose group nobody is not a member of
};

QByteArray path8(const QString& path) {
    return QFile::encodeName(path);
}

// Mode, owner, group, link count and every extended attribute (the ACL is one), as text.
QStringList attributes(const QString& path) {
    struct stat info {};
    if (stat(path8(path).constData(), &info) != 0)
        return {"<missing>"};
    QStringList all{QString("mode %1 owner %2:%3 links %4")
                        .arg(info.st_mode & 07777, 0, 8)
                        .arg(info.st_uid)
                        .arg(info.st_gid)
                        .arg(info.st_nlink)};
    QByteArray names(4096, '\0');
    const ssize_t size = listxattr(path8(path).constData(), names.data(), 4096);
    for (const QByteArray& name : names.left(size < 0 ? 0 : size).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t got = getxattr(path8(path).constData(), name.constData(), value.data(), 4096);
        all << QString::fromLatin1(name + "=" + value.left(got < 0 ? 0 : got).toHex());
    }
    all.sort();
    return all;
}

bool run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

} // namespace

class TestIniAttributes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void attributesKept_data();
    void attributesKept();

private:
    std::unique_ptr<HelperProcess> helper_;
};

void TestIniAttributes::initTestCase() {
    helper_ = std::make_unique<HelperProcess>(WRITER_HELPER);
    QVERIFY(helper_->isValid());
}

void TestIniAttributes::attributesKept_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("ACL with a mask and a user attribute: carried over")
        << Setup::AclWithMask << false;
    QTest::newRow("directory's default ACL: not taken by the new file")
        << Setup::DirectoryDefaultAcl << false;
    QTest::newRow("second link: in place") << Setup::HardLink << true;
    QTest::newRow("attribute refused to the new file: in place")
        << Setup::UnsettableAttribute << true;
    QTest::newRow("another user's file: in place") << Setup::AnotherUsersFile << true;
    QTest::newRow("group the writer is not in: in place") << Setup::GroupNotTheWriters << true;
}

// The cases with another user write as nobody: run as root, as CI does.
void TestIniAttributes::attributesKept() {
    QFETCH(Setup, setup);
    QFETCH(bool, inPlace);
    const bool asNobody = setup == Setup::AnotherUsersFile || setup == Setup::GroupNotTheWriters;
    if (asNobody && geteuid() != 0)
        QSKIP("writing as another user needs root");
    QTemporaryDir dir;
    QVERIFY(chmod(path8(dir.path()).constData(), asNobody ? 0777 : 0755) == 0);
    const QString file = dir.filePath("Quorbel.ini");
    const QString otherName = dir.filePath("autre-nom.ini");
    if (setup == Setup::DirectoryDefaultAcl)
        QVERIFY(run("setfacl", {"-d", "-m", "u:nobody:rwx", dir.path()}));
    QVERIFY(writeFile(file, kOldContent));
    QVERIFY(chmod(path8(file).constData(), 0640) == 0);
    QVERIFY(setxattr(path8(file).constData(), "user.velandor.test", "garde", 5, 0) == 0);
    QStringList wrapper;
    switch (setup) {
    case Setup::AclWithMask:
        QVERIFY(run("setfacl", {"-m", "u:nobody:rw,g::rw,m::r", file}));
        break;
    case Setup::DirectoryDefaultAcl:
        QVERIFY(run("setfacl", {"-b", file})); // what it inherited as it was made
        break;
    case Setup::HardLink:
        QVERIFY(link(path8(file).constData(), path8(otherName).constData()) == 0);
        break;
    case Setup::UnsettableAttribute:
        wrapper = QStringList{"strace",
                              "-f",
                              "-qq",
                              "-o",
                              "/dev/null",
                              "-e",
                              "trace=fsetxattr",
                              "-e",
                              "inject=fsetxattr:error=EPERM:when=1"};
        break;
    case Setup::AnotherUsersFile:
        QVERIFY(chmod(path8(file).constData(), 0666) == 0);
        break;
    case Setup::GroupNotTheWriters:
        QVERIFY(chown(path8(file).constData(), kNobody, 0) == 0);
        QVERIFY(chmod(path8(file).constData(), 0664) == 0);
        break;
    }
    const QStringList before = attributes(file);
    struct stat old {};
    QVERIFY(stat(path8(file).constData(), &old) == 0);

    const HelperResult result =
        helper_->run({"write", file, "setup", "wm", "6"}, asNobody, wrapper);

    QVERIFY(result.finished);
    QCOMPARE(result.output, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(readFile(file), kNewContent);
    QCOMPARE(attributes(file), before);
    struct stat now {};
    QVERIFY(stat(path8(file).constData(), &now) == 0);
    QCOMPARE(now.st_ino == old.st_ino, inPlace);
    if (setup == Setup::HardLink)
        QCOMPARE(readFile(otherName), kNewContent);
    QStringList expected{"Quorbel.ini"};
    if (setup == Setup::HardLink)
        expected.prepend("autre-nom.ini");
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
}

QTEST_GUILESS_MAIN(TestIniAttributes)
#include "test_iniattributes.moc"

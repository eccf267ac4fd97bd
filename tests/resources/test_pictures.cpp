// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in resources/ are committed, so that every build shows the same ones; this checks
// that they are what the drawing program makes of the project's version now. After a version
// change the banner must be drawn again: `velandor_banner_tool resources` from the source root.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString SourceDir = QStringLiteral(VELANDOR_SOURCE_DIR);

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void committedPictureIsDrawnForThisVersion_data();
    void committedPictureIsDrawnForThisVersion();

private:
    QTemporaryDir drawn_;
};

void TestPictures::initTestCase() {
    QVERIFY(drawn_.isValid());
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BANNER_TOOL), {drawn_.path()});
    QVERIFY2(tool.waitForFinished(60'000), qPrintable(tool.errorString()));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAll().constData());
}

void TestPictures::committedPictureIsDrawnForThisVersion_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"banner.bmp", "velandor.png", "velandor.ico"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestPictures::committedPictureIsDrawnForThisVersion() {
    QFETCH(QString, name);
    const QByteArray drawn = contentsOf(drawn_.filePath(name));
    QVERIFY2(!drawn.isEmpty(), qPrintable("the drawing program did not write " + name));
    QVERIFY2(contentsOf(SourceDir + "/resources/" + name) == drawn,
             qPrintable("resources/" + name +
                        " is not what the drawing program makes for version " +
                        VELANDOR_PRODUCT_VERSION +
                        ": run velandor_banner_tool resources from the source root and commit "
                        "the pictures"));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"

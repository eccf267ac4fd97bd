// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in resources/ are committed, so that every build shows the same ones; this checks
// that they are what the drawing program makes of the project's version now (after a version
// change the banner must be drawn again: `velandor_banner_tool resources` from the source root),
// and that the icon comes in every size, the small ones with their 256 colours. The bitmaps must be
// the same bytes: the program draws its lettering from the faces' outlines, so that every Qt
// version draws the same pixels. The SVG must hold the same drawing, however Qt lays out its XML.
#include "IconSizes.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString SourceDir = QStringLiteral(VELANDOR_SOURCE_DIR);
// Up to this size the icon keeps the 256-colour palette it has always had.
constexpr int kLargestPaletteIcon = 48;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An XML document as its elements, attributes and texts, without the layout between them: Qt's
// SVG writer spaces its attributes differently from one version to the next.
QStringList xmlContent(const QByteArray& document) {
    QStringList content;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            content.append('<' + reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                content.append(attribute.qualifiedName().toString() + '=' +
                               attribute.value().toString());
        } else if (reader.isEndElement()) {
            content.append('/' + reader.name().toString());
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            content.append(reader.text().toString().simplified());
        }
    }
    if (reader.hasError())
        content.append("error: " + reader.errorString());
    return content;
}

quint16 u16(const QByteArray& data, qsizetype at) {
    return quint16(uchar(data[at]) | uchar(data[at + 1]) << 8);
}

quint32 u32(const QByteArray& data, qsizetype at) {
    return quint32(u16(data, at)) | quint32(u16(data, at + 2)) << 16;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void committedPictureIsDrawnForThisVersion_data();
    void committedPictureIsDrawnForThisVersion();
    void iconComesInEverySize_data();
    void iconComesInEverySize();
    void windowsIconHoldsEverySize();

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
    QStringList names = {"banner.bmp", "velandor.ico", "icons/velandor.svg"};
    for (const int size : kIconSizes)
        names.append(QStringLiteral("icons/velandor-%1.png").arg(size));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestPictures::committedPictureIsDrawnForThisVersion() {
    QFETCH(QString, name);
    const QByteArray drawn = contentsOf(drawn_.filePath(name));
    QVERIFY2(!drawn.isEmpty(), qPrintable("the drawing program did not write " + name));
    const QByteArray committed = contentsOf(SourceDir + "/resources/" + name);
    const bool same =
        name.endsWith(".svg") ? xmlContent(committed) == xmlContent(drawn) : committed == drawn;
    QVERIFY2(same, qPrintable(
                       "resources/" + name + " is not what the drawing program makes for version " +
                       VELANDOR_PRODUCT_VERSION +
                       ": run velandor_banner_tool resources from the source root and commit "
                       "the pictures"));
}

void TestPictures::iconComesInEverySize_data() {
    QTest::addColumn<int>("size");
    for (const int size : kIconSizes)
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestPictures::iconComesInEverySize() {
    QFETCH(int, size);
    const QImage icon(SourceDir + QStringLiteral("/resources/icons/velandor-%1.png").arg(size));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    if (size <= kLargestPaletteIcon) {
        QCOMPARE(icon.format(), QImage::Format_Indexed8);
        QVERIFY(icon.colorCount() <= 256);
    }
}

// The Windows icon file: one entry a size, the small ones 8-bit like the PNGs, each readable.
void TestPictures::windowsIconHoldsEverySize() {
    QByteArray ico = contentsOf(SourceDir + "/resources/velandor.ico");
    QVERIFY(ico.size() >= 6);
    QCOMPARE(u16(ico, 2), quint16(1)); // an icon, not a cursor
    const int count = u16(ico, 4);
    QVERIFY(ico.size() >= 6 + 16 * count);
    QList<int> sizes;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        const int size = uchar(ico[entry]) == 0 ? 256 : uchar(ico[entry]);
        sizes.append(size);
        const int bits = u16(ico, entry + 6);
        QCOMPARE(bits, size <= kLargestPaletteIcon ? 8 : 32);

        const qsizetype length = u32(ico, entry + 8);
        const qsizetype offset = u32(ico, entry + 12);
        QVERIFY(offset + length <= ico.size());
        // Qt's icon reader decodes every entry at its size.
        QBuffer buffer(&ico);
        QImageReader reader(&buffer, "ico");
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(QString::number(size) + ": " + reader.errorString()));
        QCOMPARE(image.size(), QSize(size, size));
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, kIconSizes);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"

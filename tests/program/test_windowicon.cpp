// SPDX-License-Identifier: GPL-3.0-or-later
// Every window carries the program's icon in every size it is drawn at, so that title bars,
// taskbars and task switchers show a sharp one at any display scale; on X11 the window manager
// reads them all from the window's _NET_WM_ICON.
#include "About.h"
#include "Aide.h"
#include "IconSizes.h"
#include "StartedProgram.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QList<QSize> iconSquares() {
    QList<QSize> squares;
    for (const int size : kIconSizes)
        squares.append(QSize(size, size));
    return squares;
}

QList<QSize> sorted(QList<QSize> sizes) {
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    return sizes;
}

// The icon sizes the X server holds for a window, as xprop lists them ("Icon (16 x 16):").
QList<QSize> x11IconSizes(QWidget* window) {
    QProcess xprop;
    // xprop reads only the start of a long property unless told how much to read.
    xprop.start(QStringLiteral("xprop"),
                {"-len", "4000000", "-id", QString::number(window->winId()), "_NET_WM_ICON"});
    if (!xprop.waitForFinished(30'000))
        return {};
    QList<QSize> sizes;
    static const QRegularExpression icon(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    auto matches = icon.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput()));
    while (matches.hasNext()) {
        const auto match = matches.next();
        sizes.append(QSize(match.captured(1).toInt(), match.captured(2).toInt()));
    }
    return sorted(sizes);
}

} // namespace

class TestWindowIcon : public QObject {
    Q_OBJECT

private slots:
    // Start-up loads only what the first paint needs: the sizes of title bars and taskbars. The
    // rest follows the first paint. (Runs first: nothing has been painted before it.)
    void largeSizesFollowTheFirstPaint() {
        QList<QSize> early;
        for (const QSize& square : iconSquares())
            if (square.width() <= 48)
                early.append(square);
        QCOMPARE(sorted(FormPrincipal->windowIcon().availableSizes()), early);
        FormPrincipal->show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        QTRY_COMPARE(sorted(FormPrincipal->windowIcon().availableSizes()), iconSquares());
        FormPrincipal->hide();
    }

    void everyWindowHasEveryIconSize_data() {
        QTest::addColumn<QWidget*>("window");
        QTest::newRow("main") << static_cast<QWidget*>(FormPrincipal);
        QTest::newRow("help") << static_cast<QWidget*>(FormAide);
        QTest::newRow("About") << static_cast<QWidget*>(FormAbout);
    }
    void everyWindowHasEveryIconSize() {
        QFETCH(QWidget*, window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(sorted(window->windowIcon().availableSizes()), iconSquares());
        // The X11 property is read in the run under Xvfb (test_windowicon_xvfb).
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QTRY_COMPARE(x11IconSizes(window), iconSquares());
        window->hide();
    }
};

VELANDOR_TEST_MAIN(TestWindowIcon)
#include "test_windowicon.moc"

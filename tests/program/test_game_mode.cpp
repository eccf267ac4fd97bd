// SPDX-License-Identifier: GPL-3.0-or-later
// The program in Game Mode (a gamescope session), on the screen of a Steam Deck, of a TV and of
// the Deck's panel upright: drawn at the scale at which its main window fills the screen, so that
// the compositor shows it pixel for pixel; help, About and every box drawn over the main window, in
// front, with the keyboard, legible; closing one gives the main window the keyboard back, where it
// was.
#include "GameMode.h"
#include "MessageDialog.h"
#include "MessageTexts.h"
#include "StartedProgram.h"

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtMath>
#include <QWindow>

namespace {

// The height in the screen's pixels of the ink of a line of lowercase letters without ascenders
// or descenders, in this font, on a screen of this pixel ratio.
int lowercaseInkHeight(const QFont& font, qreal ratio) {
    const QString letters = QStringLiteral("acemnorsuvwxz");
    const QSize size(QFontMetrics(font).horizontalAdvance(letters) + 8,
                     QFontMetrics(font).height() + 8);
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 4 + QFontMetrics(font).ascent()), letters);
    painter.end();
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// The smallest letter Valve allows on the Steam Deck's screen.
constexpr int kLeastLetterHeight = 9;

// What a window in front was seen to be.
struct Seen {
    bool shown = false;
    bool partOfMainWindow = false; // drawn over its controls, never a window beside it
    bool onMainWindow = false;     // inside the main window's area
    int width = 0;
    bool hasKeyboard = false;
    bool raisedEdge = false; // drawn with a window's edge, lighter than its ground at the top left
                             // and darker at the bottom right
    int letterHeight = 0;
};

// Whether `window`, as the main window draws it, has a window's raised edge: within its outermost
// device pixels (the edge is two pixels of the design, at any scale and pixel grid), a row lighter
// than its ground across the top and one darker across the bottom.
bool hasRaisedEdge(QWidget& window) {
    const QImage drawn =
        FormPrincipal->grab(QRect(window.mapTo(FormPrincipal, QPoint()), window.size())).toImage();
    if (drawn.isNull())
        return false;
    const int ground = qGray(window.palette().color(QPalette::Window).rgb());
    const int band = qCeil(2 * drawn.devicePixelRatio()) + 1;
    auto rowIs = [&](int y, auto compared) {
        int matching = 0;
        for (int x = band; x < drawn.width() - band; ++x)
            matching += compared(qGray(drawn.pixel(x, y)), ground) ? 1 : 0;
        return matching >= (drawn.width() - 2 * band) * 9 / 10;
    };
    bool top = false, bottom = false;
    for (int i = 0; i < band && i < drawn.height(); ++i) {
        top = top || rowIs(i, std::greater<int>());
        bottom = bottom || rowIs(drawn.height() - 1 - i, std::less<int>());
    }
    if (!top || !bottom)
        qWarning("edge of %s: ground %d, top rows %d %d %d, bottom rows %d %d %d",
                 qPrintable(window.objectName()), ground, qGray(drawn.pixel(drawn.width() / 2, 0)),
                 qGray(drawn.pixel(drawn.width() / 2, 1)), qGray(drawn.pixel(drawn.width() / 2, 2)),
                 qGray(drawn.pixel(drawn.width() / 2, drawn.height() - 1)),
                 qGray(drawn.pixel(drawn.width() / 2, drawn.height() - 2)),
                 qGray(drawn.pixel(drawn.width() / 2, drawn.height() - 3)));
    return top && bottom;
}

Seen look(QWidget& window) {
    Seen seen;
    seen.shown = window.isVisible();
    seen.width = window.width();
    seen.partOfMainWindow = !window.isWindow() && window.window() == FormPrincipal;
    seen.onMainWindow =
        FormPrincipal->rect().contains(QRect(window.mapTo(FormPrincipal, QPoint()), window.size()));
    seen.hasKeyboard = QApplication::activeWindow() == FormPrincipal &&
                       window.isAncestorOf(QApplication::focusWidget());
    seen.raisedEdge = hasRaisedEdge(window);
    const auto* text = window.findChild<QLabel*>(QStringLiteral("message"));
    seen.letterHeight = lowercaseInkHeight(text != nullptr ? text->font() : window.font(),
                                           window.devicePixelRatioF());
    return seen;
}

// A variable as the environment held it when this process started (not as it holds it now):
// "unset" when it held none.
QByteArray valueAtStart(const QByteArray& name) {
    QFile environment(QStringLiteral("/proc/self/environ"));
    if (!environment.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/environ");
    for (const QByteArray& variable : environment.readAll().split('\0'))
        if (variable.startsWith(name + '='))
            return variable.mid(name.size() + 1);
    return "unset";
}

// The box that shows, over the main window or as a window of its own.
QDialog* shownBox() {
    for (QDialog* box : FormPrincipal->findChildren<QDialog*>())
        if (box->isVisible())
            return box;
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

} // namespace

class TestGameMode : public QObject {
    Q_OBJECT

    // Shows a box as a handler does, looks at it once it has the keyboard, and closes it with its
    // close box; returns what was seen and the box's answer.
    std::pair<Seen, int> showBox(const QString& text, forms::MessageKind kind,
                                 forms::MessageButtons buttons) {
        Seen seen;
        int answer = 0;
        QTimer looker;
        looker.setInterval(20);
        connect(&looker, &QTimer::timeout, this, [&] {
            QDialog* box = shownBox();
            if (box == nullptr || !box->isAncestorOf(QApplication::focusWidget()))
                return;
            looker.stop();
            seen = look(*box);
            box->close();
        });
        looker.start();
        // Given up after a while: a box that never gets the keyboard is closed all the same.
        QTimer::singleShot(5000, this, [] {
            if (QWidget* box = shownBox())
                box->close();
        });
        answer = forms::MessageDlg(text, kind, buttons, 0);
        return {seen, answer};
    }

private slots:
    void init() {
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        forms::MessageDialogSeam::clear();
    }

    void cleanup() {
        FormAide->Hide();
        FormAbout->Hide();
    }

    void recognised() { QVERIFY(desktop::inGameMode()); }

    // The compositor shows a window as large as its screen pixel for pixel: the main window fits
    // the screen, and fills its height, or its width on a screen narrower than the window.
    void mainWindowFillsTheScreen() {
        const QScreen* screen = FormPrincipal->screen();
        const qreal ratio = FormPrincipal->devicePixelRatioF();
        const QSize screenSize = screen->geometry().size() * screen->devicePixelRatio();
        const QSize drawn = FormPrincipal->size() * ratio;
        const QString sizes = QStringLiteral("window %1x%2 on a screen %3x%4")
                                  .arg(drawn.width())
                                  .arg(drawn.height())
                                  .arg(screenSize.width())
                                  .arg(screenSize.height());
        QVERIFY2(drawn.width() <= screenSize.width() && drawn.height() <= screenSize.height(),
                 qPrintable(sizes));
        QVERIFY2(qAbs(drawn.width() - screenSize.width()) <= 1 ||
                     qAbs(drawn.height() - screenSize.height()) <= 1,
                 qPrintable(sizes));
        QCOMPARE(FormPrincipal->size(), QSize(kMainDesignWidth, kMainDesignHeight));
        QVERIFY(FormPrincipal->geometry().top() >= 0 && FormPrincipal->geometry().left() >= 0);
        // Drawn at that scale with the outline face, whose letters scale with the window.
        QVERIFY2(lowercaseInkHeight(FormPrincipal->font(), ratio) >= kLeastLetterHeight,
                 qPrintable(QString::number(lowercaseInkHeight(FormPrincipal->font(), ratio))));
    }

    // The scale and the platform the program set for Qt are its own: what it starts sees the
    // user's settings.
    void programsStartedSeeTheUsersSettings() {
        QVERIFY(FormPrincipal->devicePixelRatioF() > 1.0);
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("echo \"${QT_SCALE_FACTOR-unset} ${QT_QPA_PLATFORM-unset}\"")});
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(shell.readAllStandardOutput().trimmed(),
                 valueAtStart("QT_SCALE_FACTOR") + ' ' + valueAtStart("QT_QPA_PLATFORM"));
    }

    void windowsInFront_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::newRow("help") << "help"
                              << "BtnAide";
        QTest::newRow("About") << "About"
                               << "BtnAbout";
    }
    void windowsInFront() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QWidget* shown = windowNamed(window);
        auto* opener = controlOf<QAbstractButton>(FormPrincipal, button);
        opener->setFocus();
        opener->click();
        QTRY_VERIFY(shown->isVisible());
        QTRY_VERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        const Seen seen = look(*shown);
        QVERIFY(seen.partOfMainWindow);
        QVERIFY2(seen.onMainWindow,
                 qPrintable(centringReport(shown->geometry(), FormPrincipal->geometry().center())));
        QVERIFY(seen.hasKeyboard);
        QVERIFY(seen.raisedEdge);
        QVERIFY2(seen.letterHeight >= kLeastLetterHeight,
                 qPrintable(QString::number(seen.letterHeight)));
        // Behind it, a control of the main window that it leaves uncovered (About is narrow)
        // takes no press, and Tab goes round its own controls only.
        const QRect front(shown->mapTo(FormPrincipal, QPoint()), shown->size());
        QAbstractButton* uncovered = nullptr;
        for (QAbstractButton* control : FormPrincipal->findChildren<QAbstractButton*>())
            if (!shown->isAncestorOf(control) && control->isVisible() &&
                !front.contains(control->mapTo(FormPrincipal, control->rect().center())))
                uncovered = control;
        if (window == QLatin1String("About"))
            QVERIFY(uncovered != nullptr);
        if (uncovered != nullptr) {
            QSignalSpy pressed(uncovered, &QAbstractButton::clicked);
            QTest::mouseClick(uncovered, Qt::LeftButton);
            QCOMPARE(pressed.count(), 0);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
        // Its close box: hidden, and the main window has the keyboard again, where it was.
        shown->close();
        QTRY_VERIFY(!shown->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), FormPrincipal);
        QCOMPARE(QApplication::focusWidget(), opener);
    }

    // With the program's longest texts of each kind: a box is never wider than the main window.
    void boxesInFront_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("closeBoxAnswer");
        QTest::newRow("Information")
            << expected::k32BitStandard16M << int(forms::MessageKind::Information)
            << int(forms::MessageButtons::Ok) << int(forms::IdCancel);
        QTest::newRow("Erreur") << expected::kWriteFailed << int(forms::MessageKind::Error)
                                << int(forms::MessageButtons::Ok) << int(forms::IdCancel);
        QTest::newRow("large fonts warning")
            << expected::kLargeFonts << int(forms::MessageKind::Warning)
            << int(forms::MessageButtons::YesNo) << int(forms::IdCancel);
    }
    void boxesInFront() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, closeBoxAnswer);
        auto* before = controlOf<QWidget>(FormPrincipal, "BtnConf");
        before->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), before);
        const auto [seen, answer] =
            showBox(text, forms::MessageKind(kind), forms::MessageButtons(buttons));
        QVERIFY(seen.shown);
        QVERIFY(seen.partOfMainWindow);
        QVERIFY2(seen.onMainWindow, qPrintable(QStringLiteral("a box %1 px wide over a main window "
                                                              "%2 px wide")
                                                   .arg(seen.width)
                                                   .arg(FormPrincipal->width())));
        QVERIFY(seen.hasKeyboard);
        QVERIFY(seen.raisedEdge);
        QVERIFY2(seen.letterHeight >= kLeastLetterHeight,
                 qPrintable(QString::number(seen.letterHeight)));
        QCOMPARE(answer, closeBoxAnswer);
        QTRY_COMPARE(QApplication::activeWindow(), FormPrincipal);
        QCOMPARE(QApplication::focusWidget(), before);
    }
};

VELANDOR_TEST_MAIN(TestGameMode)
#include "test_game_mode.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a real desktop, read back from the X server and its window manager: one taskbar
// entry for the program, the main window still coming in front of the others, and every window
// centred by its whole frame when it first appears, and back where the user left it after hiding.
// Runs only with a window manager on the display. (The same on Windows: test_desktop_win.)
#include "DesktopProbe.h"
#include "MessageDialog.h"
#include "StartedProgram.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

class TestDesktopX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(probe::windowManagerRunning(), "no window manager runs on the display");
    }

    // First: each window's first appearance.
    void wholeFrameCentredWhenFirstShown_data() { addWindowRows(); }
    void wholeFrameCentredWhenFirstShown() {
        QFETCH(QString, window);
        forms::TForm* form = windowNamed(window);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QPoint centre = form->screen()->geometry().center();
        // The window manager has framed it: a title bar at least.
        QTRY_VERIFY(probe::outerGeometry(*form).height() > form->height());
        QTRY_VERIFY2(centredOn(probe::outerGeometry(*form), centre),
                     qPrintable(centringReport(probe::outerGeometry(*form), centre)));
        // Still there once the window manager has handled every request made so far.
        QVERIFY(probe::windowManagerCaughtUp());
        QVERIFY2(centredOn(probe::outerGeometry(*form), centre),
                 qPrintable(centringReport(probe::outerGeometry(*form), centre)));
    }

    void messageBoxFrameCentred() {
        forms::MessageDialogSeam::clear();
        QRect outer;
        QSize client;
        int polls = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr || !box->isVisible())
                return;
            // Read once the window manager has framed it, then close it.
            outer = probe::outerGeometry(*box);
            client = box->size();
            if (outer.height() > client.height() || ++polls > 100)
                box->close();
        });
        poll.start(20);
        forms::MessageDlg(QStringLiteral("Un texte de quelques mots."),
                          forms::MessageKind::Information, forms::MessageButtons::Ok);
        poll.stop();
        QVERIFY2(outer.height() > client.height(), "the box was never framed");
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY2(centredOn(outer, centre), qPrintable(centringReport(outer, centre)));
    }

    void onlyTheMainWindowIsInTheTaskbar_data() { addTaskbarListingRows(); }
    void onlyTheMainWindowIsInTheTaskbar() {
        QFETCH(QString, window);
        QFETCH(bool, listed);
        forms::TForm* form = windowNamed(window);
        // Waits go through qWaitFor, which reads the states once per try: a QTRY macro reads them
        // again once it has succeeded, while the window manager may be rewriting them.
        const auto asListed = [&] {
            const QStringList states = probe::states(*form);
            const bool skipsTaskbar = states.contains("_NET_WM_STATE_SKIP_TASKBAR");
            const bool skipsPager = states.contains("_NET_WM_STATE_SKIP_PAGER");
            return listed ? !skipsTaskbar && !skipsPager : skipsTaskbar && skipsPager;
        };
        const auto report = [&] {
            return QStringLiteral("states: %1").arg(probe::states(*form).join(u' '));
        };

        // Window managers drop the states of a hidden window: shown again once the window manager
        // has let go of it, and shown again at once, while it may still be letting go.
        for (const bool atOnce : {false, true}) {
            const xcb_window_t before = probe::frame(*form);
            form->Hide();
            QTRY_VERIFY(!form->isVisible());
            if (!atOnce)
                QVERIFY(QTest::qWaitFor([&] { return probe::frame(*form) == XCB_WINDOW_NONE; }));
            form->Show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            // Framed anew: the window manager is done with the last hide.
            QVERIFY2(QTest::qWaitFor([&] {
                         const xcb_window_t frame = probe::frame(*form);
                         return frame != XCB_WINDOW_NONE && frame != before && asListed();
                     }),
                     qPrintable(report()));
            // Still there once the window manager has handled every request made so far,
            // whatever it rewrote meanwhile.
            QVERIFY(probe::windowManagerCaughtUp());
            QVERIFY2(QTest::qWaitFor(asListed), qPrintable(report()));
        }
    }

    // States the window manager drops while the window is shown, here because another program
    // asks it to, are asked for again.
    void droppedStatesAskedForAgain() {
        forms::TForm* form = windowNamed(QStringLiteral("help"));
        form->Hide();
        QVERIFY(QTest::qWaitFor([&] { return probe::frame(*form) == XCB_WINDOW_NONE; }));
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const auto outOfTaskbar = [&] {
            const QStringList states = probe::states(*form);
            return states.contains("_NET_WM_STATE_SKIP_TASKBAR") &&
                   states.contains("_NET_WM_STATE_SKIP_PAGER");
        };
        QVERIFY(QTest::qWaitFor([&] { return probe::frame(*form) != XCB_WINDOW_NONE; }));
        QVERIFY(QTest::qWaitFor(outOfTaskbar));

        using probe::StateChange;
        probe::changeStates(*form, StateChange::Remove, "_NET_WM_STATE_SKIP_TASKBAR",
                            "_NET_WM_STATE_SKIP_PAGER");
        // A later request of the same kind: once it shows, the window manager has dropped them.
        probe::changeStates(*form, StateChange::Add, "_NET_WM_STATE_ABOVE");
        QVERIFY(
            QTest::qWaitFor([&] { return probe::states(*form).contains("_NET_WM_STATE_ABOVE"); }));
        QVERIFY2(QTest::qWaitFor(outOfTaskbar), qPrintable(probe::states(*form).join(u' ')));
        probe::changeStates(*form, StateChange::Remove, "_NET_WM_STATE_ABOVE");
        QVERIFY(
            QTest::qWaitFor([&] { return !probe::states(*form).contains("_NET_WM_STATE_ABOVE"); }));
    }

    // Dragged by its title bar, hidden and shown again: back where the user left it.
    void windowMovedByTheUserComesBackWhereItWas_data() { onlyTheMainWindowIsInTheTaskbar_data(); }
    void windowMovedByTheUserComesBackWhereItWas() {
        QFETCH(QString, window);
        forms::TForm* form = windowNamed(window);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_VERIFY(probe::outerGeometry(*form).height() > form->height());
        const QRect before = probe::outerGeometry(*form);
        const QPoint grip = before.topLeft() + QPoint(before.width() / 2, 8);
        const QPoint offset(-83, 61);
        // Each step of the drag waits until the window manager has acted on the last one. The first
        // move makes the press a drag; the window follows the pointer from the next one.
        const auto movePointerBy = [&](QPoint step) {
            runXdotool({"mousemove", "--sync", QString::number(grip.x() + step.x()),
                        QString::number(grip.y() + step.y())});
        };
        runXdotool(
            {"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
        QVERIFY(probe::windowManagerCaughtUp());
        movePointerBy(offset / 2);
        QVERIFY(probe::windowManagerCaughtUp());
        movePointerBy(offset);
        QTRY_COMPARE(probe::outerGeometry(*form).topLeft(), before.topLeft() + offset);
        runXdotool({"mouseup", "1"});
        const QRect moved = probe::outerGeometry(*form);
        // The window manager tells the program where the window went once the drag ends.
        QTRY_COMPARE(form->frameGeometry(), moved);

        for (int round = 0; round < 2; ++round) {
            const xcb_window_t frameBefore = probe::frame(*form);
            form->Hide();
            QTRY_VERIFY(!form->isVisible());
            QVERIFY(QTest::qWaitFor([&] { return probe::frame(*form) == XCB_WINDOW_NONE; }));
            form->Show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            // Read in the new frame, not in the one the window manager may not have let go of yet.
            QVERIFY2(QTest::qWaitFor([&] {
                         const xcb_window_t frame = probe::frame(*form);
                         return frame != XCB_WINDOW_NONE && frame != frameBefore &&
                                probe::outerGeometry(*form) == moved;
                     }),
                     qPrintable(QStringLiteral("frame at (%1, %2), moved to (%3, %4)")
                                    .arg(probe::outerGeometry(*form).x())
                                    .arg(probe::outerGeometry(*form).y())
                                    .arg(moved.x())
                                    .arg(moved.y())));
            QVERIFY(probe::windowManagerCaughtUp());
            QCOMPARE(probe::outerGeometry(*form), moved);
        }
    }

    // Out of the taskbar, the help and About windows still stack like ordinary windows: the user's
    // clicks bring the main window in front of them.
    void mainWindowComesInFrontOfHelpAndAbout() {
        FormAide->Hide();
        FormAbout->Hide();
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        // The main window's buttons, clicked at their left end, which the centred help window
        // leaves uncovered.
        const QPoint buttonsLeftEnd(12, 10);

        clickOnScreen(FormPrincipal->findChild<QWidget*>(QStringLiteral("BtnAide")),
                      buttonsLeftEnd);
        QTRY_VERIFY(stackingIndex(FormAide) > stackingIndex(FormPrincipal));
        clickOnScreen(FormPrincipal->findChild<QWidget*>(QStringLiteral("BtnAbout")),
                      buttonsLeftEnd);
        QTRY_VERIFY(stackingIndex(FormAbout) > stackingIndex(FormPrincipal));
        QTRY_VERIFY(stackingIndex(FormAbout) > stackingIndex(FormAide));

        // The About window's OK hides it and brings the main window forward.
        clickOnScreen(FormAbout->findChild<QWidget*>(QStringLiteral("BtnOK")), QPoint(20, 10));
        QTRY_VERIFY(!FormAbout->isVisible());
        QTRY_VERIFY(stackingIndex(FormPrincipal) > stackingIndex(FormAide));

        // The help window comes in front again, and a click on the main window raises it.
        clickOnScreen(FormPrincipal->findChild<QWidget*>(QStringLiteral("BtnAide")),
                      buttonsLeftEnd);
        QTRY_VERIFY(stackingIndex(FormAide) > stackingIndex(FormPrincipal));
        clickOnScreen(FormPrincipal, QPoint(4, 205));
        QTRY_VERIFY(stackingIndex(FormPrincipal) > stackingIndex(FormAide));
    }

private:
    static int stackingIndex(QWidget* window) { return probe::stackingIndex(*window); }

    static void runXdotool(const QStringList& arguments) {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
    }

    // A real click through the X server, which the window manager sees as the user's.
    static void clickOnScreen(QWidget* widget, QPoint at) {
        const QPoint global = widget->mapToGlobal(at);
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(global.x()),
                                    QString::number(global.y()), QStringLiteral("click"),
                                    QStringLiteral("1")}),
                 0);
    }
};

VELANDOR_TEST_MAIN(TestDesktopX11)
#include "test_desktop_x11.moc"

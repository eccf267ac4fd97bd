// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on the Windows desktop, read back from the system: every window centred by its whole
// frame when it first appears, one taskbar button for the program, the main window's, while the
// help and About windows still let the main window come in front of them. (The same on X11:
// test_desktop_x11.)
#include "StartedProgram.h"

#include <QScreen>
#include <QWindow>
#include <windows.h>

namespace {

HWND handleOf(QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

// The shell's rule for a shown top-level window: a button of its own unless it is a tool window
// or another window owns it; WS_EX_APPWINDOW forces one.
bool hasTaskbarButton(HWND window) {
    const LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((extended & WS_EX_APPWINDOW) != 0)
        return true;
    return (extended & WS_EX_TOOLWINDOW) == 0 && GetWindow(window, GW_OWNER) == nullptr;
}

// Whether `upper` is in front of `lower` in the desktop's stacking order.
bool inFrontOf(HWND upper, HWND lower) {
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below != nullptr;
         below = GetWindow(below, GW_HWNDNEXT))
        if (below == lower)
            return true;
    return false;
}

} // namespace

class TestDesktopWin : public QObject {
    Q_OBJECT

private slots:
    // First: each window's first appearance.
    void wholeFrameCentredWhenFirstShown_data() { addWindowRows(); }
    void wholeFrameCentredWhenFirstShown() {
        QFETCH(QString, window);
        forms::TForm* form = windowNamed(window);
        form->Show();
        QTRY_VERIFY(IsWindowVisible(handleOf(form)));
        // The whole window as the program places it: its client area inside the frame that the
        // system's metrics give. (Under Wine the window rectangle itself can differ from those
        // metrics by a few pixels.)
        const auto outer = [form] {
            return form->windowHandle()->frameGeometry();
        };
        const QPoint centre = form->screen()->geometry().center();
        // Framed: a caption at least.
        QTRY_VERIFY(outer().height() > form->height());
        QTRY_VERIFY2(centredOn(outer(), centre), qPrintable(centringReport(outer(), centre)));
    }

    void onlyTheMainWindowHasATaskbarButton_data() { addTaskbarListingRows(); }
    void onlyTheMainWindowHasATaskbarButton() {
        QFETCH(QString, window);
        QFETCH(bool, listed);
        forms::TForm* form = windowNamed(window);
        // Also once hidden and shown again.
        for (int round = 0; round < 2; ++round) {
            form->Hide();
            QTRY_VERIFY(!IsWindowVisible(handleOf(form)));
            form->Show();
            QTRY_VERIFY(IsWindowVisible(handleOf(form)));
            QCOMPARE(hasTaskbarButton(handleOf(form)), listed);
            // No window of the program that the user can see owns it: an owned window stays in
            // front of its owner for good.
            const HWND owner = GetWindow(handleOf(form), GW_OWNER);
            QVERIFY(owner == nullptr || !IsWindowVisible(owner));
        }
    }

    // Out of the taskbar, the help and About windows still stack like ordinary windows.
    void mainWindowComesInFrontOfHelpAndAbout() {
        FormAide->Show();
        FormAbout->Show();
        QTRY_VERIFY(inFrontOf(handleOf(FormAbout), handleOf(FormPrincipal)));
        QTRY_VERIFY(inFrontOf(handleOf(FormAide), handleOf(FormPrincipal)));

        FormPrincipal->Show();
        QTRY_VERIFY(inFrontOf(handleOf(FormPrincipal), handleOf(FormAide)));
        QTRY_VERIFY(inFrontOf(handleOf(FormPrincipal), handleOf(FormAbout)));
        QTRY_COMPARE(GetForegroundWindow(), handleOf(FormPrincipal));

        FormAide->Show();
        QTRY_VERIFY(inFrontOf(handleOf(FormAide), handleOf(FormPrincipal)));
    }
};

VELANDOR_TEST_MAIN(TestDesktopWin)
#include "test_desktop_win.moc"

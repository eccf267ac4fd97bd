// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "BoxDriver.h"
#include "EventEdge.h"
#include "Exception.h"
#include "Handler.h"
#include "MessageDialog.h"
#include "Settle.h"
#include "TestWindow.h"

#include <functional>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace forms;

namespace {

const QString kTitle = QStringLiteral("Velandor - Version 1.2");

// A window whose button fails in its click handler, connected the way the program's are.
class FailingWindow : public TestWindow {
public:
    std::function<void()> failure;
    FailingWindow() {
        connectHandler(
            valider, &QPushButton::clicked, this, [this] { failure(); });
    }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { MessageDialogSeam::clear(); }

    void workWaitsForTheFirstPaint();
    void titleIsTheTaskbarTextNotTheCaption();
    void failureInAHandlerShowsTheStopBoxAndTheProgramGoesOn_data();
    void failureInAHandlerShowsTheStopBoxAndTheProgramGoesOn();
    void failureBoxOnScreen();
    void failureStopsAtTheHandlersEdge();
    void failureAtTheDesktopLayersEdgeShowsTheStopBox();
    void endRequestBeforeRunEndsTheLoop();
    void endRequestReadBeforeRunStillEndsTheProgram();
    void closingAnotherWindowOnlyHidesIt();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();

private:
    void clickValider();
    // Runs the program with `during` called once it is running; true when Run() returned.
    bool runUntilEnd(const std::function<void()>& during);

    FailingWindow* mainWindow = nullptr;
    TestWindow* other = nullptr;
};

void TestApplication::initTestCase() {
    QVERIFY(Application != nullptr);
    Application->setTitle(kTitle);
    Application->CreateForm(mainWindow);
    Application->CreateForm(other);
    mainWindow->setWindowTitle(kTitle + QStringLiteral(" (Quorbel)"));
    QCOMPARE(Application->mainForm(), mainWindow);
}

// What start-up leaves for later runs once a window has painted, and at once after that. (Runs
// first: no window has painted before.)
void TestApplication::workWaitsForTheFirstPaint() {
    int runs = 0;
    Application->AfterFirstPaint([&runs] { ++runs; });
    QVERIFY(settled());
    QCOMPARE(runs, 0);

    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    QTRY_COMPARE(runs, 1);
    Application->AfterFirstPaint([&runs] { ++runs; });
    QCOMPARE(runs, 2);
    mainWindow->hide();
}

void TestApplication::clickValider() {
    // Through the window system, the way a real click reaches the handler.
    QTest::mouseClick(mainWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      mainWindow->valider->geometry().center());
}

bool TestApplication::runUntilEnd(const std::function<void()>& during) {
    bool ran = false;
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, Application, [&] {
        ran = true;
        during();
    });
    start.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, Application, [&] {
        timedOut = true;
        Application->exit(1);
    });
    watchdog.start(10000);
    Application->Run();
    return ran && !timedOut;
}

void TestApplication::titleIsTheTaskbarTextNotTheCaption() {
    QCOMPARE(mainWindow->windowIconText(), kTitle);
    QCOMPARE(other->windowIconText(), kTitle);
    QCOMPARE(mainWindow->windowTitle(), kTitle + QStringLiteral(" (Quorbel)"));
    QVERIFY(QGuiApplication::applicationDisplayName() != kTitle);
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velandor"));
}

void TestApplication::failureInAHandlerShowsTheStopBoxAndTheProgramGoesOn_data() {
    QTest::addColumn<std::function<void()>>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("the program's exception")
        << std::function<void()>([] { throw Exception("Impossible d'écrire dans C:\\x"); })
        << QStringLiteral("Impossible d'écrire dans C:\\x");
    QTest::newRow("a standard exception")
        << std::function<void()>([] { throw std::out_of_range("index 7"); })
        << QStringLiteral("index 7");
    QTest::newRow("something that is not an exception")
        << std::function<void()>([] { throw 42; })
        << QStringLiteral("Une erreur inattendue s'est produite.");
}

void TestApplication::failureInAHandlerShowsTheStopBoxAndTheProgramGoesOn() {
    QFETCH(std::function<void()>, failure);
    QFETCH(QString, message);

    mainWindow->failure = failure;
    mainWindow->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    MessageDialogSeam::setNextAnswer(IdOk);
    MessageDialogSeam::setNextAnswer(IdOk);
    const int clicksBefore = mainWindow->validerClicks;
    clickValider();
    QTRY_COMPARE(MessageDialogSeam::shown().size(), 1);
    const ShownMessage box = MessageDialogSeam::shown().front();
    QCOMPARE(box.caption, kTitle);
    QCOMPARE(box.text, message);
    QCOMPARE(box.kind, MessageKind::Error);
    QCOMPARE(box.buttons, MessageButtons::Ok);

    // The program goes on: the same button works again, and fails again the same way.
    clickValider();
    QTRY_COMPARE(MessageDialogSeam::shown().size(), 2);
    QCOMPARE(mainWindow->validerClicks, clicksBefore + 2);
    mainWindow->Hide();
}

void TestApplication::failureBoxOnScreen() {
    mainWindow->failure = [] {
        throw Exception("Impossible d'écrire dans C:\\x");
    };
    mainWindow->Show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
    bool stopIcon = false;
    QString caption;
    BoxDriver driver([&](QDialog& box) {
        caption = box.windowTitle();
        const auto* icon = box.findChild<QLabel*>(QStringLiteral("icon"));
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        stopIcon =
            icon != nullptr &&
            icon->pixmap().toImage() ==
                box.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size).toImage();
        box.done(IdOk);
    });
    clickValider();
    QTRY_VERIFY(driver.sawABox());
    QCOMPARE(caption, kTitle);
    QVERIFY(stopIcon);
    QTRY_COMPARE(MessageDialogSeam::shown().size(), 1);
    mainWindow->Hide();
}

// Emitted directly, not from an event, the signal does not pass the application object: the
// failure must be caught before the signal machinery sees it.
void TestApplication::failureStopsAtTheHandlersEdge() {
    mainWindow->failure = [] {
        throw Exception("Impossible d'écrire dans C:\\x");
    };
    MessageDialogSeam::setNextAnswer(IdOk);
    try {
        mainWindow->valider->click();
    } catch (...) {
        QFAIL("the failure left the handler");
    }
    QCOMPARE(MessageDialogSeam::shown().size(), 1);
    QCOMPARE(MessageDialogSeam::shown().front().caption, kTitle);
    QCOMPARE(MessageDialogSeam::shown().front().kind, MessageKind::Error);
}

// The desktop layer's own event handling (a window manager's answer) stops its failures at its
// own edge: the application shows them as it shows a handler's.
void TestApplication::failureAtTheDesktopLayersEdgeShowsTheStopBox() {
    MessageDialogSeam::setNextAnswer(IdOk);
    desktop::runAtEdge([] { throw Exception("Impossible d'écrire dans C:\\x"); });
    QCOMPARE(MessageDialogSeam::shown().size(), 1);
    QCOMPARE(MessageDialogSeam::shown().front().caption, kTitle);
    QCOMPARE(MessageDialogSeam::shown().front().text,
             QStringLiteral("Impossible d'écrire dans C:\\x"));
    QCOMPARE(MessageDialogSeam::shown().front().kind, MessageKind::Error);
}

void TestApplication::endRequestBeforeRunEndsTheLoop() {
    // As the large-fonts check does when answered Non: the request is made before the loop runs.
    Application->Terminate();
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, Application, [] { Application->exit(1); });
    watchdog.start(10000);
    QCOMPARE(Application->Run(), 0);
    QVERIFY(mainWindow->isVisible());
    mainWindow->Hide();
}

void TestApplication::endRequestReadBeforeRunStillEndsTheProgram() {
    // Read by some other event processing during start-up, the request is not lost.
    Application->Terminate();
    QCoreApplication::processEvents();
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, Application, [] { Application->exit(1); });
    watchdog.start(10000);
    QCOMPARE(Application->Run(), 0);
    mainWindow->Hide();
    // And the next run goes on as usual.
    QVERIFY(runUntilEnd([this] { mainWindow->Close(); }));
}

void TestApplication::closingAnotherWindowOnlyHidesIt() {
    QPointer<TestWindow> guard = other;
    bool stillRunning = false;
    QTimer later;
    later.setSingleShot(true);
    connect(&later, &QTimer::timeout, this, [&] {
        stillRunning = true;
        mainWindow->Close();
    });
    QVERIFY(runUntilEnd([&] {
        other->Show();
        other->Close();
        later.start(50);
    }));
    QVERIFY(stillRunning);
    QVERIFY(!guard.isNull());
    QVERIFY(!other->isVisible());
}

void TestApplication::closingTheMainWindowEndsTheProgram_data() {
    QTest::addColumn<std::function<void(QWidget&)>>("closeIt");
    QTest::newRow("by the program")
        << std::function<void(QWidget&)>([](QWidget& w) { static_cast<TForm&>(w).Close(); });
    QTest::newRow("by the close box")
        << std::function<void(QWidget&)>([](QWidget& w) { w.windowHandle()->close(); });
    QTest::newRow("by the cancel button's Escape") << std::function<void(QWidget&)>(
        [](QWidget& w) { QTest::keyClick(static_cast<TestWindow&>(w).edit, Qt::Key_Escape); });
}

void TestApplication::closingTheMainWindowEndsTheProgram() {
    QFETCH(std::function<void(QWidget&)>, closeIt);

    // Quitter closes the window, as the program's own button does.
    const auto connection = connect(mainWindow->quitter, &QPushButton::clicked, mainWindow,
                                    [this] { mainWindow->Close(); });
    QVERIFY(runUntilEnd([&] {
        other->Show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow));
        closeIt(*mainWindow);
    }));
    disconnect(connection);
    QVERIFY(!mainWindow->isVisible());
    other->Hide();
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_application.moc"

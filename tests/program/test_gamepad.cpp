// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window in Game Mode, driven by a controller alone (a virtual one of SDL's, which
// the program's SDL reads as the player's): the whole job, from the choices to Configurer, its box,
// help and the end; Steam's on-screen keyboard for a field, asked for and closed again.
#include "FixtureHome.h"
#include "GameMode.h"
#include "StartedProgram.h"

#include <deque>
#include <functional>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL2/SDL.h>

namespace {

const QString kSearching = QStringLiteral("Recherche des préfixes…");

// A controller in the player's hands: presses and releases its buttons, and waits for what a press
// sets going, one step at a time, on a timer of its own, so that a box's own loop does not stop it.
class Player : public QObject {
public:
    explicit Player(SDL_Joystick* pad) : pad_(pad) {
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(40);
    }

    // Presses and releases a button.
    Player& press(SDL_GameControllerButton button) {
        steps_.push_back([this, button] {
            SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
            return true;
        });
        steps_.push_back([this, button] {
            SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
            return true;
        });
        return *this;
    }
    // Waits until `condition` holds (at most ten seconds), noting whether it came.
    Player& until(const QString& what, std::function<bool()> condition) {
        steps_.push_back([this, what, condition, started = std::make_shared<qint64>(-1)] {
            if (*started < 0)
                *started = clock_.elapsed();
            if (condition())
                return true;
            if (clock_.elapsed() - *started > 10000) {
                missed_ << what;
                return true;
            }
            return false;
        });
        return *this;
    }
    // Runs `work` (a look at the windows) as a step.
    Player& then(std::function<void()> work) {
        steps_.push_back([work] {
            work();
            return true;
        });
        return *this;
    }

    bool done() const { return steps_.empty(); }
    QStringList missed() const { return missed_; }

private:
    void step() {
        if (!clock_.isValid())
            clock_.start();
        while (!steps_.empty()) {
            const bool finished = steps_.front()();
            if (!finished)
                return;
            steps_.pop_front();
            // One press or release a tick: the program reads the pad once a frame.
            return;
        }
    }

    SDL_Joystick* pad_;
    QTimer tick_;
    QElapsedTimer clock_;
    std::deque<std::function<bool()>> steps_;
    QStringList missed_;
};

template <class Control = QWidget> Control* control(const char* name) {
    return controlOf<Control>(FormPrincipal, QString::fromLatin1(name));
}

bool focusIs(const char* name) {
    return QApplication::focusWidget() == control(name);
}

QListWidget* openList() {
    return qobject_cast<QListWidget*>(QApplication::activePopupWidget());
}

// The box that shows, over the main window or as a window of its own.
QWidget* shownBox() {
    for (QDialog* box : FormPrincipal->findChildren<QDialog*>())
        if (box->isVisible())
            return box;
    return QApplication::activeModalWidget();
}

bool listHasRows() {
    QListWidget* list = openList();
    return list != nullptr && list->count() > 0 && list->item(0)->text() != kSearching;
}

} // namespace

class TestGamepad : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    SDL_Joystick* pad_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(desktop::inGameMode());
        QVERIFY(home_.isValid());
        QVERIFY(becomeFixtureUser(
            QStringLiteral(VELANDOR_SOURCE_DIR "/tests/prefixes/fixtures/home"), home_.path()));
        desktop::ScreenKeyboardSeam::record();
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowActive(FormPrincipal));
        // The program reads the controllers once it has shown: the focus is marked then.
        QTRY_VERIFY(FormPrincipal->findChild<QWidget*>(QStringLiteral("gamepadFocusMark")) !=
                    nullptr);
        // The program's gamepad has started: SDL is the program's, loaded and started by it.
        QTRY_VERIFY(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
        // The same SDL as the program's (one library in the process): a pad that it reads.
        SDL_VirtualJoystickDesc description;
        SDL_zero(description);
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Velandor test pad";
        const int device = SDL_JoystickAttachVirtualEx(&description);
        QVERIFY2(device >= 0, SDL_GetError());
        pad_ = SDL_JoystickOpen(device);
        QVERIFY2(pad_ != nullptr, SDL_GetError());
    }

    // The on-screen keyboard: A in the file name's field asks Steam for it, at the field's place
    // on the screen; leaving the field closes it.
    void screenKeyboard() {
        auto* field = control<QLineEdit>("EditOptions2");
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        const int before = int(desktop::ScreenKeyboardSeam::requests().size());
        Player player(pad_);
        player.press(SDL_CONTROLLER_BUTTON_A)
            .until("the keyboard asked for",
                   [&] { return desktop::ScreenKeyboardSeam::requests().size() > before; })
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("the focus off the field", [&] { return !field->hasFocus(); });
        QTRY_VERIFY_WITH_TIMEOUT(player.done(), 30000);
        QCOMPARE(player.missed().join(QStringLiteral(", ")), QString());
        const qreal ratio = field->devicePixelRatioF();
        const QPoint place = field->mapToGlobal(QPoint(0, 0));
        QTRY_COMPARE(
            desktop::ScreenKeyboardSeam::requests().mid(before),
            (QStringList{desktop::screenKeyboardOpenRequest(QRect(
                             qRound(place.x() * ratio), qRound(place.y() * ratio),
                             qRound(field->width() * ratio), qRound(field->height() * ratio))),
                         QStringLiteral("steam://close/keyboard")}));
        QVERIFY(desktop::ScreenKeyboardSeam::requests().mid(before).first().contains(
            QStringLiteral("XPosition=%1&").arg(qRound(place.x() * ratio))));
    }

    // The whole job with the pad alone.
    void wholeJob() {
        auto* field = control<QLineEdit>("EditOptions1");
        field->setFocus();
        QTRY_VERIFY(focusIs("EditOptions1"));
        QString chosenDirectory;
        QString boxCaption;
        bool helpShown = false;
        Player player(pad_);
        player
            // 32 bits: up into the edition's panel (at its checked button), down to 32 bits.
            .press(SDL_CONTROLLER_BUTTON_DPAD_UP)
            .until("16 bits focused", [] { return focusIs("RBtn16bit"); })
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("32 bits checked",
                   [] { return control<QRadioButton>("RBtn32bit")->isChecked(); })
            // DirectDraw: right into the drivers' panel (at its checked button), up to its
            // first button; it allows 256 colours only, so back down to Windows Standard.
            .press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            .until("Windows Standard focused", [] { return focusIs("RBDrv2"); })
            .press(SDL_CONTROLLER_BUTTON_DPAD_UP)
            .until("DirectDraw checked",
                   [] {
                       return control<QRadioButton>("RBDrv1")->isChecked() &&
                              control<QRadioButton>("RBDrv1")->text().remove(u'&') ==
                                  QStringLiteral("DirectDraw");
                   })
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("Windows Standard checked",
                   [] { return control<QRadioButton>("RBDrv2")->isChecked(); })
            // 16 millions: right into the colours' panel, at 256, then down twice.
            .press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
            .until("256 focused", [] { return focusIs("RBC256"); })
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("32 768 checked", [] { return control<QRadioButton>("RBC32K")->isChecked(); })
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("16 millions checked",
                   [] { return control<QRadioButton>("RBC16M")->isChecked(); })
            // The list with X, its first row with A.
            .press(SDL_CONTROLLER_BUTTON_X)
            .until("the list's rows", listHasRows)
            .then([&] { chosenDirectory = openList()->item(0)->data(Qt::UserRole).toString(); })
            .press(SDL_CONTROLLER_BUTTON_A)
            .until("the list closed on the chosen row",
                   [&] {
                       return openList() == nullptr &&
                              field->text() != QStringLiteral("C:\\Windows");
                   })
            // Configurer: down from the field, then A; its box answered with A.
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("Configurer focused", [] { return focusIs("BtnConf"); })
            .press(SDL_CONTROLLER_BUTTON_A)
            .until("a box", [] { return shownBox() != nullptr; })
            .then([&] { boxCaption = shownBox()->windowTitle(); })
            .press(SDL_CONTROLLER_BUTTON_A)
            .until("the box answered", [] { return shownBox() == nullptr; })
            // Aide: down, A; closed with B, the focus back on Aide.
            .press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            .until("Aide focused", [] { return focusIs("BtnAide"); })
            .press(SDL_CONTROLLER_BUTTON_A)
            .until("help shown", [] { return FormAide->isVisible(); })
            .then([&] { helpShown = FormAide->isAncestorOf(QApplication::focusWidget()); })
            .press(SDL_CONTROLLER_BUTTON_B)
            .until("help hidden, the main window with the keyboard on Aide",
                   [] {
                       return !FormAide->isVisible() &&
                              QApplication::activeWindow() == FormPrincipal && focusIs("BtnAide");
                   })
            // B on the main window: its close box, which ends the program.
            .press(SDL_CONTROLLER_BUTTON_B)
            .until("the main window closed", [] { return !FormPrincipal->isVisible(); });
        QTRY_VERIFY_WITH_TIMEOUT(player.done(), 60000);
        QCOMPARE(player.missed().join(QStringLiteral(", ")), QString());
        QCOMPARE(boxCaption, QStringLiteral("Information"));
        QVERIFY(helpShown);
        QVERIFY(!chosenDirectory.isEmpty());
        QCOMPARE(field->text(), chosenDirectory);
        // What Configurer wrote, where the row said: 32 bits, DirectDraw, 16 millions.
        QFile written(chosenDirectory + QStringLiteral("/Quorbel.ini"));
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(written.fileName()));
        const QByteArray content = written.readAll();
        for (const char* line : {"wm=6", "grmode=2", "grmf=4"})
            QVERIFY2(content.contains(line), content.constData());
    }
};

VELANDOR_TEST_MAIN(TestGamepad)
#include "test_gamepad.moc"

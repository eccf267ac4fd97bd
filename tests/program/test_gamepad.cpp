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
    Player& press(SDL_GameControllerButton button) { return hold(button).release(button); }
    // Presses a button, or lets it go, and leaves it so.
    Player& hold(SDL_GameControllerButton button) { return setButton(button, SDL_PRESSED); }
    Player& release(SDL_GameControllerButton button) { return setButton(button, SDL_RELEASED); }
    // Moves an axis to `value`, and leaves it there.
    Player& move(SDL_GameControllerAxis axis, Sint16 value) {
        steps_.push_back([this, axis, value] {
            SDL_JoystickSetVirtualAxis(pad_, axis, value);
            return true;
        });
        return *this;
    }
    // The next steps through another pad.
    Player& with(SDL_Joystick* pad) {
        steps_.push_back([this, pad] {
            pad_ = pad;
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
    // Lets the program read the pad for `ms` milliseconds.
    Player& pause(qint64 ms) {
        steps_.push_back([this, ms, started = std::make_shared<qint64>(-1)] {
            if (*started < 0)
                *started = clock_.elapsed();
            return clock_.elapsed() - *started >= ms;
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
    Player& setButton(SDL_GameControllerButton button, Uint8 state) {
        steps_.push_back([this, button, state] {
            SDL_JoystickSetVirtualButton(pad_, button, state);
            return true;
        });
        return *this;
    }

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

// The program's gamepad, and whether it reads the controllers now: it does nothing else on a timer.
desktop::Gamepad* programGamepad() {
    return qApp->findChild<desktop::Gamepad*>();
}
bool gamepadReads() {
    for (const QTimer* timer : programGamepad()->findChildren<QTimer*>())
        if (timer->isActive())
            return true;
    return false;
}

// A pad of SDL's own, which the program's SDL (the same library in this process) reads as a
// player's controller.
SDL_Joystick* attachPad(const char* name) {
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = name;
    const int device = SDL_JoystickAttachVirtualEx(&description);
    return device >= 0 ? SDL_JoystickOpen(device) : nullptr;
}

void detachPad(SDL_Joystick* pad) {
    const SDL_JoystickID instance = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        if (SDL_JoystickGetDeviceInstanceID(device) == instance)
            SDL_JoystickDetachVirtual(device);
}

// The focus mark's colour where the main window, as drawn, shows the point `at` (in its own
// coordinates).
QRgb drawnAt(const QImage& drawn, QPointF at) {
    const QPointF pixel = at * drawn.devicePixelRatio();
    return drawn.pixel(int(pixel.x()), int(pixel.y()));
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
        // The program's gamepad has started: SDL is the program's, loaded and started by it.
        QTRY_VERIFY(programGamepad() != nullptr);
        QVERIFY(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
        // Without a controller it reads nothing; one that comes wakes it.
        QTRY_VERIFY(!gamepadReads());
        pad_ = attachPad("Velandor test pad");
        QVERIFY2(pad_ != nullptr, SDL_GetError());
        QTRY_VERIFY(gamepadReads());
    }

    void cleanup() { FormAide->Hide(); }

    // The program ends with SDL stopped; the controllers gone, it reads nothing.
    void cleanupTestCase() {
        detachPad(pad_);
        QTRY_VERIFY_WITH_TIMEOUT(!gamepadReads(), 10000);
        delete programGamepad();
        QCOMPARE(SDL_WasInit(0), Uint32(0));
    }

    // The focused control, in whatever window in front, is framed by the mark, drawn over
    // everything else, a few pixels off the control all round.
    void focusMarked_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus");
        QTest::newRow("a field") << "main"
                                 << "EditOptions1";
        QTest::newRow("a radio button") << "main"
                                        << "RBDrv2";
        QTest::newRow("a button") << "main"
                                  << "BtnConf";
        QTest::newRow("help's button, over the main window's") << "help"
                                                               << "BtnFermer";
    }
    void focusMarked() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        forms::TForm* form = windowNamed(window);
        if (form != FormPrincipal) {
            form->Show();
            QTRY_VERIFY(form->isVisible());
        }
        QWidget* control = controlOf<QWidget>(form, focus);
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);
        auto* mark = FormPrincipal->findChild<QWidget*>(QStringLiteral("gamepadFocusMark"),
                                                        Qt::FindDirectChildrenOnly);
        QVERIFY(mark != nullptr);
        QTRY_VERIFY(mark->isVisible());
        const QRect place(control->mapTo(FormPrincipal, QPoint()), control->size());
        const QRect around = mark->geometry();
        const QMargins off(place.left() - around.left(), place.top() - around.top(),
                           around.right() - place.right(), around.bottom() - place.bottom());
        for (const int side : {off.left(), off.top(), off.right(), off.bottom()})
            QVERIFY2(side >= 2 && side <= 8,
                     qPrintable(QStringLiteral("mark %1 px off the control").arg(side)));
        // As the window draws it: the mark's colour across the middle of each of its sides.
        const QImage drawn = FormPrincipal->grab().toImage();
        const QRgb colour = mark->palette().color(QPalette::Highlight).rgb();
        const QPointF centre = QRectF(around).center();
        for (const QPointF& side :
             {QPointF(centre.x(), around.top() + 1.0), QPointF(centre.x(), around.bottom()),
              QPointF(around.left() + 1.0, centre.y()), QPointF(around.right(), centre.y())})
            QCOMPARE(drawnAt(drawn, side), colour);
    }

    // The left stick moves as the D-pad does, past its dead zone; a held direction repeats, as a
    // held key does, until it is let go.
    void leftStick() {
        QList<desktop::PadButton> pressed;
        const QObject listening; // as long as `pressed`
        connect(programGamepad(), &desktop::Gamepad::pressed, &listening,
                [&](desktop::PadButton button) { pressed << button; });
        auto* field = control<QLineEdit>("EditOptions1");
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        qsizetype whileHeld = 0;
        qsizetype inDeadZone = -1;
        Player player(pad_);
        player.move(SDL_CONTROLLER_AXIS_LEFTX, 12000)
            .pause(700)
            .then([&] { inDeadZone = pressed.size(); })
            .move(SDL_CONTROLLER_AXIS_LEFTX, 30000)
            .until("the focus off the field", [&] { return !field->hasFocus(); })
            .until("the held stick repeating", [&] { return pressed.size() >= 3; })
            .move(SDL_CONTROLLER_AXIS_LEFTX, 0)
            .then([&] { whileHeld = pressed.size(); })
            .pause(700);
        QTRY_VERIFY_WITH_TIMEOUT(player.done(), 30000);
        QCOMPARE(player.missed().join(QStringLiteral(", ")), QString());
        QCOMPARE(inDeadZone, 0);
        QVERIFY(!pressed.contains(desktop::PadButton::Left));
        QCOMPARE(pressed.size(), whileHeld);
        QCOMPARE(QApplication::focusWidget()->window(), FormPrincipal);
    }

    // Two players each hold their own directions: one that lets Left go does not stop the other's
    // held Left from repeating.
    void eachPadItsOwnDirection() {
        SDL_Joystick* second = attachPad("Velandor second test pad");
        QVERIFY2(second != nullptr, SDL_GetError());
        QList<desktop::PadButton> pressed;
        const QObject listening; // as long as `pressed`
        connect(programGamepad(), &desktop::Gamepad::pressed, &listening,
                [&](desktop::PadButton button) { pressed << button; });
        qsizetype afterSecond = 0;
        Player player(pad_);
        player.hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT)
            .until("the first pad's Left", [&] { return pressed.size() == 1; })
            .with(second)
            .press(SDL_CONTROLLER_BUTTON_DPAD_LEFT)
            .then([&] { afterSecond = pressed.size(); })
            .until("the first pad's Left repeating after the second let it go",
                   [&] { return pressed.size() >= afterSecond + 2; })
            .with(pad_)
            .release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        QTRY_VERIFY_WITH_TIMEOUT(player.done(), 30000);
        detachPad(second);
        QCOMPARE(player.missed().join(QStringLiteral(", ")), QString());
        QCOMPARE(pressed.count(desktop::PadButton::Left), pressed.size());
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
            // The driver: right into the drivers' panel (at its checked button, Windows
            // Standard), up to DirectDraw; it allows 256 colours only, so back down to Windows
            // Standard.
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
        // What Configurer wrote, where the row said: 32 bits, Windows Standard, 16 millions.
        QFile written(chosenDirectory + QStringLiteral("/Quorbel.ini"));
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(written.fileName()));
        const QByteArray content = written.readAll();
        for (const char* line : {"wm=6", "grmode=2", "grmf=4"})
            QVERIFY2(content.contains(line), content.constData());
    }
};

VELANDOR_TEST_MAIN(TestGamepad)
#include "test_gamepad.moc"

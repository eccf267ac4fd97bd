// SPDX-License-Identifier: GPL-3.0-or-later
// A field's drop-down list on a window of the program's kind, as a person uses it: with the mouse
// (real pointer events through the X server when the run has a window manager) and with keys,
// while its rows are still being searched for by a search that does not come back.
#include "FieldDropDown.h"
#include "MessageDialog.h"
#include "Settle.h"
#include "TestWindow.h"
#include "ThreadCount.h"

#include <future>
#include <memory>
#include <pthread.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

using forms::FieldDropDown;

namespace {

const QString kSearching = QStringLiteral("Recherche…");
const QString kEmpty = QStringLiteral("Rien");
const QString kCannotSearch = QStringLiteral("Pas de recherche possible");

// While it lives, no new thread can be made: every new thread asks for a stack of 1 GiB, and the
// address space may grow by 64 MiB only. (A larger stack than any thread had before, so that
// none that the C library keeps from ended threads serves.) Small allocations still succeed.
class NoRoomForThreads {
public:
    NoRoomForThreads() {
        if (pthread_getattr_default_np(&oldDefault_) != 0 || getrlimit(RLIMIT_AS, &oldLimit_) != 0)
            return;
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t(1) << 30);
        const bool stackSet = pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!stackSet || !statm.open(QIODevice::ReadOnly))
            return;
        const rlim_t mapped =
            statm.readAll().split(' ').front().toULongLong() * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit tight{mapped + (rlim_t(64) << 20), oldLimit_.rlim_max};
        set_ = setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~NoRoomForThreads() {
        setrlimit(RLIMIT_AS, &oldLimit_);
        pthread_setattr_default_np(&oldDefault_);
        pthread_attr_destroy(&oldDefault_);
    }
    bool isSet() const { return set_; }

private:
    pthread_attr_t oldDefault_{};
    rlimit oldLimit_{};
    bool set_ = false;
};

// A search held until the test lets it end, as one behind a disk that does not answer.
struct HeldSearch {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool ended = false;
    void end() {
        if (!std::exchange(ended, true))
            release.set_value();
    }
};

} // namespace

class TestFieldDropDown : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsShowOnceTheSearchEnds();
    void windowAnswersWhileTheSearchHangs_data();
    void windowAnswersWhileTheSearchHangs();
    void rowsOfAnEarlierOpeningAreDropped();
    void oneSearchInFlight();
    void searchThatCannotStart();
    void windowClosedWhileTheSearchHangs();
    void failedSearchGoesToTheFailureHandling();
    void arrowToggles();
    void pressOutsideOnlyCloses_data();
    void pressOutsideOnlyCloses();
    void quitterClickedTwiceWithTheListOpen();
    void clickOnARowChoosesIt();

private:
    QListWidget* openList() const {
        return qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    }
    QStringList rows() const;
    QToolButton* arrow() const { return window->edit->findChild<QToolButton*>(); }
    // A left click as the user makes it: through the X server when there is one, else through
    // the window system's own entry, which routes it to an open popup as the X server does.
    void clickAt(QWidget* widget, QPoint at);
    std::shared_ptr<HeldSearch> holdNextSearch();

    TestWindow* window = nullptr;
    FieldDropDown* dropDown = nullptr;
    // What the next openings' searches return, or throw when `failure` is set.
    QList<FieldDropDown::Row> found;
    QString failure;
    int searchesStarted = 0;
    std::shared_ptr<HeldSearch> held;
    QList<std::shared_ptr<HeldSearch>> allHeld;
};

void TestFieldDropDown::init() {
    forms::MessageDialogSeam::clear();
    found = {{QStringLiteral("Premier"), QStringLiteral("/un")},
             {QStringLiteral("Second"), QStringLiteral("/deux")}};
    failure.clear();
    searchesStarted = 0;
    held.reset();
    window = new TestWindow;
    dropDown = new FieldDropDown(*window->edit,
                                 [this]() -> FieldDropDown::RowSearch {
                                     // Read on the GUI thread; the search itself only touches its
                                     // own copies.
                                     ++searchesStarted;
                                     return [rows = found, failed = failure, wait = held] {
                                         if (wait)
                                             wait->released.wait();
                                         if (!failed.isEmpty())
                                             throw std::runtime_error(failed.toStdString());
                                         return rows;
                                     };
                                 },
                                 {.empty = kEmpty,
                                  .searching = kSearching,
                                  .buttonName = {},
                                  .listName = {},
                                  .cannotSearch = kCannotSearch});
    window->Show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window->edit);
}

void TestFieldDropDown::cleanup() {
    // Every held search ends, so that no thread outlives the test.
    for (const auto& search : allHeld)
        search->end();
    allHeld.clear();
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
    delete window;
    window = nullptr;
    QTest::qWait(50);
}

QStringList TestFieldDropDown::rows() const {
    QStringList texts;
    if (QListWidget* list = openList())
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
    return texts;
}

std::shared_ptr<HeldSearch> TestFieldDropDown::holdNextSearch() {
    held = std::make_shared<HeldSearch>();
    allHeld << held;
    return held;
}

void TestFieldDropDown::clickAt(QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QString::number(global.x()),
                                    QString::number(global.y()), QStringLiteral("click"),
                                    QStringLiteral("1")}),
                 0);
    } else {
        QWidget* top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          top->mapFromGlobal(global));
    }
    QVERIFY(settled());
}

void TestFieldDropDown::rowsShowOnceTheSearchEnds() {
    auto search = holdNextSearch();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_VERIFY(openList() != nullptr);
    QCOMPARE(rows(), QStringList{kSearching});
    // Nothing to choose yet: Enter closes the list, and the field keeps its text.
    window->edit->setText(QStringLiteral("/avant"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(openList() == nullptr);
    QCOMPARE(window->edit->text(), QStringLiteral("/avant"));
    search->end();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_COMPARE(rows(), (QStringList{QStringLiteral("Premier"), QStringLiteral("Second")}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(openList() == nullptr);
    QCOMPARE(window->edit->text(), QStringLiteral("/deux"));

    found.clear();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_COMPARE(rows(), QStringList{kEmpty});
}

void TestFieldDropDown::windowAnswersWhileTheSearchHangs_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("F4") << int(Qt::Key_F4);
}

// The search never comes back during this test: the list still closes at once, the window's
// keys work, and the field can be typed in.
void TestFieldDropDown::windowAnswersWhileTheSearchHangs() {
    QFETCH(int, key);
    holdNextSearch();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_VERIFY(openList() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(openList() == nullptr);
    QCOMPARE(window->quitterClicks, 0);
    QTRY_COMPARE(QApplication::focusWidget(), window->edit);
    QTest::keyClicks(window->edit, QStringLiteral("abc"));
    QCOMPARE(window->edit->text(), QStringLiteral("abc"));
    // The window's own Escape presses Quitter again, once the list is closed.
    QTest::keyClick(window->edit, Qt::Key_Escape);
    QTRY_COMPARE(window->quitterClicks, 1);
}

// Rows that arrive after their list has closed never show: not in a later opening's list, nor
// as a list that opens by itself. The later opening searches for its own once the earlier search
// has ended.
void TestFieldDropDown::rowsOfAnEarlierOpeningAreDropped() {
    auto first = holdNextSearch();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_VERIFY(openList() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(openList() == nullptr);

    auto second = holdNextSearch();
    found = {{QStringLiteral("Nouveau"), QStringLiteral("/nouveau")}};
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_VERIFY(openList() != nullptr);
    first->end();
    QTest::qWait(100);
    QVERIFY(settled());
    QCOMPARE(rows(), QStringList{kSearching});
    second->end();
    QTRY_COMPARE(rows(), QStringList{QStringLiteral("Nouveau")});
}

// Openings while a search hangs start no other search: one thread at most, however often the
// list is opened.
void TestFieldDropDown::oneSearchInFlight() {
    auto hanging = holdNextSearch();
    for (int opening = 0; opening < 5; ++opening) {
        QTest::keyClick(window->edit, Qt::Key_F4);
        QTRY_VERIFY(openList() != nullptr);
        QCOMPARE(rows(), QStringList{kSearching});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(openList() == nullptr);
    }
    QCOMPARE(searchesStarted, 1);
    held.reset();
    QTest::keyClick(window->edit, Qt::Key_F4);
    hanging->end();
    QTRY_COMPARE(rows().size(), 2);
    QCOMPARE(searchesStarted, 2);
}

// No thread can be made for the search: the failure is shown, no waiting line stays, and the
// next opening, with threads to spare again, works.
void TestFieldDropDown::searchThatCannotStart() {
    forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
    {
        // Every new thread asks for a stack far larger than the address space left to it.
        const NoRoomForThreads noRoom;
        QVERIFY(noRoom.isSet());
        QTest::keyClick(window->edit, Qt::Key_F4);
    }
    QCOMPARE(forms::MessageDialogSeam::shown().size(), 1);
    QCOMPARE(forms::MessageDialogSeam::shown().front().text, kCannotSearch);
    QVERIFY(settled());
    QVERIFY(openList() == nullptr);
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_COMPARE(rows().size(), 2);
}

// The window goes while its search hangs; the search ends afterwards, and nothing is left of it.
void TestFieldDropDown::windowClosedWhileTheSearchHangs() {
    const int threadsBefore = threadsOfThisProcess();
    auto search = holdNextSearch();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_VERIFY(openList() != nullptr);
    QCOMPARE(threadsOfThisProcess(), threadsBefore + 1);
    window->close();
    delete window;
    window = nullptr;
    search->end();
    QTRY_COMPARE(threadsOfThisProcess(), threadsBefore);
    QVERIFY(settled());
    QVERIFY(openList() == nullptr);
}

void TestFieldDropDown::failedSearchGoesToTheFailureHandling() {
    forms::MessageDialogSeam::setNextAnswer(forms::IdOk);
    failure = QStringLiteral("Lecture impossible");
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_COMPARE(forms::MessageDialogSeam::shown().size(), 1);
    QCOMPARE(forms::MessageDialogSeam::shown().front().text, failure);
    QCOMPARE(forms::MessageDialogSeam::shown().front().kind, forms::MessageKind::Error);
    QTRY_VERIFY(openList() == nullptr);
    // The program goes on: the next opening searches again.
    failure.clear();
    QTest::keyClick(window->edit, Qt::Key_F4);
    QTRY_COMPARE(rows().size(), 2);
}

void TestFieldDropDown::arrowToggles() {
    const QPoint middle = arrow()->rect().center();
    clickAt(arrow(), middle);
    QTRY_VERIFY(openList() != nullptr);
    QTRY_COMPARE(rows().size(), 2);
    clickAt(arrow(), middle);
    QTRY_VERIFY(openList() == nullptr);
    QVERIFY(settled());
    QVERIFY(openList() == nullptr); // and it does not open again by itself
    clickAt(arrow(), middle);
    QTRY_VERIFY(openList() != nullptr);
}

void TestFieldDropDown::pressOutsideOnlyCloses_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("a blank part of the window") << "window";
    QTest::newRow("a radio button") << "choixC";
    QTest::newRow("the field's text") << "edit";
}

void TestFieldDropDown::pressOutsideOnlyCloses() {
    QFETCH(QString, target);
    QWidget* widget = target == QLatin1String("window") ? static_cast<QWidget*>(window)
                                                        : window->findChild<QWidget*>(target);
    QVERIFY(widget != nullptr);
    // A blank part of the window: right of the buttons. (The list covers Valider.)
    const QPoint at = widget == window ? QPoint(260, 50) : QPoint(10, widget->height() / 2);
    QVERIFY(window->childAt(QPoint(260, 50)) == nullptr);
    window->edit->setText(QStringLiteral("texte"));
    window->edit->setCursorPosition(0);
    clickAt(arrow(), arrow()->rect().center());
    QTRY_COMPARE(rows().size(), 2);

    clickAt(widget, at);
    QTRY_VERIFY(openList() == nullptr);
    QVERIFY(settled());
    QCOMPARE(window->validerClicks, 0);
    QVERIFY(window->choixA->isChecked());
    QCOMPARE(window->edit->text(), QStringLiteral("texte"));
    QCOMPARE(window->edit->cursorPosition(), 0);
    QVERIFY(window->isVisible());
}

// The first click closes the list, the second presses the button as always.
void TestFieldDropDown::quitterClickedTwiceWithTheListOpen() {
    clickAt(arrow(), arrow()->rect().center());
    QTRY_COMPARE(rows().size(), 2);
    const QPoint middle = window->quitter->rect().center();
    clickAt(window->quitter, middle);
    QTRY_VERIFY(openList() == nullptr);
    QCOMPARE(window->quitterClicks, 0);
    clickAt(window->quitter, middle);
    QTRY_COMPARE(window->quitterClicks, 1);
}

void TestFieldDropDown::clickOnARowChoosesIt() {
    clickAt(arrow(), arrow()->rect().center());
    QTRY_COMPARE(rows().size(), 2);
    QListWidget* list = openList();
    const QRect second = list->visualItemRect(list->item(1));
    clickAt(list->viewport(), second.center());
    QTRY_VERIFY(openList() == nullptr);
    QCOMPARE(window->edit->text(), QStringLiteral("/deux"));
}

QTEST_MAIN(TestFieldDropDown)
#include "test_field_dropdown.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldDropDown.h"

#include "Handler.h"
#include "ProcessEnd.h"

#include <exception>
#include <memory>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QToolButton>
#include <stdexcept>

namespace forms {

namespace {

// The arrow button's width inside the field, as a combo box's.
constexpr int kButtonWidth = 16;
// Rows shown before the list scrolls, as a combo box's.
constexpr int kVisibleRows = 10;

bool isOpenKey(const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

bool isCloseKey(const QKeyEvent& key) {
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) || isOpenKey(key) ||
           (key.key() == Qt::Key_Up && modifiers == Qt::AltModifier);
}

// What a search left for the GUI thread: its rows, or the failure that stopped it.
struct SearchOutcome {
    QList<FieldDropDown::Row> rows;
    std::exception_ptr failure;
};

} // namespace

FieldDropDown::FieldDropDown(QLineEdit& field, RowSource rows, Texts texts)
    : QObject(&field), field_(field), rows_(std::move(rows)), texts_(std::move(texts)),
      button_(new QToolButton(&field)) {
    button_->setObjectName(QStringLiteral("%1Arrow").arg(field.objectName()));
    button_->setArrowType(Qt::DownArrow);
    button_->setAutoRaise(true);
    // Not a stop of the window's tab order: the field keeps the keyboard, as a combo box does.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAccessibleName(texts_.buttonName);
    // A press on the arrow while the list is open reaches the list (a popup has the mouse) and
    // closes it there; this click only ever opens.
    connectHandler(button_, &QToolButton::clicked, this, [this] { open(); });
    // The text stops short of the button.
    field.setTextMargins(0, 0, kButtonWidth, 0);
    placeButton();
    field.installEventFilter(this);
}

FieldDropDown::~FieldDropDown() = default;

void FieldDropDown::placeButton() {
    const int inset = 2; // inside the field's sunken frame
    button_->setGeometry(field_.width() - inset - kButtonWidth, inset, kButtonWidth,
                         field_.height() - 2 * inset);
}

QListWidget& FieldDropDown::list() {
    if (list_.isNull()) {
        list_ = new QListWidget(&field_);
        list_->setWindowFlags(Qt::Popup);
        // The press that closes the list does nothing else: Qt must not pass it on to the
        // window under the pointer (the arrow would open the list again, Quitter would quit).
        list_->setAttribute(Qt::WA_NoMouseReplay);
        list_->setObjectName(QStringLiteral("%1List").arg(field_.objectName()));
        list_->setAccessibleName(texts_.listName);
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->installEventFilter(this);
        connectHandler(list_.data(), &QListWidget::itemClicked, this,
                       [this] { choose(list_->currentRow()); });
    }
    return *list_;
}

void FieldDropDown::showOneLine(const QString& text) {
    QListWidget& rows = list();
    rows.clear();
    auto* item = new QListWidgetItem(text, &rows);
    item->setFlags(Qt::ItemIsEnabled); // shown, but nothing to choose
}

void FieldDropDown::showRows(const QList<Row>& choices) {
    if (choices.isEmpty()) {
        showOneLine(texts_.empty);
        return;
    }
    QListWidget& rows = list();
    rows.clear();
    for (const Row& row : choices) {
        auto* item = new QListWidgetItem(row.text, &rows);
        item->setData(Qt::UserRole, row.value);
        item->setToolTip(row.value);
    }
    // The row the field already holds, else the first.
    int current = 0;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].value == field_.text())
            current = i;
    rows.setCurrentRow(current);
}

// Under the field, as wide as its longest row but never narrower than the field, and kept on
// the screen.
void FieldDropDown::placeList() {
    QListWidget& rows = list();
    const int frame = 2 * rows.frameWidth();
    const int shown = std::min<int>(rows.count(), kVisibleRows);
    const bool scrolls = rows.count() > kVisibleRows;
    int width =
        std::max(field_.width(), rows.sizeHintForColumn(0) + frame +
                                     (scrolls ? rows.verticalScrollBar()->sizeHint().width() : 0));
    const int height = shown * rows.sizeHintForRow(0) + frame;
    QPoint position = field_.mapToGlobal(QPoint(0, field_.height()));
    if (const QScreen* screen = field_.screen()) {
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width());
        position.setX(std::clamp(position.x(), area.left(), area.right() + 1 - width));
        if (position.y() + height > area.bottom() + 1)
            position.setY(field_.mapToGlobal(QPoint(0, 0)).y() - height);
    }
    rows.setGeometry(QRect(position, QSize(width, height)));
    if (rows.currentItem() != nullptr)
        rows.scrollToItem(rows.currentItem());
}

void FieldDropDown::open() {
    if (isOpen())
        return;
    ++latestOpening_;
    // Started before the list shows, so that a search that cannot start leaves no waiting line.
    if (!searching_)
        startSearch();
    showOneLine(texts_.searching);
    placeList();
    list().show();
    list().setFocus(Qt::PopupFocusReason);
}

// The search runs on a thread of its own, which ends by itself however long it takes (the
// program does not wait for it at its end: see ProcessEnd.h); its rows reach this object on the
// GUI thread. Throws when the thread cannot start.
void FieldDropDown::startSearch() {
    RowSearch search = rows_();
    auto outcome = std::make_shared<SearchOutcome>();
    QThread* worker = QThread::create([search = std::move(search), outcome] {
        try {
            outcome->rows = search();
        } catch (...) {
            outcome->failure = std::current_exception();
        }
    });
    const quint64 opening = latestOpening_;
    connectHandler(worker, &QThread::finished, this, [this, outcome, opening] {
        searchEnded(opening, outcome->rows, outcome->failure);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    threadsMayOutliveTheWindows();
    worker->start();
    // A thread that could not be made is neither running nor finished; Qt only warns.
    if (!worker->isRunning() && !worker->isFinished()) {
        delete worker;
        throw std::runtime_error(texts_.cannotSearch.toStdString());
    }
    searching_ = true;
}

void FieldDropDown::searchEnded(quint64 opening, const QList<Row>& rows,
                                const std::exception_ptr& failure) {
    searching_ = false;
    if (!isOpen())
        return;
    if (opening != latestOpening_) {
        // The list open now waited for this search: its own starts now.
        try {
            startSearch();
        } catch (...) {
            close();
            throw;
        }
        return;
    }
    if (failure) {
        close();
        std::rethrow_exception(failure);
    }
    showRows(rows);
    placeList();
}

void FieldDropDown::close() {
    if (!isOpen())
        return;
    list_->hide();
    field_.setFocus(Qt::PopupFocusReason);
}

bool FieldDropDown::isOpen() const {
    return !list_.isNull() && list_->isVisible();
}

void FieldDropDown::choose(int row) {
    QListWidgetItem* item = list_->item(row);
    if (item == nullptr || !(item->flags() & Qt::ItemIsSelectable))
        return;
    close();
    field_.setText(item->data(Qt::UserRole).toString());
}

bool FieldDropDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &field_) {
        if (event->type() == QEvent::Resize)
            placeButton();
        if (event->type() == QEvent::KeyPress && isOpenKey(*static_cast<QKeyEvent*>(event))) {
            runHandler([this] { open(); });
            return true;
        }
    } else if (watched == list_) {
        // While the list is open every press comes to it, wherever it is; one outside the list
        // closes it, as a combo box's, and goes no further. (A scroll area never hands such a
        // press to the popup's own closing.)
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!list_->rect().contains(mouse->position().toPoint())) {
                close();
                return true;
            }
        }
        // The open list has the keyboard: its keys end here, and none reaches the window, whose
        // Escape would press its cancel button.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isCloseKey(*key)) {
                close();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const int row = list_->currentRow();
                if (row >= 0 && (list_->item(row)->flags() & Qt::ItemIsSelectable))
                    choose(row);
                else
                    close();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace forms

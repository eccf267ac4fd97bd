// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldDropDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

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

} // namespace

FieldDropDown::FieldDropDown(QLineEdit& field, RowSource rows, const QString& emptyText,
                             const QString& buttonName, const QString& listName)
    : QObject(&field), field_(field), rows_(std::move(rows)), emptyText_(emptyText),
      listName_(listName), button_(new QToolButton(&field)) {
    button_->setObjectName(QStringLiteral("%1Arrow").arg(field.objectName()));
    button_->setArrowType(Qt::DownArrow);
    button_->setAutoRaise(true);
    // Not a stop of the window's tab order: the field keeps the keyboard, as a combo box does.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAccessibleName(buttonName);
    connect(button_, &QToolButton::clicked, this, [this] { isOpen() ? close() : open(); });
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
        list_->setObjectName(QStringLiteral("%1List").arg(field_.objectName()));
        list_->setAccessibleName(listName_);
        list_->setUniformItemSizes(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list_->installEventFilter(this);
        connect(list_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { choose(list_->row(item)); });
    }
    return *list_;
}

void FieldDropDown::fill() {
    QListWidget& rows = list();
    rows.clear();
    const QList<Row> choices = rows_();
    for (const Row& row : choices) {
        auto* item = new QListWidgetItem(row.text, &rows);
        item->setData(Qt::UserRole, row.value);
        item->setToolTip(row.value);
    }
    if (choices.isEmpty()) {
        auto* item = new QListWidgetItem(emptyText_, &rows);
        item->setFlags(Qt::ItemIsEnabled); // shown, but nothing to choose
        return;
    }
    // The row the field already holds, else the first.
    int current = 0;
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].value == field_.text())
            current = i;
    }
    rows.setCurrentRow(current);
}

void FieldDropDown::open() {
    if (isOpen())
        return;
    fill();
    QListWidget& rows = list();
    // Under the field, as wide as its longest row but never narrower than the field, and kept
    // on the screen.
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
    rows.show();
    rows.setFocus(Qt::PopupFocusReason);
    if (rows.currentItem() != nullptr)
        rows.scrollToItem(rows.currentItem());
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
            open();
            return true;
        }
    } else if (watched == list_ && event->type() == QEvent::KeyPress) {
        // The open list has the keyboard: its keys end here, and none reaches the window, whose
        // Escape would press its cancel button.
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
    return QObject::eventFilter(watched, event);
}

} // namespace forms

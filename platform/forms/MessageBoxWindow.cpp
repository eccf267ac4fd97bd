// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxWindow.h"

#include "Application.h"
#include "CaptionIcon.h"
#include "GameMode.h"
#include "Handler.h"
#include "Mnemonic.h"
#include "Overlay.h"
#include "Placement.h"

#include <algorithm>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

namespace forms {

namespace {

// Distances of the classic Windows message box at 96 pixels per inch.
constexpr int kHorizontalMargin = 12;
constexpr int kVerticalMargin = 13;
constexpr int kIconToText = 15;
constexpr int kTextToButtons = 16;
constexpr int kButtonGap = 6;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonMinHeight = 23;

QString withoutTrailingBlanks(QString line) {
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

// Breaks the text into lines no wider than maxWidth: at blanks, or inside a word (a long path)
// that is wider than the whole line.
QString wrapped(const QString& text, const QFont& font, int maxWidth) {
    QStringList lines;
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : unified.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A pixel to spare for the rounding of the glyphs' advances.
            line.setLineWidth(maxWidth - 1);
            lines.append(withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength())));
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines.append(QString());
    }
    return lines.join(u'\n');
}

QStyle::StandardPixmap iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

MessageBoxWindow::MessageBoxWindow(const QString& caption, const QString& text, MessageKind kind,
                                   MessageButtons buttons)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    drawnOver_ = mainWindowToDrawOver();
    const QRect content = layOutIconAndText(text, kind);
    addButtons(buttons);
    layOutButtonsUnder(content);
    // The first button (OK, or Oui) is the default one and has the focus.
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus(Qt::OtherFocusReason);
}

QWidget* MessageBoxWindow::mainWindowToDrawOver() {
    // Over the main window where the other windows show so, once that shows (before, alone).
    QWidget* mainWindow = Application != nullptr ? Application->mainForm() : nullptr;
    if (desktop::secondaryWindows() == desktop::SecondaryWindows::OverTheMainWindow &&
        mainWindow != nullptr && mainWindow->isVisible())
        return mainWindow;
    return nullptr;
}

int MessageBoxWindow::widestText(int textLeft) const {
    // Over the main window, no wider than it.
    if (drawnOver_ != nullptr)
        return std::min(maxTextWidth(), drawnOver_->width() - textLeft - kHorizontalMargin);
    return maxTextWidth();
}

QRect MessageBoxWindow::layOutIconAndText(const QString& text, MessageKind kind) {
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(style()->standardIcon(iconOf(kind), nullptr, this).pixmap(iconSize, iconSize));
    icon->setGeometry(kHorizontalMargin, kVerticalMargin, iconSize, iconSize);

    auto* message = new QLabel(this);
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    const int textLeft = kHorizontalMargin + iconSize + kIconToText;
    const int widest = widestText(textLeft);
    message->setText(wrapped(text, font(), widest));
    message->setAccessibleName(text);
    QSize textSize = message->sizeHint();
    textSize.setWidth(std::min(textSize.width(), widest));
    const int textTop = kVerticalMargin + std::max(0, (iconSize - textSize.height()) / 2);
    message->setGeometry(QRect(QPoint(textLeft, textTop), textSize));
    return {kHorizontalMargin, kVerticalMargin, textLeft + textSize.width() - kHorizontalMargin,
            std::max(iconSize, textSize.height())};
}

void MessageBoxWindow::addButtons(MessageButtons buttons) {
    if (buttons == MessageButtons::Ok) {
        addButton(QStringLiteral("OK"), IdOk);
        escapeAnswer_ = IdOk;
    } else {
        addButton(QStringLiteral("&Oui"), IdYes);
        addButton(QStringLiteral("&Non"), IdNo);
        escapeAnswer_ = IdNo;
    }
}

void MessageBoxWindow::layOutButtonsUnder(const QRect& content) {
    int buttonWidth = kButtonMinWidth;
    int buttonHeight = kButtonMinHeight;
    for (const QPushButton* button : buttons_) {
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    }
    const auto count = static_cast<int>(buttons_.size());
    const int rowWidth = count * buttonWidth + (count - 1) * kButtonGap;
    const int clientWidth = std::max(content.x() + content.width() + kHorizontalMargin,
                                     rowWidth + 2 * kHorizontalMargin);
    const int rowTop = content.y() + content.height() + kTextToButtons;
    int left = (clientWidth - rowWidth) / 2;
    for (QPushButton* button : buttons_) {
        button->setGeometry(left, rowTop, buttonWidth, buttonHeight);
        left += buttonWidth + kButtonGap;
    }
    setFixedSize(clientWidth, rowTop + buttonHeight + kVerticalMargin);
}

QPushButton* MessageBoxWindow::addButton(const QString& caption, int answer) {
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(true);
    connectHandler(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
    buttons_.append(button);
    return button;
}

int MessageBoxWindow::maxTextWidth() {
    const QScreen* screen = screenForNewWindow();
    return screen != nullptr ? screen->geometry().width() / 2 : 320;
}

int MessageBoxWindow::ask() {
    if (drawnOver_ != nullptr) {
        drawOverMainWindow(*this, *drawnOver_);
    } else {
        create();
        dropCaptionIcon(*this);
        centreOnScreen(*this);
    }
    const int answer = exec();
    // A box whose loop ended without an answer (the program ending) counts as closed.
    return answer > 0 ? answer : IdCancel;
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(escapeAnswer_);
        return;
    }
    // As in any Windows dialog, a button's letter works without Alt.
    for (QPushButton* button : buttons_) {
        if (typesAcceleratorOf(*event, button->text())) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Tab goes round the box's own buttons, also when it is a part of the main window.
bool MessageBoxWindow::focusNextPrevChild(bool next) {
    const auto count = buttons_.size();
    const auto at = buttons_.indexOf(qobject_cast<QPushButton*>(focusWidget()));
    buttons_[((at < 0 ? 0 : at) + (next ? 1 : count - 1)) % count]->setFocus(
        next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MessageBoxWindow::reject() {
    done(IdCancel);
}

} // namespace forms

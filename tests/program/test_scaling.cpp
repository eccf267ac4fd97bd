// SPDX-License-Identifier: GPL-3.0-or-later
// The windows at display scales other than 100 % (run under QT_SCALE_FACTOR): the text is drawn at
// the scale of the window, as tall as the 100 % text times the scale and spaced like it, and no
// caption is cut.
#include "About.h"
#include "Aide.h"
#include "Look.h"
#include "StartedProgram.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Ink of a line of dark text on a light ground: its height in pixels, and the share of blank
// pixel columns between its first and last inked column (the gaps between letters).
struct Ink {
    int height = 0;
    double blankShare = 0;
};

Ink inkOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto dark = [&](int x, int y) {
        return qGray(image.pixel(x, y)) < 128;
    };
    int top = -1, bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!dark(x, y))
                continue;
            top = top < 0 ? y : top;
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (right < 0)
        return {};
    int blank = 0;
    for (int x = left; x <= right; ++x) {
        bool inked = false;
        for (int y = top; y <= bottom && !inked; ++y)
            inked = dark(x, y);
        blank += inked ? 0 : 1;
    }
    return {bottom - top + 1, double(blank) / (right - left + 1)};
}

// The line as the 100 % design draws it: the design's face on a screen of ratio 1.
QImage atHundredPercent(const QString& text) {
    const QFont font = forms::fontForScale(1.0);
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 8, 20, QImage::Format_RGB32);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 14), text);
    return image;
}

QString withoutAccelerator(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

class TestScaling : public QObject {
    Q_OBJECT

private slots:
    void textScalesWithTheWindow() {
        const qreal scale = FormPrincipal->devicePixelRatioF();
        auto* line = FormPrincipal->findChild<QLabel*>(QStringLiteral("LblChoose"));
        QVERIFY(line != nullptr);
        FormPrincipal->Show();
        QVERIFY(QTest::qWaitForWindowExposed(FormPrincipal));
        const QImage shown = line->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), scale);

        const Ink design = inkOf(atHundredPercent(line->text()));
        const Ink here = inkOf(shown);
        qInfo("scale %.2f: ink %d px (100 %%: %d), blank columns %.2f (100 %%: %.2f)", scale,
              here.height, design.height, here.blankShare, design.blankShare);
        QVERIFY2(qAbs(here.height - scale * design.height) <=
                     std::max(1.5, 0.1 * scale * design.height),
                 "the text is not drawn at the window's scale");
        QVERIFY2(qAbs(here.blankShare - design.blankShare) <= 0.06,
                 "the letters are not spaced as at 100 %");
    }

    void noCaptionIsCut_data() {
        QTest::addColumn<QWidget*>("control");
        for (QWidget* window :
             {static_cast<QWidget*>(FormPrincipal), static_cast<QWidget*>(FormAide),
              static_cast<QWidget*>(FormAbout)}) {
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const auto* label = qobject_cast<QLabel*>(control);
                if ((label != nullptr && !label->text().isEmpty()) ||
                    qobject_cast<QAbstractButton*>(control) != nullptr)
                    QTest::newRow(qPrintable(control->objectName())) << control;
            }
        }
    }
    void noCaptionIsCut() {
        QFETCH(QWidget*, control);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(QStringLiteral("%1 needs %2 px of height, has %3")
                                        .arg(label->text())
                                        .arg(label->heightForWidth(label->width()))
                                        .arg(label->height())));
            else
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) - 1 <=
                             label->width(),
                         qPrintable(QStringLiteral("%1 needs %2 px, has %3")
                                        .arg(label->text())
                                        .arg(label->fontMetrics().horizontalAdvance(label->text()))
                                        .arg(label->width())));
            // A margin between the text and the window's edges.
            const int advance = label->fontMetrics().horizontalAdvance(label->text());
            const int left = label->alignment() & Qt::AlignHCenter
                                 ? label->x() + (label->width() - advance) / 2
                                 : label->x();
            const int room = label->window()->width();
            QVERIFY2(label->wordWrap() || (left >= 2 && left + advance - 1 <= room - 2),
                     qPrintable(QStringLiteral("%1 runs from %2 to %3 in a window %4 px wide")
                                    .arg(label->text())
                                    .arg(left)
                                    .arg(left + advance - 1)
                                    .arg(room)));
            return;
        }
        auto* button = qobject_cast<QAbstractButton*>(control);
        const int text =
            button->fontMetrics().horizontalAdvance(withoutAccelerator(button->text()));
        int room = button->width();
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            QStyleOptionButton option;
            option.initFrom(button);
            room -=
                button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button) +
                button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
        } else {
            room -= 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        }
        QVERIFY2(
            text <= room,
            qPrintable(
                QStringLiteral("%1 needs %2 px, has %3").arg(button->text()).arg(text).arg(room)));
    }
};

VELANDOR_TEST_MAIN(TestScaling)
#include "test_scaling.moc"

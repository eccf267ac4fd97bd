// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxDriver.h"
#include "MessageBoxWindow.h"
#include "MessageDialog.h"
#include "TestWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

using namespace forms;

namespace {

QList<QPushButton*> buttonsOf(const QDialog& box) {
    QList<QPushButton*> buttons = box.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

QStringList textsOf(const QList<QPushButton*>& buttons) {
    QStringList texts;
    for (const QPushButton* button : buttons)
        texts.append(button->text());
    return texts;
}

} // namespace

class TestMessageDialog : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageDialogSeam::clear(); }

    void seamAnswersAndRecords_data();
    void seamAnswersAndRecords();
    void queuedAnswersAreTakenInOrder();

    void realBoxAnswers_data();
    void realBoxAnswers();
    void realBoxLooksLikeTheWindowsOne_data();
    void realBoxLooksLikeTheWindowsOne();
    void textWrapsToHalfTheScreen_data();
    void textWrapsToHalfTheScreen();
    void otherWindowsAreDisabledWhileOpen();
};

void TestMessageDialog::seamAnswersAndRecords_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("answer");
    QTest::newRow("information box")
        << MessageKind::Information << MessageButtons::Ok << "Information" << int(IdOk);
    QTest::newRow("error box") << MessageKind::Error << MessageButtons::Ok << "Erreur" << int(IdOk);
    QTest::newRow("warning box answered Non")
        << MessageKind::Warning << MessageButtons::YesNo << "Avertissement" << int(IdNo);
    QTest::newRow("warning box closed")
        << MessageKind::Warning << MessageButtons::YesNo << "Avertissement" << int(IdCancel);
}

void TestMessageDialog::seamAnswersAndRecords() {
    QFETCH(MessageKind, kind);
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, caption);
    QFETCH(int, answer);

    MessageDialogSeam::setNextAnswer(answer);
    BoxDriver noBox([](QDialog& box) { box.done(IdCancel); });
    QCOMPARE(MessageDlg(QStringLiteral("Le texte é"), kind, buttons, 0), answer);
    QVERIFY(!noBox.sawABox());

    const QList<ShownMessage> shown = MessageDialogSeam::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, caption);
    QCOMPARE(shown[0].text, QStringLiteral("Le texte é"));
    QCOMPARE(shown[0].kind, kind);
    QCOMPARE(shown[0].buttons, buttons);
    QCOMPARE(shown[0].answer, answer);
}

void TestMessageDialog::queuedAnswersAreTakenInOrder() {
    MessageDialogSeam::setNextAnswer(IdNo);
    MessageDialogSeam::setNextAnswer(IdYes);
    QCOMPARE(MessageBoxWithCaption(QStringLiteral("Titre"), QStringLiteral("un"),
                                   MessageKind::Warning, MessageButtons::YesNo),
             int(IdNo));
    QCOMPARE(MessageDlg(QStringLiteral("deux"), MessageKind::Warning, MessageButtons::YesNo),
             int(IdYes));
    QCOMPARE(MessageDialogSeam::shown().size(), 2);
    QCOMPARE(MessageDialogSeam::shown()[0].caption, QStringLiteral("Titre"));

    // With the queue empty again, the next box really opens, and is recorded too.
    BoxDriver closer([](QDialog& box) { box.close(); });
    QCOMPARE(MessageDlg(QStringLiteral("trois"), MessageKind::Information, MessageButtons::Ok),
             int(IdCancel));
    QVERIFY(closer.sawABox());
    QCOMPARE(MessageDialogSeam::shown().size(), 3);
    QCOMPARE(MessageDialogSeam::shown()[2].answer, int(IdCancel));

    MessageDialogSeam::setNextAnswer(IdYes);
    MessageDialogSeam::clear();
    QVERIFY(MessageDialogSeam::shown().isEmpty());
    BoxDriver escape([](QDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    QCOMPARE(MessageDlg(QStringLiteral("quatre"), MessageKind::Warning, MessageButtons::YesNo),
             int(IdNo));
    QVERIFY(escape.sawABox());
}

using BoxAction = std::function<void(QDialog&)>;

void TestMessageDialog::realBoxAnswers_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<BoxAction>("action");
    QTest::addColumn<int>("answer");

    const BoxAction escape = [](QDialog&) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    };
    const BoxAction enter = [](QDialog&) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    };
    const BoxAction closeBox = [](QDialog& box) {
        box.windowHandle()->close();
    };
    const BoxAction letterN = [](QDialog&) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_N);
    };
    const BoxAction altO = [](QDialog&) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_O, Qt::AltModifier);
    };
    const BoxAction clickNon = [](QDialog& box) {
        QTest::mouseClick(buttonsOf(box).at(1), Qt::LeftButton);
    };
    const BoxAction tabThenEnter = [](QDialog&) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    };

    QTest::newRow("OK box: Escape answers OK") << MessageButtons::Ok << escape << int(IdOk);
    QTest::newRow("OK box: Enter answers OK") << MessageButtons::Ok << enter << int(IdOk);
    QTest::newRow("OK box: close box answers 2") << MessageButtons::Ok << closeBox << int(IdCancel);
    QTest::newRow("Oui/Non box: Escape answers Non")
        << MessageButtons::YesNo << escape << int(IdNo);
    QTest::newRow("Oui/Non box: Enter answers Oui") << MessageButtons::YesNo << enter << int(IdYes);
    QTest::newRow("Oui/Non box: close box answers 2")
        << MessageButtons::YesNo << closeBox << int(IdCancel);
    QTest::newRow("Oui/Non box: N answers Non") << MessageButtons::YesNo << letterN << int(IdNo);
    QTest::newRow("Oui/Non box: Alt+O answers Oui") << MessageButtons::YesNo << altO << int(IdYes);
    QTest::newRow("Oui/Non box: clicking Non answers Non")
        << MessageButtons::YesNo << clickNon << int(IdNo);
    QTest::newRow("Oui/Non box: Tab to Non, then Enter answers Non")
        << MessageButtons::YesNo << tabThenEnter << int(IdNo);
}

void TestMessageDialog::realBoxAnswers() {
    QFETCH(MessageButtons, buttons);
    QFETCH(BoxAction, action);
    QFETCH(int, answer);

    BoxDriver driver([&action](QDialog& box) {
        // The keyboard reaches the box only once it is the active window.
        if (QTest::qWaitForWindowActive(&box))
            action(box);
        else
            box.done(-1);
    });
    QCOMPARE(MessageDlg(QStringLiteral("Une question ?"), MessageKind::Warning, buttons), answer);
    QVERIFY(driver.sawABox());
    QCOMPARE(MessageDialogSeam::shown().size(), 1);
    QCOMPARE(MessageDialogSeam::shown()[0].answer, answer);
}

void TestMessageDialog::realBoxLooksLikeTheWindowsOne_data() {
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<QStringList>("buttonTexts");
    QTest::newRow("information, OK")
        << MessageKind::Information << MessageButtons::Ok << "Information"
        << QStyle::SP_MessageBoxInformation << QStringList{"OK"};
    QTest::newRow("error, OK") << MessageKind::Error << MessageButtons::Ok << "Erreur"
                               << QStyle::SP_MessageBoxCritical << QStringList{"OK"};
    QTest::newRow("warning, Oui/Non")
        << MessageKind::Warning << MessageButtons::YesNo << "Avertissement"
        << QStyle::SP_MessageBoxWarning << QStringList{"&Oui", "&Non"};
}

void TestMessageDialog::realBoxLooksLikeTheWindowsOne() {
    QFETCH(MessageKind, kind);
    QFETCH(MessageButtons, buttons);
    QFETCH(QString, caption);
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(QStringList, buttonTexts);

    bool checked = false;
    BoxDriver driver([&](QDialog& box) {
        const auto finish = qScopeGuard([&box] { box.done(IdCancel); });
        QCOMPARE(box.windowTitle(), caption);
        QCOMPARE(box.windowModality(), Qt::ApplicationModal);
        const QList<QPushButton*> row = buttonsOf(box);
        QCOMPARE(textsOf(row), buttonTexts);

        // The first button is the default one and has the focus.
        QVERIFY(row.front()->isDefault());
        QTRY_COMPARE(box.focusWidget(), row.front());

        // The kind's stock icon at the left of the text.
        const auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("icon"));
        const auto* text = box.findChild<QLabel*>(QStringLiteral("message"));
        QVERIFY(iconLabel != nullptr && text != nullptr);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        QCOMPARE(iconLabel->pixmap().toImage(),
                 box.style()->standardIcon(icon).pixmap(size, size).toImage());
        QVERIFY(iconLabel->geometry().right() < text->geometry().left());

        // Buttons of one width, in one row under the text, centred.
        for (const QPushButton* button : row) {
            QCOMPARE(button->width(), row.front()->width());
            QCOMPARE(button->y(), row.front()->y());
            QVERIFY(button->y() > text->geometry().bottom());
            QVERIFY(button->width() >= 75);
        }
        const int leftGap = row.front()->x();
        const int rightGap = box.width() - row.back()->geometry().right() - 1;
        QVERIFY2(qAbs(leftGap - rightGap) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(leftGap).arg(rightGap)));

        // Not resizable. (Centred by its whole frame: test_desktop_x11, with a window manager.)
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // A close box, and no caption icon.
        QVERIFY(box.windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!box.windowHandle()->flags().testFlag(Qt::WindowSystemMenuHint));
        checked = true;
    });
    MessageDlg(QStringLiteral("Le gestionnaire graphique est configuré."), kind, buttons);
    QVERIFY(driver.sawABox());
    QVERIFY(checked);
}

void TestMessageDialog::textWrapsToHalfTheScreen_data() {
    QTest::addColumn<QString>("text");
    QString sentence;
    for (int i = 0; i < 40; ++i)
        sentence += QStringLiteral("Le logiciel est optimisé pour les Petites Polices. ");
    QTest::newRow("a long sentence") << sentence.trimmed();
    QString path = QStringLiteral("Impossible d'écrire dans C:");
    for (int i = 0; i < 30; ++i)
        path += QStringLiteral("\\UnRepertoireTresLong");
    QTest::newRow("a path longer than the line") << path;
}

void TestMessageDialog::textWrapsToHalfTheScreen() {
    QFETCH(QString, text);

    QString shownText;
    int shownWidth = 0;
    BoxDriver driver([&](QDialog& box) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("message"));
        if (label != nullptr) {
            shownText = label->text();
            shownWidth = label->width();
        }
        box.done(IdOk);
    });
    MessageDlg(text, MessageKind::Error, MessageButtons::Ok);
    QVERIFY(driver.sawABox());

    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    QVERIFY2(shownWidth <= half, qPrintable(QStringLiteral("%1 > %2").arg(shownWidth).arg(half)));
    // The space is used: lines are broken only where the next word no longer fits.
    QVERIFY(shownWidth > half * 8 / 10);
    QVERIFY(shownText.count(u'\n') >= 2);
    // Nothing is lost: only line breaks replace blanks, or come between two characters.
    QString original = text;
    QCOMPARE(shownText.remove(u'\n').remove(u' '), original.remove(u' '));
}

void TestMessageDialog::otherWindowsAreDisabledWhileOpen() {
    TestWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Through the window system, the way a real click comes, so that modality applies.
    const auto clickValider = [&window] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          window.valider->geometry().center());
    };
    BoxDriver driver([&clickValider](QDialog& box) {
        clickValider();
        box.done(IdOk);
    });
    MessageDlg(QStringLiteral("Modale"), MessageKind::Information, MessageButtons::Ok);
    QVERIFY(driver.sawABox());
    QCOMPARE(window.validerClicks, 0);

    // The same click once the box is gone reaches the window.
    clickValider();
    QTRY_COMPARE(window.validerClicks, 1);
}

QTEST_MAIN(TestMessageDialog)
#include "test_message_dialog.moc"

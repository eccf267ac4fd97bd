// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// A small window of the program's kind: a text field, two buttons (Quitter is the cancel
// button), and three radio buttons on a panel.
class TestWindow : public forms::TForm {
public:
    explicit TestWindow(forms::BorderStyle style = forms::BorderStyle::SingleFixed) {
        resize(300, 200);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit"));
        edit->setGeometry(8, 8, 140, 21);
        valider = new QPushButton(QStringLiteral("&Valider"), this);
        valider->setObjectName(QStringLiteral("valider"));
        valider->setGeometry(8, 40, 97, 25);
        quitter = new QPushButton(QStringLiteral("&Quitter"), this);
        quitter->setObjectName(QStringLiteral("quitter"));
        quitter->setGeometry(120, 40, 97, 25);
        auto* panel = new QWidget(this);
        panel->setGeometry(8, 80, 200, 70);
        choixA = new QRadioButton(QStringLiteral("Choix &A"), panel);
        choixA->setObjectName(QStringLiteral("choixA"));
        choixA->setGeometry(8, 0, 120, 17);
        choixA->setChecked(true);
        choixB = new QRadioButton(QStringLiteral("Choix &B"), panel);
        choixB->setObjectName(QStringLiteral("choixB"));
        choixB->setGeometry(8, 24, 120, 17);
        choixC = new QRadioButton(QStringLiteral("Choix &C"), panel);
        choixC->setObjectName(QStringLiteral("choixC"));
        choixC->setGeometry(8, 48, 120, 17);
        setTabOrder(edit, valider);
        setTabOrder(valider, quitter);
        setTabOrder(quitter, choixA);
        setTabOrder(choixA, choixB);
        setTabOrder(choixB, choixC);
        connect(
            valider, &QPushButton::clicked, this, [this] { ++validerClicks; });
        connect(quitter, &QPushButton::clicked, this, [this] { ++quitterClicks; });
        setCancelButton(quitter);
        setBorderStyle(style);
    }

    QLineEdit* edit;
    QPushButton* valider;
    QPushButton* quitter;
    QRadioButton* choixA;
    QRadioButton* choixB;
    QRadioButton* choixC;
    int validerClicks = 0;
    int quitterClicks = 0;
};

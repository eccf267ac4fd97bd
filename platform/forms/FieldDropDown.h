// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace forms {

// A drop-down list of choices for a one-line text field, the way a combo box offers its list:
// a small arrow button inside the field's right end, F4 and Alt+Down in the field open it; Up and
// Down move, Enter or a click chooses, Escape (or F4, Alt+Up, a click elsewhere) closes the list
// and nothing else. Choosing puts the row's value into the field. The rows are asked for at
// every opening, so that the list is never older than the moment it shows.
class FieldDropDown : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString text;  // what the list shows
        QString value; // what choosing it puts into the field
    };
    using RowSource = std::function<QList<Row>()>;

    // `emptyText` is the one line shown when there is nothing to offer. The button and the list
    // carry the accessible names given, for screen readers.
    FieldDropDown(QLineEdit& field, RowSource rows, const QString& emptyText,
                  const QString& buttonName, const QString& listName);
    ~FieldDropDown() override;

    void open();
    void close();
    bool isOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButton();
    void fill();
    void choose(int row);
    QListWidget& list();

    QLineEdit& field_;
    RowSource rows_;
    QString emptyText_;
    QString listName_;
    QToolButton* button_;
    QPointer<QListWidget> list_; // made at the first opening
};

} // namespace forms

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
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
// Down move, Enter or a click chooses, Escape (or F4, Alt+Up, the arrow, a press anywhere outside
// the list) closes the list and nothing else. Choosing puts the row's value into the field.
//
// The rows are searched for at every opening, so that the list is never older than the moment
// it shows, and off the GUI thread, so that a search that takes its time (a disk that does not
// answer) never freezes the window: the list shows one waiting line until the rows arrive, and
// rows that arrive once the list has closed, or for an earlier opening, are dropped. One search
// at most is in flight: an opening while one runs waits for it to end, then starts its own. A
// search that cannot start (no thread left) goes to the failure handling with `cannotSearch`,
// and the list stays closed.
class FieldDropDown : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString text;  // what the list shows
        QString value; // what choosing it puts into the field
    };
    // Runs on a thread of its own: it may touch no widget.
    using RowSearch = std::function<QList<Row>()>;
    // Asked on the GUI thread at each opening, where it may read the window, for the search to run.
    using RowSource = std::function<RowSearch()>;

    struct Texts {
        QString empty;        // the one line shown when there is nothing to offer
        QString searching;    // the one line shown while the rows are searched for
        QString buttonName;   // the arrow button's accessible name, for screen readers
        QString listName;     // the list's
        QString cannotSearch; // the failure shown when the search cannot start
    };

    FieldDropDown(QLineEdit& field, RowSource rows, Texts texts);
    ~FieldDropDown() override;

    void open();
    void close();
    bool isOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButton();
    void startSearch();
    void searchEnded(quint64 opening, const QList<Row>& rows, const std::exception_ptr& failure);
    void showRows(const QList<Row>& choices);
    void showOneLine(const QString& text);
    void placeList();
    void choose(int row);
    QListWidget& list();

    QLineEdit& field_;
    RowSource rows_;
    Texts texts_;
    QToolButton* button_;
    QPointer<QListWidget> list_; // made at the first opening
    // Counts the openings: a search's rows are shown only if no other opening came since.
    quint64 latestOpening_ = 0;
    bool searching_ = false; // a search is in flight
};

} // namespace forms

// SPDX-License-Identifier: GPL-3.0-or-later
// The program from its start to its end as main runs them, with the directory field's list
// opened twice over a share that goes away in between, and reports on standard output:
//   first <ms> <rows>    the first opening's rows, "|" between them, and how long they took
//   gone                 the share was made to stop answering (the file $SHARE_GONE_FLAG made)
//   second <ms> <rows>   the same for the second opening ("close" mode: not waited for)
//   third <ms> <rows>    and for a third ("rows" mode only)
//   closing              the main window is closed here
// and on standard error "after main" should anything run once main has returned.
// usage: share_gone_probe rows|close
//   rows:  the window is closed once a third opening shows its rows;
//   close: 300 ms into the second opening, while its search waits on the share.
#include "Application.h"
#include "FieldDropDown.h"
#include "Main.h"
#include "ProcessEnd.h"
#include "ScreenResolution.h"
#include "Startup.h"

#include <cstdio>
#include <cstring>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

const QString kSearching = QStringLiteral("Recherche des préfixes…");

struct AfterMain {
    ~AfterMain() { std::fputs("after main\n", stderr); }
} afterMain;

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The rows the open list shows once its search has ended; nothing while it searches.
std::optional<QStringList> rowsShown(QLineEdit& field) {
    auto* list = field.findChild<QListWidget*>(QStringLiteral("EditOptions1List"));
    if (list == nullptr || !list->isVisible() || list->count() == 0 ||
        list->item(0)->text() == kSearching)
        return std::nullopt;
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Opens the list, then calls `shown` with its rows and how long they took, once they show.
void openThen(QLineEdit& field, const std::function<void(qint64, const QStringList&)>& shown) {
    auto* dropDown = field.findChild<forms::FieldDropDown*>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    dropDown->open();
    auto* poll = new QTimer(&field);
    QObject::connect(poll, &QTimer::timeout, poll, [&field, poll, clock, shown] {
        if (const auto rows = rowsShown(field)) {
            poll->deleteLater();
            shown(clock->elapsed(), *rows);
        }
    });
    poll->start(5);
}

void closeProgram() {
    say(QStringLiteral("closing"));
    FormPrincipal->close();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "rows") != 0 && std::strcmp(argv[1], "close") != 0)) {
        std::fprintf(stderr, "usage: %s rows|close\n", argv[0]);
        return 2;
    }
    const bool closeWhileWaiting = std::strcmp(argv[1], "close") == 0;
    const QString flag = qEnvironmentVariable("SHARE_GONE_FLAG");
    return forms::endOfProgram(runProgram(argc, argv, [&](forms::TApplication& application) {
        desktop::overrideScreenLogicalDpiX(96);
        startUp(application);
        QTimer::singleShot(0, FormPrincipal, [&] {
            auto* field = FormPrincipal->findChild<QLineEdit*>(QStringLiteral("EditOptions1"));
            openThen(*field, [&, field](qint64 ms, const QStringList& rows) {
                say(QStringLiteral("first %1 %2").arg(ms).arg(rows.join('|')));
                field->findChild<forms::FieldDropDown*>()->close();
                QFile gone(flag);
                if (!gone.open(QIODevice::WriteOnly))
                    qFatal("cannot make %s", qPrintable(flag));
                gone.close();
                say(QStringLiteral("gone"));
                openThen(*field, [closeWhileWaiting, field](qint64 secondMs,
                                                            const QStringList& secondRows) {
                    say(QStringLiteral("second %1 %2").arg(secondMs).arg(secondRows.join('|')));
                    if (closeWhileWaiting)
                        return;
                    // Shown a moment, as a person would read them, then a third opening.
                    QTimer::singleShot(1000, field, [field] {
                        field->findChild<forms::FieldDropDown*>()->close();
                        openThen(*field, [](qint64 thirdMs, const QStringList& thirdRows) {
                            say(QStringLiteral("third %1 %2")
                                    .arg(thirdMs)
                                    .arg(thirdRows.join('|')));
                            closeProgram();
                        });
                    });
                });
                if (closeWhileWaiting)
                    QTimer::singleShot(300, FormPrincipal, closeProgram);
            });
        });
    }));
}

#include "Hints.h"

#include "HintFilter.h"

#include <QApplication>

namespace platform {

void installHints(QApplication& application) {
    application.installEventFilter(new HintFilter(&application));
}

} // namespace platform

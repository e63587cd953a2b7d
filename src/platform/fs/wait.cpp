/*
 * Sleeping and event-yielding helpers for the program's wait loops; each one does nothing when it
 * has nothing to do.
 */
#include "platform/fs/wait.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::fs {

void Sleep(int milliseconds) {
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void DoEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace platform::fs

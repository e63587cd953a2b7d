#pragma once

// The program started on the X server a test runs on (Xvfb with Qt's xcb platform) as a clerk starts it, in a
// temporary program folder: its window shown and active; ended with the test, a keyed slip let go.

#include "platform/dialogs/message_box.h"
#include "platform/ui/qt/views.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipwindow/form1.h"

#include <QTemporaryDir>
#include <QtTest>

namespace xcbwindow {

struct StartedWindow {
    QTemporaryDir home;
    slipwindow::Form1* form = nullptr;
    platform::ui::qt::FormView* view = nullptr;

    // In the test's initTestCase: a failure ends it there.
    void start() {
        QVERIFY(home.isValid());
        qputenv("QUILLORY_HOME", home.path().toUtf8());
        platform::ui::qt::Views::install();
        QCOMPARE(program::startProgram({}, QStringLiteral("quillory")), -1);
        form = &slipwindow::form1();
        form->show();
        view = platform::ui::qt::Views::instance()->viewOf(*form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view, 30000));
        QVERIFY(QTest::qWaitForWindowActive(view, 30000));
    }

    // In the test's cleanupTestCase.
    void end() {
        if (!form || !form->isLoaded())
            return;
        if (form->holdsUserWork())
            platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes); // the keyed slip may go
        program::commands().Command3_Click(1);
    }
};

} // namespace xcbwindow

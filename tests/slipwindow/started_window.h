#pragma once

// The real main window after the real start-up in a temporary program folder (QUILLORY_HOME), and a kind-6 slip
// keyed on it through the control model as a clerk keys it.

#include "common/kanri.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/application.h"
#include "printing/printing_state.h"
#include "program/program.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <initializer_list>
#include <memory>

namespace startedwindow {

// The detail boxes of a kind-6 line: boxes per line, quantity, unit price, amount.
inline constexpr int kPerLine = 14;
inline constexpr int kQty = 7;
inline constexpr int kPrice = 8;
inline constexpr int kAmount = 9;

// The program-wide state of a fresh process: no window, no open management files, no single-copy guard.
inline void freshProcess() {
    namespace dlg = platform::dialogs;
    slipwindow::resetForm1();
    for (int slot : {common::KanriSlot, common::Kanri2Slot, common::SPrintSlot, common::SPrint2Slot})
        common::closeFileSlot(slot);
    platform::ui::app().resetForms();
    slipwindow::resetState();
    common::resetState();
    common::releaseSingleCopyGuard();
    slipmodel::resetState();
    layoutfiles::resetState();
    dataimport::resetState();
    printing::resetState();
    fieldengine::resetState();
    dlg::clearShownMessages();
}

// A temporary program folder (QUILLORY_HOME) for each test function: make() in init(), drop() in cleanup(), which
// leaves a fresh process behind.
class ProgramHome {
public:
    void make() {
        dir_ = std::make_unique<QTemporaryDir>();
        // Not a QVERIFY, which would leave only this function: the empty path of a folder that was not made is the
        // working folder to every caller, and init() functions empty the program folder they are given.
        if (!dir_->isValid())
            qFatal("no temporary program folder: %s", qPrintable(dir_->errorString()));
        qputenv("QUILLORY_HOME", dir_->path().toUtf8());
    }
    void drop() {
        freshProcess();
        dir_.reset();
    }
    QString path() const { return dir_->path(); }
    QString filePath(const QString& name) const { return dir_->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// A fresh process started interactively, its window shown; `kinds` are the slip kinds of the edition (none given:
// the edition's own).
inline slipwindow::Form1& start(std::initializer_list<int> kinds = {}) {
    freshProcess();
    if (kinds.size() > 0) {
        slipmodel::state().EditionKinds.fill(false);
        for (int k : kinds)
            slipmodel::state().EditionKinds[std::size_t(k)] = true;
    }
    if (program::startProgram({}, QStringLiteral("quillory")) != -1)
        qFatal("the start-up ended the program");
    slipwindow::Form1& f = slipwindow::form1();
    f.show();
    return f;
}

// The end of the program asks the application to quit (QCoreApplication::exit). With no loop of the application
// running to take the request, it would end every modal loop the test starts later (the message boxes on screen): one
// turn of the application's own loop takes it.
inline void takeQuitRequest() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

inline platform::ui::TextBox& detail(slipwindow::Form1& f, int line, int box) {
    return f.Txt_MeisaiData6(line * kPerLine + box);
}

// Keys a text into a box as the user would: the focus first, then one keystroke per character; the leave-field
// processing runs when the next box takes the focus.
inline void key(slipwindow::Form1& f, platform::ui::TextBox& box, const QString& text) {
    box.setFocus();
    f.typeText(text);
}

// A kind-6 slip: customer, delivery place, shipping date, slip number, a remark; two goods lines (lines 1 and 3)
// keyed with name, quantity and unit price, the amounts and footer totals left to the window.
inline void keySlip(slipwindow::Form1& f) {
    key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
    key(f, f.Txt_Head1_6(2), QStringLiteral("本店"));
    key(f, f.Txt_Head1_6(7), QStringLiteral("20241203"));
    key(f, f.Txt_Head1_6(17), QStringLiteral("1234567"));
    key(f, detail(f, 0, 3), QStringLiteral("4901234567894"));
    key(f, detail(f, 0, 5), QStringLiteral("ボールペン"));
    key(f, detail(f, 0, kQty), QStringLiteral("3"));
    key(f, detail(f, 0, kPrice), QStringLiteral("100"));
    key(f, detail(f, 2, 5), QStringLiteral("ノート"));
    key(f, detail(f, 2, kQty), QStringLiteral("12"));
    key(f, detail(f, 2, kPrice), QStringLiteral("1,500"));
    key(f, f.Txt_Head2_6(0), QStringLiteral("至急"));
    f.Txt_Head2_6(1).setFocus();
}

} // namespace startedwindow

#pragma once

// The slip window as the start-up and the slip-kind switch leave it, with the field engine's boxes ready to
// key: item definitions read from a temporary data folder, the calculation map, the standard data layouts,
// the default function keys, the window shown with the kind's frames, and a new slip.

#include "common/fkey_table.h"
#include "platform/ui/application.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/item_files.h"
#include "slipmodel/std_layouts_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/form1_fixture.h"

#include <QDir>
#include <memory>

namespace fieldtest {

class SlipWindow {
public:
    SlipWindow() { home_ = std::make_unique<testsupport::EnvGuard>("QUILLORY_HOME", dir_.path().toLocal8Bit()); }
    ~SlipWindow() {
        platform::ui::app().setHeadlessModalHandler(nullptr);
        slipwindow::resetForm1();
        platform::ui::app().resetForms();
    }
    SlipWindow(const SlipWindow&) = delete;
    SlipWindow& operator=(const SlipWindow&) = delete;

    QString home() const { return dir_.path(); }

    // Prepares the program with `kinds` enabled and shows kind `shown` on a new slip. `prepare` runs after the
    // settings were read and before the new slip gets its texts (options of the test).
    slipwindow::Form1& start(std::initializer_list<int> kinds = {6}, int shown = 6,
                             const std::function<void()>& prepare = {}) {
        form1test::resetProgram(kinds);
        fieldengine::resetState();
        // The standard item files are written once per run; every start reads them as the start-up does.
        static QTemporaryDir itemFiles;
        static bool written = false;
        const QString data = itemFiles.path();
        if (!written)
            written = slipmodel::Fnc_WriteLayOutInfo(data);
        slipmodel::Fnc_ReadLayOutInfo(data);
        slipmodel::setAllStdDataLayOuts();
        slipmodel::Fnc_SetStdCalcItemMap();
        common::Fnc_SetDefaultFKey(common::state().FKeyInfo);
        slipwindow::Form1& form = form1test::startWindow(shown);
        showKind(form, shown);
        if (prepare)
            prepare();
        form.show();
        newSlip(form);
        return form;
    }

    // The slip-kind switch's part: the kind's input-order tables become the working ones and its per-line
    // values start at 0.
    static void showKind(slipwindow::Form1& form, int kind) {
        slipwindow::State& s = slipwindow::state();
        const int hk = slipwindow::Form1::headerKindOf(kind);
        s.NowHead1InputOrder = s.Head1InputOrder[hk];
        s.NowHead1InputOrderFlag = s.Head1InputOrderFlag[hk];
        s.NowMeisaiInputOrder = s.MeisaiInputOrder[kind];
        s.NowMeisaiInputOrderFlag = s.MeisaiInputOrderFlag[kind];
        s.NowHead2InputOrder = s.Head2InputOrder[hk];
        s.NowHead2InputOrderFlag = s.Head2InputOrderFlag[hk];
        form.resetLineValues(kind);
    }

    static void newSlip(slipwindow::Form1& form) {
        fieldengine::FieldEngine& e = form.fields();
        e.Fnc_SetHead1_InitData();
        e.Fnc_SetMeisai_InitData(-1, false);
        e.Fnc_SetHead2_InitData();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<testsupport::EnvGuard> home_;
};

} // namespace fieldtest

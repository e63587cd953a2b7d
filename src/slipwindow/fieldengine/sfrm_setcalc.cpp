/*
 * Edits the calculation settings of each slip kind: cost rounding, base slip number, tax rate and
 * switches, corrected-quantity totals and check digit. Form_Load copies the common settings into
 * shown_, reads the settings file over them, fills the kind list and selects SetCalcStartKind.
 * Each kind chosen shows its values from shown_ and enables only the groups kGroups allows. 登録
 * checks the rate box, then Fnc_WriteinfoData locks management record 24, rereads the common
 * settings, sets the kind's values from the controls and writes them. A failed save keeps the
 * window open with a message.
 */
#include "slipwindow/fieldengine/sfrm_setcalc.h"

#include "common/common_setting.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/kanri.h"
#include "common/number_boxes.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "platform/fs/wait.h"
#include "platform/vb/conversion.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipwindow/fieldengine/fieldengine_state.h"

#include <exception>
#include <optional>

namespace fieldengine {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// The groups a kind lets the user edit.
struct KindGroups {
    // Each element is a flat index into the DenpyouOption grid, split by optionElement; the flags
    // below say which groups the kind enables.
    int roundingElement; // -1 when the kind has no cost rounding
    int correctedElement;
    bool rounding;
    bool stdSlipNo;
    bool tax;
    bool taxSwitches;
    bool corrected;
    bool checkDigit;
};

// Indexed by kind 0..8 through groupsOf. Only kind 3 has the base slip number and only kind 6 the
// check digit, and the save tests for those kind numbers. Kinds 0, 7 and 8 have no rounding
// element, so they show the first rounding choice.
constexpr KindGroups kGroups[9] = {
    {-1, 77, false, false, false, false, true, false},   {67, 89, true, false, true, true, true, false},
    {68, 90, true, false, false, false, true, false},    {58, 80, true, true, false, false, true, false},
    {125, 147, true, false, false, false, false, false}, {49, 60, true, false, false, false, false, false},
    {50, 61, true, false, false, false, false, true},    {-1, 51, false, false, true, false, false, false},
    {-1, 52, false, false, true, false, false, false},
};

// The line under the cost rounding's choices that says it changes no slip.
constexpr double kNoteHeight = 300;
// Stored at DenpyouOption(3, 0).
constexpr int kStdSlipNoElement = 3;
// 72 splits into DenpyouOption(6, 6).
constexpr int kCheckDigitElement = 72;
// The management record held locked for the whole read, change and write of a save.
constexpr qint32 kCalcLockRecord = 24;
// The save tests retries > kMaxRetries, so each save allows 11 repeats.
constexpr int kMaxRetries = 10;

qint16& optionElement(common::CommonSetting& s, int element) {
    // element % 11 picks the first index and element / 11 the second: element 67 gives
    // DenpyouOption(1, 6), and 125 gives (4, 11).
    return s.DenpyouOption(element % 11, element / 11);
}

const KindGroups& groupsOf(qint32 kind) {
    // A kind outside 0..8 raises ErrSubscript, which ends the caller's work in its catch.
    if (kind < 0 || kind > 8)
        vb::raise(vb::ErrSubscript);
    return kGroups[kind];
}

// A rate the settings file gives back unchanged: one its reader takes.
bool wholeRate(const QString& text, qint32& rate) {
    // Only text that wholeNumberIn reads as a whole number from 0 to TaxRateHighest is taken;
    // otherwise rate is left untouched and the save keeps the kind's stored rate.
    const std::optional<qint64> v = common::wholeNumberIn(text, 0, common::TaxRateHighest);
    if (!v)
        return false;
    rate = qint32(*v);
    return true;
}

void placeOption(ui::OptionButton& o, double left, double top, double width, const char16_t* caption) {
    o.move(left, top, width, 300);
    o.setCaption(QString::fromUtf16(caption));
}

void placeFrame(ui::Frame& f, double top, double height, const char16_t* caption) {
    // Each frame starts at left 120 and is 4365 wide, the same as the kind list.
    f.move(120, top, 4365, height);
    f.setCaption(QString::fromUtf16(caption));
}

} // namespace

SFrm_SetCalc::SFrm_SetCalc()
    : Form(QStringLiteral("SFrm_SetCalc")) {
    onLoad = [this] { Form_Load(); };
    Cmb_DenpyouKind.onClick = [this] { Cmb_DenpyouKind_Click(); };
    Cmd_Ret.on(&ui::CommandButton::onClick, [this](int index) { Cmd_Ret_Click(index); });
    // The rate box takes every key; an input method's full-width digits and marks go in as the keys they stand for.
    common::takeNumberKeys(Text1);
}

void SFrm_SetCalc::design() {
    setCaption(QStringLiteral("計算設定"));
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    ui::Font font;
    font.name = QStringLiteral("ＭＳ ゴシック");
    font.size = 9.75f;
    setFont(font);
    // The height grows by the note's line, and the top of every group below the rounding frame
    // grows by the same amount.
    setClientSize(4605, 7620 + kNoteHeight);

    // The list gets the whole width: the longest kind name ("百貨店 [仕入伝票(タイプ用Ⅱ型)]") is shown whole.
    Label2.move(120, 120, 4365, 255);
    Label2.setCaption(QStringLiteral("伝票種類(&A)："));
    Cmb_DenpyouKind.setStyle(2);
    Cmb_DenpyouKind.move(120, 405, 4365, 330);

    placeFrame(Frm1, 870, 735 + kNoteHeight, u"原価金額端数処理");
    placeOption(Opt1(0), 240, 300, 1290, u"切り捨て");
    placeOption(Opt1(1), 1620, 300, 1290, u"四捨五入");
    placeOption(Opt1(2), 3000, 300, 1290, u"切り上げ");
    Lbl_RoundingNote.move(240, 660, 3885, 255);
    Lbl_RoundingNote.setCaption(QStringLiteral("※伝票の金額の計算には使われません。"));

    // The groups below the note stand lower by its height.
    placeFrame(Frm2, 1725 + kNoteHeight, 735, u"基準伝票№");
    placeOption(Opt_StdDenpyo(0), 240, 300, 1950, u"仕入伝票№");
    placeOption(Opt_StdDenpyo(1), 2280, 300, 1950, u"卸伝票№");

    placeFrame(Frm3, 2580 + kNoteHeight, 2430, u"税設定");
    Label1.move(240, 375, 1020, 255);
    Label1.setCaption(QStringLiteral("消費税率"));
    Text1.move(1290, 315, 735, 330);
    Text1.setAlignment(ui::AlignRight);
    Text1.setMaxLength(5);
    Label3.move(2115, 375, 1800, 255);
    Label3.setCaption(QStringLiteral("%  (5 = 5%)"));
    Frm4.move(240, 795, 3885, 735);
    Frm4.setCaption(QStringLiteral("税金区分"));
    placeOption(Opt_Tax(0), 240, 300, 1680, u"税込み単価");
    placeOption(Opt_Tax(1), 2040, 300, 1680, u"税抜き単価");
    Chk_Tax(0).move(240, 1665, 3600, 300);
    Chk_Tax(0).setCaption(QStringLiteral("税額計算を行う。"));
    Chk_Tax(1).move(240, 2025, 3600, 300);
    Chk_Tax(1).setCaption(QStringLiteral("税抜計算を行う。"));

    placeFrame(Frm5, 5130 + kNoteHeight, 735, u"合計訂正数処理");
    placeOption(Opt_Teisei(0), 180, 300, 1920, u"訂正数のみを集計");
    placeOption(Opt_Teisei(1), 2160, 300, 2160, u"訂正数と数量を集計");

    placeFrame(Frm6, 5985 + kNoteHeight, 735, u"チェックデジット計算");
    placeOption(Opt_CD(0), 240, 300, 1680, u"計算しない");
    placeOption(Opt_CD(1), 2040, 300, 1680, u"計算する");

    Cmd_Ret(0).move(1680, 6960 + kNoteHeight, 1335, 435);
    Cmd_Ret(0).setCaption(QStringLiteral("登録"));
    Cmd_Ret(1).move(3150, 6960 + kNoteHeight, 1335, 435);
    Cmd_Ret(1).setCaption(QStringLiteral("キャンセル"));
    Cmd_Ret(1).setCancel(true);
}

void SFrm_SetCalc::Form_Load() {
    try {
        // shown_ starts from the settings held in memory, and the file is read over it. Only the
        // display uses shown_; the save reads the controls and the file again.
        shown_ = common::state().Setting;
        std::optional<platform::io::ReadFault> fault;
        common::readCommonSettingFile(common::commonSettingPath(), shown_, fault);
        // Settings that cannot be read as they stand are shown as far as they go, but "登録" saves nothing over them.
        if (fault)
            platform::dialogs::MsgBox(common::readFaultText(*fault, QStringLiteral("ファイル"),
                                                            QStringLiteral("この画面の設定は登録できません。")),
                                      platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
        // The list's item data are kind numbers. The loop selects the entry for SetCalcStartKind
        // and leaves the list as filled when no entry matches.
        slipmodel::Fnc_SetDenpyouKindCombo(Cmb_DenpyouKind, false, false);
        const qint32 start = state().SetCalcStartKind;
        for (int i = 0; i < Cmb_DenpyouKind.listCount(); ++i) {
            if (Cmb_DenpyouKind.itemData(i) == start) {
                Cmb_DenpyouKind.setListIndex(i);
                break;
            }
        }
    } catch (const std::exception&) {
    }
}

void SFrm_SetCalc::Cmb_DenpyouKind_Click() {
    try {
        const qint32 k = Cmb_DenpyouKind.itemData(Cmb_DenpyouKind.listIndex());
        const KindGroups& g = groupsOf(k);
        common::CommonSetting& s = shown_;
        // A kind without a rounding element shows choice 0 (切り捨て), and one without the check-digit
        // group shows 0 (計算しない).
        const int rounding = g.roundingElement >= 0 ? optionElement(s, g.roundingElement) : 0;
        const int corrected = optionElement(s, g.correctedElement);
        const int checkDigit = g.checkDigit ? optionElement(s, kCheckDigitElement) : 0;
        // The base slip buttons are set only for a kind that has them; for other kinds they keep
        // their last state, disabled.
        if (g.stdSlipNo)
            Opt_StdDenpyo(optionElement(s, kStdSlipNoElement)).setValue(true);

        // A stored value without a button stops the display at its group.
        Opt1(rounding).setValue(true);
        for (ui::OptionButton* o : {&Opt1(0), &Opt1(1), &Opt1(2)})
            o->setEnabled(g.rounding);
        Frm1.setEnabled(g.rounding);
        Lbl_RoundingNote.setEnabled(g.rounding);

        for (ui::OptionButton* o : {&Opt_StdDenpyo(0), &Opt_StdDenpyo(1)})
            o->setEnabled(g.stdSlipNo);
        Frm2.setEnabled(g.stdSlipNo);

        // The rate and the tax choices are filled for every kind but enabled only where the table
        // allows.
        Text1.setText(s.TaxRate[k].toString());
        for (ui::Control* c : std::initializer_list<ui::Control*>{&Text1, &Label1, &Label3, &Frm3, &Frm4})
            c->setEnabled(g.tax);
        Opt_Tax(s.TaxPriceMode[k]).setValue(true);
        for (ui::OptionButton* o : {&Opt_Tax(0), &Opt_Tax(1)})
            o->setEnabled(g.tax);

        Chk_Tax(0).setValue(s.TaxCalcOn[k] ? 1 : 0);
        Chk_Tax(1).setValue(s.NetCalcOn[k] ? 1 : 0);
        for (ui::CheckBox* c : {&Chk_Tax(0), &Chk_Tax(1)})
            c->setEnabled(g.taxSwitches);

        Opt_Teisei(corrected).setValue(true);
        Frm5.setEnabled(g.corrected);
        for (ui::OptionButton* o : {&Opt_Teisei(0), &Opt_Teisei(1)})
            o->setEnabled(g.corrected);

        Opt_CD(checkDigit).setValue(true);
        Frm6.setEnabled(g.checkDigit);
        for (ui::OptionButton* o : {&Opt_CD(0), &Opt_CD(1)})
            o->setEnabled(g.checkDigit);
    } catch (const std::exception&) {
    }
}

void SFrm_SetCalc::Cmd_Ret_Click(int Index) {
    try {
        // Clears any system fault left over, before the save does its file work.
        platform::fs::clearSystemFault();
        // When refuseUnreadMark refuses the rate box's text, 登録 stops here and the window stays
        // open.
        if (Index == 0 && common::refuseUnreadMark(Text1))
            return;
        if (Index == 0 && !Fnc_WriteinfoData()) {
            // Nothing was stored: say so (the file and why) and let the user try again or cancel.
            const QString path = common::commonSettingPath();
            // If the common settings file cannot be read, the message gives its read fault;
            // otherwise it is the general save failure naming the path.
            const std::optional<platform::io::ReadFault> unread = common::dataSetReadFault(path);
            platform::dialogs::MsgBox(unread ? common::readFaultText(*unread) : common::saveFailedText(path),
                                      platform::dialogs::vbCritical);
            return;
        }
    } catch (const std::exception&) {
    }
    // Reached for Cancel, after a stored save, and after any caught fault.
    unload();
}

bool SFrm_SetCalc::Fnc_WriteinfoData() {
    // The management file's number from the shared file table; record 24 of it is the one locked.
    const qint16 fileNo = common::state().FileNoTable[common::KanriSlot];
    bool locked = false;
    int retries = 0;
    // The shared-file rule: a step another process holds is waited for and repeated, 11 times per save.
    auto step = [&retries](const auto& work) {
        for (;;) {
            try {
                work();
                return;
            } catch (const vb::RuntimeError& e) {
                if (e.number() != vb::ErrPermissionDenied || retries > kMaxRetries)
                    throw;
                platform::fs::Sleep(10);
                ++retries;
            }
        }
    };
    try {
        qint32 k = 0;
        int rounding = 0;
        int corrected = 0;
        int checkDigit = 0;
        step([&] {
            k = Cmb_DenpyouKind.itemData(Cmb_DenpyouKind.listIndex());
            // Runs from 2 down to 0, so the lowest selected choice wins; with none selected the
            // value stays 0.
            for (int i = 2; i >= 0; --i) {
                if (Opt1(i).value())
                    rounding = i;
            }
            // Any state but the first button selected counts as 1.
            corrected = Opt_Teisei(0).value() ? 0 : 1;
            checkDigit = Opt_CD(0).value() ? 0 : 1;
        });

        qint16 err = 0;
        if (!common::Fnc_LockRecord(fileNo, kCalcLockRecord, err))
            return false;
        locked = true;

        // Reread while the record is locked; the changes below are made to common::state().Setting
        // after this read and written from it.
        step([] { common::Fnc_ReadCommonSetting(); });
        // Settings that could not be read are not written back over the file (the caller says why, as a read).
        if (common::commonSettingUnread()) {
            common::Fnc_UnlockRecord(fileNo, kCalcLockRecord, err);
            return false;
        }
        step([&] {
            common::CommonSetting& s = common::state().Setting;
            qint32 rate = 0;
            // An unreadable rate leaves the stored rate as it is. The tax mode and both switches
            // are stored for any kind.
            if (wholeRate(Text1.text(), rate))
                s.TaxRate[k] = vb::Currency::fromInt(rate);
            s.TaxPriceMode[k] = Opt_Tax(0).value() ? 0 : 1;
            s.TaxCalcOn[k] = Chk_Tax(0).value() == 1;
            s.NetCalcOn[k] = Chk_Tax(1).value() == 1;
            // Option elements are stored only for a kind that isDenpyouKindEnabled accepts. Only
            // kind 3 writes the base slip number and only kind 6 the check digit, matching
            // kGroups.
            if (slipmodel::isDenpyouKindEnabled(k)) {
                const KindGroups& g = groupsOf(k);
                if (k == 3)
                    optionElement(s, kStdSlipNoElement) = Opt_StdDenpyo(0).value() ? 0 : 1;
                if (g.roundingElement >= 0)
                    optionElement(s, g.roundingElement) = qint16(rounding);
                optionElement(s, g.correctedElement) = qint16(corrected);
                if (k == 6)
                    optionElement(s, kCheckDigitElement) = qint16(checkDigit);
            }
        });
        bool written = false;
        step([&] { written = common::Fnc_WriteCommonSetting(); });
        // The record is unlocked whatever the write returned, and the result is the write's own.
        common::Fnc_UnlockRecord(fileNo, kCalcLockRecord, err);
        return written;
    } catch (const std::exception&) {
        // After a fault the lock is released only if it was taken, and the save reports false.
        if (locked) {
            qint16 err = 0;
            common::Fnc_UnlockRecord(fileNo, kCalcLockRecord, err);
        }
        return false;
    }
}

} // namespace fieldengine

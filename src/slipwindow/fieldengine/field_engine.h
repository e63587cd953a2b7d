#pragma once

#include "platform/ui/controls.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/fieldengine/calc_boxes.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace slipwindow {
class Form1;
} // namespace slipwindow
namespace slipmodel {
struct ItemDefinition;
struct SlipModelState;
} // namespace slipmodel

namespace fieldengine {

enum class ReadValueFault : quint8; // leave_format.h
struct ReadValue;

// The closing rules of the customer of the slip on the window (slots 0..2 used), read by the billing date.
struct CustomerClosingRules {
    std::array<qint16, 4> RuleOn{};
    std::array<qint16, 4> CloseDay{};
    std::array<qint16, 4> MonthAdd{};
    std::array<qint16, 4> BillDay{};
};

// The behaviour of every entry box of the slip window: addressing by item, initial values, change processing
// with the automatic calculation, focus, keys and movement in input order, leave-field formatting, derived
// fields and conditions. Form1 owns one, created with the window; it wires the five events of the 25 entry-box
// arrays once.
class FieldEngine {
public:
    explicit FieldEngine(slipwindow::Form1& form);
    ~FieldEngine();
    FieldEngine(const FieldEngine&) = delete;
    FieldEngine& operator=(const FieldEngine&) = delete;

    slipwindow::Form1& form() const { return f_; }

    // ---- Addressing and access ----
    qint32 Fnc_GetDenpyouBuffKind(qint32 LngPara_HeadKind);
    bool Fnc_GetBuffNoToTextIndexNo(qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 LngPara_BuffNo,
                                    qint32& LngPara_StartIndex, qint32& LngPara_EndIndex, qint32 LngPara_GyouNo);
    bool Fnc_GetHead1TextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32 LngPara_FrameNo);
    bool Fnc_GetHead2TextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32 LngPara_FrameNo);
    bool Fnc_GetMeisaiTextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32 LngPara_FrameNo);
    bool Fnc_SetHead1Text(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32 LngPara_FrameNo,
                          bool BlnPara_LostFocus, bool BlnPara_ValueCheck);
    bool Fnc_SetHead2Text(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32 LngPara_FrameNo,
                          bool BlnPara_LostFocus, bool BlnPara_ValueCheck);
    bool Fnc_SetMeisaiText(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32 LngPara_FrameNo,
                           bool BlnPara_LostFocus, bool BlnPara_ChaneCheck);

    // ---- Initial values of a new slip ----
    bool Fnc_SetHead1_InitData();
    bool Fnc_SetMeisai_InitData(qint32 LngPara_ClearGyou, bool BlnPara_ChaneCheck);
    bool Fnc_SetHead2_InitData();

    // ---- Leave-field processing and conditions ----
    bool Fnc_Text_T_LostFocus(platform::ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                              qint32 IntPara_TextTypeBuffNo);
    bool Fnc_Easy_Text_T_LostFocus(qint32 LngPara_Index, qint32 LngPara_HeadKind, qint32 LngPara_NowFrameNo);
    bool Fnc_Text_T_LostFocus_AutoSetDay(platform::ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                         qint32 LngPara_BuffIndex);
    bool Fnc_Text_T_LostFocus_SeikyuDayRun(platform::ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                           qint32 LngPara_BuffIndex, qint32 LngPara_TextBuffNo);
    bool Fnc_Text_T_LostFocus_JyoukenCheckAndSet(platform::ui::TextBox& CtrlPara_Ctrl, qint32 LngPara_HeadKind,
                                                 qint32 IntPara_TextIndex);
    bool Fnc_SetJyoukenValue(qint32 LngPara_Index, const QString& StrPara_Value);
    // A value read from a data file made ready for the box by its item's value kind (prepareReadValue of
    // leave_format.h), and, after the leave-field processing has run on it, what that did to it (readValueFault).
    ReadValue prepareReadValue(const platform::ui::TextBox& box, qint32 index, const QString& read) const;
    ReadValueFault readValueFault(const platform::ui::TextBox& box, qint32 index, const ReadValue& prepared) const;
    // The clerk leaves a box with a value keyed since arriving that leaving would blank or change, that gives no day
    // for a date (keyedValueFault of leave_format.h), or a number the box keeps that its field on the slip's form would
    // print blank (slipprinters::refusingPrintedNumberField): the data read's rules and words. A message names the item
    // and the value, and the box keeps the value and takes the focus back, without the leave-field processing. False
    // (nothing done) for any other leaving, and while a read or print loop moves the focus. With `say` false nothing
    // is said and the focus is not moved: only whether leaving would refuse it.
    bool keyedValueRefused(platform::ui::TextBox& box, qint32 index, qint32 kind, bool say = true);
    // Whether the slip's box that has the focus holds a value keyed since it arrived that leaving it refuses: a command
    // that takes the slip as the window shows it (印刷, 範囲印刷) does not run on it. The box's message says it, as
    // leaving it does, unless `said` (the command's click could not take the focus from the box, whose leaving said
    // it already); the box keeps the value and the focus.
    bool keyedValueHeld(bool said);
    // The title of the box's item, as messages name it.
    QString itemTitleOf(const platform::ui::TextBox& box, qint32 index) const;
    // The slip's entry box that took the focus last, of whichever kind; nullptr before any did.
    platform::ui::TextBox* lastEnteredBox() const { return lastEntered_; }

    // ---- Change processing ----
    bool Fnc_Text_T_Change(platform::ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                           qint32 IntPara_TextTypeBuffNo);
    QString Fnc_Text_T_Change_GetValue(qint32 LngPara_NowBuffNo, const QString& StrPara_NowData, qint32 LngPara_GyouNo,
                                       qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 IntPara_GetDataBuffNo,
                                       qint32& IntPara_GetDataTextIndex);

    // ---- Focus, keys and movement ----
    bool Fnc_Text_T_Gotfocus(platform::ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex,
                             qint32 IntPara_TextTypeBuffNo);
    // A click into the box that has the focus: a number box that holds only its empty value is selected whole.
    void boxClicked(platform::ui::TextBox& box, qint32 index, qint32 kind);
    bool Fnc_Text_T_KeyPress(platform::ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex, int& IntPara_KeyAscii,
                             qint32 IntPara_TextTypeBuffNo);
    bool Fnc_Text_T_KeyDown(platform::ui::TextBox& CtrlPara_Ctrl, qint32 IntPara_TextIndex, int& IntPara_KeyCode,
                            int& IntPara_Shift, qint32 IntPara_TextTypeBuffNo);
    bool Fnc_Text_T_KeyPress_IsMoveHead1TextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                               qint32 LngPara_FrameNo, qint32& IntPara_OkIndex, bool BlnPara_Move);
    bool Fnc_Text_T_KeyPress_IsMoveMeisaiTextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                                qint32 LngPara_FrameNo, qint32& IntPara_OkIndex, bool BlnPara_Move);
    bool Fnc_Text_T_KeyPress_IsMoveHead2TextOk(qint32 LngPara_StartIndex, qint32 LngPara_EndIndex,
                                               qint32 LngPara_FrameNo, qint32& IntPara_OkIndex, bool BlnPara_Move);
    bool Fnc_Text_T_Move_Head1(qint32 LngPara_FrameNo, qint32 LngPara_Index);
    bool Fnc_Text_T_Move_Meisai(qint32 LngPara_FrameNo, qint32 LngPara_Index);
    bool Fnc_Text_T_Move_Head2(qint32 LngPara_FrameNo, qint32 LngPara_Index);
    bool Fnc_IsMoveOkCtrl(const platform::ui::Control& CtrlPara_Text);

    // ---- Saved-slip search tables ----
    bool Fnc_SearchRecodeKeyInsertMove3(qint16& IntPara_Kind, qint32& LngPara_StartPointer);

    // The closing rules of the customer of the slip on the window (DispTokuiRecNo names the customer).
    CustomerClosingRules DispTokuiClosingRules;

    // ---- Calculated values that do not fit their boxes ----
    // A calculated value (a line amount, a total) wider than its box would show empty once the box is left and
    // be stored as 0: such a slip must not be printed. Each calculated write of a box records whether its
    // value fit; a later write that fits, or leaves the box without a value, forgets it.
    struct CalcOverflow {
        qint32 kind = 0;  // slip kind of the boxes
        qint32 block = 0; // slipmodel::Meisai or slipmodel::Head2
        qint32 box = 0;   // index in the kind's box array of the block
        qint32 line = -1; // detail line (0-based); -1 for a footer item
        QString title;    // the item's title
        QString value;    // the value that did not fit
    };
    // Every calculated write of a detail or footer box is counted: the count so far, and the count at the last one
    // of a box (block slipmodel::Meisai or Head2, index in the kind's array; 0 when it never had one). A value read
    // into a box that the calculation has written since is the calculation's, not the data's.
    quint64 calcWriteCount() const { return calcWrites_; }
    quint64 lastCalcWriteOf(qint32 block, qint32 box) const;
    // The value the calculation wrote last into that box as it made it, before the box showed it with its decimals
    // ("5944.5" of 3 × 1,981.5, which a box without decimals shows as 5,945); empty when it never wrote one.
    QString lastCalcValueOf(qint32 block, qint32 box) const;

    // The first overflow of the slip kind on the window, in box order; nullptr when every value fits.
    const CalcOverflow* firstCalcOverflow() const;
    void clearCalcOverflows();
    // The overflows of the window kept with a read slip and given back when that slip is shown again (showing a
    // stored slip calculates nothing).
    void keepCalcOverflowsOf(qint32 ReadSlipNo);
    void restoreCalcOverflowsOf(qint32 ReadSlipNo);
    void forgetKeptCalcOverflows();
    // Every overflow known, the window's and those kept with the read slips, taken as they stand and given back whole:
    // a read that gives no slip leaves the window and its read slips as it found them.
    struct AllCalcOverflows {
        std::vector<CalcOverflow> window;
        std::unordered_map<qint32, std::vector<CalcOverflow>> readSlips;
    };
    AllCalcOverflows allCalcOverflows() const { return {overflows_, keptOverflows_}; }
    void putBackCalcOverflows(AllCalcOverflows all) {
        overflows_ = std::move(all.window);
        keptOverflows_ = std::move(all.readSlips);
    }

private:
    class WindowSlip;
    struct BoxItem {
        qint32 item = 0;
        qint32 block = 0;
        qint32 serial = 0;
        qint32 label = -1;
        qint32 column = -1;
    };

    // What leaving a box reads of its item's definition (and the box's limit): a kept text or result holds only
    // while this is the same.
    struct LeaveDefinition {
        const slipmodel::ItemDefinition* definition = nullptr;
        qint16 inputKind = 0;
        std::array<qint16, slipmodel::ItemDefinition::ParamCount> params{};
        int maxLength = 0;
        bool operator==(const LeaveDefinition&) const = default;
    };
    // The box's last leave-field processing, when it could reach nothing beyond the box: the text it found, the
    // text it left, and whether it wrote that with the program-update flag.
    struct LastLeave {
        bool valid = false;
        QString before;
        QString after;
        bool silent = false;
        LeaveDefinition definition;
    };
    // A text the box's leave-field processing was seen to keep as it was, reaching nothing beyond the box, whether it
    // wrote it at all and whether with the program-update flag: leaving the box in that text and look again does
    // nothing but what that write did (the box's undo ends).
    struct KeptText {
        bool valid = false;
        QString text;
        bool wrote = false;
        bool silent = false;
        LeaveDefinition definition;
    };
    // A calculated result written into the box, and the text the write and leaving the box left; once noted, also
    // whether the result is a number and the text left blank, which is all the note of an overflow reads of them.
    struct KeptResult {
        bool valid = false;
        QString written;
        QString shown;
        bool textChanges = false;
        LeaveDefinition definition;
        bool noted = false;
        bool number = false;
        bool shownBlank = false;
    };
    struct KnownItem;

    void wireEntryBoxes();
    qint32 currentKind() const;
    bool kindEnabled(qint32 kind) const { return slipmodel::isDenpyouKindEnabled(kind); }
    BoxItem itemOfBox(const platform::ui::TextBox& box, qint32 index, qint32 kind) const;
    KnownItem& knownOf(const platform::ui::TextBox& box, qint32 index, qint32 kind) const;
    const slipmodel::ItemDefinition& definitionOf(qint32 block, qint32 kind, qint32 item) const;
    // The definition the leave-field processing of the box reads (kind 8's footer: kind 7's).
    const slipmodel::ItemDefinition& leaveDefinitionOfBox(const platform::ui::TextBox& box, qint32 index) const;
    // Writes a box's text with the current kind's program-update flag raised.
    void writeSilently(platform::ui::TextBox& box, const QString& text);
    bool setHeadText(qint32 block, qint32 index, const QString& data, bool lostFocus, bool valueCheck);
    // Writes an already cut text into one detail box, as Fnc_SetMeisaiText does; false for a fault in that box.
    bool writeMeisaiBox(platform::ui::ControlArray<platform::ui::TextBox>& boxes, qint32 kind, qint32 index,
                        const QString& text, bool lostFocus, bool changeCheck);
    void runCalculation(qint32 K, qint32 line, qint32 item, const slipmodel::ItemDefinition& def);
    // A calculated result into the first box of a detail item (block Meisai) or a footer item (Head2), as
    // Fnc_SetMeisaiText and Fnc_SetHead2Text write it, unless the box already shows all that write would leave.
    // The box's kept result when it now holds one for this text (for noteCalcResult), else nullptr.
    KeptResult* writeResult(qint32 block, qint32 index, const QString& text);

    // ---- What leaving a box is known to keep ----
    LeaveDefinition leaveDefinitionOf(const slipmodel::ItemDefinition& def, const platform::ui::TextBox& box) const;
    // Whether leaving the box may write, show or run anything besides the box's own text and look: the derived
    // fields of some items, condition rules, the follow-up and billing dates.
    bool leaveReachesBeyond(KnownItem& known, qint32 K, qint32 D, qint16 inputKind, qint32 index) const;
    // The box has the colours and size leaving gives it.
    bool hasLostFocusLook(const platform::ui::TextBox& box, KnownItem& known) const;
    // Writing `text` as a result into the box would leave everything as it is.
    bool keepsResult(KnownItem& known, const platform::ui::TextBox& box, qint32 index, qint32 K, qint32 arrayKind,
                     const QString& text) const;
    // The kept text the box shows, under the same definition; nullptr when none.
    const KeptText* keptTextShown(const KnownItem& known, const platform::ui::TextBox& box,
                                  const LeaveDefinition& definition) const;
    // Records whether a calculated value written into a box still shows there once the box was left. `kept` is
    // what writeResult gave for the same write: it remembers what was found, so a result written again as it was
    // is not parsed again.
    void noteCalcResult(qint32 block, qint32 box, qint32 line, qint32 item, const QString& value,
                        KeptResult* kept = nullptr);
    void forgetCalcOverflow(qint32 kind, qint32 block, qint32 box);
    bool enterWalk(qint32 block, qint32 item, qint32 index, qint32 A);
    bool boxSearch(qint32 block, qint32 start, qint32 end, qint32 kind, qint32& okIndex, bool move);
    bool moveTo(qint32 block, qint32 kind, qint32 index);
    bool chooseSubType(platform::ui::TextBox& box, qint32 index, qint32 A);

    slipwindow::Form1& f_;
    // The slip model's state lives as long as the program; the current kind is asked for at every step.
    const slipmodel::SlipModelState& model_;
    std::unique_ptr<WindowSlip> slip_;
    // The item of each box as its Tag, Index and kind last gave it: every event asks for it, and the Tags
    // change only when the window's tables are laid out again, which the stored Tag shows.
    struct KnownItem {
        bool known = false;
        QString tag;
        qint32 index = 0;
        qint32 kind = 0;
        BoxItem item;
        // Leave-field runs of the box so far, the last one that reached nothing beyond it, texts it kept (the empty
        // text of a new slip and the box's last value, typically), the last result kept.
        quint32 leaveRuns = 0;
        LastLeave lastLeave;
        std::array<KeptText, 2> keptTexts;
        int nextKept = 0;
        KeptResult result;
        // The condition item of a header box that leaving looks up (-1: none; -2: not looked up yet).
        qint32 conditionItem = -2;
        // The serial number its Tag begins with, by which its size is kept (Form1::entrySerialOf): 0 not read
        // yet, 1 read into `serial`, -1 the Tag has none.
        qint8 serialState = 0;
        int serial = 0;
    };
    mutable std::unordered_map<const platform::ui::TextBox*, KnownItem> knownItems_;
    // Where a box's entry of knownItems_ is, by the box's address: every write, change and leaving of a box asks
    // for it, and the table hashes and divides for each. The entries are never dropped and stay where they are.
    struct KnownSlot {
        const platform::ui::TextBox* box = nullptr;
        KnownItem* known = nullptr;
    };
    mutable std::array<KnownSlot, 256> knownSlots_{};
    platform::ui::TextBox* lastEntered_ = nullptr;
    // Calculations in progress: the boxes they write are formatted without being calculated again.
    int calculating_ = 0;
    std::vector<CalcOverflow> overflows_;
    quint64 calcWrites_ = 0;
    struct CalcWrite {
        quint64 count = 0;
        QString value;
    };
    std::array<std::vector<CalcWrite>, 2> lastCalcWrites_;                // detail boxes, footer boxes
    std::unordered_map<qint32, std::vector<CalcOverflow>> keptOverflows_; // read slip number -> overflows
};

} // namespace fieldengine

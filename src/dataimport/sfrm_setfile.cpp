/*
 * Shows the program's read-setting list as a table and writes it back on OK. Each SetFileEntry
 * becomes one row through setFileRowTexts, and entryOfRow reads a row back through
 * setFileEntryOfTexts, so both must keep the same order of the 13 columns. Add and edit pass the
 * entry through the shared state's SetFileEditBuffer to the modal SFrm_EDITSetFile, and they take
 * it back only when SetFileEditOk is set. The state's entries, count and start-up number change
 * only in Cmd_Ret_Click with index 0; until then every change lives only in the table, whose rows
 * are numbered from 1.
 */
#include "dataimport/sfrm_setfile.h"

#include "common/dialog_geometry.h"
#include "common/file_ops.h"
#include "dataimport/dataimport_texts.h"
#include "dataimport/file_rules.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_editsetfile.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/form1.h"

#include <exception>
#include <initializer_list>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

// The client area in twips; design derives the list width and the button column from these.
constexpr double kClientWidth = 10200;
constexpr double kClientHeight = 5400;
using common::dialog::kButtonHeight;
using common::dialog::kButtonWidth;
using common::dialog::kMargin;
// 1440 twips per inch over 25.4 mm per inch: a 25.4 mm column becomes 1440 twips, a 5.0 mm one
// about 283.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// One table column: its header text and its starting width in millimetres.
struct Column {
    const char16_t* header;
    double widthMm;
};
// The read-mode column starts too narrow to read: its text shows once the user widens it.
constexpr Column kColumns[SFrm_SetFile::ColumnCount] = {
    {u"設定名", 70.6},
    {u"設定ファイル名", 151.7},
    {u"データファイル名", 151.7},
    {u"データ選択種類", 5.0},
    {u"固定値の値", 25.4},
    {u"固定値の開始位置", 25.4},
    {u"日付確認の有無", 25.4},
    {u"日付確認の形式", 25.4},
    {u"日付確認の確認方法", 25.4},
    {u"日付確認の開始位置", 25.4},
    {u"拡張子", 25.4},
    {u"プリンタ設定パターン", 25.4},
    {u"移動フォルダ", 25.4},
};

// Reads a numeric cell back; any text IsNumeric refuses, such as an empty cell, becomes 0.
qint32 wholeNumberOf(const QString& text) {
    return vb::IsNumeric(text) ? vb::CLng(text) : 0;
}

} // namespace

// This order is both the order of kColumns and the index order setFileEntryOfTexts reads, so a
// field moved here must move in both. The date check shows as "○" when set and as empty text
// otherwise.
QStringList setFileRowTexts(const SetFileEntry& e) {
    return {
        e.SetName,
        e.LayOutFileName,
        e.DataFileName,
        readModeText(e.ReadMode),
        e.RuleFixValue,
        QString::number(e.RuleFixStartPos),
        e.RuleDateCheck ? u"○"_s : QString(),
        Fnc_GetDayFormatText(e.RuleDateFormat),
        Fnc_GetDayCheckText(e.RuleDateMethod),
        QString::number(e.RuleDateStartPos),
        e.FileExtension,
        slipmodel::Fnc_GetPatternName(e.PatternNo),
        e.MoveFolder,
    };
}

// QStringList::value gives an empty string for a missing index, so a short list yields empty
// texts, 0 positions and an unticked date check.
SetFileEntry setFileEntryOfTexts(const QStringList& t) {
    SetFileEntry e;
    e.SetName = t.value(0);
    e.LayOutFileName = t.value(1);
    e.DataFileName = t.value(2);
    e.ReadMode = readModeOf(t.value(3));
    e.RuleFixValue = t.value(4);
    e.RuleFixStartPos = wholeNumberOf(t.value(5));
    e.RuleDateCheck = t.value(6) == u"○";
    e.RuleDateFormat = Fnc_GetDayFormatNo(t.value(7));
    e.RuleDateMethod = Fnc_GetDayCheckNo(t.value(8));
    e.RuleDateStartPos = wholeNumberOf(t.value(9));
    e.FileExtension = t.value(10);
    e.PatternNo = slipmodel::Fnc_GetPatternNo(t.value(11));
    e.MoveFolder = t.value(12);
    return e;
}

// The control arrays pass the index of the clicked button on to the handlers.
SFrm_SetFile::SFrm_SetFile()
    : Form(u"SFrm_SetFile"_s) {
    onLoad = [this] { Form_Load(); };
    ListView1.onItemCheck = [this](int item) { ListView1_ItemCheck(item); };
    ListView1.onKeyPress = [this](int& keyAscii) { ListView1_KeyPress(keyAscii); };
    ListView1.onDblClick = [this] { ListView1_DblClick(); };
    Command1.on(&ui::Control::onClick, [this](int index) { Command1_Click(index); });
    Cmd_UpDown.on(&ui::Control::onClick, [this](int index) { Cmd_UpDown_Click(index); });
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_SetFile::design() {
    setCaption(u"設定ファイル管理"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9.75);
    setClientSize(kClientWidth, kClientHeight);

    // The buttons stand at the right margin, and the list takes the rest of the width less a
    // margin on each side.
    const double buttonLeft = kClientWidth - kMargin - kButtonWidth;
    const double listWidth = buttonLeft - 2 * kMargin;
    Label1.setCaption(u"設定ファイルリスト(&L)"_s);
    Label1.move(kMargin, kMargin, listWidth, 255);
    ListView1.setView(3);
    ListView1.setCheckboxes(true);
    ListView1.setFullRowSelect(true);
    ListView1.setGridLines(true);
    ListView1.setHideSelection(false);
    ListView1.setBackColor(ui::ColorWindowBackground);
    ListView1.setForeColor(ui::ColorWindowText);
    // The list starts 405 twips down, below its label, and reaches the bottom margin.
    ListView1.move(kMargin, 405, listWidth, kClientHeight - 405 - kMargin);
    ListView1.clearColumns();
    for (const Column& c : kColumns)
        ListView1.addColumn(QString::fromUtf16(c.header), c.widthMm * kTwipsPerMm);

    // The row buttons beside the table: the moves on top, then add, edit and delete; OK and Cancel at the bottom.
    Cmd_UpDown(1).setCaption(u"▲"_s);
    Cmd_UpDown(1).move(buttonLeft, 405, kButtonWidth, kButtonHeight);
    Cmd_UpDown(0).setCaption(u"▼"_s);
    Cmd_UpDown(0).move(buttonLeft, 405 + kButtonHeight + 60, kButtonWidth, kButtonHeight);
    const char16_t* rowCaptions[3] = {u"追加(&A)", u"編集(&E)", u"削除(&D)"};
    for (int i = 0; i < 3; ++i) {
        Command1(i).setCaption(QString::fromUtf16(rowCaptions[i]));
        // Add, edit and delete start at 1515 twips and step down by one button height plus 60
        // each.
        Command1(i).move(buttonLeft, 1515 + i * (kButtonHeight + 60), kButtonWidth, kButtonHeight);
    }
    const double bottom = kClientHeight - kMargin;
    Cmd_Ret(0).setCaption(u"&OK"_s);
    // OK stands one button height plus 60 twips above Cancel, and both are anchored to the bottom
    // margin.
    Cmd_Ret(0).move(buttonLeft, bottom - 2 * kButtonHeight - 60, kButtonWidth, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(buttonLeft, bottom - kButtonHeight, kButtonWidth, kButtonHeight);

    // The tab order is the order of this list, starting at 0 with the label.
    int tab = 0;
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&Label1, &ListView1, &Cmd_UpDown(0), &Cmd_UpDown(1), &Command1(0),
                                             &Command1(1), &Command1(2), &Cmd_Ret(0), &Cmd_Ret(1)})
        c->setTabIndex(tab++);
}

// Column 0 is the item text; the other 12 texts go into the sub-items.
void SFrm_SetFile::setRow(int row, const SetFileEntry& entry) {
    const QStringList texts = setFileRowTexts(entry);
    ListView1.setItemText(row, texts[0]);
    for (int c = 1; c < ColumnCount; ++c)
        ListView1.setSubItem(row, c, texts[c]);
}

// Item text first, then the sub-items, so the list has the index order setFileRowTexts produced.
SetFileEntry SFrm_SetFile::entryOfRow(int row) const {
    QStringList texts{ListView1.item(row).text};
    for (int c = 1; c < ColumnCount; ++c)
        texts << ListView1.subItem(row, c);
    return setFileEntryOfTexts(texts);
}

void SFrm_SetFile::swapRows(int a, int b) {
    // Both rows are copied before either is written, because writing a would overwrite what b
    // needs; the tick moves with its row.
    const ui::ListItem first = ListView1.item(a);
    const ui::ListItem second = ListView1.item(b);
    const auto put = [this](int row, const ui::ListItem& from) {
        ListView1.setItemText(row, from.text);
        // The subItems list starts at column 1, so column c reads index c - 1.
        for (int c = 1; c < ColumnCount; ++c)
            ListView1.setSubItem(row, c, from.subItems.value(c - 1));
        ListView1.setItemChecked(row, from.checked);
    };
    put(a, second);
    put(b, first);
}

// Refills the table on every load and clears SetFileListChanged. Only the row whose number equals
// StartSetFileNo is ticked, so a start-up number of 0 ticks none. An exception leaves the rows
// added so far.
void SFrm_SetFile::Form_Load() {
    State& s = state();
    try {
        s.SetFileListChanged = false;
        ListView1.clearItems();
        for (const SetFileEntry& e : s.SetFileEntries) {
            const int row = ListView1.addItem(e.SetName);
            setRow(row, e);
            ListView1.setItemChecked(row, row == s.StartSetFileNo);
        }
    } catch (const std::exception&) {
    }
}

// Unticking needs nothing; ticking a row clears every other tick, so at most one row is the
// start-up setting.
void SFrm_SetFile::ListView1_ItemCheck(int Item) {
    try {
        if (!ListView1.item(Item).checked)
            return;
        // One start-up setting at most.
        for (int row = 1; row <= ListView1.itemCount(); ++row) {
            if (row != Item && ListView1.item(row).checked)
                ListView1.setItemChecked(row, false);
        }
    } catch (const std::exception&) {
    }
}

// Return acts like the edit button, as a double click does.
void SFrm_SetFile::ListView1_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::KeyReturn)
        Command1_Click(1);
}

void SFrm_SetFile::ListView1_DblClick() {
    Command1_Click(1);
}

void SFrm_SetFile::Command1_Click(int Index) {
    State& s = state();
    try {
        const int row = ListView1.selectedIndex();
        switch (Index) {
        case 0:
            // A new row goes to the end of the table, and only if the editor set SetFileEditOk.
            s.SetFileEditAddMode = true;
            ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal, this);
            if (s.SetFileEditOk) {
                const int added = ListView1.addItem(s.SetFileEditBuffer.SetName);
                setRow(added, s.SetFileEditBuffer);
            }
            break;
        case 1:
            // With no selected row, edit and delete do nothing.
            if (row == 0)
                return;
            // The editor gets the row as read back from its texts, so changes made earlier in this
            // dialog carry over.
            s.SetFileEditBuffer = entryOfRow(row);
            s.SetFileEditAddMode = false;
            ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal, this);
            if (s.SetFileEditOk)
                setRow(row, s.SetFileEditBuffer);
            break;
        case 2:
            if (row == 0)
                return;
            // No is the default button; only Yes removes the row.
            if (dlg::MsgBox(texts::deleteSetting(ListView1.item(row).text), dlg::vbYesNo | dlg::vbDefaultButton2) ==
                dlg::vbYes)
                ListView1.removeItem(row);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

void SFrm_SetFile::Cmd_UpDown_Click(int Index) {
    try {
        const int row = ListView1.selectedIndex();
        if (row == 0)
            return;
        // Index 0 swaps with the next row and 1 with the previous; a move past either end is
        // ignored.
        const int other = Index == 0 ? row + 1 : row - 1;
        if (other < 1 || other > ListView1.itemCount())
            return;
        swapRows(row, other);
    } catch (const std::exception&) {
    }
}

void SFrm_SetFile::Cmd_Ret_Click(int Index) {
    State& s = state();
    if (Index == 0) {
        try {
            // The list is rebuilt whole in table order. The changed flag is set when the count
            // differs or any row exists, so OK on a non-empty table always marks the list changed.
            s.SetFileEntries.clear();
            const int rows = ListView1.itemCount();
            if (rows != s.SetFileCount)
                s.SetFileListChanged = true;
            s.SetFileCount = rows;
            // With no ticked row this stays 0; a tick on the third row gives 3.
            s.StartSetFileNo = 0;
            if (rows > 0) {
                for (int row = 1; row <= rows; ++row) {
                    if (ListView1.item(row).checked)
                        s.StartSetFileNo = row;
                    s.SetFileEntries << entryOfRow(row);
                }
                s.SetFileListChanged = true;
            }
        } catch (const std::exception&) {
        }
    }
    // Cancel reaches only this line and leaves the state as it was.
    unload();
}

} // namespace dataimport

/*
 * Builds and drives the window shared by the three lookups, with one LookupMember and a few
 * virtual hooks setting each lookup apart. design lays the controls out from the member. Form_Load
 * fills the kind box and restores the kind used last. Command1_Click asks the subclass for the key
 * (searchKey), the hits (runList) and the cell texts (readRow, cellText), then fills the list.
 * Choosing a row goes through Fnc_SelectListData, which writes HelpRecNo and HelpOk before unload.
 * The key handlers move the focus between the search text, the kind box and the list.
 */
#include "lookup/lookup_form.h"

#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <exception>

namespace lookup {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Shown by Command1_Click when a search gives no hits.
const QString kNotFound = QStringLiteral("検索データが見つかりません。");

// Entry font choice 0..5: font size and the search box's height (0: the design height).
struct FontChoice {
    double points;
    int textHeight;
};
// Indexed by the TextPoint setting in Fnc_SetCtrl: choice 3 gives 12 pt with a search box 360
// high, and choice 1 gives 10.5 pt and keeps the height design() set.
constexpr FontChoice kFontChoices[] = {{9, 0}, {10.5, 0}, {11, 330}, {12, 360}, {13, 375}, {14, 420}};

// Function-key slots the windows look at, in the order they are compared; the first match decides.
constexpr int kKeySlots[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
// Slot 5 runs the search as the button does, and slot 9 closes the window. The other listed slots
// still match, which ends the scan, but they do nothing.
constexpr int kSearchSlot = 5;
constexpr int kCloseSlot = 9;

} // namespace

// Copies the member and routes each control event to its handler.
LookupForm::LookupForm(const LookupMember& member)
    : Form(member.name)
    , member_(member) {
    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& code, int& shift) { Form_KeyDown(code, shift); };
    Combo1.onClick = [this] { Combo1_Click(); };
    Combo1.onGotFocus = [this] { Combo1_GotFocus(); };
    Combo1.onKeyDown = [this](int& code, int& shift) { Combo1_KeyDown(code, shift); };
    Command1.onClick = [this] { Command1_Click(); };
    Command1.onGotFocus = [this] { Command1_GotFocus(); };
    Text1.onGotFocus = [this] { Text1_GotFocus(); };
    Text1.onKeyDown = [this](int& code, int& shift) { Text1_KeyDown(code, shift); };
    Text1.onKeyPress = [this](int& ascii) { Text1_KeyPress(ascii); };
    ListView.onDblClick = [this] { ListView_DblClick(); };
    ListView.onGotFocus = [this] { ListView_GotFocus(); };
    ListView.onKeyDown = [this](int& code, int& shift) { ListView_KeyDown(code, shift); };
    ListView.onKeyPress = [this](int& ascii) { ListView_KeyPress(ascii); };
}

// The saved-slip member gets its own kind box and text box geometry; the other two share one.
// Headers start with kind 0, and Combo1_Click replaces the titles and widths once Form_Load
// restores the remembered kind.
void LookupForm::design() {
    setCaption(member_.caption);
    setBorderStyle(ui::BorderFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(ui::StartCenterOwner);
    // Key preview lets Form_KeyDown see each key before the focused control does, so the function
    // keys work anywhere in the window.
    setKeyPreview(true);
    if (member_.ownFont) {
        setFontName(QStringLiteral("ＭＳ ゴシック"));
        setFontSize(9.75);
    }
    setClientSize(10260, 3405);

    Combo1.setStyle(2);
    Combo1.setToolTipText(QStringLiteral("検索種類を選択します。"));
    Text1.setToolTipText(QStringLiteral("検索する文字列を入力します。"));
    if (member_.savedSlips) {
        Combo1.move(60, 120, 1995, 300);
        Text1.move(2160, 120, 6915, 315);
    } else {
        Combo1.move(60, 120, 2295, 315);
        Text1.move(2520, 120, 6495, 315);
    }
    Command1.setCaption(QStringLiteral("検索"));
    Command1.setToolTipText(QStringLiteral("データを検索します。"));
    Command1.move(9240, 60, 915, 435);

    ListView.setView(3);
    ListView.setFullRowSelect(true);
    ListView.setHideSelection(false);
    ListView.setFontName(QStringLiteral("ＭＳ ゴシック"));
    ListView.setFontSize(9.75);
    ListView.setToolTipText(QStringLiteral("一覧表から選択してください。"));
    ListView.move(60, 540, 10095, 2415);
    for (int c = 0; c < member_.columns; ++c)
        ListView.addColumn(QString::fromUtf16(column(0, c).title), column(0, c).width);

    StatusBar1.setStyle(1);
    StatusBar1.move(0, 3060, 10260, 345);

    // Text1 first in every member, so that the search box has the focus when the window opens.
    Text1.setTabIndex(0);
    if (member_.comboBeforeCommand) {
        Combo1.setTabIndex(1);
        Command1.setTabIndex(2);
    } else {
        Command1.setTabIndex(1);
        Combo1.setTabIndex(2);
    }
    ListView.setTabIndex(3);
    StatusBar1.setTabIndex(4);
}

bool LookupForm::Fnc_SetCtrl() {
    try {
        // A setting outside 0..5 falls back to choice 0 instead of reading past kFontChoices.
        qint32 choice = common::state().Setting.TextPoint;
        if (choice < 0 || choice > 5)
            choice = 0;
        const FontChoice& f = kFontChoices[choice];
        Combo1.setFontSize(f.points);
        Text1.setFontSize(f.points);
        ListView.setFontSize(f.points);
        // A height of 0 keeps the height design() gave Text1.
        if (f.textHeight > 0)
            Text1.setHeight(f.textHeight);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LookupForm::Fnc_SelectListData() {
    try {
        State& st = state();
        // Cleared first, so a path that finds no usable row answers no choice.
        st.HelpOk = false;
        const int selected = ListView.selectedIndex();
        // List indices start at 1 here (Command1_Click selects 1 as the first row), so 0 or below
        // means no row is selected.
        if (selected > 0) {
            // Row keys are "A" plus the record number, so dropping the first character leaves the
            // number: "A1234" gives 1234, so HelpRecNo becomes 1234 and HelpOk true.
            const QString number = ListView.item(selected).key.mid(1);
            if (vb::IsNumeric(number)) {
                st.HelpRecNo = vb::CLng(number);
                // Record number 0 is written to HelpRecNo but leaves HelpOk false.
                if (st.HelpRecNo != 0)
                    st.HelpOk = true;
            }
        }
        // Also true when no row was selected, so both callers still close the window, with HelpOk
        // false.
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LookupForm::Form_Load() {
    try {
        Combo1.clear();
        for (const QString& kind : member_.kinds)
            Combo1.addItem(kind);
        // Restoring the kind this window last used gives that kind's column headers before the
        // first search.
        Combo1.setListIndex(state().*member_.rememberedKind); // runs Combo1_Click
        // Its result is ignored.
        Fnc_SetCtrl();
    } catch (const std::exception&) {
    }
}

void LookupForm::Form_KeyDown(int& KeyCode, int&) {
    try {
        const auto& codes = common::state().FKeyInfo.FKeyCode;
        // Slots are compared in kKeySlots order and the loop stops at the first code equal to
        // KeyCode, so a code held by two slots acts only as the earlier one.
        for (int slot : kKeySlots) {
            if (KeyCode != codes[slot])
                continue;
            if (slot == kSearchSlot)
                Command1_Click();
            else if (slot == kCloseSlot)
                unload();
            return; // the key still goes on to the control that has the focus
        }
    } catch (const std::exception&) {
    }
}

void LookupForm::Combo1_Click() {
    try {
        const int kind = Combo1.listIndex();
        // Written back at once, so the next window of this member opens on this kind even if no
        // search runs.
        state().*member_.rememberedKind = qint16(kind);
        // Rows built for another kind's columns are dropped before the headers change.
        ListView.clearItems();
        for (int c = 0; c < member_.columns; ++c) {
            const LookupColumn& col = column(kind, c);
            // List columns are numbered from 1 here, hence c + 1.
            ListView.setColumnText(c + 1, QString::fromUtf16(col.title));
            ListView.setColumnWidth(c + 1, col.width);
        }
    } catch (const std::exception&) {
    }
}

void LookupForm::Combo1_GotFocus() {
    showStatus(Combo1);
}

void LookupForm::Combo1_KeyDown(int& KeyCode, int&) {
    try {
        if (KeyCode == ui::KeyReturn)
            Text1.setFocus();
    } catch (const std::exception&) {
    }
}

void LookupForm::Command1_Click() {
    try {
        // The kind index is also the sort order the list builder walks.
        const qint16 sortKind = qint16(Combo1.listIndex());
        // The trimmed text goes through the member's searchKey; only the saved-slip window
        // rewrites it, turning typed dates into digits.
        const QString key = searchKey(sortKind, vb::Trim(Text1.text()));
        // Only the count decides: a list that ended early still shows the rows it found.
        const qint32 count = runList(sortKind, key);
        if (count == 0) {
            ListView.clearItems();
            platform::dialogs::MsgBox(kNotFound, platform::dialogs::vbExclamation);
            Text1.setFocus();
            return;
        }
        // Also clears the rows of the previous search.
        ListView.clearItems();
        for (int i = 0; i < count; ++i) {
            const qint32 recordNo = LngRecNoList[i];
            // readRow loads row i's record before cellText reads it; the customer and goods
            // cellText ignore i and answer from the record read last, so this order matters.
            readRow(i, recordNo);
            // The item key "A" plus the record number (record 57 gives "A57") is what
            // Fnc_SelectListData parses back.
            const int row = ListView.addItem(cellText(i, column(sortKind, 0).text),
                                             QStringLiteral("A") + QString::number(recordNo));
            for (int c = 1; c < member_.columns; ++c)
                ListView.setSubItem(row, c, cellText(i, column(sortKind, c).text));
        }
        if (ListView.itemCount() > 0) {
            ListView.setFocus();
            // Selecting the first row lets Enter in the list pick a hit at once.
            ListView.setSelectedIndex(1);
        }
    } catch (const std::exception&) {
    }
}

void LookupForm::Command1_GotFocus() {
    showStatus(Command1);
}

void LookupForm::Text1_GotFocus() {
    try {
        showStatus(Text1);
        // Selecting the whole text lets typing replace the previous search.
        Text1.setSelStart(0);
        Text1.setSelLength(int(Text1.text().size()));
    } catch (const std::exception&) {
    }
}

void LookupForm::Text1_KeyDown(int& KeyCode, int&) {
    try {
        switch (KeyCode) {
        case ui::KeyDown:
            // The saved-slip window leaves the text box on Down only when the list has rows; the
            // others move to the list in any case. KeyCode 0 keeps the text box from also acting
            // on the key.
            if (!member_.savedSlips || ListView.itemCount() > 0) {
                ListView.setFocus();
                KeyCode = 0;
            }
            break;
        case ui::KeyLeft:
            // Only with the caret at the start and nothing selected, so Left still moves the caret
            // inside the text.
            if (Text1.selStart() == 0 && Text1.selLength() == 0)
                Combo1.setFocus();
            break;
        case ui::KeyPageUp:
            // Steps to the previous kind and stops at the first; setting the index runs
            // Combo1_Click, which empties the list. The saved-slip window does not step kinds.
            if (!member_.savedSlips && Combo1.listIndex() > 0)
                Combo1.setListIndex(Combo1.listIndex() - 1);
            break;
        case ui::KeyPageDown:
            // Stops at the last kind, listCount - 1.
            if (!member_.savedSlips && Combo1.listIndex() < Combo1.listCount() - 1)
                Combo1.setListIndex(Combo1.listIndex() + 1);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

void LookupForm::Text1_KeyPress(int& KeyAscii) {
    if (KeyAscii == ui::KeyReturn)
        Command1_Click();
}

void LookupForm::ListView_DblClick() {
    if (Fnc_SelectListData())
        unload();
}

void LookupForm::ListView_GotFocus() {
    showStatus(ListView);
}

void LookupForm::ListView_KeyDown(int& KeyCode, int&) {
    try {
        // Up on the first row, or with no row selected, goes back to the search text; KeyCode 0
        // keeps the list from handling the key too.
        if (KeyCode == ui::KeyUp && ListView.selectedIndex() <= 1) {
            Text1.setFocus();
            KeyCode = 0;
        }
    } catch (const std::exception&) {
    }
}

void LookupForm::ListView_KeyPress(int& KeyAscii) {
    // Zeroing KeyAscii happens only when a row is taken; otherwise the key goes on to the list.
    if (KeyAscii == ui::KeyReturn && Fnc_SelectListData()) {
        KeyAscii = 0;
        unload();
    }
}

void LookupForm::showStatus(const ui::Control& control) {
    // The status bar repeats the tooltip of the control that took the focus.
    StatusBar1.setSimpleText(control.toolTipText());
}

} // namespace lookup

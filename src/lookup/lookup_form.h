#pragma once

#include "lookup/lookup_columns.h"
#include "lookup/lookup_state.h"
#include "platform/ui/ui.h"
#include "platform/vb/array.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The family of the three lookup windows: a search kind, a search text and a list of at most 100 records from
// the first whose key sorts at or after the text. Choosing a row closes the window and answers through
// lookup::state().HelpOk and HelpRecNo; a window closed otherwise leaves both as they were.
namespace lookup {

// What sets the members of the family apart.
struct LookupMember {
    QString name;
    QString caption;
    bool ownFont;              // "ＭＳ ゴシック" 9.75 pt for the window, or the default font
    QStringList kinds;         // search kinds = sort orders
    int columns;               // list columns
    const LookupColumn* table; // kinds x columns
    qint16 State::*rememberedKind;
    bool savedSlips;         // the saved-slip window's geometry, date keys and Down rule, no kind stepping
    bool comboBeforeCommand; // tab order Text1, Combo1, Command1 (goods) instead of Text1, Command1, Combo1
};

class LookupForm : public platform::ui::Form {
public:
    platform::ui::ComboBox Combo1{this, QStringLiteral("Combo1")};
    platform::ui::TextBox Text1{this, QStringLiteral("Text1")};
    platform::ui::CommandButton Command1{this, QStringLiteral("Command1")};
    platform::ui::ListView ListView{this, QStringLiteral("ListView")};
    platform::ui::StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};

    // Applies the entry font choice of the common settings to the search kind, search text and list.
    bool Fnc_SetCtrl();
    // Takes the selected row as the user's choice into HelpOk and HelpRecNo.
    bool Fnc_SelectListData();

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Combo1_Click();
    void Combo1_GotFocus();
    void Combo1_KeyDown(int& KeyCode, int& Shift);
    void Command1_Click();
    void Command1_GotFocus();
    void Text1_GotFocus();
    void Text1_KeyDown(int& KeyCode, int& Shift);
    void Text1_KeyPress(int& KeyAscii);
    void ListView_DblClick();
    void ListView_GotFocus();
    void ListView_KeyDown(int& KeyCode, int& Shift);
    void ListView_KeyPress(int& KeyAscii);

    const LookupMember& member() const { return member_; }

protected:
    explicit LookupForm(const LookupMember& member);
    void design() override;

    // The search text as the member's list builder takes it.
    virtual QString searchKey(qint16 /*sortKind*/, const QString& text) const { return text; }
    // Runs the member's list builder (browse mode, at most 100 hits, every entry the member's filter lets
    // through) and gives the number of hits; the record numbers go to LngRecNoList.
    virtual qint32 runList(qint16 sortKind, const QString& key) = 0;
    // Reads what row i (0-based) shows, when the member reads records of its own.
    virtual void readRow(int /*i*/, qint32 /*recordNo*/) {}
    virtual QString cellText(int i, ColumnText text) const = 0;

    platform::vb::Array<qint32> LngRecNoList;

private:
    const LookupColumn& column(int kind, int c) const { return member_.table[kind * member_.columns + c]; }
    void showStatus(const platform::ui::Control& control);

    LookupMember member_;
};

} // namespace lookup

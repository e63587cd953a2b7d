#pragma once

#include "platform/ui/control.h"

#include <QSet>
#include <QStringList>

namespace platform::ui {

struct ListEntry {
    QString text;
    qint32 itemData = 0;
    bool selected = false; // the tick of a check-box list, the selection of a multi-select list
};

// Shared list of the combo and list boxes: entries indexed from 0, optionally kept sorted (ignoring case,
// as the platform's sorted lists did).
class ListModel {
public:
    int count() const { return static_cast<int>(entries_.size()); }
    // Index where the entry went. A position outside 0..count raises 5.
    int add(const QString& text, int position, bool sorted);
    void remove(int index); // 5 outside
    void clear() { entries_.clear(); }
    const ListEntry& at(int index) const { return entries_[static_cast<size_t>(index)]; }
    ListEntry& at(int index) { return entries_[static_cast<size_t>(index)]; }
    bool contains(int index) const { return index >= 0 && index < count(); }
    // The first entry with the text; -1 when none.
    int indexOf(const QString& text, Qt::CaseSensitivity cs) const;
    // List(i) of the controls: "" outside the list.
    QString text(int index) const { return contains(index) ? at(index).text : QString(); }
    // The entry of a property array (ItemData, Selected, List set); outside the list raises 381.
    ListEntry& checkedAt(int index);
    const ListEntry& checkedAt(int index) const;

private:
    std::vector<ListEntry> entries_;
};

// The last change of a list's rows, for the views, which read it while Prop::Items is being notified: one
// row inserted, removed or changed (0-based), or anything at all (Reset, also for every other notification).
// A view follows a list filled row by row one row at a time instead of comparing every row each time.
struct RowChange {
    enum Kind { Reset, Inserted, Removed, Changed };
    Kind kind = Reset;
    int row = -1;
};

// What the combo and list boxes share: the entries with their ItemData, Sorted, ListIndex and NewIndex.
class ListControl : public Control {
public:
    bool isFocusable() const override { return true; }
    bool sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; }

    // AddItem: NewIndex is where the entry went; a ListIndex at or behind it moves with its entry.
    void addItem(const QString& text, int position = -1);
    int listCount() const { return list_.count(); }
    // List(i): "" outside the list; setting outside raises 381.
    QString list(int index) const { return list_.text(index); }
    void setList(int index, const QString& text);
    qint32 itemData(int index) const; // 381 outside
    void setItemData(int index, qint32 value);
    int newIndex() const { return newIndex_; }
    int listIndex() const { return listIndex_; }
    const RowChange& rowChange() const { return rowChange_; }

protected:
    ListControl(Control* container, ControlType type, const QString& name, int index);
    void resetState() override;
    // Prop::Items with what happened to which row.
    void notifyRows(RowChange::Kind kind, int row = -1);
    RowChange rowChange_;

    ListModel list_;
    bool sorted_ = false;
    int listIndex_ = -1;
    int newIndex_ = -1;
};

// Combo box: Style 0 drop-down combo (typing allowed), 1 simple combo, 2 drop-down list.
// Setting ListIndex in code raises Click inside the setter (also when the index does not change).
// A drop-down combo (Style 0 or 2) is as high as its font makes it, as the original's were: the height of
// one line of the font (its em at the screen's DPI, the line of the Japanese system fonts) and 8 pixels of
// border and margin, so 300 twips at 9 points and 405 at 14 at 96 dpi. Its Height set in code is ignored; a
// new font size sets it again. The simple combo (Style 1) keeps the Height it is given.
class ComboBox : public ListControl {
public:
    ComboBox(Control* container, const QString& name, int index = -1);
    int style() const { return style_; }
    void setStyle(int style);
    void setHeight(double twips) override;
    bool locked() const { return locked_; }
    void setLocked(bool on) { locked_ = on; }

    void removeItem(int index);
    void clear();
    void setListIndex(int index); // -1..ListCount-1, else 380; Click

    // Drop-down list: the chosen entry ("" when none). Combo: the edit text.
    QString text() const override;
    // Combo: Change when the text really changes. Drop-down list: 383 (read-only), except the text of an
    // entry, which selects that entry.
    void setText(const QString& text) override;
    int selStart() const { return selStart_; }
    void setSelStart(int start);
    int selLength() const { return selLength_; }
    void setSelLength(int length);

    // The user picked an entry from the drop-down: Click.
    void userSelect(int index);
    void typeCharacter(const QString& ch);
    void handleKeyDown(int keyCode, int shift) override;
    void handleChar(int keyAscii) override;

    Event<> onChange;
    Event<> onDropDown;

protected:
    void resetState() override;
    void fontChanged() override;

private:
    void setEditText(const QString& text, bool raiseChange);
    void fitHeightToFont();
    int style_ = 0;
    bool locked_ = false;
    QString editText_;
    int selStart_ = 0;
    int selLength_ = 0;
};

// List box: Style 0 standard, 1 with a check box per entry (Selected is the tick). Setting ListIndex in
// code raises Click; a change of a tick, in code or by the user, raises ItemCheck(Item).
class ListBox : public ListControl {
public:
    ListBox(Control* container, const QString& name, int index = -1);
    int style() const { return style_; }
    void setStyle(int style);
    int multiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode) { multiSelect_ = mode; }

    void removeItem(int index);
    void clear();
    void setListIndex(int index);
    int topIndex() const { return topIndex_; }
    void setTopIndex(int index);
    bool selected(int index) const; // 381 outside
    void setSelected(int index, bool on);
    int selCount() const;
    QString text() const override; // the entry at ListIndex
    void setText(const QString& text) override;

    // The user clicked entry i (on its check box when onCheckBox): ListIndex and Click, the tick and
    // ItemCheck. takeFocus: the list takes the focus first (the views have done that on the mouse press).
    void userClickItem(int index, bool onCheckBox = false, bool takeFocus = true);
    void handleKeyDown(int keyCode, int shift) override;
    void handleChar(int keyAscii) override;

    Event<int> onItemCheck; // Item

protected:
    void resetState() override;

private:
    int style_ = 0;
    int multiSelect_ = 0;
    int topIndex_ = 0;
};

struct ColumnHeader {
    QString text;
    double width = 1440; // twips
    int alignment = 0;   // 0 left, 1 right, 2 centre
};

struct ListItem {
    QString text;
    QString key;
    QString tag;
    bool checked = false;
    QStringList subItems; // SubItems(1..): element 0 is SubItems(1)
};

// List view (report view): ListItems and ColumnHeaders are 1-based as in the original. Keys are unique
// (35602); an index outside raises 35600. Checked set in code raises nothing; the user's tick raises
// ItemCheck(Item).
class ListView : public Control {
public:
    ListView(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    int view() const { return view_; } // 3 report
    void setView(int view);
    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    bool fullRowSelect() const { return fullRowSelect_; }
    void setFullRowSelect(bool on);
    bool gridLines() const { return gridLines_; }
    void setGridLines(bool on);
    bool hideSelection() const { return hideSelection_; }
    void setHideSelection(bool on) { hideSelection_ = on; }

    int columnCount() const { return static_cast<int>(columns_.size()); }
    int addColumn(const QString& text, double widthTwips = 1440, int alignment = 0);
    void clearColumns();
    const ColumnHeader& column(int index) const;
    void setColumnText(int index, const QString& text);
    void setColumnWidth(int index, double widthTwips);

    int itemCount() const { return static_cast<int>(items_.size()); }
    // ListItems.Add(Index, Key, Text): position 0 (or -1) appends; returns the new item's index.
    int addItem(const QString& text, const QString& key = QString(), int position = 0);
    void removeItem(int index);
    void clearItems();
    const ListItem& item(int index) const;
    int indexOfKey(const QString& key) const; // 35601 when missing
    void setItemText(int index, const QString& text);
    void setItemKey(int index, const QString& key);
    void setItemTag(int index, const QString& tag);
    void setItemChecked(int index, bool on);
    QString subItem(int index, int sub) const; // "" when never set
    void setSubItem(int index, int sub, const QString& text);

    int selectedIndex() const { return selected_; } // 0: none
    void setSelectedIndex(int index);               // 0 clears; no event
    // The last change of the rows, as for the list boxes (rows 0-based).
    const RowChange& rowChange() const { return rowChange_; }

    // The user: ticks a row (ItemCheck), clicks a row (ItemClick), double-clicks (DblClick).
    void userToggleCheck(int index);
    void userClickItem(int index, bool takeFocus = true);
    void userClickColumn(int index);
    void handleKeyDown(int keyCode, int shift) override;
    void handleChar(int keyAscii) override;

    Event<int> onItemCheck;   // Item
    Event<int> onItemClick;   // Item
    Event<int> onColumnClick; // ColumnHeader

protected:
    void resetState() override;

private:
    // 35602 when another item than exceptIndex (1-based; 0 none) has the key; an empty key is no key.
    void checkKeyUnique(const QString& key, int exceptIndex) const;
    void checkSubItemIndex(int sub) const; // 380 outside 1..columns-1
    // Prop::Items with what happened to which row (1-based index, as the item's).
    void notifyRows(RowChange::Kind kind, int index = 0);
    RowChange rowChange_;
    QSet<QString> keys_; // the items' non-empty keys, for the uniqueness check of a list filled row by row
    int view_ = 3;
    bool checkboxes_ = false;
    bool fullRowSelect_ = false;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    std::vector<ColumnHeader> columns_;
    std::vector<ListItem> items_;
    int selected_ = 0;
};

// Tab strip: tabs 1-based; choosing a tab (code or user) raises Click when the choice changes.
class TabStrip : public Control {
public:
    TabStrip(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    int tabCount() const { return static_cast<int>(tabs_.size()); }
    int addTab(const QString& caption, const QString& key = QString());
    void clearTabs();
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString& caption);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    void userSelect(int index);

protected:
    void resetState() override;

private:
    std::vector<std::pair<QString, QString>> tabs_;
    int selected_ = 0;
};

} // namespace platform::ui

// The item lists of the data layout editor: building them from the working copies, the row keys, the tick rules,
// moving rows, editing one item through the shared buffer, taking order and ticks over at register, and the CSV
// line splitter of the sample output.
#include "common/text/csv_fields.h"
#include "common/text/sjis_text.h"
#include "layouteditor/layouteditor_state.h"
#include "layouteditor/sfrm_datalayout.h"
#include "layouteditor/sfrm_datalayoutsub.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_item_names.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <vector>

namespace layouteditor {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace vb = platform::vb;
using slipmodel::DataLayOutItem;
using slipmodel::DataLayOutItemList;
using slipmodel::DataLayOutJyoukenList;

namespace {

// One list column: caption, width as handed to addColumn, and alignment.
struct ColumnSpec {
    const char16_t* caption;
    int width;
    int alignment; // marks centred, numbers right
};

constexpr int L = ui::AlignLeft;
constexpr int R = ui::AlignRight;
constexpr int C = ui::AlignCenter;
// The columns of data format 0; setRowCells recognises this layout by its count of four and puts
// the condition mark in column 3.
const ColumnSpec kCsvColumns[] = {
    {u"　項目名", 2300, L}, {u"固定値", 3350, L}, {u"自動計算", 1100, C}, {u"条件有無", 2000, C}};
// The columns of data format 1; setRowCells fills sub-items 1..12 in exactly this order, so a
// caption moved here must be moved there too.
const ColumnSpec kFixedColumns[] = {{u"　項目名", 2300, L},
                                    {u"固定値", 3350, L},
                                    {u"自動計算", 1100, C},
                                    {u"開始位置", 1100, R},
                                    {u"桁数", 600, R},
                                    {u"小数桁数", 1100, R},
                                    {u"ゼロ・サプレス", 1700, C},
                                    {u"全てゼロの場合は出力しない", 3000, C},
                                    {u"追加データ有り", 2000, C},
                                    {u"追加スペース数", 2000, R},
                                    {u"開始位置2", 1300, R},
                                    {u"桁数2", 800, R},
                                    {u"条件有無", 2000, C}};

// Item names of the department-store form type 15, which uses four items of kind 0 for other fields.
QString type15Name(qint16 item) {
    // Any item other than 9, 10, 17 and 18 gives an empty name, which callers take as "keep the
    // stored name".
    switch (item) {
    case 9:
        return u"種別(左)"_s;
    case 10:
        return u"種別(右)"_s;
    case 17:
        return u"納品場所"_s;
    case 18:
        return u"仕入伝票種類"_s;
    default:
        return QString();
    }
}

// Zero or negative shows blank: StartPos 0 gives "", 12 gives "12".
QString positive(qint16 value) {
    return value > 0 ? QString::number(value) : QString();
}

// Any nonzero flag, whether 1 or -1, shows ○.
QString mark(qint16 flag) {
    return flag != 0 ? u"○"_s : u"×"_s;
}

// The items 0..last of a list in the order of their column numbers. A layout whose column numbers repeat or lie
// outside 0..last still shows every item once: equal numbers keep the item order, numbers outside come last.
std::vector<qint16> columnOrder(const DataLayOutItemList& list, int last) {
    // Starts from the identity order 0..last, so the stable sort below keeps item order among
    // equal ranks.
    std::vector<qint16> order;
    for (int i = 0; i <= last; ++i)
        order.push_back(qint16(i));
    auto rank = [&](qint16 item) {
        const qint16 column = list.Items[item].ColumnNo;
        // Example with last 2: ColumnNo of items 0, 1, 2 being 2, 0, 0 gives ranks 2, 0, 0 and the
        // order 1, 2, 0; a ColumnNo of 7 would rank 3 and put its item last.
        return column >= 0 && column <= last ? int(column) : last + 1;
    };
    std::stable_sort(order.begin(), order.end(), [&](qint16 a, qint16 b) { return rank(a) < rank(b); });
    return order;
}

// Item 5 in column 3 gives "a5-3"; Fnc_GetKeyNo drops the first character and splits at '-'.
QString rowKey(qint16 item, qint16 column) {
    return u"a%1-%2"_s.arg(item).arg(column);
}

// Conditions follow their items: ItemNo moves from each row's old column number to its new one, the list is sorted
// by ItemNo keeping its order within an item, and each item's conditions are numbered 0.. in that order.
void renumberConditions(DataLayOutJyoukenList& list, const QHash<qint16, qint16>& newColumn) {
    // Without a moved row the conditions stay exactly as stored.
    bool moved = false;
    // A row counts as moved when its old column number differs from its new one.
    for (auto it = newColumn.constBegin(); it != newColumn.constEnd(); ++it)
        moved = moved || it.key() != it.value();
    if (!moved)
        return;
    // Only the first Count conditions are read and rewritten; the count stays the same.
    const int n = list.Count;
    std::vector<slipmodel::DataLayOutJyouken> conds;
    conds.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        slipmodel::DataLayOutJyouken c = list.Conds[i];
        // A condition filed under a column that no row had keeps its number and is sorted by it.
        const auto it = newColumn.constFind(c.ItemNo);
        if (it != newColumn.constEnd())
            c.ItemNo = it.value();
        conds.push_back(c);
    }
    std::stable_sort(conds.begin(), conds.end(), [](const auto& a, const auto& b) { return a.ItemNo < b.ItemNo; });
    qint16 seq = 0;
    for (std::size_t i = 0; i < conds.size(); ++i) {
        // Seq restarts at 0 where ItemNo changes: ItemNos 1, 1, 4 after the sort get Seq 0, 1, 0.
        seq = i > 0 && conds[i].ItemNo == conds[i - 1].ItemNo ? qint16(seq + 1) : qint16(0);
        conds[i].Seq = seq;
        list.Conds[int(i)] = conds[i];
    }
}

} // namespace

// --- Building ---

bool SFrm_DataLayOut::Fnc_CtrlDataSet(qint32 LngPara_DataFileKind) {
    try {
        // Every list loses its rows and columns; a data format other than 0 or 1 leaves the lists
        // without columns, so setRowCells only sets each row's text.
        for (int i = 0; i < ListCount; ++i) {
            ui::ListView& list = LstV1(i);
            list.clearItems();
            list.clearColumns();
            if (LngPara_DataFileKind == 0) {
                for (const ColumnSpec& c : kCsvColumns)
                    list.addColumn(QString::fromUtf16(c.caption), c.width, c.alignment);
            } else if (LngPara_DataFileKind == 1) {
                for (const ColumnSpec& c : kFixedColumns)
                    list.addColumn(QString::fromUtf16(c.caption), c.width, c.alignment);
            }
        }
        const LayOutEditorState& e = state();
        const qint32 kind = e.EditDenpyouKind;
        const qint16 highest = slipmodel::layOutItemHighest(kind);
        // A kind without items raises; the catch then returns false and the lists stay as far as
        // they were built.
        if (highest < 0)
            vb::raise(vb::ErrSubscript);
        const DataLayOutItemList& sameLine = e.WorkLayOutItemList(kind, 0);
        // The whole-record list shows items 0..highest-2, the separate-record lists items
        // 0..highest.
        for (qint16 item : columnOrder(sameLine, highest - 2))
            addRow(SameLineList, sameLine.Items[item], item, sameLine.Items[item].ColumnNo, 0);
        const DataLayOutItemList& records = e.WorkLayOutItemList(kind, 1);
        for (qint16 item : columnOrder(records, highest)) {
            // The block number is used directly as the list index 0..2 (header, detail, footer).
            const int block = slipmodel::Fnc_GetLayOutItemBlock(kind, item, 1);
            addRow(block, records.Items[item], item, records.Items[item].ColumnNo, 1);
        }
        Chk_Footer.setValue(records.FooterPresent != 0 ? 1 : 0);
        // The header controls are filled only on the first build; later builds for another format
        // or kind leave them as the user set them.
        if (!controlsFilled_) {
            controlsFilled_ = true;
            fillHeaderControls();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_DataLayOut::addRow(int list, const DataLayOutItem& item, qint16 itemNo, qint16 columnNo, int style) {
    ui::ListView& view = LstV1(list);
    QString text = common::Fnc_StrNullCut(item.ItemName.text(), common::TrimBoth);
    // Row 0 of the whole-record list shows the data-check title instead of the stored name.
    if (list == SameLineList && itemNo == 0)
        text = slipmodel::dataCheckTitle();
    if (state().EditDenpyouKind == 0 && chosenPrintDenpyou() == 15 && !type15Name(itemNo).isEmpty())
        text = type15Name(itemNo);
    // The key carries item and column number, which Cmd_Edit_Click and takeListsOver read back
    // from the row.
    const int row = view.addItem(text, rowKey(itemNo, columnNo));
    // The record marks of separate records are always in use (isRecordMarkRow): a stored layout without one is
    // shown, and registered, with it.
    view.setItemChecked(row, item.UseFlag != 0 || (style == 1 && isRecordMark(itemNo)));
    setRowCells(list, row, item, columnNo, style);
}

// When the numbering lookup fails no item counts as a mark, not even item 0.
bool SFrm_DataLayOut::isRecordMark(qint16 itemNo) const {
    slipmodel::LayOutNumbering n{};
    return slipmodel::layOutNumbering(state().EditDenpyouKind, n) &&
           (itemNo == 0 || itemNo == n.meisaiCheck || itemNo == n.footerCheck);
}

bool SFrm_DataLayOut::isRecordMarkRow(const ui::ListView& list, int row) const {
    qint16 item = -1;
    qint16 column = -1;
    // A key that does not parse leaves item at -1.
    Fnc_GetKeyNo(list.item(row).key, item, column);
    return isRecordMark(item);
}

void SFrm_DataLayOut::setRowCells(int list, int row, const DataLayOutItem& item, qint16 columnNo, int style) {
    ui::ListView& view = LstV1(list);
    // Lists without columns (a format other than 0 or 1) get no cells.
    if (view.columnCount() < 2)
        return;
    view.setSubItem(row, 1, common::Fnc_StrNullCut(item.FixValue.text(), common::TrimRight));
    QString calc;
    // The auto-calculation mark shows only when it is allowed (-1): AutoCalcOn -1 shows ○, 0 shows
    // ×, any other value blank.
    if (item.AutoCalcAllowed == -1)
        calc = item.AutoCalcOn == -1 ? u"○"_s : item.AutoCalcOn == 0 ? u"×"_s : QString();
    view.setSubItem(row, 2, calc);
    // Conditions are filed under the column number, not the item number, so the lookup uses
    // columnNo.
    const QString conditions = Fnc_IsJyoukenOk(state().EditDenpyouKind, style, columnNo) ? u"○"_s : QString();
    // Four columns means data format 0: only the condition mark follows.
    if (view.columnCount() == 4) {
        view.setSubItem(row, 3, conditions);
        return;
    }
    view.setSubItem(row, 3, positive(item.StartPos));
    view.setSubItem(row, 4, positive(item.Length));
    // Decimals show only when the item is numeric and has an implied decimal.
    view.setSubItem(row, 5,
                    item.ImpliedDecimal != 0 && item.NumericItem != 0 ? QString::number(item.Decimals) : QString());
    view.setSubItem(row, 6, mark(item.ZeroSuppress));
    view.setSubItem(row, 7, mark(item.BlankIfAllZero));
    view.setSubItem(row, 8, mark(item.AddDataOn));
    // The added space count shows even when it is 0.
    view.setSubItem(row, 9, QString::number(item.AddSpaceCount));
    view.setSubItem(row, 10, positive(item.StartPos2));
    view.setSubItem(row, 11, positive(item.Length2));
    view.setSubItem(row, 12, conditions);
}

// --- Keys and the working copies ---

bool SFrm_DataLayOut::Fnc_GetKeyNo(const QString& StrPara_Key, qint16& IntPara_KeyNo, qint16& IntPara_DataLayoutSetNo) {
    try {
        // The appended "--" gives at least three parts for any key: "a5" becomes "5--", so item 5
        // and column -1; an empty key gives -1 for both.
        const QStringList parts = (StrPara_Key.mid(1) + u"--"_s).split(u'-');
        // An exception from the conversion makes the call return false, with the outputs set only
        // as far as it got.
        IntPara_KeyNo = vb::IsNumeric(parts[0]) ? vb::CInt(parts[0]) : qint16(-1);
        IntPara_DataLayoutSetNo = vb::IsNumeric(parts[1]) ? vb::CInt(parts[1]) : qint16(-1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFrm_DataLayOut::Fnc_IsJyoukenOk(qint32 LngPara_SelectDenpyouKind, qint32 LngPara_DataLayoutKind,
                                      qint16 IntPara_DataLayoutSetNo) {
    try {
        // Kinds outside 0..8 never have conditions.
        if (LngPara_SelectDenpyouKind < 0 || LngPara_SelectDenpyouKind > 8)
            return false;
        const DataLayOutJyoukenList& list = state().WorkJyoukenList(LngPara_SelectDenpyouKind, LngPara_DataLayoutKind);
        for (int i = 0; i < list.Count; ++i) {
            // ItemNo of a condition holds a column number, compared with the row's column.
            if (list.Conds[i].ItemNo == IntPara_DataLayoutSetNo)
                return true;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

DataLayOutItem SFrm_DataLayOut::Fnc_GetWorkLayOutItem(qint16 ItemNo, qint16 LayOutStyle) {
    const LayOutEditorState& e = state();
    return e.WorkLayOutItemList(e.EditDenpyouKind, LayOutStyle).Items[ItemNo];
}

// Copies the working item into CommonLayOutItem, the buffer the item editor works on.
bool SFrm_DataLayOut::Fnc_SetLayOutBuffToCommonBuff(qint16 IntPara_ItemIndex, qint16 IntPara_LayOut) {
    try {
        LayOutEditorState& e = state();
        // For a kind outside 0..8 the call returns true with the shared buffer unchanged.
        if (e.EditDenpyouKind < 0 || e.EditDenpyouKind > 8)
            return true;
        e.CommonLayOutItem = e.WorkLayOutItemList(e.EditDenpyouKind, IntPara_LayOut).Items[IntPara_ItemIndex];
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Copies the shared buffer back over the working item of the shown kind.
bool SFrm_DataLayOut::Fnc_SetCommonBuffToLayOutBuff(qint16 IntPara_ItemIndex, qint16 IntPara_LayOut) {
    try {
        LayOutEditorState& e = state();
        e.WorkLayOutItemList(e.EditDenpyouKind, IntPara_LayOut).Items[IntPara_ItemIndex] = e.CommonLayOutItem;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// --- Ticks and moves ---

void SFrm_DataLayOut::LstV1_ItemCheck(int Index, int Item) {
    try {
        ui::ListView& list = LstV1(Index);
        // Option 0 of Opt_File means CSV.
        const bool csv = Opt_File(0).value();
        const bool byNumber = Chk_Csv_DetaCheck.value() == 1;
        const bool ticked = list.item(Item).checked;
        // A record-mark row in lists 0..2 is ticked again whenever it is unticked.
        if (Index != SameLineList && isRecordMarkRow(list, Item)) {
            if (!ticked)
                list.setItemChecked(Item, true);
            return;
        }
        // Row 1 is the first row (rows count from 1): it stays ticked for CSV without the check by
        // slip number and for fixed length, and stays unticked for CSV with the check.
        if (Item == 1) {
            if (csv && !byNumber && !ticked)
                list.setItemChecked(Item, true);
            else if (csv && byNumber && ticked)
                list.setItemChecked(Item, false);
            else if (!csv && !ticked)
                list.setItemChecked(Item, true);
            return;
        }
        if (!csv)
            return;
        qint16 item = -1;
        qint16 column = -1;
        Fnc_GetKeyNo(list.item(Item).key, item, column);
        const LayOutEditorState& e = state();
        // The slip-number column comes from the style-0 working copy whatever list was clicked;
        // with the check on, that row cannot be unticked.
        const qint16 slipNumberColumn = e.WorkLayOutItemList(e.EditDenpyouKind, 0).Items[slipNumberItem()].ColumnNo;
        if (column == slipNumberColumn && byNumber && !ticked)
            list.setItemChecked(Item, true);
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::swapRows(int list, int a, int b) {
    ui::ListView& view = LstV1(list);
    const ui::ListItem first = view.item(a);
    const ui::ListItem second = view.item(b);
    const int columns = view.columnCount();
    // Clearing b's key first means no two rows carry the same key at any step of the swap.
    view.setItemKey(b, QString());
    view.setItemKey(a, second.key);
    view.setItemKey(b, first.key);
    view.setItemText(a, second.text);
    view.setItemText(b, first.text);
    view.setItemChecked(a, second.checked);
    view.setItemChecked(b, first.checked);
    // Sub-items start at 1; column 0 is the row text, already swapped above.
    for (int sub = 1; sub < columns; ++sub) {
        const QString x = view.subItem(a, sub);
        view.setSubItem(a, sub, view.subItem(b, sub));
        view.setSubItem(b, sub, x);
    }
}

void SFrm_DataLayOut::Cmd_Up_Click(int Index) {
    try {
        ui::ListView& list = LstV1(Index);
        const int n = list.selectedIndex();
        // Rows 1 and 2 cannot move up, so row 1 stays first: selecting row 3 swaps it with row 2,
        // selecting row 2 does nothing.
        if (n > 2) {
            swapRows(Index, n, n - 1);
            list.setSelectedIndex(n - 1);
        }
        // Focus returns to the list even when nothing moved.
        list.setFocus();
    } catch (const std::exception&) {
    }
}

void SFrm_DataLayOut::Cmd_Down_Click(int Index) {
    try {
        ui::ListView& list = LstV1(Index);
        const int n = list.selectedIndex();
        // Row 1 and the last row cannot move down, and nothing happens without a selection.
        if (n > 1 && n < list.itemCount()) {
            swapRows(Index, n, n + 1);
            list.setSelectedIndex(n + 1);
        }
        list.setFocus();
    } catch (const std::exception&) {
    }
}

// --- Editing one item ---

void SFrm_DataLayOut::LstV1_DblClick(int Index) {
    // A double click acts as Enter.
    int key = 13;
    LstV1_KeyPress(Index, key);
}

void SFrm_DataLayOut::LstV1_KeyPress(int Index, int& KeyAscii) {
    // Only Enter (13) opens the editor; other keys pass unchanged.
    if (KeyAscii == 13)
        Cmd_Edit_Click(Index);
}

void SFrm_DataLayOut::Cmd_Edit_Click(int Index) {
    try {
        // The whole-record list edits layout style 0, the other three style 1.
        const qint16 style = Index == SameLineList ? 0 : 1;
        ui::ListView& list = LstV1(Index);
        const int row = list.selectedIndex();
        // Without a selected row nothing opens; row 1 can be edited although it cannot be moved.
        if (row < 1)
            return;
        LayOutEditorState& e = state();
        qint16 item = -1;
        qint16 column = -1;
        Fnc_GetKeyNo(list.item(row).key, item, column);
        // The editor receives the column number as the set number and the item number apart.
        e.EditItemSetNo = column;
        e.EditItemNo = item;
        if (!Fnc_SetLayOutBuffToCommonBuff(item, style))
            return;
        // The item's conditions, filed under its column, are copied into EditItemJyoukenList for
        // the editor.
        slipmodel::Fnc_GetItemJyouken(column, e.WorkJyoukenList(e.EditDenpyouKind, style), e.EditItemJyoukenList);
        // For form type 15 the editor shows the type-15 name; the stored name is put back before
        // writing, so it never changes.
        const bool renamed = e.EditDenpyouKind == 0 && chosenPrintDenpyou() == 15 && !type15Name(item).isEmpty();
        const auto savedName = e.CommonLayOutItem.ItemName;
        if (renamed)
            e.CommonLayOutItem.ItemName = type15Name(item);
        e.EditDataFileKind = fileKind_;
        e.EditPrintDenpyou = chosenPrintDenpyou();
        e.EditJyoukenItem = slipmodel::Fnc_IsJyoukenItem(e.EditDenpyouKind, item);
        e.EditLayOutStyle = Opt1(0).value() ? 0 : 1;
        // The editor sets this on OK; otherwise nothing is written back to the working copies.
        e.DataLayOutSubOk = false;
        if (currentItemEditor())
            currentItemEditor()(*this);
        else
            ui::Application::form<SFrm_DataLayOutSub>().show(ui::Modal, this);
        if (!e.DataLayOutSubOk)
            return;
        if (renamed)
            e.CommonLayOutItem.ItemName = savedName;
        // The item's conditions in the order the item editor showed them.
        for (int i = 0; i < e.EditItemJyoukenList.Count; ++i) {
            e.EditItemJyoukenList.Conds[i].ItemNo = column;
            e.EditItemJyoukenList.Conds[i].Seq = qint16(i);
        }
        // Conditions, then the item, then the row's cells are written back; the row's text and
        // tick stay as shown.
        slipmodel::Fnc_ReplaceItemJyouken(column, e.EditItemJyoukenList, e.WorkJyoukenList(e.EditDenpyouKind, style));
        Fnc_SetCommonBuffToLayOutBuff(item, style);
        setRowCells(Index, row, e.CommonLayOutItem, column, style);
    } catch (const std::exception&) {
    }
}

// --- Register ---

void SFrm_DataLayOut::takeListsOver(qint32 kind) {
    // Writes into the stored layouts of slipmodel, not the working copies; only ColumnNo and
    // UseFlag change for each item.
    slipmodel::SlipModelState& s = slipmodel::state();
    QHash<qint16, qint16> moved;
    // Each row's position becomes its item's column number; moved maps the old column number to
    // the new one.
    auto takeRow = [&](DataLayOutItemList& items, const ui::ListView& list, int row, qint16 column) {
        qint16 item = -1;
        qint16 oldColumn = -1;
        Fnc_GetKeyNo(list.item(row).key, item, oldColumn);
        items.Items[item].ColumnNo = column;
        items.Items[item].UseFlag = registeredFlag(items.Items[item].UseFlag, list.item(row).checked, -1);
        // When two rows carried the same old column number, the first row's new number is kept.
        if (!moved.contains(oldColumn))
            moved.insert(oldColumn, column);
    };
    DataLayOutItemList& sameLine = s.DataLayOutItemLists(kind, 0);
    const ui::ListView& whole = LstV1(SameLineList);
    // Rows count from 1, so row r gets column r-1.
    for (int row = 1; row <= whole.itemCount(); ++row)
        takeRow(sameLine, whole, row, qint16(row - 1));
    renumberConditions(s.DataLayOutJyoukenLists(kind, 0), moved);

    // The style-1 conditions are renumbered only by the moves of the style-1 lists.
    moved.clear();
    DataLayOutItemList& records = s.DataLayOutItemLists(kind, 1);
    // The numbering runs on across the header, detail and footer lists: five header rows take
    // columns 0..4 and the details start at 5.
    qint16 counter = 0;
    for (int i = 0; i < 3; ++i) {
        const ui::ListView& list = LstV1(i);
        for (int row = 1; row <= list.itemCount(); ++row)
            takeRow(records, list, row, counter++);
    }
    renumberConditions(s.DataLayOutJyoukenLists(kind, 1), moved);
}

// --- The CSV splitter ---

QStringList splitSampleLine(const QString& line, qint32 limit) {
    // Keeps the field count equal to the splitter of the data read.
    static_assert(SFrm_DataLayOut::FieldLast == common::CsvFieldLast);
    QStringList fields;
    // The line is trimmed before splitting and the limit is passed on; returning true asks for the
    // next field.
    common::walkCsvFields(vb::Trim(line), limit, [&fields](int, const QChar* from, qsizetype size) {
        fields.append(QString(from, size));
        return true;
    });
    // A short line is padded with empty fields: "a,b" gives "a", "b" and 79 empty fields.
    while (fields.size() < SFrm_DataLayOut::FieldLast + 1)
        fields.append(QString());
    return fields;
}

bool SFrm_DataLayOut::Fnc_SetReadDataToDimString(const QString& strPara_Data, qint32 LngPara_GetCount) {
    try {
        // On an exception fields_ keeps the previous line and the call returns false, which
        // readSample reports as a read error.
        fields_ = splitSampleLine(strPara_Data, LngPara_GetCount);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace layouteditor

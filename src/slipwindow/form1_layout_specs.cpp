// The arrangements of the slip kinds whose window is tuned to read like the paper form, by item number.
#include "slipwindow/form1_layout_specs.h"

#include "slipmodel/slip_catalogue.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout.h"

namespace slipwindow {

namespace {

// E format (kind 6). Header 1: the customer above its code and the four delivery-place lines on the left; the
// trading partner's name lines, code, shipping date and billing month in the middle; the slip number with its
// check digit, the orderer, order number, delivery class and ordering store on the right.
const std::vector<ColumnSpec> kKind6Head1 = {
    {{{1}, {0}, {2}}},
    {{{5}, {3}, {4}, {6}}},
    {{{12, 13}, {7}, {8}, {9}, {10}, {11}}},
};
// Detail line: order number and goods code on two lines each, goods name above model number, quantity, unit
// price and amount, the two-line check and remark columns.
const std::vector<std::vector<int>> kKind6Detail = {{1}, {2}, {3, 4}, {5}, {6}, {7}, {8}, {9}};
// Footer: the totals stand under their columns on the first row; the remark lines, and the receipt and
// billing date beside them, below.
const std::vector<ColumnSpec> kKind6Head2 = {
    {{{0}}, 1},
    {{{3}, {4}, {5}}, 1},
};

// Department-store purchase slip (kind 0). Its captions "税種" and "納品場所" stand in fixed places (rows 0 and 3
// of a grid from 30 twips) because the sub-type 7 form extends them: the tax-kind boxes follow the "(左/右)"
// chain on row 0, and the delivery-place lines stand below their caption. Left: store code, store, item-group
// number, delivery place and store name; middle: slip number, trading partner, shipping place; right: sub-type
// with its chooser, dates, sales floor, extension, person in charge and column A.
const std::vector<ColumnSpec> kKind0Head1 = {
    {{{1}, {2}, {4}, {9}, {3}}, 0, 60, -1},
    {{{8}, {6}, {7}, {10}}, 1, 4620, -1},
    {{{14}, {16}, {17}, {11}, {12}, {13}, {15}}, 1, 8940, -1},
    {{{5}}, 0, 7650, 0},
};
const BlockStyle kKind0Head1Style = {30, 0, {1, 2, 4, 5, 6}, {9}};

} // namespace

const std::vector<ColumnSpec>* tunedHead1Columns(int kind) {
    return kind == 6 ? &kKind6Head1 : kind == 0 ? &kKind0Head1 : nullptr;
}

const BlockStyle* tunedStyle(int kind, int block) {
    return kind == 0 && block == 0 ? &kKind0Head1Style : nullptr;
}

const std::vector<ColumnSpec>* tunedHead2Columns(int kind) {
    return kind == 6 ? &kKind6Head2 : nullptr;
}

const std::vector<std::vector<int>>* tunedDetailColumns(int kind) {
    return kind == 6 ? &kKind6Detail : nullptr;
}

void designKindExtras(Form1& form) {
    // Kind 0: the captions that the sub-type 7 form reads differently, in their design places; the chain after
    // "税種" and the suffix after "納品場所" show only for that sub-type.
    struct Fixed {
        int label;
        const char16_t* caption;
        double left, top, width;
        bool visible;
    };
    static constexpr Fixed kFixed[] = {
        {5, u"税種", 6360, 30, 420, true},       {9, u"納品場所", 60, 990, 840, true},
        {18, u"納品場所", 901, 990, 780, false}, {19, u"(", 6781, 30, 105, false},
        {20, u"左", 6887, 30, 210, false},       {21, u"/", 7098, 30, 105, false},
        {22, u"右", 7204, 30, 210, false},       {23, u")", 7415, 30, 105, false},
    };
    for (const Fixed& f : kFixed) {
        ui::Label& label = form.Lbl_Head1_0(f.label);
        label.setCaption(QString::fromUtf16(f.caption));
        label.move(f.left, f.top, f.width, kLabelHeight);
        label.setVisible(f.visible);
    }
    // The sub-type chooser button beside the sub-type box.
    ui::TextBox& subType = form.Txt_Head1_0(slipmodel::SubTypeBoxIndex);
    form.Cmd_DenpyouKindHelp(0).setCaption(QStringLiteral("一覧..."));
    form.Cmd_DenpyouKindHelp(0).move(subType.exactLeft() + subType.exactWidth() + 45, subType.exactTop(), 900,
                                     kBoxHeight);
}

} // namespace slipwindow

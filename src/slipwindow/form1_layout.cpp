#include "slipwindow/form1_layout.h"

#include "platform/text/cp932.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_item_tables.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_specs.h"

#include <algorithm>
#include <vector>

namespace slipwindow {

double boxTwips(int bytes) {
    return std::max(bytes, 1) * kByteTwips + kBoxPadding;
}

double captionTwips(const QString& caption) {
    return platform::text::lenB(ui::captionWithoutMnemonic(caption)) * kByteTwips + 60;
}

double buttonTwips(const QString& caption) {
    return std::max(platform::text::lenB(ui::captionWithoutMnemonic(caption)) * kByteTwips + 240, 900.0);
}

namespace {

// Grid of the slip frames.
constexpr double kMargin = 90;         // left and right inside a frame
constexpr double kFrameTop = 105;      // first row of a header frame
constexpr double kFrameBottom = 90;    // below the last row
constexpr double kRowPitch = 320;      // header rows
constexpr double kCellGap = 150;       // between a box and the next caption in a row
constexpr double kColumnGap = 240;     // between header columns
constexpr double kLabelGap = 45;       // between a caption and its box
constexpr double kStackPitch = 300;    // boxes of one item stacked inside a detail line
constexpr double kLinePad = 30;        // above and below the boxes of a detail line
constexpr double kLineNoWidth = 330;   // line number column
constexpr double kDetailGap = 45;      // between detail columns
constexpr double kTitleRow = 255;      // a row of column titles
constexpr double kTitlePad = 45;       // above and below the titles
constexpr double kReadFileStrip = 660; // room for the two read-file labels at the foot of header 2
constexpr double kReadFileTitleWidth = 2100;
// The width the flow of a block aims at: the window fits a 1024 x 768 screen at display size 0.
constexpr double kTargetClientWidth = 13200;

struct Rect {
    double x = kOutsideLeft;
    double y = 0;
    double w = 0;
    double h = 0;
    bool placed = false;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

Rect rect(double x, double y, double w, double h) {
    return {x, y, w, h, true};
}

void apply(ui::Control& c, const Rect& r) {
    c.move(r.x, r.y, r.w, r.h);
}

slipmodel::StdItemTable stdTable(int kind, int block) {
    using namespace slipmodel;
    static const StdItemTable head1[] = {kStdHead1Kind0, kStdHead1Kind1, kStdHead1Kind2, kStdHead1Kind3, kStdHead1Kind4,
                                         kStdHead1Kind5, kStdHead1Kind6, kStdHead1Kind7, kStdHead1Kind7};
    static const StdItemTable meisai[] = {kStdMeisaiKind0, kStdMeisaiKind1, kStdMeisaiKind2,
                                          kStdMeisaiKind3, kStdMeisaiKind4, kStdMeisaiKind5,
                                          kStdMeisaiKind6, kStdMeisaiKind7, kStdMeisaiKind8};
    static const StdItemTable head2[] = {kStdHead2Kind0, kStdHead2Kind1, kStdHead2Kind2, kStdHead2Kind3, kStdHead2Kind4,
                                         kStdHead2Kind5, kStdHead2Kind6, kStdHead2Kind7, kStdHead2Kind7};
    if (kind < 0 || kind > 8)
        return {};
    return block == slipmodel::Head1 ? head1[kind] : block == slipmodel::Meisai ? meisai[kind] : head2[kind];
}

// One item of a block as the window shows it: its boxes (consecutive indexes), its caption label and, for
// footer totals, the detail column it stands under.
struct Cell {
    int item = 0;
    int label = -1;
    int column = -1;
    int first = 0;
    int last = 0;
    int bytes = 1;
    QString title;
    bool hidden = false;
    int boxes() const { return last - first + 1; }
};

// The cells of a block, from the window's box-to-item table, over boxes 0..count-1.
std::vector<Cell> cellsOf(int kind, int block, int count) {
    const slipmodel::StdItemTable table = stdTable(kind, block);
    std::vector<Cell> cells;
    for (int box = 0; box < count; ++box) {
        slipmodel::EntryBoxItem e;
        if (!slipmodel::entryBoxItem(kind, block, box, e))
            continue;
        if (!cells.empty() && cells.back().item == e.item && cells.back().last == box - 1) {
            cells.back().last = box;
            continue;
        }
        Cell c;
        c.item = e.item;
        c.label = e.label;
        c.column = e.column;
        c.first = c.last = box;
        if (e.item < table.count) {
            c.bytes = table.rows[e.item].byteWidth;
            c.title = QString::fromUtf16(table.rows[e.item].title);
        }
        cells.push_back(c);
    }
    return cells;
}

const Cell* cellOfItem(const std::vector<Cell>& cells, int item) {
    for (const Cell& c : cells) {
        if (c.item == item)
            return &c;
    }
    return nullptr;
}

// Where the boxes and captions of one block go, in the coordinates of their frame (detail: of a line frame).
struct BlockPlan {
    std::vector<Rect> boxes;
    std::vector<Rect> labels;
    std::vector<QString> captions;
    double right = 0;  // right edge of the content
    double bottom = 0; // bottom edge of the content
    void note(const Rect& r) {
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    }
};

void placeLabel(BlockPlan& plan, int label, const QString& caption, const Rect& r) {
    if (label < 0 || label >= static_cast<int>(plan.labels.size()) || plan.labels[label].placed)
        return;
    plan.labels[label] = r;
    plan.captions[label] = caption;
    plan.note(r);
}

bool contains(const std::vector<int>& items, int item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The grid of a header block: row tops, caption drop, and which items lie across or under their caption.
struct Grid {
    double frameTop = kFrameTop;
    double labelDrop = (kBoxHeight - kLabelHeight) / 2;
    const BlockStyle* style = nullptr;
    bool across(int item) const { return style && contains(style->across, item); }
    bool captionAbove(int item) const { return style && contains(style->captionAbove, item); }
    double rowTop(int row) const { return frameTop + row * kRowPitch; }
};

Grid gridOf(int kind, int block) {
    Grid g;
    if (const BlockStyle* style = tunedStyle(kind, block)) {
        g.style = style;
        if (style->frameTop >= 0)
            g.frameTop = style->frameTop;
        if (style->labelDrop >= 0)
            g.labelDrop = style->labelDrop;
    }
    return g;
}

// Width and rows of a cell's boxes.
double cellBoxesWidth(const Grid& g, const Cell& c) {
    return g.across(c.item) ? c.boxes() * boxTwips(c.bytes) + (c.boxes() - 1) * kLabelGap : boxTwips(c.bytes);
}
int cellRows(const Grid& g, const Cell& c) {
    return (g.across(c.item) ? 1 : c.boxes()) + (g.captionAbove(c.item) ? 1 : 0);
}

// Places header cells in columns of rows; each row holds one or more cells side by side (caption, boxes,
// caption, boxes), and a cell's boxes stack downwards (or stand side by side). The captions of a column's first
// cells line up, and so do their boxes.
void placeColumns(BlockPlan& plan, const std::vector<Cell>& cells, const std::vector<ColumnSpec>& columns, double x0,
                  int firstRow, const Grid& g) {
    double x = x0;
    for (const ColumnSpec& column : columns) {
        if (column.left >= 0)
            x = column.left;
        double captionWidth = column.captionWidth;
        if (captionWidth < 0) {
            captionWidth = 0;
            for (const auto& row : column.rows) {
                const Cell* c = row.empty() ? nullptr : cellOfItem(cells, row.front());
                if (c && c->label >= 0 && !g.captionAbove(c->item))
                    captionWidth = std::max(captionWidth, captionTwips(c->title));
            }
        }
        int r = column.firstRow >= 0 ? column.firstRow : firstRow;
        double columnRight = x;
        for (const auto& row : column.rows) {
            double cx = x;
            int rowSpan = 1;
            bool firstInRow = true;
            for (int item : row) {
                const Cell* c = cellOfItem(cells, item);
                if (!c)
                    continue;
                int boxRow = r;
                double labelWidth = firstInRow ? captionWidth : captionTwips(c->title);
                if (g.captionAbove(c->item)) {
                    if (c->label >= 0)
                        placeLabel(plan, c->label, c->title,
                                   rect(cx, g.rowTop(r) + g.labelDrop, captionTwips(c->title), kLabelHeight));
                    ++boxRow;
                } else if (c->label >= 0 && labelWidth > 0) {
                    placeLabel(plan, c->label, c->title, rect(cx, g.rowTop(r) + g.labelDrop, labelWidth, kLabelHeight));
                }
                const double bx = cx + (labelWidth > 0 ? labelWidth + kLabelGap : 0);
                const double bw = boxTwips(c->bytes);
                for (int b = c->first; b <= c->last; ++b) {
                    const int i = b - c->first;
                    const Rect box = g.across(c->item)
                                         ? rect(bx + i * (bw + kLabelGap), g.rowTop(boxRow), bw, kBoxHeight)
                                         : rect(bx, g.rowTop(boxRow + i), bw, kBoxHeight);
                    plan.boxes[b] = box;
                    plan.note(box);
                }
                cx = bx + cellBoxesWidth(g, *c) + kCellGap;
                columnRight = std::max(columnRight, bx + cellBoxesWidth(g, *c));
                rowSpan = std::max(rowSpan, cellRows(g, *c));
                firstInRow = false;
            }
            r += rowSpan;
        }
        x = columnRight + kColumnGap;
    }
}

// The automatic columns of a header block: cells in list order, each on its own row, a new column after
// `rows` rows (a taller cell gets a column of its own height).
std::vector<ColumnSpec> flowColumns(const std::vector<Cell>& cells, int rows) {
    std::vector<ColumnSpec> columns;
    int used = rows;
    for (const Cell& c : cells) {
        if (c.hidden)
            continue;
        if (used + c.boxes() > rows && used > 0) {
            columns.push_back({});
            used = 0;
        }
        columns.back().rows.push_back({c.item});
        used += c.boxes();
    }
    return columns;
}

double columnsWidth(const std::vector<Cell>& cells, const std::vector<ColumnSpec>& columns) {
    BlockPlan probe;
    int boxes = 0;
    for (const Cell& c : cells)
        boxes = std::max(boxes, c.last + 1);
    probe.boxes.resize(static_cast<size_t>(boxes));
    probe.labels.resize(64);
    probe.captions.resize(64);
    placeColumns(probe, cells, columns, kMargin, 0, Grid{});
    return probe.right + kMargin;
}

// The automatic columns with the fewest rows that fit the target width (at least `minRows`).
std::vector<ColumnSpec> fittingColumns(const std::vector<Cell>& cells, int minRows) {
    int tallest = 1;
    for (const Cell& c : cells)
        tallest = std::max(tallest, c.boxes());
    for (int rows = std::max(minRows, tallest); rows < 24; ++rows) {
        std::vector<ColumnSpec> columns = flowColumns(cells, rows);
        if (columnsWidth(cells, columns) <= kTargetClientWidth)
            return columns;
    }
    return flowColumns(cells, 24);
}

// Hidden boxes (and their captions) stand outside the frame, where the system keeps data that is not keyed.
void placeHidden(BlockPlan& plan, const Cell& c, double height) {
    for (int b = c.first; b <= c.last; ++b)
        plan.boxes[b] = rect(kOutsideLeft, b * height, boxTwips(c.bytes), height);
    if (c.label >= 0 && c.label < static_cast<int>(plan.labels.size()) && !plan.labels[c.label].placed) {
        plan.labels[c.label] = rect(kOutsideLeft, 0, captionTwips(c.title), kLabelHeight);
        plan.captions[c.label] = c.title;
    }
}

BlockPlan newPlan(int boxes, int labels) {
    BlockPlan plan;
    plan.boxes.resize(static_cast<size_t>(boxes));
    plan.labels.resize(static_cast<size_t>(labels));
    plan.captions.resize(static_cast<size_t>(labels));
    return plan;
}

// Header 1 of a kind.
BlockPlan planHead1(int kind) {
    const KindArrays& shape = kKindArrays[kind];
    BlockPlan plan = newPlan(shape.head1Boxes, shape.head1Labels);
    std::vector<Cell> cells = cellsOf(kind, slipmodel::Head1, shape.head1Boxes);
    // Box 0 of these kinds is the customer record number: kept, not keyed.
    const bool hiddenFirst = kind == 0 || kind == 1 || kind == 5 || kind == 7;
    for (Cell& c : cells) {
        if (hiddenFirst && c.first == 0) {
            c.hidden = true;
            placeHidden(plan, c, kBoxHeight);
        }
    }
    const std::vector<ColumnSpec>* tuned = tunedHead1Columns(kind);
    placeColumns(plan, cells, tuned ? *tuned : fittingColumns(cells, 4), kMargin, 0, gridOf(kind, slipmodel::Head1));
    return plan;
}

// Detail columns of a kind, positions relative to a line frame.
struct DetailPlan {
    BlockPlan line; // boxes of line 0 and the line number label (in labels[0])
    std::vector<Rect> titles;
    std::vector<QString> titleCaptions;
    // Left and width of the column under each title, for the footer totals.
    std::vector<Rect> titleColumns;
    double lineHeight = 0;
    double titleHeight = 0;
};

struct DetailColumn {
    std::vector<int> items; // stacked top to bottom
    double width = 0;
};

int stackRows(const std::vector<Cell>& cells, const DetailColumn& col) {
    int rows = 0;
    for (int item : col.items) {
        if (const Cell* c = cellOfItem(cells, item))
            rows += c->boxes();
    }
    return std::max(rows, 1);
}

double detailColumnWidth(const std::vector<Cell>& cells, const DetailColumn& col) {
    double w = 0;
    for (int item : col.items) {
        if (const Cell* c = cellOfItem(cells, item)) {
            w = std::max(w, boxTwips(c->bytes));
            if (c->label >= 0)
                w = std::max(w, captionTwips(c->title));
        }
    }
    return w;
}

double detailWidth(const std::vector<DetailColumn>& columns) {
    double w = kMargin + kLineNoWidth;
    for (const DetailColumn& col : columns)
        w += kDetailGap + col.width;
    return w + kMargin;
}

// The automatic detail columns: one per item; while the line is wider than the target, the pair of
// neighbouring one-row columns whose stacking saves most width goes into one column.
std::vector<DetailColumn> autoDetailColumns(const std::vector<Cell>& cells) {
    std::vector<DetailColumn> columns;
    for (const Cell& c : cells) {
        if (!c.hidden)
            columns.push_back({{c.item}, 0});
    }
    for (DetailColumn& col : columns)
        col.width = detailColumnWidth(cells, col);
    while (detailWidth(columns) > kTargetClientWidth) {
        int best = -1;
        double bestSaving = 0;
        for (size_t i = 0; i + 1 < columns.size(); ++i) {
            if (stackRows(cells, columns[i]) != 1 || stackRows(cells, columns[i + 1]) != 1)
                continue;
            const double saving = std::min(columns[i].width, columns[i + 1].width);
            if (saving > bestSaving) {
                bestSaving = saving;
                best = static_cast<int>(i);
            }
        }
        if (best < 0)
            break;
        DetailColumn& a = columns[static_cast<size_t>(best)];
        a.items.push_back(columns[static_cast<size_t>(best) + 1].items.front());
        a.width = detailColumnWidth(cells, a);
        columns.erase(columns.begin() + best + 1);
    }
    return columns;
}

DetailPlan planDetail(int kind) {
    const KindArrays& shape = kKindArrays[kind];
    const int fieldsPerLine = slipmodel::meisaiFieldsPerLine(kind);
    DetailPlan plan;
    plan.line = newPlan(fieldsPerLine, 1);
    plan.titles.resize(static_cast<size_t>(shape.titleLabels));
    plan.titleCaptions.resize(static_cast<size_t>(shape.titleLabels));
    plan.titleColumns.resize(static_cast<size_t>(shape.titleLabels));
    std::vector<Cell> cells = cellsOf(kind, slipmodel::Meisai, fieldsPerLine);

    std::vector<DetailColumn> columns;
    if (const std::vector<std::vector<int>>* tuned = tunedDetailColumns(kind)) {
        for (const auto& items : *tuned)
            columns.push_back({items, 0});
    } else {
        // Field 0 of a line holds the goods record number (kind 3 keys it).
        if (kind != 3) {
            for (Cell& c : cells) {
                if (c.first == 0)
                    c.hidden = true;
            }
        }
        columns = autoDetailColumns(cells);
    }
    for (DetailColumn& col : columns)
        col.width = detailColumnWidth(cells, col);
    int rows = 1;
    for (const DetailColumn& col : columns)
        rows = std::max(rows, stackRows(cells, col));
    int titleRows = 1;
    for (const DetailColumn& col : columns)
        titleRows = std::max(titleRows, static_cast<int>(col.items.size()));

    const double boxesHeight = (rows - 1) * kStackPitch + kBoxHeight;
    plan.lineHeight = boxesHeight + 2 * kLinePad;
    plan.titleHeight = titleRows * kTitleRow + 2 * kTitlePad;
    plan.line.labels[0] = rect(kMargin, (plan.lineHeight - kLabelHeight) / 2, kLineNoWidth - 60, kLabelHeight);

    double x = kMargin + kLineNoWidth;
    for (const DetailColumn& col : columns) {
        x += kDetailGap;
        // A column of one item centres its boxes in the line; stacked items fill it from the top.
        const int colRows = stackRows(cells, col);
        double y = kLinePad + (rows - colRows) * kStackPitch / 2;
        int titleRow = 0;
        for (int item : col.items) {
            const Cell* c = cellOfItem(cells, item);
            if (!c)
                continue;
            const double bw = boxTwips(c->bytes);
            const double bx = x + (col.width - bw) / 2;
            for (int b = c->first; b <= c->last; ++b) {
                plan.line.boxes[b] = rect(bx, y, bw, kBoxHeight);
                y += kStackPitch;
            }
            if (c->label >= 0 && c->label < static_cast<int>(plan.titles.size())) {
                const double ty =
                    col.items.size() == 1 ? (plan.titleHeight - kLabelHeight) / 2 : kTitlePad + titleRow * kTitleRow;
                plan.titles[c->label] = rect(x, ty, col.width, kLabelHeight);
                plan.titleCaptions[c->label] = c->title;
                plan.titleColumns[c->label] = rect(bx, 0, bw, kBoxHeight);
            }
            ++titleRow;
        }
        x += col.width;
    }
    plan.line.right = x;
    for (const Cell& c : cells) {
        if (c.hidden || (kind != 3 && c.first == 0)) {
            for (int b = c.first; b <= c.last; ++b)
                plan.line.boxes[b] = rect(kOutsideLeft, kLinePad, boxTwips(c.bytes), kBoxHeight);
            if (c.label >= 0 && c.label < static_cast<int>(plan.titles.size()) && !plan.titles[c.label].placed) {
                plan.titles[c.label] = rect(kOutsideLeft, kTitlePad, captionTwips(c.title), kLabelHeight);
                plan.titleCaptions[c.label] = c.title;
            }
        }
    }
    return plan;
}

// Header 2 of a kind: totals under their detail columns at the top, the other items in columns below. A total
// has its caption on its left when there is room; where totals stand side by side, the captions go above them,
// alternately on two rows so that a caption may be wider than its column.
BlockPlan planHead2(int kind, const DetailPlan& detail) {
    const KindArrays& shape = kKindArrays[kind];
    BlockPlan plan = newPlan(shape.head2Boxes, shape.head2Labels);
    std::vector<Cell> cells = cellsOf(kind, slipmodel::Head2, shape.head2Boxes);
    const Grid grid = gridOf(kind, slipmodel::Head2);

    std::vector<const Cell*> anchored;
    for (const Cell& c : cells) {
        if (c.column >= 0 && c.column < static_cast<int>(detail.titleColumns.size()) &&
            detail.titleColumns[c.column].placed)
            anchored.push_back(&c);
    }
    // Boxes first, left to right: each ends with the right edge of its column, never left of the one before.
    std::stable_sort(anchored.begin(), anchored.end(), [&](const Cell* a, const Cell* b) {
        return detail.titleColumns[a->column].x < detail.titleColumns[b->column].x;
    });
    std::vector<Rect> boxes;
    double right = kMargin;
    for (const Cell* c : anchored) {
        const Rect& col = detail.titleColumns[c->column];
        const double bw = boxTwips(c->bytes);
        const double bx = std::max(col.right() - bw, right);
        boxes.push_back(rect(bx, 0, bw, kBoxHeight));
        right = bx + bw + kCellGap;
    }
    bool beside = true;
    double previous = 0;
    for (size_t i = 0; i < anchored.size(); ++i) {
        const double caption = anchored[i]->label >= 0 ? captionTwips(anchored[i]->title) : 0;
        if (boxes[i].x - kLabelGap - caption < std::max(previous, kMargin))
            beside = false;
        previous = boxes[i].right() + kCellGap;
    }
    int anchoredRows = anchored.empty() ? 0 : beside ? 1 : 3;
    double lastRight[2] = {0, 0};
    for (size_t i = 0; i < anchored.size(); ++i) {
        const Cell& c = *anchored[i];
        Rect box = boxes[i];
        box.y = grid.rowTop(anchoredRows - 1);
        for (int b = c.first; b <= c.last; ++b)
            plan.boxes[b] = box;
        plan.note(box);
        if (c.label < 0)
            continue;
        const double caption = captionTwips(c.title);
        if (beside) {
            placeLabel(plan, c.label, c.title,
                       rect(box.x - kLabelGap - caption, box.y + grid.labelDrop, caption, kLabelHeight));
        } else {
            const int row = static_cast<int>(i % 2);
            const double x = std::max({box.x + (box.w - caption) / 2, lastRight[row], kMargin});
            placeLabel(plan, c.label, c.title, rect(x, grid.rowTop(row) + grid.labelDrop, caption, kLabelHeight));
            lastRight[row] = x + caption + kCellGap;
        }
    }
    for (Cell& c : cells) {
        if (std::find(anchored.begin(), anchored.end(), &c) != anchored.end())
            c.hidden = true; // placed above
    }
    const std::vector<ColumnSpec>* tuned = tunedHead2Columns(kind);
    placeColumns(plan, cells, tuned ? *tuned : fittingColumns(cells, 3), kMargin, anchoredRows, grid);
    return plan;
}

// The read-file labels of header 2 in their design place, as the start-up places them again.
void placeReadFileLabels(BlockPlan& plan, int kind, double frameHeight, double frameWidth) {
    const int last = static_cast<int>(plan.labels.size()) - 1;
    if (kind > 7 || last < 1)
        return;
    Rect& t = plan.labels[last - 1];
    Rect& n = plan.labels[last];
    t.w = kReadFileTitleWidth;
    t.h = n.h = kLabelHeight;
    if (kind == 1 || kind == 7) {
        t.y = frameHeight - 45 - t.h;
        t.x = kind == 1 ? 300 : 4950;
        n.y = t.y;
        n.x = kind == 1 ? 2400 : 7140;
    } else {
        n.y = frameHeight - 45 - n.h;
        n.x = 7260;
        t.y = n.y - 75 - t.h;
        t.x = 7020;
    }
    n.w = std::max(frameWidth - kMargin - n.x, 1000.0);
    t.placed = n.placed = true;
    plan.captions[last - 1] = QStringLiteral("読込ファイル名()");
    plan.captions[last] = QString();
}

struct KindPlan {
    BlockPlan head1;
    DetailPlan detail;
    BlockPlan head2;
    double head1Height = 0;
    double head2Height = 0; // the least height of header 2
    double width = 0;
};

KindPlan planKind(int kind) {
    KindPlan k;
    const int hk = Form1::headerKindOf(kind);
    k.detail = planDetail(kind);
    k.head1 = planHead1(hk);
    k.head2 = planHead2(hk, kind == 8 ? planDetail(7) : k.detail);
    k.head1Height = k.head1.bottom + kFrameBottom;
    k.head2Height = k.head2.bottom + kFrameBottom;
    if (hk <= 7) {
        // The read-file labels take the foot of header 2 from their left edge on: what stands there must end
        // above them.
        const double stripLeft = hk == 1 ? 300 : hk == 7 ? 4950 : 7020;
        double above = 0;
        for (const std::vector<Rect>* rects : {&k.head2.boxes, &k.head2.labels}) {
            for (const Rect& r : *rects) {
                if (r.placed && r.right() > stripLeft)
                    above = std::max(above, r.bottom());
            }
        }
        k.head2Height = std::max(k.head2Height, above + kReadFileStrip);
    }
    k.width = std::max({k.head1.right, k.detail.line.right, k.head2.right}) + kMargin;
    return k;
}

void applyLabels(LabelArray& labels, const std::vector<Rect>& rects, const std::vector<QString>& captions) {
    for (int i = 0; i < labels.count() && i < static_cast<int>(rects.size()); ++i) {
        labels(i).setCaption(captions[i]);
        apply(labels(i), rects[i]);
    }
}

void applyBoxes(TextArray& boxes, const std::vector<Rect>& rects, int bytesKind, int block) {
    for (int i = 0; i < boxes.count() && i < static_cast<int>(rects.size()); ++i) {
        apply(boxes(i), rects[i]);
        // A paste keeps what it holds: the box's reading refuses a tab or a line break by name, as the data read does.
        boxes(i).setPastesWhole(true);
        slipmodel::EntryBoxItem e;
        const slipmodel::StdItemTable table = stdTable(bytesKind, block);
        const int box = block == slipmodel::Meisai ? i % slipmodel::meisaiFieldsPerLine(bytesKind) : i;
        if (slipmodel::entryBoxItem(bytesKind, block, box, e) && e.item < table.count)
            boxes(i).setMaxLength(
                fieldengine::keyedBoxWidth(table.rows[e.item].inputKind, table.rows[e.item].byteWidth));
    }
}

bool editionKind(int kind) {
    return slipmodel::state().EditionKinds[static_cast<size_t>(kind)];
}

} // namespace

LayoutSize designSlipKinds(Form1& form, double topBarHeight) {
    KindPlan plans[9];
    LayoutSize size;
    size.clientWidth = std::max(kMinClientWidth, form.Frm1.exactWidth());
    double slipHeight = 0;
    for (int k = 0; k <= 8; ++k) {
        plans[k] = planKind(k);
        if (!editionKind(k))
            continue;
        const slipmodel::KindShape& shape = slipmodel::kKindShapes[std::size_t(k)];
        size.clientWidth = std::max(size.clientWidth, plans[k].width);
        slipHeight = std::max(slipHeight, plans[k].head1Height + plans[k].detail.titleHeight +
                                              shape.lines * plans[k].detail.lineHeight + plans[k].head2Height);
    }
    if (slipHeight == 0)
        slipHeight =
            plans[6].head1Height + plans[6].detail.titleHeight + 6 * plans[6].detail.lineHeight + plans[6].head2Height;
    size.statusTop = topBarHeight + slipHeight;
    const double width = size.clientWidth;

    for (int k = 0; k <= 8; ++k) {
        const KindPlan& p = plans[k];
        const slipmodel::KindShape& shape = slipmodel::kKindShapes[std::size_t(k)];
        const int hk = Form1::headerKindOf(k);
        double y = topBarHeight;
        // The frames are stacked as the start-up stacks them; kind 8 shows kind 7's header frames.
        if (k <= 7) {
            ui::Frame& f1 = form.Frm_Head1(k);
            f1.setCaption(QString());
            f1.setVisible(false);
            f1.move(0, y, width, p.head1Height);
            applyLabels(*form.head1Labels(k), p.head1.labels, p.head1.captions);
            applyBoxes(*form.head1Boxes(k), p.head1.boxes, k, slipmodel::Head1);
            form.Cmd_CustomerHelp(k).setCaption(QStringLiteral("一覧..."));
            form.Cmd_CustomerHelp(k).move(kOutsideLeft, kFrameTop, 900, kBoxHeight);
        }
        y += p.head1Height;
        ui::Frame& ft = form.Frm_MeisaiTitle(k);
        ft.setCaption(QString());
        ft.setVisible(false);
        ft.move(0, y, width, p.detail.titleHeight);
        applyLabels(*form.titleLabels(k), p.detail.titles, p.detail.titleCaptions);
        for (int i = 0; i < form.titleLabels(k)->count(); ++i)
            (*form.titleLabels(k))(i).setAlignment(ui::AlignCenter);
        y += p.detail.titleHeight;

        ui::Frame& fd = form.Frm_MeisaiData(k);
        fd.setCaption(QString());
        fd.setVisible(false);
        fd.move(0, y, width, shape.lines * p.detail.lineHeight);
        FrameArray& lines = *form.lineFrames(k);
        LabelArray& numbers = *form.lineNumbers(k);
        ButtonArray& help = *form.goodsHelp(k);
        TextArray& boxes = *form.meisaiBoxes(k);
        for (int line = 0; line < shape.lines; ++line) {
            lines(line).setCaption(QString());
            // A thin rule round each line, as the ruled lines of the paper form.
            lines(line).setBorderStyle(1);
            lines(line).setAppearance(0);
            lines(line).move(0, line * p.detail.lineHeight, width, p.detail.lineHeight);
            numbers(line).setCaption(QString::number(line + 1));
            numbers(line).setAlignment(ui::AlignRight);
            apply(numbers(line), p.detail.line.labels[0]);
            help(line).setCaption(QStringLiteral("一覧..."));
            help(line).move(kOutsideLeft, kLinePad, 900, kBoxHeight);
        }
        std::vector<Rect> all(static_cast<size_t>(boxes.count()));
        for (int i = 0; i < boxes.count(); ++i)
            all[static_cast<size_t>(i)] = p.detail.line.boxes[static_cast<size_t>(i % shape.fieldsPerLine)];
        applyBoxes(boxes, all, k, slipmodel::Meisai);
        y += shape.lines * p.detail.lineHeight;

        if (k <= 7) {
            ui::Frame& f2 = form.Frm_Head2(k);
            f2.setCaption(QString());
            f2.setVisible(false);
            const double h = std::max(size.statusTop - y, p.head2Height);
            f2.move(0, y, width, h);
            BlockPlan head2 = p.head2;
            placeReadFileLabels(head2, k, h, width);
            applyLabels(*form.head2Labels(k), head2.labels, head2.captions);
            const int last = form.head2Labels(k)->count() - 1;
            if (last >= 1) {
                (*form.head2Labels(k))(last - 1).setVisible(false);
                (*form.head2Labels(k))(last).setVisible(false);
            }
            applyBoxes(*form.head2Boxes(k), p.head2.boxes, k, slipmodel::Head2);
        }
        (void)hk;
    }
    designKindExtras(form);
    return size;
}

} // namespace slipwindow

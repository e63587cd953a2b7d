// Not a benchmark: the check that keeps work on the read's speed honest. It reads a fixed set of generated data files
// through the import driver on the windowless slip window (all nine slip kinds; CSV files of layout styles 0 and 1
// with either slip key; fixed-length files of both styles; fixed values, blank-line texts, condition rules, a
// customer's closing rules and the calculation options; two reads in a row on one window, and two files in one
// read), each slip with its own number and values its boxes take, so that every read stores the slips it reads as
// the window's read does, but every fourth slip of a file, which takes values of every sort and is mostly refused;
// and writes what the read did to standard output:
//   C  every Change of a box that runs the change processing (its text, in order);
//   S  at each of those Changes, at each progress text and after each read, every control, per-line value, flag
//      and nesting count that differs from what was written of it last (text, colours, font, place, flags,
//      caret, Tag);
//   R  after each read its result, the slips counted, and every stored read slip's bytes in hexadecimal;
//   M  every message shown.
// Changes that the program's own writes silence do nothing and are not written. Run it before and after a change
// to the read's path; the outputs must be byte-identical.
// Usage: import_trace [scenario-name-part]   (default: every scenario)

#include "common/common_setting.h"
#include "common/state.h"
#include "datafiles/csv_columns.h"
#include "datafiles/item_box_map.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipmodel/value_kinds.h"
#include "slipwindow/fieldengine/condition_boxes.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

// The driver's read as the window makes it.
bool windowRead(slipwindow::Form1& form, const QStringList& files) {
    dataimport::WindowReport report;
    dataimport::KeptSlips slips;
    return dataimport::Fnc_ReadDataAndBuffSet(form, dataimport::layoutInForce(slipmodel::state().NowDenpyouKind), files,
                                              false, false, report, slips)
        .ended;
}

namespace ui = platform::ui;
using namespace Qt::StringLiterals;

// ---- The trace ----

class Trace {
public:
    explicit Trace(slipwindow::Form1& form)
        : form_(form) {
        for (ui::Control* c : form.allControls()) {
            const int id = c->addObserver([this](ui::Control& control, ui::Prop prop) { observe(control, prop); });
            observers_.emplace_back(c, id);
            dirty_.insert(c);
        }
    }
    ~Trace() {
        for (const auto& [control, id] : observers_)
            control->removeObserver(id);
    }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Everything that differs from what was written last.
    void flush(const char* why) {
        QByteArray out;
        for (ui::Control* c : form_.allControls()) {
            if (!dirty_.contains(c))
                continue;
            QByteArray now = snapshot(*c);
            QByteArray& was = shown_[c];
            if (now != was) {
                out += "S " + nameOf(*c) + ' ' + now + '\n';
                was = std::move(now);
            }
        }
        dirty_.clear();
        for (const auto& [name, value] : windowValues()) {
            QByteArray& was = values_[name];
            if (value != was) {
                out += "S " + name + ' ' + value + '\n';
                was = value;
            }
        }
        if (!out.isEmpty()) {
            std::fputs("-- ", stdout);
            std::fputs(why, stdout);
            std::fputc('\n', stdout);
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        }
    }

private:
    void observe(ui::Control& c, ui::Prop prop) {
        dirty_.insert(&c);
        if (prop == ui::Prop::Picture) {
            flush("picture");
            return;
        }
        if (prop != ui::Prop::Text || c.type() != ui::ControlType::TextBox)
            return;
        // The change processing runs for this Change unless the window's flag for its kind silences it.
        const qint32 K = slipmodel::state().NowDenpyouKind;
        const bool runs = slipmodel::isDenpyouKindEnabled(K) && !form_.ProgramUpdateFlag[K];
        if (!runs)
            return;
        flush("before change");
        std::printf("C %s %s\n", nameOf(c).constData(), c.text().toUtf8().constData());
        dirty_.insert(&c);
    }

    static QByteArray nameOf(const ui::Control& c) {
        QByteArray n = c.name().toUtf8();
        if (c.index() >= 0)
            n += '(' + QByteArray::number(c.index()) + ')';
        return n;
    }

    static QByteArray snapshot(const ui::Control& c) {
        QByteArray s;
        const auto add = [&s](const QByteArray& part) {
            s += part;
            s += '|';
        };
        switch (c.type()) {
        case ui::ControlType::TextBox: {
            const auto& box = static_cast<const ui::TextBox&>(c);
            add(box.text().toUtf8());
            add(QByteArray::number(box.selStart()) + ',' + QByteArray::number(box.selLength()));
            add(QByteArray::number(box.maxLength()) + ',' + QByteArray::number(box.appearance()));
            break;
        }
        case ui::ControlType::Label:
        case ui::ControlType::Frame:
        case ui::ControlType::CommandButton:
        case ui::ControlType::CheckBox:
        case ui::ControlType::OptionButton:
            add(c.caption().toUtf8());
            break;
        case ui::ControlType::ComboBox:
        case ui::ControlType::ListBox:
            add(c.text().toUtf8());
            break;
        default:
            break;
        }
        add(c.tag().toUtf8());
        add(QByteArray::number(c.backColor(), 16) + ',' + QByteArray::number(c.foreColor(), 16));
        add(c.fontName().toUtf8() + ',' + QByteArray::number(double(c.fontSize())) + ',' +
            QByteArray::number(int(c.fontBold())));
        add(QByteArray::number(c.exactLeft()) + ',' + QByteArray::number(c.exactTop()) + ',' +
            QByteArray::number(c.exactWidth()) + ',' + QByteArray::number(c.exactHeight()));
        add(QByteArray::number(int(c.visible())) + QByteArray::number(int(c.enabled())));
        return s;
    }

    // The window's per-line values and flags, the engine's nesting counts, by name.
    std::vector<std::pair<QByteArray, QByteArray>> windowValues() const {
        std::vector<std::pair<QByteArray, QByteArray>> v;
        const auto currencies = [&v](const char* name, const platform::vb::Array<platform::vb::Currency>& a) {
            QByteArray s;
            if (a.isAllocated()) {
                for (int i = a.lbound(); i <= a.ubound(); ++i)
                    s += a[i].toString().toUtf8() + ',';
            }
            v.emplace_back(name, s);
        };
        currencies("Quantity", form_.Quantity);
        currencies("QuantityCand1", form_.QuantityCand1);
        currencies("QuantityCand2", form_.QuantityCand2);
        currencies("QuantityCand3", form_.QuantityCand3);
        currencies("QuantityFactor1", form_.QuantityFactor1);
        currencies("QuantityFactor2", form_.QuantityFactor2);
        currencies("QuantityFactor3", form_.QuantityFactor3);
        currencies("LineTax", form_.LineTax);
        currencies("LineNetAmount", form_.LineNetAmount);
        QByteArray flags;
        for (int k = 0; k <= 8; ++k)
            flags += QByteArray::number(int(form_.ProgramUpdateFlag[k])) +
                     QByteArray::number(int(form_.AlignmentChangeFlag[k])) + ' ';
        v.emplace_back("flags", flags);
        v.emplace_back("DispTokuiRecNo", QByteArray::number(form_.DispTokuiRecNo));
        QByteArray nest;
        const auto& counts = fieldengine::state().LostFocusNestCount;
        for (int k = 0; k <= 8; ++k) {
            for (int b = 0; b <= 2; ++b) {
                for (int i = 0; i <= 200; ++i) {
                    if (const qint16 n = counts(k, b, i))
                        nest += QByteArray::number(k) + ',' + QByteArray::number(b) + ',' + QByteArray::number(i) +
                                '=' + QByteArray::number(n) + ' ';
                }
            }
        }
        v.emplace_back("LostFocusNestCount", nest);
        QByteArray overflow;
        if (const fieldengine::FieldEngine::CalcOverflow* o = form_.fields().firstCalcOverflow())
            overflow = QByteArray::number(o->kind) + ',' + QByteArray::number(o->block) + ',' +
                       QByteArray::number(o->box) + ',' + QByteArray::number(o->line) + ',' + o->title.toUtf8() + ',' +
                       o->value.toUtf8();
        v.emplace_back("CalcOverflow", overflow);
        return v;
    }

    slipwindow::Form1& form_;
    std::vector<std::pair<ui::Control*, int>> observers_;
    std::unordered_set<const ui::Control*> dirty_;
    std::unordered_map<const ui::Control*, QByteArray> shown_;
    std::map<QByteArray, QByteArray> values_;
};

// ---- Generated data ----

// A fixed pseudo-random choice: the same numbers give the same pick in every run.
quint32 mix(quint32 a, quint32 b, quint32 c, quint32 d) {
    quint32 h = 2166136261u;
    for (quint32 v : {a, b, c, d}) {
        h ^= v;
        h *= 16777619u;
        h ^= h >> 13;
    }
    return h;
}

// Values of every sort a field may hold: numbers plain, with commas, decimals, signs and blanks, numbers too long
// for an amount, dates in several forms, texts of one and two bytes a character, long texts, empty and blank.
const QStringList& valuePool() {
    static const QStringList pool = {
        u""_s,
        u"0"_s,
        u"1"_s,
        u"12"_s,
        u"7"_s,
        u"3.5"_s,
        u"1,234"_s,
        u"-2"_s,
        u" 15 "_s,
        u"980"_s,
        u"12.345"_s,
        u"250"_s,
        u"99999999999999999"_s,
        u"2024/05/06"_s,
        u"2023/02/30"_s,
        u"R6.5.6"_s,
        u"12/31"_s,
        u"見本"_s,
        u"ABC"_s,
        u"ｶﾅ"_s,
        u"  "_s,
        u"10"_s,
        u"4"_s,
        u"見本品見本品見本品見本品見本品見本品見本品"_s,
        u"1000"_s,
        u"0.5"_s,
        u"x1"_s,
    };
    return pool;
}

QString valueOf(quint32 h) {
    const QStringList& pool = valuePool();
    return pool[int(h % quint32(pool.size()))];
}

struct Scenario {
    QString name;
    int kind = 6;
    int printDenpyou = 12;
    int style = 0;        // layout style
    bool fixed = false;   // fixed-length records
    int keyCheck = 1;     // the slip-number check of the CSV key
    bool options = false; // calculation options, fixed values, blank-line texts, conditions, closing rules
    int recordSizeKind = 1;
    int lineEndKind = 1;
    int seed = 0;
    int slipNumberItem = -1; // the layout item of the slip number, once the layout is set
};

constexpr int kSlips = 12;

// Every fourth slip of a file takes values of every sort, most of which its boxes refuse, so that the refusals are
// traced too; the others take values their boxes read as they are, so that the read stores them, as a sender's slips
// are, and its cost of building and keeping slips is traced.
bool oddSlip(int slip, int seed) {
    return (slip + seed) % 4 == 3;
}

// Lines of each slip; an odd slip's may go beyond the kind's detail lines.
int linesOf(int slip, int seed, int kind) {
    const int most = slipmodel::state().MeisaiGyouMax[kind] + (oddSlip(slip, seed) ? 2 : 0);
    return 1 + int(mix(quint32(slip), quint32(seed), 77u, 0u) % quint32(most));
}

// What the box of a layout item takes: its value kind and byte width; no box for an item without one.
struct ItemTakes {
    bool box = false;
    slipmodel::ValueKind kind = slipmodel::ValueKind::FreeText;
    int width = 0;
};

ItemTakes takesOf(int kind, int item) {
    const datafiles::ItemBox where = datafiles::itemBoxOf(kind, item);
    if (where.block == datafiles::ItemBlock::None)
        return {};
    const slipmodel::HeadKind block = datafiles::headKindOf(where.block);
    slipmodel::EntryBoxItem entry;
    if (!slipmodel::entryBoxItem(kind, block, where.box, entry))
        return {};
    const int defKind = block == slipmodel::Head2 && kind == 8 ? 7 : kind;
    const slipmodel::SlipModelState& s = slipmodel::state();
    const auto& lists = block == slipmodel::Head1    ? s.Head1ItemLists
                        : block == slipmodel::Meisai ? s.MeisaiItemLists
                                                     : s.Head2ItemLists;
    const auto& items = lists[defKind].Items;
    if (!items.isAllocated() || entry.item < items.lbound() || entry.item > items.ubound())
        return {};
    const slipmodel::ItemDefinition& definition = items[entry.item];
    return {true, slipmodel::valueKindOf(defKind, block, entry.item, definition), int(definition.ByteWidth)};
}

// Whether the item is a box the calculation makes: a line's product or amount, or a footer's total; a sender's value
// there must agree with the lines. A line's quantity, factor and prices are the sender's.
bool isCalculated(int kind, int item) {
    const datafiles::ItemBox where = datafiles::itemBoxOf(kind, item);
    const bool footer = where.block == datafiles::ItemBlock::Head2;
    if (!footer && where.block != datafiles::ItemBlock::Meisai)
        return false;
    using slipmodel::CalcField;
    static const std::initializer_list<CalcField> given = {CalcField::QtyItem, CalcField::FactorItem,
                                                           CalcField::CostPriceItem, CalcField::SellPriceItem};
    slipmodel::CalcItemMap& map = slipmodel::state().CalcItemMaps[kind];
    const int first = footer ? int(CalcField::TotalQtyItem) : 0;
    const int end = footer ? slipmodel::CalcFieldCount : int(CalcField::TotalQtyItem);
    for (int f = first; f < end; ++f) {
        const auto field = CalcField(f);
        if (std::find(given.begin(), given.end(), field) != given.end())
            continue;
        if (const qint16* one = slipmodel::calcScalarField(map, field); one && *one == where.box)
            return true;
        if (const platform::vb::Array<qint16>* units = slipmodel::calcUnitField(map, field);
            units && units->isAllocated()) {
            for (int u = units->lbound(); u <= units->ubound(); ++u) {
                if ((*units)[u] == where.box)
                    return true;
            }
        }
    }
    return false;
}

// A value that the item's box reads as it is, picked by `h`, in at most `room` bytes (a fixed-length field's).
QString fittingValue(const Scenario& sc, int item, quint32 h, int room = std::numeric_limits<int>::max()) {
    const ItemTakes takes = takesOf(sc.kind, item);
    if (!takes.box)
        return QString();
    // What the calculation makes (an amount) and the slip's totals are left to the program: a sender's value there
    // must agree with the lines. The lines' own numbers (quantities, prices) are given.
    const slipmodel::DataLayOutItemList& list = slipmodel::state().DataLayOutItemLists(sc.kind, sc.style);
    if (isCalculated(sc.kind, item))
        return QString();
    if (takes.kind == slipmodel::ValueKind::Number &&
        ((item <= list.Items.ubound() && list.Items[item].AutoCalcAllowed) ||
         datafiles::itemBoxOf(sc.kind, item).block != datafiles::ItemBlock::Meisai))
        return QString();
    switch (takes.kind) {
    case slipmodel::ValueKind::Number:
    case slipmodel::ValueKind::Code:
        return QString::number(1 + h % 9);
    case slipmodel::ValueKind::Date:
        return std::min(takes.width, room) >= 10 ? u"2024/05/06"_s : u"5/6"_s;
    case slipmodel::ValueKind::FreeText:
        break;
    }
    static const QStringList texts = {u"見本"_s, u"ABC"_s, u"ｶﾅ"_s, u"見本品"_s, u""_s};
    return texts[int(h % quint32(texts.size()))];
}

QString fieldFor(const Scenario& sc, int slip, int line, int item, int room = std::numeric_limits<int>::max()) {
    const quint32 h = mix(quint32(sc.seed), quint32(slip), quint32(line), quint32(item));
    // The slip's own number: one slip, one number.
    if (item == sc.slipNumberItem)
        return QString::number(1000 + slip);
    return oddSlip(slip, sc.seed) ? valueOf(h) : fittingValue(sc, item, h, room);
}

// The value of a layout item on line `line` of a slip: a header or footer item the same on every line of its slip.
QString valueOnLine(const Scenario& sc, int slip, int line, int item) {
    const bool detail = datafiles::itemBoxOf(sc.kind, item).block == datafiles::ItemBlock::Meisai;
    return fieldFor(sc, slip, detail ? line : 0, item).remove(u',');
}

// The fields of one CSV record: each item of `columns` whose number lies in `first` .. `last` in its column.
QStringList csvFields(const Scenario& sc, const std::vector<datafiles::ItemColumn>& columns, int first, int last,
                      int slip, int line) {
    int width = 1;
    for (const datafiles::ItemColumn& at : columns)
        width = std::max(width, int(at.column) + 1);
    QStringList fields;
    for (int c = 0; c < width; ++c)
        fields << QString();
    for (const datafiles::ItemColumn& at : columns) {
        if (at.column >= 0 && at.item >= first && at.item <= last)
            fields[at.column] = valueOnLine(sc, slip, line, at.item);
    }
    return fields;
}

QByteArray csvStyle0(const Scenario& sc, const datafiles::ReadLayout& layout, qint32 keyColumn) {
    const std::vector<datafiles::ItemColumn> columns = datafiles::csvItemColumns(layout);
    QString text;
    for (int slip = 0; slip < kSlips; ++slip) {
        const int lines = linesOf(slip, sc.seed, sc.kind);
        for (int line = 0; line < lines; ++line) {
            QStringList fields = csvFields(sc, columns, 0, std::numeric_limits<int>::max(), slip, line);
            const int key = sc.keyCheck ? keyColumn : 0;
            if (key >= 0 && key < fields.size())
                fields[key] = u"K"_s + QString::number(1000 + slip);
            text += fields.join(u',') + u"\r\n"_s;
        }
    }
    return platform::text::toCp932(text);
}

QByteArray csvStyle1(const Scenario& sc, const datafiles::ReadLayout& layout) {
    slipmodel::LayOutNumbering n;
    slipmodel::layOutNumbering(sc.kind, n);
    const slipmodel::DataLayOutItemList& list = slipmodel::state().DataLayOutItemLists(sc.kind, 1);
    const auto mark = [&list](int item) { return list.Items[item].FixValue.text().trimmed().remove(QChar(0)); };
    // The header record with every item in its column, as the read takes it; a detail or footer record with its mark
    // in column 0 and its block's items after it.
    const std::vector<datafiles::ItemColumn> every = datafiles::csvItemColumns(layout);
    const std::vector<datafiles::ItemColumn> details = datafiles::csvItemColumns(layout, datafiles::ItemBlock::Meisai);
    const std::vector<datafiles::ItemColumn> footers = datafiles::csvItemColumns(layout, datafiles::ItemBlock::Head2);
    const auto header = [&](int slip) {
        QStringList fields = csvFields(sc, every, 1, n.headLast, slip, 0);
        for (const datafiles::ItemColumn& at : every) {
            if (at.item == 0 && at.column >= 0)
                fields[at.column] = mark(0);
        }
        return fields.join(u',') + u"\r\n"_s;
    };
    const auto record = [&](const std::vector<datafiles::ItemColumn>& columns, int markItem, int first, int last,
                            int slip, int line) {
        QStringList fields = csvFields(sc, columns, first, last, slip, line);
        fields[0] = mark(markItem);
        return fields.join(u',') + u"\r\n"_s;
    };
    QString text;
    // A detail record before the first header belongs to no slip.
    text += record(details, n.meisaiCheck, n.meisaiFirst, n.meisaiLast, 99, 0);
    for (int slip = 0; slip < kSlips; ++slip) {
        text += header(slip);
        const int lines = linesOf(slip, sc.seed, sc.kind);
        for (int line = 0; line < lines; ++line)
            text += record(details, n.meisaiCheck, n.meisaiFirst, n.meisaiLast, slip, line);
        // An odd slip now and then without its footer.
        if (!oddSlip(slip, sc.seed) || slip % 3 != 2)
            text += record(footers, n.footerCheck, n.footerFirst, n.footerLast, slip, 0);
    }
    return platform::text::toCp932(text);
}

// Fixed-length records: every item gets eight bytes from position 3 (style 1) or 7 (style 0, after the key).
struct FixedPlan {
    int size = 256;
    QByteArray separator = "\r\n";
};

FixedPlan fixedPlan(const Scenario& sc) {
    static constexpr int sizes[] = {128, 256, 64, 128, 64, 100};
    FixedPlan p;
    p.size = sizes[sc.recordSizeKind];
    p.separator = sc.lineEndKind == 1 ? QByteArray("\r\n") : sc.lineEndKind == 2 ? QByteArray("\n") : QByteArray();
    return p;
}

void placeFixedItems(const Scenario& sc) {
    slipmodel::SlipModelState& s = slipmodel::state();
    slipmodel::DataLayOutItemList& list = s.DataLayOutItemLists(sc.kind, sc.style);
    const FixedPlan plan = fixedPlan(sc);
    slipmodel::LayOutNumbering n;
    slipmodel::layOutNumbering(sc.kind, n);
    for (int i = 0; i <= list.Items.ubound(); ++i) {
        list.Items[i].StartPos = 0;
        list.Items[i].Length = 0;
    }
    const auto placeRun = [&](int first, int last, int from) {
        int at = from;
        for (int i = first; i <= last && i <= list.Items.ubound(); ++i) {
            if (at + 8 > plan.size)
                break;
            list.Items[i].StartPos = qint16(at);
            list.Items[i].Length = 8;
            const quint32 h = mix(quint32(sc.seed), quint32(i), 5u, 5u);
            // Numbers of the record's own form only where the box takes a number.
            const ItemTakes takes = takesOf(sc.kind, i);
            const bool number = takes.box && takes.kind == slipmodel::ValueKind::Number;
            list.Items[i].NumericItem = number && h % 3 == 0 ? qint16(-1) : qint16(0);
            list.Items[i].ImpliedDecimal = number && h % 7 == 0 ? qint16(-1) : qint16(0);
            list.Items[i].Decimals = number && h % 7 == 0 ? qint16(2) : qint16(0);
            at += 8;
        }
    };
    if (sc.style == 0) {
        list.Items[0].StartPos = 1;
        list.Items[0].Length = 6;
        placeRun(1, list.Items.ubound(), 7);
    } else {
        for (int mark : {0, int(n.meisaiCheck), int(n.footerCheck)}) {
            list.Items[mark].StartPos = 1;
            list.Items[mark].Length = 2;
        }
        placeRun(1, n.headLast, 3);
        placeRun(n.meisaiFirst, n.meisaiLast, 3);
        placeRun(n.footerFirst, n.footerLast, 3);
    }
}

QByteArray fixedRecords(const Scenario& sc) {
    const slipmodel::DataLayOutItemList& list = slipmodel::state().DataLayOutItemLists(sc.kind, sc.style);
    const FixedPlan plan = fixedPlan(sc);
    slipmodel::LayOutNumbering n;
    slipmodel::layOutNumbering(sc.kind, n);
    const bool bigHeader = sc.recordSizeKind == 3 || sc.recordSizeKind == 4;
    const auto record = [&](const QByteArray& mark, int first, int last, int slip, int line, int size) {
        QByteArray r(size, ' ');
        r.replace(0, mark.size(), mark);
        for (int i = first; i <= last && i <= list.Items.ubound(); ++i) {
            if (list.Items[i].StartPos <= 0)
                continue;
            const bool detail = datafiles::itemBoxOf(sc.kind, i).block == datafiles::ItemBlock::Meisai;
            const QString value = fieldFor(sc, slip, detail ? line : 0, i, list.Items[i].Length);
            QByteArray bytes = platform::text::toCp932(value);
            if (list.Items[i].NumericItem != 0 && oddSlip(slip, sc.seed))
                bytes = QByteArray::number(mix(quint32(slip), quint32(line), quint32(i), 9u) % 100000u)
                            .rightJustified(8, '0');
            else if (list.Items[i].NumericItem != 0 && !value.isEmpty())
                bytes = (bytes + (list.Items[i].ImpliedDecimal ? QByteArray(list.Items[i].Decimals, '0') : ""))
                            .rightJustified(8, '0');
            bytes = bytes.left(8);
            r.replace(list.Items[i].StartPos - 1, bytes.size(), bytes);
        }
        r.truncate(size);
        return r + plan.separator;
    };
    QByteArray out;
    if (sc.style == 0) {
        for (int slip = 0; slip < kSlips; ++slip) {
            const QByteArray key = QByteArray::number(100000 + slip);
            const int lines = linesOf(slip, sc.seed, sc.kind);
            for (int line = 0; line < lines; ++line)
                out += record(key, 1, list.Items.ubound(), slip, line, plan.size);
        }
        return out;
    }
    const auto mark = [&list](int item) {
        return list.Items[item].FixValue.text().trimmed().remove(QChar(0)).toLatin1();
    };
    for (int slip = 0; slip < kSlips; ++slip) {
        out += record(mark(0), 1, n.headLast, slip, 0, bigHeader ? 2 * plan.size : plan.size);
        const int lines = linesOf(slip, sc.seed, sc.kind);
        for (int line = 0; line < lines; ++line)
            out += record(mark(n.meisaiCheck), n.meisaiFirst, n.meisaiLast, slip, line, plan.size);
        if (!oddSlip(slip, sc.seed) || slip % 3 != 1)
            out += record(mark(n.footerCheck), n.footerFirst, n.footerLast, slip, 0, plan.size);
    }
    return out;
}

// ---- Settings of the options scenarios ----

void setOptions(const Scenario& sc, slipwindow::Form1& form) {
    common::CommonSetting& set = common::state().Setting;
    const int k = sc.kind;
    set.TaxCalcOn[k] = true;
    set.NetCalcOn[k] = true;
    set.TaxPriceMode[k] = sc.seed % 2;
    set.TaxRate[k] = platform::vb::Currency::fromInt(10);
    for (int n = 0; n <= common::DenpyouOptionMax; ++n)
        set.DenpyouOption(k, n) = qint16(mix(quint32(sc.seed), quint32(n), 3u, 3u) % 3);
    set.DenpyouOption(k, 4) = 1;
    set.DenpyouOption(k, 5) = 3;
    set.DenpyouOption(6, 6) = 1;
    // Corrected totals with the plain values.
    static constexpr int kCorrected[] = {77, 89, 90, 80, 147, 60, 61, 51, 52};
    set.DenpyouOption(kCorrected[k] % 11, kCorrected[k] / 11) = 1;

    slipmodel::SlipModelState& s = slipmodel::state();
    slipmodel::DataLayOutItemList& list = s.DataLayOutItemLists(k, sc.style);
    // Fixed values on a few items, each one its item takes (a fixed value it refuses would refuse every slip); the
    // records' marks stay as they are.
    slipmodel::LayOutNumbering n;
    slipmodel::layOutNumbering(k, n);
    for (int i = 1; i <= list.Items.ubound(); ++i) {
        const quint32 h = mix(quint32(sc.seed), quint32(i), 11u, 11u);
        const bool mark = sc.style == 1 && (i == n.meisaiCheck || i == n.footerCheck);
        if (h % 9 == 0 && !mark)
            list.Items[i].FixValue =
                slipmodel::FixedText<slipmodel::DataLayOutItem::FixValueWidth>(fittingValue(sc, i, h >> 8));
    }
    s.LayOutHeader.BlankLineTextOn = 1;
    s.LayOutHeader.BlankLineText[0] =
        slipmodel::FixedText<slipmodel::DataLayOutHeader::BlankLineTextWidth>(u"以下余白"_s);
    s.LayOutHeader.BlankLineText[1] = slipmodel::FixedText<slipmodel::DataLayOutHeader::BlankLineTextWidth>(u"12"_s);

    // Condition rules: each condition box of the kind's table whose first item is named by one rule, matching some
    // values of the pool and setting the next rows' items.
    slipmodel::DataLayOutJyoukenList& conds = s.DataLayOutJyoukenLists(k, sc.style);
    const fieldengine::ConditionBoxTable t = fieldengine::conditionBoxTable(k);
    conds.Conds.redim(0, 2 * t.count + 1);
    conds.Count = 0;
    for (int r = 0; r < t.count; ++r) {
        const fieldengine::ConditionBoxRow& row = t.rows[r];
        if (row.targetOnly)
            continue;
        for (int variant = 0; variant < 2; ++variant) {
            slipmodel::DataLayOutJyouken& c = conds.Conds[conds.Count++];
            c.ItemNo = list.Items[row.firstItem + variant * (row.lastBox - row.firstBox)].ColumnNo;
            c.Seq = qint16(conds.Count);
            c.Values = slipmodel::FixedText<30>(variant == 0 ? u"12,見本,1,0"_s : u"ABC,7,2024/05/06"_s);
            const fieldengine::ConditionBoxRow& target = t.rows[(r + 1 + variant) % t.count];
            c.Target[0] = qint16(target.firstItem);
            c.Target[1] = qint16(variant == 0 ? -1 : t.rows[(r + 2) % t.count].firstItem);
            c.Value[0] = slipmodel::FixedText<30>(u"条件値"_s + QString::number(r));
            c.Value[1] = slipmodel::FixedText<30>(u"99"_s);
        }
    }

    fieldengine::CustomerClosingRules& rules = form.fields().DispTokuiClosingRules;
    rules.RuleOn = {1, 1, 0, 0};
    rules.CloseDay = {10, 20, 0, 0};
    rules.MonthAdd = {0, 1, 0, 0};
    rules.BillDay = {25, 0, 0, 0};
    form.DispTokuiRecNo = 5;
}

// ---- Running a scenario ----

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "import_trace: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QByteArray dataOf(const Scenario& sc) {
    if (sc.fixed)
        return fixedRecords(sc);
    const datafiles::ReadLayout layout = dataimport::layoutInForce(slipmodel::state().NowDenpyouKind);
    if (sc.style == 1)
        return csvStyle1(sc, layout);
    return csvStyle0(sc, layout, datafiles::csvColumnOfItem(layout, layout.slipNumberItem()));
}

// The folder of the generated files.
QString& filesFolder() {
    static QString folder;
    return folder;
}

void report(const char* what, bool ok) {
    const slipmodel::SlipModelState& s = slipmodel::state();
    std::printf("R %s %d count %d now %d\n", what, int(ok), int(s.ReadSlipCount), int(s.ReadSlipNowNo));
    if (s.ReadSlipBuffer.isAllocated()) {
        for (int i = s.ReadSlipBuffer.lbound(); i <= s.ReadSlipBuffer.ubound(); ++i)
            std::printf("R slip %d %s\n", i, s.ReadSlipBuffer[i].record().encode().toHex().constData());
    }
    // The files' folder is a fresh temporary one in every run: named as such, so that two runs write the same.
    for (const platform::dialogs::MessageRecord& m : platform::dialogs::shownMessages())
        std::printf("M %s\n",
                    platform::dialogs::messageLine(m).replace(filesFolder(), u"<folder>"_s).toUtf8().constData());
    platform::dialogs::clearShownMessages();
}

void run(const Scenario& sc, const QString& folder) {
    std::printf("## %s\n", sc.name.toUtf8().constData());
    fieldtest::SlipWindow window;
    std::initializer_list<int> kinds = {sc.kind};
    std::initializer_list<int> eight = {7, 8};
    slipwindow::Form1& form = window.start(sc.kind == 8 && sc.seed % 2 ? eight : kinds, sc.kind);
    {
        const slipmodel::NoEventScope programSelects(slipmodel::NoEventScope::End::Lower);
        form.Cmb_DenpyouKind.setListIndex(form.Cmb_DenpyouKind.listCount() - 1);
    }
    slipmodel::SlipModelState& s = slipmodel::state();
    s.DispPrintDenpyou = sc.printDenpyou;
    s.LayOutHeader.DataFileKind = sc.fixed ? 1 : 0;
    s.LayOutHeader.LayOutStyle = sc.style;
    s.LayOutHeader.DenpyouNoCheck = sc.keyCheck;
    s.LayOutHeader.RecordSizeKind = qint16(sc.recordSizeKind);
    s.LayOutHeader.LineEndKind = qint16(sc.lineEndKind);
    if (sc.style == 1)
        s.DataLayOutItemLists(sc.kind, 1).FooterPresent = -1;
    if (sc.fixed)
        placeFixedItems(sc);
    if (sc.options)
        setOptions(sc, form);
    Scenario laid = sc;
    laid.slipNumberItem = dataimport::layoutInForce(s.NowDenpyouKind).slipNumberItem();

    Trace trace(form);
    trace.flush("start");
    // Two reads in a row on the one window, the second of two files: what the first leaves behind must not
    // change the second.
    const QString first = folder + u"/"_s + sc.name + u"-a.dat"_s;
    writeFile(first, dataOf(laid));
    QStringList files{first};
    bool ok = windowRead(form, files);
    trace.flush("after read 1");
    report("read 1", ok);

    Scenario next = laid;
    next.seed += 1000;
    const QString second = folder + u"/"_s + sc.name + u"-b.dat"_s;
    writeFile(second, dataOf(next));
    files = {second, first};
    ok = windowRead(form, files);
    trace.flush("after read 2");
    report("read 2", ok);
}

QList<Scenario> scenarios() {
    QList<Scenario> list;
    for (int kind = 0; kind <= 8; ++kind) {
        const int printDenpyou = kind == 0 ? 0 : kind + 6;
        const QString k = u"kind"_s + QString::number(kind);
        list.append({k + u"-csv0-slipno"_s, kind, printDenpyou, 0, false, 1, false, 1, 1, kind * 10 + 1});
        list.append({k + u"-csv0-field0-options"_s, kind, printDenpyou, 0, false, 0, true, 1, 1, kind * 10 + 2});
        list.append({k + u"-csv1"_s, kind, printDenpyou, 1, false, 1, false, 1, 1, kind * 10 + 3});
        list.append({k + u"-csv1-options"_s, kind, printDenpyou, 1, false, 1, true, 1, 1, kind * 10 + 4});
        list.append({k + u"-fixed0-256"_s, kind, printDenpyou, 0, true, 1, kind % 2 == 0, 1, 1, kind * 10 + 5});
        list.append({k + u"-fixed1-256x128-lf"_s, kind, printDenpyou, 1, true, 1, kind % 2 == 1, 3, 2, kind * 10 + 6});
        list.append({k + u"-fixed1-text"_s, kind, printDenpyou, 1, true, 1, true, 5, 1, kind * 10 + 7});
    }
    // Other sub-types of the department-store slip.
    list.append({u"kind0-subtype3-csv0"_s, 0, 3, 0, false, 1, true, 1, 1, 91});
    list.append({u"kind0-subtype15-csv0"_s, 0, 15, 0, false, 1, false, 1, 1, 92});
    return list;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    platform::ui::app().setWindowless(true);
    // A progress text at every slip: what the trace writes at each must not depend on the machine's speed.
    platform::ui::app().setLoopTurnInterval(0);
    const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    filesFolder() = dir.path();
    for (const Scenario& sc : scenarios()) {
        if (only.isEmpty() || sc.name.contains(only))
            run(sc, dir.path());
    }
    return 0;
}

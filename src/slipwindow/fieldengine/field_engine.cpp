/*
 * Binds every entry-box array of the window to its change, focus, click and key handlers, and
 * gives the calculations, through WindowSlip, the current kind's detail and footer boxes by item.
 * A detail change runs a calculation that reads boxes through WindowSlip's kept ranges and
 * amounts. Its results go back through writeResult, which leaves alone a result the box already
 * shows in its left look. noteCalcResult records every calculated write and lists as an overflow a
 * number that leaves its box blank; these lists can be kept and restored per read slip number. The
 * rest reads and writes header and detail boxes by index and fills a new slip's initial values,
 * raising ProgramUpdateFlag around silent writes so the box's own Change returns at once.
 */
#include "slipwindow/fieldengine/field_engine.h"

#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/fieldengine/calculation.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/record_insert.h"
#include "slipwindow/fieldengine/text_hash.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace fieldengine {

namespace ui = platform::ui;
namespace vb = platform::vb;
using slipwindow::TextArray;

// The slip on the window as the calculations see it: the current kind's detail and footer boxes by item, and
// the window's per-line values.
class FieldEngine::WindowSlip : public CalcBoxes {
public:
    explicit WindowSlip(FieldEngine& engine)
        : e_(engine) {}

    // Every calculation asks for the same few items on every line, and nothing a calculation does changes the
    // item definitions, their box ranges or the kind: their boxes are kept from one calculation to the next
    // while the kind, the ranges' tables (by revision) and the item counts stay what they were.
    void startCalculation() {
        // startCalculation is called only by the outermost runCalculation, so kind_, perLine_ and
        // meisaiBoxes_ hold for every nested calculation the writes set off.
        kind_ = e_.currentKind();
        perLine_ = slipmodel::meisaiFieldsPerLine(kind_);
        const TextArray* boxes = e_.form().meisaiBoxes(kind_);
        const slipmodel::SlipModelState& s = slipmodel::state();
        const bool listed = kind_ >= 0 && kind_ <= slipmodel::DenpyouKindSlotLast;
        // Any difference from the last snapshot, such as a new kind, a range-table revision, an
        // item count or another box array, drops every kept first box and column.
        const RangeSource source{kind_,
                                 s.MeisaiTextIndexRange.revision(),
                                 s.Head2TextIndexRange.revision(),
                                 listed ? s.MeisaiItemLists[kind_].Count : -1,
                                 listed ? s.Head2ItemLists[kind_].Count : -1,
                                 boxes,
                                 boxes ? boxes->count() : 0};
        if (source != rangeSource_) {
            rangeSource_ = source;
            firstMeisai_.clear();
            firstHead2_.clear();
            columns_.clear();
        }
        meisaiBoxes_ = boxes;
        // One kept amount per detail box, reset when the kind or the box count changes.
        if (amountsKind_ != kind_ || !meisaiBoxes_ || qsizetype(amounts_.size()) != meisaiBoxes_->count()) {
            amountsKind_ = kind_;
            amounts_.assign(meisaiBoxes_ ? size_t(meisaiBoxes_->count()) : 0, {});
        }
    }

    qint32 kind() const override { return e_.currentKind(); }
    QString meisaiText(qint32 line, qint32 item) override {
        qint32 box = 0;
        if (!meisaiBox(line, item, box))
            return QString();
        return (*meisaiBoxes_)(box).text();
    }
    // Every total reads its column on every line after each change, and most boxes hold what they held the
    // last time: each box keeps the amount of the text it was last read with.
    bool meisaiAmount(qint32 line, qint32 item, Currency& value) override {
        qint32 box = 0;
        if (!meisaiBox(line, item, box))
            return false;
        const QString& text = (*meisaiBoxes_)(box).shownText();
        if (text.isEmpty())
            return false;
        KeptAmount& kept = amounts_[size_t(box)];
        // A box not written since it was read still shares its text with the kept one.
        if (!kept.text.isEmpty() && sameText(kept.text, text)) {
            if (kept.number)
                value = kept.amount;
            return kept.number;
        }
        Currency amount;
        const bool number = amountOfText(text, amount);
        // A text that is not a number is kept too, so it is not parsed again while it stays.
        kept = {text, number, amount};
        if (number)
            value = amount;
        return number;
    }
    // Every change sums the columns of the totals again, and mostly no box of a column changed since: a column
    // keeps its first box on each line with the text and amount it was last read with. The lines are read and
    // added in turn as ever, so that a text or sum out of the amount range raises where it did.
    Currency meisaiColumnTotal(qint32 item) override {
        // A column is rebuilt when the line count changes. A line with no box for the item gets
        // box -1 and is skipped in the sum.
        const qint32 lines = calc::lineCount(kind());
        if (item >= qint32(columns_.size()))
            columns_.resize(size_t(item) + 1);
        std::vector<ColumnLine>& column = columns_[size_t(item)];
        if (qint32(column.size()) != lines) {
            column.assign(size_t(std::max(lines, 0)), {});
            for (qint32 g = 0; g < lines; ++g) {
                qint32 box = 0;
                if (meisaiBox(g, item, box))
                    column[size_t(g)].box = box;
            }
        }
        Currency total;
        for (qint32 g = 0; g < lines; ++g) {
            ColumnLine& l = column[size_t(g)];
            if (l.box < 0)
                continue;
            const QString& text = (*meisaiBoxes_)(l.box).shownText();
            // read is lowered before meisaiAmount, so a raise while reading leaves the line to be
            // read again next time.
            if (!l.read || !sameText(l.text, text)) {
                l.read = false;
                Currency v;
                l.number = meisaiAmount(g, item, v);
                l.amount = v;
                l.text = text;
                l.read = true;
            }
            if (l.number)
                total += l.amount;
        }
        return total;
    }
    // The result is written first, and what writeResult kept is handed on so noteCalcResult can
    // reuse its earlier finding.
    void setMeisaiResult(qint32 line, qint32 item, const QString& text) override {
        qint32 box = 0;
        if (firstBox(slipmodel::Meisai, item, line, box)) {
            KeptResult* kept = e_.writeResult(slipmodel::Meisai, box, text);
            e_.noteCalcResult(slipmodel::Meisai, box, line, item, text, kept);
        }
    }
    QString head2Text(qint32 item) override {
        qint32 box = -1;
        // NowBuffNo -1 never matches an item, so the footer box itself is read; the box index it
        // returns is dropped.
        return e_.Fnc_Text_T_Change_GetValue(-1, QString(), 0, kind(), slipmodel::Head2, item, box);
    }
    void setHead2Result(qint32 item, const QString& text) override {
        qint32 box = 0;
        if (firstBox(slipmodel::Head2, item, 0, box)) {
            KeptResult* kept = e_.writeResult(slipmodel::Head2, box, text);
            e_.noteCalcResult(slipmodel::Head2, box, -1, item, text, kept);
        }
    }
    // A reference into the form's per-line arrays, so calculations can assign through it; a value
    // outside the enum raises a subscript error.
    Currency& lineValue(LineValue value, qint32 line) override {
        slipwindow::Form1& f = e_.form();
        switch (value) {
        case LineValue::Quantity:
            return f.Quantity[line];
        case LineValue::QuantityCand1:
            return f.QuantityCand1[line];
        case LineValue::QuantityCand2:
            return f.QuantityCand2[line];
        case LineValue::QuantityCand3:
            return f.QuantityCand3[line];
        case LineValue::QuantityFactor1:
            return f.QuantityFactor1[line];
        case LineValue::QuantityFactor2:
            return f.QuantityFactor2[line];
        case LineValue::QuantityFactor3:
            return f.QuantityFactor3[line];
        case LineValue::LineTax:
            return f.LineTax[line];
        case LineValue::LineNetAmount:
            return f.LineNetAmount[line];
        }
        vb::raise(vb::ErrSubscript);
    }

private:
    // The index of the first box of a detail item on `line` as meisaiText reads it; false for none.
    bool meisaiBox(qint32 line, qint32 item, qint32& box) {
        // firstBox gives the index; this also requires it to lie inside the current detail array.
        return firstBox(slipmodel::Meisai, item, line, box) && meisaiBoxes_ && box >= 0 && box < meisaiBoxes_->count();
    }

    // The first box of a detail item on `line` (of a footer item: line 0), as firstBoxOfItem gives it.
    bool firstBox(qint32 block, qint32 item, qint32 line, qint32& box) {
        const qint32 k = kind_;
        if (item < 0)
            return false;
        std::vector<Range>& known = block == slipmodel::Meisai ? firstMeisai_ : firstHead2_;
        if (item >= qint32(known.size()))
            known.resize(size_t(item) + 1);
        Range& r = known[size_t(item)];
        if (!r.known) {
            r.known = true;
            r.boxed = boxesOfItem(k, block, item, 0, r.first, r.last);
        }
        if (!r.boxed)
            return false;
        const qint64 offset = block == slipmodel::Meisai ? qint64(line) * perLine_ : 0;
        constexpr qint64 lo = std::numeric_limits<qint32>::min();
        constexpr qint64 hi = std::numeric_limits<qint32>::max();
        if (r.first + offset < lo || r.first + offset > hi || r.last + offset < lo || r.last + offset > hi)
            return false;
        box = qint32(r.first + offset);
        return true;
    }

    // known means the lookup was done; boxed means it found boxes.
    struct Range {
        bool known = false;
        bool boxed = false;
        qint32 first = 0;
        qint32 last = 0;
    };
    struct KeptAmount {
        QString text;
        bool number = false;
        Currency amount;
    };
    // What the kept box ranges were worked out from.
    struct RangeSource {
        qint32 kind = -1;
        quint64 meisaiRevision = 0;
        quint64 head2Revision = 0;
        qint32 meisaiItems = -1;
        qint32 head2Items = -1;
        const TextArray* meisaiBoxes = nullptr;
        int meisaiBoxCount = 0;
        bool operator==(const RangeSource&) const = default;
    };
    // The first box of an item on one line (-1: the line has none), the text it was last read with and the amount
    // that text holds.
    struct ColumnLine {
        qint32 box = -1;
        bool read = false;
        QString text;
        bool number = false;
        Currency amount;
    };

    FieldEngine& e_;
    qint32 kind_ = -1;
    qint32 amountsKind_ = -1;
    std::vector<KeptAmount> amounts_;
    qint32 perLine_ = 0;
    const TextArray* meisaiBoxes_ = nullptr;
    std::vector<Range> firstMeisai_;
    std::vector<Range> firstHead2_;
    RangeSource rangeSource_;
    std::vector<std::vector<ColumnLine>> columns_;
};

// slip_ exists before any handler is wired, and it refers back to this engine.
FieldEngine::FieldEngine(slipwindow::Form1& form)
    : f_(form)
    , model_(slipmodel::state())
    , slip_(std::make_unique<WindowSlip>(*this)) {
    wireEntryBoxes();
}

FieldEngine::~FieldEngine() = default;

// Each handler hands its box, the Index, the event's own key variables and the number of its array to the one
// method of the event; a fault in the handler itself is dropped.
void FieldEngine::wireEntryBoxes() {
    // The array is captured as a pointer and k by value, so each handler reaches its own array
    // after wire returns. Only std::exception is dropped; anything else leaves the handler.
    auto wire = [this](TextArray& boxes, qint32 k) {
        TextArray* arr = &boxes;
        auto trapped = [](const auto& work) {
            try {
                work();
            } catch (const std::exception&) {
            }
        };
        boxes.on(&ui::TextBox::onChange,
                 [=, this](int index) { trapped([&] { Fnc_Text_T_Change((*arr)(index), index, k); }); });
        boxes.on(&ui::Control::onGotFocus, [=, this](int index) {
            // The box is recorded before its handler runs, so it counts as entered even if the
            // handler fails.
            lastEntered_ = &(*arr)(index);
            trapped([&] { Fnc_Text_T_Gotfocus((*arr)(index), index, k); });
        });
        boxes.on(&ui::Control::onClick,
                 [=, this](int index) { trapped([&] { boxClicked((*arr)(index), index, k); }); });
        boxes.on(&ui::Control::onKeyDown, [=, this](int index, int& keyCode, int& shift) {
            trapped([&] { Fnc_Text_T_KeyDown((*arr)(index), index, keyCode, shift, k); });
        });
        boxes.on(&ui::Control::onKeyPress, [=, this](int index, int& keyAscii) {
            trapped([&] { Fnc_Text_T_KeyPress((*arr)(index), index, keyAscii, k); });
        });
        // Leaving runs only when keyedValueRefused lets it.
        boxes.on(&ui::Control::onLostFocus, [=, this](int index) {
            trapped([&] {
                if (!keyedValueRefused((*arr)(index), index, k))
                    Fnc_Text_T_LostFocus((*arr)(index), index, k);
            });
        });
    };
    // Header arrays cover kinds 0..7 and detail arrays 0..8; kind 8 uses kind 7's header
    // (Fnc_GetDenpyouBuffKind).
    for (qint32 k = 0; k <= 7; ++k)
        wire(*f_.head1Boxes(k), k);
    for (qint32 k = 0; k <= 7; ++k)
        wire(*f_.head2Boxes(k), k);
    for (qint32 k = 0; k <= 8; ++k)
        wire(*f_.meisaiBoxes(k), k);
}

qint32 FieldEngine::currentKind() const {
    return model_.NowDenpyouKind;
}

FieldEngine::BoxItem FieldEngine::itemOfBox(const ui::TextBox& box, qint32 index, qint32 kind) const {
    return knownOf(box, index, kind).item;
}

// A fixed slot table, hashed on the box address, keeps each box's entry in knownItems_. A slot
// held by another box is taken over. The entry is reused while index, kind and Tag stay the same;
// otherwise it is reset whole, which drops its kept result and texts.
FieldEngine::KnownItem& FieldEngine::knownOf(const ui::TextBox& box, qint32 index, qint32 kind) const {
    const auto address = reinterpret_cast<std::uintptr_t>(&box);
    KnownSlot& slot = knownSlots_[((address >> 4) ^ (address >> 12)) % knownSlots_.size()];
    if (slot.box != &box)
        slot = {&box, &knownItems_[&box]};
    KnownItem& known = *slot.known;
    const QString& tag = box.tag();
    if (known.known && known.index == index && known.kind == kind && sameText(known.tag, tag))
        return known;
    BoxItem b;
    b.item = slipmodel::Fnc_GetItemFromTag(qint16(index), b.block, kind, tag, b.serial, b.label, b.column);
    // What was kept of the box belonged to its old item.
    known = KnownItem{};
    known.known = true;
    known.tag = tag;
    known.index = index;
    known.kind = kind;
    known.item = b;
    return known;
}

// Any block other than the three raises a subscript error.
const slipmodel::ItemDefinition& FieldEngine::definitionOf(qint32 block, qint32 kind, qint32 item) const {
    const slipmodel::SlipModelState& s = slipmodel::state();
    switch (block) {
    case slipmodel::Head1:
        return s.Head1ItemLists[kind].Items[item];
    case slipmodel::Meisai:
        return s.MeisaiItemLists[kind].Items[item];
    case slipmodel::Head2:
        return s.Head2ItemLists[kind].Items[item];
    default:
        vb::raise(vb::ErrSubscript);
    }
}

// The flag is lowered on both paths, and the error is passed on.
void FieldEngine::writeSilently(ui::TextBox& box, const QString& text) {
    const qint32 K = currentKind();
    f_.ProgramUpdateFlag[K] = true;
    try {
        box.setText(text);
    } catch (...) {
        f_.ProgramUpdateFlag[K] = false;
        throw;
    }
    f_.ProgramUpdateFlag[K] = false;
}

// Depth raises calculating_ for this call and lowers it on every exit, a raise included, so only
// the outermost call refreshes the slip.
void FieldEngine::runCalculation(qint32 K, qint32 line, qint32 item, const slipmodel::ItemDefinition& def) {
    struct Depth {
        int& n;
        explicit Depth(int& d)
            : n(++d) {}
        ~Depth() { --n; }
    } depth(calculating_);
    (void)depth;
    if (calculating_ == 1)
        slip_->startCalculation();
    calculateChange(*slip_, {line, item, &def, correctedTotalsWithPlain(K)});
}

// Header 2 uses the buffer kind (kind 8 writes kind 7's array). A box outside its array, or one
// whose item cannot be known, is written plainly and keeps no result.
FieldEngine::KeptResult* FieldEngine::writeResult(qint32 block, qint32 index, const QString& text) {
    const auto write = [&] {
        if (block == slipmodel::Meisai)
            Fnc_SetMeisaiText(index, text, -1, true, false);
        else
            Fnc_SetHead2Text(index, text, -1, true, false);
    };
    const qint32 K = currentKind();
    const qint32 arrayKind = block == slipmodel::Meisai ? K : Fnc_GetDenpyouBuffKind(slipmodel::Head2);
    TextArray* boxes = nullptr;
    if (arrayKind >= 0 && arrayKind <= 8)
        boxes = block == slipmodel::Meisai ? f_.meisaiBoxes(arrayKind) : f_.head2Boxes(arrayKind);
    if (!boxes || index < 0 || index >= boxes->count()) {
        write();
        return nullptr;
    }
    ui::TextBox& box = (*boxes)(index);
    KnownItem* known = nullptr;
    try {
        known = &knownOf(box, index, K);
    } catch (const std::exception&) {
        write();
        return nullptr;
    }
    // Every change recalculates its line and every total, and most results are what they were: a result the
    // box already shows, as the same write left it, in the look leaving gives, is not written again. The write
    // would raise only Change events its own flag silences, and leave the flag lowered.
    if (keepsResult(*known, box, index, K, arrayKind, text)) {
        f_.ProgramUpdateFlag[K] = false;
        box.endUndoHistory();
        return &known->result;
    }
    // The result is kept only when this write set off exactly one leave, that leave was silent or
    // left the text as it was, and the box still shows what it left.
    const quint32 runs = known->leaveRuns;
    write();
    const LastLeave& left = known->lastLeave;
    if (known->leaveRuns == runs + 1 && left.valid && (left.silent || left.before == left.after) &&
        box.shownText() == left.after)
        known->result = {true, text, left.after, left.before != left.after, left.definition};
    else
        known->result.valid = false;
    return known->result.valid ? &known->result : nullptr;
}

FieldEngine::LeaveDefinition FieldEngine::leaveDefinitionOf(const slipmodel::ItemDefinition& def,
                                                            const ui::TextBox& box) const {
    return {&def, def.InputKind, def.InputParam, box.maxLength()};
}

// The look needs the lost-focus back colour and fore colour 0. The serial is looked up once per
// known box: 0 not yet, 1 found, -1 none.
bool FieldEngine::hasLostFocusLook(const ui::TextBox& box, KnownItem& known) const {
    const common::CommonSetting& s = common::state().Setting;
    if (box.backColor() != ui::ColorNumber(s.LostFocusColor) || box.foreColor() != 0)
        return false;
    // The serial depends on the Tag alone, and a box whose Tag changes is known afresh (knownOf).
    if (known.serialState == 0)
        known.serialState = slipwindow::Form1::entrySerialOf(box, known.serial) ? 1 : -1;
    return known.serialState == 1 && f_.hasLostFocusTextSize(box, s.TextPoint, known.serial);
}

// Only a kept text that matches the shown text under the same leave definition counts.
const FieldEngine::KeptText* FieldEngine::keptTextShown(const KnownItem& known, const ui::TextBox& box,
                                                        const LeaveDefinition& definition) const {
    const QString& shown = box.shownText();
    for (const KeptText& kept : known.keptTexts) {
        if (kept.valid && sameText(kept.text, shown) && kept.definition == definition)
            return &kept;
    }
    return nullptr;
}

// ---- Calculated values that do not fit their boxes ----

void FieldEngine::forgetCalcOverflow(qint32 kind, qint32 block, qint32 box) {
    // Removes only the entry for this kind, block and box.
    if (!overflows_.empty())
        std::erase_if(overflows_,
                      [&](const CalcOverflow& o) { return o.kind == kind && o.block == block && o.box == box; });
}

// Write counts come from one counter shared by both blocks, so a larger count is a later write; 0
// means no calculated write yet.
quint64 FieldEngine::lastCalcWriteOf(qint32 block, qint32 box) const {
    if (block != slipmodel::Meisai && block != slipmodel::Head2)
        return 0;
    const std::vector<CalcWrite>& writes = lastCalcWrites_[block == slipmodel::Meisai ? 0 : 1];
    return box >= 0 && std::size_t(box) < writes.size() ? writes[std::size_t(box)].count : 0;
}

QString FieldEngine::lastCalcValueOf(qint32 block, qint32 box) const {
    if (block != slipmodel::Meisai && block != slipmodel::Head2)
        return QString();
    const std::vector<CalcWrite>& writes = lastCalcWrites_[block == slipmodel::Meisai ? 0 : 1];
    return box >= 0 && std::size_t(box) < writes.size() ? writes[std::size_t(box)].value : QString();
}

// Records the write order and drops any overflow for the box. If the value is a number and the box
// shows blank after leaving, the value is listed again as an overflow.
void FieldEngine::noteCalcResult(qint32 block, qint32 box, qint32 line, qint32 item, const QString& value,
                                 KeptResult* kept) {
    if ((block == slipmodel::Meisai || block == slipmodel::Head2) && box >= 0) {
        std::vector<CalcWrite>& writes = lastCalcWrites_[block == slipmodel::Meisai ? 0 : 1];
        if (std::size_t(box) >= writes.size())
            writes.resize(std::size_t(box) + 1);
        writes[std::size_t(box)] = {++calcWrites_, value};
    }
    const qint32 kind = currentKind();
    forgetCalcOverflow(kind, block, box);
    // A kept result is the same text in the same box text as when it was noted: the same finding.
    if (kept && kept->noted && (!kept->number || !kept->shownBlank))
        return;
    Currency amount;
    const bool number = !value.isEmpty() && Currency::tryParse(value, amount);
    if (kept) {
        kept->noted = true;
        kept->number = number;
        kept->shownBlank = false;
    }
    if (!number)
        return;
    QString shown;
    if (block == slipmodel::Meisai)
        Fnc_GetMeisaiTextValue(box, shown, -1);
    else
        Fnc_GetHead2TextValue(box, shown, -1);
    // Leaving the box formats a number to its width; one that does not fit leaves the box empty.
    const bool blank = vb::Trim(shown).isEmpty();
    if (kept)
        kept->shownBlank = blank;
    if (!blank)
        return;
    const qint32 defKind = Fnc_GetDenpyouBuffKind(block);
    const QString title = common::Fnc_StrNullCut(definitionOf(block, defKind, item).ItemTitle, common::TrimBoth);
    // The list stays ordered by block then box, inserting after equal entries. Blocks (1, 5) and
    // (1, 9) take a new (1, 7) between them.
    const auto at = std::find_if(overflows_.begin(), overflows_.end(), [&](const CalcOverflow& o) {
        return o.block > block || (o.block == block && o.box > box);
    });
    overflows_.insert(at, CalcOverflow{kind, block, box, line, title, value});
}

// The current kind's first overflow in that order.
const FieldEngine::CalcOverflow* FieldEngine::firstCalcOverflow() const {
    const qint32 kind = currentKind();
    for (const CalcOverflow& o : overflows_) {
        if (o.kind == kind)
            return &o;
    }
    return nullptr;
}

bool FieldEngine::keepsResult(KnownItem& known, const ui::TextBox& box, qint32 index, qint32 K, qint32 arrayKind,
                              const QString& text) const {
    try {
        const KeptResult& r = known.result;
        if (!r.valid || !sameText(r.written, text) || !sameText(box.shownText(), r.shown))
            return false;
        // A write that changes the text on the way puts the caret at the start.
        if (r.textChanges && (box.selStart() != 0 || box.selLength() != 0))
            return false;
        // Leaving the box must run, and run as it did.
        if (!kindEnabled(arrayKind) || state().LostFocusNestCount(K, known.item.block, index) > 2)
            return false;
        const qint32 D = f_.DispDenpyouKind;
        const BoxItem& b = known.item;
        // Kind 8's header 2 items are defined under kind 7.
        const slipmodel::ItemDefinition& def =
            definitionOf(b.block, b.block == slipmodel::Head2 && D == 8 ? 7 : D, b.item);
        return leaveDefinitionOf(def, box) == r.definition && hasLostFocusLook(box, known) &&
               !leaveReachesBeyond(known, K, D, def.InputKind, index);
    } catch (const std::exception&) {
        return false;
    }
}

void FieldEngine::clearCalcOverflows() {
    overflows_.clear();
}

// An empty list erases the slip's entry rather than keeping it empty.
void FieldEngine::keepCalcOverflowsOf(qint32 ReadSlipNo) {
    if (overflows_.empty())
        keptOverflows_.erase(ReadSlipNo);
    else
        keptOverflows_[ReadSlipNo] = overflows_;
}

// A slip with nothing kept starts with no overflows.
void FieldEngine::restoreCalcOverflowsOf(qint32 ReadSlipNo) {
    const auto kept = keptOverflows_.find(ReadSlipNo);
    overflows_ = kept == keptOverflows_.end() ? std::vector<CalcOverflow>() : kept->second;
}

void FieldEngine::forgetKeptCalcOverflows() {
    keptOverflows_.clear();
}

// ---- Addressing and access ----

qint32 FieldEngine::Fnc_GetDenpyouBuffKind(qint32 LngPara_HeadKind) {
    // Kind 8 shares kind 7's header buffers; detail uses the kind itself.
    const qint32 K = currentKind();
    if (K == 8 && (LngPara_HeadKind == slipmodel::Head1 || LngPara_HeadKind == slipmodel::Head2))
        return 7;
    return K;
}

bool FieldEngine::Fnc_GetBuffNoToTextIndexNo(qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 LngPara_BuffNo,
                                             qint32& LngPara_StartIndex, qint32& LngPara_EndIndex,
                                             qint32 LngPara_GyouNo) {
    return fieldengine::Fnc_GetBuffNoToTextIndexNo(LngPara_FrameNo, LngPara_HeadKind, LngPara_BuffNo,
                                                   LngPara_StartIndex, LngPara_EndIndex, LngPara_GyouNo);
}

// The last parameter is not used. A missing array leaves strPara_Data untouched and still returns
// true.
bool FieldEngine::Fnc_GetHead1TextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32) {
    try {
        const qint32 hk = Fnc_GetDenpyouBuffKind(slipmodel::Head1);
        TextArray* boxes = hk >= 0 && hk <= 8 ? f_.head1Boxes(hk) : nullptr;
        if (!boxes)
            return true;
        // Kind 0 lists more header items than its window has boxes.
        if (hk == 0 && IntPara_TextIndex > boxes->ubound())
            return true;
        strPara_Data = (*boxes)(IntPara_TextIndex).text();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_GetHead2TextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32) {
    try {
        const qint32 hk = Fnc_GetDenpyouBuffKind(slipmodel::Head2);
        TextArray* boxes = hk >= 0 && hk <= 8 ? f_.head2Boxes(hk) : nullptr;
        if (!boxes)
            return true;
        strPara_Data = (*boxes)(IntPara_TextIndex).text();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_GetMeisaiTextValue(qint32 IntPara_TextIndex, QString& strPara_Data, qint32 LngPara_FrameNo) {
    try {
        const qint32 kind = LngPara_FrameNo == -1 ? currentKind() : LngPara_FrameNo;
        TextArray* boxes = f_.meisaiBoxes(kind);
        if (!boxes)
            return true;
        strPara_Data = (*boxes)(IntPara_TextIndex).text();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// With valueCheck, text equal to the box's own is not written again but still ends its undo.
// Otherwise the write is silent, and leaving runs under the buffer kind when asked.
bool FieldEngine::setHeadText(qint32 block, qint32 index, const QString& data, bool lostFocus, bool valueCheck) {
    try {
        const qint32 hk = Fnc_GetDenpyouBuffKind(block);
        TextArray* boxes = nullptr;
        if (hk >= 0 && hk <= 8)
            boxes = block == slipmodel::Head1 ? f_.head1Boxes(hk) : f_.head2Boxes(hk);
        if (!boxes)
            return true;
        if (block == slipmodel::Head1 && hk == 0 && index > boxes->ubound())
            return true;
        ui::TextBox& box = (*boxes)(index);
        const QString text = common::Fnc_StrNullCut(data, common::TrimBoth);
        if (valueCheck && text == box.text()) {
            box.endUndoHistory();
            return true;
        }
        writeSilently(box, text);
        if (lostFocus)
            Fnc_Text_T_LostFocus(box, index, hk);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_SetHead1Text(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32,
                                   bool BlnPara_LostFocus, bool BlnPara_ValueCheck) {
    return setHeadText(slipmodel::Head1, IntPara_TextIndex, strPara_Data, BlnPara_LostFocus, BlnPara_ValueCheck);
}

bool FieldEngine::Fnc_SetHead2Text(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32,
                                   bool BlnPara_LostFocus, bool BlnPara_ValueCheck) {
    return setHeadText(slipmodel::Head2, IntPara_TextIndex, strPara_Data, BlnPara_LostFocus, BlnPara_ValueCheck);
}

bool FieldEngine::Fnc_SetMeisaiText(qint32 IntPara_TextIndex, const QString& strPara_Data, qint32 LngPara_FrameNo,
                                    bool BlnPara_LostFocus, bool BlnPara_ChaneCheck) {
    try {
        const qint32 kind = LngPara_FrameNo == -1 ? currentKind() : LngPara_FrameNo;
        // Index -1 writes nothing and counts as success.
        if (IntPara_TextIndex == -1)
            return true;
        TextArray* boxes = f_.meisaiBoxes(kind);
        if (!boxes)
            return true;
        return writeMeisaiBox(*boxes, kind, IntPara_TextIndex, common::Fnc_StrNullCut(strPara_Data, common::TrimBoth),
                              BlnPara_LostFocus, BlnPara_ChaneCheck);
    } catch (const std::exception&) {
        return false;
    }
}

// changeCheck writes with the flag down, so the box's Change processing runs (cut and
// calculation); otherwise the write is silent.
bool FieldEngine::writeMeisaiBox(TextArray& boxes, qint32 kind, qint32 index, const QString& text, bool lostFocus,
                                 bool changeCheck) {
    try {
        ui::TextBox& box = boxes(index);
        if (changeCheck)
            box.setText(text);
        else
            writeSilently(box, text);
        if (lostFocus)
            Fnc_Text_T_LostFocus(box, index, kind);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Initial values of a new slip ----

namespace {

// Today's date for the date item of header 1 when the kind's options ask for it: the item, or -1 when the
// option does not select one, and whether it gets the date.
struct DateRule {
    qint32 item = -1;
    bool today = false;
};

qint16 option(qint32 kind, int n) {
    return common::state().Setting.DenpyouOption(kind, n);
}

// A kind can have two such items (kind 4); `second` asks for the second one.
DateRule dateRuleOf(qint32 kind, bool second) {
    switch (kind) {
    case 0:
        // Kind 3 dates item 9 when its option 0 is 0, else item 11. Kind 4's second item, 14, gets
        // the date only when option 4 is 1 and option 5 is 0.
        return second ? DateRule{} : DateRule{16, option(0, 3) == 1};
    case 1:
        return second ? DateRule{} : DateRule{20, option(1, 3) == 1};
    case 2:
        return second ? DateRule{} : DateRule{10, option(2, 3) == 1};
    case 3:
        return second ? DateRule{} : DateRule{option(3, 0) == 0 ? 9 : 11, option(3, 4) == 1};
    case 4:
        return second ? DateRule{14, option(4, 4) == 1 && option(4, 5) == 0} : DateRule{9, option(4, 3) == 1};
    case 5:
        return second ? DateRule{} : DateRule{5, option(5, 3) == 1};
    case 6:
        return second ? DateRule{} : DateRule{4, option(6, 3) == 1};
    case 7:
    case 8:
        return second ? DateRule{} : DateRule{6, option(kind, 3) == 1};
    default:
        return {};
    }
}

QString initTextOf(const slipmodel::ItemDefinition& def) {
    return vb::Trim(slipmodel::Fnc_GetInputKindInitText(def));
}

} // namespace

bool FieldEngine::Fnc_SetHead1_InitData() {
    try {
        const qint32 k = currentKind();
        const slipmodel::ItemDefinitionList& list = slipmodel::state().Head1ItemLists[k];
        TextArray* boxes = f_.head1Boxes(k);
        if (!boxes)
            return true;
        // A date item gets today or empty text, never its init text.
        const DateRule first = dateRuleOf(k, false);
        const DateRule second = dateRuleOf(k, true);
        const QString today = slipmodel::todayText();
        for (qint32 i = 0; i < list.Count; ++i) {
            // The range starts as 0..-1, an empty loop.
            qint32 from = 0;
            qint32 to = -1;
            Fnc_GetBuffNoToTextIndexNo(k, slipmodel::Head1, i, from, to, 0);
            const QString init = initTextOf(list.Items[i]);
            for (qint32 b = from; b <= to; ++b) {
                QString text = init;
                // The kind-0 box limit is checked only for items that are not dates.
                if (i == first.item)
                    text = first.today ? today : QString();
                else if (i == second.item)
                    text = second.today ? today : QString();
                else if (k == 0 && b > boxes->ubound())
                    continue;
                (*boxes)(b).setText(text);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_SetMeisai_InitData(qint32 LngPara_ClearGyou, bool BlnPara_ChaneCheck) {
    try {
        const qint32 k = currentKind();
        const slipmodel::ItemDefinitionList& list = slipmodel::state().MeisaiItemLists[k];
        const qint32 lines = slipmodel::state().MeisaiGyouMax[k];
        const qint32 perLine = slipmodel::meisaiFieldsPerLine(k);
        // -1 clears every line; any other value clears that one line.
        const qint32 firstLine = LngPara_ClearGyou == -1 ? 0 : LngPara_ClearGyou;
        const qint32 lastLine = LngPara_ClearGyou == -1 ? lines - 1 : LngPara_ClearGyou;
        TextArray* boxes = f_.meisaiBoxes(k);
        if (!boxes)
            return true;
        for (qint32 i = 0; i < list.Count; ++i) {
            qint32 from = 0;
            qint32 to = -1;
            Fnc_GetBuffNoToTextIndexNo(k, slipmodel::Meisai, i, from, to, 0);
            // Every box of the item gets the same text: it is cut and trimmed once.
            const QString text = common::Fnc_StrNullCut(initTextOf(list.Items[i]), common::TrimBoth);
            for (qint32 j = from; j <= to; ++j) {
                for (qint32 g = firstLine; g <= lastLine; ++g) {
                    const qint32 index = g * perLine + j;
                    // A new slip finds most boxes as the last one left them: the write of a text a box shows,
                    // within its length, only lowers the program-update flag and ends the box's undo.
                    if (!BlnPara_ChaneCheck && index >= 0 && index < boxes->count()) {
                        ui::TextBox& box = (*boxes)(index);
                        // Each character is counted as two bytes of maxLength, so a length of 10
                        // takes up to 5 characters; 0 means no limit.
                        if ((box.maxLength() == 0 || text.size() * 2 <= box.maxLength()) &&
                            sameText(box.shownText(), text)) {
                            f_.ProgramUpdateFlag[currentKind()] = false;
                            box.endUndoHistory();
                            continue;
                        }
                    }
                    writeMeisaiBox(*boxes, k, index, text, false, BlnPara_ChaneCheck);
                }
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_SetHead2_InitData() {
    try {
        // Kind 8 fills kind 7's header 2 items and boxes.
        const qint32 k = Fnc_GetDenpyouBuffKind(slipmodel::Head2);
        const slipmodel::ItemDefinitionList& list = slipmodel::state().Head2ItemLists[k];
        TextArray* boxes = f_.head2Boxes(k);
        if (!boxes)
            return true;
        for (qint32 i = 0; i < list.Count; ++i) {
            qint32 from = 0;
            qint32 to = -1;
            Fnc_GetBuffNoToTextIndexNo(k, slipmodel::Head2, i, from, to, 0);
            const QString text = initTextOf(list.Items[i]);
            for (qint32 b = from; b <= to; ++b)
                (*boxes)(b).setText(text);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool FieldEngine::Fnc_SearchRecodeKeyInsertMove3(qint16& IntPara_Kind, qint32& LngPara_StartPointer) {
    return fieldengine::Fnc_SearchRecodeKeyInsertMove3(IntPara_Kind, LngPara_StartPointer);
}

} // namespace fieldengine

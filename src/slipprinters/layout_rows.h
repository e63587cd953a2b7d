#pragma once

#include <QtGlobal>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>

// The vocabulary of the print forms' layout tables. Each form is described once, by one table that one
// interpreter (slip_layout.h) reads for three targets: paper (the slip printers), the print image and the
// print-fit check. A layout is three lists of rows (above the detail block, one detail line, below it) and a
// few constants. A row is one printed value: what is read (its value kind), where it goes, how Fnc_PrintItem
// treats it (pad width, decimals, zero flag, strike style and old text) and when it applies; then what the
// print image and the fit check do differently, as data of the same row.
//
// Rows are written with the builders below and refined with chained modifiers, for example
//
//     amount(Block::Detail, 6, 9, 2).at(63, 11.2f).zero(Zero::Line).zeroPrice()
//         .image(u"9999999.99").imageShift(0.2f).check(u"123456789.12")
//
// is the E format's unit price: an 8-byte amount turned into digits-only text 9 wide with 2 decimals,
// printed at column 63 of line 11.2 + 2n, blank when zero unless the line's zero flag is down, "0.0" for a
// printed zero; the print image draws it 0.2 column further right and shows "9999999.99" in sample mode; the
// fit check tries "123456789.12" in its place. A layout table's columns map onto the rows like this:
//   Print item        the builder's block and item (printAs() when the number is another item's)
//   Value printed     the builder (value kind), box(), date(), rule(), partner k, Place
//   Column, Line      at(); variant()/shift() for per-type positions, indirectAt() for the column taken when
//                     not printing straight from the buffer; detail rows give line n = 0
//   Width, Decimals   the builder's width and decimals, or pad() for text and date rows
//   Zero              zero(Zero::Yes / Line / Total); tested() marks the line's tested quantity,
//                     describes() a description text of the line, zeroPrice() the "0.0" rule
//   Strike            strikeColumn(j) with oldMarker() (default), oldDigits(), oldText(), oldCountMarker();
//                     strikeJob() with an old text; nothing for "-"
//   conditions        forTypes(), when(When::Indirect / Direct), style(StyleIs::...)
//   Image             image() its sample; imagePlain(), imageOld() and imageZeroAs() how sample and data are
//                     drawn; imageShift() its column where it is not paper's; imagePad(), imageZero() and
//                     imageStrikeColumn() where its arguments are not paper's
//   Fit check         check() the sample of the greatest printed width; checkByStyle() samples by date style;
//                     checkOld() the old text that strikes it; checkPad() a pad width that is not paper's
namespace slipprinters {

// Blocks of a slip as Fnc_GetPrintItemNo numbers them; Own is the own slip number (print item 0).
enum class Block : qint8 { Own = -1, Head1 = 0, Detail = 1, Footer = 2 };

enum class Value : quint8 {
    Text,         // box of the item, as stored (right-trimmed)
    Amount,       // the item's 8-byte amount as digits-only text (width, decimals)
    DigitsOfText, // the item's text as digits-only text; a text that is no number prints nothing
    Corrected,    // digits of the text, then Fnc_PrnZeroToBlank(flag(), digits, quantity())
    CheckDigitNo, // the header's number with check digit
    DateYear,     // year of a date field by the row's date rule and the form's date style
    DateMonth,    // characters 6 and 7 of the normalised date
    DateDay,      // characters 9 and 10
    WholeDate,    // the date in one value by the row's date rule
    SixDigitDate, // the whole date without "/": its last six characters
    PartnerLine,  // partner line k (1..P) of the layout's partner source
    SlipNoFirst,  // the own slip number's first four characters, at its place
    SlipNoSecond, // the rest from the fifth character
    CustomerCode, // from the customer master, only when not printing straight from the buffer
    GoodsCode,    // of line n from the goods master, likewise
    Title,        // the layout's title of the print form type
    DigitCells,   // digits of the text, character k at the k-th of the row's cell columns
};

// The date fields of the header: DenpyouDate(0..4) and Type4Date (the billing date).
enum class DateField : qint8 { Date0 = 0, Date1 = 1, Date2 = 2, Date3 = 3, Date4 = 4, Billing = 5 };

// How a date field prints by the form's date style (DPrintYmdKind).
enum class DateRule : quint8 {
    Era,       // 0 Western ("yy", "yyyy/mm/dd"), 1 era year ("ee", "ee/MM/DD"), other era letter ("gee", ...)
    EraYear,   // 0 Western, any other the era year, never the era letter
    SixStyles, // 0..5 the six styles (".../...", "･"-separated), other: the eight stored characters
};

// Conditions of a row.
enum class When : quint8 { Always, Indirect, Direct }; // BlnPara_DirectBuffPrint False / True
enum class StyleIs : quint8 { Any, ZeroOrOne, Other, Zero, NotZero };
enum class Place : quint8 { Head, Foot }; // own slip number rows: JisyaNoPosition 0 / 1

// The zero flag handed to Fnc_PrintItem.
enum class Zero : quint8 { No, Yes, Line, Total };

// The strike style: none, the line's style of a cancellation column, or the print job's style.
enum class Strike : quint8 { None, Column, Job };
// The old text that triggers the strike.
enum class Old : quint8 { None, Marker, CountMarker, Digits, Text };
// What tells Fnc_PrnZeroToBlank to apply to a corrected value.
enum class Flag : quint8 { LineAll, CountZero, Correction };

// A set of print form types 0..16.
using TypeSet = quint32;
constexpr TypeSet AllTypes = 0;
constexpr TypeSet types(std::initializer_list<int> list) {
    TypeSet set = 0;
    for (int t : list)
        set |= TypeSet(1) << t;
    return set;
}
constexpr bool inTypes(TypeSet set, qint32 type) {
    return set == AllTypes || (type >= 0 && type < 32 && (set >> type) & 1u);
}

constexpr float Keep = std::numeric_limits<float>::quiet_NaN();

// A position of a row for some print form types: an absolute column and line (Keep keeps the row's), or a
// column shift added in single precision.
struct Variant {
    TypeSet types = 0; // 0: no variant
    float column = Keep;
    float line = Keep;
    float columnShift = 0;
};

// The fit check's sample of a date row for one date style (AnyOtherStyle: every style not listed before it),
// and the column it is tried at where that is not the row's.
inline constexpr qint16 AnyOtherStyle = -1;
struct StyleSample {
    qint16 style = AnyOtherStyle;
    const char16_t* sample = u"";
    float column = Keep;
};

struct Row {
    Value value = Value::Text;
    Block block = Block::Head1;
    qint8 item = 0;
    qint8 boxNo = 0;
    Block printBlock = Block::Head1;
    qint8 printItem = 0;
    float column = 0;
    float line = 0;
    qint8 width = 0; // pad width; digits width of Amount, DigitsOfText, Corrected and DigitCells
    qint8 decimals = 0;
    Zero zeroFlag = Zero::No;
    bool testedQuantity = false;
    bool description = false;
    bool zeroPriceText = false;
    bool isQuantity = false; // Corrected: a quantity for Fnc_PrnZeroToBlank
    Flag flagSource = Flag::LineAll;
    qint8 flagIndex = 0;
    Strike strikeKind = Strike::None;
    qint8 strikeCol = 0;
    Old oldKind = Old::None;
    Block oldBlock = Block::Detail;
    qint8 oldItem = 0;
    qint8 oldBox = 0;
    qint8 oldWidth = 0;
    qint8 oldDecimals = 0;
    qint8 partner = 0; // PartnerLine k; CountMarker index for oldCountMarker
    DateField dateField = DateField::Date0;
    DateRule dateRule = DateRule::Era;
    StyleIs styleIs = StyleIs::Any;
    When whenIs = When::Always;
    Place place = Place::Head;
    TypeSet typeSet = AllTypes;
    std::array<Variant, 2> variants{};
    float indirectColumn = Keep;  // the column when not printing straight from the buffer
    const float* cells = nullptr; // DigitCells: the column of each character
    qint8 cellCount = 0;

    // --- The print image's columns ---
    const char16_t* sample = u"";        // what sample mode draws
    bool samplePlain = false;            // the sample drawn as it stands, not taken as the data would be
    const char16_t* sampleOld = nullptr; // the old text that strikes the sample through
    const char16_t* zeroText = nullptr;  // data mode: a corrected value that is a numeric zero drawn as this text
    float imageShiftAll = Keep;          // the image's column: the row's plus this, for every type ...
    TypeSet imageShiftTypes = 0;         // ... or plus imageShiftTyped for these types
    float imageShiftTyped = 0;
    std::optional<qint8> imageWidth; // the image's pad width and decimals where they are not paper's
    std::optional<qint8> imageDecimals;
    std::optional<Zero> imageZeroFlag;
    std::optional<qint8> imageStrikeCol; // the image strikes by this cancellation column where paper does not

    // --- The fit check's columns ---
    const char16_t* checkSample = u"";      // the sample of the greatest printed width
    const char16_t* checkOldText = nullptr; // not null: tried struck through (style 1) with this old text
    std::optional<qint8> checkPadWidth;     // a pad width that is not paper's
    const StyleSample* checkStyles = nullptr;
    qint8 checkStyleCount = 0;

    // --- Modifiers ---
    constexpr Row at(float c, float l) const {
        Row r = *this;
        r.column = c;
        r.line = l;
        return r;
    }
    constexpr Row box(int b) const {
        Row r = *this;
        r.boxNo = qint8(b);
        return r;
    }
    constexpr Row pad(int w, int d = 0) const {
        Row r = *this;
        r.width = qint8(w);
        r.decimals = qint8(d);
        return r;
    }
    constexpr Row zero(Zero z) const {
        Row r = *this;
        r.zeroFlag = z;
        return r;
    }
    constexpr Row tested() const {
        Row r = *this;
        r.testedQuantity = true;
        return r;
    }
    constexpr Row describes() const {
        Row r = *this;
        r.description = true;
        return r;
    }
    constexpr Row zeroPrice() const {
        Row r = *this;
        r.zeroPriceText = true;
        return r;
    }
    constexpr Row printAs(Block b, int i) const {
        Row r = *this;
        r.printBlock = b;
        r.printItem = qint8(i);
        return r;
    }
    constexpr Row flag(Flag f, int index = 0) const {
        Row r = *this;
        r.flagSource = f;
        r.flagIndex = qint8(index);
        return r;
    }
    constexpr Row date(DateField f) const {
        Row r = *this;
        r.dateField = f;
        return r;
    }
    constexpr Row rule(DateRule d) const {
        Row r = *this;
        r.dateRule = d;
        return r;
    }
    constexpr Row style(StyleIs s) const {
        Row r = *this;
        r.styleIs = s;
        return r;
    }
    constexpr Row when(When w) const {
        Row r = *this;
        r.whenIs = w;
        return r;
    }
    constexpr Row forTypes(TypeSet t) const {
        Row r = *this;
        r.typeSet = t;
        return r;
    }
    // The row's column and line for these print form types (Keep keeps one of them).
    constexpr Row variant(TypeSet t, float c, float l) const {
        Row r = *this;
        r.variants[r.variants[0].types ? 1 : 0] = Variant{t, c, l, 0};
        return r;
    }
    // The row's column plus a shift, added in single precision, for these print form types.
    constexpr Row shift(TypeSet t, float dc, float l = Keep) const {
        Row r = *this;
        r.variants[r.variants[0].types ? 1 : 0] = Variant{t, Keep, l, dc};
        return r;
    }
    // The row's column when not printing straight from the buffer, where a master code takes its place.
    constexpr Row indirectAt(float c) const {
        Row r = *this;
        r.indirectColumn = c;
        return r;
    }
    // Strike-through by the line's cancellation column j, with the line's marker as old text unless an
    // old...() modifier names another.
    constexpr Row strikeColumn(int j) const {
        Row r = *this;
        r.strikeKind = Strike::Column;
        r.strikeCol = qint8(j);
        r.oldKind = Old::Marker;
        return r;
    }
    // Strike-through with the print job's style; the old text comes from an old...() modifier.
    constexpr Row strikeJob() const {
        Row r = *this;
        r.strikeKind = Strike::Job;
        return r;
    }
    constexpr Row oldMarker() const {
        Row r = *this;
        r.oldKind = Old::Marker;
        return r;
    }
    constexpr Row oldCountMarker(int index) const {
        Row r = *this;
        r.oldKind = Old::CountMarker;
        r.partner = qint8(index);
        return r;
    }
    // The trimmed digits-only text of an item's text (of line n for the detail block).
    constexpr Row oldDigits(Block b, int i, int w, int d = 0, int bx = 0) const {
        Row r = *this;
        r.oldKind = Old::Digits;
        r.oldBlock = b;
        r.oldItem = qint8(i);
        r.oldWidth = qint8(w);
        r.oldDecimals = qint8(d);
        r.oldBox = qint8(bx);
        return r;
    }
    // An item's text as stored (right-trimmed).
    constexpr Row oldText(Block b, int i, int bx = 0) const {
        Row r = *this;
        r.oldKind = Old::Text;
        r.oldBlock = b;
        r.oldItem = qint8(i);
        r.oldBox = qint8(bx);
        return r;
    }
    constexpr Row noOldText() const {
        Row r = *this;
        r.oldKind = Old::None;
        return r;
    }

    // --- The print image ---
    // What sample mode draws in the row's place, taken as the row's data would be (digits-only for amounts).
    constexpr Row image(const char16_t* text) const {
        Row r = *this;
        r.sample = text;
        return r;
    }
    // The sample drawn as it stands.
    constexpr Row imagePlain() const {
        Row r = *this;
        r.samplePlain = true;
        return r;
    }
    // The old text that strikes the sample through, where the row's old text is another value.
    constexpr Row imageOld(const char16_t* text) const {
        Row r = *this;
        r.sampleOld = text;
        return r;
    }
    // Data mode draws a corrected value that is a numeric zero as this text ("0.0", "00").
    constexpr Row imageZeroAs(const char16_t* text) const {
        Row r = *this;
        r.zeroText = text;
        return r;
    }
    // The image draws the row dc columns right of its column (indirectAt() when not straight from the buffer),
    // added in single precision; without a shift for a type the image draws where paper prints.
    constexpr Row imageShift(float dc) const {
        Row r = *this;
        r.imageShiftAll = dc;
        return r;
    }
    // The same for these print form types, in place of a shift for every type.
    constexpr Row imageShift(TypeSet t, float dc) const {
        Row r = *this;
        r.imageShiftTypes = t;
        r.imageShiftTyped = dc;
        return r;
    }
    // The pad width (digits width) and decimals the image hands over.
    constexpr Row imagePad(int w, int d = 0) const {
        Row r = *this;
        r.imageWidth = qint8(w);
        r.imageDecimals = qint8(d);
        return r;
    }
    constexpr Row imageZero(Zero z) const {
        Row r = *this;
        r.imageZeroFlag = z;
        return r;
    }
    // The image strikes the row by the line's cancellation column j with the line's marker.
    constexpr Row imageStrikeColumn(int j) const {
        Row r = *this;
        r.imageStrikeCol = qint8(j);
        return r;
    }

    // --- The fit check ---
    // The sample of the greatest printed width, tried in the row's place.
    constexpr Row check(const char16_t* text) const {
        Row r = *this;
        r.checkSample = text;
        return r;
    }
    // The samples of a date row by the date style; a style the list does not hold takes check()'s sample.
    template <std::size_t N>
    constexpr Row checkByStyle(const std::array<StyleSample, N>& list) const {
        Row r = *this;
        r.checkStyles = list.data();
        r.checkStyleCount = qint8(N);
        return r;
    }
    // The sample is tried struck through (strike style 1) with this old text.
    constexpr Row checkOld(const char16_t* text) const {
        Row r = *this;
        r.checkOldText = text;
        return r;
    }
    constexpr Row checkPad(int w) const {
        Row r = *this;
        r.checkPadWidth = qint8(w);
        return r;
    }
};

// --- Builders: one per value kind ---
constexpr Row makeRow(Value v, Block b, int item) {
    Row r;
    r.value = v;
    r.block = b;
    r.item = qint8(item);
    r.printBlock = b;
    r.printItem = qint8(item);
    return r;
}
constexpr Row text(Block b, int item, int box = 0) {
    return makeRow(Value::Text, b, item).box(box);
}
constexpr Row amount(Block b, int item, int width, int decimals) {
    return makeRow(Value::Amount, b, item).pad(width, decimals);
}
constexpr Row digitsOfText(Block b, int item, int width, int decimals = 0) {
    return makeRow(Value::DigitsOfText, b, item).pad(width, decimals);
}
// A corrected value: its digits blanked by the zero-print setting when the flag is up.
constexpr Row corrected(Block b, int item, int width, int decimals, bool quantity) {
    Row r = makeRow(Value::Corrected, b, item).pad(width, decimals);
    r.isQuantity = quantity;
    return r;
}
// The number with check digit, under the print item of the kind's number-with-check-digit item.
constexpr Row checkDigitNo(int item) {
    return makeRow(Value::CheckDigitNo, Block::Head1, item);
}
constexpr Row dateYear(Block b, int item, DateField f) {
    return makeRow(Value::DateYear, b, item).date(f);
}
constexpr Row dateMonth(Block b, int item, DateField f) {
    return makeRow(Value::DateMonth, b, item).date(f).pad(2);
}
constexpr Row dateDay(Block b, int item, DateField f) {
    return makeRow(Value::DateDay, b, item).date(f).pad(2);
}
constexpr Row wholeDate(Block b, int item, DateField f) {
    return makeRow(Value::WholeDate, b, item).date(f);
}
constexpr Row sixDigitDate(Block b, int item, DateField f) {
    return makeRow(Value::SixDigitDate, b, item).date(f).rule(DateRule::EraYear);
}
// Partner line k under the print item of the kind's trading-partner item of header 1.
constexpr Row partnerLine(int item, int k) {
    Row r = makeRow(Value::PartnerLine, Block::Head1, item);
    r.partner = qint8(k);
    return r;
}
constexpr Row slipNoFirst(Place p) {
    Row r = makeRow(Value::SlipNoFirst, Block::Own, 0);
    r.place = p;
    return r;
}
constexpr Row slipNoSecond(Place p) {
    Row r = makeRow(Value::SlipNoSecond, Block::Own, 0);
    r.place = p;
    return r;
}
constexpr Row customerCode(int item) {
    return makeRow(Value::CustomerCode, Block::Head1, item).when(When::Indirect);
}
constexpr Row goodsCode(int item) {
    return makeRow(Value::GoodsCode, Block::Detail, item).when(When::Indirect);
}
constexpr Row title(Block b, int item) {
    return makeRow(Value::Title, b, item);
}
// Digits of the item's text (width, decimals), one character per cell at the given columns.
template <std::size_t N>
constexpr Row digitCells(Block b, int item, int width, int decimals, const std::array<float, N>& columns) {
    Row r = makeRow(Value::DigitCells, b, item).pad(width, decimals);
    r.cells = columns.data();
    r.cellCount = qint8(N);
    return r;
}

// The columns of N cells, the first at first and each next one step further. A column is worked out in double
// precision and held in single precision, as a computed grid position is.
template <std::size_t N>
constexpr std::array<float, N> cellRun(double first, double step) {
    std::array<float, N> columns{};
    for (std::size_t k = 0; k < N; ++k)
        columns[k] = float(first + step * double(k));
    return columns;
}

// The title printed for a print form type.
struct TitleEntry {
    qint32 type;
    const char16_t* text;
};

// How the lines of a layout are struck through.
enum class StrikeRule : quint8 {
    None,              // no cancellation columns
    CorrectedQuantity, // one corrected quantity per line decides: not empty strikes, 0 is all mode
    CorrectedCounts,   // three corrected counts; any numeric one strikes, any zero one is all mode
};

struct LayoutTable {
    qint32 kind = 0;            // the slip kind whose item tables are read
    TypeSet types = 0;          // the print form types the layout serves
    qint32 checkOtherType = 0;  // the type whose rows the fit check tries for a type the layout does not serve
    qint8 partnerItem = 0;      // the trading-partner item of header 1
    qint8 partnerLines = 0;     // P
    qint8 detailLines = 0;      // L
    TypeSet moreLinesTypes = 0; // print form types with another number of lines
    qint8 moreLines = 0;
    StrikeRule strike = StrikeRule::None;
    // CorrectedQuantity: the item (box) read as digits-only text of this width and decimals.
    qint8 correctedItem = 0;
    qint8 correctedBox = 0;
    qint8 correctedWidth = 0;
    qint8 correctedDecimals = 0;
    // CorrectedCounts: the three count items, read as text.
    std::array<qint8, 3> countItems{};
    // Cancellation columns read from CancelLineTableOne / CancelLineTableAll.
    qint8 cancelFirst = 0;
    qint8 cancelLast = -1;
    std::span<const Row> above;
    std::span<const Row> detail;
    std::span<const Row> below;
    std::span<const TitleEntry> titles;
};

} // namespace slipprinters

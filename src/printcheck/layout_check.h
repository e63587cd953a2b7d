#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <limits>
#include <span>

// The layout checks: one fixed sequence of rows per slip printer layout, each row a sample text of an item's
// greatest printed width at the column and line where the slip printer puts the item. The rows are tested in
// order with the fit test; the first that does not fit ends the check with a message naming its item. One
// routine (runLayoutCheck) reads every layout; the ten entry points choose the table.
namespace printcheck {

// Blocks as the print item numbers count them; Own is the own slip number (print item 0).
enum class Part : qint8 { Own = -1, Head1 = 0, Detail = 1, Footer = 2 };

// Own slip number rows: tested only when JisyaNoPosition of the print setting is 0 (Head) or 1 (Foot).
enum class Place : quint8 { Any, Head, Foot };

// A set of print form types 0..16; AllTypes is every type.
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

// A row's place for some print form types: another column and line (Keep keeps the row's), then a line
// shift added in single precision.
struct Variant {
    TypeSet types = 0; // 0: no variant
    float column = Keep;
    float line = Keep;
    float lineShift = 0;
};

// The sample of a date row for one date style (AnyOtherStyle: every style not listed before it). A Keep column
// keeps the row's; pad -1 keeps the row's pad width.
inline constexpr qint16 AnyOtherStyle = -1;
struct StyleSample {
    qint16 style = AnyOtherStyle;
    const char16_t* sample = u"";
    float column = Keep;
    qint8 pad = -1;
};

// The sample of a row for one print form type (AnyOtherType: every type not listed before it).
inline constexpr qint32 AnyOtherType = -1;
struct TypeSample {
    qint32 type = AnyOtherType;
    const char16_t* sample = u"";
};

struct CheckRow {
    Part part = Part::Head1;
    qint8 item = 0; // the item number in its block's item definition list; 0 for the own slip number
    const char16_t* sample = u"";
    float column = 0;
    float line = 0; // detail rows: the line of detail line 0
    qint8 pad = 0;
    qint8 decimals = 0;
    bool zero = false;
    const char16_t* oldText = nullptr; // not null: strike style 1 with this old text
    Place place = Place::Any;
    TypeSet typeSet = AllTypes;
    std::array<Variant, 2> variants{};
    const StyleSample* styles = nullptr; // date rows: the samples by date style
    qint8 styleCount = 0;
    const TypeSample* typeSamples = nullptr; // rows whose sample follows the print form type
    qint8 typeSampleCount = 0;

    constexpr CheckRow at(float c, float l) const {
        return with([&](CheckRow& r) { r.column = c, r.line = l; });
    }
    constexpr CheckRow padded(int width, int decimalPlaces = 0) const {
        return with([&](CheckRow& r) { r.pad = qint8(width), r.decimals = qint8(decimalPlaces); });
    }
    constexpr CheckRow zeroFlag() const {
        return with([](CheckRow& r) { r.zero = true; });
    }
    constexpr CheckRow strike(const char16_t* old) const {
        return with([&](CheckRow& r) { r.oldText = old; });
    }
    constexpr CheckRow onlyFor(TypeSet t) const {
        return with([&](CheckRow& r) { r.typeSet = t; });
    }
    // Another column and line for these types (Keep keeps one of them).
    constexpr CheckRow variant(TypeSet t, float c, float l) const {
        return with([&](CheckRow& r) { r.variants[r.variants[0].types ? 1 : 0] = Variant{t, c, l, 0}; });
    }
    // The line moved by a shift for these types.
    constexpr CheckRow shift(TypeSet t, float dl) const {
        return with([&](CheckRow& r) { r.variants[r.variants[0].types ? 1 : 0] = Variant{t, Keep, Keep, dl}; });
    }
    template <std::size_t N>
    constexpr CheckRow byStyle(const std::array<StyleSample, N>& list) const {
        return with([&](CheckRow& r) { r.styles = list.data(), r.styleCount = qint8(N); });
    }
    template <std::size_t N>
    constexpr CheckRow byType(const std::array<TypeSample, N>& list) const {
        return with([&](CheckRow& r) { r.typeSamples = list.data(), r.typeSampleCount = qint8(N); });
    }

private:
    template <typename Change>
    constexpr CheckRow with(Change change) const {
        CheckRow r = *this;
        change(r);
        return r;
    }
};

constexpr CheckRow row(Part part, int item, const char16_t* sample) {
    CheckRow r;
    r.part = part;
    r.item = qint8(item);
    r.sample = sample;
    return r;
}
// A half of the own slip number: "9999" on its line.
constexpr CheckRow ownSlipNo(Place place) {
    CheckRow r = row(Part::Own, 0, u"9999");
    r.place = place;
    return r;
}

struct CheckLayout {
    qint32 kind = 0; // the slip kind whose item titles name a failed row
    std::span<const CheckRow> above;
    std::span<const CheckRow> detail; // detail line n: every row at its line + 2n
    std::span<const CheckRow> below;
    qint8 detailLines = 0;
    TypeSet moreLinesTypes = 0; // print form types with another number of detail lines
    qint8 moreLines = 0;
};

// The title of a failed own slip number row.
inline const QString OwnSlipNoTitle = QStringLiteral("自社伝票№");
// The message of a row that does not fit.
QString notFitMessage(const QString& title);
// The message of a check that a run-time failure ended before it could answer.
extern const QString CheckFailedMessage;

// The skeleton shared by every layout: pattern -1 is the current printer pattern. True when every tested row
// fits (message empty); False with the message of the first row that does not, or with CheckFailedMessage
// when a failure ends the check.
bool runLayoutCheck(const CheckLayout& layout, qint32 lngPara_PrintDenpyou, QString& strPara_Message,
                    qint16 intPara_PrinterPattern);

// The layout checks of the forms, each for the print form types of its slip printer.
bool Fnc_CheckDenpyouData_0(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_2(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_7(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_8(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_9(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_10(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_11(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_12(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_13(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
bool Fnc_CheckDenpyouData_14(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);

// The layout of a print form type; null for a type without a layout check.
const CheckLayout* layoutOf(qint32 printDenpyou);
// Runs the layout check of the print form type; False with CheckFailedMessage for a type without one.
bool checkLayoutOf(qint32 printDenpyou, QString& message, qint16 printerPattern);

// The tables of the forms.
const CheckLayout& deptStoreLayout();     // 0, 1, 3, 4, 5, 15
const CheckLayout& deptSixLineLayout();   // 2, 6
const CheckLayout& deptType2Layout();     // 7
const CheckLayout& furnitureLayout();     // 8
const CheckLayout& confectioneryLayout(); // 9
const CheckLayout& crossIndustryLayout(); // 10
const CheckLayout& cFormatLayout();       // 11
const CheckLayout& eFormatLayout();       // 12
const CheckLayout& sports1Layout();       // 13
const CheckLayout& sports2Layout();       // 14

} // namespace printcheck

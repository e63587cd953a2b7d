/*
 * Builds the texts of the print position dialog's item list. Row names come from the slip model's
 * item definitions for the type's slip kind, with a few titles replaced according to block and
 * type range. Each row is a fixed-width name column followed by the X and Y offset columns, all
 * measured in bytes of the Shift-JIS form. dateStyleNames chooses the date style list by print
 * form type.
 */
#include "printing/print_position_rows.h"

#include "common/text/sjis_text.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

namespace printing {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kNameBytes = 34;
constexpr int kOffsetBytes = 7;

// Titles that the list shows under another name: (block, title, shown as, first type, last type).
struct RenamedTitle {
    int block;
    const char16_t* title;
    const char16_t* shownAs;
    int firstType;
    int lastType;
};
// Most entries replace a title with the no-item name, so such a row reads like row 0. The tax-kind
// entry applies only to type 15.
const RenamedTitle kRenamedTitles[] = {
    {0, u"得意先№", u"項目指定なし", 0, 16},     {0, u"種別(右)", u"項目指定なし", 0, 6},
    {0, u"仕入伝票種類", u"項目指定なし", 0, 6}, {0, u"税種", u"種別(左)", 15, 15},
    {1, u"商品№", u"項目指定なし", 0, 16},       {2, u"請求日", u"項目指定なし", 0, 16},
};

QString shownName(int block, const QString& title, qint32 type) {
    for (const RenamedTitle& r : kRenamedTitles) {
        // A match needs the block, the exact title as cut and trimmed by appendTitles, and a type
        // within the inclusive range; the first matching entry wins.
        if (r.block == block && title == QString::fromUtf16(r.title) && type >= r.firstType && type <= r.lastType)
            return QString::fromUtf16(r.shownAs);
    }
    return title;
}

void appendTitles(QStringList& rows, const slipmodel::ItemDefinitionList& list, int block, qint32 type) {
    for (int i = 0; i < list.Count; ++i)
        rows.append(shownName(block, common::Fnc_StrNullCut(list.Items[i].ItemTitle, common::TrimBoth), type));
}

} // namespace

QString noItemRowName() {
    return u"項目指定なし"_s;
}

QStringList printItemRowNames(qint32 PrintDenpyou) {
    const qint32 kind = slipmodel::printDenpyouKindOf(PrintDenpyou);
    if (kind < 0)
        return {};
    const slipmodel::SlipModelState& s = slipmodel::state();
    const qint32 headerKind = kind == 8 ? 7 : kind;
    // Row 0 is the no-item name, so the first header-1 title lands on row 1.
    QStringList rows{noItemRowName()};
    appendTitles(rows, s.Head1ItemLists[headerKind], 0, PrintDenpyou);
    appendTitles(rows, s.MeisaiItemLists[kind], 1, PrintDenpyou);
    appendTitles(rows, s.Head2ItemLists[headerKind], 2, PrintDenpyou);
    return rows;
}

QStringList dateStyleNames(qint32 PrintDenpyou) {
    switch (PrintDenpyou) {
    case 7:
    case 9:
        return {u"西暦 YYYY/MM/DD"_s, u"和暦  YY/MM/DD"_s, u"和暦 HYY/MM/DD"_s,
                u"西暦 YYYY･MM･DD"_s, u"和暦  YY･MM･DD"_s, u"和暦 HYY･MM･DD"_s};
    case 8:
    case 10:
        return {u"西暦 YYMMDD"_s, u"和暦 YYMMDD"_s};
    case 13:
    case 14:
        return {u"西暦 YYYY/MM/DD"_s, u"和暦  YY/MM/DD"_s, u"和暦 HYY/MM/DD"_s};
    default:
        return {u"西暦  YY MM DD"_s, u"和暦  YY MM DD"_s, u"和暦 HYY MM DD"_s};
    }
}

QString rowNamePart(const QString& name) {
    QString part;
    // Blanks are appended before the cut, so a short name is padded to 34 bytes and a long one is
    // cut at 34.
    common::Fnc_AnsiLeftB(name + platform::vb::Space(kNameBytes), kNameBytes, part);
    return part;
}

QString alignedOffset(const QString& formatted) {
    QString part;
    common::Fnc_AnsiRightB(platform::vb::Space(kOffsetBytes) + formatted, kOffsetBytes, part);
    return part;
}

QString rowOffsetPart(const QString& offsetText) {
    // For example, "12" is formatted as "12.0" and aligned as "   12.0"; a text such as "-" is
    // aligned as it stands.
    return alignedOffset(platform::vb::IsNumeric(offsetText)
                             ? platform::vb::Format(platform::vb::CDbl(offsetText), u"####0.0"_s)
                             : offsetText);
}

QString rowText(const QString& namePart, const QString& xText, const QString& yText) {
    // With full columns a row is 34 + 7 + 3 + 7 = 51 bytes wide.
    return namePart + rowOffsetPart(xText) + u"   "_s + rowOffsetPart(yText);
}

} // namespace printing

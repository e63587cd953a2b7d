// The fixed facts of the slip catalogue: form names, kinds and sub-types, lines, paper and blank-form sizes.
#include "slipmodel/tables/slip_catalogue_tables.h"

#include "platform/vb/conversion.h"

#include <algorithm>
#include <array>

namespace slipmodel {

namespace {

// The sub-type of a form that its slip kind does not choose by a sub-type: any sub-type gives it.
constexpr qint32 AnySubType = -1;

// One row of the print form catalogue; a form's type number is its index in kPrintForms.
struct PrintFormRow {
    const char16_t* name;
    qint32 kind;
    qint32 subType; // the department-store sub-type digit that chooses the form among its kind's, or AnySubType
    qint16 linesPrinted;
    float paperWidth;
    float paperHeight;
    int imageWidth;
    int imageHeight;
};

// Print form types 0..15.
constexpr std::array<PrintFormRow, 16> kPrintForms = {{
    {u"百貨店統一伝票仕入伝票買取5行 (H-01)", 0, 0, 5, 10, 5, 960, 480},
    {u"百貨店統一伝票仕入伝票委託5行 (H -02)", 0, 1, 5, 10, 5, 960, 481},
    {u"百貨店統一伝票仕入伝票委託6行 (H -04)", 0, 2, 6, 11, 5, 1056, 482},
    {u"百貨店統一伝票仕入伝票買取5行外税文字なし (H -05)", 0, 3, 5, 10, 5, 960, 481},
    {u"百貨店統一伝票仕入伝票委託5行外税文字なし (H -06)", 0, 4, 5, 10, 5, 960, 480},
    {u"百貨店統一伝票仕入伝票買取5行外税文字あり (H -07)", 0, 5, 5, 10, 5, 960, 483},
    {u"百貨店統一伝票仕入伝票買取6行", 0, 6, 6, 11, 5, 1056, 480},
    {u"百貨店統一伝票仕入伝票タイプ用2型", 1, AnySubType, 8, 12, 6, 1152, 576},
    {u"家具統一伝票", 2, AnySubType, 6, 11, 5, 1056, 482},
    {u"菓子統一伝票 (新タイプ)", 3, AnySubType, 6, 12, 5, 1152, 483},
    {u"業際統一伝票", 4, AnySubType, 8, 12, 5, 1152, 480},
    {u"統一伝票C様式", 5, AnySubType, 6, 11, 5, 1056, 481},
    {u"統一伝票E様式4枚,5枚 (家電NB03)", 6, AnySubType, 6, 10, 5, 960, 479},
    {u"スポーツ用品統一伝票1型", 7, AnySubType, 8, 12, 5, 1152, 480},
    {u"スポーツ用品統一伝票2型", 8, AnySubType, 8, 12, 5, 1152, 480},
    {u"百貨店統一伝票仕入伝票6行", 0, 7, 6, 10, 5, 960, 480},
}};

// The names of slip kinds 0..8 (their shapes: kKindShapes).
constexpr std::array<const char16_t*, 9> kKindNames = {{
    u"百貨店 [仕入伝票]",
    u"百貨店 [仕入伝票(タイプ用Ⅱ型)]",
    u"家具統一伝票",
    u"菓子統一伝票",
    u"業際統一伝票",
    u"統一伝票C様式",
    u"統一伝票E様式",
    u"スポーツ用品統一伝票Ⅰ型",
    u"スポーツ用品統一伝票Ⅱ型",
}};

// This edition: the E format only.
constexpr std::array<bool, 9> kEditionKinds = {false, false, false, false, false, false, true, false, false};

// Valid form type numbers are the indices of kPrintForms, 0..15.
bool isForm(int t) {
    return t >= 0 && t < static_cast<int>(kPrintForms.size());
}

// Kinds are bounded by kKindShapes, whose nine rows match kKindNames and kEditionKinds in length.
bool isKind(int k) {
    return k >= 0 && k < static_cast<int>(kKindShapes.size());
}

} // namespace

QString printDenpyouNameOf(int PrintDenpyou) {
    return isForm(PrintDenpyou) ? QString::fromUtf16(kPrintForms[static_cast<std::size_t>(PrintDenpyou)].name)
                                : QString();
}

qint32 printDenpyouKindOf(int PrintDenpyou) {
    return isForm(PrintDenpyou) ? kPrintForms[static_cast<std::size_t>(PrintDenpyou)].kind : -1;
}

QString subTypeDigitOf(qint32 PrintDenpyou) {
    if (!isForm(PrintDenpyou))
        return QString();
    const qint32 subType = kPrintForms[static_cast<std::size_t>(PrintDenpyou)].subType;
    // Forms chosen by kind alone give empty text; for example, type 15 gives "7" and type 8 gives
    // empty.
    return subType == AnySubType ? QString() : QString::number(subType);
}

qint32 Fnc_GetPrintDenpyou(qint32 DenpyouKind, qint32 SubType) {
    // The first matching row wins. Kind 0 with sub-type 2 reaches type 2, and kind 3 reaches type
    // 9 whatever the sub-type.
    for (std::size_t t = 0; t < kPrintForms.size(); ++t) {
        const PrintFormRow& form = kPrintForms[t];
        if (form.kind == DenpyouKind && (form.subType == AnySubType || form.subType == SubType))
            return static_cast<qint32>(t);
    }
    // Kind 0 with an unlisted sub-type, such as 9, and any unknown kind both fall back to type 0.
    return 0;
}

int denpyouImagePixelWidth(int PrintDenpyou) {
    return isForm(PrintDenpyou) ? kPrintForms[static_cast<std::size_t>(PrintDenpyou)].imageWidth : 0;
}

int denpyouImagePixelHeight(int PrintDenpyou) {
    return isForm(PrintDenpyou) ? kPrintForms[static_cast<std::size_t>(PrintDenpyou)].imageHeight : 0;
}

qint16 printDenpyouLinesOf(int PrintDenpyou) {
    return isForm(PrintDenpyou) ? kPrintForms[static_cast<std::size_t>(PrintDenpyou)].linesPrinted : 0;
}

// Out of range, width and height are left unchanged.
bool printDenpyouPaperOf(int PrintDenpyou, float& width, float& height) {
    if (!isForm(PrintDenpyou))
        return false;
    width = kPrintForms[static_cast<std::size_t>(PrintDenpyou)].paperWidth;
    height = kPrintForms[static_cast<std::size_t>(PrintDenpyou)].paperHeight;
    return true;
}

QString denpyouKindNameOf(int DenpyouKind) {
    return isKind(DenpyouKind) ? QString::fromUtf16(kKindNames[static_cast<std::size_t>(DenpyouKind)]) : QString();
}

qint32 meisaiGyouMaxOf(int DenpyouKind) {
    return isKind(DenpyouKind) ? kKindShapes[static_cast<std::size_t>(DenpyouKind)].lines : 0;
}

qint32 meisaiFieldsPerLine(qint32 DenpyouKind) {
    return isKind(DenpyouKind) ? kKindShapes[static_cast<std::size_t>(DenpyouKind)].fieldsPerLine : 0;
}

// The fixed table enables only kind 6; kinds out of range give false.
bool editionEnablesKind(int DenpyouKind) {
    return isKind(DenpyouKind) && kEditionKinds[static_cast<std::size_t>(DenpyouKind)];
}

qint32 kindOfPrintDenpyou(qint32 PrintDenpyou) {
    // Clamps the -1 of an unknown form to kind 0; for example, type 20 gives 0.
    return std::max(printDenpyouKindOf(PrintDenpyou), qint32(0));
}

std::optional<qint16> subTypeOfText(const QString& text) {
    // IsNumeric is tested first, so CInt only sees numeric text; the overflow error for a number
    // beyond an Integer comes from CInt.
    if (!platform::vb::IsNumeric(text))
        return std::nullopt;
    return platform::vb::CInt(text);
}

} // namespace slipmodel

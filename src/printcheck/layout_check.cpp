#include "printcheck/layout_check.h"

#include "common/sjis_text.h"
#include "platform/vb/runtime_error.h"
#include "printcheck/fit_check.h"
#include "printing/print_item_numbers.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"

#include <cmath>
#include <exception>
#include <optional>

namespace printcheck {

const QString CheckFailedMessage = QStringLiteral("印刷設定の確認中にエラーが発生しました。");

QString notFitMessage(const QString& title) {
    return QStringLiteral("「") + title + QStringLiteral("」が正常に印刷できません。");
}

namespace {

QString titleOf(qint32 kind, Part part, int item) {
    if (part == Part::Own)
        return OwnSlipNoTitle;
    const slipmodel::SlipModelState& model = slipmodel::state();
    const slipmodel::ItemDefinitionList& list = part == Part::Head1    ? model.Head1ItemLists[kind]
                                                : part == Part::Detail ? model.MeisaiItemLists[kind]
                                                                       : model.Head2ItemLists[kind];
    return common::Fnc_StrNullCut(list.Items[item].ItemTitle, common::TrimBoth);
}

// One check in progress: the print form type under test, the pattern, and what its rows read once.
class Walk {
public:
    Walk(const CheckLayout& layout, qint32 type)
        : layout_(layout)
        , type_(type)
        , itemType_(printing::state().PrnPrintDenpyou)
        , pattern_(state().PrnCheckPattern) {}

    // The row of detail line n (-1 outside the detail block); false when it does not fit.
    bool test(const CheckRow& row, int n) {
        if (!inTypes(row.typeSet, itemType_))
            return true;
        if (row.place != Place::Any) {
            if (!jisyaNoPosition_)
                jisyaNoPosition_ = slipmodel::state().DenpyouPrintInfo(pattern_, type_).JisyaNoPosition;
            if (*jisyaNoPosition_ != (row.place == Place::Head ? 0 : 1))
                return true;
        }
        float column = row.column;
        float line = row.line;
        for (const Variant& v : row.variants) {
            if (v.types == 0 || !inTypes(v.types, itemType_))
                continue;
            if (!std::isnan(v.column))
                column = v.column;
            if (!std::isnan(v.line))
                line = v.line;
            line += v.lineShift;
        }
        if (n >= 0)
            line = float(double(line) + 2.0 * n);

        QString sample = QString::fromUtf16(row.sample);
        qint16 pad = row.pad;
        if (row.styleCount > 0) {
            const qint16 style = printing::state().Positions.DPrintYmdKind(pattern_, itemType_);
            for (const StyleSample& s : std::span(row.styles, std::size_t(row.styleCount))) {
                if (s.style != style && s.style != AnyOtherStyle)
                    continue;
                sample = QString::fromUtf16(s.sample);
                if (!std::isnan(s.column))
                    column = s.column;
                if (s.pad >= 0)
                    pad = s.pad;
                break;
            }
        }
        for (const TypeSample& s : std::span(row.typeSamples, std::size_t(row.typeSampleCount))) {
            if (s.type == itemType_ || s.type == AnyOtherType) {
                sample = QString::fromUtf16(s.sample);
                break;
            }
        }

        const qint16 printItem = printing::Fnc_GetPrintItemNo(type_, qint32(row.part), row.item);
        const bool strike = row.oldText != nullptr;
        return Fnc_CheckItem(sample, column, line, printItem, strike ? 1 : 0,
                             strike ? QString::fromUtf16(row.oldText) : QString(), pad, row.decimals, row.zero);
    }

    int detailLines() const {
        return inTypes(layout_.moreLinesTypes, itemType_) && layout_.moreLinesTypes != 0 ? layout_.moreLines
                                                                                         : layout_.detailLines;
    }

private:
    const CheckLayout& layout_;
    qint32 type_;
    qint32 itemType_;
    qint32 pattern_;
    std::optional<qint32> jisyaNoPosition_;
};

} // namespace

bool runLayoutCheck(const CheckLayout& layout, qint32 lngPara_PrintDenpyou, QString& strPara_Message,
                    qint16 intPara_PrinterPattern) {
    strPara_Message.clear();
    try {
        const qint16 pattern =
            intPara_PrinterPattern == -1 ? slipmodel::state().NowPrinterPattern : intPara_PrinterPattern;
        // A pattern outside the tables would fail every row's lookups and name the first row's item.
        if (pattern < 0 || pattern > 10)
            platform::vb::raise(platform::vb::ErrSubscript);
        state().PrnCheckPattern = pattern;
        printing::state().PrnWPitchDenom = 10.0f;
        printing::state().PrnHPitchDenom = 6.0f;

        Walk walk(layout, lngPara_PrintDenpyou);
        const CheckRow* failed = nullptr;
        const auto run = [&](std::span<const CheckRow> rows, int n) {
            for (const CheckRow& row : rows) {
                if (!walk.test(row, n)) {
                    failed = &row;
                    return false;
                }
            }
            return true;
        };
        bool fits = run(layout.above, -1);
        for (int n = 0; fits && n < walk.detailLines(); ++n)
            fits = run(layout.detail, n);
        fits = fits && run(layout.below, -1);
        if (fits)
            return true;
        strPara_Message = notFitMessage(titleOf(layout.kind, failed->part, failed->item));
        return false;
    } catch (const std::exception&) {
        strPara_Message = CheckFailedMessage;
        return false;
    }
}

} // namespace printcheck

namespace printcheck {

const CheckLayout* layoutOf(qint32 printDenpyou) {
    switch (printDenpyou) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 15:
        return &deptStoreLayout();
    case 2:
    case 6:
        return &deptSixLineLayout();
    case 7:
        return &deptType2Layout();
    case 8:
        return &furnitureLayout();
    case 9:
        return &confectioneryLayout();
    case 10:
        return &crossIndustryLayout();
    case 11:
        return &cFormatLayout();
    case 12:
        return &eFormatLayout();
    case 13:
        return &sports1Layout();
    case 14:
        return &sports2Layout();
    default:
        return nullptr;
    }
}

bool checkLayoutOf(qint32 printDenpyou, QString& message, qint16 printerPattern) {
    const CheckLayout* layout = layoutOf(printDenpyou);
    if (!layout) {
        message = CheckFailedMessage;
        return false;
    }
    return runLayoutCheck(*layout, printDenpyou, message, printerPattern);
}

} // namespace printcheck

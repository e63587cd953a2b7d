#pragma once

// A slip of the E format built at function level through the slip model's item positions, the print settings
// and print positions it prints with, for the tests and benchmarks of the print road.

#include "platform/vb/currency.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_records.h"
#include "slipmodel/slipmodel_state.h"

#include <QString>
#include <stdexcept>

namespace printfixture {

using platform::vb::Currency;
using slipmodel::SlipBuffer;

inline constexpr qint32 EFormatType = 12;
inline constexpr qint32 EFormatKind = 6;

// The slip model of this edition (kind 6 enabled) with its standard item definitions and item positions.
inline void setUpSlipModel() {
    slipmodel::resetState();
    if (slipmodel::Fnc_InitDenpyouKind() != EFormatKind || !slipmodel::Fnc_SetStdItemInfo() ||
        !slipmodel::Fnc_SetDenpyouDataPos() || !slipmodel::Fnc_SetItemStartPos())
        throw std::runtime_error("slip model set-up failed");
}

// Print positions without offsets, with the default print flags of every print form type.
inline void setUpPrintPositions() {
    printing::resetState();
    printing::PrintPositionTables& t = printing::state().Positions;
    for (int p = 0; p <= 10; ++p) {
        for (int type = 0; type <= 16; ++type) {
            for (int i = 0; i <= 100; ++i)
                t.DPrintOk(p, type, i) = printing::defaultPrintOk(type, i) ? -1 : 0;
        }
    }
}

// The print setting (pattern, type): printer, font and, when width and height are given, a custom paper.
inline void setPrintSetting(int pattern, qint32 type, const QString& printer, const QString& font, float fontSize,
                            float paperWidth = 0, float paperHeight = 0) {
    slipmodel::DenpyouPrintInfoRecord& r = slipmodel::state().DenpyouPrintInfo(pattern, type);
    r.PrinterName = slipmodel::fixedString(printer, slipmodel::DenpyouPrintInfoRecord::NameWidth);
    r.FontName = slipmodel::fixedString(font, slipmodel::DenpyouPrintInfoRecord::NameWidth);
    r.FontSize = fontSize;
    r.UsePaperSize = paperWidth > 0 ? -1 : 0;
    r.PaperWidth = paperWidth;
    r.PaperHeight = paperHeight;
}

inline void setPartnerNames(int pattern, qint32 type, const QStringList& names) {
    slipmodel::DenpyouPrintInfoRecord& r = slipmodel::state().DenpyouPrintInfo(pattern, type);
    for (int k = 0; k < slipmodel::DenpyouPrintInfoRecord::PartnerLines; ++k)
        r.TorihikisakiName[std::size_t(k)] =
            slipmodel::fixedString(names.value(k), slipmodel::DenpyouPrintInfoRecord::PartnerWidth);
}

// A blank slip of the E format: the header record and the kind's six detail lines.
inline SlipBuffer blankSlip(qint16 type = EFormatType) {
    SlipBuffer slip;
    slip.Head.DenpyouKind = quint8(slipmodel::kindOfPrintDenpyou(type));
    slip.Head.PrintDenpyou = type;
    slip.Meisai.redim(0, slipmodel::meisaiGyouMaxOf(slipmodel::kindOfPrintDenpyou(type)) - 1);
    return slip;
}

inline const slipmodel::ItemDefinition& itemOf(qint32 kind, slipmodel::HeadKind block, int item) {
    slipmodel::SlipModelState& s = slipmodel::state();
    const slipmodel::ItemDefinitionList& list = block == slipmodel::Head1    ? s.Head1ItemLists[kind]
                                                : block == slipmodel::Meisai ? s.MeisaiItemLists[kind]
                                                                             : s.Head2ItemLists[kind];
    return list.Items[item];
}

// Stores a text item's box where the slip model's item positions put it.
inline void setText(SlipBuffer& slip, slipmodel::HeadKind block, int line, int item, int box, const QString& text) {
    const qint32 kind = slip.Head.DenpyouKind;
    const qint16 slot = slipmodel::Fnc_GetItemStartPos(slip.Head.PrintDenpyou, block, qint16(item), qint16(box));
    const int width = itemOf(kind, block, item).ByteWidth;
    if (block == slipmodel::Meisai)
        slipmodel::writePackedText(slip.Meisai[line].MeisaiData, slipmodel::meisaiDataOffset(kind, slot), width, text);
    else
        slipmodel::writePackedText(slip.Head.HeadData, slipmodel::headDataOffset(kind, slot), width, text);
}

inline void setAmount(SlipBuffer& slip, slipmodel::HeadKind block, int line, int item, const QString& value) {
    const qint32 kind = slip.Head.DenpyouKind;
    const qint16 slot = slipmodel::Fnc_GetItemStartPos(slip.Head.PrintDenpyou, block, qint16(item), 0);
    const Currency amount = Currency::parse(value);
    if (block == slipmodel::Meisai)
        slipmodel::writePackedCurrency(slip.Meisai[line].MeisaiData, slipmodel::meisaiDataOffset(kind, slot), amount);
    else
        slipmodel::writePackedCurrency(slip.Head.HeadData, slipmodel::headDataOffset(kind, slot), amount);
}

// The fixed E-format slip of the print road's tests: every header and footer item, four filled detail lines
// (a full line; a goods name with a quantity and zero prices; a quantity and zero prices without a
// description; a whole unit price with a zero quantity) and two empty ones.
inline SlipBuffer eFormatSlip() {
    using slipmodel::Head1;
    using slipmodel::Head2;
    using slipmodel::Meisai;
    SlipBuffer slip = blankSlip();
    setText(slip, Head1, 0, 0, 0, QStringLiteral("C001"));          // コード
    setText(slip, Head1, 0, 1, 0, QStringLiteral("ﾃｽﾄ商事"));       // 得意先
    setText(slip, Head1, 0, 2, 0, QStringLiteral("東京都港区1-2")); // 納品場所
    setText(slip, Head1, 0, 2, 1, QStringLiteral("ABCビル"));
    setText(slip, Head1, 0, 2, 3, QStringLiteral("TEL 03-1234"));
    setText(slip, Head1, 0, 3, 0, QStringLiteral("987654")); // 取引先コード
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");   // 出荷日
    setText(slip, Head1, 0, 5, 0, QStringLiteral("ｸｲﾙﾛﾘｰ")); // 取引先
    setText(slip, Head1, 0, 5, 1, QStringLiteral("営業部"));
    setText(slip, Head1, 0, 6, 0, QStringLiteral("02"));                            // 請求月
    setText(slip, Head1, 0, 7, 0, QStringLiteral("ﾔﾏﾀﾞ"));                          // 発注者
    setText(slip, Head1, 0, 8, 0, QStringLiteral("A0001"));                         // 発注№
    setText(slip, Head1, 0, 9, 0, QStringLiteral("01"));                            // 納品区分
    setText(slip, Head1, 0, 10, 0, QStringLiteral("1234"));                         // 発注店コード
    setText(slip, Head1, 0, 11, 0, QStringLiteral("本店"));                         // 発注店名
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("1234567"), 11); // 伝票番号
    setText(slip, Head1, 0, 13, 0, QStringLiteral("7"));                            // CD
    slip.Head.Type4Date = QStringLiteral("20250115");                               // 請求日
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("P01")); // 発注№
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("P02"));
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("4901234567894")); // 商品コード
    setText(slip, Meisai, 0, 3, 0, QStringLiteral("テレビ"));        // 商品名
    setText(slip, Meisai, 0, 4, 0, QStringLiteral("TV-32"));         // 型番
    setAmount(slip, Meisai, 0, 5, QStringLiteral("2"));              // 数量
    setAmount(slip, Meisai, 0, 6, QStringLiteral("12.5"));           // 単価
    setAmount(slip, Meisai, 0, 7, QStringLiteral("25"));             // 金額
    setText(slip, Meisai, 0, 8, 0, QStringLiteral("A"));             // 明細チェック
    setText(slip, Meisai, 0, 9, 1, QStringLiteral("ｼﾞｮｳﾀｲ"));        // 明細摘要

    setText(slip, Meisai, 1, 3, 0, QStringLiteral("ラジオ"));
    setAmount(slip, Meisai, 1, 5, QStringLiteral("3"));

    setAmount(slip, Meisai, 2, 5, QStringLiteral("5"));

    setText(slip, Meisai, 3, 4, 0, QStringLiteral("X-1"));
    setAmount(slip, Meisai, 3, 6, QStringLiteral("12"));

    setText(slip, Head2, 0, 0, 0, QStringLiteral("備考1")); // 摘要
    setText(slip, Head2, 0, 0, 4, QStringLiteral("最終行"));
    setAmount(slip, Head2, 0, 1, QStringLiteral("10"));   // 合計数量
    setText(slip, Head2, 0, 3, 0, QStringLiteral("R01")); // 受領確認コード
    setText(slip, Head2, 0, 4, 0, QStringLiteral("ｻﾄｳ")); // 受領確認者
    slip.Head.MeisaiCount = 4;
    return slip;
}

} // namespace printfixture

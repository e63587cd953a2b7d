#pragma once

// The fixed slip of the department-store purchase slip (slip kind 0), printed on its five- and six-line forms.

#include "slipprinters/slip_kinds_fixture.h"

namespace slipkinds {

// The fixed slip of slip kind 0 on the print form type: every printed header and footer item, four filled
// detail lines (a full line; a goods name with zero prices; a quantity without a description; a line whose
// only text is box 0 of the A column) and an empty fifth.
inline SlipBuffer deptStoreSlip(qint16 type) {
    SlipBuffer slip = printfixture::blankSlip(type);
    using printfixture::setAmount;
    using printfixture::setText;
    setText(slip, Head1, 0, 1, 0, QStringLiteral("D001")); // 百貨店コード
    setText(slip, Head1, 0, 1, 1, QStringLiteral("D002"));
    setText(slip, Head1, 0, 2, 0, QStringLiteral("S01")); // 店別
    setText(slip, Head1, 0, 2, 1, QStringLiteral("S02"));
    setText(slip, Head1, 0, 3, 0, QStringLiteral("百貨店ABC")); // 百貨店名
    setText(slip, Head1, 0, 3, 1, QStringLiteral("ﾆﾎﾝﾊﾞｼ"));
    setText(slip, Head1, 0, 4, 0, QStringLiteral("H-100")); // 品別番号
    setText(slip, Head1, 0, 4, 1, QStringLiteral("H-200"));
    setText(slip, Head1, 0, 5, 0, QStringLiteral("外税")); // 税種
    setText(slip, Head1, 0, 5, 1, QStringLiteral("ｿﾄｾﾞｲ"));
    setText(slip, Head1, 0, 6, 0, QStringLiteral("T0001")); // 取引先コード
    setText(slip, Head1, 0, 6, 1, QStringLiteral("T0002"));
    setText(slip, Head1, 0, 7, 0, QStringLiteral("ｸｲﾙﾛﾘｰ")); // 取引先名
    setText(slip, Head1, 0, 7, 1, QStringLiteral("営業部"));
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("12345670"), 11); // 伝票番号
    setText(slip, Head1, 0, 9, 0, QStringLiteral("本館3F"));                         // 納品場所
    setText(slip, Head1, 0, 9, 1, QStringLiteral("別館B1"));
    setText(slip, Head1, 0, 10, 0, QStringLiteral("倉庫A")); // 店出場所
    setText(slip, Head1, 0, 10, 1, QStringLiteral("倉庫B"));
    setText(slip, Head1, 0, 11, 0, QStringLiteral("食品")); // 売場名
    setText(slip, Head1, 0, 12, 0, QStringLiteral("1234")); // 内線電話
    setText(slip, Head1, 0, 13, 0, QStringLiteral("ﾔﾏﾀﾞ")); // 担当者
    setText(slip, Head1, 0, 15, 0, QStringLiteral("ｶﾗｰ"));  // 明細A欄
    setText(slip, Head1, 0, 18, 0, QStringLiteral("R1"));   // 種別(右): never printed itself
    setText(slip, Head1, 0, 19, 0, QStringLiteral("ｼｲﾚ"));  // 仕入伝票種類: never printed itself
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");  // 日付
    slip.Head.DenpyouDate[1] = QStringLiteral("20140301");  // 納期
    slip.Head.Type4Date = QStringLiteral("20250115");       // 請求日
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);
    slip.Head.TokuiRecNo = 1;

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("A1")); // A欄の内容
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("A2"));
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("ﾊﾝｶﾁ")); // 品名
    setText(slip, Meisai, 0, 2, 1, QStringLiteral("綿100%"));
    setAmount(slip, Meisai, 0, 3, QStringLiteral("5"));     // 発注数量
    setAmount(slip, Meisai, 0, 5, QStringLiteral("5"));     // 納品数量
    setText(slip, Meisai, 0, 6, 0, QStringLiteral("K"));    // 単位
    setAmount(slip, Meisai, 0, 7, QStringLiteral("300"));   // 原価単価
    setAmount(slip, Meisai, 0, 9, QStringLiteral("1500"));  // 原価金額
    setText(slip, Meisai, 0, 10, 0, QStringLiteral("HK1")); // 引合
    setText(slip, Meisai, 0, 10, 1, QStringLiteral("HK2"));
    setAmount(slip, Meisai, 0, 11, QStringLiteral("500"));  // 売価単価
    setAmount(slip, Meisai, 0, 13, QStringLiteral("2500")); // 売価金額
    setText(slip, Meisai, 0, 14, 0, QStringLiteral("D1"));  // D欄
    setText(slip, Meisai, 0, 14, 1, QStringLiteral("D2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 2, 0, QStringLiteral("ﾀｵﾙ"));
    setAmount(slip, Meisai, 1, 5, QStringLiteral("2"));
    slip.Meisai[1].SyouhinRecNo = 2;

    setAmount(slip, Meisai, 2, 5, QStringLiteral("4"));

    setText(slip, Meisai, 3, 1, 0, QStringLiteral("ONLY"));
    setAmount(slip, Meisai, 3, 5, QStringLiteral("2"));

    setText(slip, Head2, 0, 0, 0, QStringLiteral("B0")); // B欄
    setText(slip, Head2, 0, 0, 1, QStringLiteral("B1"));
    setText(slip, Head2, 0, 0, 2, QStringLiteral("B2"));
    setText(slip, Head2, 0, 0, 3, QStringLiteral("B3"));
    setText(slip, Head2, 0, 1, 0, QStringLiteral("C0")); // C欄
    setText(slip, Head2, 0, 1, 1, QStringLiteral("C1"));
    setText(slip, Head2, 0, 1, 2, QStringLiteral("C2"));
    setText(slip, Head2, 0, 1, 3, QStringLiteral("C3"));
    setText(slip, Head2, 0, 2, 0, QStringLiteral("摘要0")); // 摘要
    setText(slip, Head2, 0, 2, 1, QStringLiteral("摘要1"));
    setText(slip, Head2, 0, 2, 2, QStringLiteral("摘要2"));
    setText(slip, Head2, 0, 2, 3, QStringLiteral("摘要3"));
    setAmount(slip, Head2, 0, 3, QStringLiteral("11"));   // 納品合計数
    setAmount(slip, Head2, 0, 5, QStringLiteral("1500")); // 合計原価金額
    setAmount(slip, Head2, 0, 7, QStringLiteral("2500")); // 合計売価金額
    return slip;
}

} // namespace slipkinds

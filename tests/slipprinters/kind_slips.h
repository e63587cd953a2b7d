#pragma once

// The fixed slips of the kinds printed on the department-store type II, furniture, confectionery,
// cross-industry, C-format and both sports goods forms: every printed header and footer item and detail lines
// that show the zero rule, shared by the tests of each form and the check on the PDF printer.

#include "slipprinters/slip_kinds_fixture.h"
#include "slipprinters/sports_slip.h"

#include <tuple>

namespace slipkinds {

// The fixed slip of slip kind 1: every printed header and footer item; line 0 full, line 1 a goods name with
// zero prices, line 2 a quantity with a decimal and no description; lines 3 to 7 empty.
inline SlipBuffer deptTypeTwoSlip() {
    SlipBuffer slip = printfixture::blankSlip(7);
    using printfixture::setAmount;
    using printfixture::setText;
    const QList<std::tuple<int, QString, QString>> twoBoxes = {
        {1, "ID1", "ID2"},   {2, "H1", "H2"},    {3, "S1", "S2"},  {4, "ｸｲﾙ百貨店", "本店"},
        {5, "KAI", "ITAKU"}, {6, "P10", "P20"},  {7, "AA", "BB"},  {8, "N1", "N2"},
        {9, "外", "込"},     {12, "T11", "T22"}, {13, "B1", "B2"}, {14, "ｸｲﾙﾛﾘｰ", "営業"},
    };
    for (const auto& [item, box0, box1] : twoBoxes) {
        setText(slip, Head1, 0, item, 0, box0);
        setText(slip, Head1, 0, item, 1, box1);
    }
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("9876543"), 11); // 伝票番号
    setText(slip, Head1, 0, 11, 0, QStringLiteral("ﾀｸﾞ"));                          // 値札方法
    setText(slip, Head1, 0, 15, 0, QStringLiteral("本館"));                         // 納品場所
    setText(slip, Head1, 0, 16, 0, QStringLiteral("別館"));                         // 店出場所
    setText(slip, Head1, 0, 17, 0, QStringLiteral("食品"));                         // 売場名
    setText(slip, Head1, 0, 18, 0, QStringLiteral("ｻﾄｳ"));                          // 担当者
    setText(slip, Head1, 0, 19, 0, QStringLiteral("123"));                          // 内線
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");                          // 発注日
    slip.Head.DenpyouDate[1] = QStringLiteral("20140301");                          // 納品予定日
    slip.Head.Type4Date = QStringLiteral("20250115");                               // 請求日
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);
    slip.Head.TokuiRecNo = 1;

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("4901234567894")); // 商品コード
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("X"));
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("ｼｬﾂ")); // 品名
    setText(slip, Meisai, 0, 2, 1, QStringLiteral("白"));
    setAmount(slip, Meisai, 0, 3, QStringLiteral("12"));     // 発注数量
    setText(slip, Meisai, 0, 4, 0, QStringLiteral("枚"));    // 単位
    setText(slip, Meisai, 0, 6, 0, QStringLiteral("OK"));    // 照合
    setAmount(slip, Meisai, 0, 7, QStringLiteral("1250.5")); // 原単価
    setAmount(slip, Meisai, 0, 9, QStringLiteral("15006"));  // 原価金額
    setAmount(slip, Meisai, 0, 10, QStringLiteral("2000"));  // 売単価
    setAmount(slip, Meisai, 0, 12, QStringLiteral("24000")); // 売価金額
    setText(slip, Meisai, 0, 13, 0, QStringLiteral("R1"));   // 明細備考
    setText(slip, Meisai, 0, 13, 1, QStringLiteral("R2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 2, 0, QStringLiteral("ﾈｸﾀｲ"));
    setAmount(slip, Meisai, 1, 3, QStringLiteral("10"));
    slip.Meisai[1].SyouhinRecNo = 2;

    setAmount(slip, Meisai, 2, 3, QStringLiteral("12.5"));

    for (int box = 0; box < 5; ++box)
        setText(slip, Head2, 0, 0, box, QStringLiteral("B%1").arg(box)); // B欄
    for (int box = 0; box < 3; ++box)
        setText(slip, Head2, 0, 1, box, QStringLiteral("C%1").arg(box)); // C欄
    for (int box = 0; box < 4; ++box)
        setText(slip, Head2, 0, 10, box, QStringLiteral("D%1").arg(box)); // D欄
    setAmount(slip, Head2, 0, 2, QStringLiteral("34.5"));                 // 発注合計数
    setAmount(slip, Head2, 0, 4, QStringLiteral("15006"));                // 原価金額合計
    setAmount(slip, Head2, 0, 5, QStringLiteral("2400"));                 // 税額
    setAmount(slip, Head2, 0, 7, QStringLiteral("24000"));                // 売価金額合計
    setAmount(slip, Head2, 0, 8, QStringLiteral("21600"));                // 税抜金額
    return slip;
}

// The fixed slip of slip kind 2: every printed header and footer item; line 0 full, line 1 a description and a
// quantity with zero prices, line 2 a quantity alone; lines 3 to 5 empty.
inline SlipBuffer furnitureSlip() {
    SlipBuffer slip = printfixture::blankSlip(8);
    using printfixture::setAmount;
    using printfixture::setText;
    setText(slip, Head1, 0, 0, 0, QStringLiteral("K0001"));     // 得意先コード
    setText(slip, Head1, 0, 1, 0, QStringLiteral("ｸｲﾙ家具店")); // 得意先名
    setText(slip, Head1, 0, 1, 1, QStringLiteral("本町1-2"));
    setText(slip, Head1, 0, 1, 2, QStringLiteral("ﾋﾞﾙ3F"));
    setText(slip, Head1, 0, 1, 3, QStringLiteral("TEL03-1"));
    setText(slip, Head1, 0, 2, 0, QStringLiteral("E01"));        // 営業所コード
    setText(slip, Head1, 0, 3, 0, QStringLiteral("東京営業所")); // 営業所名
    setText(slip, Head1, 0, 3, 1, QStringLiteral("第2課"));
    setText(slip, Head1, 0, 4, 0, QStringLiteral("01"));     // 取引区分
    setText(slip, Head1, 0, 5, 0, QStringLiteral("OR123"));  // 注文番号
    setText(slip, Head1, 0, 6, 0, QStringLiteral("ﾀﾅｶ"));    // ご注文者
    setText(slip, Head1, 0, 7, 0, QStringLiteral("TR9"));    // 取引先コード
    setText(slip, Head1, 0, 8, 0, QStringLiteral("ｸｲﾙﾛﾘｰ")); // 取引先名
    setText(slip, Head1, 0, 9, 0, QStringLiteral("備考"));   // 明細備考名
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");   // 発行年月日
    slip.Head.DenpyouDate[1] = QStringLiteral("20140301");   // 受領年月日
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("5555"), 11);
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ｿﾌｧ"));  // 品名
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("W180")); // 規格
    setAmount(slip, Meisai, 0, 4, QStringLiteral("2"));     // 数量
    setText(slip, Meisai, 0, 5, 0, QStringLiteral("H1"));   // 引合
    setText(slip, Meisai, 0, 5, 1, QStringLiteral("H2"));
    setAmount(slip, Meisai, 0, 6, QStringLiteral("49800.5")); // 単価
    setAmount(slip, Meisai, 0, 8, QStringLiteral("99601"));   // 金額
    setAmount(slip, Meisai, 0, 9, QStringLiteral("60000"));   // 売単価
    setAmount(slip, Meisai, 0, 11, QStringLiteral("120000")); // 売価金額
    setText(slip, Meisai, 0, 12, 0, QStringLiteral("M1"));    // 明細備考
    setText(slip, Meisai, 0, 12, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 2, 0, QStringLiteral("ﾁｪｱ"));
    setAmount(slip, Meisai, 1, 4, QStringLiteral("4"));

    setAmount(slip, Meisai, 2, 4, QStringLiteral("3"));

    setText(slip, Head2, 0, 0, 0, QStringLiteral("摘要A")); // 摘要1
    setText(slip, Head2, 0, 0, 1, QStringLiteral("摘要B"));
    setText(slip, Head2, 0, 1, 0, QStringLiteral("摘要C")); // 摘要2
    setText(slip, Head2, 0, 1, 1, QStringLiteral("摘要D"));
    setAmount(slip, Head2, 0, 2, QStringLiteral("9"));      // 数量合計
    setAmount(slip, Head2, 0, 4, QStringLiteral("99601"));  // 金額合計
    setAmount(slip, Head2, 0, 6, QStringLiteral("120000")); // 売価金額合計
    return slip;
}

// The fixed slip of slip kind 3: every printed header and footer item; line 0 full, line 1 a goods name and
// cases with zero prices, line 2 pieces alone; lines 3 to 5 empty.
inline SlipBuffer confectionerySlip() {
    SlipBuffer slip = printfixture::blankSlip(9);
    using printfixture::setAmount;
    using printfixture::setText;
    setText(slip, Head1, 0, 0, 0, QStringLiteral("TK1"));     // 得意先コード1
    setText(slip, Head1, 0, 1, 0, QStringLiteral("TK2"));     // 得意先コード2
    setText(slip, Head1, 0, 2, 0, QStringLiteral("ｸｲﾙ菓子")); // 得意先名
    setText(slip, Head1, 0, 2, 1, QStringLiteral("問屋部"));
    setText(slip, Head1, 0, 2, 2, QStringLiteral("第3課"));
    setText(slip, Head1, 0, 3, 0, QStringLiteral("OT1"));    // お届先コード
    setText(slip, Head1, 0, 4, 0, QStringLiteral("ｽｰﾊﾟｰA")); // お届先名
    setText(slip, Head1, 0, 5, 0, QStringLiteral("大阪市")); // お届先住所
    setText(slip, Head1, 0, 5, 1, QStringLiteral("北区"));
    setText(slip, Head1, 0, 6, 0, QStringLiteral("T5"));   // 取引先コード
    setText(slip, Head1, 0, 8, 0, QStringLiteral("MK10")); // メーカーコード
    setText(slip, Head1, 0, 10, 0, QStringLiteral("SD1")); // 仕入先伝票№
    setText(slip, Head1, 0, 12, 0, QStringLiteral("OD1")); // 卸伝票№
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224"); // 仕入年月日
    slip.Head.DenpyouDate[1] = QStringLiteral("20140301"); // 卸年月日
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);

    setText(slip, Meisai, 0, 0, 0, QStringLiteral("S001")); // 商品コード
    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ｸｯｷｰ")); // 品名
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("ﾁｮｺ味"));
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("4901")); // 共通コード
    setText(slip, Meisai, 0, 2, 1, QStringLiteral("5678"));
    setText(slip, Meisai, 0, 3, 0, QStringLiteral("12枚")); // 内容
    setText(slip, Meisai, 0, 3, 1, QStringLiteral("箱"));
    setAmount(slip, Meisai, 0, 5, QStringLiteral("2"));    // ケース数
    setAmount(slip, Meisai, 0, 7, QStringLiteral("3"));    // ボール数
    setAmount(slip, Meisai, 0, 9, QStringLiteral("48"));   // バラ総数
    setText(slip, Meisai, 0, 10, 0, QStringLiteral("H1")); // 引合
    setText(slip, Meisai, 0, 10, 1, QStringLiteral("H2"));
    setAmount(slip, Meisai, 0, 11, QStringLiteral("120.5")); // 税別単価
    setAmount(slip, Meisai, 0, 13, QStringLiteral("5784"));  // 税別金額
    setText(slip, Meisai, 0, 14, 0, QStringLiteral("M1"));   // 明細備考
    setText(slip, Meisai, 0, 14, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1; // no master is read on this form

    setText(slip, Meisai, 1, 1, 0, QStringLiteral("ｱﾒ"));
    setAmount(slip, Meisai, 1, 5, QStringLiteral("4"));

    setAmount(slip, Meisai, 2, 9, QStringLiteral("10"));

    setText(slip, Head2, 0, 0, 0, QStringLiteral("01"));    // 取引区分
    setText(slip, Head2, 0, 1, 0, QStringLiteral("SP"));    // 専用伝票
    setText(slip, Head2, 0, 2, 0, QStringLiteral("T"));     // 定番・特売区分
    setText(slip, Head2, 0, 3, 0, QStringLiteral("MS1"));   // メーカー【仕入先】訂正元伝票
    setText(slip, Head2, 0, 4, 0, QStringLiteral("OS1"));   // 卸【得意先】訂正元伝票
    setText(slip, Head2, 0, 5, 0, QStringLiteral("摘要A")); // 摘要1
    setText(slip, Head2, 0, 6, 0, QStringLiteral("摘要B")); // 摘要2
    setAmount(slip, Head2, 0, 7, QStringLiteral("6"));      // ケース数合計
    setAmount(slip, Head2, 0, 8, QStringLiteral("3"));      // ボール数合計
    setAmount(slip, Head2, 0, 9, QStringLiteral("58"));     // バラ総数合計
    setAmount(slip, Head2, 0, 10, QStringLiteral("5784"));  // 税別金額合計
    return slip;
}

// The fixed slip of slip kind 4: every printed header and footer item; line 0 full, line 1 a goods name and a
// delivered quantity with zero prices, line 7 (the last) a goods name with zero prices.
inline SlipBuffer crossIndustrySlip() {
    SlipBuffer slip = printfixture::blankSlip(10);
    using printfixture::setAmount;
    using printfixture::setText;
    setText(slip, Head1, 0, 0, 0, QStringLiteral("TK1"));     // 得意先コード1
    setText(slip, Head1, 0, 1, 0, QStringLiteral("TK2"));     // 得意先コード2
    setText(slip, Head1, 0, 2, 0, QStringLiteral("ｸｲﾙ商店")); // 得意先
    setText(slip, Head1, 0, 2, 1, QStringLiteral("本店"));
    setText(slip, Head1, 0, 3, 0, QStringLiteral("OT1"));      // お届先コード
    setText(slip, Head1, 0, 4, 0, QStringLiteral("ｽｰﾊﾟｰB"));   // お届先名
    setText(slip, Head1, 0, 5, 0, QStringLiteral("名古屋市")); // お届先住所
    setText(slip, Head1, 0, 5, 1, QStringLiteral("中区"));
    setText(slip, Head1, 0, 6, 0, QStringLiteral("ｸｲﾙﾛﾘｰ"));                      // 取引先
    setText(slip, Head1, 0, 7, 0, QStringLiteral("01"));                          // 取引区分
    setText(slip, Head1, 0, 8, 0, QStringLiteral("H12"));                         // 発注番号
    setText(slip, Head1, 0, 10, 0, QStringLiteral("BC1"));                        // 分類コード
    setText(slip, Head1, 0, 11, 0, QStringLiteral("D"));                          // 伝票区分
    setText(slip, Head1, 0, 12, 0, QStringLiteral("TC8"));                        // 取引先コード
    setText(slip, Head1, 0, 16, 0, QStringLiteral("備考名"));                     // 明細備考名
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("77777"), 11); // 伝票番号
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");                        // 発注日
    slip.Head.DenpyouDate[1] = QStringLiteral("20140301");                        // 年月日
    slip.Head.DenpyouDate[2] = QStringLiteral("20140305");                        // 実納品日
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ﾃﾞﾝﾁ")); // 品名
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("単3形"));
    setAmount(slip, Meisai, 0, 2, QStringLiteral("10"));   // 入数
    setAmount(slip, Meisai, 0, 3, QStringLiteral("2"));    // ケース数
    setAmount(slip, Meisai, 0, 4, QStringLiteral("20"));   // 数量
    setAmount(slip, Meisai, 0, 5, QStringLiteral("20"));   // 納品数量
    setText(slip, Meisai, 0, 6, 0, QStringLiteral("H"));   // 引合
    setAmount(slip, Meisai, 0, 7, QStringLiteral("98.5")); // 単価
    setAmount(slip, Meisai, 0, 8, QStringLiteral("1970")); // 金額
    setText(slip, Meisai, 0, 9, 0, QStringLiteral("M1"));  // 明細備考
    setText(slip, Meisai, 0, 9, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 1, 0, QStringLiteral("ﾗｲﾄ"));
    setAmount(slip, Meisai, 1, 5, QStringLiteral("5"));

    setText(slip, Meisai, 7, 1, 0, QStringLiteral("最終"));
    setText(slip, Meisai, 7, 1, 1, QStringLiteral("LAST"));
    setAmount(slip, Meisai, 7, 5, QStringLiteral("1"));

    setText(slip, Head2, 0, 0, 0, QStringLiteral("摘要A")); // 摘要
    setText(slip, Head2, 0, 0, 1, QStringLiteral("摘要B"));
    setText(slip, Head2, 0, 0, 2, QStringLiteral("摘要C"));
    setAmount(slip, Head2, 0, 1, QStringLiteral("2"));    // 合計ケース数
    setAmount(slip, Head2, 0, 2, QStringLiteral("20"));   // 合計数量
    setAmount(slip, Head2, 0, 3, QStringLiteral("26"));   // 合計納品数量
    setAmount(slip, Head2, 0, 4, QStringLiteral("1970")); // 合計金額
    return slip;
}

// The fixed slip of slip kind 5: every printed header and footer item; line 0 full, line 1 a goods name and a
// quantity with zero prices; lines 2 to 5 empty.
inline SlipBuffer cFormatSlip() {
    SlipBuffer slip = printfixture::blankSlip(11);
    using printfixture::setAmount;
    using printfixture::setText;
    for (int box = 0; box < 6; ++box)
        setText(slip, Head1, 0, 1, box, QStringLiteral("得意先%1").arg(box)); // お得意先
    for (int box = 0; box < 5; ++box)
        setText(slip, Head1, 0, 2, box, QStringLiteral("ﾄﾘﾋｷ%1").arg(box)); // 取引先
    setText(slip, Head1, 0, 3, 0, QStringLiteral("BUNA"));                  // 分類コードA
    setText(slip, Head1, 0, 4, 0, QStringLiteral("BUNB"));                  // 分類コードB
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");                  // 年月日
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("4444"), 11);
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);
    slip.Head.TokuiRecNo = 1;

    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ﾍﾟﾝ")); // 品名
    setText(slip, Meisai, 0, 1, 1, QStringLiteral("黒"));
    setAmount(slip, Meisai, 0, 2, QStringLiteral("2"));   // 数量
    setText(slip, Meisai, 0, 3, 0, QStringLiteral("H1")); // 引合
    setText(slip, Meisai, 0, 3, 1, QStringLiteral("H2"));
    setAmount(slip, Meisai, 0, 4, QStringLiteral("150")); // 単価
    setAmount(slip, Meisai, 0, 5, QStringLiteral("300")); // 金額
    setAmount(slip, Meisai, 0, 6, QStringLiteral("200")); // 売単価
    setAmount(slip, Meisai, 0, 7, QStringLiteral("400")); // 売金額
    setText(slip, Meisai, 0, 8, 0, QStringLiteral("M1")); // 明細備考
    setText(slip, Meisai, 0, 8, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 1, 0, QStringLiteral("ﾉｰﾄ"));
    setAmount(slip, Meisai, 1, 2, QStringLiteral("2"));

    for (int box = 0; box < 4; ++box)
        setText(slip, Head2, 0, 0, box, QStringLiteral("摘要%1").arg(box)); // 摘要
    setAmount(slip, Head2, 0, 1, QStringLiteral("4"));                      // 合計数量
    setAmount(slip, Head2, 0, 2, QStringLiteral("300"));                    // 合計金額
    setAmount(slip, Head2, 0, 3, QStringLiteral("400"));                    // 合計売価金額
    return slip;
}

// The fixed slip of slip kind 7: the shared head and foot; line 0 full, line 1 a size alone with a quantity and
// zero prices, line 7 (the last) a goods name with a quantity and prices.
inline SlipBuffer sportsOneSlip() {
    SlipBuffer slip = printfixture::blankSlip(13);
    setSportsHeadAndFoot(slip);
    using printfixture::setAmount;
    using printfixture::setText;
    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ﾗｹｯﾄ"));   // 品名
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("RK-100")); // 品番
    setText(slip, Meisai, 0, 3, 0, QStringLiteral("M"));      // サイズ
    setText(slip, Meisai, 0, 4, 0, QStringLiteral("G2"));     // 規格
    setAmount(slip, Meisai, 0, 5, QStringLiteral("3"));       // 数量
    setText(slip, Meisai, 0, 6, 0, QStringLiteral("本"));     // 単位
    setText(slip, Meisai, 0, 7, 0, QStringLiteral("K1"));     // 空欄
    setText(slip, Meisai, 0, 7, 1, QStringLiteral("K2"));
    setAmount(slip, Meisai, 0, 8, QStringLiteral("8000"));  // 納入単価
    setAmount(slip, Meisai, 0, 9, QStringLiteral("24000")); // 金額
    setText(slip, Meisai, 0, 10, 0, QStringLiteral("M1"));  // 明細備考
    setText(slip, Meisai, 0, 10, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 3, 0, QStringLiteral("L"));
    setAmount(slip, Meisai, 1, 5, QStringLiteral("5"));

    setText(slip, Meisai, 7, 1, 0, QStringLiteral("LAST"));
    setAmount(slip, Meisai, 7, 5, QStringLiteral("1"));
    setAmount(slip, Meisai, 7, 8, QStringLiteral("500"));
    setAmount(slip, Meisai, 7, 9, QStringLiteral("500"));
    return slip;
}

// The fixed slip of slip kind 8: the shared head and foot with a zero goods total; line 0 full; line 1 a goods
// name with one non-zero quantity of four and zero prices; line 2 a size alone with its quantity; line 3 a
// quantity total without any quantity; line 7 (the last) a goods name with prices.
inline SlipBuffer sportsTwoSlip() {
    SlipBuffer slip = printfixture::blankSlip(14);
    setSportsHeadAndFoot(slip);
    using printfixture::setAmount;
    using printfixture::setText;
    printfixture::setAmount(slip, Head2, 0, 7, QStringLiteral("0")); // 品代合計
    setText(slip, Meisai, 0, 1, 0, QStringLiteral("ｼｭｰｽﾞ"));         // 品名
    setText(slip, Meisai, 0, 2, 0, QStringLiteral("SH-1"));          // 品番
    setText(slip, Meisai, 0, 3, 0, QStringLiteral("24"));            // サイズ①..④ and 数量①..④
    setAmount(slip, Meisai, 0, 4, QStringLiteral("1"));
    setText(slip, Meisai, 0, 5, 0, QStringLiteral("25"));
    setAmount(slip, Meisai, 0, 6, QStringLiteral("2"));
    setText(slip, Meisai, 0, 7, 0, QStringLiteral("26"));
    setAmount(slip, Meisai, 0, 8, QStringLiteral("3"));
    setText(slip, Meisai, 0, 9, 0, QStringLiteral("27"));
    setAmount(slip, Meisai, 0, 10, QStringLiteral("4"));
    setAmount(slip, Meisai, 0, 11, QStringLiteral("10"));  // 数量計
    setText(slip, Meisai, 0, 12, 0, QStringLiteral("足")); // 単位
    setText(slip, Meisai, 0, 13, 0, QStringLiteral("K1")); // 空欄
    setText(slip, Meisai, 0, 13, 1, QStringLiteral("K2"));
    setAmount(slip, Meisai, 0, 14, QStringLiteral("5000"));  // 納入単価
    setAmount(slip, Meisai, 0, 15, QStringLiteral("50000")); // 金額
    setText(slip, Meisai, 0, 16, 0, QStringLiteral("M1"));   // 明細備考
    setText(slip, Meisai, 0, 16, 1, QStringLiteral("M2"));
    slip.Meisai[0].SyouhinRecNo = 1;

    setText(slip, Meisai, 1, 1, 0, QStringLiteral("ｿｯｸｽ"));
    setAmount(slip, Meisai, 1, 8, QStringLiteral("4"));

    setText(slip, Meisai, 2, 5, 0, QStringLiteral("M"));
    setAmount(slip, Meisai, 2, 6, QStringLiteral("2"));

    setText(slip, Meisai, 3, 1, 0, QStringLiteral("X"));
    setAmount(slip, Meisai, 3, 11, QStringLiteral("6"));

    setText(slip, Meisai, 7, 1, 0, QStringLiteral("LAST"));
    setAmount(slip, Meisai, 7, 4, QStringLiteral("1"));
    setAmount(slip, Meisai, 7, 14, QStringLiteral("100"));
    setAmount(slip, Meisai, 7, 15, QStringLiteral("100"));
    return slip;
}

} // namespace slipkinds

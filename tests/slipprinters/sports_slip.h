#pragma once

// The head and foot shared by the two sports goods slips (kinds 7 and 8 use the header and footer items of
// kind 7) and what they print: six name boxes beside six partner lines, the slip date whole, the footer's
// texts, digits of texts and totals.

#include "slipprinters/slip_kinds_fixture.h"

namespace slipkinds {

inline void setSportsHeadAndFoot(SlipBuffer& slip) {
    using printfixture::setAmount;
    using printfixture::setText;
    for (int box = 0; box < 6; ++box)
        setText(slip, Head1, 0, 1, box, QStringLiteral("ｵﾄｸｲｻｷ%1").arg(box)); // お得意先
    setText(slip, Head1, 0, 2, 0, QStringLiteral("ｶﾗｰ"));                     // a欄のタイトル
    setText(slip, Head1, 0, 3, 0, QStringLiteral("赤"));                      // a欄の内容
    setText(slip, Head1, 0, 4, 0, QStringLiteral("TC7"));                     // 取引先コード
    for (int box = 0; box < 6; ++box)
        setText(slip, Head1, 0, 5, box, QStringLiteral("取引先%1").arg(box)); // 取引先
    slip.Head.DenpyouDate[0] = QStringLiteral("20140224");                    // 年月日
    slip.Head.CheckDigitNo = slipmodel::fixedString(QStringLiteral("24680"), 11);
    slip.Head.Type4Date = QStringLiteral("20250115");
    slip.Head.JisyaDenpyouNo = slipmodel::fixedString(QStringLiteral("12345678"), 10);
    slip.Head.TokuiRecNo = 1;

    for (int box = 0; box < 4; ++box)
        setText(slip, Head2, 0, 0, box, QStringLiteral("送付先%1").arg(box)); // 送り先・備考
    setText(slip, Head2, 0, 1, 0, QStringLiteral("ﾄﾗｯｸ"));                    // 運送方法
    setText(slip, Head2, 0, 2, 0, QStringLiteral("D欄"));                     // d欄
    setText(slip, Head2, 0, 3, 0, QStringLiteral("300"));                     // 諸掛
    setAmount(slip, Head2, 0, 4, QStringLiteral("2"));                        // 個数
    setText(slip, Head2, 0, 5, 0, QStringLiteral("0"));                       // 運賃: a zero stays blank
    setText(slip, Head2, 0, 6, 0, QStringLiteral("元払"));                    // 運賃区分
    setAmount(slip, Head2, 0, 7, QStringLiteral("24500"));                    // 品代合計
    setAmount(slip, Head2, 0, 8, QStringLiteral("0"));                        // 消費税等: a zero stays blank
    setAmount(slip, Head2, 0, 9, QStringLiteral("24800"));                    // 総合計
}

// What the head prints straight from the buffer, in date style 0.
inline QList<Text> sportsHeadPage() {
    QList<Text> t;
    for (int box = 0; box < 6; ++box)
        t += {{10.5, 1.2 + box, QStringLiteral("ｵﾄｸｲｻｷ%1").arg(box)}, {88, 1.2 + box, QStringLiteral("名前一")}};
    t[3].text = QStringLiteral("ﾅﾏｴ2");
    t[5].text = QStringLiteral("名前3");
    t[7].text = QStringLiteral("ﾅﾏｴ4");
    t[9].text = QStringLiteral("名前5");
    t[11].text = QStringLiteral("ﾅﾏｴ6");
    t += {{43.5, 4.2, "ｶﾗｰ"}, {43.5, 5.7, "赤"}, {55, 5.7, "2014/02/24"}, {66, 5.7, "24680"}, {76.5, 5.7, "TC7"}};
    return t;
}

// What the foot prints with the given goods total.
inline QList<Text> sportsFootPage(const QString& goodsTotal) {
    return {{11, 25.1, "送付先0"},
            {11, 26.1, "送付先1"},
            {61, 26.1, "ﾄﾗｯｸ"},
            right(74, 6, 26.1, "300"),
            right(87, 9, 26.1, goodsTotal),
            right(104, 10, 26.1, "24800"),
            {11, 27.1, "送付先2"},
            {11, 28.1, "送付先3"},
            {61, 28.1, "D欄"},
            right(74, 6, 28.1, "2"),
            {80, 28.1, "元払"}};
}

} // namespace slipkinds

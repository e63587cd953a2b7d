#pragma once

// What the fixed E-format slip of support/print_fixture.h prints on the E-format form, with the settings of
// setUpEFormatPrint(): date style 0, partner names from the print settings ("取引先名一", "ﾄﾘﾋｷｻｷ2", an empty
// third line), zero prices printed, straight from the buffer (no own slip number, goods codes, billing date).
// Read off the form's layout table: each text at the column of its first character.

#include "platform/text/cp932.h"
#include "support/print_fixture.h"

#include <QList>
#include <QString>

namespace eformat {

struct Text {
    double column;
    double line;
    QString text;
};

// One character in one cell: full-width characters take two columns.
struct Cell {
    double column;
    double line;
    QString ch;
    bool operator==(const Cell&) const = default;
};

inline QList<Cell> cellsOf(const QList<Text>& texts) {
    QList<Cell> cells;
    for (const Text& text : texts) {
        int cell = 0;
        for (const QChar c : text.text) {
            if (c != QLatin1Char(' '))
                cells.append({text.column + cell, text.line, QString(c)});
            cell += platform::text::lenB(QString(c)) == 1 ? 1 : 2;
        }
    }
    return cells;
}

inline QList<Text> fixedSlipTexts() {
    return {
        // Above the detail block.
        {11, 1.2, QStringLiteral("ﾃｽﾄ商事")},       // 得意先
        {71, 1.2, QStringLiteral("ﾔﾏﾀﾞ")},          // 発注者
        {80, 2.2, QStringLiteral("1234567")},       // 伝票番号
        {90, 2.2, QStringLiteral("7")},             // CD
        {18, 3.2, QStringLiteral("C001")},          // コード
        {71, 3.2, QStringLiteral("A0001")},         // 発注№
        {13, 4.2, QStringLiteral("東京都港区1-2")}, // 納品場所 box 0
        {54.5, 4.7, QStringLiteral("14")},          // 出荷日: year, month, day
        {57.5, 4.7, QStringLiteral("02")},
        {60.5, 4.7, QStringLiteral("24")},
        {13, 5.2, QStringLiteral("ABCビル")},     // box 1
        {68, 5.2, QStringLiteral("取引先名一")},  // partner lines
        {68, 6.2, QStringLiteral("ﾄﾘﾋｷｻｷ2")},     // (box 2 of 納品場所 is empty)
        {13, 7.2, QStringLiteral("TEL 03-1234")}, // box 3
        {53.5, 7.2, QStringLiteral("987654")},    // 取引先コード
        {63.5, 7.2, QStringLiteral("02")},        // 請求月
        // Line 0: rows A and B.
        {12, 10.2, QStringLiteral("P01")},
        {20, 10.2, QStringLiteral("4901234567894")},
        {33, 10.2, QStringLiteral("テレビ")},
        {82, 10.2, QStringLiteral("A")},
        {12, 11.2, QStringLiteral("P02")},
        {33, 11.2, QStringLiteral("TV-32")},
        {62, 11.2, QStringLiteral("2")},   // 数量 2 in six columns
        {68, 11.2, QStringLiteral("125")}, // 単価 12.50: the 5 in the first decimal column, the second blank
        {80, 11.2, QStringLiteral("25")},  // 金額
        {84, 11.2, QStringLiteral("ｼﾞｮｳﾀｲ")},
        // Line 1: a goods name, quantity 3, zero prices: printed as 0 in their units columns.
        {33, 12.2, QStringLiteral("ラジオ")},
        {62, 13.2, QStringLiteral("3")},
        {69, 13.2, QStringLiteral("0")},
        {81, 13.2, QStringLiteral("0")},
        // Line 2: quantity 5 without a description: the zero prices stay blank.
        {62, 15.2, QStringLiteral("5")},
        // Line 3: a whole unit price ends in the units column; the zero quantity is blank.
        {33, 17.2, QStringLiteral("X-1")},
        {68, 17.2, QStringLiteral("12")},
        // Lines 4 and 5 print nothing. Below the detail block:
        {14, 22.7, QStringLiteral("01")},     // 納品区分
        {22, 22.7, QStringLiteral("1234")},   // 発注店コード
        {32, 22.7, QStringLiteral("本店")},   // 発注店名
        {61, 23.2, QStringLiteral("10")},     // 合計数量
        {81, 23.2, QStringLiteral("0")},      // 合計金額: a zero total prints once a line printed its zeros
        {13, 24.2, QStringLiteral("備考1")},  // 摘要 box 0
        {70, 25.2, QStringLiteral("R01")},    // 受領確認コード
        {70, 27.2, QStringLiteral("ｻﾄｳ")},    // 受領確認者
        {13, 28.2, QStringLiteral("最終行")}, // 摘要 box 4
    };
}

// The print settings and print options the expected texts are made with, on the named printer.
inline void setUpEFormatPrint(const QString& printerName) {
    printfixture::setUpSlipModel();
    printfixture::setUpPrintPositions();
    printfixture::setPrintSetting(0, printfixture::EFormatType, printerName, QStringLiteral("ＭＳ ゴシック"), 12.0f,
                                  10.0f, 5.0f);
    printfixture::setPartnerNames(0, printfixture::EFormatType,
                                  {QStringLiteral("取引先名一"), QStringLiteral("ﾄﾘﾋｷｻｷ2"), QString()});
    slipmodel::DataLayOutHeader& header = slipmodel::state().LayOutHeader;
    header.TorihikisakiPriority = 0;
    header.CancelLineStyle = 1;
    header.ZeroPrintMode = 1;
    header.PrintZeroPriceOn = -1;
}

} // namespace eformat

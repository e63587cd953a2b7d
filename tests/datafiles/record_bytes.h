#pragma once

// The bytes of data files as senders write them, for the tests of the record sources and of what reads such files
// above them: CSV lines of given fields, lines with fields changed, the lines of a layout-style-1 CSV file, and
// fixed-length records of E-format slips with the positions a layout reads them at. It makes bytes and layout values
// only, and includes nothing the record sources' library does not hold or link: no program-wide state, no layout
// file, no window.

#include "platform/text/cp932.h"
#include "slipmodel/tables/layout_header.h"
#include "slipmodel/tables/std_layouts.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <utility>

namespace recordbytes {

inline QByteArray sj(const QString& text) {
    return platform::text::toCp932(text);
}

// ---- CSV ----

// A CSV line of the fields, in Shift-JIS, without its line end.
inline QByteArray csvLine(const QStringList& fields) {
    return platform::text::toCp932(fields.join(u','));
}

// A field list of `count` empty fields with the given ones set.
inline QStringList fieldsWith(int count, std::initializer_list<std::pair<int, QString>> set) {
    QStringList f;
    for (int i = 0; i < count; ++i)
        f << QString();
    for (const auto& [i, v] : set)
        f[i] = v;
    return f;
}

// The numbers from `from` to `to`, as the fields of a line.
inline QStringList numbered(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// A line whose column c holds the text of c.
inline QStringList numberedLine(int count) {
    return numbered(0, count - 1);
}

// A record of style 1: the mark, then the numbers 1..count.
inline QStringList withMark(const QString& mark, int count) {
    return QStringList{mark} + numbered(1, count);
}

// The lines, each ended by CR LF.
inline QByteArray csv(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// A line (of the sample's: sample_lines.h) with some of its fields replaced (fields by number from 0; commas never
// occur in a Shift-JIS trail byte).
inline QByteArray withFields(const QByteArray& line, const QMap<int, QByteArray>& fields) {
    QList<QByteArray> parts = line.split(',');
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return parts.join(',');
}

inline constexpr int SlipDateField = 8;
inline constexpr int SlipNoField = 18;
inline constexpr int GoodsCodeField = 22;
inline constexpr int GoodsNameField = 24;
inline constexpr int QuantityField = 26;
inline constexpr int PriceField = 27;
inline constexpr int AmountField = 28;
inline constexpr int TotalQuantityField = 38;
inline constexpr int TotalAmountField = 39;

// Lines of a layout-style-1 CSV file as the layout editor's sample writes them: a header (its mark, the customer, the
// code, the delivery place, the partner code, the shipping date, ..., the slip number), a detail (its mark, the order
// numbers, the goods code, the goods, the quantity and the unit price) and a footer (its mark, the remark, the total
// quantity and the total amount).
inline QByteArray hd(const QString& number, const QByteArray& mark = "HD") {
    return mark +
           sj(QStringLiteral(u",見本百貨店,C001,東京都千代田区,,,,T0001,2026/12/01,株式会社見本商事,,,12,山田,P0001,01,"
                             u"S001,新宿店,")) +
           number.toLatin1() + ',';
}
inline QByteArray md(const QString& goods, int quantity, int price, const QByteArray& mark = "MD") {
    return mark + ",A1,,4901234567894,," + sj(goods) + ",," + QByteArray::number(quantity) + ',' +
           QByteArray::number(price) + ",,,,,";
}
inline QByteArray fd(const QString& remark, const QByteArray& quantity, const QByteArray& amount) {
    return "FD," + sj(remark) + ",,,,," + quantity + ',' + amount + ",,";
}

// ---- Fixed-length records ----

// A record whose three bytes of item i read as i ("001", "002", ...).
inline QByteArray recordInThrees(int items) {
    QByteArray r;
    for (int i = 1; i <= items; ++i)
        r += QByteArray::number(i).rightJustified(3, '0');
    return r;
}

// The layout a case reads its file through: layout style (0: a slip per slip number, 1: records marked HD, MD and
// FD), record size kind and line-end kind; style -1 is the sample's CSV layout.
struct Layout {
    int style = 1;
    int sizeKind = 0;
    int lineEnd = 1;
    bool footer = true; // フッター部データ有り of layout style 1
    // Style 1: the footer's total amount too, read from two parts (bytes 23-28, then 29-34).
    bool totalInTwoParts = false;
    // Style 0: the slip key is the code (bytes 1-6), and the slip number a field the layout reads as a number, bytes
    // 77-96 (as a sender writes it zero-padded).
    bool numberApart = false;
    // Style 1: the detail's amount (金額) too, read as a number from bytes 36-44.
    bool amount = false;
    // Style 0: the slip's totals too, on every record: 合計数量 from bytes 97-102 and 合計金額 from bytes 103-111, read
    // as numbers.
    bool totals = false;
};

inline constexpr Layout kCsv{-1, 0, 0};

inline QByteArray lineEndOf(const Layout& layout) {
    if (layout.sizeKind == 5)
        return "\r\n";
    return layout.lineEnd == 1 ? "\r\n" : layout.lineEnd == 2 ? "\n" : "";
}

// `size` bytes of blanks with each (1-based start, bytes) written in.
inline QByteArray fields(int size, std::initializer_list<std::pair<int, QByteArray>> set) {
    QByteArray r(size, ' ');
    for (const auto& [start, bytes] : set)
        r.replace(start - 1, bytes.size(), bytes);
    r.truncate(size);
    return r;
}

// Positions of the layouts. Style 1: the mark in bytes 1-2; a header carries the slip number (3-9), the customer
// (10-29), the code (30-35) and the shipping date (36-45); a detail record the goods (3-22), the quantity (23-26)
// and the unit price with two implied decimals (27-35); a footer the remark (3-22). Style 0: each record carries
// the code (1-6), the slip number (7-13, also the slip key), customer (14-33), date (34-43), goods (44-63),
// quantity (64-67) and unit price (68-76).
struct Records {
    Layout layout;

    // The bytes of a record other than a header; 0 for records as lines.
    int size() const {
        static constexpr int sizes[] = {128, 256, 64, 128, 64, 0};
        return sizes[layout.sizeKind];
    }
    int headerSize() const { return layout.sizeKind == 3 || layout.sizeKind == 4 ? 2 * size() : size(); }
    // A record ended by the layout's line end; kind 5 lines as long as their fields.
    QByteArray ended(const QByteArray& bytes) const {
        QByteArray r = bytes;
        if (layout.sizeKind == 5) {
            while (r.endsWith(' '))
                r.chop(1);
        }
        return r + lineEndOf(layout);
    }
    static QByteArray price(int hundredths) { return QByteArray::number(hundredths).rightJustified(9, '0'); }
    static QByteArray quantity(int q) { return QByteArray::number(q).rightJustified(4, '0'); }
    QByteArray header(const QString& slipNo, const QString& customer, const char* mark = "HD") const {
        return ended(fields(headerSize() > 0 ? headerSize() : 64,
                            {{1, mark}, {3, sj(slipNo)}, {10, sj(customer)}, {30, "   456"}, {36, "2026/12/01"}}));
    }
    QByteArray detail(const QString& goods, int q, int priceHundredths, const char* mark = "MD") const {
        return detailWith(goods, quantity(q), price(priceHundredths), mark);
    }
    QByteArray detailWith(const QString& goods, const QByteArray& q, const QByteArray& p, const char* mark = "MD",
                          const QByteArray& amount = {}) const {
        return ended(fields(size() > 0 ? size() : 44, {{1, mark}, {3, sj(goods)}, {23, q}, {27, p}, {36, amount}}));
    }
    QByteArray footer(const QString& remark, const QByteArray& totalFirst = {},
                      const QByteArray& totalSecond = {}) const {
        return ended(
            fields(size() > 0 ? size() : 34, {{1, "FD"}, {3, sj(remark)}, {23, totalFirst}, {29, totalSecond}}));
    }
    // Style 0: one record, one line of the slip of its slip number.
    QByteArray slipLine(const QString& slipNo, const QString& customer, const QString& goods, int q,
                        int priceHundredths, const QByteArray& totalQuantity = {},
                        const QByteArray& totalAmount = {}) const {
        return ended(fields(size() > 0 ? size() : 111, {{1, "   456"},
                                                        {7, sj(slipNo)},
                                                        {14, sj(customer)},
                                                        {34, "2026/12/01"},
                                                        {44, sj(goods)},
                                                        {64, quantity(q)},
                                                        {68, price(priceHundredths)},
                                                        {97, totalQuantity.rightJustified(6)},
                                                        {103, totalAmount.rightJustified(9)}}));
    }
};

// The positions above put into a layout's header and its item lists of both styles (the standard layouts' items
// otherwise).
inline void placeItems(const Layout& layout, slipmodel::DataLayOutHeader& header,
                       std::array<slipmodel::DataLayOutItemList*, 2> lists) {
    header.DataFileKind = 1;
    header.LayOutStyle = layout.style;
    header.RecordSizeKind = qint16(layout.sizeKind);
    header.LineEndKind = qint16(layout.lineEnd);
    for (slipmodel::DataLayOutItemList* each : lists) {
        for (int item = 0; item <= each->Items.ubound(); ++item) {
            each->Items[item].StartPos = 0;
            each->Items[item].Length = 0;
        }
    }
    slipmodel::DataLayOutItemList& list = *lists[std::size_t(layout.style)];
    list.FooterPresent = layout.footer ? -1 : 0;
    const auto place = [&list](int item, int start, int length) {
        list.Items[item].StartPos = qint16(start);
        list.Items[item].Length = qint16(length);
    };
    if (layout.style == 1) {
        place(0, 1, 2);   // the record mark
        place(18, 3, 7);  // slip number
        place(1, 10, 20); // customer
        place(2, 30, 6);  // code
        place(8, 36, 10); // shipping date
        place(24, 3, 20); // goods
        place(26, 23, 4); // quantity
        place(27, 27, 9); // unit price
        place(33, 3, 20); // remark
        if (layout.amount) {
            place(28, 36, 9); // amount
            list.Items[28].NumericItem = -1;
        }
        if (layout.totalInTwoParts) {
            place(39, 23, 6); // total amount
            list.Items[39].NumericItem = -1;
            list.Items[39].AddDataOn = -1;
            list.Items[39].StartPos2 = 29;
            list.Items[39].Length2 = 6;
        }
    } else {
        place(0, 7, 7); // the slip key
        place(2, 1, 6);
        place(18, 7, 7);
        place(1, 14, 20);
        place(8, 34, 10);
        place(24, 44, 20);
        place(26, 64, 4);
        place(27, 68, 9);
        if (layout.numberApart) {
            place(0, 1, 6);
            place(18, 77, 20);
            list.Items[18].NumericItem = -1;
        }
        if (layout.totals) {
            place(38, 97, 6);
            place(39, 103, 9);
            list.Items[38].NumericItem = -1;
            list.Items[39].NumericItem = -1;
        }
    }
    for (int item : {26, 27})
        list.Items[item].NumericItem = -1;
    list.Items[27].ImpliedDecimal = -1;
    list.Items[27].Decimals = 2;
}

} // namespace recordbytes

#pragma once

// A grid of characters at known columns and lines, and the few lines of the print road that place text on
// it (10 characters and 6 lines to the inch, one column per byte of the character's Shift-JIS form).

#include "platform/printer/printer.h"
#include "platform/text/cp932.h"

#include <QList>
#include <QString>

namespace printertest {

struct GridItem {
    float column;
    float line;
    QString text;
};

// Glyphs are kept at least one column apart, so that each one is a word of its own in pdftotext's output.
inline QList<GridItem> sampleGrid() {
    return {
        {0, 0, QStringLiteral("A")},    {3, 0, QStringLiteral("B")},     {97, 0, QStringLiteral("9")},
        {5, 1, QStringLiteral("ｱ")},    {10, 2, QStringLiteral("漢A")},  {20, 2, QStringLiteral("伝票")},
        {40, 5, QStringLiteral("1 2")}, {0, 10.2f, QStringLiteral("X")}, {50, 28, QStringLiteral("末")},
        {99, 29, QStringLiteral("E")},
    };
}

// The page the grid is printed on: 10 by 5 inches.
constexpr qint32 GridPageWidth = 14400;
constexpr qint32 GridPageHeight = 7200;

inline void setUpGridPrinter(platform::printer::Printer& printer) {
    printer.setFontName(QStringLiteral("ＭＳ ゴシック"));
    printer.setFontSize(12.0f);
    printer.setScaleMode(platform::printer::ScaleMode::Inches);
    printer.setHeight(GridPageHeight);
    printer.setWidth(GridPageWidth);
}

// Places the text one character at a time; the vertical position is set once per text.
inline void printGridText(platform::printer::Printer& printer, float column, float line, const QString& text) {
    printer.setCurrentY(line / 6.0f);
    int cell = 0;
    for (const QChar ch : text) {
        printer.setCurrentX(column / 10.0f + cell / 10.0f);
        printer.print(QString(ch));
        cell += platform::text::lenB(QString(ch)) == 1 ? 1 : 2;
    }
}

inline void printGrid(platform::printer::Printer& printer) {
    for (const GridItem& item : sampleGrid())
        printGridText(printer, item.column, item.line, item.text);
}

} // namespace printertest

#pragma once

// The print image drawn on a recording canvas: the program-wide state it reads (slip model of every slip kind,
// print settings, print positions, data layout options) and the characters it draws, as grid cells.

#include "platform/text/cp932.h"
#include "preview/canvas.h"
#include "preview/image_drawers.h"
#include "printing/printing_state.h"
#include "support/print_fixture.h"

#include <QList>
#include <QString>
#include <QtTest>
#include <algorithm>

namespace previewtest {

using printfixture::Currency;
using slipmodel::SlipBuffer;

// One character in one cell of the 10 x 6 grid.
struct Cell {
    double column;
    double line;
    QString ch;
    bool operator==(const Cell&) const = default;
    bool operator<(const Cell& o) const {
        return line != o.line ? line < o.line : (column != o.column ? column < o.column : ch < o.ch);
    }
};

struct Text {
    double column;
    double line;
    QString text;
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

inline QList<Cell> sorted(QList<Cell> cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

inline QList<Cell> onLine(const QList<Cell>& cells, double line) {
    QList<Cell> result;
    for (const Cell& c : cells) {
        if (qAbs(c.line - line) < 1e-6)
            result.append(c);
    }
    return result;
}

// The slip model with every slip kind enabled (the drawers of every form can run), print positions without
// offsets and with the default print flags, blank print settings.
inline void setUpAllKinds() {
    slipmodel::resetState();
    slipmodel::state().EditionKinds.fill(true);
    if (slipmodel::Fnc_InitDenpyouKind() != 0 || !slipmodel::Fnc_SetStdItemInfo() ||
        !slipmodel::Fnc_SetDenpyouDataPos() || !slipmodel::Fnc_SetItemStartPos())
        QFAIL("slip model set-up failed");
    printfixture::setUpPrintPositions();
    slipmodel::DataLayOutHeader& header = slipmodel::state().LayOutHeader;
    header.TorihikisakiPriority = 0;
    header.CancelLineStyle = 0;
    header.ZeroPrintMode = 1;
    header.PrintZeroPriceOn = -1;
}

// The form's canvas: its bitmap's size at 15 twips a pixel.
inline preview::RecordingCanvas canvasOf(qint32 type) {
    return preview::RecordingCanvas(slipmodel::denpyouImagePixelWidth(type) * 15.0,
                                    slipmodel::denpyouImagePixelHeight(type) * 15.0);
}

// What the dispatcher draws for the slip (data mode) or the samples, as characters in cells, in drawing order.
inline QList<Cell> drawnCells(const preview::RecordingCanvas& canvas) {
    QList<Cell> cells;
    for (const preview::RecordingCanvas::GridText& t : canvas.gridTexts()) {
        if (t.text != QLatin1String(" "))
            cells.append({t.column, t.line, t.text});
    }
    return cells;
}

inline QList<Cell> draw(const SlipBuffer& slip, qint32 type, bool dataMode = true, qint16 pattern = 0,
                        preview::RecordingCanvas* keep = nullptr) {
    slipmodel::state().DispSlipBuffer = slip;
    preview::RecordingCanvas canvas = canvasOf(type);
    preview::ImageRequest request;
    request.printDenpyou = type;
    request.printerPattern = pattern;
    request.dataMode = dataMode ? 1 : 0;
    if (!preview::Fnc_PrintPicDenpyouData(canvas, request))
        return {};
    if (keep)
        *keep = canvas;
    return drawnCells(canvas);
}

// What the image draws on a line from one column up to (not including) another: each character from the cell
// it starts in (a cell without one as a blank, the blanks after the last character dropped), then one "=" for
// each mark overprinted on a struck value. "    5=" is a 5 in the fifth of the columns, struck through.
inline QString drawnText(const QList<Cell>& drawn, double line, double from, double to) {
    QList<Cell> value;
    int marks = 0;
    for (const Cell& c : onLine(drawn, line)) {
        if (c.column < from - 1e-6 || c.column >= to - 1e-6)
            continue;
        if (c.ch == QLatin1String("="))
            ++marks;
        else
            value.append(c);
    }
    std::sort(value.begin(), value.end());
    QString text;
    int cell = 0;
    for (const Cell& c : value) {
        const int at = qRound(c.column - from);
        while (cell < at) {
            text += QLatin1Char(' ');
            ++cell;
        }
        text += c.ch;
        cell += platform::text::lenB(c.ch);
    }
    return text + QString(marks, QLatin1Char('='));
}

// A place on the form and what the image draws there (drawnText).
struct Probe {
    double line;
    double from;
    double to;
    QString text;
};

// Every probe that the drawing does not match, one a line; empty when all match.
inline QString unmatched(const QList<Cell>& drawn, const QList<Probe>& probes) {
    QStringList failures;
    for (const Probe& p : probes) {
        const QString actual = drawnText(drawn, p.line, p.from, p.to);
        if (actual != p.text)
            failures.append(QStringLiteral("line %1, columns %2 to %3: drawn \"%4\", expected \"%5\"")
                                .arg(p.line)
                                .arg(p.from)
                                .arg(p.to)
                                .arg(actual, p.text));
    }
    return failures.join(QLatin1Char('\n'));
}

// The drawer of the print form type run straight on the slip (the dispatcher hides its result, and always draws
// from the buffer), with the strike style of the data layout: its result, and what it drew into drawn.
inline bool runDrawer(const SlipBuffer& slip, qint32 type, QList<Cell>& drawn, bool directBuffPrint = true,
                      bool dataMode = true) {
    slipmodel::state().DispSlipBuffer = slip;
    preview::RecordingCanvas canvas = canvasOf(type);
    preview::ImageState st;
    st.target = {&canvas, type, 0, 10.0f, 6.0f};
    st.strikeStyle = qint16(slipmodel::state().LayOutHeader.CancelLineStyle + 1);
    st.dataMode = dataMode;
    using Drawer = bool (*)(const preview::ImageState&, bool, qint16);
    Drawer drawer = nullptr;
    switch (type) {
    case 2:
    case 6:
        drawer = preview::Fnc_PrintPicDenpyouData_2;
        break;
    case 7:
        drawer = preview::Fnc_PrintPicDenpyouData_7;
        break;
    case 8:
        drawer = preview::Fnc_PrintPicDenpyouData_8;
        break;
    case 9:
        drawer = preview::Fnc_PrintPicDenpyouData_9;
        break;
    case 10:
        drawer = preview::Fnc_PrintPicDenpyouData_10;
        break;
    case 11:
        drawer = preview::Fnc_PrintPicDenpyouData_11;
        break;
    case 12:
        drawer = preview::Fnc_PrintPicDenpyouData_12;
        break;
    case 13:
        drawer = preview::Fnc_PrintPicDenpyouData_13;
        break;
    case 14:
        drawer = preview::Fnc_PrintPicDenpyouData_14;
        break;
    default:
        drawer = preview::Fnc_PrintPicDenpyouData_0;
        break;
    }
    const bool result = drawer(st, directBuffPrint, -1);
    drawn = drawnCells(canvas);
    return result;
}

} // namespace previewtest

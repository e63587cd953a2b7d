#pragma once

#include "platform/vb/array.h"
#include "slipprinters/layout_rows.h"
#include "slipprinters/slip_values.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace slipmodel {
struct DataLayOutHeader;
struct DenpyouPrintInfoRecord;
} // namespace slipmodel

// The one interpreter of the print forms' layout tables: it walks a layout's rows for one slip, works out
// each value with the frame's rules (partner lines, slip-number halves, dates, the detail loop over every
// line of the form, the text and zero flags, the strike styles of the cancellation tables) and hands the
// values, with their grid positions and Fnc_PrintItem arguments, to a sink: the printer, the print image's
// canvas or the fit check's width test. What a target does differently (the image's columns and samples, the
// fit check's samples) is read from the same rows.
namespace slipprinters {

// Where the values go, and which of a row's columns they take.
enum class Target : quint8 {
    Paper, // the slip's data, printed
    Image, // the slip's data or the image's samples, drawn on the form's picture
    Check, // the fit check's samples, tried against the printable area without printing
};

// One value as Fnc_PrintItem takes it.
struct PlacedItem {
    QString text;
    float column = 0;
    float line = 0;
    qint16 itemNo = 0;
    qint16 strikeStyle = 0;
    QString oldText;
    qint16 padWidth = 0;
    qint16 decimals = 0;
    bool zeroFlag = false;
    // Where the value came from, beside what Fnc_PrintItem takes (left out of the comparison): the detail line (from
    // 0) of a detail row, -1 above and below the detail block; on paper, whether the value is a number of the slip
    // that its print field cannot hold (more digits than the field's width), which the field prints blank, and that
    // number as the slip holds it.
    int detailLine = -1;
    bool blanked = false;
    QString number;
    bool operator==(const PlacedItem& other) const {
        return text == other.text && column == other.column && line == other.line && itemNo == other.itemNo &&
               strikeStyle == other.strikeStyle && oldText == other.oldText && padWidth == other.padWidth &&
               decimals == other.decimals && zeroFlag == other.zeroFlag;
    }
};

// Where the values go: the printer, the print image's canvas, the fit check.
class ItemSink {
public:
    virtual ~ItemSink();
    virtual void place(const PlacedItem& item) = 0;
    // True once the run should end after the value just placed: the fit check stops at the first value that
    // does not fit.
    virtual bool stopped() const;
};

// Everything a layout reads besides its table.
struct SlipContext {
    Target target = Target::Paper;
    bool dataMode = true; // the print image: the slip's data (true) or each row's sample
    SlipSource slip;      // not read by the fit check
    qint32 printDenpyou = 0;
    qint32 itemNoDenpyou = -1; // the type whose print item numbers the values take; -1: printDenpyou
    bool directBuffPrint = true;
    const slipmodel::DenpyouPrintInfoRecord* printInfo = nullptr; // partner names, own slip number position
    qint16 dateStyle = 0;
    qint16 strikeStyle = 0;                                    // the print job's: CancelLineStyle + 1
    const slipmodel::DataLayOutHeader* layoutHeader = nullptr; // partner source, zero prices
    const platform::vb::Array2<bool>* cancelOne = nullptr;     // (slip kind, column)
    const platform::vb::Array2<bool>* cancelAll = nullptr;
    // The fit check reads the print setting and the date style only when a row needs them, so that a form type
    // outside the print settings fails at the first row that reads them, not before the rows ahead of it. When
    // set, these take the place of printInfo and dateStyle.
    std::function<const slipmodel::DenpyouPrintInfoRecord&()> printInfoOnDemand;
    std::function<qint16()> dateStyleOnDemand;
    // Paper only: only the rows that print a number in a field of digits are placed (the others are passed over
    // without their values being worked out), for a check of the slip's numbers against their fields.
    bool numbersOnly = false;
};

// Places every row of the layout for the slip, in table order: above the detail block, each of the form's
// detail lines, below it. Returns the row whose value stopped the sink, or null when the run reached its end.
// A run-time error (a slot outside the position tables, an index outside an array) ends it by raising; what
// was placed before stays placed.
const Row* runLayout(const LayoutTable& layout, const SlipContext& context, ItemSink& sink);

// Number of detail lines the layout prints for the print form type.
int detailLinesOf(const LayoutTable& layout, qint32 printDenpyou);

// Whether the row prints a number in a field of digits (an amount, the digits of a text, a corrected value, digits in
// cells).
bool rowPrintsNumber(const Row& row);
// The digits a number field of the row prints of an amount, or of a text (a text that is no number prints nothing by
// design); `blanked` when the value is a number whose digits the field cannot hold, which it prints blank. The one
// rule of a field's digits that the print, the check of a slip before paper and the check of a layout's fixed
// values share.
QString rowDigits(const Row& row, const platform::vb::Currency& amount, bool& blanked);
QString rowDigits(const Row& row, const QString& text, bool& blanked);

} // namespace slipprinters

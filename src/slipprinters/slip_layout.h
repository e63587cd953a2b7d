#pragma once

#include "platform/vb/array.h"
#include "slipprinters/layout_rows.h"
#include "slipprinters/slip_values.h"

#include <QString>
#include <QtGlobal>

namespace slipmodel {
struct DataLayOutHeader;
struct DenpyouPrintInfoRecord;
} // namespace slipmodel

// The one interpreter of the slip printers' layout tables: it walks a layout's rows for one slip, works out
// each value with the frame's rules (partner lines, slip-number halves, dates, the detail loop over every
// line of the form, the text and zero flags, the strike styles of the cancellation tables) and hands the
// values, with their grid positions and Fnc_PrintItem arguments, to a sink.
namespace slipprinters {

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
    bool operator==(const PlacedItem&) const = default;
};

// Where the values go: the printer, the print image's picture, a dry run.
class ItemSink {
public:
    virtual ~ItemSink();
    virtual void place(const PlacedItem& item) = 0;
};

// Everything a layout reads besides its table.
struct SlipContext {
    SlipSource slip;
    qint32 printDenpyou = 0;
    bool directBuffPrint = true;
    const slipmodel::DenpyouPrintInfoRecord* printInfo = nullptr; // partner names, own slip number position
    qint16 dateStyle = 0;
    qint16 strikeStyle = 0;                                    // the print job's: CancelLineStyle + 1
    const slipmodel::DataLayOutHeader* layoutHeader = nullptr; // partner source, zero prices
    const platform::vb::Array2<bool>* cancelOne = nullptr;     // (slip kind, column)
    const platform::vb::Array2<bool>* cancelAll = nullptr;
};

// Places every row of the layout for the slip, in table order: above the detail block, each of the form's
// detail lines, below it. A run-time error (a slot outside the position tables, an index outside an array)
// ends it by raising; what was placed before stays placed.
void runLayout(const LayoutTable& layout, const SlipContext& context, ItemSink& sink);

// Number of detail lines the layout prints for the print form type.
int detailLinesOf(const LayoutTable& layout, qint32 printDenpyou);

} // namespace slipprinters

// Opening and removing a detail line of the slip on screen: the lines below move as a whole (the texts of
// their boxes and the values kept for them), and the freed line gets the texts of a new line.
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace slipwindow {

namespace vb = platform::vb;

// The texts go into the boxes as typed text would, so each box runs its change processing (cut and
// recalculation).
void Form1::moveLine(qint32 to, qint32 from, qint32 fields, TextArray& boxes) {
    for (qint32 f = 0; f < fields; ++f)
        boxes(to * fields + f).setText(boxes(from * fields + f).text());
    LineFlag[to] = LineFlag[from];
    DispSyouhinRecNo[to] = DispSyouhinRecNo[from];
    Quantity[to] = Quantity[from];
    QuantityCand1[to] = QuantityCand1[from];
    QuantityCand2[to] = QuantityCand2[from];
    QuantityCand3[to] = QuantityCand3[from];
    QuantityFactor1[to] = QuantityFactor1[from];
    QuantityFactor2[to] = QuantityFactor2[from];
    QuantityFactor3[to] = QuantityFactor3[from];
    LineTax[to] = LineTax[from];
    LineNetAmount[to] = LineNetAmount[from];
}

// A line's kept values back to 0, then its boxes get the texts of a new line (only where they differ).
void Form1::clearLine(qint32 line) {
    LineFlag[line] = 0;
    DispSyouhinRecNo[line] = 0;
    Quantity[line] = QuantityCand1[line] = QuantityCand2[line] = QuantityCand3[line] = vb::Currency();
    QuantityFactor1[line] = QuantityFactor2[line] = QuantityFactor3[line] = vb::Currency();
    LineTax[line] = LineNetAmount[line] = vb::Currency();
    if (!fields().Fnc_SetMeisai_InitData(line, true))
        vb::raise(vb::ErrInvalidCall);
}

bool Form1::Fnc_MeisaiInsert(qint32 LngPara_GyouNo) {
    try {
        const qint32 kind = DispDenpyouKind;
        TextArray& boxes = objectOf(meisaiBoxes(kind));
        const qint32 n = slipmodel::state().MeisaiGyouMax[kind];
        const qint32 fields = slipmodel::meisaiFieldsPerLine(kind);
        // A line outside the slip moves nothing: checked before the first move, so that no line is lost.
        if (LngPara_GyouNo < 0 || LngPara_GyouNo > n - 1)
            vb::raise(vb::ErrSubscript);
        for (qint32 line = n - 1; line >= LngPara_GyouNo + 1; --line)
            moveLine(line, line - 1, fields, boxes);
        clearLine(LngPara_GyouNo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Form1::Fnc_MeisaiDelete(qint32 LngPara_GyouNo) {
    try {
        const qint32 kind = DispDenpyouKind;
        TextArray& boxes = objectOf(meisaiBoxes(kind));
        const qint32 n = slipmodel::state().MeisaiGyouMax[kind];
        const qint32 fields = slipmodel::meisaiFieldsPerLine(kind);
        if (LngPara_GyouNo < 0 || LngPara_GyouNo > n - 1)
            vb::raise(vb::ErrSubscript);
        for (qint32 line = LngPara_GyouNo + 1; line <= n - 1; ++line)
            moveLine(line - 1, line, fields, boxes);
        clearLine(n - 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow

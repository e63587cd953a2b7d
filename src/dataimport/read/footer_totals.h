#pragma once

#include "dataimport/read/write_result.h"

#include <QMap>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace dataimport {
class SlipBoxes;
}

// The totals a footer record of layout style 1 gives, against the sums the slip's calculation works out from its
// lines. A total the footer leaves empty keeps the calculation's sum; one it gives otherwise than that sum refuses
// the slip, for the slip would print a total its lines do not add up to. A footer item that the calculation does not
// fill (a remark, or a total with the calculation off) is the footer's as it stands.
namespace dataimport {

class FooterTotals {
public:
    // A new slip, which the calculation began at its count of writes `slipCalcStart`.
    void beginSlip(quint64 slipCalcStart);
    // Before the footer's values go into their boxes: the sums the calculation has written so far.
    void beforeFooter(const SlipBoxes& boxes, qint32 kind);
    // After: the footer's values as they were set. A total left empty gets the calculation's sum back.
    void afterFooter(const SlipBoxes& boxes, qint32 kind, std::vector<FooterValue> values);
    // At the slip's end: each total the footer gives that differs from the calculation's sum of the lines, in words
    // that follow "データファイルの n 行目の" ("「金額合計」の値「2550」は、明細の合計「3,450」と異なります。"); ""
    // when there is none or the slip had no footer.
    QString differences(const SlipBoxes& boxes, qint32 kind) const;

private:
    quint64 slipCalcStart_ = 0;
    quint64 footerCalcStart_ = 0;     // the calculation's count of writes when the footer came
    QMap<qint32, QString> sums_;      // box -> the calculation's sum in it before the footer
    std::vector<FooterValue> values_; // the footer's values
    bool footer_ = false;
};

} // namespace dataimport

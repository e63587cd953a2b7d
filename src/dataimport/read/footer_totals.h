#pragma once

#include "dataimport/read/write_result.h"

#include <QMap>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace dataimport {
class SlipBoxes;
}

// The totals the data gives a slip, against the sums the slip's calculation works out from its lines: a footer record
// of layout style 1 gives them once; under layout style 0 every line gives them, with the slip's header. A total left
// empty keeps the calculation's sum; one given otherwise than that sum refuses the slip, for the slip would print a
// total its lines do not add up to. An item that the calculation does not fill (a remark, or a total with the
// calculation off) is the data's as it stands.
namespace dataimport {

class FooterTotals {
public:
    // A new slip, which the calculation began at its count of writes `slipCalcStart`.
    void beginSlip(quint64 slipCalcStart);
    // Before the footer's values go into their boxes: the sums the calculation has written so far.
    void beforeFooter(const SlipBoxes& boxes, qint32 kind);
    // After: the footer's values as record `record` gave them and they were set. A total left empty gets the
    // calculation's sum back.
    void afterFooter(const SlipBoxes& boxes, qint32 kind, qint64 record, std::vector<FooterValue> values);
    // A later line of a slip whose every line gives its totals (layout style 0): the totals record `record` gives,
    // which go into no box, held against the sums at the slip's end too.
    void givenAgain(qint64 record, std::vector<FooterValue> values);
    // At the slip's end: the first record that gives a total otherwise than the calculation's sum of the lines, and
    // each of its totals that differ, in words that follow "データファイルの n 行目の" ("「金額合計」の値「2550」は、
    // 明細の合計「3,450」と異なります。"); words "" when there is none or no record gave totals.
    struct Differences {
        qint64 record = 0;
        QString words;
    };
    Differences differences(const SlipBoxes& boxes, qint32 kind) const;

private:
    struct Given {
        qint64 record = 0;
        std::vector<FooterValue> values;
    };
    quint64 slipCalcStart_ = 0;
    quint64 footerCalcStart_ = 0; // the calculation's count of writes when the footer came
    QMap<qint32, QString> sums_;  // box -> the calculation's sum in it before the footer
    std::vector<Given> given_;    // the records that gave totals, in the file's order
};

} // namespace dataimport

#pragma once

#include "slipprinters/layout_rows.h"
#include "slipprinters/slip_values.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// A slip's values tried against the form before it goes to paper, as the print setting is tried against the paper:
// each number against the digits of its print field (a box may hold more than the form prints: the E slip's 数量 box
// takes nine digits, its field six, and a number the field cannot hold prints blank), and, with a printer set up,
// each value as it will print against the printable area (a value wider than the sample the setting was tried with,
// such as a partner name of the print setting, is cut at the paper's edge).
namespace slipprinters {

// The title of a print item as messages name it: the item's title in the slip kind's item lists, or
// OwnSlipNoTitle for the own slip number.
inline const QString OwnSlipNoTitle = QStringLiteral("自社伝票№");
QString rowTitle(qint32 kind, Block block, int item);
// The message of an item that would not lie inside the printable area: "「取引先」が正常に印刷できません。"
QString offPaperText(const QString& title);

// A number of a slip that its print field would print blank.
struct BlankedNumber {
    QString title;
    Block block = Block::Head1;
    int detailLine = -1; // the detail line (from 0), -1 above and below the detail block
    QString number;      // as the slip holds it
    int digits = 0;      // the digits the field holds
};

// The slip's numbers on the form of the print form type, tried against their fields (only the items that the current
// printer pattern prints): the first one the form would print blank, or none. Nothing is printed.
std::optional<BlankedNumber> firstBlankedNumber(const SlipSource& slip, qint32 printDenpyou);
// "「数量」の値「1000000」は伝票の印刷欄（6 桁）に入りません。", with "n 行目の" before it for a detail line.
QString blankedNumberText(const BlankedNumber& blanked);
// The words after the value: "は伝票の印刷欄（6 桁）に入りません。"
QString blankedNumberWords(int digits);

// The number fields of the form of the print form type that print item `item` of `block` (an item of the form's slip
// kind, its index in the block's item list), printing straight from a stored slip as the check above does, tried
// with `value` as the item's box holds it: the digits of the first field that would print it blank; 0 when every one
// holds it, when it is no number, or when the form prints the item in no number field. What a fixed value of the data
// layout is tried with before any slip is read, the printer pattern aside (a layout serves every pattern).
int refusingNumberField(qint32 printDenpyou, Block block, int item, const QString& value);
// The same, of the fields that the current printer pattern prints: what the check of the stored slip above finds of
// the item, tried with one box's value before the slip is stored (a value keyed into the window).
int refusingPrintedNumberField(qint32 printDenpyou, Block block, int item, const QString& value);

// A value of a slip that would not print whole on the printer set up (printing::state().PrnPrinterReady), with the
// print job's settings made as for printing it (the grid pitch, the print form type of the slip).
struct UnprintableValue {
    QString message;      // the item named, as the print's other refusals name it
    bool setting = false; // the value is the print setting's own (its partner name): every slip on it meets it
};
// The slip's numbers against their fields, then every value as it will print against the printable area: the first
// value that would not print whole, or none (also when no printer is set up).
std::optional<UnprintableValue> firstUnprintableValue(const SlipSource& slip, qint32 printDenpyou);

} // namespace slipprinters

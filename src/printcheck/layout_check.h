#pragma once

#include <QString>
#include <QtGlobal>

namespace slipprinters {
struct LayoutTable;
}

// The layout checks: each form's layout table (slipprinters/layout_tables.h) run by the one interpreter with
// the fit check's samples, each a sample of an item's greatest printed width at the column and line where the
// slip printer puts the item. The rows are tested in order with the fit test; the first that does not fit ends
// the check with a message naming its item. One routine (runLayoutCheck) reads every layout; the check window and
// the check before a print reach it through checkLayoutOf, which finds the table of the print form type.
namespace printcheck {

// The title of a failed own slip number row.
inline const QString OwnSlipNoTitle = QStringLiteral("自社伝票№"); // as slipprinters::OwnSlipNoTitle
// The message of a row that does not fit.
QString notFitMessage(const QString& title);
// The message of a check that a run-time failure ended before it could answer.
extern const QString CheckFailedMessage;

// The skeleton shared by every layout: pattern -1 is the current printer pattern. The rows are those of the
// print form type the fit test is set to (a type the layout does not serve tries the rows of the layout's
// own check type); the print item numbers are those of lngPara_PrintDenpyou. True when every tested row fits
// (message empty); False with the message of the first row that does not, or with CheckFailedMessage when a
// failure ends the check.
bool runLayoutCheck(const slipprinters::LayoutTable& layout, qint32 lngPara_PrintDenpyou, QString& strPara_Message,
                    qint16 intPara_PrinterPattern);

// One form's table each, for the print form types of its slip printer, under the forms' own names (tests call the
// E format's).

// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_0(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_2(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_7(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_8(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_9(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_10(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_11(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_12(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_13(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);
// Nothing in the program calls this: its checks run through checkLayoutOf.
bool Fnc_CheckDenpyouData_14(qint32 lngPara_PrintDenpyou, QString& strPara_Message, qint16 intPara_PrinterPattern);

// Runs the layout check of the print form type; False with CheckFailedMessage for a type without one.
bool checkLayoutOf(qint32 printDenpyou, QString& message, qint16 printerPattern);

// The print setting of a print form type tried as "設定確認" tries it, with the items ticked for the check in the
// setting's print positions; the printer of the setting is set up. The message naming the first item that would
// fall outside the printable area (CheckFailedMessage when a failure ended the check), empty when every item fits.
QString printSettingFitFault(qint32 printDenpyou, qint16 printerPattern);
// Lets every print try its setting first (the start-up calls it).
void installSettingFitCheck();

} // namespace printcheck

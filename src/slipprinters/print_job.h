#pragma once

#include "platform/vb/array.h"
#include "slipmodel/slip_records.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// One slip, one print job of one page, in three calls made by the slip window (the print command, read and
// print, range print and the batch run, one slip after the other):
//
//   Fnc_SetDenpyouPrinter(head.PrintDenpyou, 0, code, -1);   the printer of the print setting, set up
//   unprintableValueOfSlip(slip, setting);                     every value prints whole
//   missingGlyphOfSlip(slip);                                  no character the printer's font cannot draw
//   Fnc_PrintDenpyouData(head, lines);                         the slip placed by its slip printer, new page
//   Fnc_PrintEnd();                                            the job handed to the spooler
//
// The window clears JisyaDenpyouNo, TokuiRecNo, Type4Date and every line's SyouhinRecNo of its buffer between
// the first two calls. A slip whose printer could not be selected or set up prints nothing: the message of the
// first call (standard error in the batch run) and no job.
namespace slipprinters {

// Result codes of Fnc_SetDenpyouPrinter, written only with the report flag set and only on failure.
enum SetPrinterResult : qint16 {
    SetPrinterMissing = 1,     // not chosen, not installed, or its print server fails; a message was shown
    SetPrinterSetupFailed = 2, // found, but its set-up failed; no message
};

// Makes the printer of DenpyouPrintInfo(pattern, print form type) current and sets it up: font, inch scale,
// custom paper, then bin and paper size number when the setting asks for them. Pattern -1 is the current
// printer pattern. False on any failure, with the message and result code the setting's fault calls for; a print
// server that does not answer or cannot be reached gets its own message, naming the printer and the server.
bool Fnc_SetDenpyouPrinter(qint32 lngPara_PrintDenpyou, qint16 intPara_ReportFlag, qint16& intPara_ResultCode,
                           qint16 intPara_PrinterPattern);

// Copies the slip into the print copies, sets the grid pitch and the strike style of the job, hands the slip
// to the slip printer of its print form type and starts a new page. False when a run-time error stopped it
// before the new page, or when no printer was set up for the slip (nothing is printed then).
bool Fnc_PrintDenpyouData(const slipmodel::DenpyouHeadRecord& HeadPara_Record,
                          const platform::vb::Array<slipmodel::DenpyouMeisaiRecord>& MeisaiPara_Records);
bool Fnc_PrintDenpyouData(const slipmodel::SlipBuffer& Para_Slip);

// The slip's texts as its slip printer would print them, tried against the printer's font (with the fallback fonts
// it would draw in) without printing: the line naming the font and the first character it cannot draw, or the empty
// text when every character can be drawn (or no printer was set up). A slip with such a character is not printed:
// its text would be missing from the paper.
QString missingGlyphOfSlip(const slipmodel::SlipBuffer& Para_Slip);

// The slip's values as its slip printer would print them on the printer set up, without printing (firstUnprintableValue
// of value_fit.h): the message naming the first item that would not print whole (a number wider than its print
// field, a value beyond the printable area), or the empty text. setting: the value is the print setting's own, so
// every slip on that setting meets it. A slip with such a value is not printed: the paper would differ from it.
QString unprintableValueOfSlip(const slipmodel::SlipBuffer& Para_Slip, bool& setting);

// Ends the document (the spooler gets the job) and ends the device-context text layer. False when the job did
// not come out (it could not start, its file could not be written, the queue refused it): PrnFaultText says why,
// PrnFaultLasting whether the slips after it would fail the same way.
bool Fnc_PrintEnd();
// Whether the last Fnc_PrintEnd that returned false handed the job to a print server that left it unanswered and whose
// queue was not seen to hold it: the slip may have printed (PrnFaultText says what the queue showed).
bool lastJobMayHavePrinted();

// The name the print server shows for the slip's job (its file and its place there, or the window's slip), from the
// next Fnc_PrintDenpyouData on; the empty text gives the program's name.
void setSlipJobName(const QString& name);

// The printer that the print setting (printer pattern, print form type) names, as the print job takes it.
QString settingPrinterName(qint32 printDenpyou, qint32 printerPattern);
// Whether a print job finds that printer: one is chosen and installed here. A print system that cannot say raises
// LastingPrintFault.
bool printerFound(const QString& printerName);
// The message shown for a print setting whose printer is not chosen or not installed.
QString missingPrinterMessage(const QString& printerName);

// The print-fit check of a print setting, as "設定確認" tries it (the fit check registers it at start): with the
// printer of the setting set up, the message naming the first item that would fall outside the printable area, or
// the empty text when every item fits. Pattern -1 is the current printer pattern.
using SettingFitCheck = std::function<QString(qint32 printDenpyou, qint16 printerPattern)>;
void setSettingFitCheck(SettingFitCheck check);
// The registered check's answer; the empty text when none is registered.
QString settingFitFault(qint32 printDenpyou, qint16 printerPattern);

} // namespace slipprinters

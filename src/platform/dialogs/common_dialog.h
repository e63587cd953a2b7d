#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::dialogs {

// Flags of the open and save dialogs, with their original values.
enum FileOpenFlags : qint32 {
    cdlOFNReadOnly = 0x1,
    cdlOFNOverwritePrompt = 0x2,
    cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8,
    cdlOFNHelpButton = 0x10,
    cdlOFNNoValidate = 0x100,
    cdlOFNAllowMultiselect = 0x200,
    cdlOFNExtensionDifferent = 0x400,
    cdlOFNPathMustExist = 0x800,
    cdlOFNFileMustExist = 0x1000,
    cdlOFNCreatePrompt = 0x2000,
    cdlOFNShareAware = 0x4000,
    cdlOFNNoReadOnlyReturn = 0x8000,
    cdlOFNExplorer = 0x80000,
    cdlOFNNoDereferenceLinks = 0x100000,
    cdlOFNLongNames = 0x200000,
};

// Flags of the colour dialog.
enum ColorFlags : qint32 {
    cdlCCRGBInit = 0x1,
    cdlCCFullOpen = 0x2,
    cdlCCPreventFullOpen = 0x4,
};

// Flags of the font dialog.
enum FontFlags : qint32 {
    cdlCFScreenFonts = 0x1,
    cdlCFPrinterFonts = 0x2,
    cdlCFBoth = 0x3,
    cdlCFEffects = 0x100,
};

// The error a cancelled dialog raises when CancelError is set.
constexpr int cdlCancel = 32755;

// The largest number of copies the printer dialog offers.
constexpr int maxPrinterCopies = 9999;

// The common dialog control: the caller sets the properties, calls a Show method and reads the properties back.
//
// Open and save: Filter is "description|pattern|description|pattern" (patterns like "*.csv;*.txt"), FilterIndex
// 1-based (0 counts as 1; the chosen one is written back), FileName the initial name (a file, a bare name, or a
// folder + "/" + "*.*") and afterwards the chosen full path; with cdlOFNAllowMultiselect and several files
// chosen, FileName is the folder, NUL, name, NUL, name ... (one file chosen: its full path). FileTitle is the
// chosen name without folder (empty for several). InitDir is used when FileName carries no folder. A save dialog
// with cdlOFNOverwritePrompt asks, when something other than a folder stands at the chosen name, "<path> は既に存在
// します。" / "置き換えますか?" (Yes and No, No the default, the exclamation icon, the dialog's title); No keeps the
// dialog open for another name. The question is asked the same way for a test's queued answer (one message answer
// each, after which the next queued file answer, if any, is the dialog's next choice).
// Colour: Color is 0x00BBGGRR; with cdlCCRGBInit the dialog starts on it.
// Font: FontName, FontSize (points), FontBold, FontItalic, FontUnderline, FontStrikethru.
// Printer: the installed printers of the program's printer object, its current printer preselected, and the
// number of copies (1 to maxPrinterCopies). Afterwards PrinterName is the chosen printer and Copies the chosen
// count; with PrinterDefault the chosen printer becomes the printer object's current printer. A chosen printer
// that is no longer installed raises platform::printer::ErrPrinterInfo (484) with the properties unchanged.
//
// Cancel: with CancelError set, a cancel raises vb::RuntimeError(cdlCancel); otherwise the properties keep what
// they held. Without a display and without a queued answer every dialog counts as cancelled.
class CommonDialog {
public:
    QString Filter;
    int FilterIndex = 0;
    QString FileName;
    QString FileTitle;
    QString InitDir;
    QString DialogTitle;
    QString DefaultExt;
    qint32 Flags = 0;
    bool CancelError = false;
    qint32 Color = 0;
    QString FontName;
    double FontSize = 9.0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    QString PrinterName;
    int Copies = 1;
    bool PrinterDefault = true;

    // The window the dialog is centred on and modal to; null: the active window.
    QWidget* Owner = nullptr;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    void ShowPrinter();

    // The original Action numbers: 1 open, 2 save, 3 colour, 4 font, 5 printer. Any other number raises error 5.
    void Show(int action);
};

// One entry of a filter text.
struct FileFilter {
    QString description;
    QStringList patterns; // split at ";", blanks trimmed, empty ones dropped
};
// Parses "desc|pattern|desc|pattern"; a trailing description without a pattern gets "*.*".
QList<FileFilter> parseFileFilter(const QString& filter);

// Test seams.
enum class CommonDialogKind { Open, Save, Color, Font, Printer };

struct CommonDialogRecord {
    CommonDialogKind kind = CommonDialogKind::Open;
    CommonDialog before;    // the properties when it was shown
    CommonDialog after;     // the properties when it closed
    bool cancelled = false; // closed without a result: cancelled, or the chosen printer could not be used
    bool onScreen = false;
};

// Answers, first in, first out, one queue for all kinds; the kind of the next answer must match the dialog
// shown, else the process ends with a message (a test error).
// Files: full paths; several make a multiple selection (they must share one folder). filterIndex 0 keeps the
// dialog's FilterIndex.
void queueFileAnswer(const QStringList& paths, int filterIndex = 0);
void queueFileAnswer(const QString& path, int filterIndex = 0);
void queueSaveAnswer(const QString& path, int filterIndex = 0);
void queueColorAnswer(qint32 color);
struct FontAnswer {
    QString name;
    double size = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
};
void queueFontAnswer(const FontAnswer& font);
// The printer is checked against the installed ones when the dialog closes; copies must be 1 to
// maxPrinterCopies.
void queuePrinterAnswer(const QString& name, int copies = 1);
// A cancel for the next common dialog of that kind.
void queueCommonDialogCancel(CommonDialogKind kind);
int queuedCommonDialogAnswers();
QList<CommonDialogRecord> shownCommonDialogs();
void clearShownCommonDialogs();

} // namespace platform::dialogs

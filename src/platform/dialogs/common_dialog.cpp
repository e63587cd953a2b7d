#include "platform/dialogs/common_dialog.h"

#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/dialogs_texts.h"
#include "platform/dialogs/file_dialog_view.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/names.h"
#include "platform/printer/printer.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <deque>
#include <sys/stat.h>

namespace platform::dialogs {

namespace {

// What one showing of a dialog produced, or what a test queued for it; `files` etc. only when not cancelled.
struct Outcome {
    bool cancelled = true;
    bool onScreen = false;
    QStringList files;
    int filterIndex = 0;
    qint32 color = 0;
    FontAnswer font;
    QString printerName;
    int copies = 1;
};

struct QueuedAnswer {
    CommonDialogKind kind;
    Outcome outcome;
};

struct CommonDialogState {
    std::deque<QueuedAnswer> answers;
    QList<CommonDialogRecord> shown;
};

CommonDialogState& state() {
    static CommonDialogState value;
    return value;
}

// A queued answer that chose something.
Outcome chosen() {
    Outcome outcome;
    outcome.cancelled = false;
    return outcome;
}

void queueAnswer(CommonDialogKind kind, const Outcome& outcome) {
    state().answers.push_back(QueuedAnswer{kind, outcome});
}

bool hasWildcard(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Qt reads the patterns from the last bracketed group of a name filter; the description is shown without it.
QStringList qtNameFilters(const QList<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& filter : filters)
        names.append(filter.description + QLatin1String(" (") + filter.patterns.join(QLatin1Char(' ')) +
                     QLatin1Char(')'));
    return names;
}

// The 1-based index of the chosen filter; the dialog reports it with or without its bracketed patterns.
int chosenFilterIndex(const QStringList& names, const QList<FileFilter>& filters, const QString& selected) {
    const qsizetype full = names.indexOf(selected);
    if (full >= 0)
        return static_cast<int>(full) + 1;
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters.at(i).description.simplified() == selected.simplified())
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString fileDialogCaption(const CommonDialog& dlg, CommonDialogKind kind) {
    if (!dlg.DialogTitle.isEmpty())
        return dlg.DialogTitle;
    return kind == CommonDialogKind::Save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く");
}

// A save dialog with the overwrite prompt asks before a chosen name that something already stands at is replaced.
bool asksBeforeReplacing(const CommonDialog& dlg, CommonDialogKind kind) {
    return kind == CommonDialogKind::Save && (dlg.Flags & cdlOFNOverwritePrompt) != 0;
}

// Whatever stands at the name, a link (even one that leads nowhere) included; a folder, or a link to one, is no file
// to replace (the dialog opens it).
bool fileStandsAt(const QString& path) {
    const QByteArray name = fs::encodeName(path);
    struct stat st;
    if (path.isEmpty() || ::lstat(name.constData(), &st) != 0)
        return false;
    struct stat target;
    return !S_ISDIR(st.st_mode) &&
           !(S_ISLNK(st.st_mode) && ::stat(name.constData(), &target) == 0 && S_ISDIR(target.st_mode));
}

// The dialog's own question, in the words of the file dialog (Qt's Japanese ones), titled as the dialog, with the
// whole path so that the clerk sees which folder it is in; いいえ is the default and keeps the dialog open.
bool replaceConfirmed(const CommonDialog& dlg, CommonDialogKind kind, const QString& path) {
    return MsgBox(texts::replaceFile(text::escapeControls(path)), vbYesNo | vbExclamation | vbDefaultButton2,
                  fileDialogCaption(dlg, kind)) == vbYes;
}

// Qt's file dialog, whose own overwrite question is replaced by the program's (the same on screen and with a test's
// queued answers): asked while the dialog is still on the screen, so that いいえ leaves it where the clerk was.
class ProgramFileDialog final : public QFileDialog {
public:
    ProgramFileDialog(const CommonDialog& dlg, CommonDialogKind kind)
        : QFileDialog(dialogParent(dlg.Owner), fileDialogCaption(dlg, kind))
        , dlg_(dlg)
        , kind_(kind) {}

    void accept() override {
        if (asksBeforeReplacing(dlg_, kind_)) {
            // The name as the dialog takes it (the default extension added); a folder typed in is opened by Qt.
            const QStringList files = selectedFiles();
            if (files.size() == 1 && fileStandsAt(files.first()) && !replaceConfirmed(dlg_, kind_, files.first()))
                return;
        }
        QFileDialog::accept();
    }

private:
    const CommonDialog& dlg_;
    CommonDialogKind kind_;
};

Outcome showFileDialog(const CommonDialog& dlg, CommonDialogKind kind) {
    Outcome outcome;
    outcome.onScreen = true;
    const bool save = kind == CommonDialogKind::Save;

    ProgramFileDialog fd(dlg, kind);
    // Qt's own dialog everywhere, so the filters and the result look and behave the same on every desktop.
    fd.setOption(QFileDialog::DontUseNativeDialog, true);
    fd.setOption(QFileDialog::HideNameFilterDetails, true);
    useProgramLocale(fd);
    if (save) {
        fd.setAcceptMode(QFileDialog::AcceptSave);
        fd.setFileMode(QFileDialog::AnyFile);
        // Asked by the dialog's accept() above.
        fd.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!dlg.DefaultExt.isEmpty())
            fd.setDefaultSuffix(dlg.DefaultExt);
    } else {
        fd.setAcceptMode(QFileDialog::AcceptOpen);
        if (dlg.Flags & cdlOFNAllowMultiselect)
            fd.setFileMode(QFileDialog::ExistingFiles);
        else if (dlg.Flags & cdlOFNFileMustExist)
            fd.setFileMode(QFileDialog::ExistingFile);
        else
            fd.setFileMode(QFileDialog::AnyFile);
    }

    const QList<FileFilter> filters = parseFileFilter(dlg.Filter);
    const QStringList names = qtNameFilters(filters);
    if (!names.isEmpty()) {
        fd.setNameFilters(names);
        const int index = std::clamp(dlg.FilterIndex, 1, static_cast<int>(names.size()));
        fd.selectNameFilter(names.at(index - 1));
    }

    // The initial name: a folder, a file in a folder, a folder with a wildcard name, or a bare name that goes
    // with InitDir.
    QString folder;
    QString name;
    const QString initial = dlg.FileName.trimmed();
    if (!initial.isEmpty() && QFileInfo(initial).isDir()) {
        folder = initial;
    } else if (initial.contains(QLatin1Char('/'))) {
        const QFileInfo info(initial);
        folder = info.absolutePath();
        name = info.fileName();
    } else {
        folder = dlg.InitDir;
        name = initial;
    }
    if (folder.isEmpty() && !initial.isEmpty())
        folder = QDir::currentPath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        fd.setDirectory(folder);
    else if (!dlg.InitDir.isEmpty() && QFileInfo(dlg.InitDir).isDir())
        fd.setDirectory(dlg.InitDir);
    if (!name.isEmpty() && !hasWildcard(name))
        fd.selectFile(name);
    fitFileDialog(fd);

    if (fd.exec() != QDialog::Accepted)
        return outcome;
    const QStringList files = fd.selectedFiles();
    if (files.isEmpty())
        return outcome;
    outcome.cancelled = false;
    outcome.files = files;
    outcome.filterIndex = chosenFilterIndex(names, filters, fd.selectedNameFilter());
    return outcome;
}

QColor toQColor(qint32 color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

qint32 fromQColor(const QColor& color) {
    return static_cast<qint32>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

Outcome showColorDialog(const CommonDialog& dlg) {
    Outcome outcome;
    outcome.onScreen = true;
    // Without the initial-colour flag the dialog starts on black; a system colour number keeps its low bytes.
    const QColor initial = (dlg.Flags & cdlCCRGBInit) ? toQColor(dlg.Color) : QColor(Qt::black);
    QColorDialog cd(initial, dialogParent(dlg.Owner));
    cd.setOption(QColorDialog::DontUseNativeDialog, true);
    cd.setWindowTitle(dlg.DialogTitle.isEmpty() ? QStringLiteral("色の設定") : dlg.DialogTitle);
    if (cd.exec() != QDialog::Accepted)
        return outcome;
    outcome.cancelled = false;
    outcome.color = fromQColor(cd.selectedColor());
    return outcome;
}

QFont fontOf(const CommonDialog& dlg) {
    QFont font(dlg.FontName);
    if (dlg.FontSize > 0)
        font.setPointSizeF(dlg.FontSize);
    font.setBold(dlg.FontBold);
    font.setItalic(dlg.FontItalic);
    font.setUnderline(dlg.FontUnderline);
    font.setStrikeOut(dlg.FontStrikethru);
    return font;
}

Outcome showFontDialog(const CommonDialog& dlg) {
    Outcome outcome;
    outcome.onScreen = true;
    const QFont initial = fontOf(dlg);
    // The dialog lists real families only: start it on the family the stored name resolves to.
    QFont shown = initial;
    shown.setFamily(QFontInfo(initial).family());
    QFontDialog fd(shown, dialogParent(dlg.Owner));
    fd.setOption(QFontDialog::DontUseNativeDialog, true);
    fd.setWindowTitle(dlg.DialogTitle.isEmpty() ? QStringLiteral("フォント") : dlg.DialogTitle);
    if (fd.exec() != QDialog::Accepted)
        return outcome;
    const QFont chosen = fd.selectedFont();
    outcome.cancelled = false;
    // The dialog shows the family a stored name resolves to; keep the stored name when that family stayed.
    outcome.font.name = QFontInfo(chosen).family() == QFontInfo(initial).family() && !dlg.FontName.isEmpty()
                            ? dlg.FontName
                            : chosen.family();
    outcome.font.size = chosen.pointSizeF();
    outcome.font.bold = chosen.bold();
    outcome.font.italic = chosen.italic();
    outcome.font.underline = chosen.underline();
    outcome.font.strikethru = chosen.strikeOut();
    return outcome;
}

Outcome showPrinterDialog(const CommonDialog& dlg) {
    printer::Printer& object = printer::printer();
    const QStringList names = object.printerNames();

    Outcome outcome;
    outcome.onScreen = true;
    QDialog pd(dialogParent(dlg.Owner));
    pd.setObjectName(QStringLiteral("printerDialog"));
    pd.setWindowTitle(dlg.DialogTitle.isEmpty() ? QStringLiteral("印刷") : dlg.DialogTitle);
    auto* printers = new QComboBox(&pd);
    printers->setObjectName(QStringLiteral("printerNames"));
    printers->addItems(names);
    printers->setCurrentIndex(static_cast<int>(std::max<qsizetype>(names.indexOf(object.deviceName()), 0)));
    auto* copies = new QSpinBox(&pd);
    copies->setObjectName(QStringLiteral("copies"));
    copies->setRange(1, maxPrinterCopies);
    copies->setValue(std::clamp(dlg.Copies, 1, maxPrinterCopies));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &pd);
    // Nothing to choose from: only cancel is possible.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!names.isEmpty());
    QObject::connect(buttons, &QDialogButtonBox::accepted, &pd, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &pd, &QDialog::reject);
    auto* layout = new QFormLayout(&pd);
    layout->addRow(QStringLiteral("プリンタ名(&N):"), printers);
    layout->addRow(QStringLiteral("部数(&C):"), copies);
    layout->addRow(buttons);

    if (pd.exec() != QDialog::Accepted || printers->currentIndex() < 0)
        return outcome;
    outcome.cancelled = false;
    outcome.printerName = printers->currentText();
    outcome.copies = copies->value();
    return outcome;
}

Outcome takeAnswer(CommonDialogKind kind) {
    CommonDialogState& s = state();
    const QueuedAnswer answer = s.answers.front();
    s.answers.pop_front();
    if (answer.kind != kind)
        detail::answerMismatch("common dialog answer is for another kind of dialog");
    return answer.outcome;
}

Outcome show(const CommonDialog& dlg, CommonDialogKind kind) {
    while (!state().answers.empty()) {
        const Outcome outcome = takeAnswer(kind);
        if (outcome.cancelled || !asksBeforeReplacing(dlg, kind) || outcome.files.size() != 1 ||
            !fileStandsAt(outcome.files.first()) || replaceConfirmed(dlg, kind, outcome.files.first()))
            return outcome;
        // いいえ: the dialog stays open, for the next answer (or, without one, as every dialog without an answer).
    }
    if (!canShowDialogs())
        return Outcome();
    switch (kind) {
    case CommonDialogKind::Open:
    case CommonDialogKind::Save:
        return showFileDialog(dlg, kind);
    case CommonDialogKind::Color:
        return showColorDialog(dlg);
    case CommonDialogKind::Font:
        return showFontDialog(dlg);
    case CommonDialogKind::Printer:
        return showPrinterDialog(dlg);
    }
    return Outcome();
}

void applyFiles(CommonDialog& dlg, const Outcome& outcome, CommonDialogKind kind) {
    if (outcome.files.isEmpty())
        detail::answerMismatch("file dialog answer without a file");
    if (outcome.files.size() == 1) {
        dlg.FileName = outcome.files.first();
        dlg.FileTitle = QFileInfo(dlg.FileName).fileName();
    } else {
        if (kind != CommonDialogKind::Open || (dlg.Flags & cdlOFNAllowMultiselect) == 0)
            detail::answerMismatch("several files for a dialog without multiple selection");
        // Several files come back as the folder and the names, separated by NUL characters.
        const QString folder = QFileInfo(outcome.files.first()).absolutePath();
        QString joined = folder;
        for (const QString& file : outcome.files) {
            const QFileInfo info(file);
            if (info.absolutePath() != folder)
                detail::answerMismatch("files of several folders in one selection");
            joined += QChar(0) + info.fileName();
        }
        dlg.FileName = joined;
        dlg.FileTitle.clear();
    }
    if (outcome.filterIndex > 0)
        dlg.FilterIndex = outcome.filterIndex;
}

// Checks the chosen printer before anything changes, so a failure leaves the properties and the printer
// object as they were.
void applyPrinter(CommonDialog& dlg, const Outcome& outcome) {
    if (outcome.copies < 1 || outcome.copies > maxPrinterCopies)
        detail::answerMismatch("printer answer with a number of copies out of range");
    printer::Printer& object = printer::printer();
    const bool installed = object.printerNames().contains(outcome.printerName, Qt::CaseSensitive);
    if (!installed)
        vb::raise(printer::ErrPrinterInfo, QStringLiteral("Printer not installed: ") + outcome.printerName);
    // Selecting the current printer again would reset its font and page and end an open job.
    if (dlg.PrinterDefault && object.deviceName() != outcome.printerName && !object.selectPrinter(outcome.printerName))
        vb::raise(printer::ErrPrinterInfo, QStringLiteral("Printer not installed: ") + outcome.printerName);
    dlg.PrinterName = outcome.printerName;
    dlg.Copies = outcome.copies;
}

void apply(CommonDialog& dlg, const Outcome& outcome, CommonDialogKind kind) {
    switch (kind) {
    case CommonDialogKind::Open:
    case CommonDialogKind::Save:
        applyFiles(dlg, outcome, kind);
        break;
    case CommonDialogKind::Color:
        dlg.Color = outcome.color;
        break;
    case CommonDialogKind::Font:
        dlg.FontName = outcome.font.name;
        dlg.FontSize = outcome.font.size;
        dlg.FontBold = outcome.font.bold;
        dlg.FontItalic = outcome.font.italic;
        dlg.FontUnderline = outcome.font.underline;
        dlg.FontStrikethru = outcome.font.strikethru;
        break;
    case CommonDialogKind::Printer:
        applyPrinter(dlg, outcome);
        break;
    }
}

void run(CommonDialog& dlg, CommonDialogKind kind) {
    CommonDialogRecord record;
    record.kind = kind;
    record.before = dlg;
    const Outcome outcome = show(dlg, kind);
    record.cancelled = outcome.cancelled;
    record.onScreen = outcome.onScreen;
    if (!outcome.cancelled) {
        try {
            apply(dlg, outcome, kind);
        } catch (...) {
            // Shown, but nothing taken from it.
            record.cancelled = true;
            record.after = dlg;
            state().shown.append(record);
            throw;
        }
    }
    record.after = dlg;
    state().shown.append(record);
    if (outcome.cancelled && dlg.CancelError)
        vb::raise(cdlCancel, QStringLiteral("Cancel was selected."));
}

} // namespace

void CommonDialog::ShowOpen() {
    run(*this, CommonDialogKind::Open);
}

void CommonDialog::ShowSave() {
    run(*this, CommonDialogKind::Save);
}

void CommonDialog::ShowColor() {
    run(*this, CommonDialogKind::Color);
}

void CommonDialog::ShowFont() {
    run(*this, CommonDialogKind::Font);
}

void CommonDialog::ShowPrinter() {
    run(*this, CommonDialogKind::Printer);
}

void CommonDialog::Show(int action) {
    switch (action) {
    case 1:
        ShowOpen();
        break;
    case 2:
        ShowSave();
        break;
    case 3:
        ShowColor();
        break;
    case 4:
        ShowFont();
        break;
    case 5:
        ShowPrinter();
        break;
    default:
        vb::raise(vb::ErrInvalidCall);
    }
}

QList<FileFilter> parseFileFilter(const QString& filter) {
    QList<FileFilter> result;
    if (filter.isEmpty())
        return result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FileFilter entry;
        entry.description = parts.at(i).trimmed();
        if (i + 1 < parts.size()) {
            for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'))) {
                const QString trimmed = pattern.trimmed();
                if (!trimmed.isEmpty())
                    entry.patterns.append(trimmed);
            }
        }
        if (entry.patterns.isEmpty())
            entry.patterns.append(QStringLiteral("*.*"));
        result.append(entry);
    }
    return result;
}

void queueFileAnswer(const QStringList& paths, int filterIndex) {
    Outcome answer = chosen();
    answer.files = paths;
    answer.filterIndex = filterIndex;
    queueAnswer(CommonDialogKind::Open, answer);
}

void queueFileAnswer(const QString& path, int filterIndex) {
    queueFileAnswer(QStringList{path}, filterIndex);
}

void queueSaveAnswer(const QString& path, int filterIndex) {
    Outcome answer = chosen();
    answer.files = QStringList{path};
    answer.filterIndex = filterIndex;
    queueAnswer(CommonDialogKind::Save, answer);
}

void queueColorAnswer(qint32 color) {
    Outcome answer = chosen();
    answer.color = color;
    queueAnswer(CommonDialogKind::Color, answer);
}

void queueFontAnswer(const FontAnswer& font) {
    Outcome answer = chosen();
    answer.font = font;
    queueAnswer(CommonDialogKind::Font, answer);
}

void queuePrinterAnswer(const QString& name, int copies) {
    Outcome answer = chosen();
    answer.printerName = name;
    answer.copies = copies;
    queueAnswer(CommonDialogKind::Printer, answer);
}

void queueCommonDialogCancel(CommonDialogKind kind) {
    queueAnswer(kind, Outcome());
}

int queuedCommonDialogAnswers() {
    return static_cast<int>(state().answers.size());
}

QList<CommonDialogRecord> shownCommonDialogs() {
    return state().shown;
}

void clearShownCommonDialogs() {
    state().shown.clear();
}

namespace detail {

void resetCommonDialogs() {
    state() = CommonDialogState();
}

} // namespace detail

} // namespace platform::dialogs

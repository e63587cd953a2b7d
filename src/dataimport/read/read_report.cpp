/*
 * Reports a data read's refusals, notes and progress to one of two audiences. BatchReport writes
 * each refusal or note at once as a line on standard error, and passes each per-file and per-slip
 * fact, with control characters escaped, into the run's account. WindowReport shows a refused file
 * in a box at once and collects refused slips and notes. readEnded then shows everything collected
 * in one message, and clears the lists for the next read.
 */
#include "dataimport/read/read_report.h"

#include "datafiles/read_texts.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"

#include <algorithm>
#include <utility>

namespace dataimport {

namespace dlg = platform::dialogs;
using platform::text::escapeControls;
using namespace Qt::StringLiterals;

namespace {

// A refusal or a note of a file as one line of the batch run, its file after it ("...: <file>"), as a box of the
// batch run would be: a line break in the name shows as "\n".
void fileLine(const QString& path, const QString& text, dlg::LineKind kind) {
    // Refusals are written as Error lines and notes as Plain lines, through the same box-text
    // formatting the window's message uses.
    dlg::writeErrorLine(
        dlg::programLine(dlg::boxTextLine(datafiles::texts::fileMessage(text, escapeControls(path))), kind));
}

} // namespace

void BatchReport::fileRefused(const QString& path, const QString& why) {
    fileLine(path, why, dlg::LineKind::Error);
}

void BatchReport::linkRefused(const QString& path) {
    dlg::writeTitledErrorLine(datafiles::texts::linkLine(path));
}

// The batch run ignores ofValue, so every refused slip becomes a single error line, the same as a
// refused file.
void BatchReport::slipRefused(const QString& path, const QString& why, bool) {
    fileRefused(path, why);
}

void BatchReport::noted(const QString& path, const QString& what) {
    fileLine(path, what, dlg::LineKind::Plain);
}

// The path is escaped before it goes into the account, as in every account method below.
void BatchReport::fileCounted(const QString& path, qint32 slips) {
    platform::process::accountCounted(escapeControls(path), slips);
}

void BatchReport::slipGone(const QString& path, qint32 slip, platform::process::SlipFate fate, const QString& number) {
    platform::process::accountSlip(escapeControls(path), slip, fate, escapeControls(number));
}

void BatchReport::fileLeft(const QString& path, qint32 slip, platform::process::UnreadCause cause, bool open) {
    platform::process::accountUnread(escapeControls(path), slip, cause, open);
}

void BatchReport::fileNotRead(const QString& path) {
    platform::process::accountFileRefused(escapeControls(path));
}

void BatchReport::recordNotRead(const QString& path, bool line, qint64 number) {
    platform::process::accountRecordRefused(escapeControls(path), line, number);
}

void WindowReport::fileRefused(const QString& path, const QString& why) {
    // A line break in the name shows as "\n": only the message's own line breaks are lines of the box.
    dlg::MsgBox(datafiles::texts::fileMessage(why, escapeControls(path)), dlg::vbOKOnly + dlg::vbExclamation);
}

void WindowReport::progress(const QString& text) {
    if (!showProgress_)
        return;
    try {
        // A std::exception thrown by the progress callback is dropped, so the progress box cannot
        // end the read.
        showProgress_(text);
    } catch (const std::exception&) {
    }
}

void WindowReport::linkRefused(const QString& path) {
    dlg::MsgBox(datafiles::texts::linkWindow(escapeControls(path)), dlg::vbExclamation);
}

void WindowReport::slipRefused(const QString& path, const QString& why, bool ofValue) {
    if (!ofValue) {
        fileRefused(path, why);
        // Only slips refused for the shape of the file's records are shown at once and counted
        // here; every refused slip is still listed at the end.
        ++refusedForRecords_;
    }
    refusedSlips_ << datafiles::texts::windowEntry(escapeControls(path), why);
}

void WindowReport::noted(const QString& path, const QString& what) {
    notes_ << datafiles::texts::windowEntry(escapeControls(path), what);
}

void WindowReport::stopped(const QString& text) {
    dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbInformation);
}

void WindowReport::readEnded() {
    if (refusedSlips_.isEmpty() && notes_.isEmpty())
        return;
    // Each list shows at most 10 entries: with 13 entries, 10 lines follow and then windowMore(3).
    constexpr qsizetype Listed = 10;
    const auto list = [Listed](const QStringList& lines) {
        QString text;
        for (qsizetype i = 0; i < std::min(lines.size(), Listed); ++i)
            text += u"\r\n"_s + lines[i];
        if (lines.size() > Listed)
            text += u"\r\n"_s + datafiles::texts::windowMore(lines.size() - Listed);
        return text;
    };
    QString text;
    if (!refusedSlips_.isEmpty())
        text =
            datafiles::texts::windowRefusedSlips(refusedSlips_.size(), refusedForRecords_ == 0) + list(refusedSlips_);
    if (!notes_.isEmpty())
        text += (text.isEmpty() ? QString() : u"\r\n"_s) + datafiles::texts::windowNotes(notes_.size()) + list(notes_);
    const int icon = refusedSlips_.isEmpty() ? dlg::vbInformation : dlg::vbExclamation;
    // The lists are cleared before the box is shown, so the next read starts empty even if MsgBox
    // throws.
    refusedSlips_.clear();
    refusedForRecords_ = 0;
    notes_.clear();
    try {
        dlg::MsgBox(text, dlg::vbOKOnly + icon);
    } catch (const std::exception&) {
    }
}

bool WindowReport::failureSaid(bool printing, const std::exception& failure) {
    // On screen, the clerk is told as the batch run's line tells it; the slips read so far stay.
    try {
        dlg::MsgBox(datafiles::texts::readEnded(printing, platform::vb::causeOf(failure)), dlg::vbCritical);
    } catch (const std::exception&) {
    }
    // Always true, so the caller does not report this failure again; only the batch report leaves
    // it to the caller.
    return true;
}

} // namespace dataimport

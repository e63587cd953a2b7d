#include "dataimport/read/read_report.h"

#include "dataimport/read/read_texts.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>

namespace dataimport {

namespace dlg = platform::dialogs;
using platform::text::escapeControls;
using namespace Qt::StringLiterals;

void ReadReport::fileRefused(const QString& path, const QString& why) {
    // A line break in the name shows as "\n": only the message's own line breaks are lines of the box.
    dlg::MsgBox(texts::fileMessage(why, escapeControls(path)), dlg::vbOKOnly + dlg::vbExclamation);
}

void BatchReport::linkRefused(const QString& path) {
    dlg::writeTitledErrorLine(texts::linkLine(path));
    slipmodel::state().BatchRunFault = true;
}

void BatchReport::valueRefused(const QString& path, const QString& why) {
    fileRefused(path, why);
}

void BatchReport::noted(const QString& path, const QString& what) {
    dlg::MsgBox(texts::fileMessage(what, escapeControls(path)), dlg::vbOKOnly + dlg::vbInformation);
}

void WindowReport::linkRefused(const QString& path) {
    dlg::MsgBox(texts::linkWindow(escapeControls(path)), dlg::vbExclamation);
}

void WindowReport::valueRefused(const QString& path, const QString& why) {
    refusedValues_ << texts::windowEntry(escapeControls(path), why);
}

void WindowReport::noted(const QString& path, const QString& what) {
    notes_ << texts::windowEntry(escapeControls(path), what);
}

void WindowReport::stopped(const QString& text) {
    dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbInformation);
}

void WindowReport::readEnded() {
    if (refusedValues_.isEmpty() && notes_.isEmpty())
        return;
    constexpr qsizetype Listed = 10;
    const auto list = [Listed](const QStringList& lines) {
        QString text;
        for (qsizetype i = 0; i < std::min(lines.size(), Listed); ++i)
            text += u"\r\n"_s + lines[i];
        if (lines.size() > Listed)
            text += u"\r\n"_s + texts::windowMore(lines.size() - Listed);
        return text;
    };
    QString text;
    if (!refusedValues_.isEmpty())
        text = texts::windowRefusedSlips(refusedValues_.size()) + list(refusedValues_);
    if (!notes_.isEmpty())
        text += (text.isEmpty() ? QString() : u"\r\n"_s) + texts::windowNotes(notes_.size()) + list(notes_);
    const int icon = refusedValues_.isEmpty() ? dlg::vbInformation : dlg::vbExclamation;
    refusedValues_.clear();
    notes_.clear();
    try {
        dlg::MsgBox(text, dlg::vbOKOnly + icon);
    } catch (const std::exception&) {
    }
}

bool WindowReport::failureSaid(bool printing, const std::exception& failure) {
    // On screen, the clerk is told as the batch run's line tells it; the slips read so far stay.
    try {
        dlg::MsgBox(texts::readEnded(printing, platform::vb::causeOf(failure)), dlg::vbCritical);
    } catch (const std::exception&) {
    }
    return true;
}

} // namespace dataimport

// Runs of slip prints: the stop of a run at a lasting fault or at the clerk's word, the progress box a run of the
// window's commands shows, and what the end of a run says.
#include "platform/dialogs/message_box.h"
#include "slipwindow/form1.h"

#include <cmath>
#include <exception>
#include <utility>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;

void Form1::showProgressText(const QString& text) {
    Picture1.cls();
    // Centred in the box; in the batch run no view shows it, and measuring every text would cost more than the
    // step it reports.
    if (!platform::ui::app().isWindowless()) {
        Picture1.setCurrentX(std::round((Picture1.scaleWidth() - Picture1.textWidth(text)) / 2));
        Picture1.setCurrentY(std::round((Picture1.scaleHeight() - Picture1.textHeight(text)) / 2));
    }
    Picture1.print(text);
}

Form1::PrintRun::PrintRun(Form1& form)
    : form_(form) {
    form_.printRun_ = {true, false, form_.BatchPrintFailures, 0, {}, {}};
}

Form1::PrintRun::PrintRun(Form1& form, qint32 slips)
    : PrintRun(form) {
    slips_ = std::max<qint32>(slips, 0);
    if (slips_ == 0)
        return;
    // A stop pressed in an earlier read or run does not stop this one.
    form_.ReadStopRequest = false;
    form_.showProgressText(u"印刷中(0/"_s + QString::number(slips_) + u')');
    form_.Picture1.setVisible(true);
    platform::ui::app().doEvents();
}

bool Form1::PrintRun::turn(qint32 slip) {
    if (slips_ > 0 && pace_.due()) {
        form_.showProgressText(u"印刷中("_s + QString::number(slip) + u'/' + QString::number(slips_) + u')');
        platform::ui::app().doEvents();
    }
    return !stopped();
}

Form1::PrintRun::~PrintRun() {
    const PrintRunState run = std::exchange(form_.printRun_, PrintRunState());
    const bool asked = stopAsked();
    if (slips_ > 0) {
        try {
            form_.Picture1.setVisible(false);
        } catch (const std::exception&) {
        }
    }
    const qint32 failures = form_.BatchPrintFailures - run.failuresBefore;
    try {
        if (run.stopped) {
            QString text = u"印刷を中止しました。\r\n印刷されなかった伝票は "_s + QString::number(failures + untried_) +
                           u" 件です。"_s;
            if (!run.firstNotPrinted.isEmpty())
                text += u"次の伝票から印刷していません。\r\n"_s + run.firstNotPrinted;
            dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbExclamation);
            return;
        }
        if (slips_ == 0)
            return;
        const qint32 printed = std::max<qint32>(run.tried - failures, 0);
        const qint32 notPrinted = slips_ - printed;
        if (asked) {
            dlg::MsgBox(u"印刷を中止しました。\r\n印刷した伝票は "_s + QString::number(printed) +
                            u" 件です。\r\n印刷されなかった伝票は "_s + QString::number(notPrinted) + u" 件です。"_s,
                        dlg::vbOKOnly + dlg::vbInformation);
        } else if (slips_ > 1) {
            QString text = u"伝票を "_s + QString::number(printed) + u" 件印刷しました。"_s;
            if (notPrinted > 0)
                text += u"\r\n印刷されなかった伝票は "_s + QString::number(notPrinted) + u" 件です。"_s;
            dlg::MsgBox(text, dlg::vbOKOnly + (notPrinted > 0 ? dlg::vbExclamation : dlg::vbInformation));
        }
    } catch (const std::exception&) {
    }
}

} // namespace slipwindow

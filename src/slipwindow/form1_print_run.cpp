// Runs of slip prints: the stop of a run at a lasting fault or at the clerk's word, the progress box a run of the
// window's commands shows, and what the end of a run says.
#include "platform/dialogs/message_box.h"
#include "slipwindow/form1.h"
#include "slipwindow/window_texts.h"

#include <cmath>
#include <exception>
#include <utility>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;

void Form1::showProgressText(const QString& text) {
    progressText_ = text;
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
    form_.printRun_ = {true, false, form_.BatchPrintFailures, 0, {}, 0, {}};
}

Form1::PrintRun::PrintRun(Form1& form, qint32 slips)
    : PrintRun(form) {
    slips_ = std::max<qint32>(slips, 0);
    if (slips_ == 0)
        return;
    // A stop pressed in an earlier read or run does not stop this one.
    form_.ReadStopRequest = false;
    form_.showProgressText(texts::printingProgress(0, slips_));
    form_.Picture1.setVisible(true);
    platform::ui::app().doEvents();
}

bool Form1::PrintRun::turn(qint32 slip) {
    if (slips_ > 0 && pace_.due()) {
        form_.showProgressText(texts::printingProgress(slip, slips_));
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
        // Slips that may have printed are counted with those that did not, and said apart.
        const QString mayHave = run.mayHave > 0 ? texts::ofThemMayHavePrinted(run.mayHave) : QString();
        if (run.stopped) {
            const QString text = run.firstNotPrinted.isEmpty()
                                     ? texts::printStopped(failures + untried_) + mayHave
                                     : texts::printStoppedBefore(failures + untried_, run.firstNotPrinted, mayHave);
            dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbExclamation);
            return;
        }
        if (slips_ == 0)
            return;
        const qint32 printed = std::max<qint32>(run.tried - failures, 0);
        const qint32 notPrinted = slips_ - printed;
        if (asked) {
            dlg::MsgBox(texts::printStoppedAsked(printed, notPrinted), dlg::vbOKOnly + dlg::vbInformation);
        } else if (slips_ > 1) {
            const QString text =
                notPrinted > 0 ? texts::slipsPrintedNotAll(printed, notPrinted) : texts::slipsPrinted(printed);
            dlg::MsgBox(text, dlg::vbOKOnly + (notPrinted > 0 ? dlg::vbExclamation : dlg::vbInformation));
        }
    } catch (const std::exception&) {
    }
}

} // namespace slipwindow

// The wait of a print for room in its printer's queue (platform::printer::QueueWait), as this run waits: the batch run
// says it in a line of its own and hears the stop signals; the window shows it in its progress box, whose stop button
// (and Esc) ends it, and answers the clerk meanwhile.
#include "program/queue_wait.h"

#include "platform/dialogs/message_box.h"
#include "platform/fs/wait.h"
#include "platform/printer/printer.h"
#include "platform/process/stop_signals.h"
#include "platform/ui/application.h"
#include "program/program_texts.h"
#include "slipwindow/form1.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace program {

namespace dlg = platform::dialogs;
namespace pp = platform::printer;

namespace {

// How often a wait looks at the stop signals and, in the window, lets the clerk's input in.
constexpr int SliceMs = 50;

// What the window showed before the wait took its progress box.
struct Shown {
    bool visible = false;
    QString text;
};

} // namespace

void installQueueWait() {
    const auto shown = std::make_shared<Shown>();
    pp::QueueWait wait;
    // The main window of the moment: tests make it anew.
    wait.begin = [shown](const pp::QueueWaitStart& start) {
        slipwindow::Form1& form = slipwindow::form1();
        if (platform::ui::app().isWindowless()) {
            // A night's queue stays full for many slips: the run's wait is said where it first begins.
            if (!start.first)
                return;
            QStringList lines;
            if (!form.PrintingSlipName.isEmpty())
                lines << form.PrintingSlipName;
            lines << start.line;
            dlg::writeErrorLine(dlg::programLine(dlg::boxTextLine(lines.join(u'\n')), dlg::LineKind::Plain));
            return;
        }
        *shown = {form.Picture1.visible(), form.progressText()};
        // A box of the wait's own (a print of one slip): its stop button is for this wait, whatever was pressed before.
        if (!shown->visible)
            form.ReadStopRequest = false;
        form.showProgressText(texts::waitingForQueueRoom(start.boundSeconds));
        form.Picture1.setVisible(true);
        platform::ui::app().doEvents();
    };
    wait.pause = [](int ms) {
        slipwindow::Form1& form = slipwindow::form1();
        const bool window = !platform::ui::app().isWindowless();
        const auto stopped = [&form, window] {
            return platform::process::stopSignalled() || (window && form.ReadStopRequest);
        };
        for (const QDeadlineTimer until(ms); !stopped();) {
            if (window)
                platform::ui::app().doEvents();
            const qint64 left = until.remainingTime();
            if (left <= 0)
                return !stopped();
            platform::fs::Sleep(int(std::min<qint64>(left, SliceMs)));
        }
        return false;
    };
    wait.end = [shown] {
        if (platform::ui::app().isWindowless())
            return;
        slipwindow::Form1& form = slipwindow::form1();
        if (shown->visible)
            form.showProgressText(shown->text);
        else
            form.Picture1.setVisible(false);
    };
    pp::setQueueWait(std::move(wait));
}

} // namespace program

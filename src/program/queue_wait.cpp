// The wait of a print for room in its printer's queue (platform::printer::QueueWait), as this run waits: the batch run
// says it in a line of its own and hears the stop signals; the window shows it in a box over its top bar, whose stop
// button (and Esc) ends it, keeps its event loop running and holds the slip as it was sent meanwhile.
#include "program/queue_wait.h"

#include "platform/dialogs/message_box.h"
#include "platform/fs/wait.h"
#include "platform/printer/printer.h"
#include "platform/process/stop_signals.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "program/program_texts.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace program {

namespace dlg = platform::dialogs;
namespace pp = platform::printer;
namespace ui = platform::ui;

namespace {

// How often a wait looks at the stop signals.
constexpr int SliceMs = 50;
// The inner margin of the wait's box.
constexpr double BoxMargin = 120;

// What the window was before the wait took its progress box and held the slip.
struct WindowBefore {
    bool visible = false;
    QString text;
    double left = 0, top = 0, width = 0, height = 0; // the progress box
    double stopLeft = 0, stopTop = 0;                // its stop button
    std::vector<ui::TextBox*> locked;                // boxes the wait made read-only
    std::vector<ui::Control*> disabled;              // other controls of the slip it disabled
};

bool& slipHeld() {
    static bool held = false;
    return held;
}

bool within(const ui::Control* control, const ui::Control& container) {
    for (const ui::Control* c = control; c; c = c->container()) {
        if (c == &container)
            return true;
    }
    return false;
}

// The slip that waits cannot change until the wait ends: its job holds the slip as it was when the print began, and
// what the window shows (and a read slip keeps) must be what the paper gets. Its boxes are read-only, its other
// controls disabled; the top bar's commands are held by the print itself and lie under the wait's box.
void holdSlip(slipwindow::Form1& form, WindowBefore& before) {
    for (ui::Control* control : form.allControls()) {
        if (within(control, form.Picture1) || within(control, form.Frm1))
            continue;
        switch (control->type()) {
        case ui::ControlType::TextBox: {
            auto* box = static_cast<ui::TextBox*>(control);
            if (!box->locked()) {
                box->setLocked(true);
                before.locked.push_back(box);
            }
            break;
        }
        case ui::ControlType::CommandButton:
        case ui::ControlType::CheckBox:
        case ui::ControlType::OptionButton:
        case ui::ControlType::ComboBox:
        case ui::ControlType::ListBox:
        case ui::ControlType::ListView:
        case ui::ControlType::UpDown:
        case ui::ControlType::HScrollBar:
        case ui::ControlType::VScrollBar:
            if (control->enabled()) {
                control->setEnabled(false);
                before.disabled.push_back(control);
            }
            break;
        default:
            break;
        }
    }
    slipHeld() = true;
}

void releaseSlip(WindowBefore& before) {
    slipHeld() = false;
    for (ui::TextBox* box : before.locked)
        box->setLocked(false);
    for (ui::Control* control : before.disabled)
        control->setEnabled(true);
    before.locked.clear();
    before.disabled.clear();
}

// The wait's box lies over the top bar, whose commands wait with the print, so that it hides no box of the slip: a
// line that says the wait and that the slip cannot be changed meanwhile, a line for a stopped queue, and the stop
// button at its right.
void showWaitBox(slipwindow::Form1& form, const pp::QueueWaitStart& start) {
    ui::PictureBox& box = form.Picture1;
    box.move(0, 0, form.Frm1.width(), form.Frm1.height());
    form.Cmd_Stop.move(box.width() - form.Cmd_Stop.width() - BoxMargin, (box.height() - form.Cmd_Stop.height()) / 2.0);
    QStringList lines{texts::waitingForQueueRoom(start.boundSeconds) + texts::slipHeldWhileWaiting()};
    // A stopped queue is said by its first sentence; the batch run's line names the jobs that wait in it.
    if (!start.stopped.isEmpty())
        lines << start.stopped.section(u'。', 0, 0) + u'。';
    form.showProgressText(lines.join(u'\n'));
    box.cls();
    const double lineHeight = box.textHeight(lines.first());
    double y = std::max(0.0, (box.scaleHeight() - lineHeight * double(lines.size())) / 2.0);
    for (const QString& line : lines) {
        box.setCurrentX(BoxMargin);
        box.setCurrentY(y);
        box.print(line);
        y += lineHeight;
    }
}

void restoreBox(slipwindow::Form1& form, const WindowBefore& before) {
    form.Picture1.move(before.left, before.top, before.width, before.height);
    form.Cmd_Stop.move(before.stopLeft, before.stopTop);
    if (before.visible)
        form.showProgressText(before.text);
    else
        form.Picture1.setVisible(false);
}

void beginInWindow(slipwindow::Form1& form, const pp::QueueWaitStart& start, WindowBefore& before) {
    const ui::PictureBox& box = form.Picture1;
    before.visible = box.visible();
    before.text = form.progressText();
    before.left = box.exactLeft();
    before.top = box.exactTop();
    before.width = box.exactWidth();
    before.height = box.exactHeight();
    before.stopLeft = form.Cmd_Stop.exactLeft();
    before.stopTop = form.Cmd_Stop.exactTop();
    // A box of the wait's own (a print of one slip): its stop button is for this wait, whatever was pressed before.
    if (!before.visible)
        form.ReadStopRequest = false;
    holdSlip(form, before);
    showWaitBox(form, start);
    form.Picture1.setVisible(true);
    ui::app().doEvents();
}

// A pause of the window: its event loop runs the whole time (input, repaints, the desktop's requests such as the
// accessibility bus), until the time is up or the clerk stops the wait.
bool pauseInWindow(slipwindow::Form1& form, int ms) {
    for (const QDeadlineTimer until(ms);;) {
        if (platform::process::stopSignalled() || form.ReadStopRequest)
            return false;
        const qint64 left = until.remainingTime();
        if (left <= 0)
            return true;
        QEventLoop loop;
        QTimer::singleShot(int(std::min<qint64>(left, SliceMs)), &loop, &QEventLoop::quit);
        loop.exec();
        // The views' deferred changes, as every turn of the program's loops brings them.
        ui::app().doEvents();
    }
}

bool pauseWindowless(int ms) {
    for (const QDeadlineTimer until(ms); !platform::process::stopSignalled();) {
        const qint64 left = until.remainingTime();
        if (left <= 0)
            return true;
        platform::fs::Sleep(int(std::min<qint64>(left, SliceMs)));
    }
    return false;
}

// The batch run's line of the slip being printed: its name (where a read prints it) and the words.
void writeSlipLine(const slipwindow::Form1& form, const QString& words) {
    QStringList lines;
    if (!form.PrintingSlipName.isEmpty())
        lines << form.PrintingSlipName;
    lines << words;
    dlg::writeErrorLine(dlg::programLine(dlg::boxTextLine(lines.join(u'\n')), dlg::LineKind::Plain));
}

} // namespace

bool printWaitHoldsSlip() {
    return slipHeld();
}

void installQueueWait() {
    const auto before = std::make_shared<WindowBefore>();
    pp::QueueWait wait;
    // The main window of the moment: tests make it anew.
    wait.begin = [before](const pp::QueueWaitStart& start) {
        slipwindow::Form1& form = slipwindow::form1();
        if (ui::app().isWindowless()) {
            // A night's queue stays full for many slips: the run's wait is said where it first begins.
            if (start.first)
                writeSlipLine(form, start.line);
            return;
        }
        beginInWindow(form, start, *before);
    };
    wait.pause = [](int ms) {
        if (ui::app().isWindowless())
            return pauseWindowless(ms);
        return pauseInWindow(slipwindow::form1(), ms);
    };
    wait.end = [before] {
        if (ui::app().isWindowless())
            return;
        releaseSlip(*before);
        restoreBox(slipwindow::form1(), *before);
    };
    pp::setQueueWait(std::move(wait));
    // A job the print server answered late, but holds: the run goes on, and says it.
    pp::setPrintNotice([](const QString& text) {
        slipwindow::Form1& form = slipwindow::form1();
        if (ui::app().isWindowless()) {
            writeSlipLine(form, text);
            return;
        }
        QStringList lines;
        if (!form.PrintingSlipName.isEmpty())
            lines << form.PrintingSlipName;
        lines << text;
        dlg::MsgBox(lines.join(u"\r\n"), dlg::vbOKOnly + dlg::vbInformation);
    });
}

} // namespace program

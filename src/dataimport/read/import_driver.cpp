#include "dataimport/read/import_driver.h"

#include "datafiles/read_texts.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/read_run.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

bool& readRunning() {
    static bool running = false;
    return running;
}

// Marks the read as running for as long as it lives; the window's commands ignore input meanwhile.
class RunningRead {
public:
    RunningRead() { readRunning() = true; }
    ~RunningRead() { readRunning() = false; }
    RunningRead(const RunningRead&) = delete;
    RunningRead& operator=(const RunningRead&) = delete;

private:
    slipwindow::LoopGuard loop_;
    // Every slip passes through hundreds of boxes: the window shows them as the read's turns find them.
    platform::ui::DeferredViews views_;
};

DataReader& dataReader() {
    static DataReader reader;
    return reader;
}

} // namespace

QString slipPlace(const QString& path, qint32 slip) {
    return datafiles::texts::slipPlace(platform::text::escapeControls(path), slip);
}

bool isReadRunning() {
    return readRunning();
}

ReadOutcome Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, const datafiles::ReadLayout& layout,
                                   const QStringList& StrPara_FileName, bool listed, bool BlnPara_Print,
                                   ReadReport& report, SlipShelf& shelf) {
    ReadOutcome outcome;
    if (readRunning())
        return outcome;
    std::optional<RunningRead> running(std::in_place);
    // A read slip names its file by its number in the list the read was handed: the read-file labels and the print
    // name it from the window's list.
    form.ReadFileNameList = StrPara_FileName;
    slipmodel::SlipModelState& sm = slipmodel::state();
    sm.ReadSlipCount = 0;
    sm.ReadSlipNowNo = 0;
    sm.ReadSlipBuffer = {};
    form.fields().forgetKeptCalcOverflows();
    ReadRun read(form, listed, BlnPara_Print, report, shelf);
    bool stopped = false;
    try {
        read.prepare(layout);
        const qint32 files = qint32(StrPara_FileName.size());
        for (qint32 f = 0; f < files; ++f) {
            const QString& path = StrPara_FileName[f];
            // A layout of no record source reads no file: each is refused, as a file whose records make no slip is.
            if (!read.readsSlips()) {
                read.refuseUnread(path);
                continue;
            }
            const qint32 slips = read.count(path);
            if ((stopped = read.stopRequested())) {
                outcome.firstNotReached = slipPlace(path, 1);
                report.fileLeft(path, 1, platform::process::UnreadCause::Stopped, false);
                break;
            }
            if (slips <= 0)
                continue;
            shelf.fileCounted(read.slipsRead(), slips);
            read.fill(path, qint16(std::min<qint32>(f + 1, 32767)), slips);
            if ((stopped = read.stopRequested())) {
                if (const qint32 next = read.firstSlipLeftIn(path); next > 0) {
                    outcome.firstNotReached = slipPlace(path, next);
                    report.fileLeft(path, next, platform::process::UnreadCause::Stopped, false);
                } else if (f + 1 < files) {
                    outcome.firstNotReached = slipPlace(StrPara_FileName[f + 1], 1);
                    report.fileLeft(StrPara_FileName[f + 1], 1, platform::process::UnreadCause::Stopped, false);
                }
                break;
            }
        }
        shelf.readEnded(read.slipsRead());
        // Said once the read is over and the window takes input again. A stop signal ends the program, and the
        // batch run says so itself.
        if (stopped && form.ReadStopRequest) {
            read.closeFile();
            running.reset();
            report.stopped(read.stoppedText());
        }
        report.readEnded();
        outcome.ended = true;
    } catch (const std::exception&) {
        read.leftByFailure();
        shelf.readEnded(read.slipsRead());
        // Whoever started the read says what stopped it: the window in a box, the batch run's top in its line and
        // status.
        report.readEnded();
        outcome.failure = std::current_exception();
    }
    outcome.read = read.slipsRead();
    outcome.refused = read.refused();
    outcome.notPrinted = read.notPrinted();
    outcome.filesReadWholeUnchanged = read.filesReadWholeUnchanged();
    outcome.filesDone = read.filesDone();
    return outcome;
}

ReadOutcome readDataFiles(slipwindow::Form1& form, const datafiles::ReadLayout& layout, const QStringList& files,
                          bool listed, bool print, ReadReport& report, SlipShelf& shelf) {
    ReadOutcome outcome;
    {
        // Printing as it reads, the read is a print run: the slips read after a stop are stored, not printed.
        std::optional<slipwindow::Form1::PrintRun> run;
        try {
            if (print)
                run.emplace(form);
            outcome = dataReader() ? dataReader()(form, layout, files, listed, print, report, shelf)
                                   : Fnc_ReadDataAndBuffSet(form, layout, files, listed, print, report, shelf);
        } catch (const std::exception&) {
            outcome.failure = std::current_exception();
        }
    }
    if (outcome.failure) {
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const std::exception& failure) {
            if (!report.failureSaid(print, failure))
                return outcome;
        }
        outcome.failure = nullptr;
    }
    return outcome;
}

void setDataReader(DataReader reader) {
    dataReader() = std::move(reader);
}

} // namespace dataimport

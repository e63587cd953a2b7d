#include "dataimport/read/import_driver.h"

#include "dataimport/dataimport_state.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/read_run.h"
#include "dataimport/read/read_texts.h"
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
    return texts::slipPlace(platform::text::escapeControls(path), slip);
}

bool isReadRunning() {
    return readRunning();
}

bool Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, QStringList& StrPara_FileName, qint32 LngPara_FileCount,
                            bool BlnPara_Print, ReadReport& report, SlipShelf& shelf) {
    if (readRunning())
        return false;
    std::optional<RunningRead> running(std::in_place);
    slipmodel::SlipModelState& sm = slipmodel::state();
    sm.ReadSlipCount = 0;
    sm.ReadSlipNowNo = 0;
    sm.ReadSlipBuffer = vb::Array<slipmodel::ReadDenpyouRecord>();
    form.fields().forgetKeptCalcOverflows();
    ReadRun read(form, dataimport::state().ReadFilesListed, BlnPara_Print, report, shelf);
    bool stopped = false;
    QString& leftFrom = dataimport::state().FirstSlipNotReached;
    leftFrom.clear();
    try {
        read.prepare();
        if (read.readsSlips()) {
            for (qint32 f = 0; f < LngPara_FileCount; ++f) {
                if (f >= StrPara_FileName.size())
                    vb::raise(vb::ErrSubscript);
                const QString& path = StrPara_FileName[f];
                const qint32 slips = read.count(path);
                if ((stopped = read.stopRequested())) {
                    leftFrom = slipPlace(path, 1);
                    break;
                }
                if (slips <= 0)
                    continue;
                shelf.fileCounted(read.slot, slips);
                read.fill(path, qint16(std::min<qint32>(f + 1, 32767)), slips);
                if ((stopped = read.stopRequested())) {
                    if (const qint32 next = read.firstSlipLeftIn(path); next > 0)
                        leftFrom = slipPlace(path, next);
                    else if (f + 1 < LngPara_FileCount && f + 1 < StrPara_FileName.size())
                        leftFrom = slipPlace(StrPara_FileName[f + 1], 1);
                    break;
                }
            }
        }
        shelf.readEnded(read.slot);
        // Said once the read is over and the window takes input again. A stop signal ends the program, and the
        // batch run says so itself.
        if (stopped && form.ReadStopRequest) {
            read.closeFile();
            running.reset();
            report.stopped(read.stoppedText());
        }
        report.readEnded();
        return true;
    } catch (const std::exception&) {
        shelf.readEnded(read.slot);
        // Whoever started the read says what stopped it: the window in a box, the batch run's top in its line and
        // status.
        report.readEnded();
        throw;
    }
}

bool readDataFiles(slipwindow::Form1& form, QStringList& files, qint32 count, bool print, ReadReport& report,
                   SlipShelf& shelf) {
    if (!dataReader())
        return false;
    try {
        // Printing as it reads, the read is a print run: the slips read after a stop are stored, not printed.
        std::optional<slipwindow::Form1::PrintRun> run;
        if (print)
            run.emplace(form);
        return dataReader()(form, files, count, print, report, shelf);
    } catch (const std::exception& failure) {
        if (!report.failureSaid(print, failure))
            throw;
        return false;
    }
}

void setDataReader(DataReader reader) {
    dataReader() = std::move(reader);
}

bool hasDataReader() {
    return bool(dataReader());
}

void registerDataRead() {
    setDataReader(&Fnc_ReadDataAndBuffSet);
}

} // namespace dataimport

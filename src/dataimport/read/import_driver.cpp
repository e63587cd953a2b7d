#include "dataimport/read/import_driver.h"

#include "common/sjis_text.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/data_reader.h"
#include "dataimport/read/item_box_map.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/read_run.h"
#include "dataimport/read/read_state.h"
#include "dataimport/read/read_texts.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// The items whose boxes take the blank-line texts (line offsets 1 and 2), per slip kind.
constexpr qint16 kBlankLineItem[9] = {27, 34, 19, 20, 22, 16, 20, 18, 18};

// A blank-line text that its box did not take whole, being wider than the box: it prints cut, as free text read
// does, and is noted as such a cut is.
void noteBlankLineCut(slipwindow::Form1& form, platform::ui::TextBox& box, qint32 index, const QString& text,
                      std::vector<ReadValueNote>& notes) {
    fieldengine::FieldEngine& fields = form.fields();
    if (box.text() == text)
        return;
    const fieldengine::ReadValue prepared = fields.prepareReadValue(box, index, text);
    if (prepared.cut || prepared.fault == fieldengine::ReadValueFault::TooWide)
        noteCutValue(form, PlacedBox{&box, qint16(index), 0, ItemBlock::Meisai}, text, fields.calcWriteCount(), notes);
}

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

qint32 Fnc_GetDenpyouNoBuffStateNo() {
    slipmodel::SlipModelState& sm = slipmodel::state();
    const qint32 kind = slipmodel::kindOfPrintDenpyou(sm.DispPrintDenpyou);
    const qint16 item = slipmodel::slipNumberItemOf(kind);
    const qint16 style = qint16(sm.LayOutHeader.LayOutStyle);
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, style);
    vb::Array<qint16>& map = readState().LayOutItemIndex[kind];
    slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, style);
    const bool dummy = sm.LayOutHeader.DummyColumnOn != 0;
    // Positions that take a field before the slip number's; an item that holds no position counts them all.
    qint32 fields = 0;
    for (int p = 0; p <= map.ubound(); ++p) {
        if (map[p] == item)
            break;
        if (dummy || slipmodel::Fnc_GetLayOutItemUse(list, map[p]) != 0)
            ++fields;
    }
    return fields;
}

bool Fnc_PicBoxPrint(slipwindow::Form1& form, const QString& StrPara_String) {
    try {
        form.showProgressText(StrPara_String);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetDenpyouKindReadData(slipwindow::Form1& form, qint32 LngPara_PrintDenpyou) {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        sm.LayOutHeader.PrintDenpyou = LngPara_PrintDenpyou;
        sm.DispPrintDenpyou = LngPara_PrintDenpyou;
        const QString digit = subTypeDigitOf(LngPara_PrintDenpyou);
        if (!digit.isEmpty())
            form.fields().Fnc_SetHead1Text(SubTypeBoxIndex, digit, -1, true, false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

WriteResult Fnc_SetMeisaiSpaceLineData(slipwindow::Form1& form, qint32 LngPara_LineNo) {
    WriteResult result;
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutHeader& header = sm.LayOutHeader;
        if (header.BlankLineTextOn == 0 || LngPara_LineNo > slipmodel::Fnc_GetMeisaiLineCount(header.PrintDenpyou))
            return result;
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(kind, n))
            vb::raise(vb::ErrSubscript);
        const qint32 base = (LngPara_LineNo - 1) * slipwindow::state().MeisaiFieldsPerLine[kind];
        const qint16 style = qint16(header.LayOutStyle);
        vb::Array<qint16> map;
        slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), sm.DataLayOutItemLists(kind, style), map, style);
        slipwindow::TextArray& boxes = boxArrayOf(form, kind, ItemBlock::Meisai);
        fieldengine::FieldEngine& fields = form.fields();
        const int last = std::min<int>(map.ubound(), n.footerCheck - 2);
        for (int p = 0; p <= last; ++p) {
            for (int which = 0; which < 2; ++which) {
                if (map[p] != kBlankLineItem[kind] + which)
                    continue;
                const QString text =
                    common::Fnc_StrNullCut(decodeBytes(header.BlankLineText[which].bytes()), common::TrimRight);
                const qint32 index = base + 1 + which;
                platform::ui::TextBox& box = boxes(index);
                if (box.text() == text)
                    fields.Fnc_Text_T_Change(box, index, kind);
                else
                    box.setText(text);
                fields.Fnc_Text_T_LostFocus(box, index, kind);
                noteBlankLineCut(form, box, index, text, result.notes);
            }
        }
    } catch (const std::exception& fault) {
        result.fail(fault);
    }
    return result;
}

void registerDataRead() {
    setDataReader(&Fnc_ReadDataAndBuffSet);
}

} // namespace dataimport

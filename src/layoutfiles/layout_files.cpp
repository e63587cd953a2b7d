#include "layoutfiles/layout_files.h"

#include "common/state.h"
#include "layoutfiles/cancel_lines.h"
#include "layoutfiles/fixed_value_reading.h"
#include "layoutfiles/layout_texts.h"
#include "layoutfiles/layout_upgrade.h"
#include "layoutfiles/layout_window.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts_state.h"
#include "slipmodel/tables/layout_item_names.h"

#include <exception>
#include <optional>

namespace vb = platform::vb;
using slipmodel::DataLayOutHeader;
using slipmodel::SlipModelState;

namespace layoutfiles {

namespace {

// No layout file comes near this; a larger file is not read into memory.
constexpr qint64 MaxLayOutFileSize = 64 * 1024 * 1024;

// Option numbers of the per-kind option table that a layout carries: the cost-amount rounding of kinds 1..6
// and the standard slip number of kind 3; -1 where the kind has none.
int costRoundingOption(qint32 kind) {
    switch (kind) {
    case 1:
    case 2:
        return 6;
    case 3:
        return 5;
    case 4:
        return 11;
    case 5:
    case 6:
        return 4;
    default:
        return -1;
    }
}

int stdDenpyouNoOption(qint32 kind) {
    return kind == 3 ? 0 : -1;
}

void giveOptionsBack(qint32 kind, qint32 costRounding, qint32 stdDenpyouNo) {
    auto& options = common::state().Setting.DenpyouOption;
    if (const int o = costRoundingOption(kind); o >= 0)
        options(kind, o) = qint16(costRounding);
    if (const int o = stdDenpyouNoOption(kind); o >= 0)
        options(kind, o) = qint16(stdDenpyouNo);
}

void copyCancelColumnsToTables(qint32 kind, const DataLayOutHeader& header) {
    SlipModelState& s = slipmodel::state();
    for (int c = 0; c <= slipmodel::CancelColumnLast; ++c) {
        s.CancelLineTableOne(kind, c) = header.CancelColumnOne[static_cast<std::size_t>(c)];
        s.CancelLineTableAll(kind, c) = header.CancelColumnAll[static_cast<std::size_t>(c)];
    }
}

// The first fixed value of the file that the data read refuses in its item's box, named with its layout style; the
// empty text when it takes every one.
QString fixedValueFault(const LayOutFileImage& image) {
    const qint32 kind = image.DenpyouKind;
    for (int style = 0; style <= 1; ++style) {
        const std::size_t s = std::size_t(style);
        QString fault;
        if (image.Version == 2) {
            const slipmodel::DataLayOutItemList& list = image.Items[s];
            for (int i = list.Items.lbound(); i <= list.Items.ubound() && fault.isEmpty(); ++i) {
                const slipmodel::DataLayOutItem& item = list.Items[i];
                if (!fixedValueIsAffix(item, image.Header.DataFileKind))
                    fault = fixedValueRefusal(image.PrintDenpyou, kind, qint16(i),
                                              slipmodel::Fnc_GetLayOutItemName(kind, qint16(i), qint16(style), 0),
                                              slipmodel::fixedValueText(item.FixValue));
            }
        } else {
            // Version 1 had no conversion styles: every fixed value is one of its own.
            const DataLayOutBlockV1& block = image.Blocks[s];
            const V1ItemMap map = v1ItemMap(kind);
            for (int i = block.Items.lbound(); i <= block.Items.ubound() && fault.isEmpty(); ++i) {
                const qint16 item = map.newItem(i);
                fault = fixedValueRefusal(image.PrintDenpyou, kind, item,
                                          slipmodel::Fnc_GetLayOutItemName(kind, item, qint16(style), 0),
                                          slipmodel::fixedValueText(block.Items[i].FixValue));
            }
        }
        if (!fault.isEmpty())
            return texts::styleFault(layOutStyleName(style), fault);
    }
    return QString();
}

// A layout file's bytes checked as a whole: a layout of a kind this edition offers, its fixed values ones their boxes
// take.
LayOutFault checkLayOutBytes(const QByteArray& bytes, LayOutFileImage& image, QString& why) {
    LayOutFileImage parsed;
    const LayOutFault fault = parseLayOutFile(bytes, parsed, &why);
    if (fault != LayOutFault::None)
        return fault;
    // A kind this edition does not offer would leave the window on its own kind with another kind's header.
    if (!slipmodel::isDenpyouKindEnabled(parsed.DenpyouKind))
        return LayOutFault::KindNotEnabled;
    why = fixedValueFault(parsed);
    if (!why.isEmpty())
        return LayOutFault::BadFixedValue;
    image = std::move(parsed);
    return LayOutFault::None;
}

// A read of a layout file that failed, in the layout's words: too long is damage, anything else unreadable with its
// cause.
LayOutFault readFailure(const std::exception& e, const QString& fileName, QString& why) {
    const std::optional<platform::io::ReadFault> read = platform::io::readFaultOf(e);
    if (read && read->kind == platform::io::ReadFault::Kind::Long)
        return LayOutFault::Damaged;
    why = texts::unopened(platform::io::readFailureCause(e, fileName));
    return LayOutFault::Unreadable;
}

LayOutFault loadLayOutFile(const QString& fileName, LayOutFileImage& image, QString& why) {
    if (fileName.isEmpty())
        return LayOutFault::Unreadable;
    // Read as every file the program reads by its path: a pipe put at its name holds nothing up, a link that others
    // may have put there is not followed, and what stands there is said.
    QByteArray bytes;
    try {
        bytes = platform::io::readFileWhole(fileName, MaxLayOutFileSize, 0, platform::fs::LinkRule::Trusted);
    } catch (const std::exception& e) {
        return readFailure(e, fileName, why);
    }
    return checkLayOutBytes(bytes, image, why);
}

// The layout a read already made holds, checked as a whole.
LayOutFault loadLayOutRead(const LayOutFileRead& read, LayOutFileImage& image, QString& why) {
    if (read.fault != LayOutFault::None) {
        why = read.why;
        return read.fault;
    }
    return checkLayOutBytes(read.bytes, image, why);
}

void takeOverVersion2(const LayOutFileImage& image) {
    SlipModelState& s = slipmodel::state();
    const qint32 kind = image.DenpyouKind;
    s.LayOutHeader = image.Header;
    s.DispPrintDenpyou = image.PrintDenpyou;
    giveOptionsBack(kind, image.Header.CostRounding, image.Header.StdDenpyouNo);
    for (int style = 0; style <= 1; ++style) {
        s.DataLayOutItemLists(kind, style) = image.Items[static_cast<std::size_t>(style)];
        s.DataLayOutJyoukenLists(kind, style) = image.Conds[static_cast<std::size_t>(style)];
    }
    copyCancelColumnsToTables(kind, s.LayOutHeader);
}

void takeOverVersion1(const LayOutFileImage& image) {
    SlipModelState& s = slipmodel::state();
    const qint32 kind = image.DenpyouKind;
    const DataLayOutHeaderV1& v1 = image.HeaderV1;
    // The fields version 1 did not have start at 0 and blank.
    DataLayOutHeader header;
    header.Version = v1.Version;
    header.Signature = v1.Signature;
    header.DataFileKind = v1.DataFileKind;
    header.LayOutStyle = v1.LayOutStyle;
    header.SkipLines = v1.SkipLines;
    header.SkipRecords = v1.SkipRecords;
    header.CostRounding = v1.CostRounding;
    header.StdDenpyouNo = v1.StdDenpyouNo;
    header.DenpyouNoCheck = v1.DenpyouNoCheck;
    vb::Array<bool> one;
    vb::Array<bool> all;
    Fnc_GetStdCancellationLine(qint16(kind), -1, one);
    Fnc_GetStdCancellationLine(qint16(kind), 0, all);
    for (int c = 0; c <= slipmodel::CancelColumnLast; ++c) {
        header.CancelColumnOne[static_cast<std::size_t>(c)] = one[c];
        header.CancelColumnAll[static_cast<std::size_t>(c)] = all[c];
    }
    s.LayOutHeader = header;
    s.DispPrintDenpyou = image.PrintDenpyou;
    giveOptionsBack(kind, header.CostRounding, header.StdDenpyouNo);
    for (int style = 0; style <= 1; ++style)
        state().DataLayOutV1Blocks(kind, style) = image.Blocks[static_cast<std::size_t>(style)];
    Fnc_ChangeDataLayOutV1(image.PrintDenpyou);
    copyCancelColumnsToTables(kind, s.LayOutHeader);
}

// Takes over the layout that its load (`fault`) checked into `image`; a refused file is said (not quietly, not in a run
// without a window) and changes nothing.
bool takeOverLayOut(const QString& fileName, LayOutFault fault, const LayOutFileImage& image, bool quiet,
                    const QString& why) {
    if (fault != LayOutFault::None) {
        // Named: a read setting's layout refused at the start is no file the clerk chose just now.
        if (!quiet && !platform::ui::app().isWindowless())
            platform::dialogs::MsgBox(
                texts::fileMessage(rejectionMessage(why), platform::text::escapeControls(fileName)),
                platform::dialogs::vbOKOnly);
        return false;
    }
    try {
        if (image.Version == 2)
            takeOverVersion2(image);
        else
            takeOverVersion1(image);
        // A layout the user chose is in force; the end of the program may keep it in DefData.Lay.
        state().DefDataLaySaveArmed = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool readLayOutFile(const QString& fileName, bool quiet, LayOutFault& fault, QString& why) {
    LayOutFileImage image;
    fault = loadLayOutFile(fileName, image, why);
    return takeOverLayOut(fileName, fault, image, quiet, why);
}

// The window steps of a whole read, once the file has been taken over: the window turns to the file's print form
// type (its kind switch starts a new slip, which may re-read a read setting's header, the type the file gave is kept)
// and the calculation map follows the new flags.
void afterWholeRead() {
    try {
        turnWindowTo(*layOutWindow(), slipmodel::state().DispPrintDenpyou);
        slipmodel::Fnc_AdjustCalcItemMap();
    } catch (const std::exception&) {
        // The layout has been read; what the window makes of it does not change that.
    }
}

QString faultText(LayOutFault fault) {
    switch (fault) {
    case LayOutFault::Unreadable:
        return QStringLiteral("ファイルを開けません");
    case LayOutFault::NotALayout:
        return QStringLiteral("データレイアウトファイルではありません");
    case LayOutFault::NoSlipKind:
        return QStringLiteral("伝票種類がありません");
    case LayOutFault::KindNotEnabled:
        return QStringLiteral("この版では使えない伝票種類です");
    case LayOutFault::Damaged:
        return QStringLiteral("ファイルが壊れています");
    case LayOutFault::BadColumn:
    case LayOutFault::BadFixedValue:
    case LayOutFault::None:
        break;
    }
    return QString();
}

} // namespace

QString rejectionMessage(const QString& why) {
    return why.isEmpty() ? texts::rejected() : texts::rejectedBecause(why);
}

bool Fnc_ReadDataLayOutFile(QString& FileName) {
    LayOutFault fault = LayOutFault::None;
    QString why;
    return readLayOutFile(FileName, false, fault, why);
}

bool readDataLayOutFileQuietly(const QString& FileName, LayOutFault& Fault) {
    QString why;
    return readLayOutFile(FileName, true, Fault, why);
}

bool Fnc_ReadAllDataLayOutFile(QString& StrPara_FileName) {
    if (!Fnc_ReadDataLayOutFile(StrPara_FileName))
        return false;
    afterWholeRead();
    return true;
}

qint32 layOutFilePrintDenpyou(const QString& FileName) {
    try {
        LayOutFileImage image;
        QString why;
        if (loadLayOutFile(FileName, image, why) != LayOutFault::None)
            return -1;
        return image.PrintDenpyou;
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// The header of a layout loaded whole, of the form that names its slip, made the one in force, the window turned to
// its slip.
bool takeLayOutHeader(LayOutFault fault, const LayOutFileImage& image) {
    if (fault != LayOutFault::None || image.Version != 2)
        return false;
    slipmodel::state().LayOutHeader = image.Header;
    turnWindowTo(*layOutWindow(), image.PrintDenpyou);
    return true;
}

} // namespace

bool Fnc_SetLayOutFileToDenpyouKind(QString& StrPara_FileName) {
    try {
        LayOutFileImage image;
        QString why;
        return takeLayOutHeader(loadLayOutFile(StrPara_FileName, image, why), image);
    } catch (const std::exception&) {
        return false;
    }
}

LayOutFileRead readLayOutFileFor(const QString& fileName, const platform::fs::Changers& readers) {
    LayOutFileRead read;
    read.fileName = fileName;
    if (fileName.isEmpty()) {
        read.fault = LayOutFault::Unreadable;
        return read;
    }
    try {
        read.bytes =
            platform::io::readNamedFileWhole(fileName, readers, MaxLayOutFileSize, 0, platform::fs::LinkRule::Trusted);
    } catch (const platform::io::NotForReaders& refused) {
        read.mayNotRead = refused.place();
        read.fault = LayOutFault::Unreadable;
    } catch (const std::exception& e) {
        read.fault = readFailure(e, fileName, read.why);
    }
    return read;
}

bool readAllDataLayOut(const LayOutFileRead& read) {
    if (!read.mayNotRead.isEmpty())
        return false;
    LayOutFileImage image;
    QString why;
    const LayOutFault fault = loadLayOutRead(read, image, why);
    if (!takeOverLayOut(read.fileName, fault, image, false, why))
        return false;
    afterWholeRead();
    return true;
}

bool setLayOutHeaderFrom(const LayOutFileRead& read) {
    try {
        LayOutFileImage image;
        QString why;
        return read.mayNotRead.isEmpty() && takeLayOutHeader(loadLayOutRead(read, image, why), image);
    } catch (const std::exception&) {
        return false;
    }
}

QByteArray layOutFileOf(qint32 DenpyouKind, qint32 PrintDenpyou) {
    if (layOutItemCount(DenpyouKind) <= 0)
        vb::raise(vb::ErrSubscript);
    SlipModelState& s = slipmodel::state();
    DataLayOutHeader& header = s.LayOutHeader;
    const auto& options = common::state().Setting.DenpyouOption;
    const int rounding = costRoundingOption(DenpyouKind);
    const int slipNo = stdDenpyouNoOption(DenpyouKind);
    // A setting outside what a layout file holds (a settings file edited by hand) is written as 0, so that the
    // file stays one the reader takes.
    const auto held = [](qint32 value, qint32 highest) { return value >= 0 && value <= highest ? value : 0; };
    header.CostRounding = rounding >= 0 ? held(options(DenpyouKind, rounding), 2) : 0;
    header.StdDenpyouNo = slipNo >= 0 ? held(options(DenpyouKind, slipNo), 1) : 0;
    header.Version = 2;
    header.setSignature();
    for (int c = 0; c <= slipmodel::CancelColumnLast; ++c) {
        header.CancelColumnOne[static_cast<std::size_t>(c)] = s.CancelLineTableOne(DenpyouKind, c);
        header.CancelColumnAll[static_cast<std::size_t>(c)] = s.CancelLineTableAll(DenpyouKind, c);
    }
    return encodeLayOutFile(header, PrintDenpyou, DenpyouKind,
                            {&s.DataLayOutItemLists(DenpyouKind, 0), &s.DataLayOutItemLists(DenpyouKind, 1)},
                            {&s.DataLayOutJyoukenLists(DenpyouKind, 0), &s.DataLayOutJyoukenLists(DenpyouKind, 1)});
}

bool saveLayOutFile(const QString& FileName, qint32 DenpyouKind, qint32 PrintDenpyou) {
    try {
        slipmodel::state().DispPrintDenpyou = PrintDenpyou;
        // A layout is saved into any folder the user chooses, where no start sweeps: a save cut short there leaves
        // its temporary file until the next save of a layout into that folder takes it away.
        platform::io::writeFileAtomically(FileName, layOutFileOf(DenpyouKind, PrintDenpyou),
                                          platform::io::Leftovers::OfItsKindRemoved);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SaveAllDataLayOutFile(QString& StrPara_FileName) {
    try {
        const std::optional<qint32> printDenpyou = windowPrintDenpyou(*layOutWindow());
        if (!printDenpyou)
            vb::raise(vb::ErrSubscript);
        return saveLayOutFile(StrPara_FileName, slipmodel::printDenpyouKindOf(*printDenpyou), *printDenpyou);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SaveDataLayOut(const QString& StrPara_Folder) {
    try {
        const QString folder = StrPara_Folder.isEmpty()
                                   ? platform::fs::joinPath(platform::fs::programFolder(), QStringLiteral("DATA"))
                                   : StrPara_Folder;
        QString fileName = platform::fs::withTrailingSlash(folder) + QStringLiteral("LayOut.VKT");
        return Fnc_SaveAllDataLayOutFile(fileName);
    } catch (const std::exception&) {
        return false;
    }
}

bool setStartUpLayOuts() {
    SlipModelState& s = slipmodel::state();
    const bool layouts = slipmodel::setAllStdDataLayOuts();
    const bool tables = setStdCancelLineTables();
    s.LayOutHeader = DataLayOutHeader();
    s.LayOutHeader.CancelLineStyle = 1;
    s.LayOutHeader.ZeroPrintMode = 1;
    return layouts && tables;
}

QString defDataLayPath() {
    return platform::fs::joinPath(platform::fs::programFolder(), QStringLiteral("DefData.Lay"));
}

bool readDefDataLay() {
    const QString path = defDataLayPath();
    // One open: a name found missing is not looked at again, nor one found there read by a second look.
    LayOutFileImage image;
    LayOutFault fault = LayOutFault::None;
    QString why;
    try {
        fault = checkLayOutBytes(
            platform::io::readFileWhole(path, MaxLayOutFileSize, 0, platform::fs::LinkRule::Trusted), image, why);
    } catch (const std::exception& e) {
        if (const std::optional<platform::io::ReadFault> read = platform::io::readFaultOf(e);
            read && read->kind == platform::io::ReadFault::Kind::Missing) {
            state().DefDataLaySaveArmed = true;
            return false;
        }
        fault = readFailure(e, path, why);
    }
    if (takeOverLayOut(path, fault, image, true, why)) {
        afterWholeRead();
        return true;
    }
    // The window opened no file itself: the message names it. The layout of the last run is the user's to restore,
    // so the end of the program keeps it rather than write the standard layout over it; a layout read or edited
    // since is the user's choice, and is kept instead.
    state().DefDataLaySaveArmed = false;
    if (!platform::ui::app().isWindowless())
        platform::dialogs::MsgBox(texts::fileMessage(rejectionMessage(why.isEmpty() ? faultText(fault) : why),
                                                     platform::text::escapeControls(path)),
                                  platform::dialogs::vbOKOnly);
    return false;
}

bool readBatchLayOutFile(const QString& FileName) {
    LayOutFault fault = LayOutFault::None;
    QString why;
    if (readLayOutFile(FileName, true, fault, why)) {
        afterWholeRead();
        return true;
    }
    platform::dialogs::writeTitledErrorLine(texts::batchRejection(platform::dialogs::boxTextLine(rejectionMessage()),
                                                                  FileName, why.isEmpty() ? faultText(fault) : why));
    return false;
}

bool saveDefDataLay() {
    if (!state().DefDataLaySaveArmed)
        return false;
    QString path = defDataLayPath();
    return Fnc_SaveAllDataLayOutFile(path);
}

void layOutEdited() {
    state().DefDataLaySaveArmed = true;
}

} // namespace layoutfiles

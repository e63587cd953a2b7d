/*
 * Loads, builds and saves the slip model's byte maps for customers and products and its
 * output-slot tables, kept as fixed-size raw files in a data folder. The read functions size the
 * state arrays and read the files; a missing file counts as empty only when resetting or building.
 * On a reset or build they then fill each enabled kind from its default lists. The write functions
 * save the arrays back atomically. Fnc_SetCustomerInfoList and Fnc_SetSyouhinInfoList parse one
 * comma list into one row of a map and serve the reset path. Each Fnc_ function reports a
 * std::exception as false.
 */
#include "slipmodel/field_maps.h"

#include "platform/io/atomic_file.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <QStringList>
#include <exception>

namespace vb = platform::vb;

namespace slipmodel {

namespace {

const QString kCustomer1File = QStringLiteral("DenpyouCustomer1Info.VKT");
const QString kCustomer2File = QStringLiteral("DenpyouCustomer2Info.VKT");
const QString kSyouhinFile = QStringLiteral("DenpyouSyouhinInfo.VKT");

// Element i of a comma list; a list too short for it is a subscript error, raised only when the element
// is reached, so that the entries before it are kept.
const QString& listElement(const QStringList& parts, int i) {
    if (i >= parts.size())
        vb::raise(vb::ErrSubscript);
    return parts[i];
}

// CInt runs first, then the range check: "300" or "-1" raises an overflow, while "255" gives 255.
quint8 toByte(const QString& text) {
    const qint16 v = vb::CInt(text);
    if (v < 0 || v > 255)
        vb::raise(vb::ErrOverflow);
    return quint8(v);
}

} // namespace

// Pads a comma list with "0" entries up to count and never trims it. ("1,2", 4) gives "1,2,0,0",
// an empty list gives count zeros, and a list that is already longer comes back unchanged.
QString padInfoList(const QString& list, int count) {
    QStringList parts = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    while (parts.size() < count)
        parts.append(QStringLiteral("0"));
    return parts.join(QLatin1Char(','));
}

// With part 1, n 3 and header true the name is DenpyouOutInfoH1-3.VKT; false puts M in place of H.
QString denpyouOutInfoFileName(int part, qint32 n, bool header) {
    return QStringLiteral("DenpyouOutInfo") + (header ? QLatin1Char('H') : QLatin1Char('M')) + QString::number(part) +
           QLatin1Char('-') + QString::number(n) + QStringLiteral(".VKT");
}

// Map 0 selects the first customer map and any other value the second. Boxes are set in order, so
// a short or bad list fails midway with the earlier boxes of the row already written.
bool Fnc_SetCustomerInfoList(qint32 lngPara_Kind, qint32 lngPara_Map, const QString& strPara_List) {
    try {
        SlipModelState& s = state();
        vb::Array2<quint8>& map = lngPara_Map == 0 ? s.DenpyouCustomer1Info : s.DenpyouCustomer2Info;
        const QStringList parts = strPara_List.split(QLatin1Char(','));
        for (int b = 0; b < CustomerMapBoxes; ++b)
            map(lngPara_Kind, b) = toByte(listElement(parts, b));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Works as the customer case does, for one list of one kind in the three-index product map.
bool Fnc_SetSyouhinInfoList(qint32 lngPara_Kind, qint32 lngPara_List, const QString& strPara_List) {
    try {
        SlipModelState& s = state();
        const QStringList parts = strPara_List.split(QLatin1Char(','));
        for (int p = 0; p < SyouhinMapPositions; ++p)
            s.DenpyouSyouhinInfo(lngPara_Kind, lngPara_List, p) = toByte(listElement(parts, p));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ReadCustomerInfo(const QString& strPara_Folder, qint16 intPara_Reset) {
    try {
        SlipModelState& s = state();
        // Both arrays are re-sized to every kind slot and box before anything is read.
        s.DenpyouCustomer1Info.redim(0, DenpyouKindSlotLast, 0, CustomerMapBoxes - 1);
        s.DenpyouCustomer2Info.redim(0, DenpyouKindSlotLast, 0, CustomerMapBoxes - 1);
        if (!strPara_Folder.isEmpty()) {
            const QString folder = rawFileFolder(strPara_Folder);
            // The first run reads before its first write (it builds the defaults over what it read).
            const MissingFile missing = intPara_Reset != 0 ? MissingFile::ReadsEmpty : MissingFile::Fault;
            const qint64 least = intPara_Reset != 0 ? 0 : CustomerMapFileSize;
            readRawArray(s.DenpyouCustomer1Info,
                         readRawFile(folder + kCustomer1File, least, CustomerMapFileSize, missing));
            readRawArray(s.DenpyouCustomer2Info,
                         readRawFile(folder + kCustomer2File, least, CustomerMapFileSize, missing));
        }
        // Only the enabled kinds from DenpyouKindFirst to DenpyouKindLast are reset, each from its
        // padded default lists for both maps. The first failing list stops the loop and returns
        // false, and the kinds before it stay reset.
        if (intPara_Reset != 0) {
            for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
                if (!isDenpyouKindEnabled(k))
                    continue;
                if (!Fnc_SetCustomerInfoList(k, 0, padInfoList(defaultCustomerInfoList(k, 0), CustomerMapBoxes)) ||
                    !Fnc_SetCustomerInfoList(k, 1, padInfoList(defaultCustomerInfoList(k, 1), CustomerMapBoxes)))
                    return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ReadSyouhinInfo(const QString& strPara_Folder, qint16 intPara_Reset) {
    try {
        SlipModelState& s = state();
        s.DenpyouSyouhinInfo.redim(0, DenpyouKindSlotLast, 0, SyouhinMapLists - 1, 0, SyouhinMapPositions - 1);
        if (!strPara_Folder.isEmpty())
            readRawArray(s.DenpyouSyouhinInfo,
                         readRawFile(rawFileFolder(strPara_Folder) + kSyouhinFile,
                                     intPara_Reset != 0 ? 0 : SyouhinMapFileSize, SyouhinMapFileSize,
                                     intPara_Reset != 0 ? MissingFile::ReadsEmpty : MissingFile::Fault));
        if (intPara_Reset != 0) {
            for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
                if (!isDenpyouKindEnabled(k))
                    continue;
                // Lists 0 to 8 of each enabled kind are rebuilt from padded defaults. As with
                // customers, a failure returns false and the lists already set are kept.
                for (int l = 0; l <= 8; ++l) {
                    if (!Fnc_SetSyouhinInfoList(k, l, padInfoList(defaultSyouhinInfoList(k, l), SyouhinMapPositions)))
                        return false;
                }
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The two maps are replaced as one set: an interruption leaves both old or both new, never half a file.
bool Fnc_WriteCustomerInfo(const QString& strPara_Folder) {
    // Without a data folder the path would name the file system's root.
    if (strPara_Folder.isEmpty())
        return false;
    try {
        SlipModelState& s = state();
        const QString folder = rawFileFolder(strPara_Folder);
        platform::io::writeFileSetAtomically({{folder + kCustomer1File, rawArrayImage(s.DenpyouCustomer1Info)},
                                              {folder + kCustomer2File, rawArrayImage(s.DenpyouCustomer2Info)}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_WriteSyouhinInfo(const QString& strPara_Folder) {
    // Without a data folder the path would name the file system's root.
    if (strPara_Folder.isEmpty())
        return false;
    try {
        const QString folder = rawFileFolder(strPara_Folder);
        // The product map is a single file, so one atomic write covers it.
        platform::io::writeFileAtomically(folder + kSyouhinFile, rawArrayImage(state().DenpyouSyouhinInfo));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ReadDenpyouOutInfo(const QString& strPara_Folder, qint32 lngPara_No, qint16 intPara_Header,
                            qint16 intPara_Build) {
    if (strPara_Folder.isEmpty())
        return false;
    try {
        SlipModelState& s = state();
        const QString folder = rawFileFolder(strPara_Folder);
        const bool header = intPara_Header != 0;
        // A build (the first run) starts from zeros where the files are not there yet; any other read needs them whole.
        vb::Array2<qint16> info1(0, OutInfoColumns - 1, 0, OutInfoSlots - 1);
        vb::Array2<qint16> info2(0, OutInfoColumns - 1, 0, OutInfoSlots - 1);
        const MissingFile missing = intPara_Build != 0 ? MissingFile::ReadsEmpty : MissingFile::Fault;
        const qint64 least = intPara_Build != 0 ? 0 : OutInfoFileSize;
        readRawArray(info1, readRawFile(folder + denpyouOutInfoFileName(1, lngPara_No, header), least, OutInfoFileSize,
                                        missing));
        readRawArray(info2, readRawFile(folder + denpyouOutInfoFileName(2, lngPara_No, header), least, OutInfoFileSize,
                                        missing));
        s.DenpyouOutInfo1 = std::move(info1);
        s.DenpyouOutInfo2 = std::move(info2);
        // A build numbers each enabled kind's slots in column k + 1, so this loop never sets
        // column 0.
        if (intPara_Build != 0) {
            for (int k = DenpyouKindFirst; k <= DenpyouKindSlotLast; ++k) {
                if (!isDenpyouKindEnabled(k))
                    continue;
                const int c = k + 1;
                int slot = 0;
                // Each call gives the next slot its own number in the first table and -1 in the
                // second. Slots follow the header 1 items, then each detail item once per box
                // (only for a non-header file), then the header 2 items. For example, 2 header 1
                // items, detail items of 1 and 3 boxes and 1 header 2 item fill slots 0 to 6.
                auto take = [&] {
                    s.DenpyouOutInfo1(c, slot) = qint16(slot);
                    s.DenpyouOutInfo2(c, slot) = -1;
                    ++slot;
                };
                // A build reads the item lists already in the shared state, so its slot count
                // follows whatever those lists hold at that time.
                const ItemDefinitionList& h1 = s.Head1ItemLists[k];
                for (int i = 0; i < h1.Count; ++i)
                    take();
                if (!header) {
                    const ItemDefinitionList& m = s.MeisaiItemLists[k];
                    for (int i = 0; i < m.Count; ++i) {
                        for (int b = 0; b < m.Items[i].BoxCount; ++b)
                            take();
                    }
                }
                const ItemDefinitionList& h2 = s.Head2ItemLists[k];
                for (int i = 0; i < h2.Count; ++i)
                    take();
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_WriteDenpyouOutInfo(const QString& strPara_Folder, qint32 lngPara_No, qint16 intPara_Header) {
    if (strPara_Folder.isEmpty())
        return false;
    try {
        SlipModelState& s = state();
        const QString folder = rawFileFolder(strPara_Folder);
        const bool header = intPara_Header != 0;
        // The pair is one set, replaced as one.
        platform::io::writeFileSetAtomically(
            {{folder + denpyouOutInfoFileName(1, lngPara_No, header), rawArrayImage(s.DenpyouOutInfo1)},
             {folder + denpyouOutInfoFileName(2, lngPara_No, header), rawArrayImage(s.DenpyouOutInfo2)}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipmodel

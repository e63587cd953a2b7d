#include "printing/print_positions.h"

#include "common/state.h"
#include "platform/io/atomic_file.h"
#include "platform/vb/runtime_error.h"
#include "printing/printing_state.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>
#include <exception>

namespace vb = platform::vb;
using slipmodel::rawArrayImage;
using slipmodel::readRawArray;
using slipmodel::readRawFile;

namespace printing {

namespace {

const char* const kFileNames[] = {"DPrintStateM_X.VKT", "DPrintStateM_Y.VKT", "DPrintState_X.VKT",
                                  "DPrintState_Y.VKT",  "DPrintOk.VKT",       "DPrintYmdKind.VKT"};

void dimension(PrintPositionTables& p, int types) {
    const int tu = types - 1;
    p.DPrintStateM_X.redim(0, PositionPatterns - 1, 0, tu);
    p.DPrintStateM_Y.redim(0, PositionPatterns - 1, 0, tu);
    p.DPrintState_X.redim(0, PositionPatterns - 1, 0, tu, 0, PositionItems - 1);
    p.DPrintState_Y.redim(0, PositionPatterns - 1, 0, tu, 0, PositionItems - 1);
    p.DPrintOk.redim(0, PositionPatterns - 1, 0, tu, 0, PositionItems - 1);
    p.DPrintYmdKind.redim(0, PositionPatterns - 1, 0, tu);
}

// The print form type is the middle index of the item tables, so widening them moves every element.
template <class T>
void widen(vb::Array2<T>& t) {
    vb::Array2<T> wide(0, PositionPatterns - 1, 0, PositionTypes - 1);
    for (int ty = 0; ty <= t.ubound(2); ++ty)
        for (int p = 0; p < PositionPatterns; ++p)
            wide(p, ty) = t(p, ty);
    t = std::move(wide);
}

template <class T>
void widen(vb::Array3<T>& t) {
    vb::Array3<T> wide(0, PositionPatterns - 1, 0, PositionTypes - 1, 0, PositionItems - 1);
    for (int i = 0; i < PositionItems; ++i)
        for (int ty = 0; ty <= t.ubound(2); ++ty)
            for (int p = 0; p < PositionPatterns; ++p)
                wide(p, ty, i) = t(p, ty, i);
    t = std::move(wide);
}

// Two items were inserted at 19 and 20 in the department-store forms.
template <class T>
void insertTwoItems(vb::Array3<T>& t, int p, int ty) {
    for (int i = PositionItems - 1; i >= 21; --i)
        t(p, ty, i) = t(p, ty, i - 2);
    t(p, ty, 19) = T{};
    t(p, ty, 20) = T{};
}

template <class A>
bool sameElements(const A& a, const A& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

bool operator==(const PrintPositionTables& a, const PrintPositionTables& b) {
    return sameElements(a.DPrintStateM_X, b.DPrintStateM_X) && sameElements(a.DPrintStateM_Y, b.DPrintStateM_Y) &&
           sameElements(a.DPrintState_X, b.DPrintState_X) && sameElements(a.DPrintState_Y, b.DPrintState_Y) &&
           sameElements(a.DPrintOk, b.DPrintOk) && sameElements(a.DPrintYmdKind, b.DPrintYmdKind);
}

QString printStateFileName(int table) {
    if (table < 0 || table >= int(std::size(kFileNames)))
        return {};
    return QString::fromLatin1(kFileNames[table]);
}

qint64 printStateFileSize(int table) {
    constexpr qint64 perType = qint64(PositionPatterns) * PositionTypes;
    switch (table) {
    case 0:
    case 1:
        return perType * qint64(sizeof(float));
    case 2:
    case 3:
        return perType * PositionItems * qint64(sizeof(float));
    case 4:
        return perType * PositionItems * qint64(sizeof(qint16));
    case 5:
        return perType * qint64(sizeof(qint16));
    default:
        return 0;
    }
}

bool Fnc_ReadPrintState(const QString& strPara_Folder, qint16 intPara_Reset) {
    try {
        PrintingState& st = state();
        PrintPositionTables& p = st.Positions;
        // Without a folder nothing is read, so the tables keep the current shape whatever the data set is.
        if (strPara_Folder.isEmpty()) {
            dimension(p, PositionTypes);
            return true;
        }
        const bool old = slipmodel::state().OldHeaderInfoFlag != 0 && !st.PrintStateUpgraded;
        dimension(p, old ? OldPositionTypes : PositionTypes);

        // Each file is refused above the size of its table in the 17-type layout, old data set or not, and below the
        // size of its table in the layout read: positions and print ticks it lacks are never taken as zeros. The first
        // run reads before its first write, and then takes the defaults.
        const QString folder = slipmodel::rawFileFolder(strPara_Folder);
        const auto file = [&](int table) {
            const qint64 least = intPara_Reset != 0 ? 0
                                                    : printStateFileSize(table) / PositionTypes *
                                                          (old ? OldPositionTypes : PositionTypes);
            return readRawFile(folder + printStateFileName(table), least, printStateFileSize(table),
                               intPara_Reset != 0 ? slipmodel::MissingFile::ReadsEmpty : slipmodel::MissingFile::Fault);
        };
        readRawArray(p.DPrintStateM_X, file(0));
        readRawArray(p.DPrintStateM_Y, file(1));
        readRawArray(p.DPrintState_X, file(2));
        readRawArray(p.DPrintState_Y, file(3));
        readRawArray(p.DPrintOk, file(4));
        readRawArray(p.DPrintYmdKind, file(5));

        if (old) {
            widen(p.DPrintStateM_X);
            widen(p.DPrintStateM_Y);
            widen(p.DPrintState_X);
            widen(p.DPrintState_Y);
            widen(p.DPrintOk);
            widen(p.DPrintYmdKind);
        }

        if (intPara_Reset != 0) {
            for (int i = 0; i < PositionItems; ++i)
                for (int ty = 0; ty < PositionTypes; ++ty)
                    for (int pt = 0; pt < PositionPatterns; ++pt)
                        p.DPrintOk(pt, ty, i) = defaultPrintOk(ty, i) ? -1 : 0;
        } else if (old) {
            for (int pt = 0; pt < PositionPatterns; ++pt) {
                for (int ty = 0; ty <= 6; ++ty) {
                    insertTwoItems(p.DPrintOk, pt, ty);
                    insertTwoItems(p.DPrintState_X, pt, ty);
                    insertTwoItems(p.DPrintState_Y, pt, ty);
                }
                for (int i = 0; i < PositionItems; ++i)
                    p.DPrintOk(pt, 15, i) = defaultPrintOk(15, i) ? -1 : 0;
            }
        }

        if (old) {
            // Only files that were written in the new layout may be read as such later in this run.
            if (!Fnc_WritePrintState(common::state().DataFolderPath))
                return false;
            st.PrintStateUpgraded = true;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The six files are replaced as one set: margins and offsets of one version, whatever interrupts the write.
bool Fnc_WritePrintState(const QString& strPara_Folder) {
    if (strPara_Folder.isEmpty())
        return true;
    try {
        const PrintPositionTables& p = state().Positions;
        const QString folder = slipmodel::rawFileFolder(strPara_Folder);
        const QByteArray images[] = {rawArrayImage(p.DPrintStateM_X), rawArrayImage(p.DPrintStateM_Y),
                                     rawArrayImage(p.DPrintState_X),  rawArrayImage(p.DPrintState_Y),
                                     rawArrayImage(p.DPrintOk),       rawArrayImage(p.DPrintYmdKind)};
        QList<platform::io::FileImage> set;
        for (int t = 0; t < 6; ++t)
            set.append({folder + printStateFileName(t), images[t]});
        platform::io::writeFileSetAtomically(set);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace printing

#include "slipmodel/print_info.h"

#include "common/kanri.h"
#include "common/state.h"
#include "platform/io/atomic_file.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <vector>

namespace vb = platform::vb;
using platform::io::RecordReader;
using platform::io::RecordWriter;

namespace slipmodel {

namespace {

const QString kPrintInfoFile = QStringLiteral("DenpyouPrintInfo.VKT");
constexpr int kFormatFlag = 97;

// Keeps KANRI.VKT open in its slot for the lifetime of the object, opening it only when it was not open.
class KanriOpen {
public:
    KanriOpen() {
        common::State& cs = common::state();
        if (common::Fnc_IsFileOpen(cs.FileNoTable[common::KanriSlot])) {
            ok_ = true;
            return;
        }
        ok_ = openedHere_ = common::openKanriFile(cs.KanriFilePath, common::KanriSlot);
    }
    ~KanriOpen() {
        if (openedHere_)
            common::closeFileSlot(common::KanriSlot);
    }
    KanriOpen(const KanriOpen&) = delete;
    KanriOpen& operator=(const KanriOpen&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool openedHere_ = false;
};

// The print-settings format mark of management record 40. False when the record could not be read: a
// failed read must not be taken for the mark 0 of an old data set.
bool readFormatMark(qint32& mark) {
    KanriOpen kanri;
    common::KanriRecord rec;
    if (!kanri.ok() || !common::Fnc_ReadKanriRecord(common::KanriPrintFormatRecordNo, rec, 0))
        return false;
    mark = rec.KanriFlag[kFormatFlag];
    return true;
}

// Sets the mark of record 40 to the 17-type format. A record that could not be read is not written back,
// so its other values are never replaced with zeros.
void setFormatMark() {
    KanriOpen kanri;
    common::KanriRecord rec;
    if (!kanri.ok() || !common::Fnc_ReadKanriRecord(common::KanriPrintFormatRecordNo, rec, 0))
        return;
    rec.KanriFlag[kFormatFlag] = 1;
    common::Fnc_WriteKanriRecord(common::KanriPrintFormatRecordNo, rec, 0);
}

void setDefaults(DenpyouPrintInfoRecord& r, int type) {
    float w = 0;
    float h = 0;
    Fnc_GetDefaultPaperSize(type, w, h);
    r.UsePaperSize = 0;
    r.PaperWidth = w;
    r.PaperHeight = h;
    r.FontName = QStringLiteral("ＭＳ 明朝");
    r.FontSize = 11.0f;
    r.InitPerSlip = 0;
    r.JisyaNoPosition = 0;
}

// The records last decoded, with the bytes they came from. A start reads the file twice (the data set's check
// and the window's set-up) and each record decodes a dozen texts; a decoding depends on the bytes alone.
struct DecodedFile {
    QByteArray bytes;
    std::vector<DenpyouPrintInfoRecord> records;
};

const std::vector<DenpyouPrintInfoRecord>& decodedRecords(const QByteArray& whole) {
    static DecodedFile last;
    if (whole.isEmpty() || whole != last.bytes) {
        std::vector<DenpyouPrintInfoRecord> records;
        records.reserve(size_t(whole.size() / DenpyouPrintInfoRecord::EncodedSize));
        RecordReader r(whole);
        while (r.remaining() >= DenpyouPrintInfoRecord::EncodedSize)
            records.push_back(DenpyouPrintInfoRecord::decode(r));
        last.bytes = whole;
        last.records = std::move(records);
    }
    return last.records;
}

QByteArray encodedPrintInfo() {
    RecordWriter w;
    for (const DenpyouPrintInfoRecord& r : state().DenpyouPrintInfo)
        r.encode(w);
    return w.data();
}

} // namespace

void DenpyouPrintInfoRecord::encode(RecordWriter& w) const {
    w.writeText(PrinterName, NameWidth);
    w.writeInt16(UsePaperSize);
    w.writeFloat(PaperWidth);
    w.writeFloat(PaperHeight);
    w.writeText(FontName, NameWidth);
    w.writeFloat(FontSize);
    w.writeInt16(InitPerSlip);
    w.writeInt32(JisyaNoPosition);
    for (qint32 v : PrintInfoReserved)
        w.writeInt32(v);
    for (const QString& t : TorihikisakiName)
        w.writeText(t, PartnerWidth);
    w.writeInt16(UsePaperBin);
    w.writeInt16(UsePaperSizeId);
    w.writeInt32(PaperBin);
    w.writeInt32(PaperSizeId);
    w.writeBytes(
        QByteArray(reinterpret_cast<const char*>(PrintInfoReserved2.data()), qsizetype(PrintInfoReserved2.size())));
}

QString DenpyouPrintInfoRecord::nulText(int width) {
    static const QString name(NameWidth, QChar(0));
    static const QString partner(PartnerWidth, QChar(0));
    return width == NameWidth ? name : width == PartnerWidth ? partner : QString(width, QChar(0));
}

DenpyouPrintInfoRecord DenpyouPrintInfoRecord::decode(RecordReader& r) {
    DenpyouPrintInfoRecord d;
    d.PrinterName = r.readText(NameWidth);
    d.UsePaperSize = r.readInt16();
    d.PaperWidth = r.readFloat();
    d.PaperHeight = r.readFloat();
    d.FontName = r.readText(NameWidth);
    d.FontSize = r.readFloat();
    d.InitPerSlip = r.readInt16();
    d.JisyaNoPosition = r.readInt32();
    for (qint32& v : d.PrintInfoReserved)
        v = r.readInt32();
    for (QString& t : d.TorihikisakiName)
        t = r.readText(PartnerWidth);
    d.UsePaperBin = r.readInt16();
    d.UsePaperSizeId = r.readInt16();
    d.PaperBin = r.readInt32();
    d.PaperSizeId = r.readInt32();
    const QByteArray tail = r.readBytes(int(d.PrintInfoReserved2.size()));
    for (std::size_t i = 0; i < d.PrintInfoReserved2.size(); ++i)
        d.PrintInfoReserved2[i] = quint8(tail[qsizetype(i)]);
    return d;
}

bool Fnc_ReadDenpyouPrintInfo(const QString& strPara_Folder, qint16 intPara_Reset) {
    try {
        SlipModelState& s = state();
        qint32 mark = 0;
        if (!readFormatMark(mark))
            return false;
        const bool oldFormat = mark == 0;

        vb::Array2<DenpyouPrintInfoRecord> info = s.DenpyouPrintInfo;
        if (!strPara_Folder.isEmpty()) {
            const int types = oldFormat ? OldPrintInfoTypes : PrintInfoTypes;
            info.redim(0, PrintInfoPatterns - 1, 0, types - 1);
            // A file longer than the 17-type layout is damage, whatever the format mark says; one with fewer records
            // than its format's is damage too: the settings it lacks are never taken as blanks.
            const qint64 least = oldFormat ? OldPrintInfoFileSize : PrintInfoFileSize;
            const QByteArray bytes = readRawFile(denpyouPrintInfoPath(strPara_Folder), least, PrintInfoFileSize);
            constexpr int size = DenpyouPrintInfoRecord::EncodedSize;
            const int records = int(qMin<qsizetype>(bytes.size() / size, info.count()));
            const QByteArray whole = bytes.left(qsizetype(records) * size);
            const std::vector<DenpyouPrintInfoRecord>& decoded = decodedRecords(whole);
            for (int i = 0; i < records; ++i)
                info.data()[i] = decoded[size_t(i)];
        }
        if (oldFormat) {
            vb::Array2<DenpyouPrintInfoRecord> wide(0, PrintInfoPatterns - 1, 0, PrintInfoTypes - 1);
            const int lastType = qMin(info.isAllocated() ? info.ubound(2) : -1, OldPrintInfoTypes - 1);
            for (int t = 0; t <= lastType; ++t) {
                for (int p = 0; p < PrintInfoPatterns; ++p)
                    wide(p, t) = info(p, t);
            }
            info = std::move(wide);
        }

        if (intPara_Reset != 0) {
            for (int t = 0; t <= 15; ++t) {
                for (int p = 0; p < PrintInfoPatterns; ++p)
                    setDefaults(info(p, t), t);
            }
        } else if (oldFormat) {
            for (int p = 0; p < PrintInfoPatterns; ++p)
                setDefaults(info(p, 15), 15);
        }
        s.DenpyouPrintInfo = std::move(info);

        // The mark may only be set once a file in the new layout was written.
        if (oldFormat && !strPara_Folder.isEmpty()) {
            if (!Fnc_WriteDenpyouPrintInfo(strPara_Folder))
                return false;
            setFormatMark();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The file is replaced whole and atomically: a failed write keeps the previous settings. With `keepSameBytes`, a
// file that already holds exactly these bytes is left as it is.
bool writePrintInfo(const QString& folder, bool keepSameBytes) {
    if (folder.isEmpty())
        return true;
    try {
        const QString path = denpyouPrintInfoPath(folder);
        const QByteArray bytes = encodedPrintInfo();
        if (keepSameBytes) {
            try {
                if (platform::io::readFileWhole(path, PrintInfoFileSize) == bytes)
                    return true;
            } catch (const std::exception&) {
                // A file that cannot be read for the comparison is written, as it always was.
            }
        }
        platform::io::writeFileAtomically(path, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString denpyouPrintInfoPath(const QString& strPara_Folder) {
    return rawFileFolder(strPara_Folder) + kPrintInfoFile;
}

bool Fnc_WriteDenpyouPrintInfo(const QString& strPara_Folder) {
    return writePrintInfo(strPara_Folder, false);
}

bool writeDenpyouPrintInfoIfChanged(const QString& strPara_Folder) {
    return writePrintInfo(strPara_Folder, true);
}

} // namespace slipmodel

/*
 * Loads a layout's data file whole into one process-wide reader when it opens, then hands it out
 * in one of two ways. A binary open whose record size kind is not 5 gives fixed-size records; any
 * other open gives text lines trimmed of spaces. A kind 3 or 4 record whose mark matches the
 * header mark is read together with the next block, so the header is twice the record size. Marks
 * are cut by item 0 of the slip kind's layout list; the header, detail and footer marks come from
 * layout style 1's fixed values. Open must come before read or skip, and close resets the reader.
 */
#include "dataimport/data_reader.h"

#include "common/sjis_text.h"
#include "dataimport/read_state.h"
#include "platform/io/files.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/slipwindow_state.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace dataimport {

namespace io = platform::io;
namespace vb = platform::vb;

namespace {

// The open data file. The whole file is read at the open: a data file is read front to back once per pass, and
// the line rule (a lone LF ends a line only in a file without CR) needs to know the whole file anyway. The file
// number stays open until the close, so the file stays shared-open as long as the read runs.
struct ReaderState {
    // 0 means no file is open: read and skip raise a bad file number then, and close just returns
    // true.
    int fileNo = 0;
    qint32 openMode = 0;
    QByteArray content;
    // In fixed-record reads this can run past the end of content; takeBytes then hands out NULs.
    qsizetype pos = 0;
    // Set only for text reads, once for the whole file; while true, a lone LF does not end a line.
    bool hasCR = false;
};

ReaderState& reader() {
    static ReaderState r;
    return r;
}

// Open mode 0 is always read as lines, and so is record size kind 5 in any mode; for example, open
// mode 1 with kind 2 gives 64-byte records.
bool isBinary(qint32 openMode, qint32 recordSizeKind) {
    return openMode != 0 && recordSizeKind != 5;
}

// `count` bytes from the read position (NULs past the end of the file), the position moved past them.
QByteArray takeBytes(ReaderState& r, qsizetype count) {
    QByteArray out;
    if (r.pos < r.content.size())
        out = r.content.mid(r.pos, count);
    // With 10 bytes left and a count of 64, this gives the 10 file bytes and then 54 NULs, and pos
    // still moves on by 64.
    if (out.size() < count)
        out.append(count - out.size(), '\0');
    r.pos += count;
    return out;
}

// These bytes follow each fixed record and are stepped over: LineEndKind 1 skips 2 bytes (CR LF),
// kind 2 skips 1, and any other kind skips none.
qsizetype separatorBytes() {
    switch (slipmodel::state().LayOutHeader.LineEndKind) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

// Kinds outside 0 to 4 get 0 from smallRecordSize and raise an invalid-call error, which the
// callers' catch turns into false.
int checkedRecordSize(qint32 recordSizeKind) {
    const int size = smallRecordSize(recordSizeKind);
    if (size <= 0)
        vb::raise(vb::ErrInvalidCall);
    return size;
}

const slipmodel::DataLayOutItem& markItem(qint32 kind) {
    const qint32 style = slipmodel::state().LayOutHeader.LayOutStyle;
    return slipmodel::state().DataLayOutItemLists(kind, style).Items[0];
}

// The mark of a record by item 0 of a kind: Length characters from StartPos.
QString markOf(const QByteArray& record, qint32 kind) {
    try {
        const slipmodel::DataLayOutItem& item = markItem(kind);
        // A negative position marks nothing (no cut is made), like a missing one.
        if (item.StartPos <= 0 || item.Length <= 0)
            return QString();
        // Characters are counted, so decode no more than the bytes that can hold the mark's last character.
        const qsizetype need = 2 * (qsizetype(item.StartPos) + item.Length);
        // With StartPos 3 and Length 2, at most 10 bytes are decoded, and characters 3 and 4 are
        // returned.
        const QString text = decodeBytes(record.constData(), std::min(record.size(), need));
        return text.mid(item.StartPos - 1, item.Length);
    } catch (const std::exception&) {
        // Any exception from the layout lookup or the decode yields the literal text "False"
        // instead of a mark.
        return QStringLiteral("False");
    }
}

} // namespace

// Kinds 0 and 3 give 128 bytes, kind 1 gives 256, kinds 2 and 4 give 64, and every other kind, 5
// included, gives 0.
int smallRecordSize(qint32 RecordSizeKind) {
    switch (RecordSizeKind) {
    case 0:
    case 3:
        return 128;
    case 1:
        return 256;
    case 2:
    case 4:
        return 64;
    default:
        return 0;
    }
}

// Only spaces up to the first NUL or the end make a record blank: "  \0x" and an empty record are
// blank, " a" is not.
bool isBlankRecord(const QByteArray& Record) {
    for (const char c : Record) {
        if (c == '\0')
            return true;
        if (c != ' ')
            return false;
    }
    return true;
}

// Bytes that are all below 0x80 are decoded as Latin-1, which for them equals ASCII; any higher
// byte sends the whole buffer to the code page 932 decoder.
QString decodeBytes(const char* Bytes, qsizetype Size) {
    if (std::all_of(Bytes, Bytes + Size, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(Bytes, Size);
    return platform::text::fromCp932(Bytes, Size);
}

QString decodeBytes(const QByteArray& Bytes) {
    return decodeBytes(Bytes.constData(), Bytes.size());
}

bool Fnc_OpenReadDataFile(qint32 DataFileKind, const QString& FileName, qint32 RecordSizeKind) {
    // Closing first means that an open which fails leaves no file open.
    Fnc_CloseReadDataFile();
    ReaderState& r = reader();
    try {
        const QString path = vb::Trim(FileName);
        if (path.isEmpty())
            return false;
        const int fileNo = io::FreeFile(0);
        io::Open(path, io::OpenMode::Binary, fileNo, io::Access::Read, io::Share::Shared);
        io::FileNumberGuard guard(fileNo);
        const qint64 length = io::LOF(fileNo);
        // The read is capped at INT_MAX bytes, so anything beyond that is never read.
        QByteArray content = length > 0
                                 ? io::Get(fileNo, 1, int(std::min<qint64>(length, std::numeric_limits<int>::max())))
                                 : QByteArray();
        // Until this release the guard closes the file number if LOF or Get throws; after it, the
        // reader owns the number until Fnc_CloseReadDataFile.
        guard.release();
        r.fileNo = fileNo;
        r.openMode = DataFileKind;
        r.content = std::move(content);
        r.pos = 0;
        r.hasCR = !isBinary(DataFileKind, RecordSizeKind) && r.content.contains('\r');
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns true with a record, true with EndOfFile set (text reads only), or false with Record
// empty on any error. Fixed reads never set EndOfFile, and past the end they return NUL-filled
// records.
bool Fnc_ReadDataRecord(bool& EndOfFile, QByteArray& Record, qint32 RecordSizeKind, const QString& HeaderMark) {
    Record.clear();
    ReaderState& r = reader();
    try {
        if (r.fileNo == 0)
            vb::raise(vb::ErrBadFileNumber);
        if (isBinary(r.openMode, RecordSizeKind)) {
            const int size = checkedRecordSize(RecordSizeKind);
            QByteArray record = takeBytes(r, size);
            if ((RecordSizeKind == 3 || RecordSizeKind == 4) && Fnc_GetRecordMark(record) == HeaderMark)
                record += takeBytes(r, size);
            // The separator is skipped once per call, so a kind 3 header read as 2 × 128 bytes is
            // followed by only one separator.
            r.pos += separatorBytes();
            Record = std::move(record);
            EndOfFile = false;
            return true;
        }
        if (r.pos >= r.content.size()) {
            EndOfFile = true;
            return true;
        }
        const char* data = r.content.constData();
        const qsizetype size = r.content.size();
        qsizetype end = r.pos;
        // A line ends at CR, and at LF only when the file holds no CR at all: in "a\nb\r\n" the
        // first line is "a\nb".
        while (end < size && data[end] != '\r' && (r.hasCR || data[end] != '\n'))
            ++end;
        qsizetype from = r.pos;
        qsizetype to = end;
        r.pos = end + 1;
        // CR LF is taken as one line end; a lone CR ends the line by itself.
        if (end < size && data[end] == '\r' && r.pos < size && data[r.pos] == '\n')
            ++r.pos;
        // Only spaces are trimmed, from both ends; tabs stay.
        while (from < to && data[from] == ' ')
            ++from;
        while (to > from && data[to - 1] == ' ')
            --to;
        Record = QByteArray(data + from, to - from);
        EndOfFile = false;
        return true;
    } catch (const std::exception&) {
        Record.clear();
        return false;
    }
}

// Fixed records skip LayOutHeader.SkipRecords records and ignore Count; text lines skip Count
// lines and stop early at end of file.
bool Fnc_SkipReadDataRecord(qint32 Count, qint32 RecordSizeKind) {
    ReaderState& r = reader();
    try {
        if (r.fileNo == 0)
            vb::raise(vb::ErrBadFileNumber);
        if (isBinary(r.openMode, RecordSizeKind)) {
            const int size = checkedRecordSize(RecordSizeKind);
            const qint32 records = slipmodel::state().LayOutHeader.SkipRecords;
            for (qint32 i = 0; i < records; ++i)
                r.pos += size + separatorBytes();
            return true;
        }
        bool eof = false;
        QByteArray line;
        for (qint32 i = 0; i < Count; ++i) {
            if (!Fnc_ReadDataRecord(eof, line, RecordSizeKind, QString()))
                return false;
            if (eof)
                break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_CloseReadDataFile() {
    ReaderState& r = reader();
    if (r.fileNo == 0)
        return true;
    try {
        io::Close(r.fileNo);
    } catch (const std::exception&) {
        return false;
    }
    // The reader is cleared only after a successful close; a failed close keeps it as it was and
    // returns false.
    r = ReaderState{};
    return true;
}

bool isReadDataFileOpen() {
    return reader().fileNo != 0;
}

QString Fnc_GetRecordMark(const QByteArray& Record) {
    const qint32 kind = slipwindow::state().NowDenpyouKind;
    // Slip kinds outside 0 to 8 have no mark list, so the mark is empty.
    if (kind < 0 || kind > 8)
        return QString();
    return markOf(Record, kind);
}

QString Fnc_GetReadDataCheck(const QByteArray& strPara_Data) {
    const qint32 pd = slipmodel::state().DispPrintDenpyou;
    // DispPrintDenpyou 7 to 14 maps to kinds 1 to 8 (9 gives kind 3); any other value reads kind
    // 0's mark.
    const qint32 kind = pd >= 7 && pd <= 14 ? pd - 6 : 0;
    return markOf(strPara_Data, kind);
}

// Kind 5 counts bytes; fixed kinds count whole records, so 1000 bytes at kind 0 give 7. An unknown
// kind or a missing file gives 0, and the result is capped at qint32 max.
qint32 Fnc_GetRecordCount(const QString& StrPara_FileName) {
    const QFileInfo info(vb::Trim(StrPara_FileName));
    if (!info.isFile())
        return 0;
    const qint32 kind = slipmodel::state().LayOutHeader.RecordSizeKind;
    qint64 count = 0;
    if (kind == 5)
        count = info.size();
    else if (const int size = smallRecordSize(kind); size > 0)
        count = info.size() / size;
    return qint32(std::min<qint64>(count, std::numeric_limits<qint32>::max()));
}

// Always returns true: a kind with no numbering leaves the marks untouched, and an exception
// partway keeps the marks already set.
bool Fnc_SetHeadMeiasiFooterMark() {
    const qint32 kind = slipwindow::state().NowDenpyouKind;
    slipmodel::LayOutNumbering n;
    if (!slipmodel::layOutNumbering(kind, n))
        return true;
    try {
        const slipmodel::DataLayOutItemList& list = slipmodel::state().DataLayOutItemLists(kind, 1);
        auto markText = [&list](int item) {
            return common::Fnc_StrNullCut(list.Items[item].FixValue.text(), common::TrimBoth);
        };
        ReadState& s = readState();
        s.HeaderMark = markText(0);
        s.MeisaiMark = markText(n.meisaiCheck);
        s.FooterMark = markText(n.footerCheck);
    } catch (const std::exception&) {
    }
    return true;
}

} // namespace dataimport

#include "datafiles/data_reader.h"

#include "common/text/sjis_text.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/std_layouts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace datafiles {

namespace fs = platform::fs;
namespace io = platform::io;
namespace vb = platform::vb;

// The open data file, read a part at a time as the records are asked for: a data file is read front to back,
// and a file of any size (a line of hundreds of megabytes among them) never sits in memory whole. The file
// number stays open until the close, so the file stays shared-open as long as the read runs.
struct DataFileReader::State {
    int fileNo = 0;
    qint32 openMode = 0;
    // The records as the layout of the open lays them out.
    struct Format {
        qint32 recordSizeKind = 0;
        qsizetype separator = 0; // the bytes of the line end after each binary record
        // The mark item that tells a header of record size kinds 3 and 4 (none: the mark is "").
        std::optional<slipmodel::DataLayOutItem> markItem;
    } format;
    io::FileStamp stamp; // the file as the open (or the rewind) found it
    qint64 length = 0;   // the stamp's length less the padding at its end: bytes after it are not read
    QByteArray padding;  // the padding at the file's end (its first bytes; paddingBytes of them in all)
    qint64 paddingBytes = 0;
    qint64 pos = 0; // the next byte to read (0-based)
    // The part read last: partSize bytes of the file from partStart on, held in `part` below.
    qint64 partStart = 0;
    qsizetype partSize = 0;
    qint64 records = 0; // lines or records read or passed over
    ReadFault fault = ReadFault::None;
    qint64 faultRecord = 0;  // the line or record the last fault came at
    bool offSize = false;    // records without line ends: the bytes after the skip are no whole number of records
    RecordShape shape;       // of the last record read
    qint64 longLineEnd = -1; // the line end of a record's line that went on past it (-1: none), before which the
    qint64 longLineOf = 0;   // records of that line (the record's number) are read
    int openError = 0;
    int openCause = 0;
    bool openRefusedLink = false;
    QByteArray part; // the part's bytes (the memory of every part this reader reads)

    // Back to no file open, the memory of the parts kept.
    void reset() {
        QByteArray kept = std::move(part);
        *this = State{};
        part = std::move(kept);
    }
};

namespace {

using ReaderState = DataFileReader::State;

constexpr int PartBytes = 1 << 20;

// The memory parts are read into, handed from reader to reader: it grows to the largest part read and is kept, so that
// a process touches fresh memory for it once, not for every part of every file it reads.
QByteArray& sparePart() {
    static QByteArray bytes;
    return bytes;
}

bool isBinary(const ReaderState& r) {
    return r.openMode != 0 && r.format.recordSizeKind != 5;
}

// Loads the part that holds byte `at` (before the end of the file); the bytes from `at` to the part's end.
qsizetype partFrom(ReaderState& r, qint64 at) {
    if (at < r.partStart || at >= r.partStart + r.partSize) {
        const qint64 count = std::min<qint64>(PartBytes, r.length - at);
        r.partSize = 0;
        try {
            io::GetInto(r.fileNo, at + 1, int(count), r.part);
        } catch (const std::exception&) {
            r.fault = ReadFault::ReadFailed;
            throw;
        }
        r.partStart = at;
        r.partSize = r.part.size();
    }
    return qsizetype(r.partStart + r.partSize - at);
}

const char* bytesAt(const ReaderState& r, qint64 at) {
    return r.part.constData() + (at - r.partStart);
}

bool isLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

// A blank, a tab or a form feed, which show nothing, a NUL or a line-end byte.
bool holdsNothing(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\0' || isLineEndByte(c);
}

// Up to `count` bytes from the read position, fewer at the end of the file and, with `lineEnds`, before a CR or LF;
// the position moved past them. CR and LF are never the second byte of a Shift-JIS character.
QByteArray takeRecordBytes(ReaderState& r, qsizetype count, bool lineEnds) {
    QByteArray out;
    out.reserve(count);
    while (out.size() < count && r.pos < r.length) {
        const qsizetype available = partFrom(r, r.pos);
        const char* data = bytesAt(r, r.pos);
        const qsizetype wanted = std::min(available, count - out.size());
        const qsizetype n = lineEnds ? qsizetype(std::find_if(data, data + wanted, isLineEndByte) - data) : wanted;
        out.append(data, n);
        r.pos += n;
        if (n < wanted)
            break;
    }
    return out;
}

// Whether the read position is at a line end (CR or LF).
bool atLineEnd(ReaderState& r) {
    return r.pos < r.length && partFrom(r, r.pos) > 0 && isLineEndByte(bytesAt(r, r.pos)[0]);
}

// Past the line end at the read position, if one is there: CR LF counts as one.
void passLineEnd(ReaderState& r) {
    if (!atLineEnd(r))
        return;
    const bool cr = bytesAt(r, r.pos)[0] == '\r';
    ++r.pos;
    if (cr && atLineEnd(r) && bytesAt(r, r.pos)[0] == '\n')
        ++r.pos;
}

// Past the bytes up to the next line end (or the end of the file); how many there were, and whether they held
// nothing (holdsNothing). Only counted, never kept: a line of any length costs no memory.
qint64 passToLineEnd(ReaderState& r, bool& blank) {
    qint64 passed = 0;
    while (r.pos < r.length) {
        const qsizetype available = partFrom(r, r.pos);
        const char* data = bytesAt(r, r.pos);
        const char* end = std::find_if(data, data + available, isLineEndByte);
        blank = blank && std::all_of(data, end, holdsNothing);
        passed += end - data;
        r.pos += end - data;
        if (end < data + available)
            break;
    }
    return passed;
}

// Where the scan of a CSV line stands in its field: at its start (blanks may come before an opening quote), in a
// field that did not start with a quote, in a quoted one, or just after a quote that closed one (a quote next
// to it is a doubled quote, still inside). Lines of other text files stay Plain: quotes and commas mean nothing.
enum class FieldScan { Start, Plain, Quoted, Closed };

// The next text line without its terminator, untrimmed; false at the end of the file. A line ends at CR LF, a lone
// CR or a lone LF, except that in a CSV file (`csv`) a line break of any of these kinds inside a quoted field (one
// that starts with a double quote) is a line break within a cell and stays in the line. A quoted field that the
// file does not close before its end or the longest line it may hold, or that holds a comma after a line break (what
// follows is lines of fields, not a cell: a stray quote would otherwise swallow the records after it), holds no line
// break: the line ends at the first line break in it, and the lines after it are read as they stand. A quote inside
// an unquoted field (an inch mark) is a character. `ended`: the line ended at a line end, not at the end of the file.
bool takeLine(ReaderState& r, QByteArray& line, bool csv, bool& ended) {
    line.clear();
    if (r.pos >= r.length)
        return false;
    qint64 at = r.pos;
    ended = false;
    FieldScan field = csv ? FieldScan::Start : FieldScan::Plain;
    qint64 quotedLf = -1; // the first line break (CR or LF) in the quoted field being scanned
    while (!ended && at < r.length) {
        const qsizetype available = partFrom(r, at);
        const char* data = bytesAt(r, at);
        qsizetype n = 0;
        for (; n < available; ++n) {
            // CR, LF, the double quote, the comma and the blank are single bytes below every Shift-JIS lead and
            // trail byte, so a line is scanned on its bytes; most bytes are above all of them.
            const unsigned char c = static_cast<unsigned char>(data[n]);
            if (c > ',') {
                if (field != FieldScan::Quoted)
                    field = FieldScan::Plain;
                continue;
            }
            if ((c == '\r' || c == '\n') && field != FieldScan::Quoted) {
                ended = true;
                break;
            }
            if (!csv)
                continue;
            switch (c) {
            case '\r':
            case '\n':
                if (quotedLf < 0)
                    quotedLf = at + n;
                break;
            case '"':
                if (field == FieldScan::Start) {
                    field = FieldScan::Quoted;
                    quotedLf = -1;
                } else if (field == FieldScan::Quoted) {
                    field = FieldScan::Closed;
                } else if (field == FieldScan::Closed) {
                    field = FieldScan::Quoted; // a doubled quote
                }
                break;
            case ',':
                if (field != FieldScan::Quoted)
                    field = FieldScan::Start;
                else if (quotedLf >= 0)
                    ended = true; // fields after a line break: the quote opened no cell
                break;
            case ' ':
                if (field == FieldScan::Closed)
                    field = FieldScan::Plain;
                break;
            default:
                if (field != FieldScan::Quoted)
                    field = FieldScan::Plain;
                break;
            }
            if (ended)
                break;
        }
        if (line.size() + n > LongestLineBytes) {
            if (field != FieldScan::Quoted || quotedLf < 0 || quotedLf - r.pos > LongestLineBytes) {
                r.fault = ReadFault::LineTooLong;
                vb::raise(vb::ErrInvalidCall, QStringLiteral("line too long"));
            }
            line.append(data, qsizetype(std::max<qint64>(quotedLf - at, 0)));
            break;
        }
        line.append(data, n);
        at += n;
    }
    if (field == FieldScan::Quoted && quotedLf >= 0) {
        line.truncate(qsizetype(quotedLf - r.pos));
        at = quotedLf;
        ended = true;
    }
    // Past the terminator: CR LF counts as one.
    r.pos = at;
    if (ended) {
        partFrom(r, at);
        const bool cr = bytesAt(r, at)[0] == '\r';
        ++r.pos;
        if (cr && r.pos < r.length && partFrom(r, r.pos) > 0 && bytesAt(r, r.pos)[0] == '\n')
            ++r.pos;
    }
    ++r.records;
    return true;
}

// A CSV line without the blanks around it.
void trimBlanks(QByteArray& line) {
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && line[from] == ' ')
        ++from;
    while (to > from && line[to - 1] == ' ')
        --to;
    if (from > 0 || to < line.size())
        line = line.mid(from, to - from);
}

// A failed read or skip: the fault (a read failure unless it said otherwise) at the record it was reading.
void noteFault(ReaderState& r) {
    if (r.fault == ReadFault::None)
        r.fault = ReadFault::ReadFailed;
    r.faultRecord = r.records + 1;
}

qsizetype separatorBytes(qint32 lineEndKind) {
    switch (lineEndKind) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

int checkedRecordSize(qint32 recordSizeKind) {
    const int size = smallRecordSize(recordSizeKind);
    if (size <= 0)
        vb::raise(vb::ErrInvalidCall);
    return size;
}

// The records of the layout as the reader reads them: their size, the line end after each, the records passed over
// at the start, and, for the larger headers of record size kinds 3 and 4, the read's mark item.
ReaderState::Format formatOf(const ReadLayout& layout) {
    const slipmodel::DataLayOutHeader& header = layout.header;
    ReaderState::Format format;
    format.recordSizeKind = header.RecordSizeKind;
    format.separator = separatorBytes(header.LineEndKind);
    if (header.DataFileKind != 0 && (header.RecordSizeKind == 3 || header.RecordSizeKind == 4) && layout.readsKind())
        format.markItem = layout.items().Items[0];
    return format;
}

// Whether a record of record size kinds 3 and 4 is a header, which takes twice the size: its mark, as the read's mark
// item cuts it, is the layout's header mark.
bool headerSized(const ReaderState& r, const QByteArray& record, const QString& headerMark) {
    return (r.format.markItem ? Fnc_GetReadDataCheck(*r.format.markItem, record) : QString()) == headerMark;
}

} // namespace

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

bool isBlankRecord(const QByteArray& Record) {
    return std::all_of(Record.cbegin(), Record.cend(), holdsNothing);
}

bool isBlankLine(const QByteArray& Line) {
    return std::all_of(Line.cbegin(), Line.cend(), [](char c) { return c == ',' || holdsNothing(c); });
}

bool endsInHalfCharacter(const QByteArray& Bytes) {
    return !Bytes.isEmpty() && platform::text::isLeadByte(static_cast<unsigned char>(Bytes.back())) &&
           platform::text::isValidCp932(Bytes.constData(), Bytes.size() - 1);
}

QByteArray withoutLeadsOfNuls(const char* Bytes, qsizetype Size) {
    QByteArray out;
    out.reserve(Size);
    for (qsizetype i = 0; i < Size; ++i) {
        const bool lead = platform::text::isLeadByte(static_cast<unsigned char>(Bytes[i]));
        if (!lead || i + 1 >= Size || Bytes[i + 1] != '\0') {
            out += Bytes[i];
            if (lead && i + 1 < Size)
                out += Bytes[++i];
        }
    }
    return out;
}

QString decodeBytes(const char* Bytes, qsizetype Size) {
    if (std::all_of(Bytes, Bytes + Size, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(Bytes, Size);
    // A NUL in place of the second byte of a character is read as the NUL it is, which every value refuses, not as a
    // character the converter would make of the pair.
    if (std::memchr(Bytes, '\0', std::size_t(Size)) != nullptr) {
        const QByteArray bytes = withoutLeadsOfNuls(Bytes, Size);
        if (bytes.size() != Size)
            return platform::text::fromCp932(bytes);
    }
    return platform::text::fromCp932(Bytes, Size);
}

QString decodeBytes(const QByteArray& Bytes) {
    return decodeBytes(Bytes.constData(), Bytes.size());
}

namespace {

// Whether byte `i` is the first byte of a double-byte character with no second byte after it: the end of the bytes,
// or a byte that ends a field (a comma, a blank) or stands where the second byte was written over (a NUL). Any other
// byte after a first byte is no text.
bool loneLeadAt(const char* bytes, qsizetype size, qsizetype i) {
    if (!platform::text::isLeadByte(static_cast<unsigned char>(bytes[i])))
        return false;
    return i + 1 >= size || bytes[i + 1] == ',' || bytes[i + 1] == ' ' || bytes[i + 1] == '\0';
}

} // namespace

QByteArray withoutLoneLeads(const QByteArray& Bytes) {
    QByteArray out;
    out.reserve(Bytes.size());
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        if (loneLeadAt(Bytes.constData(), Bytes.size(), i))
            continue;
        out += Bytes[i];
        if (platform::text::isLeadByte(static_cast<unsigned char>(Bytes[i])) && i + 1 < Bytes.size())
            out += Bytes[++i];
    }
    return out;
}

QString decodeField(const char* Bytes, qsizetype Size) {
    QString text = decodeBytes(Bytes, Size);
    // The converter makes "?" of what it cannot read: where a first byte of a character stands alone, each piece is
    // read apart and the byte kept as a character of no text (U+DC00 + the byte), which every value refuses.
    if (!text.contains(u'?') || text.count(u'?') == qsizetype(std::count(Bytes, Bytes + Size, '?')))
        return text;
    text.clear();
    qsizetype from = 0;
    for (qsizetype i = 0; i < Size; ++i) {
        if (loneLeadAt(Bytes, Size, i)) {
            text +=
                decodeBytes(Bytes + from, i - from) + QChar(char16_t(0xDC00 + static_cast<unsigned char>(Bytes[i])));
            from = i + 1;
        } else if (platform::text::isLeadByte(static_cast<unsigned char>(Bytes[i]))) {
            ++i;
        }
    }
    return text + decodeBytes(Bytes + from, Size - from);
}

namespace {

// The run-time error number of an open that the system refused (errno as the open left it).
int openErrorNumber(const QString& path, fs::ReadOpenResult result, int error) {
    if (result == fs::ReadOpenResult::NotRegularFile)
        return vb::ErrPathFileAccess;
    fs::noteSystemFault(error, path);
    switch (error) {
    case ENOENT:
        return fs::isFolderExist(fs::parentFolder(path)) ? vb::ErrFileNotFound : vb::ErrPathNotFound;
    case ENOTDIR:
        return vb::ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
        return vb::ErrPathFileAccess;
    case EMFILE:
    case ENFILE:
        return io::ErrTooManyFiles;
    default:
        return io::ErrDeviceIo;
    }
}

} // namespace

namespace {

bool isPaddingByte(char c) {
    return c == '\x1A' || c == '\f' || c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0';
}

// The bytes of the open file that hold data: all of them as its stamp measured them, but for the padding that older
// systems end a file with (an end-of-file mark 0x1A, a form feed, one or several, with line ends, blanks or NULs
// after them): from the first 0x1A or form feed of the bytes at the file's end that are all such bytes. The padding
// is kept to be said. Only the last part of a file is looked at: padding longer than that is no padding.
qint64 dataLength(ReaderState& r) {
    const qint64 length = r.stamp.length;
    r.padding.clear();
    r.paddingBytes = 0;
    try {
        // Read back from the end a little at a time: most files end in a byte of data.
        constexpr qint64 Step = 4096;
        qint64 start = length; // the padding's first byte, as far as read
        for (qint64 at = length; at > 0 && length - at < PartBytes;) {
            const qint64 from = std::max<qint64>(0, at - Step);
            const QByteArray bytes = io::Get(r.fileNo, from + 1, int(at - from));
            if (bytes.size() != at - from)
                return length;
            qsizetype i = bytes.size();
            for (; i > 0 && isPaddingByte(bytes[i - 1]); --i) {
                if (bytes[i - 1] == '\x1A' || bytes[i - 1] == '\f')
                    start = from + i - 1;
            }
            if (i > 0)
                break;
            at = from;
        }
        constexpr qint64 Shown = 8;
        r.paddingBytes = length - start;
        if (start < length)
            r.padding = io::Get(r.fileNo, start + 1, int(std::min(Shown, length - start)));
        return start;
    } catch (const std::exception&) {
        // Read as it stands: the reads of its records say what fails.
        r.padding.clear();
        r.paddingBytes = 0;
        return length;
    }
}

struct HeldFolder {
    QString path; // as the reads named it
    fs::OpenFolder folder;
};

HeldFolder& heldFolder() {
    static HeldFolder held;
    return held;
}

} // namespace

const fs::OpenFolder* heldReadFolder(const QString& folder) {
    const HeldFolder& held = heldFolder();
    return held.folder.isOpen() && held.path == folder ? &held.folder : nullptr;
}

void releaseReadFolder() {
    heldFolder() = HeldFolder{};
}

DataFileReader::DataFileReader()
    : s_(std::make_unique<State>()) {
    s_->part = std::exchange(sparePart(), QByteArray());
}

DataFileReader::~DataFileReader() {
    close();
    if (s_->part.capacity() > sparePart().capacity())
        sparePart() = std::move(s_->part);
}

bool DataFileReader::open(const ReadLayout& Layout, const QString& FileName, bool listed) {
    close();
    ReaderState& r = *s_;
    r.openError = 0;
    r.openCause = 0;
    r.openRefusedLink = false;
    try {
        // The name as it stands: blanks at its end are part of a name a folder's listing found.
        const QString& path = FileName;
        if (vb::Trim(path).isEmpty())
            return false;
        ReaderState::Format format = formatOf(Layout);
        const int fileNo = io::FreeFile(0);
        // The file is read from the descriptor that was checked to be a regular file, never by its name again: a
        // name in a folder that others write to may stand for another file a moment later.
        fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
        const QString folderPath = fs::parentFolder(path);
        HeldFolder& held = heldFolder();
        if (!heldReadFolder(folderPath)) {
            held = HeldFolder{};
            held.folder = fs::OpenFolder::open(folderPath, opened);
            if (held.folder.isOpen())
                held.path = folderPath;
        }
        const fs::LinkRule rule = listed ? fs::LinkRule::Refuse : fs::LinkRule::Trusted;
        const int fd = held.folder.isOpen()
                           ? fs::openFileToRead(held.folder.fd(), fs::encodeName(path).split('/').last(), rule,
                                                fs::PlacedBy::Others, opened)
                           : -1;
        if (fd < 0) {
            const int error = errno;
            r.openRefusedLink = opened == fs::ReadOpenResult::Link;
            r.openError = r.openRefusedLink ? vb::ErrPathFileAccess : openErrorNumber(path, opened, error);
            r.openCause = opened == fs::ReadOpenResult::NotRegularFile ? fs::NotRegularFile : error;
            return false;
        }
        io::OpenToRead(fd, path, fileNo, io::Share::Shared);
        r.fileNo = fileNo;
        r.openMode = Layout.header.DataFileKind;
        r.format = std::move(format);
        // The open has just measured the file: asking again would only repeat it, once for every file read.
        r.stamp = io::stampAtOpen(fileNo);
        r.length = dataLength(r);
        return true;
    } catch (const vb::RuntimeError& e) {
        r.openError = e.number();
        return false;
    } catch (const std::exception&) {
        r.openError = vb::ErrPathFileAccess;
        return false;
    }
}

bool DataFileReader::rewind(const ReadLayout& Layout, const QString& FileName) {
    ReaderState& r = *s_;
    if (r.fileNo == 0 || r.openMode != Layout.header.DataFileKind)
        return false;
    io::FileStamp stamp;
    ReaderState::Format format;
    try {
        if (io::lengthWhileNamed(r.fileNo, FileName) < 0)
            return false;
        stamp = io::stampNow(r.fileNo);
        format = formatOf(Layout);
    } catch (const std::exception&) {
        return false;
    }
    const int fileNo = r.fileNo;
    r.reset();
    r.fileNo = fileNo;
    r.openMode = Layout.header.DataFileKind;
    r.format = std::move(format);
    r.stamp = stamp;
    r.length = dataLength(r);
    return true;
}

int DataFileReader::openError() const {
    return s_->openError;
}

int DataFileReader::openCause() const {
    return s_->openCause;
}

bool DataFileReader::openRefusedLink() const {
    return s_->openRefusedLink;
}

io::FileStamp DataFileReader::openedStamp() const {
    return s_->fileNo == 0 ? io::FileStamp{} : s_->stamp;
}

io::FileStamp DataFileReader::currentStamp() const {
    const ReaderState& r = *s_;
    if (r.fileNo == 0)
        return {};
    try {
        return io::stampNow(r.fileNo);
    } catch (const std::exception&) {
        return {};
    }
}

bool DataFileReader::read(bool& EndOfFile, QByteArray& Record, const QString& HeaderMark, bool* LineEnded) {
    Record.clear();
    ReaderState& r = *s_;
    r.fault = ReadFault::None;
    try {
        if (r.fileNo == 0)
            vb::raise(vb::ErrBadFileNumber);
        r.shape = RecordShape{};
        if (isBinary(r)) {
            const qint32 sizeKind = r.format.recordSizeKind;
            const int size = checkedRecordSize(sizeKind);
            const qsizetype separator = r.format.separator;
            const bool lineEnds = separator > 0;
            RecordShape shape;
            shape.expected = size;
            // In a line that went on past its record: the next record stands after the separator's bytes, whatever
            // they hold, when the line holds the whole of it.
            if (r.longLineEnd >= 0 && r.longLineEnd - r.pos < size) {
                // What is left of the line is shorter than a record: a record of its own, cut short, after the NUL
                // bytes that stand where a line end was, so that the slip it touches is named; one that holds nothing
                // is no record, nor is one no longer than a line end, which stands where the line end was, whatever it
                // holds (a line end written as other bytes).
                const bool toFileEnd = r.longLineEnd >= r.length;
                QByteArray rest = takeRecordBytes(r, r.longLineEnd - r.pos, lineEnds);
                const bool lineEndsPlace = rest.size() <= separator;
                const qsizetype lead =
                    qsizetype(std::find_if(rest.cbegin(), rest.cbegin() + std::min<qsizetype>(separator, rest.size()),
                                           [](char c) { return c != '\0'; }) -
                              rest.cbegin());
                rest.remove(0, lead);
                shape.lineOf = r.longLineOf;
                r.pos = r.longLineEnd;
                r.longLineEnd = -1;
                passLineEnd(r);
                if (!lineEndsPlace && !isBlankRecord(rest)) {
                    shape.fit = RecordFit::InLongLine;
                    shape.found = rest.size();
                    shape.offSize = r.offSize;
                    shape.atEnd = toFileEnd;
                    ++r.records;
                    r.shape = shape;
                    Record = std::move(rest);
                    EndOfFile = false;
                    return true;
                }
                shape.lineOf = 0;
            } else if (r.longLineEnd >= 0) {
                // Where the line holds a record's size right after the record before, but not after a separator's
                // bytes more, the line end between the two was lost: the record stands right there.
                if (const qint64 afterSeparator = std::min(r.pos + separator, r.longLineEnd);
                    r.longLineEnd - afterSeparator >= size)
                    r.pos = afterSeparator;
                shape.lineOf = r.longLineOf;
            }
            if (r.pos >= r.length) {
                EndOfFile = true;
                return true;
            }
            QByteArray record = takeRecordBytes(r, size, lineEnds);
            bool cut = record.size() < size;
            if (!cut && (sizeKind == 3 || sizeKind == 4) && headerSized(r, record, HeaderMark)) {
                shape.expected = 2 * size;
                record += takeRecordBytes(r, size, lineEnds);
                cut = record.size() < shape.expected;
            }
            shape.found = record.size();
            shape.offSize = r.offSize;
            if (cut)
                shape.fit = RecordFit::Short;
            shape.atEnd = r.pos >= r.length;
            if (shape.lineOf > 0) {
                if (!cut)
                    shape.fit = RecordFit::InLongLine;
                if (r.pos >= r.longLineEnd)
                    r.longLineEnd = -1;
            } else if (lineEnds && !cut && r.pos < r.length && !atLineEnd(r)) {
                // A record whose line goes on past its size: the records after it in that line are read as the
                // sizes place them, each named, before the next line. A line of blanks, tabs and NULs alone holds
                // nothing, however long.
                const qint64 after = r.pos;
                bool blank = true;
                shape.found += passToLineEnd(r, blank);
                // A line that begins with NUL bytes and holds a record's size after them (a NUL written after the line
                // end before it): the record stands after them, shifted, and its slip is told by its own bytes.
                const qsizetype lead = qsizetype(
                    std::find_if(record.cbegin(), record.cend(), [](char c) { return c != '\0'; }) - record.cbegin());
                if (lead > 0 && lead < record.size() && shape.found == record.size() + lead) {
                    r.pos = after;
                    record = record.mid(lead) + takeRecordBytes(r, lead, lineEnds);
                    shape.fit = RecordFit::Shifted;
                    shape.shift = int(lead);
                    shape.atEnd = r.pos >= r.length;
                } else if (!blank || !isBlankRecord(record)) {
                    shape.fit = RecordFit::LineEndLate;
                    shape.atEnd = r.pos >= r.length;
                    r.longLineEnd = r.pos;
                    r.longLineOf = r.records + 1;
                    r.pos = after;
                }
            }
            if (lineEnds && r.longLineEnd < 0)
                passLineEnd(r);
            ++r.records;
            r.shape = shape;
            Record = std::move(record);
            EndOfFile = false;
            return true;
        }
        QByteArray line;
        bool ended = false;
        if (!takeLine(r, line, r.openMode == 0, ended)) {
            EndOfFile = true;
            return true;
        }
        if (LineEnded)
            *LineEnded = ended;
        // A fixed-length line counts its positions from its first byte: a blank first field is ordinary there.
        if (r.openMode == 0)
            trimBlanks(line);
        Record = std::move(line);
        EndOfFile = false;
        return true;
    } catch (const std::exception&) {
        Record.clear();
        noteFault(r);
        return false;
    }
}

bool DataFileReader::skip(qint32 Count, const std::function<void(const QByteArray&, qint64)>& Skipped) {
    ReaderState& r = *s_;
    r.fault = ReadFault::None;
    try {
        if (r.fileNo == 0)
            vb::raise(vb::ErrBadFileNumber);
        const qint64 count = std::max<qint32>(Count, 0);
        r.longLineEnd = -1;
        if (isBinary(r) && r.format.separator == 0) {
            const int size = checkedRecordSize(r.format.recordSizeKind);
            const qint64 from = r.pos;
            const qint64 there = (std::max<qint64>(r.length - from, 0) + size - 1) / size;
            const qint64 records = std::min(count, there);
            for (qint64 i = 0; Skipped && i < records; ++i) {
                r.pos = from + i * size;
                const QByteArray record = takeRecordBytes(r, size, false);
                Skipped(record, r.records + i + 1);
            }
            // A skip past the end leaves the reader there, at once.
            r.pos = std::min(from + records * size, std::max(from, r.length));
            r.records += records;
            r.offSize = (r.length - r.pos) % size != 0;
            return true;
        }
        // Lines as a text editor counts them, each line end one: a title whose quoted field holds a line break is two
        // lines, and a title line shorter than a record is one.
        const int size = isBinary(r) ? checkedRecordSize(r.format.recordSizeKind) : 0;
        QByteArray line;
        bool ended = false;
        for (qint64 i = 0; i < count && r.pos < r.length; ++i) {
            if (size > 0) {
                line = takeRecordBytes(r, 2 * size, true);
                bool blank = true;
                passToLineEnd(r, blank);
                passLineEnd(r);
                ++r.records;
            } else if (!takeLine(r, line, false, ended)) {
                break;
            } else if (r.openMode == 0) {
                trimBlanks(line);
            }
            if (Skipped)
                Skipped(line, r.records);
        }
        return true;
    } catch (const std::exception&) {
        noteFault(r);
        return false;
    }
}

bool DataFileReader::atEnd() const {
    return s_->fileNo == 0 || s_->pos >= s_->length;
}

ReadFault DataFileReader::fault() const {
    return s_->fault;
}

qint64 DataFileReader::paddingBytes() const {
    return s_->fileNo == 0 ? 0 : s_->paddingBytes;
}

QByteArray DataFileReader::padding() const {
    return s_->fileNo == 0 ? QByteArray() : s_->padding;
}

RecordShape DataFileReader::shape() const {
    return s_->shape;
}

qint64 DataFileReader::recordNumber() const {
    const ReaderState& r = *s_;
    return r.fault == ReadFault::None ? r.records : r.faultRecord;
}

bool DataFileReader::hasUtf8Bom() {
    ReaderState& r = *s_;
    if (r.fileNo == 0 || r.length < 3)
        return false;
    // Looked for in the part the first record is read from: a small file is then read once, not twice.
    try {
        return partFrom(r, 0) >= 3 && std::memcmp(bytesAt(r, 0), "\xEF\xBB\xBF", 3) == 0;
    } catch (const std::exception&) {
        r.fault = ReadFault::None;
        return false;
    }
}

bool DataFileReader::close() {
    ReaderState& r = *s_;
    if (r.fileNo == 0)
        return true;
    try {
        io::Close(r.fileNo);
    } catch (const std::exception&) {
        return false;
    }
    const int openError = r.openError;
    const int openCause = r.openCause;
    const bool openRefusedLink = r.openRefusedLink;
    r.reset();
    r.openError = openError;
    r.openCause = openCause;
    r.openRefusedLink = openRefusedLink;
    return true;
}

bool DataFileReader::isOpen() const {
    return s_->fileNo != 0;
}

QString Fnc_GetReadDataCheck(const slipmodel::DataLayOutItem& MarkItem, const QByteArray& strPara_Data) {
    // A negative position marks nothing (no cut is made), like a missing one.
    if (MarkItem.StartPos <= 0 || MarkItem.Length <= 0)
        return QString();
    // Characters are counted, so decode no more than the bytes that can hold the mark's last character.
    const qsizetype need = 2 * (qsizetype(MarkItem.StartPos) + MarkItem.Length);
    return decodeBytes(strPara_Data.constData(), std::min(strPara_Data.size(), need))
        .mid(MarkItem.StartPos - 1, MarkItem.Length);
}

bool markWithin(const slipmodel::DataLayOutItem& MarkItem, const QByteArray& record) {
    if (MarkItem.StartPos <= 0 || MarkItem.Length <= 0)
        return true;
    // A lead byte without its trail byte at the record's end is no character of it.
    const QByteArray bytes = endsInHalfCharacter(record) ? record.chopped(1) : record;
    return decodeBytes(bytes).size() >= qsizetype(MarkItem.StartPos) - 1 + MarkItem.Length;
}

} // namespace datafiles

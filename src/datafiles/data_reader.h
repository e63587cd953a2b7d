#pragma once

#include "datafiles/read_layout.h"
#include "platform/fs/file_move.h"
#include "platform/io/files.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// Reading the data files of an import record by record, and telling records apart by their marks. One data file
// is open at a time. Records are kept as the file's Shift-JIS bytes and decoded field by field, so a cut by byte
// position sees exactly the bytes of the file.
namespace datafiles {

// The longest text line a layout can read: 81 CSV fields (0..80), each at most 999 double-byte characters (the
// widest item a layout can name) in quotes with every quote doubled. A fixed-length text record ends before
// column 999 + 999. A longer line is no data line, and the reader refuses it before it has taken more than this.
inline constexpr qsizetype LongestLineBytes = (80 + 1) * (2 * 2 * 999 + 3);

// Why the last read or skip failed.
enum class ReadFault {
    None,
    LineTooLong, // a text line longer than LongestLineBytes
    ReadFailed,  // the file could not be read (a device fault, a range locked by another program)
};

// The byte count of a record of the smaller size of a record size kind (128, 256, 64, 128, 64 for kinds 0..4);
// 0 for kind 5 (text lines) and for any other value.
int smallRecordSize(qint32 RecordSizeKind);

// A record of blanks, tabs, form feeds, NULs and line-end bytes alone (the import passes it over: an empty line holds
// nothing). A NUL is no end of a record's data: a record that begins with NULs and holds more (a mark of NULs) is read.
bool isBlankRecord(const QByteArray& Record);
// A CSV line of blanks, tabs, form feeds, NULs, line-end bytes and commas alone: no field holds anything (`,,,,` is the
// empty row of a spreadsheet). A CSV line is not padded: a NUL in it is no end of its data, and what follows one is
// read (and refused with its field).
bool isBlankLine(const QByteArray& Line);

// How the last fixed-length record read stands against the record size of its layout (binary records only; a
// text line is always Whole).
enum class RecordFit {
    Whole,       // the bytes of its size, and its line end right after them where the layout has line ends
    Short,       // fewer bytes: the file, or the record's line, ended first
    LineEndLate, // the layout's line end is not right after the record: its line goes on
    InLongLine,  // read from the line of an earlier record that went on past it, where the record sizes put it (fewer
                 // bytes than its size: what that line holds after its last whole record)
    Shifted,     // its line began with NUL bytes and held the record's size after them: the record is read after them
};
struct RecordShape {
    RecordFit fit = RecordFit::Whole;
    qint64 found = 0;     // the bytes of the record to its line end (or to the end of the file)
    int expected = 0;     // the bytes its record size gives it
    bool atEnd = false;   // the file ended there, with no line end
    qint64 lineOf = 0;    // InLongLine: the record whose line it stands in
    int shift = 0;        // Shifted: the NUL bytes its line began with
    bool offSize = false; // records without line ends: the file's data is no whole number of records of the smaller
                          // size (a header twice that size counted), so a byte was lost or put in, or the file is cut
};

// Whether the bytes end in the first byte of a double-byte character, the rest being whole characters: a character
// cut by the end of a fixed-length record, or by the end of the file.
bool endsInHalfCharacter(const QByteArray& Bytes);

// The bytes without the first byte of each double-byte character whose second byte is a NUL (a NUL written over it):
// the NUL stands where the character was.
QByteArray withoutLeadsOfNuls(const char* Bytes, qsizetype Size);
// The text of Shift-JIS bytes (ASCII without a converter); a character whose second byte is a NUL is that NUL.
QString decodeBytes(const QByteArray& Bytes);
QString decodeBytes(const char* Bytes, qsizetype Size);
// The bytes without the first byte of each double-byte character that has no second byte after it (the end, a comma
// or a blank after it, or a NUL written over its second byte).
QByteArray withoutLoneLeads(const QByteArray& Bytes);
// The text of a CSV field's bytes as decodeBytes reads them, but a first byte of a character that stands alone is
// kept as a character of no text, U+DC00 + the byte, which the builder refuses as bytes of no character.
QString decodeField(const char* Bytes, qsizetype Size);

// ---- The reader ----

// One data file read record by record, owned by whoever reads it (a record source): the file it has open, where it
// stands in it and what it found last are its own.
class DataFileReader {
public:
    DataFileReader();
    ~DataFileReader();
    DataFileReader(const DataFileReader&) = delete;
    DataFileReader& operator=(const DataFileReader&) = delete;

    // Opens a data file of the layout `Layout` for reading, shared with other readers: fixed-length records when its
    // DataFileKind is not 0 and its RecordSizeKind is not 5, text lines otherwise; the reads and skips take the
    // records as the layout lays them out (their size, the line ends after them, the records passed over at the start,
    // the read's mark item that tells a larger header record). A file already open is closed first. False without a
    // message when the file cannot be opened (missing, locked against reading, no permission, a name empty or of
    // blanks); openError() then tells the run-time error number of the open (0 for no name). The name is taken as it
    // stands, blanks at its end included. The file is read as the records are asked for, a part at a time, so a large
    // file never sits in memory whole. Only a regular file is read, opened relative to its folder: a link at its name
    // is refused for files found by listing their folder (`listed`: the batch run's data folder, the automatic search)
    // and followed for a named file only when it is the user's own (fs::LinkRule).
    // The folder of the file is opened as fs::openFolderToRead opens it (a link of anybody else's on the way is
    // refused as a link at the name is) and stays open until the read folder is let go or another folder is read: the
    // files read and then moved are taken from the folder they were read in, whatever its path stands for meanwhile.
    bool open(const ReadLayout& Layout, const QString& FileName, bool listed = false);
    // The open data file made to read again from its first byte, as open() would open it then, while FileName still
    // names it and it was opened as the same file form; false otherwise, with nothing changed. The file's share mode
    // stays held and nothing already read is reused: its length, bytes and locks are taken anew.
    bool rewind(const ReadLayout& Layout, const QString& FileName);
    int openError() const;
    // Why the last open was refused, as the system's errno or the file layer's cause (fs::NotRegularFile for a FIFO or
    // a socket at the name); 0 when it is not known.
    int openCause() const;
    // Whether the last open was refused because a link stood at the file's name.
    bool openRefusedLink() const;
    // The open file as the open (or the rewind) found it, and as it is now: which file, its length and the time its
    // bytes last changed. The reader reads no byte past the length of the first. A file whose stamp changes while it
    // is read was written meanwhile; a stamp of no file (all 0) when none is open or the system cannot tell.
    platform::io::FileStamp openedStamp() const;
    platform::io::FileStamp currentStamp() const;
    // The next record into `Record` ("" first); at the end of the file EndOfFile is set. Text lines end at CR LF, a
    // lone CR or a lone LF (in a CSV file not an LF inside a quoted field, which the line's quotes close before its
    // end); CSV lines are trimmed of blanks, fixed-length lines (record size kind 5) are kept as written, as their
    // positions count from the line's first byte. A binary record is the smaller record size of RecordSizeKind, a
    // header record of kinds 3 and 4 (its mark, as the read's mark item cuts it, equals HeaderMark) twice that. Where
    // the layout's LineEndKind gives the records line ends (1 and 2; each takes CR LF, a lone CR or a lone LF), a line
    // end inside the record ends it short, and a record not followed by one has its line go on: the records after it up
    // to that line's end are read where the record sizes put them (each after its separator's bytes, whatever they
    // hold), so that none of them is lost unnamed, and what is left of that line when it holds less than a record is
    // a record of its own, cut short (after the NUL bytes that stand where a line end was; a rest of blanks or NULs
    // alone, or of no more bytes than a line end's, is none); the next record after that line end starts after it;
    // shape() says what was found. Without line ends the end of the file alone cuts a record short. The padding at the
    // file's end (paddingBytes()) is no data: the file ends before it. False after a run-time failure (an unknown
    // record size kind among them, a text line longer than LongestLineBytes), with the record "" and EndOfFile
    // unchanged. LineEnded, if given, tells of a text line whether a line end ended it (false: the end of the file did,
    // inside it).
    bool read(bool& EndOfFile, QByteArray& Record, const QString& HeaderMark = QString(), bool* LineEnded = nullptr);
    // The padding the open file ends with, which is no data: from the first end-of-file mark (0x1A) or form feed of
    // the bytes at its end that are all such marks, line ends, blanks, tabs or NULs. How many bytes, and the first of
    // them (a few); 0 and "" for a file without padding.
    qint64 paddingBytes() const;
    QByteArray padding() const;
    // The shape of the record the last read() gave.
    RecordShape shape() const;
    // Passes over the first `Count` lines of the file as a text editor shows them (fewer at the end of the file): a
    // line ends at every CR LF, lone CR or lone LF, inside a quoted CSV field too, and binary records with line ends
    // are passed over by their lines, whatever their length. Binary records without line ends have no lines: `Count`
    // records of the smaller size are passed over (at once: a skip past the end of the file leaves the reader at its
    // end). `Skipped`, when given, is handed each line or record passed over, as the file holds it (a CSV line trimmed
    // as read() trims it; of a binary line its first bytes, twice a record's size at most), with its number.
    bool skip(qint32 Count, const std::function<void(const QByteArray&, qint64)>& Skipped = {});
    // Whether the reader stands at the end of the file's data (a skip took every line).
    bool atEnd() const;
    // Why the last read() or skip() returned False (None after a success), and the 1-based number of the line or
    // record it was at, leading ones passed over counted.
    ReadFault fault() const;
    qint64 recordNumber() const;
    // Whether the open file begins with the byte-order mark of UTF-8 (EF BB BF).
    bool hasUtf8Bom();
    // Closes the open file, if any.
    bool close();
    bool isOpen() const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

// The folder held open by the last reads when they read the folder named `folder`; null otherwise.
const platform::fs::OpenFolder* heldReadFolder(const QString& folder);
// Lets the held folder go (a new choice of files to read).
void releaseReadFolder();

// ---- Record marks ----

// The record mark as the read's mark item (item 0 of the read's slip kind in the layout's style) cuts it from the
// record: Length characters from character StartPos, not trimmed; "" when the item has no start position or length,
// and for a negative start as well.
QString Fnc_GetReadDataCheck(const slipmodel::DataLayOutItem& MarkItem, const QByteArray& strPara_Data);
// Whether the record holds the whole of the mark that item cuts: its last character, whole, stands in the record
// (true where the item cuts no mark). A record cut short before its mark's end gives a mark that may be the beginning
// of another.
bool markWithin(const slipmodel::DataLayOutItem& MarkItem, const QByteArray& record);

} // namespace datafiles

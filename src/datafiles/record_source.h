#pragma once

#include "datafiles/csv_columns.h"
#include "datafiles/data_reader.h"
#include "datafiles/item_box_map.h"
#include "datafiles/item_values.h"
#include "datafiles/read_layout.h"
#include "platform/vb/array.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The records of a data file as its data layout reads them. One source per file form: CSV lines told into slips by
// their slip key (layout style 0), CSV lines told by their record mark (style 1), and fixed-length records (either
// way, by the mark the layout cuts from each). A source owns its file and its reader, the split of a record, what the
// record is to its slip (the start of one, a detail line, a footer, a record passed over, a stray one), what is wrong
// with its shape, its name in messages ("3 行目", "5 件目のレコード"), the lines or records the layout skips, and the
// values its records give the slip's items. It hands each record out whole, and answers from the record it is handed,
// never from one it read before; it reads its layout from the value it is made with and knows no window. Nothing
// outside the sources asks which file form or layout style is read.
namespace datafiles {

// What a record is to its slip. A record of none of the layout's three marks is a title or trailer record of the
// sender's when it stands before the file's first header or after its last record of a mark (PassedOver), and
// anywhere else a record of the slip it stands in whose mark was lost (Stray), which refuses that slip; so is a record
// after the file's last record of a mark whose mark is empty or blank.
enum class Role { Start, Detail, Footer, PassedOver, Stray };

// The first pass over a file counts its slips; the second builds them.
enum class Pass { Count, Fill };

// Records or lines of NUL bytes alone (among blanks, tabs, form feeds and line ends, and in a CSV line commas), one
// after another, empty ones between them: where a sender's data should be and is not, written at its full size first
// and not yet filled in, or lost in a crash. They are no padding and hold no "nothing": records `first` to `last` (0:
// no run), `bytes` the bytes they took.
struct NulRun {
    qint64 first = 0;
    qint64 last = 0;
    qint64 bytes = 0;
    bool empty() const { return first == 0; }
};

// What a run of NUL records is to the slips around it. Inside a slip, before its last record (InSlip), and after the
// last record of a slip that nothing in the data ends, to the end of the file (AfterSlip), it stands where the slip's
// own records should be, and refuses it. After such a slip and before the next record, the slip may go on into it
// as much as another may have stood there (EndsSlip): the slip is refused, and where the slips are told by their slip
// key, so is the slip after it, whose first lines it may hold, as it may those of the file's first slip before which
// it stands (BeginsSlip). Anywhere else a whole slip may have stood there (Between), unless the data shows that none
// could have: a run too short for the smallest slip of fixed-length records, where no slip goes on into it
// (NoRoomForSlip).
enum class NulPlace { InSlip, AfterSlip, EndsSlip, BeginsSlip, Between, NoRoomForSlip };

// A line that its line end ended before the fields the layout reads from it, its last field not empty: a line break
// inside an unquoted field may have cut it there (`column`, from 0, holding `value`, the item `title` reads from it),
// and the line after it be its rest.
struct ShortLine {
    qint64 at = 0;
    qint32 fields = 0;
    qint32 column = 0;
    QString value;
    QString key; // its slip key
    QString title;
};

// How far a record reaches against what the layout reads from a record of its kind, as its source measures it when
// the fill classifies it (CSV: fields; fixed-length: bytes), for the checks of its bounds in one place
// (RecordSource::boundsFault).
struct Reach {
    qint32 read = 0; // CSV: the fields the layout reads from a line of its kind; fixed-length: the last byte it reads
    // CSV: the most fields of the file's other lines of its kind, and the fields most of them hold.
    qint32 others = 0;
    qint32 usual = 0;
    // CSV: the most fields of the other lines of its slip (of a file told by marks, the slip's other details; 0: none).
    qint32 slipOthers = 0;
    // CSV: the first column whose NUL no item takes (ReadDataFieldLast + 1: a NUL after the last field split; -1:
    // none), and its value.
    qint32 nulColumn = -1;
    QString nulValue;
    // Fixed-length: the first item the NUL bytes the record ends with blank, and how many items they blank.
    QString nulItem;
    qsizetype nulItems = 0;
    std::optional<ShortLine> shortLine; // CSV told by slip key: the line ended before its fields
    // The first field the layout reads whose bytes are UTF-8 text (a CSV column; of fixed-length records the first
    // byte of the field), -1 for none.
    qint32 utf8Field = -1;
};

// Whether a text has the form of a slip number `own` (as long, with digits where it has them): a slip key or number
// of another slip of the same sender, where a title or a detail holds words or quantities.
bool sameNumberForm(const QString& number, const QString& own);

// The lines (or records) a file's leading-lines setting passed over that hold what the layout reads as data: their
// refusal, and the lines it names, for the run's account.
struct SkippedData {
    QString text;
    std::vector<qint64> records;
};

// A record as its source read it and tells it.
struct Record {
    // As the file holds it.
    QByteArray bytes;
    qint64 at = 0;               // its number in the file, leading lines or records passed over counted
    bool fileEndsInside = false; // a text line that the end of the file ended, without its line end
    RecordShape shape;           // a fixed-length record against its record size and line ends
    // A CSV line as the fill splits it: its 81 fields and its shape.
    platform::vb::Array<QString> fields;
    CsvShape csv;
    // What it is to its slip.
    Role role = Role::PassedOver;
    QString mark;            // its slip key, or its record mark
    bool mistyped = false;   // one of the three marks but for blanks around it, full or half width, the case of
                             // its letters, or cut short ("md", "ＭＤ", " MD", "Ｍ"): a record of that kind whose
                             // mark was mistyped, which refuses its slip
    bool slipUnread = false; // cut by the end of the file (or the end of the line it is the rest of, lineRest)
                             // before its slip key ends, or its key taken by the NUL
                             // bytes it ends with: it may be a line of the slip begun last as much as the first of
                             // another, and goes with the slip begun last, which it refuses (layout style 0)
    qint64 nulFrom = 0;      // a fixed-length record: the first of the NUL bytes it ends with, where they run over
                             // two fields it gives or more (no padding of one field; 0: none)
    QString moreKey;         // a record that is a line (layout style 0) with more after the fields it gives, or a
                             // CSV line with fields after its NUL bytes: the slip key of what follows them, read as
                             // a record of its own ("": none), the line whose line end was lost
    std::optional<QString> headerAfter; // layout style 1: what follows the fields of the record in its line is a
                                        // header of the layout's mark, of this slip number: a line end lost before it
    bool joinedOwn = false;     // a CSV line with more fields than the file's lines of its kind usually hold, whose
                                // fields from where those end read as another line of its slip (its slip key, or the
                                // layout's detail or footer mark): two lines joined by a lost line end
    bool keyAstray = false;     // layout style 0: a CSV line with more fields than every line before it (two lines
                                // joined, or a comma in a value shifting its fields), whose slip key has not the form
                                // of the slip begun last: the key is not the line's, which goes with that slip and
                                // may hold the first lines of the next
    bool utf8 = false;          // its bytes read whole as UTF-8, with a multi-byte sequence: text of another
                                // encoding, whatever Shift-JIS makes of it
    bool misaligned = false;    // fixed-length records without line ends in a file that holds no whole number of
                                // them: the first record whose key or mark does not read, where the records went off
                                // their places; nothing from it on is read
    bool quoteOpen = false;     // the CSV split ended inside quotes (the mark then as csvKeyOf gives it)
    bool detailLine = false;    // the record gives its slip a detail line
    bool repeatsHeader = false; // a later line of a slip that repeats the slip's header values
    NulRun nulBefore;           // the NUL records right before it
    Reach reach;                // how far it reaches against what the layout reads from it (the fill's classify)
};

// A header item a record carries: its layout item number and, in a CSV file, its column.
struct HeaderItem {
    qint32 item = 0;
    qint32 column = 0;
};

// Layout style 1: the three record marks of the layout, and where a file's records of a mark begin and end.
class RecordMarks {
public:
    // The marks of the read's slip kind from the layout: the fixed values of its check items in layout style 1, cut
    // at the first NUL and trimmed; the cause when they cannot be (the records would be told by other marks than the
    // layout's). `fixedWidth`: a mark stands in a field of the layout mark's bytes (fixed-length records), where a near
    // miss is read within them.
    QString read(const ReadLayout& layout, bool fixedWidth);
    const QString& header() const { return header_; }
    const QString& detail() const { return detail_; }
    const QString& footer() const { return footer_; }
    // What a record of mark `mark` is, as the count or the fill finds it at record `at`.
    void classify(Record& record, Pass pass);
    // "の区分「XX」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"
    QString markFault(const QString& mark) const;
    // Detail or footer records (`details`, `footers`) before the file's first header belong to no slip.
    QString beforeHeaderText(bool details, bool footers) const;
    // The count of a file begins.
    void beginCount() { firstHeader_ = last_ = 0; }
    // A record passed over, kept to be said once for the file.
    void passOver(qint64 at, const QString& mark) { passedOver_.push_back({at, mark}); }
    // The records passed over, said in one note (`records`: they are fixed-length records, named by `nameOf`), and
    // forgotten; "" for none.
    QString passedOverNote(bool records, const std::function<QString(qint64)>& nameOf);

private:
    // The role of a record by its mark: Start, Detail or Footer for one of the layout's three marks, as it stands or
    // mistyped (then `mistyped`); PassedOver for none of them.
    Role roleOf(const QString& mark, bool& mistyped) const;

    QString header_;
    QString detail_;
    QString footer_;
    bool fixedWidth_ = false;
    qint64 firstHeader_ = 0; // the file's first header record (0: none), as its count found it
    qint64 last_ = 0;        // its last record of a mark
    struct PassedOver {
        qint64 record = 0;
        QString mark;
    };
    std::vector<PassedOver> passedOver_; // the file's records of no mark of the layout, as the fill found them
};

class RecordSource {
public:
    // The source of the layout, which it keeps; none when the layout reads no slips (a file form or layout style of no
    // source).
    static std::unique_ptr<RecordSource> of(const ReadLayout& layout);
    virtual ~RecordSource() = default;
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    // The layout the source reads through, and the slip kind it reads.
    const ReadLayout& layout() const { return layout_; }
    qint32 kind() const { return layout_.kind; }
    // Why the layout's record marks could not be read; "" when they were, or when the source needs none.
    const QString& marksFault() const { return marksFault_; }
    // The slip number's item among those a record that begins a slip carries (item -1: none).
    const HeaderItem& slipNumberItem() const { return slipNumberItem_; }
    // Whether each record that begins a slip carries the slip's footer as well (layout style 0).
    bool headerCarriesFooter() const { return layout_.header.LayOutStyle == 0; }
    // The layout's footer mark, as a slip without its footer names it.
    const QString& footerMark() const { return marks_.footer(); }

    // ---- The file ----
    enum class Opened { Yes, Refused, Link };
    // Opens the file for the pass and passes over the leading lines or records the layout skips. The count opens it
    // anew; the fill reads the file its count left open again from its start, unless its name now stands for another
    // file (then it is opened anew too). `listed`: the file was found by listing its folder, and a link at its name is
    // refused. Refused: `why` says why.
    Opened open(const QString& path, Pass pass, bool listed, QString& why);
    // The next record that is not blank, as the file holds it; false at the end of the file or when the reader fails
    // (readFault() then tells why). Fixed-length records are read to the file's end, not to a count of records by its
    // length: a line shorter than its record size leaves more records than that count.
    bool next(Record& record);
    // After the records of a file: when the reader stopped on a fault instead of the end, the file is closed and the
    // words that refuse it are returned; "" otherwise.
    QString readFault();
    // The padding the file ends with (end-of-file marks, form feeds), passed over when the records reached the end
    // of the file: said in a note (then forgotten); "" for none.
    QString paddingNote();
    // The open file as its open found it, and as it is now (DataFileReader).
    platform::io::FileStamp openedStamp() const { return reader_.openedStamp(); }
    platform::io::FileStamp currentStamp() const { return reader_.currentStamp(); }
    // Whether the open file begins with the byte-order mark of UTF-8.
    bool hasUtf8Bom() { return reader_.hasUtf8Bom(); }
    // Where the open's leading lines (or records) setting passed over every line of the file, the words that say
    // so as the file's refusal; "" otherwise.
    QString everyLineSkipped() const;
    // The file is read no further.
    void close() { reader_.close(); }

    // ---- Records ----
    // "n 行目" of a text file, "n 件目のレコード" of fixed-length records.
    QString recordName(qint64 number) const;
    // Whether the count takes the record as Shift-JIS text (a character cut by the end of a fixed-length record
    // refuses only its slip, which the fill says).
    bool isText(const Record& record) const;
    // Whether a record is the title line of the layout's columns, which the layout editor's sample begins with.
    virtual bool isTitleLine(const Record&) const { return false; }
    // What the record is to the slip-boundary rule, and the record as the layout reads it (a CSV line's fields, split
    // by the fill). The count finds where a file's records of a mark begin and end; the fill tells by that a record of
    // no mark passed over from one among the slips' records.
    virtual void classify(Record& record, Pass pass) = 0;
    // A record of no mark outside the slips that the fill passes over (said once for the file by
    // passedOverNote()), unless it is no whole record either: true when it is one.
    bool passesOver(const Record& record);
    // The records passed over, said in one note for the file (then forgotten); "" for none.
    QString passedOverNote();

    // ---- Records of NUL bytes alone ----
    // The run of NUL records that the file ends with, after its last record (empty when it ends otherwise).
    const NulRun& nulAtEnd() const { return nulAtEnd_; }
    // Where a run of NUL records of the fill stands (NulPlace): `slipUnended`, a slip has begun that nothing in the
    // data has ended (its footer, under a layout whose slips end with one); `next`, the record after the run, told,
    // or null at the end of the file. A run Between slips or with NoRoomForSlip is kept, to be said for the file.
    NulPlace placeNulRun(const NulRun& run, bool slipUnended, const Record* next);
    // The name of a run, as messages name it ("3 行目", "3〜5 件目のレコード").
    QString nulRunName(const NulRun& run) const;
    // The name of the records `first` to `last`, one record named alone.
    QString recordsName(qint64 first, qint64 last) const;
    // The runs kept where a slip may have stood, said in one refusal of the file, and those where none could have,
    // said in one note (then forgotten); "" for none.
    QString nulRunsRefusal();
    QString nulRunsNote();
    // The runs kept where a slip may have stood, until nulRunsRefusal says them.
    const std::vector<NulRun>& nulRunsWhereSlipsMayStand() const { return nulBetween_; }
    // Whether the layout's slips end with their footer records, so that nothing after a footer can be more of its slip.
    bool slipsEndAtFooter() const;
    // What a record is not, as the layout reads it (a mark of no record kind or mistyped; its shape; a character
    // cut by its end; a line that the end of the file cut short), in words that follow its name; nothing for a record
    // read as the layout says.
    std::optional<QString> recordFault(const Record& record) const;
    // A detail or footer record before the file's first header, read as the layout says (no fault of its own, which
    // refuses it alone): held, to be refused with the others of the file in one message (beforeHeaderRefusal). True
    // when it is held.
    bool holdsBeforeHeader(const Record& record);
    // The records held before the file's first header, refused in one message that names them and, where the leading
    // lines or records the layout skips held a header, the setting that skipped it; then forgotten. "" for none.
    QString beforeHeaderRefusal();

    // ---- The leading lines the layout skips ----
    // A slip of the fill begins with `start`: where it is the file's first and the lines the skip passed over last
    // hold its slip key (layout style 0), they are lines of it, which it lost: the sentence that names them; "" else.
    QString skippedLinesOf(const Record& start);
    // Where `next`, which begins a slip after the short line `line`, is no slip but the rest of that line (its slip
    // key has not the form of the line's, and the two hold no more fields than a line the layout reads), the words
    // that say so after the line's name; "" otherwise.
    QString splitLineWords(const ShortLine& line, const Record& next) const;
    // A slip of the fill begins with `start` after `before`: where `before` is a line that holds more after its fields
    // and that more carries the slip's key (a line end lost between two records), the sentence that names it; "" else.
    QString joinedLineOf(const Record& before, const Record& start) const;
    // The lines the skip passed over that read as data of the layout and are no lines of the first slip: records of
    // one of the layout's marks, or lines whose slip key has the form of the first slip's. Said once (then
    // forgotten); an empty text for none.
    SkippedData skippedData();
    // Whether the end of the file cut the record: a text line without its line end, a fixed-length record short of
    // its size there, a record whose NUL bytes (nulFrom) run to the end of the file.
    static bool cutByFileEnd(const Record& record);
    // Whether the record is what a fixed-length line that went on past its records held after the last whole one:
    // fewer bytes than a record, which may end before its slip key does.
    static bool lineRest(const Record& record);
    // Whether the file's records are its lines (a CSV file, records of text lines), as recordName names them.
    bool recordsAreLines() const { return !fixedLength() || layout_.header.RecordSizeKind == 5; }

    // ---- Header values ----
    // The header-1 and footer items every line of a slip repeats (the lines of a file told by their slip key): the
    // slip takes the first line's; none where each record carries its own block.
    const std::vector<HeaderItem>& repeatedHeaderItems() const { return repeated_; }
    // The name of a layout item of the source's slip kind, as the layout names it.
    QString itemName(qint32 item) const;
    // A header item's value in the record. A value that cannot be read (a number beyond the amount's range in a field
    // the layout reads as a number) is thrown.
    virtual QString headerValue(const HeaderItem& item, const Record& record) const = 0;
    // The slip number of a record that begins a slip, as the count finds it: as the fill's header reads it, trimmed
    // and with full-width forms as half-width; "" when the layout reads none.
    QString countedNumber(const Record& record) const;
    // The slip key that tells a record's slip from the one before (layout style 0), as the data gives it, and the name
    // of its item ("データ確認", or the slip number's); "" for records told by their marks.
    QString slipKey(const Record& record) const { return headerCarriesFooter() ? record.mark : QString(); }
    QString slipKeyName() const;
    // The slip number as the fill names the slip by it: as the data gives it; of a CSV line whose quote is never
    // closed, as the slip boundary reads it. Untrimmed; thrown when it cannot be read.
    virtual QString slipNumber(const Record& record) const;

    // ---- The values of the record's items ----
    // The values the record gives the items of block `block` (header 1, a detail line, the footer), in the order they
    // are written: every item of the block the layout reads from it, and for the department store's header the digit
    // of the sub-type box. A failure that stops the making of them comes back with the values before it.
    virtual BlockValues values(const Record& record, ItemBlock block) const = 0;

protected:
    // The layout read for the source's slip kind: where the slip number stands, the header items every line repeats.
    explicit RecordSource(const ReadLayout& layout);
    // What a record is not as its file form holds it against what the layout reads from it, in words that follow its
    // name; nothing for a record read whole. Every file form's records are judged here, by the facts their sources
    // measure.
    std::optional<QString> boundsFault(const Record& record) const;
    // The slip number as the count reads it, before trimming.
    virtual QString countedNumberText(const Record& record) const = 0;

    // The slip-boundary rule of layout style 0: a record whose slip key is not the last one's begins a slip, and
    // every record is a line of its slip that repeats the slip's header. A record whose key the end of the file cut
    // (`slipUnread`) goes with the slip begun last, and begins one only where none has begun. A record that is
    // `suspect` (a line longer than the lines before it, a record of a file of no whole number of records) whose key
    // has another form than the slip begun last's is not told by its key (keyAstray): it goes with that slip.
    void byKey(Record& record, bool suspect = false);
    // The rule of layout style 1: the record's mark tells what it is (RecordMarks).
    void byMark(Record& record, Pass pass);

    // A CSV line's fields, by its kind (a line of a slip key's file, or a header, detail or footer of a marked one):
    // counted by the count, and held against the lines before it in either pass. Whether the line holds more fields
    // than the layout reads from it and than every line of its kind before it.
    bool countFields(const Record& record, Pass pass);
    // What follows the fields of a CSV line that holds more of them than the file's lines of its kind usually do,
    // read as a line of its own from the field the lost line end joined: its slip key (layout style 0) into moreKey,
    // its header's slip number (style 1) into headerAfter. `keyColumn`: the slip key's column of a line.
    void readJoinedRest(Record& record, qint32 keyColumn) const;
    // The fields of the file's other lines of the record's kind, as the count found them, into its reach: the most of
    // them, and the usual count.
    void measureFields(Record& record) const;
    // A CSV line whose slip its role has told: the count holds its fields with its slip's, and the fill measures them
    // against the slip's other lines (of a file told by marks, its details), into its reach.
    void fieldsOfSlip(Record& record, Pass pass);

    // The layout's file form: fixed-length records (a CSV file else).
    bool fixedLength() const { return layout_.header.DataFileKind != 0; }
    // The fewest bytes a slip's records take, where records of a fixed size tell it; 0 where they do not (a text line
    // may be of any length, and a run of NUL bytes may have taken the line ends of several).
    qint64 smallestSlipBytes() const;

    const ReadLayout layout_;
    QString marksFault_;
    HeaderItem slipNumberItem_{-1, -1};
    std::vector<HeaderItem> repeated_; // layout style 0: the header items every line repeats
    RecordMarks marks_;                // layout style 1

private:
    // The fields of the file's CSV lines of each kind (0 a line of a slip key's file or a header, 1 a detail, 2 a
    // footer): how many lines of each count of fields the count found, and the most fields of a line read so far.
    struct FieldCounts {
        std::array<std::array<qint64, ReadDataFieldLast + 2>, 3> lines{};
        std::array<qint32, 3> mostSoFar{};
        // The most fields of the kind's other lines than one of `fields`.
        qint32 mostBesides(std::size_t kind, qint32 fields) const;
        // The count of fields most lines of the kind hold (of two as many, the smaller).
        qint32 usual(std::size_t kind) const;
    } fieldCounts_;
    static std::size_t fieldKindOf(const Record& record);
    // The fields of each slip's lines, as the count found them, by the slip's place in the file: the most of them, how
    // many lines hold that many, and the most of the others.
    struct SlipFields {
        qint32 most = 0;
        qint32 mostLines = 0;
        qint32 second = 0;
    };
    std::vector<SlipFields> slipFields_;
    qsizetype slipAt_ = -1; // the slip begun last in the pass (-1: none yet)

    DataFileReader reader_;
    Pass pass_ = Pass::Count;
    std::optional<QString> previousKey_; // layout style 0: the slip key of the slip begun last (none yet)
    NulRun pendingNul_;                  // the NUL records read since the last record
    NulRun nulAtEnd_;                    // the NUL records the file ends with
    std::vector<NulRun> nulBetween_;     // the fill's runs where a slip may have stood
    std::vector<NulRun> nulNoRoom_;      // the fill's runs too short for a slip
    qint64 skippedHeader_ = 0;           // the first header among the leading records the fill's open skipped (0: none)
    // What the open's skip passed over: how many lines (or records), whether it reached the end of the file, and, in
    // the fill, the runs of lines that hold data (of one slip key, or of the layout's marks), the first of them kept.
    struct SkippedRun {
        qint64 first = 0;
        qint64 last = 0;
        QString key;         // its slip key (layout style 0)
        QString number;      // its slip number, where a line that begins a slip gives one
        bool shaped = false; // a line of it has the shape of a data line of the layout (shapedAsData)
    };
    // Whether a line (layout style 0) has the shape of a data line of the layout, whatever its slip number: as many
    // fields or bytes as the layout reads, and a slip key with a digit in it.
    bool shapedAsData(const Record& record) const;
    struct Skipped {
        qint64 lines = 0;
        bool toEnd = false;
        std::vector<SkippedRun> runs;
        std::size_t more = 0;     // runs beyond those kept
        bool inRun = false;       // the last line looked at is of the last run kept
        bool firstSeen = false;   // the fill's first slip has begun
        QString firstKey;         // ... with this slip key
        bool lastOfFirst = false; // the last run is lines of the first slip
    } skipped_;
    // A skipped line or record, looked at by the fill.
    void lookAtSkipped(const QByteArray& bytes, qint64 at);
    // The count of leading lines (or records) the layout skips.
    qint32 skipCount() const;
    // The records held before the file's first header: how many, of which kinds, and their runs of consecutive
    // numbers (the first few kept, all counted).
    struct BeforeHeader {
        struct Run {
            qint64 first = 0;
            qint64 last = 0;
        };
        qint64 records = 0;
        qint64 lastAt = 0;
        bool details = false;
        bool footers = false;
        std::size_t runs = 0;
        std::vector<Run> listed;
    } beforeHeader_;
    QString padding_; // the note on the padding after the records read last to the file's end
};

} // namespace datafiles

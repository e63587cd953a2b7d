#pragma once

#include "dataimport/footer_totals.h"
#include "dataimport/read_state.h"
#include "dataimport/slip_places.h"
#include "platform/io/files.h"
#include "platform/process/stop_signals.h"
#include "platform/ui/application.h"
#include "slipmodel/layout_header.h"
#include "slipmodel/slip_records.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipprinters/value_fit.h"
#include "slipwindow/form1.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

// One data read of the import driver: the files of the read counted and filled one after the other, each record
// told by the layout's slip-boundary rule, each slip built on the window, checked against what its records say and
// stored (and printed), or refused by name. The reading of records lives in import_read.cpp, the building and ending
// of a slip in import_slips.cpp.
namespace dataimport {

// What a record is to the slip-boundary rule. Layout style 1 tells a record by its mark; a record of none of the
// layout's three marks is a title or trailer record of the sender's when it stands before the file's first header or
// after its last record of a mark (PassedOver), and anywhere else a record of the slip it stands in whose mark was
// lost (Stray), which refuses that slip.
enum class Role { Start, Detail, Footer, PassedOver, Stray };

// One read's settings and walking values.
class ReadRun {
public:
    ReadRun(slipwindow::Form1& form, bool print)
        : form_(form)
        , print_(print)
        , header_(slipmodel::state().LayOutHeader) {}

    // The header fields the read takes as they are when it starts.
    void prepare();

    bool readsSlips() const;

    // The stop button of the progress box, or the end of the batch run asked for by a signal.
    bool stopRequested() const { return form_.ReadStopRequest || platform::process::stopSignalled(); }

    // Pass 1: the slips of a file. A file that is not Shift-JIS text, or holds a line no layout can read, is
    // refused here, before any of its slips is built or printed: 0 slips, with its message. So is a file whose
    // records make no slip under the layout (a layout of another style or with other marks than the data's).
    qint32 count(const QString& path);

    // Pass 2: every slip of the file built on the window and stored from `slot` on.
    void fill(const QString& path, qint16 fileNo, qint32 slipsOfFile);

    // The index of the next read slip to fill.
    qint32 slot = 0;

    // The stop button ended the read: how many slips it kept and, when it stopped inside a file's slips, how far
    // into that file.
    void sayStopped() const;

    // The slips of the file `path` that a stop inside its slips left without a read: the number of the first, 0 when
    // the stop did not come inside them.
    qint32 firstSlipLeftIn(const QString& path) const { return stoppedIn_.path == path ? stoppedIn_.at + 1 : 0; }

    // Whatever ends the read, the field array is left as splitting every line read would leave it.
    ~ReadRun() { settleSplit(); }
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;

private:
    void fillSlips(const QString& path, qint16 fileNo, qint32 slipsOfFile);

    bool fixed() const { return header_.DataFileKind == 1; }

    // A record as the slip-boundary rule sees it.
    struct Classified {
        Role role = Role::PassedOver;
        QString mark;           // the slip key (layout style 0) or the record's mark (style 1)
        bool mistyped = false;  // style 1: one of the three marks but for blanks around it or the case of its
                                // letters ("md", "hd"): a record of that kind whose mark was mistyped, which refuses
                                // its slip
        bool quoteOpen = false; // the CSV split ended inside quotes (the mark then as csvKeyOf gives it)
    };

    // What a record is not, as the layout reads it (a mark of no record kind or mistyped, which also gives a record
    // of kinds 3 and 4 its length; its shape; a character cut by its end), in words that follow "データファイルの
    // n 件目のレコード"; "" for a record read as the layout says.
    QString recordFault(const QByteArray& record, const Classified& found) const;

    // "の区分「XX」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"
    QString markFault(const QString& mark) const;

    // What a fixed-length record is not, as its record size and line ends give it; "" for a record read whole.
    QString shapeFault(const QByteArray& record) const;

    // A detail or footer record of layout style 1 before the file's first header belongs to no slip.
    QString beforeHeaderText(Role role) const;

    // The role of a layout-style-1 record by its mark: Start, Detail or Footer for one of the layout's three marks,
    // as it stands or mistyped (then `mistyped`); PassedOver for none of them.
    Role roleOfMark(const QString& mark, bool& mistyped) const;

    // A footer record that the slip cannot take, in words that follow "データファイルの n 行目"; "" when it can.
    QString footerFault() const;

    // The records the fill passed over for their marks, said in one line for the file.
    void sayPassedOver();

    // The expected title of each column of a layout-style-0 CSV file: the names of the layout's items, as the
    // layout editor's sample writes them in its first line ("ダミー列" for an item that takes a column unused).
    std::vector<QStringList> titlesOf(qint32 kind, const slipmodel::DataLayOutItemList& list,
                                      const platform::vb::Array<qint16>& map) const;

    // Whether a record is the title line of the layout's columns, which the layout editor's sample begins with: every
    // field that holds something is the name of the item of its column, two of them at least (one, for a layout of
    // one column).
    bool isTitleLine(const QByteArray& record) const;

    // The title line said, with the setting that passes it over.
    void sayTitleLine(qint64 lineNo);

    // The slip number of a record that begins a slip, as the count finds it: as the fill's header reads it, trimmed
    // and with full-width forms as half-width; "" when the layout reads none.
    QString countedNumberOf(const QByteArray& record, const QString& key) const;

    // "1〜2 行目", or "5 行目" for a single record.
    QString spanName(const RecordSpan& span) const;

    // The first fault of the slip being built among its records.
    void noteSlipFault(const QString& fault);

    // A setter that could not write the record's values (or the layout's fixed values) into the slip: its cause, a
    // fault of the slip.
    void noteWriteFault(const QString& fault, bool fixedValues);

    bool open(const QString& path);

    // "n 行目" of a text file, "n 件目のレコード" of fixed-length records.
    QString recordName(qint64 number) const;

    // After the records of a file: when the reader stopped on a fault instead of the end, the file is closed
    // and the fault reported; true then.
    bool readFailed(const QString& path);

    // The next record that is not blank; false at the end of the file or when the reader fails (a reader that
    // keeps failing would never reach the end of the file; lastReadFault() tells that case). Fixed-length records
    // are read to the file's end, not to a count of records by its length: a line shorter than its record size
    // leaves more records than that count.
    bool next(QByteArray& record);

    // The slip-boundary rule of the file's kind and layout style. Pass 1 splits a style-1 CSV line only up to
    // its mark, and finds where the file's records of a mark begin and end; pass 2 tells by that a record of no
    // mark passed over from one among the slips' records.
    Classified classify(const QByteArray& record, bool counting);

    // What the boxes did not keep of the values of the record just set, with the record's number.
    void takeValueNotes();

    void beginSlip(const QByteArray& record, qint16 fileNo, bool quoteOpen);

    // The slip on the window stored and, with printing on, printed; a slip with a refused line is neither, and
    // the next one takes its place in the buffer. False when the file has changed since it was counted: the slip
    // is then neither stored nor printed, the file is refused from it on and closed.
    bool endSlip(qint32 line);

    // A slip without a detail line, which the batch run would not print.
    void refuseNoLines(const QString& slip);

    // The slip's number (伝票番号) as the data gives it, else as its box holds it, trimmed; empty when the kind has
    // none or it is empty. A failure to read the box is thrown: the slip is then refused, not named without it.
    QString slipNumber();

    // "n 件目の伝票（伝票番号 100001）": how messages name the slip being ended.
    QString slipName(const QString& number) const;

    // The stored slip's numbers against their print fields on the form of the layout's print form type.
    std::optional<slipprinters::BlankedNumber> blankedNumberOf(const slipmodel::ReadDenpyouRecord& stored) const;

    // The record a number of the slip came from: its detail line's, else the footer's or the slip's first.
    qint64 recordOf(const slipprinters::BlankedNumber& blanked) const;

    // A slip refused for a value read: in the batch run a line each, in the window one message for the read
    // (refusedValuesShown).
    void refuseValue(const QString& why);

    // A value of a slip that was read, but not quite as the data gives it (free text cut to its box, a header value
    // of a later line that differs from the slip's): in the batch run an information line each (the slip prints),
    // in the window a part of the read's one message.
    void sayNote(const QString& what);

    // The header-1 and footer items a style-0 line carries (their layout item numbers, and for a CSV file their
    // columns), of the layout's slip kind: every line repeats them, the slip takes the first line's.
    struct HeaderItem {
        qint32 item = 0;
        qint32 column = 0;
    };
    std::vector<HeaderItem> headerItemsOf(qint32 kind, qint32 style, const platform::vb::Array<qint16>& map) const;

    // A header item's value in the line or record just read. A value that cannot be read (a number beyond the
    // amount's range in a field the layout reads as a number) is thrown.
    QString headerValueOf(const HeaderItem& item, const QByteArray& record) const;

    // The header values of a later line of the slip against the first line's: a value that is not empty and is
    // another value (not the same one written otherwise) is said, naming both lines. Items the slip's calculation
    // has filled since the slip began (its totals) are the calculation's. A comparison that cannot be made refuses
    // the slip, with what failed.
    void compareHeader(const QByteArray& record);

public:
    // The window's one message for the slips refused for their values and the values read otherwise than the data
    // gives them, once the read has ended.
    void refusedValuesShown();

private:
    // "n 行目で引用符が…": the first words of a refusal for a line whose quote is never closed.
    QString quoteOpenText(qint64 lineNo) const;

    // The file changed while read: refused from the slip being ended on (all of it when none was stored yet).
    void refuseChanged();

    // The CSV split of the count: a style-1 line with quotes stops after its mark.
    qint32 countGetCount() const { return header_.LayOutStyle == 1 ? 1 : 0; }

    // Splits the last line the count read into the field array when the count ends, or, when the fill of the
    // file follows, leaves it waiting: the fill's first split replaces every field, and splitting a line only to
    // replace it costs a file of one slip as much as a quarter of its reading.
    class LastSplit {
    public:
        explicit LastSplit(ReadRun& read)
            : read_(read) {
            read_.lastCounted_ = QByteArray();
        }
        ~LastSplit() {
            if (read_.lastCounted_.isNull())
                return;
            read_.pendingSplit_ = std::exchange(read_.lastCounted_, QByteArray());
            read_.pendingGetCount_ = read_.countGetCount();
            if (!fillFollows_)
                read_.settleSplit();
        }
        void awaitFill() { fillFollows_ = true; }
        LastSplit(const LastSplit&) = delete;
        LastSplit& operator=(const LastSplit&) = delete;

    private:
        ReadRun& read_;
        bool fillFollows_ = false;
    };

    // The split left waiting, made now.
    void settleSplit();

    // A file refused, with the field array as it would be by then.
    void refuse(const QString& path, const QString& why);

    // A link at the name of a file to read, where a link is not followed: said as the listing says the links it
    // leaves out (in the batch run a line, and the run ends with status 1).
    void refuseLink(const QString& path);

    slipwindow::Form1& form_;
    const bool print_;
    const slipmodel::DataLayOutHeader& header_;
    qint32 printDenpyou_ = 0;
    qint32 keyColumn_ = 0;
    qint32 linesPerSlip_ = 0;    // the detail lines a slip of the layout's form holds
    QString marksFault_;         // why the layout's record marks could not be read (none: empty)
    QString slipFault_;          // the first record of the slip being built that is not as its layout says
    qint64 slipFaultRecord_ = 0; // and its number
    QString previousKey_;
    QByteArray lastCounted_;
    QByteArray pendingSplit_; // the count's last line, not yet split into the field array
    qint32 pendingGetCount_ = 0;
    QString path_;
    qint32 slipOfFile_ = 0; // the slips of the file ended so far, refused ones included
    qint64 badLine_ = 0;    // the first line of the slip being built whose quote is never closed
    struct NoteAt {
        qint64 record = 0;
        ReadValueNote note;
    };
    std::vector<NoteAt> slipNotes_;       // what the boxes did not keep of the slip's values, with their records
    QStringList slipSaid_;                // the slip's header values that differ between its lines
    std::vector<qint64> lineRecords_;     // the record of each detail line of the slip
    qint64 slipRecord_ = 0;               // the record that began the slip
    qint64 footerRecord_ = 0;             // its footer record (layout style 1)
    quint64 slipCalcStart_ = 0;           // the calculation's count of writes when the slip began
    std::vector<HeaderItem> headerItems_; // the header items a style-0 line carries
    HeaderItem slipNumberItem_{-1, -1};   // the slip number's item in a header line (item -1: none)
    QString slipNumberRead_;              // the slip's number as the data gives it
    std::vector<QString> firstHeader_;    // their values in the slip's first line
    SlipPlaces places_;                   // where the file's slips stand, by number
    FooterTotals totals_;                 // the slip's footer totals against its lines' sums
    bool footerPresent_ = false;          // the layout reads footer records
    std::vector<QStringList> titles_;     // the names of the columns, which a title line holds
    struct PassedOver {
        qint64 record = 0;
        QString mark;
    };
    std::vector<PassedOver> passedOver_; // the file's records of no mark of the layout
    struct Marked {
        qint64 firstHeader = 0;          // the file's first header record (0: none)
        qint64 last = 0;                 // its last record of a mark
    } marked_;                           // layout style 1, as the count of the file found them
    QStringList refusedValues_;          // the window's slips refused for their values, for one message
    QStringList notes_;                  // the window's values read otherwise than the data gives them
    platform::io::FileStamp countStamp_; // the file as its count opened it
    bool countedOpen_ = false;           // the count of the file to fill left it open
    platform::ui::LoopPace pace_;
    struct StopPlace {
        QString path; // empty: the stop came between files or while counting
        qint32 at = 0;
        qint32 slips = 0;
    } stoppedIn_;
};

} // namespace dataimport

#pragma once

#include "datafiles/record_source.h"
#include "dataimport/read/footer_totals.h"
#include "dataimport/read/header_check.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "dataimport/read/slip_places.h"
#include "dataimport/read/write_result.h"
#include "slipmodel/slip_records.h"
#include "slipprinters/value_fit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace slipwindow {
class Form1;
}

// One slip at a time, built on the main window from the records its source tells into it, exactly as a keyed slip
// takes its values: the fixed values and the header of the record that begins it, a detail line or a footer from
// each record after, each record's faults, what the boxes did not keep, its header values compared, its footer's
// totals. At its end the slip is whole, or refused in words that name it: what the builder finds is handed back, and
// whoever reads the file says it. The builder is the one part of the read that writes into the window: the sources
// hand it the values of each record, and it stores and prints the slip the window holds.
namespace dataimport {

class SlipShelf;

// A slip that is not read, in words that name its file's record and the slip; `ofValue`: for a value read, which the
// window says only in its message at the read's end (a refusal for the file's records it says at once as well).
struct Refusal {
    QString text;
    bool ofValue = false;
    // The slip's end may have been cut off: a record of it cut by the end of the file, or its footer not come. Where
    // the file ends with it, nothing that came after was there to read.
    bool cut = false;
};

class SlipBuilder {
public:
    SlipBuilder(slipwindow::Form1& form, datafiles::RecordSource& source, const SlipPlaces& places)
        : form_(form)
        , boxes_(form)
        , source_(source)
        , places_(places)
        , header_(source) {}

    // The source's layout read for the slip kind: the form it prints on and the lines it holds.
    void prepare();
    // The fill of the file `path` begins.
    void beginFile(const QString& path);

    // A slip begins with `record` (the file's `fileNo`-th of the read).
    void begin(const datafiles::Record& record, qint16 fileNo);
    // A record of the slip begun: its faults noted, its detail line or footer written into the slip.
    void take(const datafiles::Record& record);

    // The slip ends: its number read, then every check before it is stored. A refusal, or none for a slip that may be
    // stored (and printed).
    std::optional<Refusal> end();
    // Whether the slip has a detail line; refused as the print would refuse it.
    bool hasLines() const { return !records_.lines.empty(); }
    Refusal withoutLines() const;
    // The layout's blank-line texts into the slip's first free line: what the boxes did not keep of them into `notes`;
    // a refusal of the slip when they could not be written.
    std::optional<Refusal> fillBlankLines(std::vector<ReadValueNote>& notes);
    // The slip on the window stored on the shelf into slot `slot`, then checked against its print fields on the form;
    // a refusal of the slip when it could not be stored, or has a number its field would print blank.
    std::optional<Refusal> store(SlipShelf& shelf, qint32 slot);
    // The slip on the window printed; messages about it name its file and its place there. False when the print did
    // not print it (and said why).
    bool print();
    // The last print returned false, but its print server may have printed it (it left the job unanswered).
    bool printMayHavePrinted() const;
    // What is said of a slip that is read: values read otherwise than the data gives them (`blankLines`: those of
    // the blank-line texts), header values that differ between its lines, its number in a file read before.
    QStringList notes(const std::vector<ReadValueNote>& blankLines) const;
    // How messages about the slip being printed name it: its file and its place there.
    QString printingName() const;

    // The number of the slip begun last as the data gives it, trimmed ("" when none).
    const QString& number() const { return header_.number(); }

    // The slips of the file ended so far, refused ones included, and the name of the last of them.
    qint32 slipsOfFile() const { return place_.slipsOfFile; }
    const QString& lastSlipName() const { return place_.slip; }
    // Whether the data ends each slip itself, with its footer record: nothing that comes after it can be more of it.
    bool endsAtFooter() const { return source_.slipsEndAtFooter(); }
    // Whether the slip begun last has been ended so, by its footer.
    bool endedByFooter() const { return endsAtFooter() && records_.footer != 0; }
    // Records of NUL bytes alone (`records`, as messages name them, from record `first` on) inside the slip begun last,
    // after it before the next record, or after it to the end of the file: where its own records should be, or may
    // be. The slip is refused for the first of them, unless a record of it before them is refused first.
    enum class NulSide { Inside, After, ToFileEnd };
    void noteNulRun(const QString& records, qint64 first, NulSide side);
    // What stood before the slip begun last may hold its first lines (`before`: a sentence naming it), holds them, or
    // is a line whose rest the slip is: the slip is refused for it.
    enum class LostStart { MayHoldLines, HoldsLines, RestOfLine };
    void noteLostStart(const QString& before, LostStart how);
    // Record `at` of the slip begun last ended before its line did (`words` after its name): the slip is refused.
    void noteSplitLine(qint64 at, const QString& words);

    // The window's stop button was pressed.
    bool stopPressed() const;

private:
    // The record a note or a fault was found in.
    struct NoteAt {
        qint64 record = 0;
        ReadValueNote note;
    };
    // The first fault of the slip's records.
    struct Fault {
        QString text; // in words that follow the record's name
        qint64 record = 0;
        qint64 quoteLine = 0;  // the first line of the slip whose quote is never closed (0: none)
        qint64 cutLine = 0;    // a record cut by the end of the file before it tells its slip (0: none)
        QString cutLineWords;  // ... or whose key NUL bytes took: what it is (its fault's words)
        bool cutByEnd = false; // the record of `text` is cut by the end of the file
        bool nulTail = false;  // the record of `text` ends with NUL bytes where its fields should be
        QString lostSlip;      // the slip number the faulty record holds, of no mark (the header of a slip lost)
        std::optional<QString> joinedHeader; // the slip number of a header after the faulty record in its line
        QString nulRun; // NUL records where the slip's own records should be (their name; "": none)
        qint64 nulRunFirst = 0;
        NulSide nulSide = NulSide::Inside;
        QString lostStart; // what stood before the slip and may hold its first lines ("": nothing)
        LostStart lostStartHow = LostStart::MayHoldLines;
        qint64 splitLine = 0; // a record of the slip that its line end cut before its line ended (0: none)
        QString splitWords;
    };
    // Where the slip's records stand in the file.
    struct Records {
        qint64 first = 0;          // the record that began the slip
        qint64 last = 0;           // its last record
        qint64 footer = 0;         // its footer record
        std::vector<qint64> lines; // the record of each detail line
    };
    struct Layout {
        qint32 printDenpyou = 0;
        qint32 linesPerSlip = 0;    // the detail lines a slip of the layout's form holds
        bool footerPresent = false; // the layout reads footer records
    };
    struct Place {
        QString path;
        qint32 slipsOfFile = 0;
        QString slip; // the name of the slip ended last
    };

    // The checks of end(), in their order: a slip not whole as it stands in the file (what stood before it may hold its
    // first lines, a record of it cut or its key lost, a line of it split, NUL records where its own should be); a slip
    // whose lines stand in more than one place; a record of it not as its layout says, or its footer missing; a value
    // its box would not keep, or a total its lines do not add up to.
    std::optional<Refusal> notWhole(const Fault& fault, const QString& slip, const QString& shownNumber) const;
    std::optional<Refusal> inParts(const QString& slip) const;
    std::optional<Refusal> ofRecords(const Fault& fault, const QString& slip) const;
    std::optional<Refusal> ofValues() const;
    // What the boxes did not keep of the values a setter wrote, with the record's number; false when it failed.
    bool takeNotes(WriteResult& result, qint64 at);
    // The numbers a detail line's record gave that the calculation fills, held against what it made of the line.
    void heldAgainstCalculation(const std::vector<SentNumber>& sent, qint64 at);
    // The first fault of the slip among its records.
    void noteFault(const QString& fault, qint64 at);
    // A setter that could not write the record's values (or the layout's fixed values) into the slip.
    void noteWriteFault(const QString& cause, bool fixedValues, qint64 at);
    // A footer record that the slip cannot take, in words that follow the record's name; "" when it can.
    QString footerFault() const;
    // The slip's number (伝票番号) as the data gives it, else as its box holds it, trimmed; empty when the kind has
    // none or it is empty. A failure to read the box is thrown: the slip is then refused, not named without it.
    QString slipNumber();
    // The header of a record that begins a slip (and its footer, where every line carries it).
    WriteResult writeHead(const datafiles::Record& record);
    // The print form type of the slip being built, the layout's, shown on the window the kind switch has turned. Why
    // it could not be set; "" when it was.
    QString setPrintForm();
    // The slip as stored, checked against its print fields on the form: a number its field would print blank.
    std::optional<Refusal> storedFault(const slipmodel::ReadDenpyouRecord& stored) const;
    // The slip's next detail line (from 1).
    qint32 nextLine() const { return qint32(records_.lines.size()) + 1; }
    // The record a number of the stored slip came from: its detail line's, else the footer's or the slip's first.
    qint64 recordOf(const slipprinters::BlankedNumber& blanked) const;
    QString nameOf(qint64 record) const { return source_.recordName(record); }
    // The slip number a record of no mark holds where a header holds it, when it has the form of the slip's own number
    // and is another; "" otherwise.
    QString lostSlipNumber(const datafiles::Record& record) const;
    Refusal refusedFor(qint64 record, const QString& fault, bool ofValue = false) const;
    // Where the parts of one slip number (`places`, named `names`) were told apart by slip keys that differ, which
    // parts have which key, in words; "" where their keys are one.
    QString keysApart(const std::vector<RecordSpan>& places, const QStringList& names) const;

    slipwindow::Form1& form_;
    SlipBoxes boxes_;
    datafiles::RecordSource& source_;
    const SlipPlaces& places_;
    Layout layout_;
    HeaderCheck header_;
    FooterTotals totals_;
    Fault fault_;
    Records records_;
    std::vector<NoteAt> notes_; // what the boxes did not keep of the slip's values, with their records
    QStringList said_;          // the slip's header values that differ between its lines
    Place place_;
};

} // namespace dataimport

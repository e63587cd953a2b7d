#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// Every message of the data read, each one template with its arguments (%1, %2, ...), written once: a message a user
// reports is found here with one search. Where a message names a record or a slip, the argument is the name the
// record source and the slip builder give it ("3 行目", "5 件目のレコード", "2 件目の伝票（伝票番号 100001）").
// A fault of a record is said in words that follow the record's name ("は最初のヘッダー「HD」より前の明細です。"):
// those words are the argument of the sentence that refuses the record or its slip.
namespace datafiles::texts {

// ---- Names ----
QString lineName(qint64 number);                         // "3 行目"
QString recordName(qint64 number);                       // "3 件目のレコード"
QString spanName(qint64 first, const QString& lastName); // "1〜2 行目"
QString slipName(qint32 slipOfFile,
                 const QString& number); // "2 件目の伝票（伝票番号 100001）", without a number "2 件目の伝票"
QString slipPlace(const QString& file, qint32 slip);                // "<file> の 3 件目の伝票"
QString printingSlipName(const QString& file, const QString& slip); // "<file> の 2 件目の伝票（…）"
QString progressCounting(qint32 slips);                             // "データ読み込み中(12)"
QString progressReading(qint32 slip, qint32 slips);                 // "データ読み込み中(3/12)"

// ---- A file not read, or not to its end ----
QString fileMessage(const QString& why, const QString& file); // the reason, then the file on a line of its own
QString marksUnread(const QString& cause);
QString utf8ByteOrderMark();
// A file whose lines of other than ASCII are all UTF-8 (`record` the first); a line of UTF-8 in a Shift-JIS file.
QString utf8File(const QString& record);
QString utf8Record();
// A field of UTF-8 text in a Shift-JIS line: its column, or (`byte`) the byte a fixed-length field begins at.
QString utf8Field(bool byte, qint32 at);
QString notShiftJis(const QString& record);
QString noSlips();
// No slip, as the leading lines (or records) that setting `skip` of the layout passes over were all the file held
// (`lines` of them, or records where `records` counts them).
QString noSlipsSkipped(bool recordsSetting, qint64 skip, qint64 lines, bool records);
// No slip, as the file held nothing but lines or records of NUL bytes (`records`: "1〜3 行目").
QString onlyNulRecords(const QString& records);
QString noSlipsForLayout();
QString layoutReadsNoRecords(); // a file form or layout style no record source reads
QString fileNotFound();
QString fileInUse();
QString fileNotOpened();                        // no right to read it, or no file
QString fileNotOpenedFor(const QString& cause); // the cause the open met, in words
QString fileNotOpenedOther();
QString lineTooLong(const QString& record, qsizetype bytes);
QString fileNotRead();
QString changedWhileRead(qint32 slip);
QString stillBeingWritten(qint64 settleMs); // its size or time changed within the settle time
// Its size or time changed after its slips were counted, found once the read was done with it: the slips counted up to
// the last of them (`lastSlip`, as slipName names it), how many of them were printed (`printing`) or read, and that
// what came after was not read. `lastMayGoOn`: the last slip was printed (or read) and nothing in the data ends it (no
// footer), so what came after may be more of its lines. `mayHave`: of the slips not printed, those a print server may
// have printed (it did not answer), said apart, as is a last slip of them (`lastMayHave`).
QString changedAfterCount(bool printing, qint32 counted, const QString& lastSlip, qint32 done, qint32 mayHave,
                          bool lastMayGoOn, bool lastMayHave);
QString linkLine(const QString& file);   // the batch run's line
QString linkWindow(const QString& file); // the window's message

// ---- A record or a slip refused ----
QString recordNotRead(const QString& record, const QString& fault);
QString recordsNotRead(const QString& records, const QString& fault); // records named together ("2〜7 行目、9 行目")
// The leading lines (or records) that setting `skip` of the layout passes over held header `header` at `record`: set
// to `reads`, the read begins with it.
QString headerSkipped(bool records, qint64 skip, const QString& record, const QString& header, qint64 reads);
QString slipNotRead(const QString& record, const QString& fault, const QString& slip);
QString quoteOpenLine(const QString& record);
QString quoteOpenSlip(const QString& record, const QString& slip);
QString lostDetailsAfter(const QString& number); // a record of no mark that holds a slip number: its slip too
QString slipNumberUnread(const QString& record, const QString& slip, const QString& cause);
// `keysDiffer`: what tells the parts apart where their slip keys differ (slipKeysDiffer), else "".
QString slipApart(const QString& places, const QString& number, qsizetype count, const QString& record,
                  const QString& slip, const QString& keysDiffer = QString());
// The parts of one slip number whose slip key (the item `title`) differs from the others' (`usual`): `parts` names
// each with its key ("2 行目は「E0001235」").
QString slipKeysDiffer(const QString& title, const QString& parts, const QString& usual);
QString slipKeyOfPart(const QString& part, const QString& key); // one entry of `parts`
QString slipWithoutLines(const QString& record, const QString& slip);
// A record cut by the end of the file before it tells its slip, and the slip before it, which it may continue.
QString cutLineSlip(const QString& record, const QString& number, const QString& firstRecord, const QString& slip);
// A record whose NUL bytes (`words`: nulTail) took its slip key: it tells no slip, and the slip before it may go on
// into it.
QString nulKeyLineSlip(const QString& record, const QString& words, const QString& number, const QString& firstRecord,
                       const QString& slip);
// Records of NUL bytes alone (`records`: "3 行目", "3〜5 件目のレコード") inside a slip.
QString nulInSlip(const QString& records, const QString& slip);
// What stood where a slip may go on or may have begun, as a sentence of its own: records of NUL bytes alone (to the
// end of the file: `toFileEnd`), a record whose slip key NUL bytes took (`words`: nulTail), lines the leading lines
// setting `skip` of the layout passed over that hold the slip's key `key` (its item `title`).
QString nulRunSentence(const QString& records, bool toFileEnd);
QString nulKeySentence(const QString& record, const QString& words);
QString skippedSentence(const QString& records, bool recordsSetting, qint64 skip, const QString& title,
                        const QString& key);
// The slip (`number`, `firstRecord` its first record, `slip` its name) may go on into what `before` says stood after
// it, or may have begun in what stood before it, and is refused.
QString slipMayGoOn(const QString& before, const QString& number, const QString& firstRecord, const QString& slip);
QString slipMayBeginBefore(const QString& before, const QString& number, const QString& firstRecord,
                           const QString& slip);
// ... and whose lines `before` says stood before it, lost to it.
QString slipLinesLost(const QString& before, const QString& firstRecord, const QString& slip);
// ... and which is the rest of the line `before` says was cut.
QString slipIsRestOfLine(const QString& before, const QString& firstRecord, const QString& slip);
// A record's fault as a sentence of its own.
QString recordSentence(const QString& record, const QString& words);
// A line (`words`: lineLongerThanFields) whose more after its fields holds the slip key `key` (its item `title`) of
// the slip after it.
QString joinedLineSentence(const QString& record, const QString& words, const QString& title, const QString& key);
// The leading lines that setting `skip` of the layout passed over hold slips' data, named in `list`.
QString skippedData(bool records, bool recordsSetting, qint64 skip, const QString& list);
QString skippedDataEntry(const QString& records, const QString& number); // "1〜2 行目（伝票番号 100001）"
// Runs of NUL records where a slip may have stood (`list` names them: "3 行目、7〜9 行目"), and runs too short for
// the smallest slip of `smallest` bytes. `records`: named as records, else as lines.
QString nulRunsBetween(bool records, const QString& list);
QString nulRunsWithoutRoom(bool records, qint64 smallest, const QString& list);
QString slipNotStored(const QString& record, const QString& slip, const QString& cause);
QString blankLinesNotWritten(const QString& record, const QString& slip, qint32 line, const QString& cause);

// ---- What a record is not (words that follow its name) ----
QString markUnknown(const QString& mark, const QString& header, const QString& detail, const QString& footer);
QString shortAtFileEnd(qint64 found, int expected);
QString shortAtLineEnd(qint64 found, int expected);
QString noLineEndToFileEnd(int expected, qint64 found);
QString noLineEndToNextLine(int expected, qint64 found);
QString inLongLine(const QString& record);
// What a line that went on past `record` holds after its last whole record: `found` bytes of a record of `expected`.
QString restOfLongLine(const QString& record, qint64 found, int expected);
QString shiftedByNul(int shift, qint64 found); // its line began with `shift` NUL bytes, `found` bytes to its end
// The NUL bytes a record ends with, from byte `from` to the end of the record (of its line: `line`; of the file:
// `toFileEnd`), over the items from `firstItem` on (`items` of them): data not yet written, or lost.
QString nulTail(qint64 from, bool line, bool toFileEnd, const QString& firstItem, qsizetype items);
// A line of fixed-length records (one a line) that the end of the file cut before the last byte the layout reads.
QString lineCutByFileEnd(qint64 bytes, qint32 last);
// A line of `bytes` that holds `after` past the last byte the layout reads from it (`last`).
QString lineLongerThanFields(qint64 bytes, qint32 last, const QString& after);
QString halfCharacterAtEnd();
QString fileEndsInLine(qint64 fields, qint64 read); // a CSV line cut by the end of the file
QString fileEndsInCharacter();                      // ... inside a double-byte character
// A CSV line that ended after the value `value` of item `title`, and `next` goes on with the rest of it.
QString lineEndsInValue(const QString& title, const QString& value, const QString& next);
// A NUL in field `column` (from 0) of a CSV line, which no item of the line's block takes from it, shown as `value`.
// A record without line ends whose key (`byKey`) or mark does not read, in a file of no whole number of records of
// `size` bytes; the words that refuse the rest of the file from that record on.
QString recordsOffPlace(bool byKey, qint32 size);
QString recordsOffFrom(const QString& record);
// A CSV line of more fields than the file's other lines ("は項目が 83 個あり、…").
QString moreFieldsThanLines(qint32 fields, qint32 usual);
// After a refusal: what followed the record's own fields in its line was a header of slip number `number`.
QString joinedHeaderAfter(const QString& number);
QString nulInColumn(qint32 column, const QString& value);
// A NUL after the line's last field that a layout can read (column `lastColumn`).
QString nulPastColumns(qint32 lastColumn);
// Detail or footer records, or both, before the file's first header.
QString beforeFirstHeader(const QString& header, bool details, bool footers);
QString footerNotRead();
QString secondFooter(const QString& firstFooter);
QString footerMissing(const QString& footer); // after the last record of a slip that has no footer
QString tooManyLines(qint32 line, qint32 lines);
QString headerUnread(const QString& cause);
QString fixedValuesNotWritten(const QString& cause);
QString printFormNotSet(const QString& cause);
QString subTypeNotWritten(const QString& digit); // the cause of printFormNotSet
QString valuesNotWritten(const QString& cause);
QString slipNumberDiffers(const QString& title, const QString& value, const QString& firstRecord, const QString& first);
QString headerNotCompared(const QString& item, const QString& firstRecord, const QString& cause);
QString ofValue(const QString& valueWords); // "の" + a value's words, after a record's name

// ---- A value read ----
QString valueWords(const QString& title, const QString& value, const QString& fault); // "「数量」の値「3X」は…"
QString valueCut(const QString& title, const QString& value, const QString& kept);
QString noCharacterBytes(const QString& bytes); // "F0 9F 8D 8E"
// A date whose year printed as two digits ("46") reads as another century's year ("2046").
QString twoDigitYearWords(const QString& printed, const QString& readAs);
QString strayQuoteWords();
QString endedByLineWords(); // a number or date whose field the record's line ended inside
// A number or date whose field NUL bytes took from inside it to the record's end.
QString endedByNulWords();
QString endedBeforeFieldWords(); // a number or date whose field the record's line ended before
QString calculatedDiffers(const QString& calculated, const QString& how);
QString calculationWords(const QString& operands, qint16 decimals); // "数量 × 単価、小数点以下を四捨五入"
QString startsInCharacter();
QString endsInCharacter();
QString footerTotalDiffers(const QString& title, const QString& value, const QString& sum);
QString totalsDiffer(const QString& differing); // the footer's totals, joined, then "異なります。"
QString valueUnjudged(const QString& cause);

// ---- Said, and the slip read all the same ----
QString valueNote(const QString& record, const QString& valueWords);
QString blankLineCut(const QString& slip, qint32 line, const QString& valueWords);
QString headerDiffers(const QString& record, const QString& title, const QString& value, const QString& firstRecord,
                      const QString& first);
QString earlierFile(const QString& record, const QString& slip, const QString& file, bool earlierRead);
QString titleLine(const QString& record, qint64 lineNo);
QString passedOver(bool records, const QString& header, const QString& detail, const QString& footer,
                   const QString& list);
QString passedOverEntry(const QString& record, const QString& mark);
QString passedOverMore(qsizetype more);
QString paddingPassedOver(qint64 bytes, const QString& shown); // "1A 0D 0A"

// ---- The window's messages at the end of a read ----
QString windowEntry(const QString& file, const QString& text);
QString windowRefusedSlips(qsizetype count, bool forValues); // `forValues`: every slip refused for a value
QString windowNotes(qsizetype count);
QString windowMore(qsizetype more);
QString readStopped(qint32 slips);
QString readStoppedIn(qint32 slips, qint32 fileSlips, qint32 at, const QString& file);
QString readEnded(bool printing, const QString& cause);

} // namespace datafiles::texts

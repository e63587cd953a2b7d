/*
 * Builds the Japanese texts that a read of data files shows. These are names of lines, records,
 * spans and slips; progress captions; sentences for a file, record or slip not read; notes on
 * values read otherwise than the data gives them; and the window's summary at the end. Names are
 * made first and passed into the sentences. Many texts are fragments that begin with a particle
 * such as は or の, so they read on only when placed straight after a record name. Each text is
 * filled by a single QString::arg call, and the values go in in one pass, so a % inside a file
 * name or a value is not taken for a placeholder.
 */
#include "datafiles/read_texts.h"

namespace datafiles::texts {

using namespace Qt::StringLiterals;

namespace {

// Gives plain decimal digits with no grouping, for the counts and byte positions in these texts;
// int and qint32 arguments widen to qint64.
QString number(qint64 n) {
    return QString::number(n);
}

// What records of NUL bytes alone are, after their name.
QString nulWords() {
    // Begins with the particle は, so it follows a record or span name directly, as in
    // onlyNulRecords, nulInSlip and nulRunsBetween.
    return u"は、NUL 文字（0x00）のほかに何も書かれていません（データがまだ書き込まれていないか、失われています）。"_s;
}

} // namespace

// ---- Names ----

QString lineName(qint64 n) {
    // Example: 12 gives "12 行目".
    return u"%1 行目"_s.arg(number(n));
}

QString recordName(qint64 n) {
    return u"%1 件目のレコード"_s.arg(number(n));
}

// The first end is a bare number and the last a full name, so the unit is said only once:
// spanName(3, lineName(5)) gives "3〜5 行目".
QString spanName(qint64 first, const QString& lastName) {
    return u"%1〜%2"_s.arg(number(first), lastName);
}

// An empty slip number leaves out the parenthesis: (2, "") gives "2 件目の伝票", and (2, "A01") gives
// "2 件目の伝票（伝票番号 A01）".
QString slipName(qint32 slipOfFile, const QString& number) {
    if (number.isEmpty())
        return u"%1 件目の伝票"_s.arg(QString::number(slipOfFile));
    return u"%1 件目の伝票（伝票番号 %2）"_s.arg(QString::number(slipOfFile), number);
}

QString slipPlace(const QString& file, qint32 slip) {
    return u"%1 の %2 件目の伝票"_s.arg(file, QString::number(slip));
}

QString printingSlipName(const QString& file, const QString& slip) {
    return u"%1 の %2"_s.arg(file, slip);
}

QString progressCounting(qint32 slips) {
    return u"データ読み込み中(%1)"_s.arg(QString::number(slips));
}

// Shows the slip reached out of the slips counted: (3, 10) gives "データ読み込み中(3/10)".
QString progressReading(qint32 slip, qint32 slips) {
    return u"データ読み込み中(%1/%2)"_s.arg(QString::number(slip), QString::number(slips));
}

// ---- A file not read, or not to its end ----

QString fileMessage(const QString& why, const QString& file) {
    // The reason comes first, and the file follows on its own line after CRLF.
    return u"%1\r\n%2"_s.arg(why, file);
}

QString marksUnread(const QString& cause) {
    return u"データレイアウトの区分を読めないため、データファイルを読み込みません（%1）。"_s.arg(cause);
}

QString utf8ByteOrderMark() {
    return u"データファイルが Shift-JIS ではありません（UTF-8 の BOM があります）。"_s;
}

QString utf8File(const QString& record) {
    return u"データファイルが Shift-JIS ではありません（UTF-8 で書かれています。%1 など）。"_s.arg(record);
}

QString utf8Record() {
    return u"は UTF-8 で書かれていて、Shift-JIS ではありません（Shift-JIS として読むと別の文字になります）。"_s;
}

// `byte` chooses between an item named by the byte it starts at and a column's value named by its
// number. The arg call fills only the first literal; the shared tail is joined on after it.
QString utf8Field(bool byte, qint32 at) {
    return (byte ? u"の %1 バイト目からの項目は"_s : u"の列 %1 の値は"_s).arg(number(at)) +
           u" UTF-8 で書かれていて、Shift-JIS ではありません（Shift-JIS として読むと別の文字になります）。"_s;
}

QString notShiftJis(const QString& record) {
    return u"データファイルが Shift-JIS ではありません（%1）。"_s.arg(record);
}

QString noSlips() {
    return u"データファイルに伝票が見つかりません。"_s;
}

QString noSlipsSkipped(bool recordsSetting, qint64 skip, qint64 lines, bool records) {
    return u"データファイルに伝票が見つかりません。読込データ設定の「先頭読み飛ばし%1数」が %2 のため、ファイルの %3 %4"_s
           u"すべてを読み飛ばしました。"_s.arg(recordsSetting ? u"レコード"_s : u"行"_s, number(skip), number(lines),
                                               records ? u"件のレコード"_s : u"行"_s);
}

// `records` runs straight into nulWords, which opens with は.
QString onlyNulRecords(const QString& records) {
    return u"データファイルの %1%2データファイルに伝票が見つかりません。"_s.arg(records, nulWords());
}

QString noSlipsForLayout() {
    return u"データファイルに伝票が見つかりません。データレイアウトがこのファイルに合っているか確かめて下さい。"_s;
}

QString layoutReadsNoRecords() {
    return u"データレイアウトのファイルの種類または形式が読み込めるものではないため、データファイルを読み込みません。"_s;
}

QString fileNotFound() {
    return u"データファイルが見つかりません。"_s;
}

QString fileInUse() {
    return u"データファイルはほかのプログラムが使用中です。"_s;
}

QString fileNotOpened() {
    return u"データファイルを開けません（読み取りが許可されていないか、ファイルではありません）。"_s;
}

QString fileNotOpenedFor(const QString& cause) {
    return u"データファイルを開けません（%1）。"_s.arg(cause);
}

QString fileNotOpenedOther() {
    return u"データファイルを開けません。"_s;
}

// `record` is joined to が with no space between, so it must be a full name such as recordName's.
// `bytes` is the length that the line exceeds.
QString lineTooLong(const QString& record, qsizetype bytes) {
    return u"データファイルの %1が長すぎます（%2 バイトを超えています）。"_s.arg(record, number(bytes));
}

QString fileNotRead() {
    return u"データファイルを読み込めません（ほかのプログラムが使用中か、読み取りに失敗しました）。"_s;
}

QString changedWhileRead(qint32 slip) {
    return u"データファイルが読み込み中に変更されました。%1 件目の伝票から後は読み込みません。"_s.arg(
        QString::number(slip));
}

// The seconds come from QString::number on a double: 1500 ms gives "1.5", and 2000 ms gives "2".
QString stillBeingWritten(qint64 settleMs) {
    return u"データファイルはまだ書き込み中です（%1 秒待つあいだに大きさか更新日時が変わりました）。今は読み込みません。"_s
        .arg(QString::number(double(settleMs) / 1000));
}

namespace {

// Picks the clause about the last slip counted. When printing and that slip may have been printed,
// it says the slip is partial even if printed. When printing alone, it says the slip was partly
// printed. Otherwise it says the slip was partly read. `lastSlip` sits right before の続き.
QString lastSlipGoesOn(bool printing, bool mayHave, const QString& lastSlip) {
    if (printing && mayHave)
        return u"書き込まれた分が %1の続きであれば、その伝票は、印刷されていても一部だけです。"_s.arg(lastSlip);
    if (printing)
        return u"書き込まれた分が %1の続きであれば、その伝票は一部だけ印刷されています。"_s.arg(lastSlip);
    return u"書き込まれた分が %1の続きであれば、その伝票は一部だけ読み込まれています。"_s.arg(lastSlip);
}

} // namespace

QString changedAfterCount(bool printing, qint32 counted, const QString& lastSlip, qint32 done, qint32 mayHave,
                          bool lastMayGoOn, bool lastMayHave) {
    // Empty when the last slip cannot go on, so the final placeholder below then adds nothing.
    const QString goesOn = lastMayGoOn ? lastSlipGoesOn(printing, lastMayHave, lastSlip) : QString();
    // When printing and some slips' print state is unknown, the text gives four numbers: counted,
    // printed, and unknown counts.
    if (printing && mayHave > 0)
        return u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた伝票は %1まで"_s
               u"の %2 件で、そのうち印刷したのは %3 件、印刷されたかどうか分からないのは %4 件です。その後に書き込"_s
               u"まれた分は読み込んでいません。%5"_s.arg(lastSlip, number(counted), number(done), number(mayHave),
                                                         goesOn);
    // When printing with no unknown slips, it gives the counted and printed counts only.
    if (printing)
        return u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた伝票は %1まで"_s
               u"の %2 件で、そのうち印刷したのは %3 件です。その後に書き込まれた分は読み込んでいません。%4"_s.arg(
                   lastSlip, number(counted), number(done), goesOn);
    // When reading, it gives the counted and read counts.
    return u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた伝票は %1まで"_s
           u"の %2 件で、そのうち読み込んだのは %3 件です。その後に書き込まれた分は読み込んでいません。%4"_s.arg(
               lastSlip, number(counted), number(done), goesOn);
}

QString linkLine(const QString& file) {
    return u"リンクのため読み込みません: %1"_s.arg(file);
}

QString linkWindow(const QString& file) {
    return u"次のファイルはリンクのため読み込みません。\r\n%1"_s.arg(file);
}

// ---- A record or a slip refused ----

QString recordNotRead(const QString& record, const QString& fault) {
    // `fault` is a fragment that begins with a particle, such as markUnknown's, and is placed
    // right after the record name.
    return u"データファイルの %1%2この行は読み込みません。"_s.arg(record, fault);
}

QString recordsNotRead(const QString& records, const QString& fault) {
    return u"データファイルの %1%2これらの行は読み込みません。"_s.arg(records, fault);
}

// The placeholders take, in order: the setting's unit (records or lines), the skip count, the
// header's name, the record's name, and the count that would make the read start at that header.
QString headerSkipped(bool records, qint64 skip, const QString& record, const QString& header, qint64 reads) {
    return u"読込データ設定の「先頭読み飛ばし%1数」が %2 のため、ヘッダー「%3」の %4を読み飛ばしています（%5 に"
           u"すると、そこから読み込みます）。"_s.arg(records ? u"レコード"_s : u"行"_s, number(skip), header, record,
                                                     number(reads));
}

// Like recordNotRead, but the whole slip holding the line is refused; `slip` is a name such as
// slipName's.
QString slipNotRead(const QString& record, const QString& fault, const QString& slip) {
    return u"データファイルの %1%2この行を含む %3は読み込みません。"_s.arg(record, fault, slip);
}

QString quoteOpenLine(const QString& record) {
    return u"データファイルの %1で引用符（\"）が閉じていません。この行は読み込みません。"_s.arg(record);
}

QString quoteOpenSlip(const QString& record, const QString& slip) {
    return u"データファイルの %1で引用符（\"）が閉じていません。この行を含む %2は読み込みません。"_s.arg(record, slip);
}

// A sentence that can follow another: if this line is the header of slip number `number`, that
// slip is not read either.
QString lostDetailsAfter(const QString& number) {
    return u"この行が伝票番号 %1 の伝票のヘッダーなら、その伝票も読み込みません。"_s.arg(number);
}

QString slipNumberUnread(const QString& record, const QString& slip, const QString& cause) {
    return u"データファイルの %1からの %2は、伝票番号を読めないため読み込みません（%3）。"_s.arg(record, slip, cause);
}

// The parameter `number` hides this file's helper, so the count goes through texts::number.
// `keysDiffer`, which may be empty or a slipKeysDiffer sentence, goes between the two sentences.
QString slipApart(const QString& places, const QString& number, qsizetype count, const QString& record,
                  const QString& slip, const QString& keysDiffer) {
    return u"データファイルの %1は同じ伝票番号 %2 の伝票の行ですが、ファイルの %3 か所に分かれているため、"
           u"1 つの伝票として読めません。%4%5からの %6は読み込みません。"_s.arg(places, number, texts::number(count),
                                                                                keysDiffer, record, slip);
}

// `parts` names the records together with their keys, as built from slipKeyOfPart pieces of the
// form "<part>は「key」".
QString slipKeysDiffer(const QString& title, const QString& parts, const QString& usual) {
    return u"伝票を区切る「%1」の値が、%2で、ほかの行の「%3」と異なります。"_s.arg(title, parts, usual);
}

QString slipKeyOfPart(const QString& part, const QString& key) {
    return u"%1は「%2」"_s.arg(part, key);
}

QString slipWithoutLines(const QString& record, const QString& slip) {
    return u"データファイルの %1からの %2は読み込みません。明細行が入力されていません。"_s.arg(record, slip);
}

// For a line cut short by the file's end. `number` is the slip number that may go on in the cut
// line. Both the slip from `firstRecord` and the line itself are refused.
QString cutLineSlip(const QString& record, const QString& number, const QString& firstRecord, const QString& slip) {
    return u"データファイルの %1は途中でファイルが終わっていて、どの伝票の行かを読めません（ほかのプログラムがまだ"
           u"書き込み中ではありませんか）。%2 は切れた行に続いているかもしれません。%3からの %4も、この行も読み込み"
           u"ません。"_s.arg(record, number, firstRecord, slip);
}

// Like cutLineSlip, but for a line whose key can't be read; `words` is the fragment saying why,
// placed right after the record.
QString nulKeyLineSlip(const QString& record, const QString& words, const QString& number, const QString& firstRecord,
                       const QString& slip) {
    return u"データファイルの %1%2どの伝票の行かを読めません。%3 はこの行に続いているかもしれません。%4からの %5も、"
           u"この行も読み込みません。"_s.arg(record, words, number, firstRecord, slip);
}

QString nulInSlip(const QString& records, const QString& slip) {
    return u"データファイルの %1%2%3の途中にあるため、この伝票は読み込みません。"_s.arg(records, nulWords(), slip);
}

// `toFileEnd` inserts "からファイルの終わりまで" between the names and nulWords.
QString nulRunSentence(const QString& records, bool toFileEnd) {
    return u"データファイルの %1%2%3"_s.arg(records, toFileEnd ? u"からファイルの終わりまで"_s : QString(), nulWords());
}

QString nulKeySentence(const QString& record, const QString& words) {
    return u"データファイルの %1%2どの伝票の行かを読めません。"_s.arg(record, words);
}

// For lines dropped by the skip setting that still carry the same key value as this slip;
// `recordsSetting` picks the setting's name.
QString skippedSentence(const QString& records, bool recordsSetting, qint64 skip, const QString& title,
                        const QString& key) {
    return u"データファイルの %1は、読込データ設定の「先頭読み飛ばし%2数」が %3 のため読み飛ばしましたが、この伝票と"
           u"同じ「%4」の値「%5」の行です。"_s.arg(records, recordsSetting ? u"レコード"_s : u"行"_s, number(skip),
                                                   title, key);
}

// `before` is put first unchanged. This text, and the three after it, add what that means for the
// slip from `firstRecord`: it may go on there, may have begun there, has lost that line, or is
// that line's rest.
QString slipMayGoOn(const QString& before, const QString& number, const QString& firstRecord, const QString& slip) {
    return u"%1%2 はそこに続いているかもしれません。%3からの %4は読み込みません。"_s.arg(before, number, firstRecord,
                                                                                         slip);
}

QString slipMayBeginBefore(const QString& before, const QString& number, const QString& firstRecord,
                           const QString& slip) {
    return u"%1%2 はそこから始まっていたかもしれません。%3からの %4は読み込みません。"_s.arg(before, number,
                                                                                             firstRecord, slip);
}

QString slipLinesLost(const QString& before, const QString& firstRecord, const QString& slip) {
    return u"%1%2からの %3は、その行が欠けているため読み込みません。"_s.arg(before, firstRecord, slip);
}

QString slipIsRestOfLine(const QString& before, const QString& firstRecord, const QString& slip) {
    return u"%1%2からの %3は、その行の続きのため読み込みません。"_s.arg(before, firstRecord, slip);
}

QString recordSentence(const QString& record, const QString& words) {
    return u"データファイルの %1%2"_s.arg(record, words);
}

// For a line holding two parts: its back part has the same key value as this slip.
QString joinedLineSentence(const QString& record, const QString& words, const QString& title, const QString& key) {
    return u"データファイルの %1%2後ろの部分は、この伝票と同じ「%3」の値「%4」の行です。"_s.arg(record, words, title,
                                                                                                key);
}

// `records` names the unit of the list and `recordsSetting` names the setting. `list` holds
// skippedDataEntry items.
QString skippedData(bool records, bool recordsSetting, qint64 skip, const QString& list) {
    return u"データファイルの次の%1は、読込データ設定の「先頭読み飛ばし%2数」が %3 のため読み飛ばしましたが、伝票の"
           u"データです。そこにあった伝票は読み込んでいません: %4。"_s.arg(
               records ? u"レコード"_s : u"行"_s, recordsSetting ? u"レコード"_s : u"行"_s, number(skip), list);
}

// A slip with no number is named by its records alone.
QString skippedDataEntry(const QString& records, const QString& number) {
    return number.isEmpty() ? records : u"%1（伝票番号 %2）"_s.arg(records, number);
}

QString nulRunsBetween(bool records, const QString& list) {
    return u"データファイルの次の%1%2そこにあった伝票は読み込んでいません: %3。"_s.arg(
        records ? u"レコード"_s : u"行"_s, nulWords(), list);
}

// `smallest` is the byte size of one slip; NUL runs shorter than that were passed over.
QString nulRunsWithoutRoom(bool records, qint64 smallest, const QString& list) {
    return u"データファイルの次の%1は、NUL 文字（0x00）のほかに何も書かれていませんが、伝票 1 件分（%2 バイト）より"
           u"短く、伝票が入る大きさではないため読み飛ばしました: %3。"_s.arg(records ? u"レコード"_s : u"行"_s,
                                                                             number(smallest), list);
}

QString slipNotStored(const QString& record, const QString& slip, const QString& cause) {
    return u"データファイルの %1からの %2は、伝票を保存できないため読み込みません（%3）。"_s.arg(record, slip, cause);
}

// `line` is the slip's line at which the blank-line characters could not be written.
QString blankLinesNotWritten(const QString& record, const QString& slip, qint32 line, const QString& cause) {
    return u"データファイルの %1からの %2は、%3 行目に空白行の文字を書き込めないため読み込みません（%4）。"_s.arg(
        record, slip, number(line), cause);
}

// ---- What a record is not ----

QString markUnknown(const QString& mark, const QString& header, const QString& detail, const QString& footer) {
    // A fragment for recordNotRead and its kin. `mark` is the value read from the record; the
    // other three are the layout's marks.
    return u"の区分「%1」は、ヘッダー「%2」、明細「%3」、フッター「%4」のどれでもありません。"_s.arg(mark, header,
                                                                                                     detail, footer);
}

// `found` is the number of bytes the record held, and `expected` is the record length. The two
// noLineEnd texts take them the other way round.
QString shortAtFileEnd(qint64 found, int expected) {
    return u"は %1 バイトでファイルが終わり、レコードの長さ %2 バイトに足りません。"_s.arg(number(found),
                                                                                           number(expected));
}

QString shortAtLineEnd(qint64 found, int expected) {
    return u"は %1 バイトで行が終わり、レコードの長さ %2 バイトに足りません。"_s.arg(number(found), number(expected));
}

QString noLineEndToFileEnd(int expected, qint64 found) {
    return u"は %1 バイトの後に行末がなく、ファイルの終わりまで %2 バイトあります。"_s.arg(number(expected),
                                                                                           number(found));
}

QString noLineEndToNextLine(int expected, qint64 found) {
    return u"は %1 バイトの後に行末がなく、次の行末まで %2 バイトあります。"_s.arg(number(expected), number(found));
}

// `record` names the record after which the line goes on with no line end.
QString inLongLine(const QString& record) {
    return u"は、%1の後に行末がないまま続く行の中にあります（レコードの区切りが行末と合っていません）。"_s.arg(record);
}

QString restOfLongLine(const QString& record, qint64 found, int expected) {
    return u"は、%1の後に行末がないまま続く行の残りの %2 バイトで、レコードの長さ %3 バイトに足りません（レコードの"
           u"区切りが行末と合っていません）。"_s.arg(record, number(found), number(expected));
}

// `shift` is the count of leading NUL bytes, and `found` the bytes up to the line end.
QString shiftedByNul(int shift, qint64 found) {
    return u"は先頭に NUL 文字（0x00）が %1 バイトあり、レコードの内容がその分だけ後ろにずれています（行末まで %2 "
           u"バイト"
           u"あります）。"_s.arg(number(shift), number(found));
}

QString nulTail(qint64 from, bool line, bool toFileEnd, const QString& firstItem, qsizetype items) {
    // The end named is the file when toFileEnd is set, else the line when `line` is set, else the
    // record. Example: (41, true, false, "X", 3) gives "は 41 バイト目から行の終わりまで NUL 文字（0x00）だけで、「X」から後の
    // 3 項目…".
    const QString end = toFileEnd ? u"ファイル"_s : line ? u"行"_s : u"レコード"_s;
    return u"は %1 バイト目から%2の終わりまで NUL 文字（0x00）だけで、「%3」から後の %4 項目が書かれていません（データ"
           u"がまだ書き込まれていないか、失われています）。"_s.arg(number(from), end, firstItem, number(items));
}

QString lineCutByFileEnd(qint64 bytes, qint32 last) {
    return u"は %1 バイトしかないまま、行末なしでファイルが終わっています（データレイアウトが読む項目は %2 バイト目まで"
           u"です。ほかのプログラムがまだ書き込み中ではありませんか）。"_s.arg(number(bytes), number(last));
}

// `last` is the final byte the layout reads, and `after` is the text found beyond it.
QString lineLongerThanFields(qint64 bytes, qint32 last, const QString& after) {
    return u"は %1 バイトあり、データレイアウトが読む %2 バイト目より後に「%3」があります（2 つのレコードが 1 行に"
           u"なっていないか、データレイアウトの項目の位置を確かめて下さい）。"_s.arg(number(bytes), number(last),
                                                                                     after);
}

QString halfCharacterAtEnd() {
    return u"の最後のバイトが 2 バイト文字の 1 バイト目です（文字がレコードの終わりで切れています）。"_s;
}

QString fileEndsInLine(qint64 fields, qint64 read) {
    return u"は項目が %1 個しかないまま、行末なしでファイルが終わっています（データレイアウトが読む項目は %2 個"
           u"です。ほかのプログラムがまだ書き込み中ではありませんか）。"_s.arg(number(fields), number(read));
}

QString fileEndsInCharacter() {
    return u"は 2 バイト文字の途中で、行末なしでファイルが終わっています（ほかのプログラムがまだ書き込み中ではあり"
           u"ませんか）。"_s;
}

QString lineEndsInValue(const QString& title, const QString& value, const QString& next) {
    return u"の「%1」の値「%2」の後で行が終わり、%3が続いています（引用符で囲まれていない値の中に改行があるのかもしれ"
           u"ません）。"_s.arg(title, value, next);
}

// `byKey` picks what cannot be read: the slip's key (in a form unlike the previous slip's) or the
// mark. `size` is the record length that the file size is not a multiple of.
QString recordsOffPlace(bool byKey, qint32 size) {
    return u"の%1を読めません。ファイルの大きさがレコードの長さ %2 バイトの倍数ではなく、レコードの区切りがずれています"
           u"（どこかで 1 バイト多いか少ないのかもしれません）。"_s.arg(
               byKey ? u"伝票のキー（前の伝票と違う形です）"_s : u"区分"_s, number(size));
}

QString recordsOffFrom(const QString& record) {
    return u"データファイルの %1から後は、レコードの区切りがずれているため読み込みません。"_s.arg(record);
}

// `fields` is this line's field count, and `usual` is the count the file's other lines have.
QString moreFieldsThanLines(qint32 fields, qint32 usual) {
    return u"は項目が %1 個あり、ファイルのほかの行の %2 個より多くなっています（行末が失われて 2 つの行が 1 行に"
           u"なったか、引用符で囲まれていない値の中にカンマがあるのかもしれません）。"_s.arg(number(fields),
                                                                                             number(usual));
}

// With no slip number, the header is not named by a number.
QString joinedHeaderAfter(const QString& number) {
    if (number.isEmpty())
        return u"後ろの部分は伝票のヘッダーのため、その伝票も読み込みません。"_s;
    return u"後ろの部分は伝票番号 %1 の伝票のヘッダーのため、その伝票も読み込みません。"_s.arg(number);
}

QString nulInColumn(qint32 column, const QString& value) {
    return u"の列 %1 の値「%2」は NUL 文字（0x00）を含んでいます（データがまだ書き込まれていないか、失われています）。"_s
        .arg(number(column), value);
}

QString nulPastColumns(qint32 lastColumn) {
    return u"の列 %1 より後に NUL 文字（0x00）があります（データがまだ書き込まれていないか、失われています）。"_s.arg(
        number(lastColumn));
}

QString beforeFirstHeader(const QString& header, bool details, bool footers) {
    // With both flags it names details and footers, with footers alone it names footers, and
    // otherwise it names details, including when both flags are false.
    const QString what = details && footers ? u"明細とフッター"_s : footers ? u"フッター"_s : u"明細"_s;
    return u"は最初のヘッダー「%1」より前の%2です。"_s.arg(header, what);
}

QString footerNotRead() {
    return u"はフッターですが、データレイアウトの「フッター部データ有り」にチェックがありません（このレイアウトは"
           u"フッターを読みません）。"_s;
}

// `firstFooter` names the record that holds the slip's first footer.
QString secondFooter(const QString& firstFooter) {
    return u"は同じ伝票の 2 つ目のフッターです（1 つ目は %1）。"_s.arg(firstFooter);
}

QString footerMissing(const QString& footer) {
    return u"の後に、この伝票のフッター「%1」がありません（データレイアウトの「フッター部データ有り」にチェックが"
           u"あります）。"_s.arg(footer);
}

// `line` is the detail's line number, and `lines` is the number of detail lines the slip holds.
QString tooManyLines(qint32 line, qint32 lines) {
    return u"は %1 行目の明細で、伝票の明細行（%2 行）を超えます。"_s.arg(number(line), number(lines));
}

QString headerUnread(const QString& cause) {
    return u"のヘッダーの値を読めません（%1）。"_s.arg(cause);
}

QString fixedValuesNotWritten(const QString& cause) {
    return u"に、データレイアウトの固定値を書き込めません（%1）。"_s.arg(cause);
}

QString printFormNotSet(const QString& cause) {
    return u"に、データレイアウトの伝票種類を設定できません（%1）。"_s.arg(cause);
}

// Has no particle in front and no closing period, unlike the fragments around it.
QString subTypeNotWritten(const QString& digit) {
    return u"仕入伝票種類「%1」を書き込めません"_s.arg(digit);
}

QString valuesNotWritten(const QString& cause) {
    return u"の値を伝票に書き込めません（%1）。"_s.arg(cause);
}

QString slipNumberDiffers(const QString& title, const QString& value, const QString& firstRecord,
                          const QString& first) {
    // `firstRecord` and `first` give the slip's first record and its value, against which this
    // value was compared.
    return u"の「%1」の値「%2」は、同じ伝票の %3の値「%4」と異なります（2 つの伝票の行が 1 つの伝票として"
           u"区切られています）。"_s.arg(title, value, firstRecord, first);
}

QString headerNotCompared(const QString& item, const QString& firstRecord, const QString& cause) {
    return u"の「%1」の値を、同じ伝票の %2の値と比べられません（%3）。"_s.arg(item, firstRecord, cause);
}

// Puts の before a valueWords text so that it reads on after a record name.
QString ofValue(const QString& valueWords) {
    return u"の%1"_s.arg(valueWords);
}

// ---- A value read ----

QString valueWords(const QString& title, const QString& value, const QString& fault) {
    // `fault` is a fragment such as strayQuoteWords', which opens with は and ends the sentence.
    return u"「%1」の値「%2」%3"_s.arg(title, value, fault);
}

// `kept` is what was read in after the value was cut to the field's width.
QString valueCut(const QString& title, const QString& value, const QString& kept) {
    return u"「%1」の値「%2」は欄の幅を超えるため「%3」として読み込みました。"_s.arg(title, value, kept);
}

QString noCharacterBytes(const QString& bytes) {
    return u"は Shift-JIS の文字ではないバイト（%1）を含んでいます。"_s.arg(bytes);
}

// `printed` is the value as a two-digit-year print shows it, and `readAs` is the full year it can
// be taken for.
QString twoDigitYearWords(const QString& printed, const QString& readAs) {
    return u"は、年を 2 桁で印刷すると「%1」となり、%2 年と読めます。"_s.arg(printed, readAs);
}

QString strayQuoteWords() {
    return u"は、閉じた引用符（\"）の後に文字が続いています。"_s;
}

QString endedByLineWords() {
    return u"は、行がこの項目の途中で終わっているため、値の初めの部分しかありません。"_s;
}

QString endedByNulWords() {
    return u"は、この項目の途中からレコードの終わりまで NUL 文字（0x00）のため、値の初めの部分しかありません（データが"
           u"まだ書き込まれていないか、失われています）。"_s;
}

QString endedBeforeFieldWords() {
    return u"は、行がこの項目より前で終わっているため、読めません。"_s;
}

// `how` is a calculationWords text, set in the parenthesis after the calculated value.
QString calculatedDiffers(const QString& calculated, const QString& how) {
    return u"は、この行の計算による「%1」（%2）と異なります。"_s.arg(calculated, how);
}

QString calculationWords(const QString& operands, qint16 decimals) {
    // For 0 or fewer decimals it rounds off the fraction; otherwise it rounds at place decimals +
    // 1, so 2 gives "小数第 3 位を四捨五入".
    const QString rounding =
        decimals <= 0 ? u"小数点以下を四捨五入"_s : u"小数第 %1 位を四捨五入"_s.arg(number(decimals + 1));
    // Operands, when given, come first, joined to the rounding by the ideographic comma.
    return operands.isEmpty() ? rounding : u"%1、%2"_s.arg(operands, rounding);
}

QString startsInCharacter() {
    return u"は、2 バイト文字の途中から始まっています。"_s;
}

QString endsInCharacter() {
    return u"は、2 バイト文字の途中で終わっています。"_s;
}

// Ends at と with no verb; totalsDiffer puts 異なります after the text it is given, which may join
// several of these pieces.
QString footerTotalDiffers(const QString& title, const QString& value, const QString& sum) {
    return u"「%1」の値「%2」は、明細の合計「%3」と"_s.arg(title, value, sum);
}

QString totalsDiffer(const QString& differing) {
    return u"%1異なります。"_s.arg(differing);
}

QString valueUnjudged(const QString& cause) {
    return u"を確かめられません（%1）。"_s.arg(cause);
}

// ---- Said, and the slip read all the same ----

QString valueNote(const QString& record, const QString& valueWords) {
    // Joins a valueWords sentence to the record name with の.
    return u"データファイルの %1の%2"_s.arg(record, valueWords);
}

// `line` is the slip's line into which the blank-line characters were put.
QString blankLineCut(const QString& slip, qint32 line, const QString& valueWords) {
    return u"%1の %2 行目に入れた空白行の文字の%3"_s.arg(slip, number(line), valueWords);
}

QString headerDiffers(const QString& record, const QString& title, const QString& value, const QString& firstRecord,
                      const QString& first) {
    // `firstRecord` fills %4 twice, because the slip took the first record's value.
    return u"データファイルの %1の「%2」の値「%3」は、同じ伝票の %4の値「%5」と異なります。伝票には %4の値を"
           u"読み込みました。"_s.arg(record, title, value, firstRecord, first);
}

QString earlierFile(const QString& record, const QString& slip, const QString& file, bool earlierRead) {
    // When `earlierRead` is set, both slips were read; otherwise the earlier file's slip was not
    // read and this one was.
    if (earlierRead)
        return u"データファイルの %1からの %2の伝票番号は、先に読んだデータファイル %3 の伝票にもあります（どちら"
               u"も読み込みました）。"_s.arg(record, slip, file);
    return u"データファイルの %1からの %2の伝票番号は、先に読んだデータファイル %3 の伝票にもあります（そちら"
           u"の伝票は読み込んでいません。この伝票は読み込みました）。"_s.arg(record, slip, file);
}

QString titleLine(const QString& record, qint64 lineNo) {
    // `lineNo` is the skip-lines value suggested so that the title line is passed over.
    return u"データファイルの %1は、データレイアウトの項目名を並べた見出しの行のため読み飛ばしました（読込データ"
           u"設定の「先頭読み飛ばし行数」を %2 にすると、見出しの行は読まずに飛ばされます）。"_s.arg(record,
                                                                                                     number(lineNo));
}

QString passedOver(bool records, const QString& header, const QString& detail, const QString& footer,
                   const QString& list) {
    // `list` holds passedOverEntry items, and may end with passedOverMore's "、ほか N 件".
    return u"データファイルの次の%1は、区分がヘッダー「%2」、明細「%3」、フッター「%4」のどれでもないため読み"
           u"飛ばしました: %5。"_s.arg(records ? u"レコード"_s : u"行"_s, header, detail, footer, list);
}

QString passedOverEntry(const QString& record, const QString& mark) {
    return u"%1「%2」"_s.arg(record, mark);
}

QString passedOverMore(qsizetype more) {
    return u"、ほか %1 件"_s.arg(number(more));
}

QString paddingPassedOver(qint64 bytes, const QString& shown) {
    // `shown` is how the skipped bytes are shown, after their count.
    return u"データファイルの終わりの %1 バイト（%2）は、ファイルの終わりの印（0x1A）や改ページ（0x0C）で始まる埋め草"
           u"のため読み飛ばしました。"_s.arg(number(bytes), shown);
}

// ---- The window's messages at the end of a read ----

QString windowEntry(const QString& file, const QString& text) {
    // The file comes on the first line, and the text goes on the next line after a full-width
    // space.
    return u"%1\r\n　%2"_s.arg(file, text);
}

// Each slip's entry says why (a value its box cannot take, an amount that differs from the calculation, more lines
// than the form holds, ...); the heading says the cause they share where each was refused for a value of the data.
QString windowRefusedSlips(qsizetype count, bool forValues) {
    if (forValues)
        return u"次の伝票は、データの値をそのとおりに読み込めないため読み込みませんでした（%1 件）。"_s.arg(
            number(count));
    return u"次の伝票は読み込みませんでした（%1 件）。"_s.arg(number(count));
}

QString windowNotes(qsizetype count) {
    // `count` is the number of values read in otherwise than the data gives them.
    return u"次の値は、データのとおりではなく読み込みました（%1 件）。"_s.arg(number(count));
}

QString windowMore(qsizetype more) {
    return u"ほか %1 件"_s.arg(number(more));
}

QString readStopped(qint32 slips) {
    // Stops the read with the slip count so far; readStoppedIn also gives the file's slip count,
    // how far into it the read got, and then the file on its own line.
    return u"読み込みを中止しました。\r\n読み込んだ伝票は %1 件です。"_s.arg(QString::number(slips));
}

QString readStoppedIn(qint32 slips, qint32 fileSlips, qint32 at, const QString& file) {
    return u"読み込みを中止しました。\r\n読み込んだ伝票は %1 件です。\r\n次のファイルは %2 件中 %3 件目まで読み込み"
           u"ました。\r\n%4"_s.arg(QString::number(slips), QString::number(fileSlips), QString::number(at), file);
}

QString readEnded(bool printing, const QString& cause) {
    // `printing` chooses between a stop of reading and printing together and a stop of reading
    // alone.
    if (printing)
        return u"データの読み込みと印刷を続けられないため中止しました（%1）。"_s.arg(cause);
    return u"データの読み込みを続けられないため中止しました（%1）。"_s.arg(cause);
}

} // namespace datafiles::texts

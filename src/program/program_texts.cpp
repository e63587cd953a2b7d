/*
 * Turns each of the program's messages that carry a value into text by filling one fixed template
 * with QString::arg. Each function only builds and returns a QString: none reads state, writes
 * anything or has side effects, so callers decide where the text goes. Most texts are a single
 * template. A few choose their wording from their arguments (a printing flag, an empty slip name,
 * counts, a shared flag). Some are built from others: windowKeptAfter appends windowKept, and the
 * wait box joins waitingForQueueRoom with slipHeldWhileWaiting. Texts for window boxes break lines
 * with "\r\n"; help and version text break them with "\n".
 */
#include "program/program_texts.h"

namespace program::texts {

using namespace Qt::StringLiterals;

// ---- The command line ----

QString usage(const QString& programName) {
    // The command line shown is a single line with programName as %1, after a blank line that
    // follows the instruction sentence.
    return u"コマンドラインで実行する場合は、下記パラメータを指定してください。\r\n\r\n%1 "
           u"/F:\"データレイアウトファイル名"
           u"(*.DLF)\" /D:\"データファイルまたはフォルダ\" [/P:プリンターパターン番号]"_s.arg(programName);
}

QString help(const QString& usage, const QString& programName) {
    // The multi-argument arg fills %1 with usage and every %2 with programName in one pass, so a
    // "%" inside either value is never substituted again.
    return u"%1\n\n%2\n    伝票入力のウィンドウを開きます。\n%2 --help | -h | /?\n    この使い方を表示します。\n%2 "
           u"--version\n"
           u"    名前とバージョン、ビルドしたコミットを表示します。\n\n終了ステータス、環境変数とファイルは man "
           u"quillory "
           u"に書かれています。\n"_s.arg(usage, programName);
}

// Two lines: the name with the number, then the build on its own line.
QString version(const QString& number, const QString& build) {
    return u"Quillory %1\nビルド: %2"_s.arg(number, build);
}

// The text is shown after "/P:" exactly as given, so the user sees the value that was refused; the
// accepted range 0 to 10 is fixed in the template.
QString badPattern(const QString& patternText) {
    return u"プリンターパターン番号(0～10)が正しくありません: /P:%1"_s.arg(patternText);
}

QString unknownArgument(const QString& argument) {
    return u"使用できない引数です: %1"_s.arg(argument);
}

QString layOutFileNotGiven(const QString& key) {
    return u"データレイアウトファイルが指定されていません: %1"_s.arg(key);
}

QString dataNotGiven(const QString& key) {
    return u"データファイルまたはフォルダが指定されていません: %1"_s.arg(key);
}

// ---- The batch run ----

QString runNotContinued(bool printing, const QString& cause) {
    // A run that failed while reading and printing data gets the first sentence; one that failed
    // during start-up gets the second. Both put the cause in parentheses.
    if (printing)
        return u"データの読み込みと印刷を続けられないため中止しました（%1）。"_s.arg(cause);
    return u"起動の処理を続けられないため中止しました（%1）。"_s.arg(cause);
}

QString layOutFileNotFound(const QString& path) {
    return u"データレイアウトファイルが見つかりません: %1"_s.arg(path);
}

QString dataFileNotFound(const QString& path) {
    return u"データファイルが見つかりません: %1"_s.arg(path);
}

QString dataFolderUnread(const QString& place) {
    return u"データフォルダの中を読めません: %1"_s.arg(place);
}

QString dataFolderEmpty(const QString& path) {
    return u"データフォルダにデータファイルがありません: %1"_s.arg(path);
}

// The signal and the count are turned into decimal text first, so that both fill in a single pass.
QString stopSignalled(int signal, qint32 printed) {
    return u"終了の要求（シグナル %1）を受けたため、処理を中止しました。印刷した伝票は %2 件です。"_s.arg(
        QString::number(signal), QString::number(printed));
}

// The same sentence as stopSignalled, followed by the first slip left unprinted.
QString stopSignalledBefore(int signal, qint32 printed, const QString& firstNotPrinted) {
    return u"終了の要求（シグナル %1）を受けたため、処理を中止しました。印刷した伝票は %2 件です。次の伝票から印刷して"
           u"いません: %3"_s.arg(QString::number(signal), QString::number(printed), firstNotPrinted);
}

// With signal 15, 10 seconds and 3 printed, the first sentence reads with 15, 10 and 3 in place.
QString cutShortAfterStop(int signal, int seconds, qint32 printed, const QString& printing) {
    const QString ended =
        u"終了の要求（シグナル %1）を受けてから %2 秒たっても処理が終わらないため、その場で終了しました。"
        u"印刷した伝票は %3 件です。"_s.arg(QString::number(signal), QString::number(seconds),
                                            QString::number(printed));
    // With no slip going to the printer, nothing could be half printed, so the second sentence is
    // left off.
    if (printing.isEmpty())
        return ended;
    // The second sentence names the slip that was printing and says it may be only partly printed.
    return ended + u"%1 は印刷の途中だったため、一部だけ印刷されたかもしれません。"_s.arg(printing);
}

QString accountRefused(const QString& variable, const QString& value) {
    // The variable and its value are shown as variable=value, as the environment holds them.
    return u"%1=%2 は書き込める記述子（3 以上）ではないため、何を印刷したかを記録できません。何も印刷していません。"_s
        .arg(variable, value);
}

QString accountUnwritten(const QString& variable) {
    return u"%1 の記録に書き込めませんでした。何を印刷したかの記録が欠けています。"_s.arg(variable);
}

// ---- The window's commands ----

QString waitingForQueueRoom(int seconds) {
    // The number is the longest wait in seconds.
    return u"キューに空きができるのを待っています（最長 %1 秒）"_s.arg(QString::number(seconds));
}

// Starts with a full stop so that it can be appended straight after waitingForQueueRoom's text to
// make one line.
QString slipHeldWhileWaiting() {
    return u"。待つ間、伝票は変更できません"_s;
}

QString mayHavePrintedLine(const QString& time) {
    return u"%1 伝票が印刷されたかどうか分かりません。"_s.arg(time);
}

QString printedLine(const QString& time, const QString& printer) {
    return u"%1 伝票を印刷しました（プリンタ：%2）。"_s.arg(time, printer);
}

QString notPrintedLine(const QString& time) {
    return u"%1 伝票を印刷できませんでした。"_s.arg(time);
}

QString layOutReadLine(const QString& time, const QString& file) {
    return u"%1 データレイアウトファイルを読み込みました（%2）。"_s.arg(time, file);
}

QString layOutNotReadLine(const QString& time, const QString& file) {
    return u"%1 データレイアウトファイルを読み込めませんでした（%2）。"_s.arg(time, file);
}

QString pastedPageNotOne(const QString& pasted) {
    return u"貼り付けた「%1」からは、ページ番号を一つに決められません。\r\nページ番号の数字だけを貼り付けて下さい。"_s
        .arg(pasted);
}

QString pastedPageTooWide(const QString& pasted, int digits) {
    return u"貼り付けた「%1」は表示ページに入りきりません。\r\n表示ページに入るのは %2 桁までです。"_s.arg(
        pasted, QString::number(digits));
}

QString helpFileNotFound(const QString& path) {
    return u"ヘルプファイルが見つかりません。\r\n%1"_s.arg(path);
}

QString helpFileNotOpened(const QString& path, const QString& cause) {
    return u"ヘルプファイルを開けません。\r\n%1（%2）"_s.arg(path, cause);
}

QString helpFileTooLarge(qint64 size, qint64 largest) {
    // Both values are numbers, so chaining arg twice cannot pick up a stray "%" marker from the
    // first value.
    return u"ファイルが大きすぎます：%1 バイト。ヘルプファイルは %2 バイトまでです"_s.arg(size).arg(largest);
}

QString helpCopyNotMade(const QString& path, const QString& place) {
    return u"ヘルプファイルをブラウザに渡すためのコピーを作れません。\r\n%1\r\n%2"_s.arg(path, place);
}

QString moveClearsReadSlips(qint32 slips, qint32 notPrinted, qint32 mayHave, bool edited) {
    // Picks one of four clauses. Zero not printed and zero uncertain gives "all printed".
    // notPrinted 2 with mayHave 0 names only the 2. notPrinted 0 with mayHave 1 names only the 1.
    // Both nonzero names both counts.
    const QString printed = notPrinted == 0 && mayHave == 0 ? u"すべて印刷済みです"_s
                            : mayHave == 0 ? u"そのうち %1 件は印刷していません"_s.arg(QString::number(notPrinted))
                            : notPrinted == 0
                                ? u"そのうち %1 件は印刷されたかどうか分かりません"_s.arg(QString::number(mayHave))
                                : u"そのうち %1 件は印刷しておらず、%2 件は印刷されたかどうか分かりません"_s.arg(
                                      QString::number(notPrinted), QString::number(mayHave));
    // When edited is true, a line saying keyed changes are lost is appended; otherwise %3 becomes
    // empty.
    return u"移動が終わると、読み込んだ伝票 %1 件（%2）は画面から消え、新規入力状態に戻ります。%3"_s.arg(
        QString::number(slips), printed, edited ? u"\r\n読み込んだ伝票に入力した変更も失われます。"_s : QString());
}

QString moveClearsKeyedSlip() {
    return u"移動が終わると、入力中の伝票は破棄され、新規入力状態に戻ります。"_s;
}

QString readSlipNotShown(const QString& slip) {
    return u"伝票を画面に表示できないため、印刷を中止しました。\r\n%1"_s.arg(slip);
}

QString windowKeptAfter(const QString& said) {
    // What was said about the files comes first, then windowKept's sentence on the next line.
    return u"%1\r\n%2"_s.arg(said, windowKept());
}

QString windowKept() {
    return u"読み込んだ伝票がないため、表示中の伝票はそのままです。"_s;
}

QString showSavedSlip(const QString& key) {
    return u"自社伝票№ %1 の伝票を表示します。\r\nよろしいですか？"_s.arg(key);
}

// ---- The start ----

QString messageAt(const QString& message, const QString& place) {
    return u"%1\r\n%2"_s.arg(message, place);
}

QString displayNotAnswering(const QString& displays) {
    return u"ディスプレイに接続できないため、ウィンドウを開けません: %1"_s.arg(displays);
}

QString programFilesNotWritten(const QString& failed) {
    return u"プログラムフォルダにファイルを作成できません。\r\n%1"_s.arg(failed);
}

QString programFolderNotFound(const QString& folder) {
    return u"プログラムフォルダが見つかりません: %1"_s.arg(folder);
}

QString restoreCutShort(const QString& kept, bool shared) {
    // The shared flag switches both command names to their --shared forms: %2 is the restore
    // command and %3 the backup command.
    return u"リストアがファイルを置く途中で終わっています（%1）。一部のファイルだけがアーカイブのものかもしれないため、"
           u"このプログラムフォルダは使いません。%2 をもう一度実行するか、%3 を実行すると、リストアを仕上げるか元に戻し"
           u"ます。"_s.arg(kept, shared ? u"quillory-restore --shared"_s : u"quillory-restore"_s,
                           shared ? u"quillory-backup --shared"_s : u"quillory-backup"_s);
}

QString restoreCutShortByOther(const QString& kept, const QString& user) {
    // The other user's name fills both %2 places, before and after the fixed restore command.
    return u"ユーザー %2 のリストアがファイルを置く途中で終わっています（%1）。一部のファイルだけがアーカイブのものかも"
           u"しれないため、このプログラムフォルダは使いません。ユーザー %2 が quillory-restore --shared をもう一度実行"
           u"すると、リストアを仕上げるか元に戻します。"_s.arg(kept, user);
}

QString restoreUnchecked(const QString& place) {
    return u"リストアが途中で終わっていないか確かめられないため、このプログラムフォルダは使いません: %1"_s.arg(place);
}

QString stoppedRuns(const QString& runs) {
    // The list of runs comes after a blank line, after the sentence asking the user to close the
    // window and run again.
    return u"このウィンドウが開いているため、バッチファイルからの次の実行を中止しました（何も印刷していません）。"
           u"ウィンドウを閉じてから、もう一度実行してください。\r\n\r\n%1"_s.arg(runs);
}

QString stoppedNightRuns(const QString& runs) {
    // Says the files are back in the drop folder and warns that running by hand would print the
    // same slips twice.
    return u"このウィンドウが開いているため、夜間の印刷（quillory-nightly）のバッチ実行を中止しました（何も印刷して"
           u"いません）。ファイルはドロップフォルダに戻してあり、ウィンドウを閉じておけば、夜間の印刷が次の実行で印刷"
           u"します。手で実行すると、同じ伝票を二度印刷することになります。\r\n\r\n%1"_s.arg(runs);
}

QString stoppedRun(const QString& layOutFile, const QString& data, const QString& pattern) {
    return u"データレイアウトファイル名: %1\r\nデータファイルまたはフォルダ: %2\r\nプリンタ設定パターン: %3"_s.arg(
        layOutFile, data, pattern);
}

QString dataSetUnread(const QString& files) {
    return u"次のファイルを読み込めません。バックアップから戻すまで、伝票の印刷とこれらのファイルの設定の登録は"
           u"できません。\r\n%1"_s.arg(files);
}

QString dataSetFolderReplaced(const QString& files) {
    return u"次のファイルは、読み込む間にフォルダがほかのフォルダと置き換えられたため、読み込めませんでした。"
           u"このままでは伝票の印刷とこれらのファイルの設定の登録はできません。"
           u"フォルダを置き換える人がいないことを確かめてから、プログラムを終了して起動し直してください。\r\n%1"_s.arg(
               files);
}

QString unreadFile(const QString& path, const QString& cause) {
    return u"%1：%2"_s.arg(path, cause);
}

QString firstRunMarkRefused(const QString& path, const QString& cause) {
    // The cause (%2) appears in the text before the path (%1); arg maps by number, so the order of
    // the arguments stays path, cause.
    return u"初回起動の途中を示すファイルの名前に、プログラムが作ったものではないファイルがあります（%2）。データは"
           u"作成し直さず、起動を中止します。このファイルを確かめて取り除いてから、起動し直してください。\r\n%1"_s.arg(
               path, cause);
}

QString firstRunMarkOfOther(const QString& user) {
    return u"ユーザー %1 のファイルです"_s.arg(user);
}

QString firstRunMarkNotWritten() {
    return u"プログラムが書いた内容ではありません"_s;
}

QString dataSetMadeAnew(const QString& folder) {
    // The folder comes on its own line after the sentence about files that were replaced.
    return u"前回の初回起動が途中で終わっていたため、データを作成し直しました。データフォルダにあったファイル（伝票の"
           u"設定、得意先、商品、印刷の設定など）は、新しいものに置き換えられています。必要ならバックアップから戻して"
           u"ください。\r\n%1"_s.arg(folder);
}

} // namespace program::texts

/*
 * Builds the Japanese texts of the import's batch-file, move and read-setting dialogs, each from
 * one fixed template filled with QString::arg. Lines within a message are separated by CR LF. Each
 * function only formats its arguments; none reads state or shows anything.
 */
#include "dataimport/dataimport_texts.h"

namespace dataimport::texts {

using namespace Qt::StringLiterals;

// ---- The batch file ----

QString writeAllTheSame(const QString& question) {
    // The caller's question text comes first, and the fixed confirmation question follows on its
    // own line.
    return u"%1\r\nこのまま作成しますか？"_s.arg(question);
}

QString replaceLink(const QString& owner, const QString& path) {
    return u"同じ名前のシンボリックリンクがあります。ユーザー %1 のリンクです。\r\n%2\r\n"
           u"リンクの先には書き込まず、リンクをバッチファイルに置き換えます。\r\nよろしいですか？"_s.arg(owner, path);
}

QString desktopMissing(const QString& folder) {
    return u"デスクトップのフォルダが存在しません。\r\n%1"_s.arg(folder);
}

QString dataMissing(const QString& path) {
    return u"既定のデータファイルまたはフォルダが存在しません。\r\n%1"_s.arg(path);
}

QString nameDiffersInCase(const QString& other) {
    return u"大文字と小文字だけが異なるバッチファイルが存在します。\r\n%1\r\n別のファイルとして作成します。\r\n"
           u"よろしいですか？"_s.arg(other);
}

QString batchNotWritten(const QString& place) {
    return u"バッチファイルを作成できませんでした。\r\n%1"_s.arg(place);
}

QString batchWritten() {
    return u"バッチファイルを作成しました。"_s;
}

QString batchWrittenNotSynced(const QString& place) {
    return u"バッチファイルを作成しましたが、ディスクへの書き込みを確定できませんでした。\r\n%1"_s.arg(place);
}

QString batchInHome(const QString& path) {
    return u"デスクトップのフォルダがないため、ホームフォルダに作成しました。\r\n%1"_s.arg(path);
}

QString batchExposed(const QString& place) {
    return u"他のユーザーが書き込めるフォルダのため、このバッチファイルを変更されるおそれがあります。\r\n%1"_s.arg(
        place);
}

QString patternPrinterUnchecked(const QString& pattern, const QString& form, const QString& printer) {
    return u"プリンタ設定パターン「%1」の「%2」のプリンタ %3 を確かめられません。"_s.arg(pattern, form, printer);
}

QString patternPrinterUncheckedBecause(const QString& pattern, const QString& form, const QString& printer,
                                       const QString& cause) {
    // This is patternPrinterUnchecked's text with the system's cause added on a new line as %4.
    return u"プリンタ設定パターン「%1」の「%2」のプリンタ %3 を確かめられません。\r\n%4"_s.arg(pattern, form, printer,
                                                                                               cause);
}

QString patternWithoutPrinter(const QString& pattern, const QString& form) {
    // %1 occurs twice, and the multi-argument arg fills every occurrence with the pattern name; %2
    // likewise takes the form each time.
    return u"プリンタ設定パターン「%1」には、「%2」を印刷するプリンタが登録されていません。\r\nこのバッチファイルでは"
           u"伝票を印刷できません。\r\n「ツール」→「印刷設定」で「%1」の「%2」にプリンタを登録してください。"_s.arg(
               pattern, form);
}

QString patternPrinterMissing(const QString& pattern, const QString& form, const QString& printer) {
    return u"プリンタ設定パターン「%1」の「%2」のプリンタ %3 はこのPCにありません。\r\nこのバッチファイルでは伝票を"
           u"印刷できません。\r\n「ツール」→「印刷設定」で「%1」の「%2」にプリンタを登録しなおしてください。"_s.arg(
               pattern, form, printer);
}

// ---- The move of read files ----

QString moveReadFiles(const QString& whatGoes) {
    // The CR LF is added only to a non-empty whatGoes, so no whatGoes leaves no blank line before
    // the question.
    const QString line = whatGoes.isEmpty() ? QString() : whatGoes + u"\r\n"_s;
    return u"読込ファイルを移動します。\r\n%1よろしいですか？"_s.arg(line);
}

QString notMovedUnrecorded(const QString& place) {
    return u"移動の記録を書き込めないため、ファイルを移動しません。\r\n%1"_s.arg(place);
}

// Without a home folder there is no folder of the user's to keep records in.
QString notMovedNoRecordFolder() {
    // Takes no argument: the environment variable names are part of the fixed text.
    return u"移動の記録を書き込めないため、ファイルを移動しません。\r\n記録を置くフォルダがありません（環境変数 HOME "
           u"も XDG_STATE_HOME も設定されていません）"_s;
}

QString notMovedRecordFolderOpen(const QString& folder) {
    return u"移動の記録を書き込めないため、ファイルを移動しません。\r\n%1（ほかのユーザーが変更できるフォルダです）"_s
        .arg(folder);
}

QString folderNotSynced(const QString& place) {
    return u"フォルダの作成をディスクに確定できませんでした。\r\n%1"_s.arg(place);
}

QString destinationLink(const QString& folder) {
    return u"移動先のフォルダがリンクのため使用できません。\r\n%1"_s.arg(folder);
}

QString destinationNotForListWriters(const QString& folder, const QString& place) {
    // Placeholders fill by number, not by order, so the place (%2) shows inside the first sentence
    // and the folder (%1) on the next line.
    return u"移動先のフォルダは、設定ファイルリストを変更できるほかのユーザーが読めないため使用しません"
           u"（%2 を読めません）。\r\n%1"_s.arg(folder, place);
}

QString dateFolderMissing(const QString& place) {
    return u"移動先のフォルダが存在しません。\r\n%1"_s.arg(place);
}

QString dateFolderFileInTheWay(const QString& path) {
    return u"移動先のフォルダが存在しません。\r\n%1（同じ名前のファイルがあります）"_s.arg(path);
}

QString dateFolderOthers(const QString& folder) {
    return u"移動先のフォルダはほかのユーザーのもので、移動したファイルを削除されるおそれがあるため使用できません。"
           u"\r\n%1"_s.arg(folder);
}

QString movedAndRenamed(const QString& renamed) {
    return u"ファイルを移動しました。\r\n%1"_s.arg(renamed);
}

QString filesNotMoved(const QString& files) {
    return u"次のファイルは移動できませんでした。\r\n%1"_s.arg(files);
}

QString filesNotConfirmed(const QString& files) {
    return u"次のファイルは移動しましたが、ディスクへの書き込みを確定できませんでした。\r\n%1"_s.arg(files);
}

QString copiesNotConfirmed(const QString& files) {
    return u"次のファイルは移動先にコピーしましたが、ディスクへの書き込みを確定できないため、元のファイルも"
           u"残しています。次の起動で移動を完了します。\r\n%1"_s.arg(files);
}

QString filesRenamed(const QString& renames) {
    return u"移動先に同じ名前のファイルがあるため、次の名前で移動しました。\r\n%1"_s.arg(renames);
}

QString filesChangedAfterRead(const QString& files) {
    return u"次のファイルは、データを読み込んだ後に変更されたため移動しませんでした（大きさか更新日時が変わったか、"
           u"ほかのファイルに置き換えられています）。読み込んだ後に書き込まれた分は読み込んでいません。"
           u"もう一度読み込んでください。\r\n%1"_s.arg(files);
}

QString filesLeftByRead(const QString& files) {
    return u"次のファイルには読み込んでいない（印刷していない）伝票やデータがあるため、移動しません。\r\n%1"_s.arg(
        files);
}

QString filesLeftByReadStayed(const QString& files) {
    return u"次のファイルには読み込んでいない（印刷していない）伝票やデータがあるため、移動しませんでした。"
           u"\r\n%1"_s.arg(files);
}

QString filesLeftEntry(const QString& name, const QString& left) {
    // The name stands on one line, and what was left goes on the next, indented by a full-width
    // space.
    return u"%1\r\n　%2"_s.arg(name, left);
}

QString leftWholeFile() {
    return u"このファイルからは伝票を 1 件も読み込んでいません"_s;
}

QString leftSlips(const QString& slips) {
    return u"読み込んでいない伝票: %1"_s.arg(slips);
}

QString leftSlipsNotPrinted(const QString& slips) {
    return u"印刷していない伝票: %1"_s.arg(slips);
}

QString leftSlipsMayHavePrinted(const QString& slips) {
    return u"印刷されたかどうか分からない伝票: %1"_s.arg(slips);
}

QString mayHaveFilesUnticked(const QString& files) {
    return u"次のファイルには、印刷されたかどうか分からない伝票（印刷を頼んだプリンタから答えがなかった伝票）があるため"
           u"、チェックを外してあり、移動しません。プリンタに出た用紙と印刷キューで確かめて、印刷されていればチェックを"
           u"付けて移動してください。印刷されていなければ、その伝票を印刷してください。\r\n%1"_s.arg(files);
}

QString mayHaveFilesTicked(const QString& files) {
    return u"次のファイルには印刷されたかどうか分からない伝票がありますが、チェックが付いているため移動します。\r\n%1"_s
        .arg(files);
}

QString mayHaveFilesStayed(const QString& files) {
    return u"次のファイルには印刷されたかどうか分からない伝票があり、チェックが外してあるため、移動しませんでした。"
           u"\r\n%1"_s.arg(files);
}

QString leftSlipCut(const QString& slip) {
    return u"%1（ファイルがこの伝票の途中で終わっています）"_s.arg(slip);
}

QString leftRecords(const QString& records) {
    return u"どの伝票にも入らないため読み込んでいないもの: %1"_s.arg(records);
}

QString leftFromChanged(qint32 slip) {
    // The number is inserted as given, before 件目.
    return u"読み込む間にファイルが変更されたため、%1 件目の伝票から後は読み込んでいません"_s.arg(slip);
}

QString leftFromStopped(qint32 slip) {
    return u"読込を止めたため、%1 件目の伝票から後は読み込んでいません"_s.arg(slip);
}

QString leftFromFailed(qint32 slip) {
    return u"読込が途中で終わったため、%1 件目の伝票から後は読み込んでいません"_s.arg(slip);
}

QString leftJoined(const QStringList& parts) {
    // Parts are joined with a full-width full stop and no stop follows the last one; an empty list
    // gives an empty string.
    return parts.join(u"。"_s);
}

QString notReadToItsEnd() {
    return u"データの読込で最後まで読み込んでいません"_s;
}

QString changedAfterRead() {
    return u"データを読み込んだ後に変更されました"_s;
}

QString notMovedEntry(const QString& name, const QString& why) {
    return u"%1（%2）"_s.arg(name, why);
}

QString stepFailedBecause(const QString& step, const QString& cause) {
    // The step and the cause are separated by a full-width colon, with no spaces.
    return u"%1：%2"_s.arg(step, cause);
}

QString notRecordedEntry(const QString& name, const QString& step, const QString& place) {
    // Formats as name（step：place）, with full-width brackets and colon.
    return u"%1（%2：%3）"_s.arg(name, step, place);
}

QString sourceFolderNotSynced(const QString& path, const QString& place) {
    return u"%1：移動元のフォルダ %2"_s.arg(path, place);
}

// ---- The read settings ----

QString deleteSetting(const QString& name) {
    return u"'%1'\r\nを削除します。\r\nよろしいですか？"_s.arg(name);
}

QString settingRefused(const QString& name, const QString& named, const QString& place) {
    // Here too numbering decides: the unreadable place (%3) comes inside the sentence, and the
    // named file (%2) on the line after it.
    return u"設定「%1」は使用しません。設定ファイルリストを変更できるほかのユーザーが読めないファイルを指しています"
           u"（%3 を読めません）。\r\n%2"_s.arg(name, named, place);
}

QString settingFilesLeftOut(const QString& files) {
    return u"次のファイルは、設定ファイルリストを変更できるほかのユーザーが読めないため、読み込みません。\r\n%1"_s.arg(
        files);
}

} // namespace dataimport::texts

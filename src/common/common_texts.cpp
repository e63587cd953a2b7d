/*
 * Builds each user-facing sentence by filling a fixed Japanese template with QString::arg, one
 * function per message, so that the wording and its markers live in one place. Each function only
 * substitutes its arguments and returns the text; nothing is shown or logged here. Templates meant
 * for message boxes use \r\n to put the path or folder on its own line, while the single-line
 * variants put it after a colon or inside full-width parentheses.
 */
#include "common/common_texts.h"

namespace common::texts {

using namespace Qt::StringLiterals;

// ---- A file or folder not used ----

QString fileNotRead(const QString& cause, const QString& path) {
    // The cause goes inside the full-width parentheses and the path on the second line; a
    // multi-argument arg fills %1 and %2 in one pass, so a path that itself contains "%2" is left
    // as it is.
    return u"ファイルを読み込めません（%1）。\r\n%2"_s.arg(cause, path);
}

QString saveFailed(const QString& path) {
    return u"登録に失敗しました。\r\n%1"_s.arg(path);
}

// Same first line as saveFailed, with the cause after the path: for path P and cause C the second
// line reads "P（C）".
QString saveFailedBecause(const QString& path, const QString& cause) {
    return u"登録に失敗しました。\r\n%1（%2）"_s.arg(path, cause);
}

// Differs from fileBrokenAs only in the particle after the subject: here を makes the subject the
// object of the cause verb, there が makes it the subject; the advice follows the full stop with no
// space.
QString fileNotReadAs(const QString& subject, const QString& cause, const QString& advice, const QString& path) {
    return u"%1を%2。%3\r\n%4"_s.arg(subject, cause, advice, path);
}

QString fileBrokenAs(const QString& subject, const QString& cause, const QString& advice, const QString& path) {
    return u"%1が%2。%3\r\n%4"_s.arg(subject, cause, advice, path);
}

QString dataVersionDiffers(const QString& path) {
    return u"データのバージョンが違います。\r\n管理台帳登録を先に行って下さい。\r\n%1"_s.arg(path);
}

QString kanriNotOpenedAt(const QString& place) {
    return u"管理ファイルがオープンできません。\r\n%1"_s.arg(place);
}

QString kanriInUse(const QString& path) {
    // Shares its first line with kanriNotOpenedAt; only the in-use reason after the path tells the
    // two apart.
    return u"管理ファイルがオープンできません。\r\n%1（ほかのプログラムが使用中です）"_s.arg(path);
}

QString changeableBySomeoneElse(const QString& place) {
    return u"%1 は管理者以外のユーザーが変更できるため、管理者では使用しません。そのユーザーで実行してください。"_s.arg(
        place);
}

QString foreignLinkOnTheWay(const QString& path) {
    return u"フォルダを使用できません。ほかのユーザーが置いたおそれのあるリンクがあります。\r\n%1"_s.arg(path);
}

QString kanriCutInRecord(qint64 length) {
    return u"%1 バイトで、レコードの区切りで終わっていません"_s.arg(length);
}

QString kanriRecordsPastLast(qint64 length, qint32 last) {
    // Numbers are not strings, so the values go in by two chained arg calls: the first fills the
    // lowest marker %1 with the length, the second the remaining %2 with the record number; for
    // 1000 and 7 the text begins "1000 バイトで、レコード 7".
    return u"%1 バイトで、レコード %2 の後ろにもレコードがあります"_s.arg(length).arg(last);
}

QString kanriNulInText(qint32 record) {
    return u"レコード %1 の文字の欄に NUL 文字（0x00）があります"_s.arg(record);
}

// ---- A value keyed ----

QString notNumber(const QString& text) {
    return u"「%1」は数値ではありません。\r\n正しい値を入力して下さい。"_s.arg(text);
}

QString notNumberHinted(const QString& text, const QString& hint) {
    // Where notNumber ends with a fixed request to enter a correct value, this puts the caller's
    // hint in its place.
    return u"「%1」は数値ではありません。\r\n%2"_s.arg(text, hint);
}

// ---- Moves finished at the start ----

QString moveRecordsOpenToOthers(const QString& folder) {
    return u"ファイルの移動の記録があるフォルダをほかのユーザーが変更できるため、記録を使用しません。\r\n%1"_s.arg(
        folder);
}

QString movesChecked(const QString& lines) {
    // The lines come in already joined by the caller, one move a line; this adds the heading above
    // them, whereas movesCheckedLine puts its one move straight after the heading's full stop.
    return u"前回中断されたファイルの移動を確かめました。\r\n%1"_s.arg(lines);
}

QString movesCheckedLine(const QString& line) {
    return u"前回中断されたファイルの移動を確かめました。%1"_s.arg(line);
}

QString moveFinished(const QString& source, const QString& target) {
    return u"移動を完了しました：%1 → %2"_s.arg(source, target);
}

QString moveLeftAtSource(const QString& source) {
    return u"移動していません（元の場所にあります）：%1"_s.arg(source);
}

QString moveUndone(const QString& source, const QString& target) {
    return u"移動先のフォルダを確かめられないため、移動を取り消しました（元の場所にあります）：%1（移動先：%2）"_s.arg(
        source, target);
}

QString moveSameFolder(const QString& source) {
    return u"移動先が移動元と同じフォルダのため、そのままにしました（元の場所にあります）：%1"_s.arg(source);
}

QString moveSourceNameRemoved(const QString& source, const QString& target) {
    return u"同じファイルが移動元と移動先の両方の名前にあったため、移動元の名前を消して移動を完了しました：%1 → %2"_s
        .arg(source, target);
}

QString moveInBothPlaces(const QString& source, const QString& target) {
    return u"内容の違うファイルが両方にあるため、どちらも残しました：%1、%2"_s.arg(source, target);
}

QString moveLost(const QString& source, const QString& target) {
    return u"ファイルが見つかりません：%1 → %2"_s.arg(source, target);
}

// A record that cannot be told now is said once, with what to do.
QString moveUnchecked(const QString& source, const QString& target, const QString& record) {
    // Adjacent literals join into one literal before the _s suffix applies, so the three pieces
    // form a single template with markers %1 to %3.
    return u"フォルダを確かめられないため、移動を終えられません：%1 → %2（移動の記録：%3）。フォルダが元に戻れば、"
           u"起動時に移動を終えます。ファイルのある場所を確かめてから、移動の記録を削除してください。この記録は次から"
           u"は表示しません。"_s.arg(source, target, record);
}

QString moveProgramFolderGone(const QString& programFolder, const QString& source, const QString& target,
                              const QString& record) {
    return u"プログラムフォルダ %1 が見つからないため、その移動を確かめられません：%2 → %3（移動の記録：%4）。"
           u"ファイルのある場所を確かめてから、移動の記録を削除してください。この記録は次からは表示しません。"_s.arg(
               programFolder, source, target, record);
}

// ---- The single running copy ----

QString lockFileUnusable(const QString& why, const QString& lockFile) {
    return u"二重起動を確認するファイルを使用できないため終了します（%1）: %2"_s.arg(why, lockFile);
}

QString folderUnchecked(const QString& folder, const QString& cause) {
    return u"%1 を確かめられません（%2）"_s.arg(folder, cause);
}

QString folderOfOtherUser(const QString& folder, const QString& account) {
    return u"%1 はほかのユーザー（%2）のものです"_s.arg(folder, account);
}

QString folderIsLink(const QString& folder) {
    return u"%1 はリンクです"_s.arg(folder);
}

QString folderIsNoFolder(const QString& folder) {
    return u"%1 はフォルダではありません"_s.arg(folder);
}

QString folderOpenToOthers(const QString& folder) {
    return u"%1 はほかのユーザーも入れるフォルダです"_s.arg(folder);
}

QString socketNotMade(const QString& name, const QString& cause) {
    return u"%1 を作成できません（%2）"_s.arg(name, cause);
}

QString programFolderOfOtherAccount(const QString& account, const QString& folder) {
    return u"プログラムフォルダが別のアカウント（%1）のもののため使用できません（QUILLORY_HOME またはバッチファイルの"
           u"指すフォルダを確認してください）: %2"_s.arg(account, folder);
}

QString programFolderInOtherAccounts(const QString& account, const QString& within, const QString& folder) {
    return u"プログラムフォルダが別のアカウント（%1）のフォルダ %2 の中のため使用できません（QUILLORY_HOME または"
           u"バッチファイルの指すフォルダを確認してください）: %3"_s.arg(account, within, folder);
}

QString programFolderOfGroupNotJoined(const QString& group, const QString& folder) {
    // %1 appears twice; a multi-argument arg replaces every occurrence of a marker, so both
    // mentions take the group's name and %2 takes the folder.
    return u"プログラムフォルダはグループ %1 のフォルダですが、このログインのセッションはグループ %1 に入っていないため"
           u"使用できません（グループに追加されたあとは、ログインし直してください）: %2"_s.arg(group, folder);
}

QString programFolderInGroupNotJoined(const QString& group, const QString& within, const QString& folder) {
    return u"プログラムフォルダはグループ %1 のフォルダ %2 の中にありますが、このログインのセッションはグループ %1 "
           u"に入っていないため使用できません（グループに追加されたあとは、ログインし直してください）: %3"_s.arg(
               group, within, folder);
}

QString windowUnreachable(const QString& why) {
    return u"このウィンドウを、あとから起動したプログラムから前面に出せません（%1）。バッチファイルからの実行がこの"
           u"ウィンドウのために中止されても、ここには表示されません。"_s.arg(why);
}

QString windowNotRaised(const QString& why) {
    return u"実行中のウィンドウを前面に出せません。%1"_s.arg(why);
}

QString anotherCopyRunning(const QString& folder) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します: %1"_s.arg(folder);
}

QString anotherCopyRunningNotRaised(const QString& folder, const QString& notRaised) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します: %1（%2）"_s.arg(folder, notRaised);
}

QString anotherCopyRunningBox(const QString& folder) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します。\r\n%1"_s.arg(folder);
}

QString anotherCopyRunningBoxNotRaised(const QString& folder, const QString& notRaised) {
    // The box variants put each part on its own line and close notRaised with a full stop, so it
    // is passed without end punctuation; the single-line variants wrap it in parentheses instead.
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します。\r\n%1\r\n%2。"_s.arg(folder, notRaised);
}

QString anotherCopyRunningHeld(const QString& folder, const QString& holder) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します: %1（%2）"_s.arg(folder, holder);
}

QString anotherCopyRunningHeldNotRaised(const QString& folder, const QString& holder, const QString& notRaised) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します: %1（%2）（%3）"_s.arg(folder, holder,
                                                                                                   notRaised);
}

QString anotherCopyRunningBoxHeld(const QString& folder, const QString& holder) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します。\r\n%1\r\n%2。"_s.arg(folder, holder);
}

QString anotherCopyRunningBoxHeldNotRaised(const QString& folder, const QString& holder, const QString& notRaised) {
    return u"このプログラムフォルダのプログラムが既に実行中のため終了します。\r\n%1\r\n%2。\r\n%3。"_s.arg(
        folder, holder, notRaised);
}

QString anotherUsersCopyRunning(const QString& said, const QString& user) {
    // said is a whole refusal sentence given without its final full stop, since this form adds 。
    // before the advice; the box form breaks the line there instead and ends the advice with 。.
    return u"%1。ユーザー %2 にウィンドウを閉じてもらってから（夜間の印刷やバッチ実行なら、終わってから）、もう一度"
           u"実行してください"_s.arg(said, user);
}

QString anotherUsersCopyRunningBox(const QString& said, const QString& user) {
    return u"%1\r\nユーザー %2 にウィンドウを閉じてもらってから（夜間の印刷やバッチ実行なら、終わってから）、もう一度"
           u"実行してください。"_s.arg(said, user);
}

} // namespace common::texts

/*
 * Builds every line that quillory-backup and quillory-restore show the clerk, in Japanese, and
 * writes lines out through say. Whole lines start with backupPrefix or restorePrefix, or with a
 * prefix the caller passes in, so either command can report a cut-short restore in its own name.
 * The why… functions build bare reasons that are set into noBackup or notRestored as %1. The out…
 * functions build reasons for a left-out or unrestored entry and go in as %2 of leftOut or
 * notRestoredEntry. The kind strings fill the kind slots of kindOf, outNoFile, whyInTheWay and
 * notARestoresFolder.
 */
#include "backup/backup_texts.h"

#include "nightly/shown_name.h"

namespace backup::texts {

using namespace Qt::StringLiterals;

// Paths in messages are rendered by nightly::shownName, so a path here reads the same as in the
// nightly code's own lines.
QString shown(const QByteArray& path) {
    return nightly::shownName(path);
}

// Appends the newline, converts the line to UTF-8 and flushes at once. The line is then out before
// the process runs or waits on anything else, and it is not lost in a buffer if the process is
// killed after it.
void say(FILE* stream, const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

// Tests run in order, so the first matching type wins; a symbolic link is reported as a file.
// Anything not caught by the five tests, such as a character or block device, falls through to the
// device word.
QString kindOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return kindFolder();
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return kindFile();
    if (S_ISFIFO(st.st_mode))
        return kindFifo();
    if (S_ISSOCK(st.st_mode))
        return kindSocket();
    return kindDevice();
}

// quillory-backup

QString backupPrefix() {
    // Every quillory-backup line starts with this string; restore lines use restorePrefix instead.
    return u"quillory-backup: "_s;
}

QString backedUp(const QString& archive) {
    return backupPrefix() + u"%1 にバックアップしました（ディスクに書き込み済みです）"_s.arg(archive);
}

QString sharedBackedUp(const QString& folder, const QString& archive) {
    return backupPrefix() + u"%1 を %2 にバックアップしました（ディスクに書き込み済みです）"_s.arg(folder, archive);
}

// The archive is there, but the write of its name to disk could not be confirmed, so the clerk is
// asked to run the back-up again.
QString backedUpUnconfirmed(const QString& archive, const QString& cause) {
    return backupPrefix() +
           u"%1 にバックアップしましたが、その名前がディスクに書き込まれたことを確かめられません（%2）。もう一度実行し"
           u"てください"_s.arg(archive, cause);
}

// Said when a cut-short restore was settled first; kept names the place the back-up left untouched
// and did not write to.
QString backedUpBeside(const QString& archive, const QString& kept) {
    return backupPrefix() +
           u"%1 にバックアップしました（ディスクに書き込み済みです）。途中で終わっていたリストアを片付けた"
           u"ため、%2 には書き込まず、そのままにしてあります"_s.arg(archive, kept);
}

QString noBackup(const QString& why) {
    return backupPrefix() + u"バックアップを作りませんでした: %1。以前のバックアップはそのままです"_s.arg(why);
}

QString leftOut(const QString& path, const QString& why) {
    return backupPrefix() + u"%1 はバックアップに含めていません（%2）"_s.arg(path, why);
}

QString changedWhileRead(const QString& path) {
    return backupPrefix() +
           u"%1 は読み取る間に変更されました。バックアップには読み取ったとおりに入っています"_s.arg(path);
}

// kept picks the sentence: true says the archive holds the earlier crontab copy, false says it
// holds none. Both sentences take cause as %1 and copy as %2 in one multi-argument arg call, so a
// cause that itself contains "%2" is not substituted again.
QString crontabUnlisted(const QString& cause, const QString& copy, bool kept) {
    return backupPrefix() +
           (kept ? u"crontab -l が失敗しました（%1）。バックアップには前の crontab の写し %2 が入っています。crontab を"
                   u"確かめて、もう一度実行してください"_s
                 : u"crontab -l が失敗しました（%1）。バックアップには crontab の写し %2 が入っていません。crontab を"
                   u"確かめて、もう一度実行してください"_s)
               .arg(cause, copy);
}

// The why… functions carry no prefix; each becomes the reason inside a whole line such as
// noBackup.
QString whyNoProgramFolder(const QString& folder) {
    return u"プログラムフォルダ %1 がありません"_s.arg(folder);
}

QString whyProgramFolderBusy(const QString& folder, const QString& holder) {
    const QString busy = u"%1 でウィンドウが開いているか、バッチ実行か夜間印刷が実行中です"_s.arg(folder);
    // Without a holder the bare busy sentence is returned. With holder "pid 42" it becomes
    // "<busy>（pid 42）".
    return holder.isEmpty() ? busy : u"%1（%2）"_s.arg(busy, holder);
}

QString whyNightBusy(const QString& lockFile) {
    return u"夜間印刷か、ほかのバックアップかリストアが実行中です（%1 がロックされています）"_s.arg(lockFile);
}

QString whyNotRunYet(const QString& folder) {
    return u"プログラムはまだ %1 で実行されていません（ロックファイルがありません）"_s.arg(folder);
}

QString whyNoSharedFolder() {
    return u"QUILLORY_HOME に共有のプログラムフォルダの絶対パスを設定してください"_s;
}

QString whyUnreadable(const QString& path, const QString& cause) {
    return u"%1 を読み取れません（%2）"_s.arg(path, cause);
}

QString whyOwnChanged(const QString& path) {
    return u"%1 が読み取る間に変更されました"_s.arg(path);
}

// cause here and in the following why… functions is the system's or library's own wording, placed
// in full-width parentheses.
QString whyNoArchiveFile(const QString& folder, const QString& cause) {
    return u"%1 にファイルを作れません（%2）"_s.arg(folder, cause);
}

QString whyArchiveUnwritten(const QString& archive, const QString& cause) {
    return u"%1 を書き込めません（%2）"_s.arg(archive, cause);
}

QString whyArchiveUnsynced(const QString& archive, const QString& cause) {
    return u"%1 をディスクに書き込めません（%2）"_s.arg(archive, cause);
}

QString whyCompressorFailed(const QString& words) {
    return u"gzip が失敗しました（%1）"_s.arg(words);
}

QString whyCrontabCopy(const QString& copy, const QString& cause) {
    return u"crontab の写し %1 を書き込めません（%2）"_s.arg(copy, cause);
}

// The signal number is shown as a plain integer.
QString whyStopped(int signal) {
    return u"シグナル %1 で止められました"_s.arg(signal);
}

// why is a phrase that continues the sentence after the home path, e.g. whyHome("/home/a",
// "がありません").
QString whyHome(const QString& home, const QString& why) {
    return u"ホームフォルダ %1 %2"_s.arg(home, why);
}

QString whyNoHome() {
    return u"HOME が設定されていないか、絶対パスではありません"_s;
}

// The suggested runuser line embeds command, so the advice names the program the clerk actually
// ran.
QString whySuperuser(const QString& command) {
    return u"管理者（root）では実行しません。ファイルの持ち主のユーザーとして実行してください（runuser -u <ユーザー> "
           u"-- %1 "
           u"…）"_s.arg(command);
}

QString whyCannotRun(const QString& program, const QString& cause) {
    return u"%1 を実行できません（%2）"_s.arg(program, cause);
}

QString wordsUnread(const QString& cause) {
    return u"その出力を読み取れません: %1"_s.arg(cause);
}

// The out… functions give the reason part of leftOut or notRestoredEntry; user is the owner's name
// as the caller found it.
QString outOthersFile(const QString& user) {
    return u"ユーザー %1 のファイルで、読み取りが許可されていません"_s.arg(user);
}

QString outOthersFolder(const QString& user) {
    return u"ユーザー %1 のフォルダで、中を読み取れません"_s.arg(user);
}

QString outHardLink() {
    return u"ほかのユーザーが書き込めるフォルダにある、ほかの名前もあるファイル（ハードリンク）です"_s;
}

QString outSparse(const QString& user) {
    return u"ユーザー %1 の、中身のない部分があるファイル（スパースファイル）で、このプログラムが作るファイルではありま"
           u"せん"_s.arg(user);
}

QString outOthersLink(const QString& user) {
    return u"ユーザー %1 のシンボリックリンクです"_s.arg(user);
}

// kind is expected to be one of the kind strings, such as the one kindOf returns for a FIFO.
QString outNoFile(const QString& kind) {
    return u"通常のファイルでもフォルダでもなく、%1です"_s.arg(kind);
}

QString kindFifo() {
    return u"名前付きパイプ（FIFO）"_s;
}

QString kindSocket() {
    return u"ソケット"_s;
}

QString kindDevice() {
    return u"デバイス"_s;
}

QString outTemporary() {
    return u"書き込みが途中で終わって残した一時ファイルです"_s;
}

QString outRestoreLeftover() {
    return u"リストアが途中で終わって残したフォルダです"_s;
}

QString outDesktopOutsideHome(const QString& desktop) {
    return u"デスクトップ %1 がホームフォルダの外にあります"_s.arg(desktop);
}

QString outNotOfABackup() {
    return u"バックアップが含める名前ではありません"_s;
}

// Said for the clerk's own entry in a group-shared program folder that the group may not read.
QString outNotShared(const QString& group) {
    return u"あなただけのもので、グループ %1 と共有していません（共有のフォルダにリストアすると共有されます）"_s.arg(
        group);
}

QString outLinkInShared() {
    return u"ほかのユーザーが書き込めるフォルダには、シンボリックリンクを戻しません"_s;
}

// quillory-restore

QString restorePrefix() {
    // Also compared against the prefix in cutTakenBack to tell a restore's own report from another
    // command's.
    return u"quillory-restore: "_s;
}

QString restored(const QString& archive, const QString& folder) {
    return restorePrefix() + u"%1 を %2 にリストアしました（ディスクに書き込み済みです）"_s.arg(archive, folder);
}

QString notRestored(const QString& why, const QString& folder) {
    return restorePrefix() + u"何もリストアしていません: %1。%2 はリストアの前のままです"_s.arg(why, folder);
}

QString notRestoredEntry(const QString& path, const QString& why) {
    return restorePrefix() + u"%1 はリストアしていません（%2）"_s.arg(path, why);
}

QString restoredInPart(const QString& why, const QString& kept) {
    return restorePrefix() + u"一部だけリストアしました: %1。元のファイルのうち戻せなかったものは %2 "
                             u"にあります。もう一度 quillory-restore "
                             u"を実行してください"_s.arg(why, kept);
}

QString restoredUnconfirmed(const QString& folder, const QString& cause) {
    return restorePrefix() +
           u"%1 にリストアしましたが、ディスクに書き込まれたことを確かめられません（%2）。もう一度 quillory-restore を"
           u"実行してください"_s.arg(folder, cause);
}

QString restoredFolderReplaced(const QString& folder) {
    return restorePrefix() +
           u"リストアの間に %1 がほかのものと置き換えられました。誰もフォルダを変えていないときに、もう一度 "
           u"quillory-restore を実行してください"_s.arg(folder);
}

// The prefix is passed in rather than fixed, so the command that restored the crontab puts its own
// name on the line.
QString crontabRestored(const QString& prefix, const QString& copy, const QString& address) {
    return prefix + u"crontab を %1 から戻しました（MAILTO は %2 です）"_s.arg(copy, address);
}

QString crontabNotRestored(const QString& prefix, const QString& copy, const QString& cause) {
    return prefix + u"crontab を戻せませんでした（%2）。ファイルはリストアしました。crontab %1 で戻してください"_s.arg(
                        copy, cause);
}

QString timerNotStarted(const QString& prefix, const QString& cause) {
    return prefix +
           u"quillory-nightly.timer を開始できませんでした（%1）。ファイルはリストアしました。ログインして systemctl "
           u"--user enable --now quillory-nightly.timer を実行してください"_s.arg(cause);
}

// place is where a file with the same content was found, so the clerk can find what the nightly
// run took out.
QString dropTaken(const QString& path, const QString& place) {
    return restorePrefix() +
           u"%1 はドロップフォルダに戻していません。バックアップの後に夜間印刷が取り出したファイルで、"
           u"同じ内容のファイルが %2 にあります。次の夜間印刷はこれを印刷しません"_s.arg(path, place);
}

QString dropTakenByLog(const QString& path, const QString& place, const QString& put) {
    return restorePrefix() +
           u"%1 はドロップフォルダに戻していません。バックアップの後の夜間印刷の記録に %2 に移したと"
           u"あるため、アーカイブのファイルは %3 に置きました。次の夜間印刷はこれを印刷しません"_s.arg(path, place,
                                                                                                       put);
}

QString logBeside(const QString& log, const QString& put) {
    return restorePrefix() + u"夜間印刷の記録 %1 はバックアップの後の行を残したままにし、アーカイブの記録は %2 に"
                             u"置きました"_s.arg(log, put);
}

namespace {

// The archive a restore's record names, as its lines name it: the folder that holds the record where it is not known.
QString archiveOr(const QString& archive, const QString& kept) {
    return archive.isEmpty() ? kept : archive;
}

// The command that restores the archive again.
QString restoreCommand(const QString& archive, bool shared) {
    const QString command = shared ? u"quillory-restore --shared"_s : u"quillory-restore"_s;
    if (archive == u"-"_s)
        return u"%1 -（同じアーカイブを標準入力に渡して）"_s.arg(command);
    return u"%1 %2"_s.arg(command, archive.isEmpty() ? u"<アーカイブ>"_s : archive);
}

// Paths in one line: the first ten and how many more; "なし" for none.
QString pathsText(const QStringList& paths) {
    // Example: 13 paths give the first ten joined by "、" followed by "、ほか 3 件"; ten or fewer are
    // joined with nothing added.
    constexpr qsizetype Shown = 10;
    if (paths.isEmpty())
        return u"なし"_s;
    const QString first = paths.mid(0, Shown).join(u"、"_s);
    return paths.size() <= Shown ? first : u"%1、ほか %2 件"_s.arg(first).arg(paths.size() - Shown);
}

} // namespace

// Reports a cut-short restore that was carried through, so folder now matches the archive.
QString cutFinished(const QString& prefix, const QString& archive, const QString& folder) {
    return prefix +
           u"ファイルを置く途中で終わっていたリストア（%1）を仕上げました。%2 はアーカイブのとおりです（ディスク"
           u"に書き込み済みです）"_s.arg(archive, folder);
}

QString cutTakenBack(const QString& prefix, const QString& archive, const QString& folder, const QString& why,
                     bool shared) {
    // The placeholders appear in the text as %1, %3 and %2, but arg fills them by number: archive,
    // folder, why.
    const QString back = u"ファイルを置く途中で終わっていたリストア（%1）を仕上げられないため、元に戻しました（%3）。"
                         u"%2 はそのリストアの前のままです"_s.arg(archive, folder, why);
    // The restore goes on with the archive it was given: what it says next is what it does.
    if (prefix == restorePrefix())
        return prefix + back;
    // From any other command, the line adds that the archive is untouched and gives the command
    // that would restore it.
    return prefix + back +
           u"。アーカイブはそのままです。リストアするには、%1 を実行してください"_s.arg(
               restoreCommand(archive, shared));
}

// The slots are filled by number: %1 is the archive or kept, %2 kept, %3 why, %4 and %5 the capped
// path lists, and %6 the command that would place every file again.
QString cutUnsettled(const QString& prefix, const QString& archive, const QString& kept, const QString& why,
                     const QStringList& archived, const QStringList& before, bool shared) {
    return prefix +
           u"ファイルを置く途中で終わっていたリストア（%1）を、仕上げることも元に戻すこともできません: %3。アーカイブの"
           u"とおりのファイル: %4。リストアの前のままのファイル: %5。リストアの記録と元のファイルは %2 にあります。"
           u"%6 を実行すると、アーカイブのすべてのファイルを置き直して、このリストアを終わらせます"_s.arg(
               archiveOr(archive, kept), kept, why, pathsText(archived), pathsText(before),
               restoreCommand(archive, shared));
}

// %2 is used twice, so the other user's name appears both as owner of the cut-short restore and as
// the one who must rerun it.
QString cutOthers(const QString& prefix, const QString& kept, const QString& user) {
    return prefix + u"ユーザー %2 のリストアがファイルを置く途中で終わっています（%1）。ユーザー %2 がもう一度 "
                    u"quillory-restore --shared を実行すると、仕上げるか元に戻します"_s.arg(kept, user);
}

QString cutLeftSince(const QString& prefix, const QString& path) {
    return prefix + u"%1 は、途中で終わったリストアが置いた後にほかのものに置き換えられたか、取り出されました。今のまま"
                    u"にしてあります"_s.arg(path);
}

// kind is filled in as %2 and owner as %3; the leftover is reported as not read and left as it is.
QString notARestoresFolder(const QString& prefix, const QString& path, const QString& kind, const QString& owner) {
    return prefix + u"%1 はリストアの作業用の名前ですが、リストアの記録のないユーザー %3 の%2で、リストアが残したもので"
                    u"はありません。読まずに、そのままにしてあります"_s.arg(path, kind, owner);
}

QString leftoverRemoved(const QString& prefix, const QString& path) {
    return prefix + u"途中で終わったリストアが残したフォルダ %1 を消しました"_s.arg(path);
}

QString leftoverKept(const QString& prefix, const QString& path, const QString& cause) {
    return prefix + u"途中で終わったリストアが残したフォルダ %1 を消せませんでした（%2）。次のバックアップかリストアで"
                    u"もう一度消します"_s.arg(path, cause);
}

QString leftoverUnsynced(const QString& prefix, const QString& folder, const QString& cause) {
    return prefix + u"途中で終わったリストアが残したフォルダを消しましたが、%1 をディスクに書き込めません（%2）。次の"
                    u"バックアップかリストアでもう一度消します"_s.arg(folder, cause);
}

// Announces that a new restore replaces every file from the same archive the cut-short restore
// (kept) used.
QString restoringOver(const QString& kept, const QString& archive) {
    return restorePrefix() +
           u"%1 のリストアと同じアーカイブ %2 から、すべてのファイルを置き直します"_s.arg(kept, archive);
}

QString supersededKept(const QString& kept, const QString& cause) {
    return restorePrefix() + u"すべてのファイルを置き直しましたが、前のリストアの記録 %1 の名前を変えられませんでした"
                             u"（%2）。もう一度 quillory-restore を実行してください"_s.arg(kept, cause);
}

// A whole "nothing restored" reason that points to the line printed above it; whyHalfRestored is
// the same state as a bare reason.
QString notRestoredHalf(const QString& folder) {
    return u"何もリストアしていません: %1 はリストアが途中で終わったままで、一部のファイルだけがアーカイブのものです"
           u"（上の行を見てください）"_s.arg(folder);
}

QString whyHalfRestored(const QString& folder) {
    return u"%1 はリストアが途中で終わったままで、一部のファイルだけがアーカイブのものです"_s.arg(folder);
}

// An empty now means the renamed folder could not be found, and the line says only that an empty
// folder is left somewhere. Otherwise the new name is given for the clerk to remove.
QString stagingRenamed(const QString& made, const QString& now) {
    return restorePrefix() +
           (now.isEmpty() ? u"リストアの作業用に作ったフォルダ %1 が、リストアの間にほかのユーザーに名前を変えられて"
                            u"見つからないため、消せませんでした。空のフォルダがどこかに残っています"_s.arg(made)
                          : u"リストアの作業用に作ったフォルダ %1 が、リストアの間にほかのユーザーに %2 と名前を変えら"
                            u"れたため、消せませんでした。空のフォルダ %2 を確かめて消してください"_s.arg(made, now));
}

QString whyArchiveUnreadable(const QString& archive, const QString& cause) {
    return u"アーカイブ %1 を読み取れません（%2）"_s.arg(archive, cause);
}

QString whyTarFailed(const QString& words) {
    return u"tar が失敗しました（%1）"_s.arg(words);
}

// Turns a numeric exit status into words for a message such as whyTarFailed.
QString tarStatus(int status) {
    return u"ステータス %1"_s.arg(status);
}

QString whyUnpackedUnsynced(const QString& cause) {
    return u"展開したファイルをディスクに書き込めません（%1）"_s.arg(cause);
}

QString whyStagingUnmade(const QString& folder, const QString& cause) {
    return u"%1 に展開するフォルダを作れません（%2）"_s.arg(folder, cause);
}

QString whyNoTopFolder() {
    return u"アーカイブの一番上がフォルダ一つではなく、共有のプログラムフォルダのバックアップではありません"_s;
}

// No particle is needed between the slots because the text already reads "%1が%2で"; kind is a kind
// string such as kindFolder.
QString whyInTheWay(const QString& path, const QString& kind) {
    return u"%1 が%2で、アーカイブのものと種類が違います"_s.arg(path, kind);
}

QString whyLinkInTheWay(const QString& path) {
    return u"%1 はシンボリックリンクで、その先には書き込みません"_s.arg(path);
}

QString whyNotProgramsFolder(const QString& path) {
    return u"%1 はグループが書き込めないフォルダで、このプログラムのフォルダではありません"_s.arg(path);
}

QString whyNotYours(const QString& path, const QString& user) {
    return u"%1 はあなたのものではなく、ユーザー %2 のものです"_s.arg(path, user);
}

QString whyNotPlaced(const QString& path, const QString& cause) {
    return u"%1 を置けません（%2）"_s.arg(path, cause);
}

QString whyReplacedMeanwhile(const QString& path) {
    return u"%1 がリストアの間にほかのものと置き換えられました"_s.arg(path);
}

QString whyChangedSince(const QString& path) {
    return u"%1 が、途中で終わったリストアの後にほかのものと置き換えられたか、書き換えられました"_s.arg(path);
}

QString whyFolderNotPutBack(const QString& path, const QString& cause) {
    return u"%1 がリストアの間にフォルダに置き換えられ、入れ替えたそのフォルダを元に戻せませんでした（%2）"_s.arg(
        path, cause);
}

QString whyNoAddress() {
    return u"crontab の MAILTO に入れるアドレスが分かりません（--mail-to で指定してください）"_s;
}

QString kindFolder() {
    return u"フォルダ"_s;
}

QString kindFile() {
    return u"ファイル"_s;
}

// The usage texts already end every line with "\n", so printing one through say would add an empty
// line after it.
QString backupUsage() {
    return u"使い方: quillory-backup [--shared]\n"
           u"  事務員のデータ（~/quillory、バッチファイル、夜間印刷のフォルダとログ、ドロップフォルダ、crontab の写し、"
           u"systemd のユニット）を ~/quillory-<日付>.tgz にバックアップします。\n"
           u"  --shared  QUILLORY_HOME の共有のプログラムフォルダを ~/quillory-shared-<日付>.tgz "
           u"にバックアップします。\n"
           u"  うまくいったときは何も出力しません（端末では一行）。作らなかったときはステータス 1 で終わります。\n"_s;
}

QString restoreUsage() {
    return u"使い方: quillory-restore [--shared] [--mail-to アドレス] アーカイブ\n"
           u"  quillory-backup のアーカイブ（- は標準入力）をホームフォルダにリストアし、crontab を戻します。\n"
           u"  --shared   共有のプログラムフォルダのアーカイブを QUILLORY_HOME にリストアします。\n"
           u"  --mail-to  crontab の MAILTO の行をこのアドレスにします（既定はログイン名）。\n"
           u"  リストアできなかったときはステータス 1 で終わります。\n"_s;
}

// Takes the prefix so one function serves both commands' argument checks.
QString unknownArgument(const QString& prefix, const QString& argument) {
    return prefix + u"知らない引数です: %1"_s.arg(argument);
}

} // namespace backup::texts

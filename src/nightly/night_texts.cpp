#include "nightly/night_texts.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace nightly {

namespace {

struct NightText {
    const char* key;
    const char16_t* text;
};

// The key the script asks by, and the text with its places. A folder of the script is named by its setting (DONE,
// FAILED, PRINTING, REFUSED, DROP, LOG), as the usage and the manual page name it, then by its path. The words of
// why a folder is not trusted ("why-") follow the folder's name in a line, beginning with its particle.
constexpr NightText Texts[] = {
    // Standard error's first line, and what the script says of its command line.
    {"logged", u"quillory-nightly: この夜の記録は %1 にあります"},
    {"unknown-argument", u"quillory-nightly: 知らない引数です: %1"},
    {"stands-alone", u"quillory-nightly: %1 はほかの引数と一緒には指定できません"},
    // Settings, folders and the log: the run moves nothing and ends with 2.
    {"no-temporary", u"一時フォルダを作れません（mktemp -d）。何も移動していません"},
    {"log-unwritable", u"記録 %1 に書き込めません"},
    {"log-end-unsynced", u"quillory-nightly: 記録 %1 を同期できませんでした。最後の行はディスクにないかもしれません"},
    {"log-link", u"記録 %1 はシンボリックリンクです。何も移動していません"},
    {"folder-link", u"%1 のフォルダ %2 はシンボリックリンクです。何も移動していません"},
    {"folder-missing", u"%1 のフォルダ %2 がないか、フォルダではありません。何も移動していません"},
    {"folder-refused", u"%1 のフォルダ %2 %3。何も移動していません"},
    {"drop-unentered", u"DROP のフォルダ %1 に入れません。何も移動していません"},
    // A restore of the home or of the program folder cut short: the run touches nothing and ends with 3.
    {"restore-unsettled",
     u"リストアがファイルを置く途中で終わっています（%1）。仕上げるか元に戻すまで、夜間の印刷は何もしません。DROP "
     u"のフォ"
     u"ルダ %2 のファイルはそのまま置いておき、その後の夜間の印刷が印刷します（手で印刷すると、二度印刷することになりま"
     u"す）。quillory-restore をもう一度実行するか、quillory-backup を実行すると、リストアを仕上げるか元に戻します"},
    {"restore-unlooked", u"リストアが途中で終わっていないか確かめられません（%1）。何も移動していません"},
    {"drop-moved", u"DROP のフォルダ %1 が、調べている間に移されました。何も移動していません"},
    {"no-layout", u"LAYOUT のデータレイアウトファイル %1 がありません。何も移動していません"},
    {"layout-not-a-file", u"LAYOUT のデータレイアウトファイル %1 は通常のファイルではなく%2です。何も移動していません"},
    {"layout-unlooked", u"LAYOUT のデータレイアウトファイル %1 が何かを確かめられません（%2）。何も移動していません"},
    {"no-program", u"QUILLORY のプログラム %1 がないか、実行できません。何も移動していません"},
    {"slot-unmade", u"%1 を作れません（%2）。何も移動していません"},
    // What earlier runs left in the printing folder.
    {"left", u"%1: 終わらなかった実行が残したファイルです。一部を印刷したかもしれないので、もう印刷しません"},
    {"left-said", u"%1: %2"},
    {"unfiled-cut-short", u"%1。%2 に移す前に実行が終わりました"},
    // A file that an earlier run filed, but ended before its line: said from the run's record of it.
    {"filed-recovered", u"%1: %2。今は %3 にあります（前の実行は、この行を書く前に終わりました）"},
    {"filed-recovered-lost",
     u"%1: %2。%3 に移したはずですが、そこに見つかりません（前の実行は、この行を書く前に終わりました）"},
    {"filing-unreadable", u"%1: 前の実行が残した記録を読めません"},
    // The queue.
    {"queue-stopped",
     u"キュー %1 が印刷していません（%2）。キューを再開できるのは管理者だけです。管理者に再開してもらってください"
     u"（sudo cupsenable %1）"},
    {"queue-kept", u"何も印刷していません。ファイルは %1 で次の実行を待ちます"},
    {"queue-after",
     u"印刷に回した %1 件のファイルの伝票がキュー %2 で待っているかもしれません（lpstat -o %2 でジョブを見られます。"
     u"どの伝票のジョブかは quillory の行が示します）"},
    // Taking a file out of the drop folder.
    {"hard-link", u"%1: 印刷しません。名前が複数あるファイル（ハードリンク）で、ほかの人のファイルかもしれません"},
    {"cannot-take", u"%1 を %2 から取り出せません"},
    {"still-written", u"%1: 最後に変更されてから %2 秒たっていないため（ほかのプログラムがまだ書き込み中かもしれ"
                      u"ません）、次の実行まで %3 に置いておきます"},
    {"not-a-file", u"%1: 印刷しません。通常のファイルではなく%2です。%3 に置いたままにします"},
    {"not-taken", u"%1: %2は送り元のファイルとして取り出しません。%3 に置いたままにします"},
    {"not-taken-more", u"ほかに %1 件のシンボリックリンクまたはフォルダを、送り元のファイルとして取り出さずに %2 に"
                       u"置いたままにしました"},
    {"kind-link", u"シンボリックリンク"},
    {"kind-folder", u"フォルダ"},
    {"kind-fifo", u"名前付きパイプ（FIFO）"},
    {"kind-socket", u"ソケット"},
    {"kind-device", u"デバイス"},
    {"kind-folder", u"フォルダ"},
    {"whole-unknown", u"%1: ほかのプログラムが書き込み中か確かめられないため、%2 に置いておきます（%3）"},
    {"modified-ahead",
     u"%1: 更新日時（%2）が時計より先です（送り元の時計が進んでいるかもしれません）。変更された時刻で判断して"
     u"取り出します"},
    {"take-unsynced", u"%1: 印刷しません。%2 への移動を同期できませんでした"},
    {"take-unsynced-note", u"印刷していません。%1 への移動を同期できなかったため、ここに残しました"},
    {"unreserved-back", u"%1: 印刷しません。%2 に記録の場所を作れないため（ディスクがいっぱい？）、%3 に戻しました"},
    {"unreserved-left",
     u"%1: 印刷していません。%2 に記録の場所を作れず、ドロップフォルダにも戻せないため、ここに残しました"},
    {"swapped", u"%1: 印刷しません。取り出す間にリンク、フォルダまたはハードリンクに置き換えられました"},
    {"swapped-file", u"%1: 印刷しません。取り出す間に、待つ時間を過ぎたファイルがほかのファイルに置き換えられました"},
    {"swapped-back", u"%1。%2 として戻しました"},
    {"swapped-back-unsynced", u"%1。%2 として戻しましたが、その移動を同期できませんでした"},
    {"swapped-refused", u"%1。ドロップフォルダに空いている名前がないため、今は %2 にあります"},
    {"swapped-left", u"%1。ドロップフォルダにも REFUSED のフォルダにも空いている名前がないため、%2 に残しました"},
    {"swapped-unsynced", u"%1。今は %2 にありますが、その移動を同期できませんでした"},
    {"swapped-note", u"印刷していません。取り出す間に置き換えられたもので、戻す名前がありませんでした"},
    // A file after its batch run: %2 is what its status means (statusMeaning).
    {"filed", u"%1: %2。今は %3 にあります"},
    {"filed-unsynced", u"%1: %2。今は %3 にありますが、その移動を同期できませんでした"},
    {"filed-helper-failed", u"%1: %2。今は %3 にあります（%4）"},
    {"filed-lost", u"%1: %2。%3 に移したはずですが、そこに見つかりません（%4）"},
    {"not-filed", u"%1。フォルダに移していません: %2"},
    {"not-moved", u"%1 に移せませんでした（%2）"},
    {"filing-unwritten", u"記録 %1 を書けませんでした"},
    {"status-unknown", u"quillory がステータス %1 で終わりました（その意味は分かりません）"},
    {"note-unwritten",
     u"%1: この記録を書けませんでした（%2）。次の実行からは、終わらなかった実行が残したファイルとして示されます"},
    // Stops and the end of a run.
    {"stopped-while", u"%1 により %2 の印刷中に止められました。今は %3 にあります"},
    {"stopped-between", u"%1 により、ファイルとファイルの間で止められました"},
    {"ended",
     u"実行終了（ステータス %1）: 印刷して %2 に移したファイル %3 件、全部は印刷できずに %4 に移したファイル %5 件、"
     u"置き換えられていて %6 に移したもの %7 件、%8 で次の実行を待つファイル %9 件、%10 に残っているファイル %11 件"},
    {"ended-unmoved", u"実行終了（ステータス %1）: 何も移動していません"},
    // The helper's own failures, as the script says them, and the helper's words on standard error.
    {"helper-failed", u"quillory-nightly-helper %1 がステータス %2 で終わりました: %3"},
    {"helper-failed-silent", u"quillory-nightly-helper %1 がステータス %2 で終わりました"},
    {"helper-not-moved", u"移せませんでした: %1"},
    {"helper-no-free-name", u"空いている名前がありません"},
    {"helper-no-path", u"quillory-nightly-helper move が移した先を言いませんでした"},
    {"helper-no-meaning", u"quillory-nightly-helper status の答えが分かりません: %1"},
    {"helper-unread", u"%1 を読めません（%2）"},
    {"log-unsynced", u"記録 %1 を同期できませんでした。%2 の行は次の実行がもう一度書きます"},
    {"shown-failed",
     u"quillory-nightly-helper shown がステータス %1 で終わったため、名前をバイトごとに \\xNN で書きました: %2"},
    {"shown-failed-silent",
     u"quillory-nightly-helper shown がステータス %1 で終わったため、名前をバイトごとに \\xNN で書きました"},
    // Why a folder is not trusted, or a missing one not made.
    {"why-unlookable", u"を調べられません（%1）"},
    {"why-behind-link", u"はシンボリックリンク %1 の先にあり、そのリンクはユーザー %2 のものです"},
    {"why-in-others", u"は %1 の中にあり、%1 はユーザー %2 のものです"},
    {"why-in-renamable", u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード %2）"},
    {"why-link", u"はシンボリックリンクです"},
    {"why-no-folder", u"はフォルダではありません"},
    {"why-unenterable", u"に入れません"},
    {"why-not-yours", u"はあなたのものではなく、ユーザー %1 のものです"},
    {"why-writable", u"はほかのユーザーが書き込めます（モード %1）"},
    {"why-unmade", u"を作れません: %1（%2）"},
    {"why-root", u"はルートフォルダです"},
    {"why-other-file-system", u"は DROP のフォルダと同じファイルシステムにありません"},
    // What a batch run's exit status means.
    {"status-printed", u"印刷しました"},
    {"status-not-all-printed", u"全部は印刷していません"},
    {"status-may-not-all-printed", u"全部を印刷したかどうか分かりません"},
    {"status-command-line", u"印刷していません。quillory がコマンドラインを受け付けませんでした"},
    // The file is back in the drop folder, and the night's next run prints it: one printed by hand meanwhile would
    // print twice.
    {"status-another-copy",
     u"印刷していません。別の quillory が %1 で動いています（ウィンドウが開いたまま？）。ウィンドウを閉じておけば、"
     u"夜間の印刷が次の実行で印刷します（手で印刷すると、二度印刷することになります）"},
    {"status-another-users-lock",
     u"印刷していません。%1 はほかのユーザーのプログラムがロックしています（%2）。そのプログラムが終われば、夜間の"
     u"印刷が次の実行で印刷します（手で印刷すると、二度印刷することになります）"},
    {"status-lock-unknown",
     u"印刷していません。%1 は別のプログラムがロックしています（%2）。そのプログラムが終われば、夜間の印刷が次の"
     u"実行で印刷します（手で印刷すると、二度印刷することになります）"},
    {"status-other", u"quillory がステータス %1 で終わりました。一部を印刷したかもしれません"},
    // What the batch run's account says of its file: the file's line, its sentences joined by "。".
    {"status-other-ended", u"quillory がステータス %1 で、終わりまで行かずに終わりました"},
    {"status-stopped-unprinted", u"印刷していません。印刷を始める前に止められました"},
    {"slip-numbered", u"%1 件目の伝票（伝票番号 %2）"},
    {"slip-unnumbered", u"%1 件目の伝票"},
    {"slip-refused", u"%1"},
    {"slip-cut", u"%1（ファイルがこの伝票の途中で終わっていて、その後は何も読み込んでいません）"},
    {"slip-not-printed", u"%1（読み込みましたが、印刷できませんでした）"},
    {"slip-printing", u"%1（印刷の途中で終わったため、一部だけ印刷されたかもしれません）"},
    {"slips-more", u"ほか %1 件"},
    {"slips-not-printed", u"印刷していない伝票: %1"},
    {"slips-may-have-printed",
     u"印刷されたかどうか分からない伝票: %1（印刷サーバーが応答しなかった伝票です。二度印刷しないよう、キューのジョブ"
     u"（quillory "
     u"の行がジョブ名を示します）と印刷された用紙を確かめてから、印刷されていないものだけを印刷してください）"},
    {"record-line", u"%1 行目"},
    {"record-record", u"%1 件目のレコード"},
    {"records-not-read", u"どの伝票にも入らないため読み込まなかったもの: %1"},
    {"unread-changed", u"読み込む間にファイルが変更されたため、%1 件目の伝票から後は読み込んでいません"},
    {"unread-changed-open",
     u"読み込む間にファイルが変更されたため、%1 件目の伝票から後は読み込んでおらず、%2は一部だけ印刷されたかもしれ"
     u"ません"},
    {"unread-stopped", u"止められたため、%1 件目の伝票から後は印刷していません"},
    {"unread-failed", u"読み込みが途中で終わったため、%1 件目の伝票から後は印刷していません"},
    {"unread-ended", u"%1 件目の伝票から後は印刷していません"},
    {"sent-again", u"送り元からファイル全体を送り直してもらってください。%1"},
    {"rest-all", u"ファイル全体を印刷してください"},
    {"rest-after",
     u"残りだけを印刷するには、ファイルをウィンドウで読み込み、%1の次の伝票を表示してから範囲印刷で最後までを印刷し"
     u"てください"},
    {"rest-from",
     u"残りだけを印刷するには、ファイルをウィンドウで読み込み、%1を表示してから範囲印刷で最後までを印刷してください"},
    {"file-unread", u"quillory はこのファイルを読み込みませんでした（理由は quillory の行にあります）"},
    {"file-not-reached", u"quillory はこのファイルを読み込む前に終わりました"},
    {"because", u"理由: %1"},
    {"printed-count", u"印刷した伝票は %1 件です"},
    {"printed-but", u"伝票はすべて印刷しました。ただし、%1（quillory の行を見てください）"},
    {"said-besides", u"%1: %2"},
    // What else a batch run did not do, as its account names it.
    {"cause-settings-unsaved", u"共通設定ファイルを作れませんでした"},
    {"cause-program-files-unread", u"プログラムフォルダのファイル（Version.INI など）を読めませんでした"},
    {"cause-run-layout-unsaved", u"この実行のデータレイアウトを DefData.Lay に保存できませんでした"},
    {"cause-run-kind-unsaved", u"この実行の伝票種類を Common.VKT に保存できませんでした"},
    {"cause-links-left-out", u"データフォルダのリンクを読み込みませんでした"},
    {"cause-layout-missing", u"データレイアウトファイルが見つかりませんでした"},
    {"cause-layout-unread", u"データレイアウトファイルを読めませんでした"},
    {"cause-data-missing", u"データファイルが見つかりませんでした"},
    {"cause-folder-unread", u"データフォルダを読めませんでした"},
    {"cause-folder-empty", u"データフォルダにファイルがありませんでした"},
    {"cause-start-ended", u"起動の処理で終わりました"},
    {"cause-failed", u"実行時の失敗で中止しました"},
    {"cause-stopped", u"終了の要求（シグナル %1）で止められました"},
    {"cause-cut-short", u"終了の要求（シグナル %1）の後、自分では終われなかったため、その場で終了しました"},
    {"cause-status", u"quillory はステータス %1 で終わりました"},
    {"cause-other", u"quillory は「%1」を行えませんでした"},
    // The locks a night takes before it begins (night_locks.h): where one is held, the night ends with 3 and its files
    // wait in the drop folder; where one cannot be taken as it must, it ends with 2.
    {"night-held", u"実行しません（ステータス 3）: %1。ファイルは %2 で次の実行を待ちます"},
    {"held-by-upgrade", u"アップグレードが夜間の印刷を止めています（%1）"},
    {"held-by-package", u"パッケージ（%1）のインストールが終わるまで、夜間の印刷は止まっています（%2）"},
    {"held-by-night", u"前の夜間の印刷かバックアップが %1 をロックしています（%2）"},
    {"install-lock-missing",
     u"インストールのロック %1 がありません（インストールし直してください）。何も移動していません"},
    {"install-lock-unopened", u"インストールのロック %1 を取れません（%2）。何も移動していません"},
    {"install-lock-refused", u"インストールのロック %1 %2。何も移動していません"},
    {"clerk-lock-unopened", u"夜間の印刷のロック %1 を取れません（%2）。何も移動していません"},
    {"no-home", u"HOME が絶対パスで設定されていないため、夜間の印刷のロックを取れません。何も移動していません"},
    // The processes that hold the install's lock.
    {"holder", u"ユーザー %1 のプロセス %2（%3）"},
    {"holders-more", u"ほか %1 個"},
    {"holders-unseen", u"ロックしているプロセスはこのユーザーからは見えません"},
    // The administrator's hold of every night while an install runs (quillory-nightly --hold).
    {"hold-no-command", u"quillory-nightly: --hold のあとに実行するコマンドがありません"},
    {"hold-not-root", u"quillory-nightly --hold: 管理者（root）として実行してください。コマンドは実行していません"},
    {"hold-lock-missing",
     u"quillory-nightly --hold: インストールのロック %1 がありません（インストールし直してください）。コマンドは実行"
     u"していません"},
    {"hold-lock-unopened",
     u"quillory-nightly --hold: インストールのロック %1 を取れません（%2）。コマンドは実行していません"},
    {"hold-lock-refused", u"quillory-nightly --hold: インストールのロック %1 %2。コマンドは実行していません"},
    {"hold-waiting",
     u"quillory-nightly --hold: 動いている夜間の印刷が終わるのを待っています。新しい夜間の印刷は始まりません（%1 を"
     u"ロックしているプロセス: %2）"},
    {"hold-stopped", u"quillory-nightly --hold: %1 で止められました。コマンドは実行していません"},
    {"hold-held", u"quillory-nightly --hold: 夜間の印刷を止めました（%1）。実行します: %2"},
    {"hold-unrun", u"quillory-nightly --hold: %1 を実行できません（%2）"},
    {"hold-signal",
     u"quillory-nightly --hold: %1 を受けました。コマンドにも届けます。コマンドが終わるまで夜間の印刷は止めたままです"},
    {"hold-released", u"quillory-nightly --hold: %1 がステータス %2 で終わりました。夜間の印刷のロックを放しました"},
    {"hold-package-unfinished",
     u"quillory-nightly --hold: パッケージ（%1）のインストールが終わっていないため、夜間の印刷は止まったままです"
     u"（sudo dpkg --configure -a で終えてください）"},
    // The package's scripts, while they replace the program (quillory-nightly-helper package).
    {"package-lock-missing", u"quillory: インストールのロック %1 がありません"},
    {"package-lock-unopened", u"quillory: インストールのロック %1 を取れません（%2）"},
    {"package-lock-refused", u"quillory: インストールのロック %1 %2"},
    {"package-waiting",
     u"quillory: 動いている夜間の印刷が終わるのを待っています。新しい夜間の印刷は始まりません（%1 をロックしている"
     u"プロセス: %2）"},
    {"package-unmarked", u"quillory: インストールのロック %1 に書き込めません（%2）"},
};

constexpr const char16_t* Usage =
    u"使い方: quillory-nightly [-h | --help]\n"
    u"        quillory-nightly --hold コマンド [引数...]\n"
    u"\n"
    u"ドロップフォルダのデータファイルを 1 つずつ quillory のバッチ実行で印刷し、その終了ステータスによって\n"
    u"フォルダに振り分けます。設定はそれぞれ環境変数で、設定されていなければ既定値を使います:\n"
    u"\n"
    u"  QUILLORY       プログラム。既定値: このスクリプトの横の quillory\n"
    u"  QUILLORY_HOME  事務員のプログラムフォルダ。既定値: $HOME/quillory\n"
    u"  LAYOUT         データレイアウトファイル。既定値: $QUILLORY_HOME/orders.DLF\n"
    u"  PATTERN        プリンターパターン番号（0～10）。既定値: 0\n"
    u"  QUEUE          パターンが印刷する CUPS のキュー。ファイルごとに、その前に問い合わせます。\n"
    u"                 既定値: 空（問い合わせません）\n"
    u"  DROP           データファイルが届くフォルダ。既定値: $HOME/drop\n"
    u"  FOLDERS        下の 4 つのフォルダを入れるフォルダ。既定値: $HOME/quillory-nightly\n"
    u"  DONE           印刷したファイル。既定値: $FOLDERS/done\n"
    u"  FAILED         全部は印刷できなかったファイル。既定値: $FOLDERS/failed\n"
    u"  PRINTING       印刷中のファイル。既定値: $FOLDERS/printing\n"
    u"  REFUSED        取り出す間に置き換えられていて、ドロップフォルダに戻す名前がなかったもの。\n"
    u"                 既定値: $FOLDERS/refused\n"
    u"  LOG            記録。ファイルごとに 1 行と、実行ごとに 1 行。既定値: $HOME/quillory-nightly.log\n"
    u"\n"
    u"DONE、FAILED、PRINTING と REFUSED はないときに作ります（作る先のフォルダを調べてから）。この 4 つと\n"
    u"記録のフォルダは事務員だけのものでなければならず、4 つはドロップフォルダと同じファイルシステムに置きます。\n"
    u"\n"
    u"終了ステータス:\n"
    u"  0  見つかったファイルをすべて印刷した、または待っているファイルがなかった\n"
    u"  1  人の確認が必要（標準エラー出力に理由）: 全部は印刷できなかったファイルや読み込む間に変更された\n"
    u"     ファイル（FAILED にあります）、ドロップフォルダに残したもの（ハードリンク、FIFO、ソケットなど）や\n"
    u"     REFUSED に移したもの、フォルダに移せなかったファイルや終わらなかった実行が残したファイル\n"
    u"     （PRINTING にあります）、止まっているキュー、停止シグナル、同期できなかった移動や記録\n"
    u"  2  設定、フォルダまたは引数が正しくない、またはスクリプトの横の quillory-nightly-helper が動かない:\n"
    u"     何も移動していません。またはプログラムがコマンドラインを受け付けなかった: ファイルはドロップフォルダに\n"
    u"     戻り、その後のファイルも待ちます\n"
    u"  3  QUILLORY_HOME で別のプログラムが動いている（ウィンドウが開いたまま？）: ファイルはドロップフォルダに\n"
    u"     戻り、その後のファイルも待ちます。または夜間の印刷が止められている（アップグレード、前の夜間の印刷、\n"
    u"     バックアップ）: 何も移動せず、ファイルは次の実行を待ちます。または、ホームか QUILLORY_HOME のリストアが\n"
    u"     途中で終わっている: 何も移動せず、ファイルはドロップフォルダで待ちます\n"
    u"\n"
    u"--hold（管理者が、更新のインストールの間に）: インストールのロック（このスクリプトの横の nights.lock）を取り、\n"
    u"動いている夜間の印刷が終わるのを待ってからコマンドを実行し、コマンドが終わってからロックを放します。その間に\n"
    u"始まる夜間の印刷は、cron でもタイマーでも手でも、何も移動せずにステータス 3 で終わります。終了ステータスは\n"
    u"コマンドのもので、コマンドを実行しなかったときは 2 です。\n";

// The text with %1 .. %99 filled; a "%" before anything else stays. Null when a place has no arg or an arg no place.
QString filled(QStringView text, const QStringList& args) {
    QString out;
    QList<bool> used(args.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 >= text.size() || !text[i + 1].isDigit()) {
            out += text[i];
            continue;
        }
        qsizetype digits = 1;
        if (i + 2 < text.size() && text[i + 2].isDigit())
            digits = 2;
        const int n = text.mid(i + 1, digits).toInt();
        if (n < 1 || n > args.size())
            return QString();
        out += args[n - 1];
        used[n - 1] = true;
        i += digits;
    }
    for (const bool place : used) {
        if (!place)
            return QString();
    }
    return out.isNull() ? u""_s : out;
}

} // namespace

QString nightText(QByteArrayView key, const QStringList& args) {
    for (const NightText& entry : Texts) {
        if (key == QByteArrayView(entry.key))
            return filled(QStringView(entry.text), args);
    }
    return QString();
}

QString nightUsage() {
    return QString::fromUtf16(Usage);
}

StatusMeaning statusMeaning(int status, const QString& programFolder, const platform::fs::LockHolder& holder) {
    switch (status) {
    case BatchPrinted:
        return {Filed::Done, 0, false, nightText("status-printed"), {}};
    case BatchNotAllPrinted:
        return {Filed::Failed, 0, true, nightText("status-not-all-printed"), {}};
    case BatchCommandLineRefused:
        return {Filed::Drop, status, true, nightText("status-command-line"), {}};
    case BatchAnotherCopyRuns:
        if (holder.process > 0 && holder.user != ::geteuid())
            return {Filed::Drop,
                    status,
                    true,
                    nightText("status-another-users-lock", {programFolder, platform::fs::lockHolderText(holder)}),
                    {}};
        if (holder.process <= 0)
            return {Filed::Drop,
                    status,
                    true,
                    nightText("status-lock-unknown", {programFolder, platform::fs::lockHolderText(holder)}),
                    {}};
        return {Filed::Drop, status, true, nightText("status-another-copy", {programFolder}), {}};
    default:
        return {Filed::Failed, 0, true, nightText("status-other", {QString::number(status)}), {}};
    }
}

} // namespace nightly

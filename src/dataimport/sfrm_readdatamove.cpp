#include "dataimport/sfrm_readdatamove.h"

#include "common/dialog_geometry.h"
#include "common/file_ops.h"
#include "common/file_search.h"
#include "datafiles/data_reader.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_rules.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_move.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/text/escape.h"
#include "platform/vb/strings.h"

#include <exception>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace fs = platform::fs;
namespace vb = platform::vb;

namespace {
constexpr double kClientWidth = 6600;
constexpr double kClientHeight = 5130;
using common::dialog::kMargin;
constexpr double kInner = kClientWidth - 2 * kMargin;
using common::dialog::kButtonHeight;
using common::dialog::kButtonWidth;
using common::dialog::kLabelHeight;

// The step of a move that failed.
QString moveStepText(fs::MoveResult result) {
    switch (result) {
    case fs::MoveResult::Missing:
        return u"ファイルが見つかりません"_s;
    case fs::MoveResult::Link:
        return u"リンクは移動しません"_s;
    case fs::MoveResult::NotRegularFile:
        return u"通常のファイルではありません"_s;
    case fs::MoveResult::NoFreeName:
        return u"移動先に使える名前がありません"_s;
    case fs::MoveResult::NotRecorded:
        return u"移動の記録を書き込めません"_s;
    case fs::MoveResult::AccessDenied:
        return u"アクセスが拒否されました"_s;
    case fs::MoveResult::CopyFailed:
        return u"コピーに失敗しました"_s;
    case fs::MoveResult::NoSpace:
        return u"移動先のディスクの空き容量が足りません"_s;
    case fs::MoveResult::SourceKept:
        return u"移動元のファイルを削除できません"_s;
    case fs::MoveResult::SameFile:
        return u"移動元と移動先が同じです"_s;
    case fs::MoveResult::CopyNotSynced:
    case fs::MoveResult::NotSynced:
        return u"ディスクへの書き込みを確定できません"_s;
    case fs::MoveResult::Moved:
    case fs::MoveResult::Failed:
        break;
    }
    return u"移動に失敗しました"_s;
}

// Why a file was not moved, as the list of files left behind names it: the step that failed and, where the system
// told it (`error`), its cause.
QString moveRefusalText(fs::MoveResult result, int error) {
    QString text = moveStepText(result);
    switch (result) {
    case fs::MoveResult::AccessDenied:
    case fs::MoveResult::CopyFailed:
    case fs::MoveResult::CopyNotSynced:
    case fs::MoveResult::NotRecorded:
    case fs::MoveResult::Failed:
        if (error != 0)
            text += u'：' + fs::systemFaultText(error);
        break;
    default:
        break;
    }
    return text;
}

} // namespace

SFrm_ReadDataMove::SFrm_ReadDataMove()
    : Form(u"SFrm_ReadDataMove"_s) {
    onLoad = [this] { Form_Load(); };
    Cmd_Folder.onClick = [this] { Cmd_Folder_Click(); };
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_ReadDataMove::design() {
    setCaption(u"読込データの移動"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    setClientSize(kClientWidth, kClientHeight);

    Lbl_Move(0).setCaption(u"元のデータフォルダ"_s);
    Lbl_Move(0).move(kMargin, kMargin, kInner, kLabelHeight);
    Lbl_Move(1).setBorderStyle(1);
    // A folder name may hold "&": it is shown as it is spelled, never as an access key.
    Lbl_Move(1).setUseMnemonic(false);
    Lbl_Move(1).setBackColor(ui::ColorWindowBackground);
    Lbl_Move(1).setForeColor(ui::ColorWindowText);
    Lbl_Move(1).move(kMargin, 420, kInner, 300);
    Lbl_Move(2).setCaption(u"移動対象ファイル(&F)"_s);
    Lbl_Move(2).move(kMargin, 870, kInner, kLabelHeight);
    List1.setStyle(1);
    List1.setSorted(true);
    List1.setBackColor(ui::ColorWindowBackground);
    List1.setForeColor(ui::ColorWindowText);
    List1.move(kMargin, 1155, kInner, 2100);
    Lbl_Move(3).setCaption(u"移動先フォルダ(&D)"_s);
    Lbl_Move(3).move(kMargin, 3390, kInner, kLabelHeight);
    Txt_Move.setBackColor(ui::ColorWindowBackground);
    Txt_Move.setForeColor(ui::ColorWindowText);
    Txt_Move.move(kMargin, 3675, kInner - 960 - 90, 330);
    Cmd_Folder.setCaption(u"参照"_s);
    Cmd_Folder.move(kClientWidth - kMargin - 960, 3660, 960, 360);
    Chk_Move.setCaption(u"年月日フォルダを自動作成する。(&Y)"_s);
    Chk_Move.setValue(1);
    Chk_Move.move(kMargin, 4140, kInner, 300);
    const double buttonTop = kClientHeight - kMargin - kButtonHeight;
    Cmd_Ret(0).setCaption(u"&OK"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル(&C)"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
}

void SFrm_ReadDataMove::Form_Load() {
    const State& s = state();
    try {
        List1.clear();
        QString folder;
        for (const QString& path : s.ReadFileNames) {
            if (vb::Trim(path).isEmpty())
                break;
            QString name;
            Fnc_SplitPath(path, folder, name);
            List1.addItem(name);
            List1.setSelected(List1.newIndex(), true);
        }
        Lbl_Move(1).setCaption(folder);
        Txt_Move.setText(s.CurrentMoveFolder);
    } catch (const std::exception&) {
    }
}

void SFrm_ReadDataMove::Cmd_Folder_Click() {
    try {
        QString folder = vb::Trim(Txt_Move.text());
        if (folder.isEmpty())
            folder = fs::programFolder();
        platform::vb::Array<quint8> bytes;
        qint32 upper = 0;
        if (common::Fnc_SelectFolder(this, folder, bytes, upper, 0))
            Txt_Move.setText(folder);
    } catch (const std::exception&) {
    }
}

void SFrm_ReadDataMove::Cmd_Ret_Click(int Index) {
    if (Index != 0) {
        unload();
        return;
    }
    try {
        if (vb::Trim(Txt_Move.text()).isEmpty()) {
            dlg::MsgBox(u"移動先フォルダを入力してください。"_s);
            return;
        }
        if (dlg::MsgBox(u"読込ファイルを移動します。\r\nよろしいですか？"_s, dlg::vbYesNo) != dlg::vbYes)
            return;
        if (!moveTickedFiles())
            return;
    } catch (const std::exception&) {
        return;
    }
    unload();
}

bool SFrm_ReadDataMove::moveTickedFiles() {
    State& s = state();
    // Each move is recorded before its first rename in a folder of the user's own, so that a start after a kill or a
    // power cut finishes it or leaves the file where it was. Without a record nothing is moved, nor any folder made.
    fs::clearSystemFault();
    const QString journalPath = fs::moveJournalFolder(fs::programFolder());
    QString journalOpenToOthers;
    const fs::OpenFolder journal = fs::openMoveJournalFolder(journalPath, &journalOpenToOthers);
    if (!journal.isOpen()) {
        // Without a home folder there is no folder of the user's to keep records in: that is what is said, not a path
        // made of nothing.
        dlg::MsgBox(
            u"移動の記録を書き込めないため、ファイルを移動しません。\r\n"_s +
                (journalPath.isEmpty()
                     ? u"記録を置くフォルダがありません（環境変数 HOME も XDG_STATE_HOME も設定されていません）"_s
                 : journalOpenToOthers.isEmpty() ? fs::faultPlace(fs::lastSystemFaultOr(journalPath))
                                                 : platform::text::escapeControls(journalOpenToOthers) +
                                                       u"（ほかのユーザーが変更できるフォルダです）"_s),
            dlg::vbExclamation);
        return false;
    }
    // Blanks around a typed folder name never belong to it; a trailing separator is dropped so that no
    // doubled one reaches the paths below.
    QString destinationPath = fs::normalizePath(vb::Trim(Txt_Move.text()));
    if (destinationPath.size() > 1 && destinationPath.endsWith(u'/'))
        destinationPath.chop(1);
    // The folder typed or chosen is the user's: links on its way are theirs to choose. The date folders below it
    // are made by this program in a folder others may write to, so they are made and entered without following
    // a link that someone has put in their place. Every folder on the way is on disk before the first file goes: a
    // file moved into a folder whose name is lost in a power cut is lost with it.
    const auto notSynced = [&](const QString& folder) {
        dlg::MsgBox(u"フォルダの作成をディスクに確定できませんでした。\r\n"_s +
                        fs::faultPlace({folder, fs::lastSystemFaultOr(folder).error}),
                    dlg::vbExclamation);
        return false;
    };
    fs::clearSystemFault();
    qint32 code = 0;
    common::Fnc_MakeFolder(destinationPath, code);
    // A folder made on the way whose name the disk did not confirm is there (the folders after it are not made): what
    // failed is its sync, said of that folder.
    const QString refusedFolder = fs::lastSystemFaultOr(destinationPath).path;
    if (code == common::MakeFolderRefused && fs::isFolderExist(refusedFolder))
        return notSynced(refusedFolder);
    bool isFolder = false;
    common::Fnc_IsFolderExist(destinationPath, isFolder);
    fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
    fs::OpenFolder destination = isFolder ? fs::OpenFolder::open(destinationPath, opened) : fs::OpenFolder();
    const auto linkSaid = [&] {
        dlg::MsgBox(u"移動先のフォルダがリンクのため使用できません。\r\n"_s + destinationPath);
        return false;
    };
    if (opened == fs::ReadOpenResult::Link)
        return linkSaid();
    if (destination.isOpen() && !destination.syncParent())
        return notSynced(destinationPath);
    if (destination.isOpen() && Chk_Move.value() == 1) {
        const QDate today = platform::datetime::Clock::today();
        for (const QString& name : {today.toString(u"yyyyMM"_s), today.toString(u"yyyyMMdd"_s)}) {
            destinationPath += u'/' + name;
            fs::OpenFolder::EnterResult entered = fs::OpenFolder::EnterResult::Refused;
            fs::clearSystemFault();
            fs::OpenFolder inner = destination.enter(name.toLatin1(), entered);
            if (entered == fs::OpenFolder::EnterResult::IsLink)
                return linkSaid();
            if (entered == fs::OpenFolder::EnterResult::NotSynced)
                return notSynced(destinationPath);
            // A date folder that could not be made or entered is named, with the cause where the system gave one.
            if (entered == fs::OpenFolder::EnterResult::Refused || entered == fs::OpenFolder::EnterResult::NotFolder) {
                const int error = fs::lastSystemFaultOr(destinationPath).error;
                dlg::MsgBox(u"移動先のフォルダが存在しません。\r\n"_s +
                            (error != 0 ? fs::faultPlace({destinationPath, error})
                                        : platform::text::escapeControls(destinationPath) +
                                              (entered == fs::OpenFolder::EnterResult::NotFolder
                                                   ? u"（同じ名前のファイルがあります）"_s
                                                   : QString())));
                return false;
            }
            // A date folder made ready by another user, who could then remove what is moved into it.
            if (inner.othersMayRemoveFiles()) {
                dlg::MsgBox(u"移動先のフォルダはほかのユーザーのもので、"_s +
                            u"移動したファイルを削除されるおそれがあるため使用できません。\r\n"_s + destinationPath);
                return false;
            }
            destination = std::move(inner);
            if (!destination.isOpen())
                break;
        }
    }
    if (!destination.isOpen()) {
        dlg::MsgBox(u"移動先のフォルダが存在しません。"_s);
        return false;
    }

    // The files go from the folder they were read in, held open since the read: its path may stand for another
    // folder by now. A folder not read from is opened by its path as the read would open it.
    const QString sourceFolder = Lbl_Move(1).caption();
    fs::ReadOpenResult sourceOpened = fs::ReadOpenResult::Failed;
    const fs::OpenFolder* held = heldReadFolder(sourceFolder);
    const fs::OpenFolder reopened = held ? fs::OpenFolder() : fs::OpenFolder::open(sourceFolder, sourceOpened);
    const fs::OpenFolder& source = held ? *held : reopened;
    QStringList moved;       // source paths
    QStringList missed;      // names of ticked files still at their source, each with the reason
    QStringList unconfirmed; // where moved files now are, each with why the disk did not confirm the move
    QStringList copied;      // copies in place whose folder the disk did not confirm: their sources stay till the next
                             // start finishes the move
    QStringList renamed;     // "name → new name" of the files that took a free name beside one of theirs
    bool stopped = false;
    bool handledBeforeStop = false;
    for (int i = 0; i < List1.listCount(); ++i) {
        if (!List1.selected(i))
            continue;
        const QString name = List1.list(i);
        if (stopped) {
            missed << name;
            continue;
        }
        fs::clearSystemFault();
        const QByteArray entry = fs::entryNameBytes(sourceFolder, name);
        QByteArray placed = entry;
        const fs::MoveResult result = sourceOpened == fs::ReadOpenResult::Link ? fs::MoveResult::Link
                                      : source.isSameFolder(destination)
                                          ? fs::MoveResult::SameFile
                                          : fs::moveFile(source, entry, destination, &placed, &journal);
        // A file of that name already in the destination stays: the moved one took a free name beside it, its own
        // name with a number before the ending, decoded as the folder's names are.
        const QString placedName = placed == entry ? name : fs::decodeEntryName(placed, {});
        // The same file reached by another path (the source folder itself, a link to it): moving it onto itself
        // would gain nothing and could lose it.
        if (result == fs::MoveResult::SameFile) {
            dlg::MsgBox(u"移動元と移動先が同じです。\r\n移動を中止します。"_s);
            stopped = true;
            handledBeforeStop = !moved.isEmpty() || !missed.isEmpty();
            missed << name;
            continue;
        }
        const fs::SystemFault fault = fs::lastSystemFaultOr(name);
        const int error = fault.error;
        const QString placedPath = fs::joinPath(destinationPath, placedName);
        // A file whose move the disk did not confirm is in the destination already, and only there: it is never
        // offered again at its old place. The folder whose sync failed is named: the destination, or the source that
        // the file left.
        if (result == fs::MoveResult::NotSynced) {
            unconfirmed << (fault.path == fs::decodeName(destination.pathNow())
                                ? fs::faultPlace({placedPath, error})
                                : platform::text::escapeControls(placedPath) + u"：移動元のフォルダ "_s +
                                      fs::faultPlace(fault));
        }
        // A copy in place whose folder the disk did not confirm stays there with its source; the record of the move
        // stays too, and the next start removes the source once the copy is on disk. Neither is offered again.
        if (result == fs::MoveResult::CopyNotSynced)
            copied << fs::faultPlace({placedPath, error});
        if (result == fs::MoveResult::Moved || result == fs::MoveResult::NotSynced ||
            result == fs::MoveResult::CopyNotSynced) {
            moved << fs::joinPath(sourceFolder, name);
            if (placedName != name)
                renamed << platform::text::escapeControls(name) + u" → "_s + platform::text::escapeControls(placedName);
        } else if (result == fs::MoveResult::NotRecorded) {
            // The record's folder is named, not the file: its disk is the one that failed.
            missed << name + u"（"_s + moveStepText(result) + u"："_s +
                          fs::faultPlace(fs::lastSystemFaultOr(journalPath)) + u"）"_s;
        } else {
            missed << name + u"（"_s + moveRefusalText(result, error) + u"）"_s;
        }
    }

    QString unconfirmedText =
        unconfirmed.isEmpty() ? QString()
                              : u"次のファイルは移動しましたが、ディスクへの書き込みを確定できませんでした。\r\n"_s +
                                    unconfirmed.join(u"\r\n"_s);
    if (!copied.isEmpty()) {
        unconfirmedText += (unconfirmedText.isEmpty() ? QString() : u"\r\n\r\n"_s) +
                           u"次のファイルは移動先にコピーしましたが、ディスクへの書き込みを確定できないため、"_s +
                           u"元のファイルも残しています。次の起動で移動を完了します。\r\n"_s + copied.join(u"\r\n"_s);
        unconfirmed << copied;
    }
    const QString renamedText =
        renamed.isEmpty()
            ? QString()
            : u"移動先に同じ名前のファイルがあるため、次の名前で移動しました。\r\n"_s + renamed.join(u"\r\n"_s);
    if (missed.isEmpty()) {
        s.ReadFileNames.clear();
        s.ReadFileCount = 0;
        if (!unconfirmed.isEmpty())
            dlg::MsgBox(renamedText.isEmpty() ? unconfirmedText : unconfirmedText + u"\r\n\r\n"_s + renamedText,
                        dlg::vbExclamation);
        else if (!renamedText.isEmpty())
            dlg::MsgBox(u"ファイルを移動しました。\r\n"_s + renamedText);
        else
            dlg::MsgBox(u"ファイルを移動しました。"_s);
        return true;
    }
    // The files that are still where they were stay on offer for another move.
    QStringList kept;
    for (const QString& path : s.ReadFileNames) {
        if (!moved.contains(path))
            kept << path;
    }
    s.ReadFileNames = kept;
    s.ReadFileCount = static_cast<qint32>(kept.size());
    // A stop at the first file has said all there is to say.
    if (!stopped || handledBeforeStop) {
        // A name is shown as the standard-error lines show it: a control character in it neither breaks the box's
        // lines nor reaches the screen.
        QString text = u"次のファイルは移動できませんでした。"_s;
        for (const QString& name : missed)
            text += u"\r\n"_s + platform::text::escapeControls(name);
        if (!unconfirmed.isEmpty())
            text += u"\r\n\r\n"_s + unconfirmedText;
        if (!renamedText.isEmpty())
            text += u"\r\n\r\n"_s + renamedText;
        dlg::MsgBox(text, unconfirmed.isEmpty() ? dlg::vbOKOnly : dlg::vbExclamation);
    } else if (!unconfirmed.isEmpty() || !renamedText.isEmpty()) {
        QString text = unconfirmedText;
        if (!renamedText.isEmpty())
            text += (text.isEmpty() ? QString() : u"\r\n\r\n"_s) + renamedText;
        dlg::MsgBox(text, unconfirmed.isEmpty() ? dlg::vbOKOnly : dlg::vbExclamation);
    }
    return true;
}

bool MENU_MOVE_FILE_Click(ui::Form* owner) {
    State& s = state();
    try {
        if (s.ReadFileCount == 0) {
            dlg::MsgBox(u"移動するファイルがありません。"_s);
            return false;
        }
        ui::Application::form<SFrm_ReadDataMove>().show(ui::Modal, owner);
        return s.ReadFileCount == 0;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dataimport

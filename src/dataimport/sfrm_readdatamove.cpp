#include "dataimport/sfrm_readdatamove.h"

#include "common/dialog_geometry.h"
#include "common/file_ops.h"
#include "common/file_search.h"
#include "datafiles/data_reader.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/dataimport_texts.h"
#include "dataimport/file_rules.h"
#include "dataimport/read_files_move.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/message_box.h"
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
        // A file whose only slips left may have printed goes only where the clerk ticks it, having seen the paper.
        const QHash<QString, platform::process::AccountedFile> leftOf = left();
        for (const QString& path : s.ReadFileNames) {
            if (vb::Trim(path).isEmpty())
                break;
            QString name;
            Fnc_SplitPath(path, folder, name);
            List1.addItem(name);
            const auto file = leftOf.constFind(path);
            List1.setSelected(List1.newIndex(), file == leftOf.cend() || keptByMove(*file));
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
        // No is the default: the Return a clerk presses next keeps the read slips and what was keyed into them.
        if (dlg::MsgBox(texts::moveReadFiles(question()), dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
            return;
        if (!moveTickedFiles())
            return;
    } catch (const std::exception&) {
        return;
    }
    unload();
}

QString SFrm_ReadDataMove::question() {
    // The files ticked that the read or the prints left something of stay where they are, and are named with what was
    // not printed, as are the files unticked whose slips may have printed: with them the list does not empty, and the
    // window keeps its slips: nothing of WhatGoes goes. A file ticked whose slips may have printed goes, said so.
    const QString folder = Lbl_Move(1).caption();
    const QHash<QString, platform::process::AccountedFile> leftOf = left();
    const QString kept = leftByReadEntries(folder, tickedNames(), leftOf);
    const QString unticked = leftByReadEntries(folder, untickedNames(), leftOf, LeftFiles::MayHavePrinted);
    const QString ticked = leftByReadEntries(folder, tickedNames(), leftOf, LeftFiles::MayHavePrinted);
    QStringList paragraphs;
    if (!kept.isEmpty())
        paragraphs << texts::filesLeftByRead(kept);
    if (!unticked.isEmpty())
        paragraphs << texts::mayHaveFilesUnticked(unticked);
    if (!ticked.isEmpty())
        paragraphs << texts::mayHaveFilesTicked(ticked);
    if (kept.isEmpty() && unticked.isEmpty() && !WhatGoes.isEmpty())
        paragraphs << WhatGoes;
    return paragraphs.join(u"\r\n"_s);
}

QHash<QString, platform::process::AccountedFile> SFrm_ReadDataMove::left() const {
    return readAndPrintsLeft(state().ReadFilesLeft, PrintsLeft);
}

QStringList SFrm_ReadDataMove::tickedNames() {
    QStringList names;
    for (int i = 0; i < List1.listCount(); ++i) {
        if (List1.selected(i))
            names << List1.list(i);
    }
    return names;
}

QStringList SFrm_ReadDataMove::untickedNames() {
    QStringList names;
    for (int i = 0; i < List1.listCount(); ++i) {
        if (!List1.selected(i))
            names << List1.list(i);
    }
    return names;
}

bool SFrm_ReadDataMove::moveTickedFiles() {
    ReadFilesMoveRequest request;
    request.sourceFolder = Lbl_Move(1).caption();
    request.names = tickedNames();
    request.destination = Txt_Move.text();
    request.dateFolders = Chk_Move.value() == 1;
    request.stamps = state().ReadFileStamps;
    request.left = left();
    // The setting's move folder is the choice of whoever may change the list: it is judged for them as the move opens
    // it, whatever it was when the setting was taken.
    if (const QString named = vb::Trim(state().CurrentMoveFolder);
        !named.isEmpty() && vb::Trim(request.destination) == named)
        request.namedBy = state().SetFileListChangers;
    const ReadFilesMove move = moveReadFiles(request);
    if (move.stop != MoveStop::None) {
        sayStop(move);
        return false;
    }
    sayMoved(move);
    return true;
}

void SFrm_ReadDataMove::sayStop(const ReadFilesMove& move) {
    switch (move.stop) {
    case MoveStop::None:
        break;
    case MoveStop::NoRecord:
        // Without a home folder there is no folder of the user's to keep records in: that is what is said, not a path
        // made of nothing.
        dlg::MsgBox(move.journalPath.isEmpty() ? texts::notMovedNoRecordFolder()
                    : move.journalOpenToOthers.isEmpty()
                        ? texts::notMovedUnrecorded(fs::faultPlace(move.fault))
                        : texts::notMovedRecordFolderOpen(platform::text::escapeControls(move.journalOpenToOthers)),
                    dlg::vbExclamation);
        break;
    case MoveStop::FolderNotSynced:
        dlg::MsgBox(texts::folderNotSynced(fs::faultPlace(move.fault)), dlg::vbExclamation);
        break;
    case MoveStop::DestinationLink:
        dlg::MsgBox(texts::destinationLink(move.destination));
        break;
    case MoveStop::DateFolderMissing:
        dlg::MsgBox(move.fault.error != 0 ? texts::dateFolderMissing(fs::faultPlace(move.fault))
                    : move.fileInTheWay
                        ? texts::dateFolderFileInTheWay(platform::text::escapeControls(move.destination))
                        : texts::dateFolderMissing(platform::text::escapeControls(move.destination)));
        break;
    case MoveStop::DateFolderOthers:
        dlg::MsgBox(texts::dateFolderOthers(move.destination));
        break;
    case MoveStop::DestinationMissing:
        dlg::MsgBox(u"移動先のフォルダが存在しません。"_s);
        break;
    case MoveStop::NamersRefused:
        dlg::MsgBox(texts::destinationNotForListWriters(platform::text::escapeControls(move.destination),
                                                        platform::text::escapeControls(move.fault.path)),
                    dlg::vbExclamation);
        break;
    }
}

void SFrm_ReadDataMove::sayMoved(const ReadFilesMove& move) {
    State& s = state();
    // The same file reached by another path stopped the move where it met it.
    if (move.stoppedAtSameFile)
        dlg::MsgBox(u"移動元と移動先が同じです。\r\n移動を中止します。"_s);
    // The box's paragraphs, a blank line between them: the files moved or copied whose write the disk did not confirm,
    // and the files given another name.
    QStringList unconfirmed;
    if (!move.unconfirmed.isEmpty())
        unconfirmed << texts::filesNotConfirmed(move.unconfirmed.join(u"\r\n"_s));
    if (!move.copied.isEmpty())
        unconfirmed << texts::copiesNotConfirmed(move.copied.join(u"\r\n"_s));
    QStringList renamed;
    if (!move.renamed.isEmpty())
        renamed << texts::filesRenamed(move.renamed.join(u"\r\n"_s));
    for (const QString& path : move.moved)
        s.ReadFileStamps.remove(path);
    // The files left unticked whose slips may have printed stay, on offer once the clerk has seen the paper.
    const QHash<QString, platform::process::AccountedFile> leftOf = left();
    const QString heldBack =
        leftByReadEntries(Lbl_Move(1).caption(), untickedNames(), leftOf, LeftFiles::MayHavePrinted);
    if (move.missed.isEmpty() && move.changed.isEmpty() && move.leftByRead.isEmpty() && heldBack.isEmpty()) {
        s.ReadFileNames.clear();
        if (!unconfirmed.isEmpty())
            dlg::MsgBox((unconfirmed + renamed).join(u"\r\n\r\n"_s), dlg::vbExclamation);
        else if (!renamed.isEmpty())
            dlg::MsgBox(texts::movedAndRenamed(renamed.constFirst()));
        else
            dlg::MsgBox(u"ファイルを移動しました。"_s);
        return;
    }
    // The files that are still where they were stay on offer for another move.
    QStringList kept;
    for (const QString& path : s.ReadFileNames) {
        if (!move.moved.contains(path))
            kept << path;
    }
    s.ReadFileNames = kept;
    if (move.missed.isEmpty() && move.changed.isEmpty() && move.leftByRead.isEmpty()) {
        // Only files held back: the others moved as a move without them would have.
        QStringList paragraphs{texts::mayHaveFilesStayed(heldBack)};
        paragraphs << unconfirmed << renamed;
        dlg::MsgBox(paragraphs.join(u"\r\n\r\n"_s), dlg::vbExclamation);
        return;
    }
    // A name is shown as the standard-error lines show it: a control character in it neither breaks the box's lines
    // nor reaches the screen.
    const auto shown = [](const QStringList& names) {
        QStringList out;
        for (const QString& name : names)
            out << platform::text::escapeControls(name);
        return out.join(u"\r\n"_s);
    };
    // A file the read left something of, and one that changed after the read, hold what the read did not read: each
    // kind is said in a paragraph of its own, whatever else the move met.
    QStringList changed;
    if (!move.leftByRead.isEmpty())
        changed << texts::filesLeftByReadStayed(leftByReadEntries(Lbl_Move(1).caption(), move.leftByRead, leftOf));
    if (!heldBack.isEmpty())
        changed << texts::mayHaveFilesStayed(heldBack);
    if (!move.changed.isEmpty())
        changed << texts::filesChangedAfterRead(shown(move.changed));
    // A stop at the first file has said all there is to say.
    if (!move.missed.isEmpty() && (!move.stoppedAtSameFile || move.handledBeforeStop)) {
        const QStringList paragraphs =
            QStringList{texts::filesNotMoved(shown(move.missed))} + changed + unconfirmed + renamed;
        dlg::MsgBox(paragraphs.join(u"\r\n\r\n"_s),
                    unconfirmed.isEmpty() && changed.isEmpty() ? dlg::vbOKOnly : dlg::vbExclamation);
    } else if (!changed.isEmpty() || !unconfirmed.isEmpty() || !renamed.isEmpty()) {
        dlg::MsgBox((changed + unconfirmed + renamed).join(u"\r\n\r\n"_s),
                    unconfirmed.isEmpty() && changed.isEmpty() ? dlg::vbOKOnly : dlg::vbExclamation);
    }
}

bool MENU_MOVE_FILE_Click(ui::Form* owner, const QString& whatGoes,
                          const QHash<QString, platform::process::AccountedFile>& printsLeft) {
    State& s = state();
    try {
        if (s.ReadFileNames.isEmpty()) {
            dlg::MsgBox(u"移動するファイルがありません。"_s);
            return false;
        }
        SFrm_ReadDataMove& dialog = ui::Application::form<SFrm_ReadDataMove>();
        dialog.WhatGoes = whatGoes;
        dialog.PrintsLeft = printsLeft;
        dialog.show(ui::Modal, owner);
        return s.ReadFileNames.isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dataimport

#pragma once

#include "dataimport/read_files_move.h"
#include "platform/ui/ui.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace dataimport {

// "読込データの移動": moves the ticked files of the last read (ReadFileNames) into a destination folder,
// optionally into a year-month folder and a date folder below it. Only regular files are moved, never a link, and
// never through a link at the destination; a target that is the source file itself stops the move. A file that
// is not moved stays in the list and is named with the reason.
class SFrm_ReadDataMove : public platform::ui::Form {
public:
    SFrm_ReadDataMove();

    platform::ui::ControlArray<platform::ui::Label> Lbl_Move{this, QStringLiteral("Lbl_Move"), 4};
    platform::ui::ListBox List1{this, QStringLiteral("List1")};
    platform::ui::TextBox Txt_Move{this, QStringLiteral("Txt_Move")};
    platform::ui::CommandButton Cmd_Folder{this, QStringLiteral("Cmd_Folder")};
    platform::ui::CheckBox Chk_Move{this, QStringLiteral("Chk_Move")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Cmd_Folder_Click();
    void Cmd_Ret_Click(int Index);

    // What a completed move clears from the main window (its read slips, the slip keyed), in the words its question
    // says before "よろしいですか？"; "" for nothing. Set by whoever shows the dialog.
    QString WhatGoes;
    // The read slips that the window's prints did not print, or that a print server may have printed, by the path of
    // their file (read_files_move.h, readAndPrintsLeft). Set by whoever shows the dialog.
    QHash<QString, platform::process::AccountedFile> PrintsLeft;

protected:
    void design() override;

private:
    // The move itself, once confirmed (read_files_move.h), and what the dialog says of it: false when it stopped before
    // anything was moved and the dialog stays.
    bool moveTickedFiles();
    QStringList tickedNames();
    QStringList untickedNames();
    // What the read and the window's prints left of the files.
    QHash<QString, platform::process::AccountedFile> left() const;
    // The question before the move: the files it keeps, those it keeps unticked and those it moves ticked whose slips
    // may have printed, and what a completed move clears where it keeps none.
    QString question();
    void sayStop(const ReadFilesMove& move);
    void sayMoved(const ReadFilesMove& move);
};

// The menu command "読込データファイルの移動(&M)": without files of a read it says so; otherwise it shows the dialog
// over `owner`, its question saying `whatGoes` (SFrm_ReadDataMove::WhatGoes), with what the prints left of the files
// (`printsLeft`, SFrm_ReadDataMove::PrintsLeft). True when the list of read files is empty afterwards, so that the
// window starts a new slip.
bool MENU_MOVE_FILE_Click(platform::ui::Form* owner, const QString& whatGoes = QString(),
                          const QHash<QString, platform::process::AccountedFile>& printsLeft = {});

} // namespace dataimport

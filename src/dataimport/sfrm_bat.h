#pragma once

#include "platform/dialogs/common_dialog.h"
#include "platform/ui/ui.h"

#include <QString>

namespace dataimport {

// "コマンドライン用バッチファイルの作成": writes a shell script that starts the unattended run of this program
// with a data layout file, a data file or folder and optionally a printer pattern.
class SFrm_BAT : public platform::ui::Form {
public:
    SFrm_BAT();

    platform::ui::Frame Frame4{this, QStringLiteral("Frame4")};
    platform::ui::Frame Frame5{&Frame4, QStringLiteral("Frame5")};
    // 0 "ファイル名：" beside the batch name (in Frame4), 1..3 the headings of the three values.
    platform::ui::ControlArray<platform::ui::Label> Label1{
        QStringLiteral("Label1"), 4, [this](int i) -> platform::ui::Control* {
            return i == 0 ? static_cast<platform::ui::Control*>(&Frame4) : this;
        }};
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 2};
    // 1 the data layout file, 2 the data file or folder (element 0 is not used).
    platform::ui::ControlArray<platform::ui::TextBox> Text1{this, QStringLiteral("Text1"), 3};
    platform::ui::ComboBox Cmb_PP{this, QStringLiteral("Cmb_PP")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_Folder{&Frame5, QStringLiteral("Opt_Folder"), 2};
    platform::ui::TextBox Txt_Folder{&Frame5, QStringLiteral("Txt_Folder")};
    platform::ui::TextBox Txt_BatName{&Frame4, QStringLiteral("Txt_BatName")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};
    platform::dialogs::CommonDialog CommonDialog1;

    void Form_Load();
    void Command1_Click(int Index);
    void Text1_OLEDragDrop(int Index, const QStringList& Files);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Opt_Folder_Click(int Index);
    void Cmd_Ret_Click(int Index);
    // The open dialog of a "参照" button: 0 the data layout file, 1 the data file. True with the chosen path;
    // a cancel gives False and leaves the name as it was.
    bool Fnc_GetReadFileName(QString& StrPara_FileName, qint16 IntPara_Index);

protected:
    void design() override;

private:
    // The checks and the write of "作成"; true when the file was written.
    bool writeBatchFile();
};

// The executable the batch file starts: the running program (a test may name another; empty: the running one).
QString batchProgramPath();
void setBatchProgramPath(const QString& path);

// One argument quoted for the POSIX shell: between single quotes, a quote inside as '\''.
QByteArray shellQuoted(const QByteArray& argument);
// The command line of the unattended run: the program (its name without extension, less one final "P" or "p"),
// "/F:" the layout file, "/D:" the data file and, for a pattern 0..10, "/P:" and its number (-1: none), each one
// argument. Names are made absolute against the current folder and written as the bytes that name them on disk.
// When the program folder is set by QUILLORY_HOME, the line sets it for the run too.
QByteArray batchCommandLine(const QString& ProgramPath, const QString& LayOutFile, const QString& DataFile,
                            qint32 PatternNo);
// The whole batch file: the interpreter line and the command line, each with its line end.
QByteArray batchFileContents(const QByteArray& CommandLine);

} // namespace dataimport

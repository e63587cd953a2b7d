#include "dataimport/sfrm_bat.h"

#include "common/dialog_geometry.h"
#include "common/file_ops.h"
#include "common/file_search.h"
#include "dataimport/dataimport_texts.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_failure.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipprinters/print_job.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <climits>
#include <exception>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace fs = platform::fs;
namespace vb = platform::vb;

namespace {

constexpr double kClientWidth = 7200;
constexpr double kClientHeight = 5310;
using common::dialog::kMargin;
constexpr double kInner = kClientWidth - 2 * kMargin;
using common::dialog::kBrowseWidth;
using common::dialog::kButtonHeight;
using common::dialog::kButtonWidth;
using common::dialog::kLabelHeight;
constexpr qint32 kMaxPatternNo = 10;

QString& programPathOverride() {
    static QString path;
    return path;
}

bool hasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// How the write of a batch file ended, and where and why when it did not end well.
struct RunnableWrite {
    enum Outcome {
        Written,
        NotWritten,   // the file that was there stays as it was
        NotConfirmed, // the new file is whole and synced at the name, but the folder's sync failed
    } outcome = NotWritten;
    fs::SystemFault fault;
};

// Writes the file beside the one it replaces and renames it over it (the file layer's write of a file that is run): a
// scheduled job never finds it missing, or empty but runnable, whenever the write is cut short.
RunnableWrite writeRunnableFile(const QString& path, const QByteArray& contents) {
    try {
        const fs::Result<> written = platform::io::writeRunnableFileAtomically(path, contents);
        if (written)
            return {RunnableWrite::Written, {}};
        return {RunnableWrite::NotConfirmed, fs::faultOr(written.fault(), path)};
    } catch (const std::exception& e) {
        return {RunnableWrite::NotWritten,
                fs::faultOr(platform::io::systemFaultOf(e).value_or(fs::SystemFault()), path)};
    }
}

// Where users other than this one may replace a batch file in the folder, and so what it runs: the first folder on
// the way to it (the folder itself included) that is another user's (its owner may do anything in it) or that its
// group or everyone may write without the sticky bit that keeps them from the entries of others (they may rename a
// folder of this user's away and put their own in its place), or a link on the way that another user may have put
// there. The superuser's folders are trusted as the system is. Empty when there is none.
QString placeOthersMayChange(const QString& folder) {
    return fs::placeOpenToOthers(folder);
}

// A symbolic link at the batch file's name, whoever's and wherever it points (nowhere too): the write puts the batch
// file in the link's place and writes nothing where it points. The question says so, and whose link it is, rather
// than asking to write over a file as if it were the clerk's own, or asking nothing over a link to nothing. Empty for
// anything else at the name.
QString replacedLinkQuestion(const QString& path) {
    struct stat st;
    if (::lstat(fs::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return QString();
    return texts::replaceLink(platform::text::escapeControls(fs::accountName(st.st_uid)),
                              platform::text::escapeControls(path));
}

// A file in the folder whose name differs from `name` only in the case of its letters (empty: none).
QString nameDifferingInCase(const QString& folder, const QString& name) {
    try {
        for (const fs::FolderEntry& entry : fs::listFolder(folder, fs::EntrySizes::Left)) {
            if (!entry.isFolder && entry.name != name && entry.name.compare(name, Qt::CaseInsensitive) == 0)
                return entry.name;
        }
    } catch (const std::exception&) {
    }
    return QString();
}

// Refuses a value with its message and puts the focus into its box.
bool refuse(const QString& message, ui::TextBox& box) {
    dlg::MsgBox(message);
    try {
        box.setFocus();
    } catch (const std::exception&) {
    }
    return false;
}

// Asks whether to write the file all the same (No is the default: a headless run writes nothing); after a No the
// focus goes to the box whose value the question is about.
bool writeAllTheSame(const QString& question, ui::Control& box) {
    if (dlg::MsgBox(texts::writeAllTheSame(question), dlg::vbYesNo | dlg::vbExclamation | dlg::vbDefaultButton2) ==
        dlg::vbYes)
        return true;
    try {
        box.setFocus();
    } catch (const std::exception&) {
    }
    return false;
}

// Why the night of the batch file prints nothing on the printer pattern: the print setting of the pattern for the
// layout's form names no printer, or one this machine does not have (as the print job finds it). Empty when it has
// one, and when the layout is no file the read takes (the run then stops at the layout, which names it).
QString patternWithoutPrinter(const QString& layOut, qint32 pattern) {
    const qint32 form = layoutfiles::layOutFilePrintDenpyou(layOut);
    if (form < 0)
        return QString();
    const QString patternName = slipmodel::Fnc_GetPatternName(pattern);
    // The form as 印刷設定 lists it.
    const QString formName = slipmodel::printDenpyouNameOf(form);
    QString printer;
    try {
        printer = slipprinters::settingPrinterName(form, pattern);
        if (slipprinters::printerFound(printer))
            return QString();
    } catch (const vb::RuntimeError& fault) {
        // A print system that cannot say is asked about as well (the night may meet it too).
        const QString shown = platform::text::escapeControls(printer);
        return fault.description().isEmpty()
                   ? texts::patternPrinterUnchecked(patternName, formName, shown)
                   : texts::patternPrinterUncheckedBecause(patternName, formName, shown, fault.description());
    }
    return printer.isEmpty()
               ? texts::patternWithoutPrinter(patternName, formName)
               : texts::patternPrinterMissing(patternName, formName, platform::text::escapeControls(printer));
}

} // namespace

QString batchProgramPath() {
    if (!programPathOverride().isEmpty())
        return programPathOverride();
    // The kernel knows the running program by the bytes of its name.
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n > 0 && n < ssize_t(sizeof buffer))
        return fs::decodeName(QByteArray(buffer, n));
    return QCoreApplication::applicationFilePath();
}

void setBatchProgramPath(const QString& path) {
    programPathOverride() = path;
}

QByteArray shellQuoted(const QByteArray& argument) {
    QByteArray quoted = argument;
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

QByteArray batchCommandLine(const QString& ProgramPath, const QString& LayOutFile, const QString& DataFile,
                            qint32 PatternNo) {
    // The program that runs unattended is the one without the final "P" of a variant's name.
    const QFileInfo info(ProgramPath);
    QString name = info.completeBaseName();
    if (name.endsWith(u'P') || name.endsWith(u'p'))
        name.chop(1);
    if (!info.suffix().isEmpty())
        name += u'.' + info.suffix();
    const QString program = fs::joinPath(fs::parentFolder(ProgramPath), name);

    // Each name is written as the bytes that name the file on disk (a Shift-JIS name stays Shift-JIS, a "\" is a
    // character of a name), and from the root, so that the script runs the same from any folder.
    const auto named = [](const QString& path) { return fs::encodeName(fs::fullPath(path)); };
    QByteArray line;
    if (!qEnvironmentVariable("QUILLORY_HOME").isEmpty())
        line = "QUILLORY_HOME=" + shellQuoted(fs::encodeName(fs::programFolder())) + ' ';
    line += shellQuoted(named(program)) + ' ' + shellQuoted("/F:" + named(LayOutFile)) + ' ' +
            shellQuoted("/D:" + named(DataFile));
    if (PatternNo >= 0 && PatternNo <= kMaxPatternNo)
        line += ' ' + shellQuoted("/P:" + QByteArray::number(PatternNo));
    return line;
}

QByteArray batchFileContents(const QByteArray& CommandLine) {
    return QByteArrayLiteral("#!/bin/sh\n") + CommandLine + '\n';
}

SFrm_BAT::SFrm_BAT()
    : Form(u"SFrm_BAT"_s) {
    onLoad = [this] { Form_Load(); };
    Command1.on(&ui::Control::onClick, [this](int index) { Command1_Click(index); });
    Text1.on(&ui::TextBox::onFileDrop,
             [this](int index, const QStringList& files) { Text1_OLEDragDrop(index, files); });
    Text1.on(&ui::Control::onKeyPress, [this](int index, int& ascii) { Text1_KeyPress(index, ascii); });
    Opt_Folder.on(&ui::Control::onClick, [this](int index) { Opt_Folder_Click(index); });
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_BAT::design() {
    setCaption(u"コマンドライン用バッチファイルの作成"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ Ｐゴシック"_s);
    setFontSize(9.75);
    setClientSize(kClientWidth, kClientHeight);
    CommonDialog1 = dlg::CommonDialog();

    const double browseLeft = kClientWidth - kMargin - kBrowseWidth;
    const auto fileRow = [&](int i, const QString& caption, double top) {
        Label1(i).setCaption(caption);
        Label1(i).move(kMargin, top + 60, browseLeft - 2 * kMargin, kLabelHeight);
        Command1(i - 1).setCaption(u"参照"_s);
        Command1(i - 1).move(browseLeft, top, kBrowseWidth, 360);
        Text1(i).setMultiLine(true);
        Text1(i).setOleDropMode(1);
        Text1(i).setBackColor(ui::ColorWindowBackground);
        Text1(i).setForeColor(ui::ColorWindowText);
        Text1(i).move(kMargin, top + 420, kInner, 540);
    };
    fileRow(1, u"データレイアウトファイル名(&F)"_s, 90);
    fileRow(2, u"既定のデータファイル(&D)"_s, 1170);
    Text1(0).setVisible(false);
    Text1(0).setTabStop(false);

    Label1(3).setCaption(u"プリンタ設定パターン(&P)："_s);
    Label1(3).move(kMargin, 2325, 2340, kLabelHeight);
    Cmb_PP.setStyle(2);
    Cmb_PP.setBackColor(ui::ColorWindowBackground);
    Cmb_PP.setForeColor(ui::ColorWindowText);
    Cmb_PP.move(2520, 2265, 1800, 330);

    Frame4.setCaption(u"バッチファイル名"_s);
    Frame4.move(kMargin, 2790, kInner, 1860);
    Frame5.setCaption(u"作成フォルダ"_s);
    Frame5.move(120, 270, kInner - 240, 1050);
    Opt_Folder(0).setCaption(u"デスクトップ"_s);
    Opt_Folder(0).setValue(true);
    Opt_Folder(0).move(180, 300, 1800, 300);
    Opt_Folder(1).setCaption(u"指定フォルダ"_s);
    Opt_Folder(1).move(180, 660, 1440, 300);
    Txt_Folder.setBackColor(ui::ColorWindowBackground);
    Txt_Folder.setForeColor(ui::ColorWindowText);
    Txt_Folder.move(1680, 630, kInner - 240 - 1680 - 180, 330);
    Label1(0).setCaption(u"ファイル名："_s);
    Label1(0).move(300, 1455, 1260, kLabelHeight);
    Txt_BatName.setText(u"新しいバッチ名"_s);
    Txt_BatName.setBackColor(ui::ColorWindowBackground);
    Txt_BatName.setForeColor(ui::ColorWindowText);
    // The name box lines up with the folder box of the frame above it.
    Txt_BatName.move(1800, 1410, kInner - 240 - 1680 - 180, 330);

    const double buttonTop = kClientHeight - kMargin - kButtonHeight;
    Cmd_Ret(0).setCaption(u"作成"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);

    int tab = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label1(1), &Command1(0), &Text1(1), &Label1(2), &Command1(1), &Text1(2), &Label1(3), &Cmb_PP, &Frame4,
             &Frame5, &Opt_Folder(0), &Opt_Folder(1), &Txt_Folder, &Label1(0), &Txt_BatName, &Cmd_Ret(0), &Cmd_Ret(1)})
        c->setTabIndex(tab++);
}

void SFrm_BAT::Form_Load() {
    try {
        Cmb_PP.clear();
        for (qint32 p = 0; p <= kMaxPatternNo; ++p)
            Cmb_PP.addItem(slipmodel::Fnc_GetPatternName(p));
    } catch (const std::exception&) {
    }
}

bool SFrm_BAT::Fnc_GetReadFileName(QString& StrPara_FileName, qint16 IntPara_Index) {
    try {
        CommonDialog1.Filter =
            IntPara_Index == 0 ? u"設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*"_s : u"全てのファイル(*.*)|*.*"_s;
        CommonDialog1.FilterIndex = 1;
        CommonDialog1.Flags = dlg::cdlOFNHideReadOnly;
        CommonDialog1.CancelError = true;
        CommonDialog1.ShowOpen();
        StrPara_FileName = CommonDialog1.FileName;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_BAT::Command1_Click(int Index) {
    QString name;
    if (Fnc_GetReadFileName(name, static_cast<qint16>(Index)))
        Text1(Index + 1).setText(name);
}

void SFrm_BAT::Text1_OLEDragDrop(int Index, const QStringList& Files) {
    if (!Files.isEmpty())
        Text1(Index).setText(Files.first());
}

// A path box holds one path: it wraps a long one, but Enter starts no second line.
void SFrm_BAT::Text1_KeyPress(int /*Index*/, int& KeyAscii) {
    if (KeyAscii == ui::KeyReturn)
        KeyAscii = 0;
}

void SFrm_BAT::Opt_Folder_Click(int Index) {
    if (Index != 1 || !Opt_Folder(1).value())
        return;
    try {
        QString start = vb::Trim(Txt_Folder.text());
        bool isFolder = false;
        common::Fnc_IsFolderExist(start, isFolder);
        if (!isFolder)
            start.clear();
        vb::Array<quint8> bytes;
        qint32 upper = 0;
        if (common::Fnc_SelectFolder(this, start, bytes, upper, 0)) {
            common::Fnc_IsFolderExist(start, isFolder);
            if (isFolder)
                Txt_Folder.setText(start);
        }
        const QString chosen = vb::Trim(Txt_Folder.text());
        common::Fnc_IsFolderExist(chosen, isFolder);
        if (chosen.isEmpty() || !isFolder)
            Opt_Folder(0).setValue(true);
    } catch (const std::exception&) {
    }
}

void SFrm_BAT::Cmd_Ret_Click(int Index) {
    if (Index == 1) {
        unload();
        return;
    }
    if (writeBatchFile())
        unload();
}

bool SFrm_BAT::writeBatchFile() {
    try {
        const QString layOut = vb::Trim(Text1(1).text());
        if (layOut.isEmpty())
            return refuse(u"データレイアウトファイル名を入力してください。"_s, Text1(1));
        // One command line: a line break or NUL would end it or cut it short.
        if (hasLineBreakOrNul(layOut))
            return refuse(u"データレイアウトファイル名に改行は使用できません。"_s, Text1(1));
        // Looked for as the script will name it.
        if (!fs::isFileExist(layOut))
            return refuse(
                u"データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。"_s,
                Text1(1));
        const QString data = vb::Trim(Text1(2).text());
        if (data.isEmpty())
            return refuse(u"既存のデータファイルを入力してください。"_s, Text1(2));
        if (hasLineBreakOrNul(data))
            return refuse(u"データファイル名に改行は使用できません。"_s, Text1(2));
        const QString batName = vb::Trim(Txt_BatName.text());
        if (batName.isEmpty())
            return refuse(u"作成するバッチファイル名を入力してください。"_s, Txt_BatName);
        // The name is a name in the chosen folder, never a path into another one.
        if (hasLineBreakOrNul(batName) || batName.contains(u'/') || batName.contains(u'\\'))
            return refuse(u"バッチファイル名に使用できない文字が含まれています。"_s, Txt_BatName);

        const bool toDesktop = Opt_Folder(0).value();
        QString folder = vb::Trim(toDesktop ? common::Fnc_GetDesktopFolder() : Txt_Folder.text());
        if (folder.size() > 1 && folder.endsWith(u'/'))
            folder.chop(1);
        bool isFolder = false;
        common::Fnc_IsFolderExist(folder, isFolder);
        // An account without a desktop folder (a server's, one that never logged in to a desktop) keeps its batch
        // file in the home, and the message says so: the folder the user did not type is the one to say.
        bool inHome = false;
        if (toDesktop && !folder.isEmpty() && !isFolder) {
            const QString desktop = folder;
            folder = fs::homeFolder();
            common::Fnc_IsFolderExist(folder, isFolder);
            if (!isFolder) {
                dlg::MsgBox(texts::desktopMissing(platform::text::escapeControls(desktop)), dlg::vbExclamation);
                return false;
            }
            inHome = true;
        }
        if (folder.isEmpty() || !isFolder) {
            dlg::MsgBox(u"作成フォルダが指定されていません。"_s);
            return false;
        }

        // The run looks for the data literally, as the batch file names it: where nothing is there now, the run ends
        // with 1 unless the file or folder comes first (a file that arrives in the night). The clerk decides, after
        // every refusal, so that the answer is asked for once.
        if (fs::pathKind(data) == fs::PathKind::None &&
            !writeAllTheSame(texts::dataMissing(platform::text::escapeControls(fs::fullPath(data))), Text1(2)))
            return false;
        // The same for the printer pattern chosen, where the night would print nothing on it.
        if (const qint32 pattern = Cmb_PP.listIndex(); pattern >= 0 && pattern <= kMaxPatternNo) {
            const QString why = patternWithoutPrinter(layOut, pattern);
            if (!why.isEmpty() && !writeAllTheSame(why, Cmb_PP))
                return false;
        }

        QString path = fs::joinPath(fs::normalizePath(folder), batName);
        if (vb::UCase(vb::Right(path, 4)) != u".BAT")
            path += u".BAT"_s;
        bool isFile = false;
        // No is the default: a Return meant for the dialog keeps what stands at the name.
        if (const QString link = replacedLinkQuestion(path); !link.isEmpty()) {
            if (dlg::MsgBox(link, dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
                return false;
        } else if (common::Fnc_IsPathExist(path, isFile)) {
            if (dlg::MsgBox(u"同一バッチファイル名が存在します。\r\n上書きします。\r\nよろしいですか？"_s,
                            dlg::vbYesNo | dlg::vbDefaultButton2) != dlg::vbYes)
                return false;
        } else if (const QString other = nameDifferingInCase(folder, fs::fileName(path)); !other.isEmpty()) {
            // Beside it, a second file that a scheduler or another system may take for it.
            if (dlg::MsgBox(texts::nameDiffersInCase(platform::text::escapeControls(other)), dlg::vbYesNo) !=
                dlg::vbYes)
                return false;
        }

        const QByteArray contents =
            batchFileContents(batchCommandLine(batchProgramPath(), layOut, data, Cmb_PP.listIndex()));
        const RunnableWrite written = writeRunnableFile(path, contents);
        if (written.outcome == RunnableWrite::NotWritten) {
            dlg::MsgBox(texts::batchNotWritten(platform::fs::faultPlace(written.fault)), dlg::vbExclamation);
            return false;
        }
        // The file is there either way: a folder whose sync failed is said as that, and where the file is.
        QStringList text{written.outcome == RunnableWrite::Written
                             ? texts::batchWritten()
                             : texts::batchWrittenNotSynced(platform::fs::faultPlace(written.fault))};
        if (inHome)
            text << texts::batchInHome(platform::text::escapeControls(path));
        const QString exposedAt = placeOthersMayChange(fs::normalizePath(folder));
        const bool exposed = !exposedAt.isEmpty();
        if (exposed)
            text << texts::batchExposed(platform::text::escapeControls(exposedAt));
        dlg::MsgBox(text.join(u"\r\n"_s),
                    written.outcome == RunnableWrite::Written && !exposed ? dlg::vbOKOnly : dlg::vbExclamation);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dataimport

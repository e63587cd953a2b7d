/*
 * Edits one entry of a list of import settings in a modal dialog: its name, the data layout file,
 * how data files are chosen, the default data file or folder, the folder that read data is moved
 * to, and the printer pattern. The form works with its caller through state(). Form_Load reads
 * SetFileEditAddMode and SetFileEditBuffer. "登録" writes the checked values back into that buffer
 * and sets SetFileEditOk, which starts false and stays false on cancel or when a value is refused.
 * The "参照" buttons open a file dialog or a folder browser, depending on the row and the chosen
 * read mode, and "詳細" opens the rule form only in the auto-select mode.
 */
#include "dataimport/sfrm_editsetfile.h"

#include "common/dialog_geometry.h"
#include "common/file_ops.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_rules.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readfilerule.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"

#include <exception>
#include <initializer_list>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

constexpr double kClientWidth = 7800;
constexpr double kClientHeight = 5910;
using common::dialog::kMargin;
// Width between the two side margins; the headings and the wrapped path boxes span all of it.
constexpr double kInner = kClientWidth - 2 * kMargin;
using common::dialog::kBoxHeight;
using common::dialog::kBrowseWidth;
using common::dialog::kButtonHeight;
using common::dialog::kButtonWidth;
using common::dialog::kLabelHeight;
// The longest setting name the name box accepts.
constexpr int kNameBytes = 45;

void whiteBox(ui::Control& c) {
    c.setBackColor(ui::ColorWindowBackground);
    c.setForeColor(ui::ColorWindowText);
}

// Looks for CR, LF or NUL anywhere in the text, not only at its ends.
bool hasLineBreakOrNul(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// Shows the message and moves the focus to the offending box, ignoring a failure to focus. It
// returns false, so each check can end storeSetting with a single return.
bool refuse(const QString& message, ui::TextBox& box) {
    dlg::MsgBox(message);
    try {
        box.setFocus();
    } catch (const std::exception&) {
    }
    return false;
}

} // namespace

// The array handlers receive the element index, so one handler serves every "参照" button, every
// path box and both bottom buttons.
SFrm_EDITSetFile::SFrm_EDITSetFile()
    : Form(u"SFrm_EDITSetFile"_s) {
    onLoad = [this] { Form_Load(); };
    Cmb_ReadFile.onClick = [this] { Cmb_ReadFile_Click(); };
    Cmd_ReadFile.onClick = [this] { Cmd_ReadFile_Click(); };
    Command1.on(&ui::Control::onClick, [this](int index) { Command1_Click(index); });
    Text1.on(&ui::TextBox::onFileDrop,
             [this](int index, const QStringList& files) { Text1_OLEDragDrop(index, files); });
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_EDITSetFile::design() {
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9.75);
    setClientSize(kClientWidth, kClientHeight);
    CommonDialog1 = dlg::CommonDialog();

    const double browseLeft = kClientWidth - kMargin - kBrowseWidth;
    Label1(0).setCaption(u"設定名(&N)"_s);
    Label1(0).move(kMargin, kMargin, kInner, kLabelHeight);
    Text1(0).setMaxLength(kNameBytes);
    whiteBox(Text1(0));
    Text1(0).move(kMargin, 405, 5400, kBoxHeight);

    // The three path rows: heading and "参照" on one line, the box that wraps a long path below.
    const auto pathRow = [&](int i, const QString& caption, double top) {
        Label1(i).setCaption(caption);
        Label1(i).move(kMargin, top + 60, browseLeft - 2 * kMargin, kLabelHeight);
        Command1(i - 1).setCaption(u"参照"_s);
        Command1(i - 1).move(browseLeft, top, kBrowseWidth, 360);
        Text1(i).setMultiLine(true);
        Text1(i).setOleDropMode(1);
        whiteBox(Text1(i));
        Text1(i).move(kMargin, top + 420, kInner, 540);
    };
    // Example: the layout row at top 825 puts its heading at 885, its "参照" button at 825 and its
    // 540-high box at 1245. That box ends at 1785, above Label2 at 1950.
    pathRow(1, u"データレイアウトファイル名(&F)"_s, 825);

    Label2.setCaption(u"データファイルの選択方法(&S)"_s);
    Label2.move(kMargin, 1950, kInner, kLabelHeight);
    Cmb_ReadFile.setStyle(2);
    whiteBox(Cmb_ReadFile);
    Cmb_ReadFile.move(kMargin, 2235, 5400, kBoxHeight);
    Cmd_ReadFile.setCaption(u"詳細"_s);
    Cmd_ReadFile.move(5640, 2220, kBrowseWidth, 360);

    pathRow(2, u"既定のデータファイル(&D)"_s, 2700);
    pathRow(3, u"読込データの移動フォルダ(&M)"_s, 3750);

    Label3.setCaption(u"プリンタ設定パターン(&P):"_s);
    Label3.move(kMargin, 4935, 2640, kLabelHeight);
    Cmb_Pattern.setStyle(2);
    whiteBox(Cmb_Pattern);
    Cmb_Pattern.move(2880, 4890, 1800, kBoxHeight);

    const double buttonTop = kClientHeight - kMargin - kButtonHeight;
    Cmd_Ret(0).setCaption(u"登録"_s);
    Cmd_Ret(0).move(kClientWidth - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);

    // Tab order follows reading order; within each path row the box comes before its "参照" button.
    int tab = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label1(0), &Text1(0), &Label1(1), &Text1(1), &Command1(0), &Label2, &Cmb_ReadFile, &Cmd_ReadFile,
             &Label1(2), &Text1(2), &Command1(1), &Label1(3), &Text1(3), &Command1(2), &Label3, &Cmb_Pattern,
             &Cmd_Ret(0), &Cmd_Ret(1)})
        c->setTabIndex(tab++);
}

void SFrm_EDITSetFile::Form_Load() {
    State& s = state();
    SetFileEntry& b = s.SetFileEditBuffer;
    try {
        // Cleared first, so a load that throws part way still reports nothing stored.
        s.SetFileEditOk = false;
        Cmb_ReadFile.clear();
        for (qint32 mode = ReadModeOneFile; mode <= ReadModeAutoSelect; ++mode)
            Cmb_ReadFile.addItem(readModeText(mode));
        Cmb_ReadFile.setListIndex(0);
        Cmb_Pattern.clear();
        for (qint32 p = 0; p <= MaxPatternNo; ++p)
            Cmb_Pattern.addItem(slipmodel::Fnc_GetPatternName(p));
        Cmb_Pattern.setListIndex(0);

        // Add mode empties every box and resets the buffer fields that no box covers. The name and
        // the layout and data file names are overwritten by storeSetting anyway.
        if (s.SetFileEditAddMode) {
            setCaption(u"設定ファイルの追加"_s);
            for (int i = 0; i < Text1.count(); ++i)
                Text1(i).setText(QString());
            b.ReadMode = 0;
            b.RuleFixValue.clear();
            b.RuleFixStartPos = 0;
            b.RuleDateCheck = false;
            b.RuleDateFormat = 0;
            b.RuleDateMethod = 0;
            b.RuleDateStartPos = 0;
            b.FileExtension.clear();
            b.PatternNo = 0;
            b.MoveFolder.clear();
        } else {
            setCaption(u"設定ファイルの編集"_s);
            Text1(0).setText(b.SetName);
            Text1(1).setText(b.LayOutFileName);
            Text1(2).setText(b.DataFileName);
            Text1(3).setText(b.MoveFolder);
            // A mode or pattern no list offers (a list file edited by hand) shows no entry and is kept.
            const bool modeShown = b.ReadMode >= ReadModeOneFile && b.ReadMode <= ReadModeAutoSelect;
            Cmb_ReadFile.setListIndex(modeShown ? b.ReadMode : -1);
            const bool patternShown = b.PatternNo >= 0 && b.PatternNo <= MaxPatternNo;
            Cmb_Pattern.setListIndex(patternShown ? b.PatternNo : -1);
        }
        // Called so that "詳細" is enabled or disabled for the mode just shown, whichever branch set
        // it.
        Cmb_ReadFile_Click();
    } catch (const std::exception&) {
    }
}

void SFrm_EDITSetFile::Cmb_ReadFile_Click() {
    // Only automatic selection has rule details; a list showing no entry (-1) also disables the
    // button.
    Cmd_ReadFile.setEnabled(Cmb_ReadFile.listIndex() == ReadModeAutoSelect);
}

void SFrm_EDITSetFile::Cmd_ReadFile_Click() {
    State& s = state();
    try {
        // The rule form reads RuleTestFolder while it is open. The field is cleared afterwards
        // even when showing the form throws, so a later opening never sees a stale folder.
        s.RuleTestFolder = vb::Trim(Text1(2).text());
        ui::Application::form<SFrm_ReadFileRule>().show(ui::Modal, this);
    } catch (const std::exception&) {
    }
    s.RuleTestFolder.clear();
}

void SFrm_EDITSetFile::Command1_Click(int Index) {
    try {
        QString chosen;
        bool ok = false;
        // In the two modes that take a folder of data files, the data row's "参照" browses for a
        // folder instead of a file.
        const bool folderMode =
            Cmb_ReadFile.listIndex() == ReadModeChooseFiles || Cmb_ReadFile.listIndex() == ReadModeAutoSelect;
        // Index 0 is the layout row, 1 the data row and 2 the move-folder row; the box written is
        // Index + 1.
        if (Index == 0 || (Index == 1 && !folderMode)) {
            ok = Fnc_GetReadFileName(chosen, static_cast<qint16>(Index));
        } else {
            chosen = vb::Trim(Text1(Index + 1).text());
            // An empty box starts the browser in the program's folder.
            if (chosen.isEmpty())
                chosen = platform::fs::programFolder();
            vb::Array<quint8> bytes;
            qint32 count = 0;
            ok = Fnc_GetFolderGUI(this, chosen, bytes, count, 0);
        }
        if (ok)
            Text1(Index + 1).setText(chosen);
    } catch (const std::exception&) {
    }
}

void SFrm_EDITSetFile::Text1_OLEDragDrop(int Index, const QStringList& Files) {
    if (Index >= 1 && !Files.isEmpty())
        Text1(Index).setText(Files.first());
}

// With CancelError set, a cancel comes back as an exception. The name is then cleared and false
// returned, so Command1_Click leaves the box as it was.
bool SFrm_EDITSetFile::Fnc_GetReadFileName(QString& StrPara_FileName, qint16 IntPara_Index) {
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
        StrPara_FileName.clear();
        return false;
    }
}

bool SFrm_EDITSetFile::Fnc_GetFolderGUI(ui::Form* FrmPara_Form, QString& StrPara_Folder,
                                        vb::Array<quint8>& BytePara_Folder, qint32& LngPara_FolderCount,
                                        qint32 LngPara_RootPath) {
    Q_UNUSED(FrmPara_Form);
    Q_UNUSED(LngPara_RootPath); // the browser always starts from the top of the file system
    const QString title = u"フォルダを選択して下さい。"_s;
    QString start;
    bool startExists = false;
    // The browser starts at the given path only when it is an existing folder. A missing path
    // turns the caller's value into "/"; a file is kept as given, with no start folder.
    if (!vb::Trim(StrPara_Folder).isEmpty()) {
        bool isFile = false;
        startExists = common::Fnc_IsPathExist(StrPara_Folder, isFile);
        if (startExists && !isFile)
            start = platform::fs::normalizePath(vb::Trim(StrPara_Folder));
        else if (!startExists)
            StrPara_Folder = u"/"_s;
    }
    // At most two tries. The second runs only after the first threw while the given path existed,
    // and it starts with no start folder.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            QString chosen;
            // A cancelled browser returns false and leaves StrPara_Folder as set above.
            if (!dlg::browseForFolder(title, start, chosen))
                return false;
            StrPara_Folder = chosen;
            // The bytes of the UTF-16 units in memory order, two per unit. Example: "/ab" gives 6
            // bytes at indices 0..5, and LngPara_FolderCount becomes 5, the upper index rather
            // than the length.
            const QByteArray utf16(reinterpret_cast<const char*>(chosen.utf16()), chosen.size() * 2);
            if (utf16.isEmpty()) {
                BytePara_Folder.erase();
                LngPara_FolderCount = 0;
            } else {
                BytePara_Folder.redim(0, static_cast<int>(utf16.size()) - 1);
                for (qsizetype i = 0; i < utf16.size(); ++i)
                    BytePara_Folder[static_cast<int>(i)] = static_cast<quint8>(utf16[i]);
                LngPara_FolderCount = static_cast<qint32>(utf16.size()) - 1;
            }
            return true;
        } catch (const std::exception&) {
            // Once more from the top, when the start folder itself was the trouble.
            if (!startExists || attempt > 0)
                return false;
            StrPara_Folder = u"/"_s;
            start.clear();
        }
    }
    return false;
}

void SFrm_EDITSetFile::Cmd_Ret_Click(int Index) {
    if (Index == 1) {
        // Cancel reports nothing stored, even after an earlier refused "登録".
        state().SetFileEditOk = false;
        unload();
        return;
    }
    if (storeSetting())
        unload();
}

bool SFrm_EDITSetFile::storeSetting() {
    State& s = state();
    SetFileEntry& b = s.SetFileEditBuffer;
    try {
        if (vb::Trim(Text1(0).text()).isEmpty())
            return refuse(u"設定名を入力してください。"_s, Text1(0));
        const QString layOut = vb::Trim(Text1(1).text());
        if (layOut.isEmpty())
            return refuse(u"データレイアウトファイル名を入力してください。"_s, Text1(1));
        // The list file holds each value on one line: a value with a line break could not be saved, and the
        // value saved before would come back in its place.
        if (hasLineBreakOrNul(layOut))
            return refuse(u"データレイアウトファイル名に改行は使用できません。"_s, Text1(1));
        if (!common::Fnc_IsFileExist(layOut))
            return refuse(
                u"データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。"_s,
                Text1(1));
        // Checked on the text as typed; these two rows may stay empty.
        if (hasLineBreakOrNul(Text1(2).text()))
            return refuse(u"既定のデータファイルに改行は使用できません。"_s, Text1(2));
        if (hasLineBreakOrNul(Text1(3).text()))
            return refuse(u"読込データの移動フォルダに改行は使用できません。"_s, Text1(3));
        b.SetName = vb::Trim(Text1(0).text());
        b.LayOutFileName = layOut;
        b.DataFileName = vb::Trim(Text1(2).text());
        b.MoveFolder = vb::Trim(Text1(3).text());
        // An index of -1 (no entry shown) keeps the mode and pattern the buffer already holds, so
        // a value outside the lists survives an edit.
        if (Cmb_ReadFile.listIndex() >= 0)
            b.ReadMode = Cmb_ReadFile.listIndex();
        if (Cmb_Pattern.listIndex() >= 0)
            b.PatternNo = Cmb_Pattern.listIndex();
        // Set only after every field is in the buffer; it tells the caller that the buffer holds
        // the new values.
        s.SetFileEditOk = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dataimport

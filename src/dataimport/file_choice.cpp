#include "dataimport/file_choice.h"

#include "common/file_ops.h"
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/dataimport_texts.h"
#include "dataimport/file_rules.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readfilelist.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/strings.h"
#include "slipwindow/form1.h"

#include <exception>
#include <memory>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

// A list of one empty name: nothing chosen.
QStringList nothingChosen() {
    return QStringList{QString()};
}

// The data folder of the setting the last choice took, held (with the list's changers as its readers) until the next
// choice: the read, and the move of the files read, open their files in that very folder.
std::shared_ptr<platform::fs::FolderHold>& settingDataFolder() {
    static std::shared_ptr<platform::fs::FolderHold> held;
    return held;
}

} // namespace

bool Fnc_ReadFileSearch(slipwindow::Form1& form, qint16 IntPara_Kind, QStringList& StrPara_FileName, bool& BlnPara_Exit,
                        FoundFiles& found) {
    State& s = state();
    found = FoundFiles::NotListed;
    try {
        BlnPara_Exit = false;
        datafiles::releaseReadFolder();
        settingDataFolder().reset();
        QStringList chosen = nothingChosen();
        const qint32 index = form.Cmb_SetFile.listIndex();
        const SetFileEntry* setting = readSettingOfComboIndex(index);
        if (index <= 0 || !setting) {
            if (index > 0) {
                // An entry past the list (the combo and the list out of step) chooses nothing.
                StrPara_FileName = chosen;
                return true;
            }
            if (IntPara_Kind < 0 || IntPara_Kind > 1)
                vb::raise(vb::ErrSubscript);
            chosen[0] = s.LastDataFileName[static_cast<size_t>(IntPara_Kind)];
            if (!Fnc_GetDataFileName(form, chosen, false))
                BlnPara_Exit = true;
            StrPara_FileName = chosen;
            return true;
        }

        const SetFileEntry entry = *setting;
        // Nothing of a file the setting may not name is offered, listed or read; the window leaves the setting.
        TakenReadSetting taken = takeReadSetting(entry, SettingUse::Read);
        if (!taken.refusal.isEmpty()) {
            sayReadSettingRefused(taken.refusal);
            found = FoundFiles::SettingRefused;
            BlnPara_Exit = true;
            StrPara_FileName = chosen;
            return true;
        }
        settingDataFolder() = std::move(taken.dataFolder);
        chosen[0] = entry.DataFileName;
        switch (entry.ReadMode) {
        case ReadModeOneFile:
            Fnc_GetDataFileName(form, chosen, false);
            break;
        case ReadModeChooseFiles:
            Fnc_GetDataFileName(form, chosen, true);
            break;
        case ReadModeAutoSelect: {
            FileNameRule rule;
            rule.Folder = entry.DataFileName;
            rule.FileExtension = entry.FileExtension;
            rule.RuleFixValue = entry.RuleFixValue;
            rule.RuleFixStartPos = entry.RuleFixStartPos;
            rule.RuleDateCheck = entry.RuleDateCheck;
            rule.RuleDateFormat = entry.RuleDateFormat;
            rule.RuleDateMethod = entry.RuleDateMethod;
            rule.RuleDateStartPos = entry.RuleDateStartPos;
            rule.ProgressLabel = &form.Lbl_Dummy;
            QStringList files;
            QStringList links;
            qint32 count = 0;
            Fnc_AutoSelectFileList(files, count, rule, &links);
            if (!links.isEmpty()) {
                // A link in the incoming folder may point at any file of the user's; only a file the user names
                // is read through a link.
                dlg::MsgBox(datafiles::texts::linkWindow(links.join(u"\r\n"_s)), dlg::vbExclamation);
            }
            // The setting named the folder, not what it holds: a file in it that someone who may change the list
            // could not read is left out, as the setting would be.
            QStringList leftOut;
            for (qsizetype i = files.size() - 1; i >= 0; --i) {
                if (!placeListChangersMayNotRead(files[i]).isEmpty())
                    leftOut.prepend(platform::text::escapeControls(files.takeAt(i)));
            }
            count = qint32(files.size());
            if (!leftOut.isEmpty())
                dlg::MsgBox(texts::settingFilesLeftOut(leftOut.join(u"\r\n"_s)), dlg::vbExclamation);
            if (count > 0) {
                s.ReadFileNames = files;
                s.ReadFileListMode = 1;
                platform::ui::Application::form<SFrm_ReadFileList>().show(platform::ui::Modal, &form);
                if (!s.ReadFileNames.isEmpty() && s.ReadFileListOk) {
                    chosen = s.ReadFileNames;
                    found = FoundFiles::Taken;
                } else {
                    chosen = nothingChosen();
                    found = FoundFiles::Declined;
                }
            } else {
                chosen = nothingChosen();
                const int answer = dlg::MsgBox(
                    u"自動選択ファイルが見つかりません。\r\nファイルを手動で選択しますか？"_s, dlg::vbYesNo);
                if (answer == dlg::vbYes)
                    Fnc_GetDataFileName(form, chosen, true);
                else
                    BlnPara_Exit = true;
            }
            break;
        }
        default:
            chosen = nothingChosen();
            break;
        }
        StrPara_FileName = chosen;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetDataFileName(slipwindow::Form1& form, QStringList& StrPara_FileName, bool BlnPara_AnyFile) {
    dlg::CommonDialog& dialog = form.CommonDialog1;
    try {
        QString initial = StrPara_FileName.value(0);
        dialog.Filter = u"全てのファイル(*.*)|*.*"_s;
        dialog.FilterIndex = 1;
        dialog.DialogTitle.clear();
        dialog.InitDir.clear();
        if (BlnPara_AnyFile) {
            dialog.Flags = dlg::cdlOFNExplorer | dlg::cdlOFNAllowMultiselect | dlg::cdlOFNHideReadOnly;
            bool isFolder = false;
            common::Fnc_IsFolderExist(initial, isFolder);
            if (isFolder && !initial.endsWith(u'/'))
                initial += u"/*.*"_s;
        } else {
            dialog.Flags = dlg::cdlOFNExplorer | dlg::cdlOFNHideReadOnly;
        }
        dialog.FileName = initial;
        dialog.CancelError = true;
        dialog.ShowOpen();

        const QString returned = dialog.FileName;
        QStringList chosen;
        if (returned.contains(QChar(u'\0'))) {
            const QStringList parts = returned.split(QChar(u'\0'));
            QString folder = parts.value(0);
            if (!folder.endsWith(u'/'))
                folder += u'/';
            for (qsizetype i = 1; i < parts.size(); ++i) {
                if (!vb::Trim(parts[i]).isEmpty())
                    chosen << folder + parts[i];
            }
        } else if (!vb::Trim(returned).isEmpty()) {
            chosen << returned;
        }
        if (chosen.isEmpty())
            chosen << QString();
        StrPara_FileName = chosen;
        platform::ui::app().doEvents();
        return !StrPara_FileName.value(0).isEmpty();
    } catch (const std::exception&) {
        StrPara_FileName = nothingChosen();
        return false;
    }
}

} // namespace dataimport

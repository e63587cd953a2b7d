#include "program/read_setting_commands.h"

#include "common/file_ops.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_setfile.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "platform/ui/application.h"
#include "platform/ui/lists.h"
#include "platform/vb/runtime_error.h"
#include "program/commands.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace program {

namespace vb = platform::vb;
namespace dlg = platform::dialogs;
using dataimport::SetFileEntry;
using dataimport::state;
using dataimport::State;

bool Fnc_SetCmbFileList(platform::ui::ComboBox& Cmb_SetFile, qint32 LngPara_SelectIndex) {
    const State& s = state();
    try {
        Cmb_SetFile.clear();
        Cmb_SetFile.addItem(QString::fromUtf16(dataimport::SystemSettingName));
        for (const SetFileEntry& e : s.SetFileEntries) {
            if (Cmb_SetFile.listCount() > dataimport::MaxSetFileCount)
                break;
            Cmb_SetFile.addItem(e.SetName);
        }
        if (LngPara_SelectIndex < 0 || LngPara_SelectIndex > s.SetFileCount)
            return false;
        Cmb_SetFile.setListIndex(LngPara_SelectIndex);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ApplyReadSetting(slipwindow::Form1& form, qint32 index, const layoutfiles::LayOutFileRead* layOut) {
    State& s = state();
    const auto setCaptions = [&form](qint32 mode) {
        QString readPrint;
        QString dataRead;
        if (!slipwindow::readCommandCaptions(mode, readPrint, dataRead))
            return;
        form.Command3(0).setCaption(readPrint);
        form.MENU_ReadPrint.setCaption(readPrint);
        form.Command3(4).setCaption(dataRead);
        form.MENU_DATAREAD.setCaption(dataRead);
    };
    try {
        if (index == 0) {
            slipmodel::state().NowPrinterPattern = 0;
            s.CurrentMoveFolder.clear();
            form.Cmb_PrnSet.setListIndex(0);
            setCaptions(0);
            return false;
        }
        const SetFileEntry* found = dataimport::readSettingOfComboIndex(index);
        if (!found || !layOut)
            return false;
        const SetFileEntry entry = *found;
        s.CurrentMoveFolder = entry.MoveFolder;
        if (entry.PatternNo < 0 || entry.PatternNo > dataimport::MaxPatternNo)
            vb::raise(platform::ui::ErrInvalidPropertyValue);
        slipmodel::state().NowPrinterPattern = static_cast<qint16>(entry.PatternNo);
        form.Cmb_PrnSet.setListIndex(entry.PatternNo);
        layoutfiles::readAllDataLayOut(*layOut);
        setCaptions(entry.ReadMode);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Commands::applyTakenSetting(int index, const layoutfiles::LayOutFileRead* layOut) {
    // The kind switch of the layout's take-over starts a new slip too: it takes the header of this very read.
    applyingLayOut_ = layOut;
    try {
        if (Fnc_ApplyReadSetting(form_, index, layOut))
            Fnc_InputNew();
    } catch (const std::exception&) {
    }
    applyingLayOut_ = nullptr;
}

void Commands::takeSettingHeader(const SetFileEntry& setting) {
    if (applyingLayOut_) {
        layoutfiles::setLayOutHeaderFrom(*applyingLayOut_);
        return;
    }
    const dataimport::TakenReadSetting taken = dataimport::takeReadSetting(setting, dataimport::SettingUse::Window);
    if (!taken.refusal.isEmpty()) {
        dataimport::sayReadSettingRefused(taken.refusal);
        leaveRefusedSetting();
        return;
    }
    layoutfiles::setLayOutHeaderFrom(taken.layOut);
}

void Commands::leaveRefusedSetting() {
    appliedSetting_.reset();
    appliedSetFileIndex_ = 0;
    keepingSetFile_ = true;
    try {
        if (form_.Cmb_SetFile.listCount() > 0)
            form_.Cmb_SetFile.setListIndex(0);
    } catch (const std::exception&) {
    }
    keepingSetFile_ = false;
    Fnc_ApplyReadSetting(form_, 0);
}

bool MENU_PrintInfo_SetFileList_Click(slipwindow::Form1& form) {
    const State& s = state();
    try {
        platform::ui::Application::form<dataimport::SFrm_SetFile>().show(platform::ui::Modal, &form);
        if (!s.SetFileListChanged)
            return false;
        platform::fs::clearSystemFault();
        if (!dataimport::Fnc_WriteSetFileList()) {
            dlg::MsgBox(s.SetFileListFault ? dataimport::setFileListFaultText(*s.SetFileListFault)
                                           : common::saveFailedText(dataimport::setFileListPath()),
                        dlg::vbOKOnly | dlg::vbCritical);
            // The window offers what is stored, not settings that would be gone at the next start.
            dataimport::Fnc_ReadSetFileList();
        }
        Fnc_SetCmbFileList(form.Cmb_SetFile, s.StartSetFileNo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace program

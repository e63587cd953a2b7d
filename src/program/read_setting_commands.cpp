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

bool Fnc_ApplyReadSetting(slipwindow::Form1& form, qint32 index) {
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
        if (!found)
            return false;
        const SetFileEntry entry = *found;
        s.CurrentMoveFolder = entry.MoveFolder;
        if (entry.PatternNo < 0 || entry.PatternNo > dataimport::MaxPatternNo)
            vb::raise(platform::ui::ErrInvalidPropertyValue);
        slipmodel::state().NowPrinterPattern = static_cast<qint16>(entry.PatternNo);
        form.Cmb_PrnSet.setListIndex(entry.PatternNo);
        QString layOutFile = entry.LayOutFileName;
        layoutfiles::Fnc_ReadAllDataLayOutFile(layOutFile);
        setCaptions(entry.ReadMode);
        return true;
    } catch (const std::exception&) {
        return false;
    }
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

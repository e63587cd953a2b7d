/*
 * Answers the print settings dialog's questions about one printer by asking the printer layer and
 * reshaping its answers into paired id and name lists, form records and unit conversions. The
 * combo fillers fetch a list through Fnc_GetPaperBinList or Fnc_GetPaperSizeList and hand it to
 * fillCombo. The bin list can take replacement names from the registry reader, which looks them up
 * among the printer's options. A user form is added only after Fnc_GetFormInfo finds no form of
 * that name. Fnc_SetAutoPaperInfo is the only function here that writes the shared PrintingState,
 * and most functions turn a thrown std::exception into their failure value.
 */
#include "printing/printer_setting.h"

#include "common/read_faults.h"
#include "platform/printer/paper_forms.h"
#include "platform/printer/spooler.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/lists.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "printing/printing_state.h"
#include "printing/printing_texts.h"
#include "printing/registry_values.h"

#include <cmath>
#include <exception>

namespace pp = platform::printer;

namespace printing {

namespace {

// Used by Fnc_SetAutoPaperInfo whenever the caller passes an empty name.
const QString kDefaultAutoPaperName = QStringLiteral("ゆうパック");
// Value name looked up under printerDriverKey(printer) to rename the bins.
const QString kBinNamesValue = QStringLiteral("PrintBinNames");

// Aggregate initialisation by position, so the order here must follow PaperFormInfo's members:
// Flags, Name, Width, Height, Left, Top, Right, Bottom.
PaperFormInfo formInfoOf(const pp::PaperForm& form) {
    return {form.flags, form.name, form.width, form.height, form.left, form.top, form.right, form.bottom};
}

// Fills a list with names and ids and chooses the last entry of the id.
void fillCombo(platform::ui::ComboBox& combo, const QStringList& names, const QList<qint16>& ids, qint32 id) {
    combo.clear();
    int chosen = -1;
    // Stops at the shorter list, so lists of unequal length never index past either one.
    for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i) {
        combo.addItem(names[i]);
        combo.setItemData(combo.newIndex(), ids[i]);
        // Later matches overwrite earlier ones, so with ids {1, 7, 7} and id 7 the third entry is
        // chosen.
        if (ids[i] == id)
            chosen = combo.newIndex();
    }
    // With no match, the selection is left as clear() left it.
    if (chosen >= 0)
        combo.setListIndex(chosen);
}

} // namespace

// A fault takes precedence: the file is noted as read only when no fault is reported.
void notePaperFormsRead() {
    if (const std::optional<platform::io::ReadFault> fault = platform::printer::paperFormsFault())
        common::noteDataSetReadFault(*fault);
    else
        common::noteDataSetRead(platform::printer::paperFormsFile());
}

bool Fnc_SetAutoPaperInfo(float sngPara_Width, float sngPara_Height, const QString& strPara_Name) {
    PrintingState& st = state();
    // Only an exact -1.0 is replaced; 0 or any other value is kept as given, so (-1, 5, "") gives
    // 9.0 by 5.0 with the default name.
    st.AutoPaperWidth = sngPara_Width == -1.0f ? 9.0f : sngPara_Width;
    st.AutoPaperHeight = sngPara_Height == -1.0f ? 4.0f : sngPara_Height;
    st.AutoPaperName = strPara_Name.isEmpty() ? kDefaultAutoPaperName : strPara_Name;
    return true;
}

bool Fnc_SetPaperBinCombo(platform::ui::ComboBox& CtrlPara_Combo, const QString& strPara_PrinterName,
                          qint32 lngPara_BinId) {
    try {
        qint32 count = 0;
        QList<qint16> ids;
        QStringList names;
        // The bin lister takes ids before names, the reverse of the paper size lister used below.
        Fnc_GetPaperBinList(strPara_PrinterName, count, ids, names);
        fillCombo(CtrlPara_Combo, names, ids, lngPara_BinId);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetPaperSizeCombo(platform::ui::ComboBox& CtrlPara_Combo, const QString& strPara_PrinterName,
                           qint32 lngPara_PaperId) {
    try {
        qint32 count = 0;
        QList<qint16> ids;
        QStringList names;
        // A lister's own false return (no printer, no bins) still fills an empty combo and gives
        // true; only an exception gives false.
        Fnc_GetPaperSizeList(strPara_PrinterName, count, names, ids);
        fillCombo(CtrlPara_Combo, names, ids, lngPara_PaperId);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_ShowPrinterProperties(const QString& strPara_PrinterName, platform::ui::Form* /*FrmPara_Owner*/) {
    try {
        const QString page = pp::printerPropertiesUrl(strPara_PrinterName);
        // No page means the opener is never tried.
        if (page.isEmpty())
            return false;
        // The result is whatever the shell opener reports.
        return platform::shell::openSaying(platform::shell::Target::Address, page, page,
                                           {texts::propertiesNotOpened(strPara_PrinterName),
                                            texts::propertiesNoBrowser(strPara_PrinterName),
                                            QStringLiteral("ブラウザで次のアドレスを開いてください。")});
    } catch (const std::exception&) {
        return false;
    }
}

QString Fnc_GetPrinterPropertiesPage(const QString& strPara_PrinterName) {
    // An empty name never reaches the printer layer.
    if (strPara_PrinterName.isEmpty())
        return {};
    try {
        return pp::printerPropertiesUrl(strPara_PrinterName);
    } catch (const std::exception&) {
        return {};
    }
}

QString Fnc_GetPrinterPort(const QString& strPara_PrinterName) {
    QString port;
    // Flag 0 asks for read mode, the only mode that succeeds.
    if (!Fnc_PrinterPort(strPara_PrinterName, 0, port))
        return {};
    return port;
}

bool Fnc_PrinterPort(const QString& strPara_PrinterName, qint16 intPara_SetFlag, QString& strPara_Port) {
    // The set mode is refused before anything is read, leaving strPara_Port untouched.
    if (intPara_SetFlag != 0 || strPara_PrinterName.isEmpty())
        return false;
    try {
        strPara_Port = pp::printerPort(strPara_PrinterName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetPaperSizeList(const QString& strPara_PrinterName, qint32& lngPara_Count, QStringList& strPara_Names,
                          QList<qint16>& intPara_Ids) {
    return Fnc_GetPaperNameList(strPara_PrinterName, lngPara_Count, strPara_Names, intPara_Ids, DC_PAPERNAMES);
}

bool Fnc_GetPaperBinList(const QString& strPara_PrinterName, qint32& lngPara_Count, QList<qint16>& intPara_Ids,
                         QStringList& strPara_Names) {
    // Outputs are emptied first, so every false return leaves them empty.
    lngPara_Count = 0;
    intPara_Ids.clear();
    strPara_Names.clear();
    if (strPara_PrinterName.isEmpty())
        return false;
    try {
        const QList<pp::PaperBin> bins = pp::paperBins(strPara_PrinterName);
        if (bins.isEmpty())
            return false;
        QList<qint16> ids;
        QStringList names;
        for (const pp::PaperBin& bin : bins) {
            // The id is skipped together with its name, which keeps the two lists paired index by
            // index.
            if (bin.name.isEmpty())
                continue;
            ids.append(bin.id);
            names.append(bin.name);
        }

        // Names the administrator gave the bins, one for one.
        QStringList given;
        qint32 lower = 0;
        qint32 upper = 0;
        if (Fnc_GetRegMultiString(printerDriverKey(strPara_PrinterName), kBinNamesValue, given, lower, upper)) {
            // With option text "A,B,,C" the list is cut to {A, B}; this replaces the names only
            // when exactly two named bins remain.
            const qsizetype firstEmpty = given.indexOf(QString());
            if (firstEmpty >= 0)
                given = given.first(firstEmpty);
            if (given.size() == names.size())
                names = given;
        }
        // Outputs are written only here, after every step has succeeded.
        intPara_Ids = ids;
        strPara_Names = names;
        lngPara_Count = qint32(names.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetMaxPaperExtent(const QString& strPara_PrinterName, qint16 intPara_MmFlag, float& sngPara_Width,
                           float& sngPara_Height) {
    if (strPara_PrinterName.isEmpty())
        return false;
    try {
        qint32 width = 0;
        qint32 height = 0;
        if (!pp::maxPaperExtent(strPara_PrinterName, width, height))
            return false;
        // The print system's answer came in tenths of a millimetre.
        float w = float(std::nearbyint(width / 100.0)) / 10.0f;
        float h = float(std::nearbyint(height / 100.0)) / 10.0f;
        if (intPara_MmFlag == 0) {
            w = w / 25.4f;
            h = h / 25.4f;
        }
        sngPara_Width = w;
        sngPara_Height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetPaperNameList(const QString& strPara_PrinterName, qint32& lngPara_Count, QStringList& strPara_Names,
                          QList<qint16>& intPara_Ids, qint32 lngPara_Capability) {
    lngPara_Count = 0;
    strPara_Names.clear();
    intPara_Ids.clear();
    // The capability is checked before the printer is asked, so DC_MEDIAREADY fails at once.
    if (strPara_PrinterName.isEmpty() || lngPara_Capability != DC_PAPERNAMES)
        return false;
    try {
        const QList<pp::PaperSize> sizes = pp::paperSizes(strPara_PrinterName);
        QStringList names;
        QList<qint16> ids;
        for (const pp::PaperSize& size : sizes) {
            // Each name is cut at its NUL and trimmed before it is listed.
            names.append(Fnc_CutPaperName(size.name));
            ids.append(size.id);
        }
        strPara_Names = names;
        intPara_Ids = ids;
        lngPara_Count = qint32(names.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_AddUserForm(const QString& strPara_PrinterName, const QString& strPara_FormName, qint32 lngPara_Width,
                     qint32 lngPara_Height, qint32 lngPara_Left, qint32 lngPara_Top, qint32 lngPara_Right,
                     qint32 lngPara_Bottom) {
    try {
        PaperFormInfo existing;
        // An existing form of that name blocks the add, so an add never overwrites an existing
        // form.
        if (strPara_PrinterName.isEmpty() || Fnc_GetFormInfo(strPara_PrinterName, strPara_FormName, existing))
            return false;
        pp::PaperForm form;
        form.flags = pp::PaperForm::User;
        form.name = strPara_FormName;
        form.width = lngPara_Width;
        form.height = lngPara_Height;
        form.left = lngPara_Left;
        form.top = lngPara_Top;
        form.right = lngPara_Right;
        form.bottom = lngPara_Bottom;
        return pp::addUserPaperForm(form);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetFormList(const QString& strPara_PrinterName, qint32& lngPara_Count, QList<PaperFormInfo>& FormPara_List,
                     qint32 lngPara_Filter) {
    lngPara_Count = 0;
    FormPara_List.clear();
    if (strPara_PrinterName.isEmpty())
        return false;
    try {
        QList<PaperFormInfo> list;
        for (const pp::PaperForm& form : pp::paperForms(strPara_PrinterName)) {
            if (form.name.isEmpty())
                continue;
            // Filter -1 keeps every named form, 0 to 2 keep the forms whose flags match, and any
            // other value gives an empty list that still returns true.
            if (lngPara_Filter == -1 || (lngPara_Filter >= 0 && lngPara_Filter <= 2 && form.flags == lngPara_Filter))
                list.append(formInfoOf(form));
        }
        FormPara_List = list;
        lngPara_Count = qint32(list.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetFormInfo(const QString& strPara_PrinterName, const QString& strPara_FormName,
                     PaperFormInfo& FormPara_Info) {
    if (strPara_PrinterName.isEmpty())
        return false;
    try {
        pp::PaperForm form;
        if (!pp::findPaperForm(strPara_PrinterName, strPara_FormName, form))
            return false;
        FormPara_Info = formInfoOf(form);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

float Fnc_FormUnitToSize(qint16 intPara_CmFlag, qint32 lngPara_Value) {
    try {
        // With 215900 and flag 0: 215900 / 25400 = 8.5, which is 850 hundredths, giving 8.5; with
        // the cm flag, 21.59.
        const float size = float(double(lngPara_Value) / (intPara_CmFlag != 0 ? 10000.0 : 25400.0));
        // The hundredths are a 16-bit whole number: rounded halves to even, overflow is a failure.
        const qint16 hundredths = platform::vb::CInt(double(size * 100.0f));
        return float(hundredths / 100.0);
    } catch (const std::exception&) {
        return 0;
    }
}

qint32 Fnc_SizeToFormUnit(qint16 intPara_CmFlag, float sngPara_Value) {
    try {
        // The reverse scale: 8.5 inches times 25400 gives 215900; an out-of-range product throws
        // and yields 0.
        return platform::vb::CLng(double(sngPara_Value) * (intPara_CmFlag != 0 ? 10000.0 : 25400.0));
    } catch (const std::exception&) {
        return 0;
    }
}

bool Fnc_IsValidFormArea(qint32 lngPara_Width, qint32 lngPara_Height, qint32 lngPara_Left, qint32 lngPara_Top,
                         qint32 lngPara_Right, qint32 lngPara_Bottom) {
    // Right and bottom are compared only with left and top, so width 210000 with left 5000 and
    // right 205000 passes.
    return lngPara_Left <= lngPara_Width && lngPara_Top <= lngPara_Height && lngPara_Right >= lngPara_Left &&
           lngPara_Bottom >= lngPara_Top;
}

QString Fnc_CutPaperName(const QString& strPara_Text) {
    // "A4\0junk" gives "A4"; a text without a NUL is only trimmed.
    const qsizetype nul = strPara_Text.indexOf(QChar(0));
    return platform::vb::Trim(nul < 0 ? strPara_Text : strPara_Text.left(nul));
}

} // namespace printing

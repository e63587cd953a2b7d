#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform::ui {
class ComboBox;
class Form;
} // namespace platform::ui

// What the print settings dialog asks of the print system about one printer, by its device name: bins, paper
// sizes, the largest paper, the port, the paper forms (the printer's own sizes and the user's forms of
// PaperForms.ini), and the properties page. Every call asks the printer layer afresh; nothing is kept. Every
// function traps run-time errors and then returns its failure value (False, 0, an empty text, empty lists).
namespace printing {

// Capabilities of the paper name list.
inline constexpr qint32 DC_PAPERNAMES = 16;
inline constexpr qint32 DC_MEDIAREADY = 29;

// One paper form: Flags 0 user form, 1 built-in form, 2 form of the printer; lengths in thousandths of a
// millimetre, the imageable area measured from the top-left corner of the paper.
struct PaperFormInfo {
    qint32 Flags = 0;
    QString Name;
    qint32 Width = 0;
    qint32 Height = 0;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    bool operator==(const PaperFormInfo&) const = default;
};

// Reads the user's paper forms file whole (platform/printer/paper_forms.h) and notes its fault with the data set's
// (common/read_faults.h), or that it was read: nothing prints on a form it lost, and no form is added over it.
void notePaperFormsRead();

// The automatic paper target: -1.0 stands for 9.0 inches wide and 4.0 high, an empty name for "ゆうパック".
bool Fnc_SetAutoPaperInfo(float sngPara_Width, float sngPara_Height, const QString& strPara_Name);

// Fill the list with the printer's bins or paper sizes (ItemData = id) and choose the entry of the id (the
// last one when several have it); none is chosen when no entry has it.
bool Fnc_SetPaperBinCombo(platform::ui::ComboBox& CtrlPara_Combo, const QString& strPara_PrinterName,
                          qint32 lngPara_BinId);
bool Fnc_SetPaperSizeCombo(platform::ui::ComboBox& CtrlPara_Combo, const QString& strPara_PrinterName,
                           qint32 lngPara_PaperId);

// Opens the printer's page of the print system's web interface with the desktop's opener, the queue named only inside
// an encoded address; an opener that cannot be started or fails is said, naming the address. False when the printer
// has no such page (the built-in PDF printer), and when the opener could not be started.
bool Fnc_ShowPrinterProperties(const QString& strPara_PrinterName, platform::ui::Form* FrmPara_Owner);
// The address of that page; empty when the printer has none.
QString Fnc_GetPrinterPropertiesPage(const QString& strPara_PrinterName);

// The port: the device address of a queue, "PDF:" for the built-in PDF printer; empty when it cannot be read.
QString Fnc_GetPrinterPort(const QString& strPara_PrinterName);
// Reads the port (flag 0). Changing a queue's device is the print system administrator's business: the set
// mode changes nothing and gives False.
bool Fnc_PrinterPort(const QString& strPara_PrinterName, qint16 intPara_SetFlag, QString& strPara_Port);

bool Fnc_GetPaperSizeList(const QString& strPara_PrinterName, qint32& lngPara_Count, QStringList& strPara_Names,
                          QList<qint16>& intPara_Ids);
// The bins, names and ids paired as the printer lists them; a bin without a name is left out with its id.
// When the driver key's value "PrintBinNames" (registry_values.h) lists as many names, up to its first empty
// one, as there are bins, those names replace the printer's one for one. False when the printer has no bins.
bool Fnc_GetPaperBinList(const QString& strPara_PrinterName, qint32& lngPara_Count, QList<qint16>& intPara_Ids,
                         QStringList& strPara_Names);
// The largest paper the printer takes, in millimetres (flag not 0) or inches, to a tenth of a millimetre.
bool Fnc_GetMaxPaperExtent(const QString& strPara_PrinterName, qint16 intPara_MmFlag, float& sngPara_Width,
                           float& sngPara_Height);
// Paper names with their ids for DC_PAPERNAMES. The print system does not tell which paper is loaded, so
// every other capability, DC_MEDIAREADY included, gives False.
bool Fnc_GetPaperNameList(const QString& strPara_PrinterName, qint32& lngPara_Count, QStringList& strPara_Names,
                          QList<qint16>& intPara_Ids, qint32 lngPara_Capability);

// Adds a user paper form when no form of the name exists for the printer; True when it was added.
bool Fnc_AddUserForm(const QString& strPara_PrinterName, const QString& strPara_FormName, qint32 lngPara_Width,
                     qint32 lngPara_Height, qint32 lngPara_Left, qint32 lngPara_Top, qint32 lngPara_Right,
                     qint32 lngPara_Bottom);
// The printer's forms: all for the filter -1, those whose Flags equal it for 0, 1 and 2, none otherwise.
bool Fnc_GetFormList(const QString& strPara_PrinterName, qint32& lngPara_Count, QList<PaperFormInfo>& FormPara_List,
                     qint32 lngPara_Filter);
bool Fnc_GetFormInfo(const QString& strPara_PrinterName, const QString& strPara_FormName, PaperFormInfo& FormPara_Info);

// Thousandths of a millimetre to centimetres (flag not 0) or inches, to two decimals; 0 when the hundredths
// do not fit 16 bits.
float Fnc_FormUnitToSize(qint16 intPara_CmFlag, qint32 lngPara_Value);
// Centimetres (flag not 0) or inches to thousandths of a millimetre; 0 when the result does not fit 32 bits.
qint32 Fnc_SizeToFormUnit(qint16 intPara_CmFlag, float sngPara_Value);
bool Fnc_IsValidFormArea(qint32 lngPara_Width, qint32 lngPara_Height, qint32 lngPara_Left, qint32 lngPara_Top,
                         qint32 lngPara_Right, qint32 lngPara_Bottom);
// The text in front of its first NUL, trimmed of blanks on both sides.
QString Fnc_CutPaperName(const QString& strPara_Text);

} // namespace printing

#pragma once

#include "platform/io/read_fault.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>

// The common settings file Common.VKT of the program folder and the data-folder setting CommonV2_5.INI.
namespace common {

struct InvoiceFont {
    qint32 Value1 = 0;
    float Size = 0;
    qint16 Value2 = 0;
    qint16 Value3 = 0;
};

struct InvoicePair {
    qint32 Value1 = 0;
    qint32 Value2 = 0;
};

// First slip kind index and last one of the per-kind tables; option numbers 0..20.
constexpr int DenpyouKindMax = 10;
constexpr int DenpyouOptionMax = 20;
// Slip kinds that have a key in the sections "伝票登録" and "消費税".
constexpr int SettingKindCount = 9;

struct CommonSetting {
    // "テキスト表示"
    bool FlatAppearance = false;
    qint32 TextPoint = 0;
    qint32 DispSize = 0;
    qint32 ForeColor = 0;
    qint32 BackColor = 0;
    qint32 NotInputColor = 0;
    qint32 LostFocusColor = 0;
    // "ラベル表示"
    qint32 InputColor = 0;
    qint32 LabelNotInputColor = 0;
    // "登録"
    bool WriteAfterNewData = false;
    bool WriteLastData = false;
    // "桁数"
    bool SetCustomerLen = false;
    qint16 CustomerLen = 0;
    bool SetGoodsLen = false;
    qint16 GoodsLen = 0;
    // "出力"
    bool TeiseiSuuOut = false;
    // "請求書"
    InvoiceFont InvoiceHeightFont;
    InvoiceFont InvoiceWidthFont;
    InvoicePair InvoiceMargin;
    InvoicePair InvoiceDataSetting;
    platform::vb::Array<qint16> InvoiceCommaSetting{0, 5};
    // "伝票登録"
    bool PrintAfterRegister = false;
    bool NewAfterChange = false;

    // Per-kind entry options: (slip kind 0..10, option 0..20), the kind varying fastest in storage, so
    // element option x 11 + kind of the flat table.
    platform::vb::Array2<qint16> DenpyouOption{0, DenpyouKindMax, 0, DenpyouOptionMax};
    // Consumption tax per slip kind (-1..10, so that kind + 1 counts the 12 elements from 0).
    platform::vb::Array<platform::vb::Currency> TaxRate{-1, DenpyouKindMax};
    platform::vb::Array<qint32> TaxPriceMode{-1, DenpyouKindMax};
    platform::vb::Array<bool> TaxCalcOn{-1, DenpyouKindMax};
    platform::vb::Array<bool> NetCalcOn{-1, DenpyouKindMax};
};

// The choices the calculation settings offer for an option of a slip kind: none (the option is kept as the file holds
// it, any 16-bit number), one of two (0, 1), or one of the three cost roundings (0 truncate, 1 round half up, 2 round
// up).
enum class OptionChoices : quint8 { Kept, Two, Rounding };
// The lowest and the highest value an option of those choices holds.
qint16 optionLowest(OptionChoices choices);
qint16 optionHighest(OptionChoices choices);

struct SettingOption {
    qint16 fallback; // the default
    OptionChoices choices;
};
// The most options a slip kind has.
constexpr int SettingOptionsMost = 14;
// One row of the slip kinds' setting table: key, number of options, and each option's default and choices.
struct SettingKindRow {
    const char16_t* key;
    int options;
    std::array<SettingOption, SettingOptionsMost> list;
};
// The table, rows for slip kinds 0..8 (SettingKindCount rows).
const SettingKindRow* settingKindTable();

// Key of slip kind 0..8 in the sections "伝票登録" and "消費税", its number of options and default list.
QString settingKindKey(int kind);
int settingKindOptionCount(int kind);
QString settingKindDefaultOptions(int kind);

// File names and keys.
inline const QString CommonSettingFileName = QStringLiteral("Common.VKT");
inline const QString DataFolderSettingFileName = QStringLiteral("CommonV2_5.INI");
inline const QString DataFolderSection = QStringLiteral("FILE");
inline const QString DataFolderKey = QStringLiteral("FOLDER");
// CommonV2_5.INI of the program folder.
QString dataFolderSettingPath();
// Why CommonV2_5.INI is no file to write again with the data folder: it is larger than a profile is read
// (platform/ini/profile.h), or a line of it holds a NUL byte (damage, said as in Common.VKT); nothing otherwise (a
// missing file, or one whose open is refused, which its write says).
std::optional<platform::io::ReadFault> dataFolderSettingDamage();
// Why CommonV2_5.INI cannot be used as it stands: dataFolderSettingDamage, or its last line has no line end (a copy or
// a write cut short, whose FOLDER value may be cut too); nothing when it can (a missing file included).
std::optional<platform::io::ReadFault> dataFolderSettingFault();

// Common.VKT of the program folder.
QString commonSettingPath();
// The highest tax rate the settings hold: a whole percentage from 0 up to it. A consumption tax is a part of the price:
// a rate past 100 is none, and would be printed on every slip.
constexpr qint32 TaxRateHighest = 100;
// The widest margin of the invoice ("マージン", in twips): each of the two from 0 up to it (32767 twips, about 578 mm,
// more than the longest side of any form). A margin below 0 or past it puts nothing on the paper.
constexpr qint32 InvoiceMarginHighest = 32767;
// The longest zero fill of customer and goods codes ("CustomerLen", "GoodsLen"): the code boxes of every slip kind are
// this many bytes wide, and a longer fill would not fit them. 0 fills nothing.
constexpr qint16 CodeLengthHighest = 8;
// The whole number a text holds when it lies between `low` and `high`, read as the conversions read numbers; nothing
// for any other text (letters, decimals, a number past the range).
std::optional<qint64> wholeNumberIn(const QString& text, qint64 low, qint64 high);
// Reads the settings file at `path` into `into` (the kinds not enabled keep what they hold) and touches nothing else.
// The program writes every section and key of the file, each line ended with CR LF: `fault` says why the file cannot
// be used as it stands (unreadable, empty, its last line cut, a line that does not read as a line written, a key the
// program always writes missing, or a value no menu or dialog of the program can store, named by section and key; the
// first of these), and the values not taken hold their defaults. No file at all gives the defaults without a fault.
// False when the file cannot be used.
bool readCommonSettingFile(const QString& path, CommonSetting& into, std::optional<platform::io::ReadFault>& fault);
// The program's settings from the file; a fault is noted (read_faults.h).
bool Fnc_ReadCommonSetting();
// Whether the last read of the settings file found it unusable as it stands: nothing is then written over it.
bool commonSettingUnread();
bool Fnc_WriteCommonSetting();
// What storeCommonSettingWhereMissing did.
enum class MissingSettingStore {
    Stored, // the file was not there and now holds the settings
    Left,   // a file stands at its name (found by the read's open, or put there before the write): left as it is
    Failed, // the file could not be read or written; the cause is noted as the last fault (system_fault.h)
};
// Writes the settings as Fnc_WriteCommonSetting does, but only where no settings file stands: the file's one open
// tells, and the write makes the file without replacing whatever someone put at its name meanwhile.
MissingSettingStore storeCommonSettingWhereMissing();
qint32 Fnc_ReadStartDenpyouKind();
bool Fnc_WriteStartDenpyouKind(qint32 lngPara_Kind);
bool Fnc_GetDataFolder(QString& strPara_Folder);
bool Fnc_SetDefaultColor();
// The Boolean a settings text holds: -1 or 1 True, 0 False (as the program writes them), or the words True and False
// in any case (as the runtime writes them); nothing for any other text.
std::optional<bool> settingFlag(const QString& text);
// The value converted to a Boolean by the runtime's rules ("True"/"False" in any case, or a number: 0 False,
// other True); the default when it cannot be converted.
bool Fnc_GetBoolValue(const QVariant& varPara_Value, bool blnPara_Default);
// The billing-date base option of a slip kind: option 6 of kinds 0 and 3, 7 of kinds 1 and 2, 12 of kind 4.
qint32 Fnc_GetIndexKindOption(qint32 lngPara_Kind);

// The zero fill of customer and goods codes on the box's text: True always. `text` is the box's text; when
// `write` comes back True the caller stores `text` into the box.
bool zeroFillCode(bool enabled, qint16 length, QString& text, bool& write);

// Fnc_ZeroFillCustomerCode / Fnc_ZeroFillGoodsCode on any text box with text()/setText() (the control model's
// entry box), so that this folder does not depend on the window layer.
// The fills with the current settings ("SetCustomerLen"/"CustomerLen", "SetGoodsLen"/"GoodsLen").
bool zeroFillCustomerText(QString& text, bool& write);
bool zeroFillGoodsText(QString& text, bool& write);

template <class TextBox>
bool Fnc_ZeroFillCustomerCode(TextBox& CtrlPara_Text) {
    QString text = CtrlPara_Text.text();
    bool write = false;
    zeroFillCustomerText(text, write);
    if (write)
        CtrlPara_Text.setText(text);
    return true;
}

template <class TextBox>
bool Fnc_ZeroFillGoodsCode(TextBox& CtrlPara_Text) {
    QString text = CtrlPara_Text.text();
    bool write = false;
    zeroFillGoodsText(text, write);
    if (write)
        CtrlPara_Text.setText(text);
    return true;
}

} // namespace common

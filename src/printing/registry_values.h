#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Settings that the printer drivers of the original platform kept in the registry. Here the print system holds
// them: a key "HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers\<printer>\DSDriver" names the
// destination <printer> of the printer layer, and a value name one of that destination's options (its queue
// defaults, set with "lpadmin -p <printer> -o <name>-default=...", and the user's own from lpoptions). No
// other key exists.
namespace printing {

// Value kinds, with the registry's numbers.
enum RegValueKind : qint16 { RegString = 1, RegBinary = 3, RegDword = 4, RegMultiString = 7 };

// Reads one value as the kind asked for into the module's result of that kind (printing::state()): a string
// (at most 255 bytes of Shift-JIS), the bytes of the value's text (at most 256; their number in
// intPara_ByteCount), a 32-bit number (a decimal or "0x" hexadecimal text), or a list of strings (the value
// split at its unquoted, unescaped commas, as the print system writes a list; at most 1,024 bytes of
// Shift-JIS with a NUL after each string and one at the end). False, with the results as they were, for a
// root name not in the table, a key that does not exist, a missing value, a value too large for its kind, a
// text that is no number, and any other kind.
bool Fnc_GetRegValue(const QString& strPara_Key, const QString& strPara_ValueName, qint16 intPara_Kind,
                     qint16& intPara_ByteCount);
// A list of strings: the caller's list is emptied; on success it gets a copy of the result and its bounds
// (0 and count - 1, so 0 and -1 for an empty list).
bool Fnc_GetRegMultiString(const QString& strPara_Key, const QString& strPara_ValueName, QStringList& strPara_List,
                           qint32& lngPara_LBound, qint32& lngPara_UBound);
// The bounds of a list; False, with both 0, for a list that was never filled.
bool Fnc_GetArrayBounds(const std::optional<QStringList>& strPara_List, qint32& lngPara_LBound, qint32& lngPara_UBound);

// The registry key of a printer's driver settings, as the paper-bin lister asks for it.
QString printerDriverKey(const QString& printerName);

// A list value as the print system writes it: entries separated by commas; a backslash takes the next
// character as it is, and quotes (' or ") group characters, commas included.
QStringList splitOptionList(const QString& value);

} // namespace printing

/*
 * Serves registry-style reads from printer options. A key is accepted only when it is a root name
 * from the table followed by the driver path of an installed printer, and the value name is
 * matched against that printer's options. Fnc_GetRegValue converts the option text to the
 * requested kind and stores it in the shared PrintingState's Reg fields. Fnc_GetRegMultiString
 * runs it for the list kind and copies RegMultiStringValue out, with bounds from
 * Fnc_GetArrayBounds. printerDriverKey builds the key that printerOfKey takes apart again.
 */
#include "printing/registry_values.h"

#include "platform/printer/printer.h"
#include "platform/text/cp932.h"
#include "platform/vb/strings.h"
#include "printing/printing_state.h"

#include <exception>

namespace printing {

namespace {

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT",  "HKEY_CURRENT_CONFIG",   "HKEY_CURRENT_USER", "HKEY_DYN_DATA",
                                  "HKEY_LOCAL_MACHINE", "HKEY_PERFORMANCE_DATA", "HKEY_USERS"};

const QString kLocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString kPrintersKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\");
const QString kDriverKey = QStringLiteral("\\DSDriver");

constexpr int kStringBuffer = 256;
constexpr int kBinaryBuffer = 256;
constexpr int kMultiStringBuffer = 1024;

// The caller upper-cases the name first, so "hkey_local_machine" also matches.
bool isRootName(const QString& name) {
    for (const char* root : kRootNames) {
        if (name == QLatin1String(root))
            return true;
    }
    return false;
}

// The printer a driver key names; empty when the key does not exist. Key names are compared without regard to
// case, as the registry compares them; a printer of exactly that name is preferred.
QString printerOfKey(const QString& root, const QString& subKey) {
    // Any root other than HKEY_LOCAL_MACHINE fails here, even one that isRootName accepted.
    if (root != kLocalMachine || !subKey.startsWith(kPrintersKey, Qt::CaseInsensitive) ||
        !subKey.endsWith(kDriverKey, Qt::CaseInsensitive))
        return {};
    // For "...\Printers\Office\DSDriver" this strips the prefix and suffix and leaves "Office".
    const QString name = subKey.mid(kPrintersKey.size(), subKey.size() - kPrintersKey.size() - kDriverKey.size());
    if (name.isEmpty())
        return {};
    const QStringList installed = platform::printer::printer().printerNames();
    if (installed.contains(name, Qt::CaseSensitive))
        return name;
    // Without an exact match, the first installed name equal apart from case is used.
    for (const QString& candidate : installed) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

// The destination option of that name, compared without regard to case as the print system compares them.
bool optionValue(const QString& printerName, const QString& valueName, QString& value) {
    const platform::printer::PrinterInfo info = platform::printer::printer().printerInfo(printerName);
    // The first option whose name matches apart from case wins.
    for (const auto& [name, text] : info.options) {
        if (name.compare(valueName, Qt::CaseInsensitive) == 0) {
            value = text;
            return true;
        }
    }
    return false;
}

bool parseNumber(const QString& text, qint32& number) {
    const QString t = text.trimmed();
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // A DWORD: any 32-bit pattern, written signed or unsigned.
    if (!ok || value < -2147483648LL || value > 4294967295LL)
        return false;
    number = qint32(quint32(value));
    return true;
}

} // namespace

QString printerDriverKey(const QString& printerName) {
    // An empty printer name gives a key that printerOfKey rejects.
    return kLocalMachine + QLatin1Char('\\') + kPrintersKey + printerName + kDriverKey;
}

QStringList splitOptionList(const QString& value) {
    QStringList entries;
    QString current;
    QChar quote;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash works inside and outside quotes; a trailing backslash has no next character
        // and is kept as itself.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current.append(value.at(++i));
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                current.append(c);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(',')) {
            entries.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // Empty input gives no entries, while "a," gives {"a", ""}, and `a,"b,c",d\,e` gives {"a",
    // "b,c", "d,e"}.
    if (!value.isEmpty())
        entries.append(current);
    return entries;
}

bool Fnc_GetRegValue(const QString& strPara_Key, const QString& strPara_ValueName, qint16 intPara_Kind,
                     qint16& intPara_ByteCount) {
    try {
        const qsizetype slash = strPara_Key.indexOf(QLatin1Char('\\'));
        // A key without a backslash is all root, and then its subkey is the whole key, which
        // printerOfKey rejects.
        const QString root = platform::vb::UCase(slash < 0 ? strPara_Key : strPara_Key.left(slash));
        if (!isRootName(root))
            return false;
        const QString subKey = slash < 0 ? strPara_Key : strPara_Key.mid(slash + 1);
        const QString printerName = printerOfKey(root, subKey);
        if (printerName.isEmpty())
            return false;
        QString value;
        if (!optionValue(printerName, strPara_ValueName, value))
            return false;

        // Each case writes its state field only after its checks pass, so a failure keeps the
        // earlier result.
        PrintingState& st = state();
        switch (intPara_Kind) {
        case RegString: {
            // The buffer holds the text and its closing NUL.
            if (platform::text::lenB(value) >= kStringBuffer)
                return false;
            QString text = platform::vb::Trim(value);
            const qsizetype nul = text.indexOf(QChar(0));
            st.RegStringValue = nul < 0 ? text : text.left(nul);
            return true;
        }
        case RegBinary: {
            const QByteArray bytes = platform::text::toCp932(value);
            if (bytes.size() > kBinaryBuffer)
                return false;
            st.RegBinaryValue = bytes;
            intPara_ByteCount = qint16(bytes.size());
            return true;
        }
        case RegDword: {
            qint32 number = 0;
            if (!parseNumber(value, number))
                return false;
            st.RegDwordValue = number;
            return true;
        }
        case RegMultiString: {
            const QStringList list = splitOptionList(platform::vb::Trim(value));
            // Starts at 1 for the final NUL; each entry adds its bytes plus its own NUL, so {"A4",
            // "B5"} needs 7.
            int size = 1;
            for (const QString& entry : list)
                size += platform::text::lenB(entry) + 1;
            if (size > kMultiStringBuffer)
                return false;
            st.RegMultiStringValue = list;
            return true;
        }
        default:
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetRegMultiString(const QString& strPara_Key, const QString& strPara_ValueName, QStringList& strPara_List,
                           qint32& lngPara_LBound, qint32& lngPara_UBound) {
    try {
        strPara_List.clear();
        qint16 byteCount = 0;
        if (!Fnc_GetRegValue(strPara_Key, strPara_ValueName, RegMultiString, byteCount))
            return false;
        // Read back right after a successful read of the list kind, which has just set it.
        const std::optional<QStringList>& result = state().RegMultiStringValue;
        if (!Fnc_GetArrayBounds(result, lngPara_LBound, lngPara_UBound))
            return false;
        strPara_List = *result;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetArrayBounds(const std::optional<QStringList>& strPara_List, qint32& lngPara_LBound,
                        qint32& lngPara_UBound) {
    if (!strPara_List) {
        lngPara_LBound = 0;
        lngPara_UBound = 0;
        return false;
    }
    lngPara_LBound = 0;
    // An empty list gives bounds 0 and -1.
    lngPara_UBound = qint32(strPara_List->size()) - 1;
    return true;
}

} // namespace printing

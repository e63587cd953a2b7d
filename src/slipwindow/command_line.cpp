/*
 * Builds the program's command line from an argument list and splits one back into its values.
 * joinCommandLine quotes any value holding a blank so that parseCommandLine reads it whole.
 * parseCommandLine looks for the keys of kKeys in turn and cuts each value off the text after its
 * key. usageMessage and batchPrinterPattern supply the message and the printer pattern of an
 * unattended run.
 */
#include "slipwindow/command_line.h"

#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// The order matches the targets in parseCommandLine (layout file, data, pattern); every key is
// three characters, which left(3) in the join and mid(at + 3) in the parse both rely on.
const QString kKeys[3] = {u"/F:"_s, u"/D:"_s, u"/P:"_s};

bool isKeyArgument(const QString& argument) {
    for (const QString& key : kKeys) {
        if (argument.startsWith(key, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString joinCommandLine(const QStringList& arguments) {
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& argument : arguments) {
        // An argument without a blank, or one already holding a double quote, goes unchanged;
        // otherwise "/F:a b" becomes /F:"a b" and "x y" becomes "x y" in quotes.
        if (!argument.contains(QLatin1Char(' ')) || argument.contains(QLatin1Char('"')))
            parts << argument;
        else if (isKeyArgument(argument))
            parts << argument.left(3) + QLatin1Char('"') + argument.mid(3) + QLatin1Char('"');
        else
            parts << QLatin1Char('"') + argument + QLatin1Char('"');
    }
    return parts.join(QLatin1Char(' '));
}

CommandLineValues parseCommandLine(const QString& commandLine) {
    CommandLineValues values;
    QString text = vb::Trim(commandLine);
    if (text.isEmpty())
        return values;
    // Stripping the outer quotes relies on the terminator: /F:"a b" loses its last quote here,
    // becomes /F:"a b " once the terminator is added, and reads back as a b.
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    // "/?" anywhere, even inside a value, wins over every key: nothing else is parsed.
    if (text.contains(u"/?"_s)) {
        values.usage = true;
        values.help = true;
        return values;
    }
    // The terminator gives every value an end.
    text += u" \""_s;
    QString* targets[3] = {&values.layOutFile, &values.data, &values.pattern};
    for (int k = 0; k < 3; ++k) {
        const qsizetype at = text.indexOf(kKeys[k], 0, Qt::CaseInsensitive);
        if (at < 0) {
            // A missing "/F:" or "/D:" clears any value already found, so only usage is set; a
            // missing "/P:" just means pattern "0".
            if (k < 2) {
                values = CommandLineValues();
                values.usage = true;
                return values;
            }
            *targets[k] = u"0"_s;
            continue;
        }
        const QString rest = text.mid(at + 3);
        QString value;
        if (rest.startsWith(QLatin1Char('"'))) {
            // The terminator guarantees a closing quote, so the value runs from after the opening
            // quote up to it.
            value = rest.mid(1, rest.indexOf(QLatin1Char('"'), 1) - 1);
        } else {
            // The terminator also guarantees a blank; for "/F:a.dlf /D:b" the first value is
            // a.dlf.
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            value = rest.left(blank);
        }
        *targets[k] = vb::Trim(value);
    }
    return values;
}

QString usageMessage(const QString& programName) {
    return u"コマンドラインで実行する場合は、下記パラメータを指定してください。"_s + u"\r\n\r\n"_s + programName +
           u" /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイル\" [/P:プリンターパターン番号]"_s;
}

// Any failure gives 0: a non-numeric text, a number outside 0..10 such as 11, or a conversion that
// throws.
qint16 batchPrinterPattern(const QString& patternText) {
    const QString text = vb::Trim(patternText);
    try {
        if (!vb::IsNumeric(text))
            return 0;
        const qint32 n = vb::CLng(text);
        return n >= 0 && n <= 10 ? static_cast<qint16>(n) : 0;
    } catch (const std::exception&) {
        return 0; // a number too large for a whole number
    }
}

} // namespace slipwindow

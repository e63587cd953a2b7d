/*
 * Turns the arguments the system hands over into CommandLineValues and builds every text the
 * program prints about them. parseArguments walks the arguments once and records the first value
 * of each key, the help and version requests, and the arguments it does not know. refusalReasons
 * turns missing keys, a bad pattern and unknown arguments into lines that come before the usage
 * message. isPrinterPatternText decides whether the parse refuses a "/P:" value, and
 * batchPrinterPattern turns the value into the number the run uses, falling back to 0.
 */
#include "program/command_line.h"

#include "platform/fs/names.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "program/program_texts.h"
#include "slipwindow/sfrm_about.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <exception>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// The order fixes each key's index (0 "/F:", 1 "/D:", 2 "/P:"); seen, found and the missing list
// depend on it.
const char* const kKeys[3] = {"/F:", "/D:", "/P:"};

// The key an argument starts with (any letter case), -1 for none.
int keyOf(const QString& argument) {
    for (int k = 0; k < 3; ++k) {
        if (argument.startsWith(QLatin1String(kKeys[k]), Qt::CaseInsensitive))
            return k;
    }
    return -1;
}

} // namespace

CommandLineValues parseArguments(const QStringList& arguments) {
    CommandLineValues values;
    bool any = false;
    bool help = false;
    bool seen[3] = {false, false, false};
    QString found[3];
    for (const QString& argument : arguments) {
        // Blank arguments do not set `any`, so a command line of only blanks returns empty values
        // with no usage.
        if (vb::Trim(argument).isEmpty())
            continue;
        any = true;
        if (argument == u"/?"_s || argument == u"--help"_s || argument == u"-h"_s) {
            help = true;
            continue;
        }
        if (argument == u"--version"_s) {
            values.version = true;
            continue;
        }
        const int k = keyOf(argument);
        if (k < 0)
            values.unknown << argument;
        // A repeated key is dropped without being listed as unknown: "/F:a /F:b" keeps "a".
        if (k < 0 || seen[k])
            continue;
        seen[k] = true;
        found[k] = vb::Trim(argument.mid(3));
    }
    if (!any)
        return values;
    // An option meant for another program, or mistyped, would otherwise print as if it had not been given.
    const bool unknownOption = std::any_of(values.unknown.cbegin(), values.unknown.cend(),
                                           [](const QString& a) { return a.startsWith(u'-'); });
    // A lone "--version" returns before the keys are copied, so "--version /F:x /D:y" prints the
    // version and runs nothing; an unknown "-" option cancels it.
    if (values.version && !help && !unknownOption)
        return values;
    values.version = false;
    if (help || unknownOption || !seen[0] || !seen[1]) {
        // A command line meant for the batch run is told which of its two files it does not name.
        if (!help && (seen[0] || seen[1] || seen[2])) {
            for (int k = 0; k < 2; ++k) {
                if (!seen[k])
                    values.missing << QLatin1String(kKeys[k]);
            }
        }
        values.usage = true;
        values.help = help;
        return values;
    }
    values.layOutFile = found[0];
    values.data = found[1];
    values.pattern = seen[2] ? found[2] : u"0"_s;
    // A bad pattern keeps both file values set, so unattended() holds and the refusal shows no
    // window.
    if (!isPrinterPatternText(values.pattern)) {
        values.usage = true;
        values.badPattern = true;
    }
    return values;
}

QString decodeArgument(const QByteArray& argument) {
    for (const char* key : kKeys) {
        // Only the first three bytes are compared, case-insensitively: "/f:name" keeps "/f:" as
        // Latin-1 and decodes only "name".
        if (argument.size() >= 3 && qstrnicmp(argument.constData(), key, 3) == 0)
            return QString::fromLatin1(argument.left(3)) + platform::fs::decodeName(argument.mid(3));
    }
    return platform::fs::decodeName(argument);
}

QString usageMessage(const QString& programName) {
    return texts::usage(programName);
}

QString helpText(const QString& programName) {
    QString text = usageMessage(programName);
    text.replace(u"\r\n"_s, u"\n"_s);
    return texts::help(text, programName);
}

QString versionText() {
    return texts::version(QString::number(slipwindow::kVersionMajor) + u'.' +
                              QString::number(slipwindow::kVersionMinor) + u'.' +
                              QString::number(slipwindow::kVersionRevision),
                          slipwindow::programBuildName());
}

QString badPatternMessage(const QString& patternText) {
    return texts::badPattern(patternText);
}

QString unknownArgumentMessage(const QString& argument) {
    return texts::unknownArgument(argument);
}

QString missingKeyMessage(const QString& key) {
    return key == QLatin1String(kKeys[0]) ? texts::layOutFileNotGiven(key) : texts::dataNotGiven(key);
}

QStringList refusalReasons(const CommandLineValues& values) {
    QStringList reasons;
    for (const QString& key : values.missing)
        reasons << missingKeyMessage(key);
    if (values.badPattern)
        reasons << badPatternMessage(values.pattern);
    for (const QString& argument : values.unknown)
        reasons << unknownArgumentMessage(argument);
    return reasons;
}

bool isPrinterPatternText(const QString& patternText) {
    const QString text = vb::Trim(patternText);
    // Nine digits at most keep toInt within int range; for example "007" passes as 7, and "11"
    // fails the final check.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return text.toInt() <= 10;
}

qint16 batchPrinterPattern(const QString& patternText) {
    const QString text = vb::Trim(patternText);
    // Any text that is not a whole number from 0 to 10, including a number CLng cannot hold, gives
    // pattern 0.
    try {
        if (!vb::IsNumeric(text))
            return 0;
        const qint32 n = vb::CLng(text);
        return n >= 0 && n <= 10 ? static_cast<qint16>(n) : 0;
    } catch (const std::exception&) {
        return 0; // a number too large for a whole number
    }
}

} // namespace program

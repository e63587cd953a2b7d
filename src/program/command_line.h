#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The program's command line: "/F:" data layout file, "/D:" data file or folder, "/P:" printer pattern.
namespace program {

// What one command line asks for.
struct CommandLineValues {
    QString layOutFile; // "/F:"
    QString data;       // "/D:"
    QString pattern;    // "/P:", "0" when the key is absent
    // The usage message is due: "/?", "--help" or "-h", "/F:" or "/D:" missing from a non-empty command line, or a
    // "/P:" that names no printer pattern.
    bool usage = false;
    // The usage was asked for with "/?", "--help" or "-h" (the program then ends successfully).
    bool help = false;
    // "--version" asks for the program's name and version (the usage, when asked for as well, comes first).
    bool version = false;
    // "/P:" holds no printer pattern number 0..10 (the usage message then says so first).
    bool badPattern = false;
    // "/F:" and "/D:" where a command line that names another of the keys lacks them (the usage then says so first).
    QStringList missing;
    // The arguments that are none of the keys and none of the requests, as given. One that begins with "-" (an
    // option of another program, "--dry-run") refuses the command line; on a refused command line each is named.
    QStringList unknown;
    // Both "/F:" and "/D:" hold a value: the unattended run.
    bool batch() const { return !usage && !layOutFile.isEmpty() && !data.isEmpty(); }
    // No window is shown: the unattended run, or one whose command line is refused for its printer pattern (a
    // scheduled job must not wait for a click).
    bool unattended() const { return batch() || (badPattern && !layOutFile.isEmpty() && !data.isEmpty()); }
};

// Reads the program's arguments as the system hands them over: each argument is one key and its value, whatever
// the value holds (blanks, quotes, other keys, "/?"). Keys are found in any letter case and order; the first of a
// key counts; values keep their spelling (file names are case-sensitive here) and are trimmed of blanks.
// "/?", "--help", "-h" and "--version" ask for what they ask only as arguments of their own. An argument beginning
// with "-" that is none of them refuses the command line (the usage, unless the usage was asked for); other
// arguments beside both keys are ignored. No arguments (or only empty ones): nothing is asked for.
CommandLineValues parseArguments(const QStringList& arguments);

// One argument from the bytes the system handed over. The value of a key argument is a file name and becomes
// text by the rule every file name of this program follows (names.h), so that a name in Shift-JIS names the same
// file that a folder listing finds.
QString decodeArgument(const QByteArray& argument);

// The usage message; `programName` is the executable as it was started (its file name).
QString usageMessage(const QString& programName);
// What "--help", "-h" and "/?" print on standard output: the usage message and the other ways to start the
// program, with LF line ends.
QString helpText(const QString& programName);
// What "--version" prints: the program's name and version, then on a line of its own the build (the commit the program
// was built from), so that an office tells two builds of one version apart.
QString versionText();
// The line that refuses a "/P:" value that names no printer pattern.
QString badPatternMessage(const QString& patternText);
// The line that names an argument of a refused command line that is none of the keys and none of the requests.
QString unknownArgumentMessage(const QString& argument);
// The line that says that "/F:" or "/D:" (`key`) is missing.
QString missingKeyMessage(const QString& key);
// Why a command line is refused, one message a reason (each missing key, its printer pattern, each unknown argument);
// the usage message follows them.
QStringList refusalReasons(const CommandLineValues& values);

// True when the text (blanks around it aside) is a printer pattern number, 0..10 in decimal digits.
bool isPrinterPatternText(const QString& patternText);
// The printer pattern of the batch run: the pattern text when it is a whole number 0..10, else 0.
qint16 batchPrinterPattern(const QString& patternText);

} // namespace program

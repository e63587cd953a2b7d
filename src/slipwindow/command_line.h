#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The program's command line: "/F:" data layout file, "/D:" data file or folder, "/P:" printer pattern.
namespace slipwindow {

// What one command line asks for.
struct CommandLineValues {
    QString layOutFile; // "/F:"
    QString data;       // "/D:"
    QString pattern;    // "/P:", "0" when the key is absent
    // The usage message is due: "/?" anywhere, or "/F:" or "/D:" missing from a non-empty command line.
    bool usage = false;
    // The usage was asked for with "/?" (the program then ends successfully).
    bool help = false;
    // Both "/F:" and "/D:" hold a value: the unattended run.
    bool batch() const { return !usage && !layOutFile.isEmpty() && !data.isEmpty(); }
};

// The command line as one text, as the system reads it: the arguments joined by blanks. An argument holding a
// blank is wrapped in double quotes; for a key argument ("/F:a b") the value after the key is wrapped, so that
// the parser reads the whole value back.
QString joinCommandLine(const QStringList& arguments);

// Splits a command line into its three values. Keys are found in any letter case; values keep their spelling
// (file names are case-sensitive here) and are trimmed. A value is the text after its key up to the next blank,
// or, when it begins with a double quote, up to the next double quote. Double quotes around the whole line are
// dropped; text beside the keys is ignored.
CommandLineValues parseCommandLine(const QString& commandLine);

// The usage message; `programName` is the executable as it was started (its file name).
QString usageMessage(const QString& programName);

// The printer pattern of the batch run: the pattern text when it is a whole number 0..10, else 0.
qint16 batchPrinterPattern(const QString& patternText);

} // namespace slipwindow

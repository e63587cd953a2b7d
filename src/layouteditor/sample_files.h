#pragma once

#include <QString>
#include <QStringList>

// The sample data files of the editor's sample output ("CSV1" for header and detail on one line, "CSV2" for
// separate records), among the files the program carries for its program folder (common/first_run.h), where the
// sample button looks for them: the start-up writes them into a program folder that lacks them, the build into
// the program folders it prepares.
namespace layouteditor {

// The delivered sample files as paths relative to the program folder ("CSV1/E-Yoshiki.csv", ...), sorted.
QStringList deliveredSampleFiles();

// Writes every delivered sample file into the program folder byte for byte, replacing an older copy whole (a
// failed write leaves the copy it found). False when a folder or a file cannot be written.
bool writeSampleFiles(const QString& programFolder);

} // namespace layouteditor

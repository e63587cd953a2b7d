#pragma once

// What a recording printer printed, as one text, for the tests that look for a value on the paper.

#include "platform/printer/recording_printer.h"

#include <QString>

namespace testsupport {

// Every text of one job, each trimmed, joined without blanks (the forms print character by character).
inline QString jobText(const platform::printer::RecordingPrinter::Job& job) {
    QString all;
    for (const platform::printer::RecordingPrinter::Page& page : job.pages) {
        for (const platform::printer::RecordingPrinter::PlacedText& t : page.texts)
            all += t.text.trimmed();
    }
    return all;
}

// The same of every finished job, joined.
inline QString printedText(const platform::printer::RecordingPrinter& printer) {
    QString all;
    for (const platform::printer::RecordingPrinter::Job& job : printer.finishedJobs())
        all += jobText(job);
    return all;
}

} // namespace testsupport

#pragma once

// What a recording printer printed, as one text, for the tests that look for a value on the paper.

#include "platform/printer/recording_printer.h"

#include <QString>

namespace testsupport {

// Every text of the finished jobs, each trimmed, joined without blanks (the forms print character by character).
inline QString printedText(const platform::printer::RecordingPrinter& printer) {
    QString all;
    for (const platform::printer::RecordingPrinter::Job& job : printer.finishedJobs()) {
        for (const platform::printer::RecordingPrinter::Page& page : job.pages) {
            for (const platform::printer::RecordingPrinter::PlacedText& t : page.texts)
                all += t.text.trimmed();
        }
    }
    return all;
}

} // namespace testsupport

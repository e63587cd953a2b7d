#pragma once

// The sample's folder and its CSV lines, as the tests read them from the repository (samples/).

#include "support/test_support.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace recordbytes {

// The sample's folder (its layout e-format.DLF, its data in data/).
inline QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

// The lines of the sample's CSV (Shift-JIS, without their CR LF).
inline QList<QByteArray> sampleLines() {
    QList<QByteArray> lines = testsupport::readBytes(samples() + QStringLiteral("data/sample-slips.csv")).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace recordbytes

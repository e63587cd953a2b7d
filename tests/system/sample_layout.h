#pragma once

// The sample's data layout told from another by the lines it skips before the data: a private layout of the clerk's
// that no other file of a case holds, and what a layout file in force skips.
#include "layoutfiles/layout_file.h"
#include "support/test_support.h"

#include <QString>

namespace samplelayout {

// The sample's data layout, read from `samples` (the samples' folder), skipping `lines`; empty where it cannot be read.
inline QByteArray sampleLayoutSkipping(const QString& samples, qint32 lines) {
    layoutfiles::LayOutFileImage image;
    if (layoutfiles::parseLayOutFile(testsupport::readBytes(samples + QStringLiteral("/e-format.DLF")), image) !=
        layoutfiles::LayOutFault::None)
        return QByteArray();
    image.Header.SkipLines = lines;
    return layoutfiles::encodeLayOutFile(image.Header, image.PrintDenpyou, image.DenpyouKind,
                                         {&image.Items[0], &image.Items[1]}, {&image.Conds[0], &image.Conds[1]});
}

// The lines that the layout at `path` skips; -1 when it is no layout.
inline qint32 skipLinesOf(const QString& path) {
    layoutfiles::LayOutFileImage image;
    if (layoutfiles::parseLayOutFile(testsupport::readBytes(path), image) != layoutfiles::LayOutFault::None)
        return -1;
    return image.Header.SkipLines;
}

} // namespace samplelayout

#pragma once

#include "common/csv_fields.h"
#include "platform/vb/array.h"

#include <QString>
#include <QtGlobal>

// The values a data read shares between its driver, the record reader and the column setters. The system keeps
// them on the main window; they live here because only the reading uses them.
namespace dataimport {

// Fields of a CSV line: 0..80.
inline constexpr int ReadDataFieldLast = common::CsvFieldLast;

struct ReadState {
    // The fields of the current CSV line; field c is element c, always 81 of them after a split.
    platform::vb::Array<QString> ReadDataDimString{0, ReadDataFieldLast};
    // Per slip kind 0..8: column position -> layout item number (built from the kind's item list).
    platform::vb::Array<platform::vb::Array<qint16>> LayOutItemIndex{0, 8};
    // The header, detail and footer marks of the current slip kind.
    QString HeaderMark;
    QString MeisaiMark;
    QString FooterMark;
};

ReadState& readState();
// Back to the values of a fresh start (tests).
void resetReadState();

} // namespace dataimport

#pragma once

// The data layout files that read fixed-length data files of E-format slips, written by the program's own layout
// writer, and the files' bytes (tests/datafiles/record_bytes.h): for the tests that run the batch on such files.

#include "datafiles/record_bytes.h"
#include "layoutfiles/layout_files.h"
#include "slipmodel/slipmodel_state.h"

#include <QByteArray>

namespace fixedrecords {

// The bytes and the positions, from the record sources' tests (tests/datafiles/record_bytes.h).
using recordbytes::fields;
using recordbytes::kCsv;
using recordbytes::Layout;
using recordbytes::lineEndOf;
using recordbytes::placeItems;
using recordbytes::Records;
using recordbytes::sj;

// The data layout file of a case, written by the program's layout writer from the standard layouts with the
// positions above.
// `skip`: its 先頭読み飛ばしレコード数.
inline QByteArray layoutFile(const Layout& layout, int skip = 0) {
    layoutfiles::setStartUpLayOuts();
    slipmodel::SlipModelState& s = slipmodel::state();
    placeItems(layout, s.LayOutHeader, {&s.DataLayOutItemLists(6, 0), &s.DataLayOutItemLists(6, 1)});
    s.LayOutHeader.TorihikisakiPriority = 1; // the partner from the data, as the sample's layout takes it
    s.LayOutHeader.SkipRecords = skip;
    return layoutfiles::layOutFileOf(6, 12);
}

} // namespace fixedrecords

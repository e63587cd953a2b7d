#pragma once

#include "datafiles/read_layout.h"

#include <QtGlobal>

namespace dataimport {

// The data layout in force, as a read of slip kind `kind` takes it: the program's layout header and its print form
// type, the kind's item lists and the standard slip number of the calculation settings. Whoever starts a read (the
// read commands, the batch run) makes it once, as the read starts, and hands it to the read, which hands it to its
// record source: the read itself takes no layout from the program's state.
datafiles::ReadLayout layoutInForce(qint32 kind);

} // namespace dataimport

#pragma once

#include "datafiles/read_layout.h"

#include <QtGlobal>

namespace dataimport {

// The data layout in force, as a read of slip kind `kind` takes it: the program's layout header and its print form
// type, and the kind's item lists. The read makes it once, when it starts, and hands it to its record source.
datafiles::ReadLayout layoutInForce(qint32 kind);

} // namespace dataimport

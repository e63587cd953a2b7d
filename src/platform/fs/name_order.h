#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

// The one order of the program's lists of files (a folder's listing, the data files of a run): by upper-cased name,
// each keeping its spelling. Names that differ only in letter case go by their spelling (code unit by code unit), so
// that the order never depends on the order a folder or a dialog gave them in.
namespace platform::fs {

// The indexes of `names` in that order.
std::vector<qsizetype> upperCasedNameOrder(const QStringList& names);
// The names or paths themselves put in that order.
void sortByUpperCasedName(QStringList& paths);

} // namespace platform::fs

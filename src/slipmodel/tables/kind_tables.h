#pragma once

#include <QtGlobal>
#include <cstddef>

namespace slipmodel {

// The typed-in tables are arrays of rows, handed out as a view of their rows and count ({rows, count}).
template <class Table, class Row, std::size_t N>
constexpr Table tableOf(const Row (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// The table of a slip kind from the tables of kinds 0 .. N - 1; the empty table for any other kind.
template <class Table, std::size_t N>
Table kindTable(const Table (&tables)[N], qint32 DenpyouKind) {
    return DenpyouKind >= 0 && DenpyouKind < static_cast<qint32>(N) ? tables[DenpyouKind] : Table{};
}

} // namespace slipmodel

#pragma once

// The slip window as a read finds it (real window and field engine, standard data layouts), and small helpers
// to build data lines and look at the boxes of the E-format slip.

#include "dataimport/read_state.h"
#include "fieldengine/slip_window.h"
#include "platform/text/cp932.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/form1.h"

#include <QStringList>

namespace importtest {

// The layout of slip kind `kind` in the current layout style, as the data read uses it.
inline slipmodel::DataLayOutItemList& layOutList(int kind = 6) {
    slipmodel::SlipModelState& s = slipmodel::state();
    return s.DataLayOutItemLists(kind, s.LayOutHeader.LayOutStyle);
}

// The column map of a kind, rebuilt from its layout as the read does after its first pass.
inline void buildColumnMap(int kind = 6) {
    slipmodel::SlipModelState& s = slipmodel::state();
    QVERIFY(slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), layOutList(kind),
                                               dataimport::readState().LayOutItemIndex[kind],
                                               qint16(s.LayOutHeader.LayOutStyle)));
}

inline QByteArray csvLine(const QStringList& fields) {
    return platform::text::toCp932(fields.join(u','));
}

// A field list of `count` empty fields with the given ones set.
inline QStringList fieldsWith(int count, std::initializer_list<std::pair<int, QString>> set) {
    QStringList f;
    for (int i = 0; i < count; ++i)
        f << QString();
    for (const auto& [i, v] : set)
        f[i] = v;
    return f;
}

inline QString head1(int box) {
    return slipwindow::form1().Txt_Head1_6(box).text();
}
inline QString head2(int box) {
    return slipwindow::form1().Txt_Head2_6(box).text();
}
// Box at offset `offset` of detail line `line` (from 1).
inline QString detail(int line, int offset) {
    return slipwindow::form1().Txt_MeisaiData6((line - 1) * 14 + offset).text();
}

} // namespace importtest

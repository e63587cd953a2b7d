#pragma once

// What the data layout editor tests share: a fresh program (the layout file fixture), the editor shown modally
// with a stand-in for the user, and short ways to read the lists.

#include "dataimport/read/fixed_values.h"
#include "layouteditor/layouteditor_state.h"
#include "layouteditor/sfrm_datalayout.h"
#include "layoutfiles/layout_fixture.h"
#include "platform/ui/ui.h"

#include <QStringList>
#include <QTest>
#include <functional>

namespace editortest {

using layouteditor::SFrm_DataLayOut;
namespace ui = platform::ui;

inline slipmodel::SlipModelState& sm() {
    return slipmodel::state();
}

// A fresh program with the kinds enabled (this edition's when empty) and no dialogs left from a test before.
inline void startEditorProgram(const QString& folder, const QList<int>& kinds = {}) {
    ui::app().setHeadlessModalHandler(nullptr);
    ui::app().resetForms();
    layouttest::startProgram(folder, kinds);
    // As the program's start does: the item editor reads a fixed value as the data read would.
    dataimport::registerFixedValueReading();
    layouteditor::resetState();
    SFrm_DataLayOut::setItemEditor({});
    SFrm_DataLayOut::setCancellationLineDialog({});
}

// Shows the editor modally; `user` acts on it while it is open. A form of another class shown on top (the item
// editor and the other dialogs) goes to `other` when given, else it closes at once.
inline void runEditor(const std::function<void(SFrm_DataLayOut&)>& user,
                      const std::function<void(ui::Form&)>& other = {}) {
    ui::app().setHeadlessModalHandler([&](ui::Form& f) {
        if (auto* editor = dynamic_cast<SFrm_DataLayOut*>(&f))
            user(*editor);
        else if (other)
            other(f);
    });
    ui::Application::form<SFrm_DataLayOut>().show(ui::Modal);
    ui::app().setHeadlessModalHandler(nullptr);
}

// The rows of a list as "text" or "text ✓" (ticked).
inline QStringList rows(const ui::ListView& list) {
    QStringList out;
    for (int i = 1; i <= list.itemCount(); ++i)
        out << list.item(i).text + (list.item(i).checked ? QStringLiteral(" ✓") : QString());
    return out;
}

inline QStringList keys(const ui::ListView& list) {
    QStringList out;
    for (int i = 1; i <= list.itemCount(); ++i)
        out << list.item(i).key;
    return out;
}

// The row whose key names the item.
inline int rowOfItem(const ui::ListView& list, int item) {
    for (int i = 1; i <= list.itemCount(); ++i) {
        qint16 no = -1;
        qint16 column = -1;
        SFrm_DataLayOut::Fnc_GetKeyNo(list.item(i).key, no, column);
        if (no == item)
            return i;
    }
    return 0;
}

inline slipmodel::DataLayOutJyouken condition(qint16 itemNo, qint16 seq, const QString& values, qint16 target,
                                              const QString& value) {
    slipmodel::DataLayOutJyouken c;
    slipmodel::Fnc_ClearJyouken(c);
    c.ItemNo = itemNo;
    c.Seq = seq;
    c.Values = values;
    c.Target[0] = target;
    c.Value[0] = value;
    return c;
}

inline void setConditions(slipmodel::DataLayOutJyoukenList& list, const QList<slipmodel::DataLayOutJyouken>& conds) {
    list.Count = conds.size();
    list.Conds.redim(0, std::max<int>(int(conds.size()) - 1, 0));
    for (int i = 0; i < conds.size(); ++i)
        list.Conds[i] = conds[i];
}

// "ItemNo Seq Values" of the first Count conditions.
inline QStringList conditionsOf(const slipmodel::DataLayOutJyoukenList& list) {
    QStringList out;
    for (int i = 0; i < list.Count; ++i) {
        const auto& c = list.Conds[i];
        out << QStringLiteral("%1 %2 %3").arg(c.ItemNo).arg(c.Seq).arg(c.Values.text().trimmed());
    }
    return out;
}

} // namespace editortest

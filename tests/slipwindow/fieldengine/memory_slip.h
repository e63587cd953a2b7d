#pragma once

// A slip of any kind held in plain texts, for the calculations of the kinds that have no window: the boxes
// are laid out by the item definitions and box ranges of the slip model, and a written result is formatted as
// leaving its box formats it.

#include "common/text/sjis_text.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/fieldengine/calc_boxes.h"
#include "slipwindow/fieldengine/calculation.h"
#include "slipwindow/fieldengine/leave_format.h"

#include <QList>
#include <QMap>
#include <exception>

namespace testsupport {

class MemorySlip : public fieldengine::CalcBoxes {
public:
    explicit MemorySlip(qint32 kind)
        : kind_(kind)
        , head2Kind_(kind == 8 ? 7 : kind) {
        const auto& s = slipmodel::state();
        lines_ = s.MeisaiGyouMax[kind];
        meisai_ = QList<QString>(lines_ * slipmodel::meisaiFieldsPerLine(kind));
        int head2Boxes = 0;
        const auto& h2 = s.Head2ItemLists[head2Kind_];
        for (int i = 0; i < h2.Count; ++i)
            head2Boxes += h2.Items[i].BoxCount;
        head2_ = QList<QString>(head2Boxes);
    }

    qint32 kind() const override { return kind_; }

    QString meisaiText(qint32 line, qint32 item) override {
        qint32 box = 0;
        return fieldengine::firstBoxOfItem(kind_, slipmodel::Meisai, item, line, box) ? meisai_.at(box) : QString();
    }
    void setMeisaiResult(qint32 line, qint32 item, const QString& text) override {
        qint32 box = 0;
        if (!fieldengine::firstBoxOfItem(kind_, slipmodel::Meisai, item, line, box))
            return;
        ++writes;
        meisai_[box] = left(slipmodel::state().MeisaiItemLists[kind_].Items[item], text);
    }
    QString head2Text(qint32 item) override {
        qint32 box = 0;
        return fieldengine::firstBoxOfItem(head2Kind_, slipmodel::Head2, item, 0, box) ? head2_.at(box) : QString();
    }
    void setHead2Result(qint32 item, const QString& text) override {
        qint32 box = 0;
        if (!fieldengine::firstBoxOfItem(head2Kind_, slipmodel::Head2, item, 0, box))
            return;
        ++writes;
        head2_[box] = left(slipmodel::state().Head2ItemLists[head2Kind_].Items[item], text);
    }
    platform::vb::Currency& lineValue(fieldengine::LineValue value, qint32 line) override {
        QList<platform::vb::Currency>& column = values_[int(value)];
        if (column.isEmpty())
            column = QList<platform::vb::Currency>(lines_);
        if (line < 0 || line >= lines_)
            platform::vb::raise(platform::vb::ErrSubscript);
        return column[line];
    }

    // Text typed into a detail box: cut to the item's byte width, then the kind's calculation as the change
    // processing runs it. False when the calculation ended on a fault.
    bool type(qint32 line, qint32 item, const QString& text) {
        qint32 box = 0;
        if (!fieldengine::firstBoxOfItem(kind_, slipmodel::Meisai, item, line, box))
            return false;
        const slipmodel::ItemDefinition& def = slipmodel::state().MeisaiItemLists[kind_].Items[item];
        QString cut;
        common::Fnc_AnsiLeftB(text, def.ByteWidth, cut);
        meisai_[box] = cut;
        try {
            fieldengine::calculateChange(*this, {line, item, &def, fieldengine::correctedTotalsWithPlain(kind_)});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Text left in a box as the user would leave it (formatted, no calculation).
    void leave(qint32 line, qint32 item) {
        qint32 box = 0;
        if (fieldengine::firstBoxOfItem(kind_, slipmodel::Meisai, item, line, box))
            meisai_[box] = left(slipmodel::state().MeisaiItemLists[kind_].Items[item], meisai_[box]);
    }

    QString meisai(qint32 line, qint32 item) { return meisaiText(line, item); }
    QString head2(qint32 item) { return head2Text(item); }
    platform::vb::Currency value(fieldengine::LineValue v, qint32 line) { return lineValue(v, line); }

    int writes = 0;

private:
    static QString left(const slipmodel::ItemDefinition& def, const QString& text) {
        const QString trimmed = common::Fnc_StrNullCut(text, common::TrimBoth);
        QString out;
        return fieldengine::leaveFieldText(def, def.ByteWidth, trimmed, out) == fieldengine::LeaveWrite::None ? trimmed
                                                                                                              : out;
    }

    qint32 kind_;
    qint32 head2Kind_;
    qint32 lines_ = 0;
    QList<QString> meisai_;
    QList<QString> head2_;
    QMap<int, QList<platform::vb::Currency>> values_;
};

} // namespace testsupport

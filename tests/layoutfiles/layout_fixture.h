#pragma once

// What the data layout file tests share: a program folder with the start-up layouts, a stand-in for the main
// window's part in reading and writing, byte helpers and a writer of version-1 files.

#include "common/state.h"
#include "layoutfiles/cancel_lines.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layout_v1.h"
#include "layoutfiles/layout_window.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/record_io.h"
#include "platform/ui/application.h"
#include "platform/ui/lists.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <functional>

namespace layouttest {

// The main window's part: the kind list of the enabled kinds and the department-store sub-type box.
class FakeWindow : public layoutfiles::LayOutWindow {
public:
    FakeWindow() {
        slipmodel::Fnc_SetDenpyouKindCombo(combo, false, false);
        combo.onClick = [this] {
            ++switches;
            if (onSwitch)
                onSwitch();
        };
        layoutfiles::setLayOutWindow(this);
    }
    ~FakeWindow() override { layoutfiles::setLayOutWindow(nullptr); }

    platform::ui::ComboBox& denpyouKindCombo() override { return combo; }
    bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus, bool ValueCheck) override {
        head1Calls << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(TextIndex)
                          .arg(Data)
                          .arg(FrameNo)
                          .arg(LostFocus ? 1 : 0)
                          .arg(ValueCheck ? 1 : 0);
        if (TextIndex == slipmodel::SubTypeBoxIndex)
            subType = Data;
        return true;
    }
    bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) override {
        head1Reads << QStringLiteral("%1 %2").arg(TextIndex).arg(FrameNo);
        Data = TextIndex == slipmodel::SubTypeBoxIndex ? subType : QString();
        return true;
    }

    qint32 selectedKind() const { return combo.listIndex() < 0 ? -1 : combo.itemData(combo.listIndex()); }
    void select(qint32 kind) {
        for (int i = 0; i < combo.listCount(); ++i) {
            if (combo.itemData(i) == kind)
                combo.setListIndex(i);
        }
    }

    platform::ui::ComboBox combo{nullptr, QStringLiteral("Cmb_DenpyouKind")};
    QString subType;
    QStringList head1Calls;
    QStringList head1Reads;
    int switches = 0;
    std::function<void()> onSwitch;
};

// A fresh program: its folder, the catalogue of the kinds enabled (this edition's when empty), the start-up
// layouts and calculation map, no messages and no dialog records.
inline void startProgram(const QString& folder, const QList<int>& enabledKinds = {}) {
    qputenv("QUILLORY_HOME", folder.toLocal8Bit());
    slipmodel::resetState();
    common::resetState();
    layoutfiles::resetState();
    if (!enabledKinds.isEmpty()) {
        slipmodel::state().EditionKinds.fill(false);
        for (int k : enabledKinds)
            slipmodel::state().EditionKinds[static_cast<std::size_t>(k)] = true;
    }
    slipmodel::Fnc_InitDenpyouKind();
    slipmodel::Fnc_SetDenpyouKindName();
    layoutfiles::setStartUpLayOuts();
    slipmodel::Fnc_SetStdCalcItemMap();
    platform::ui::app().setWindowless(false);
    platform::dialogs::clearShownMessages();
    platform::dialogs::clearShownCommonDialogs();
}

// Everything a read may change, to compare before and after.
struct LayOutSnapshot {
    slipmodel::DataLayOutHeader header;
    QByteArray lists; // every kind's item and condition lists of both styles, as stored
    QByteArray tables;
    QByteArray options;
    qint32 dispPrintDenpyou = 0;

    static LayOutSnapshot take() {
        LayOutSnapshot snap;
        const slipmodel::SlipModelState& s = slipmodel::state();
        snap.header = s.LayOutHeader;
        platform::io::RecordWriter w;
        for (int k = 0; k <= 8; ++k) {
            for (int style = 0; style <= 1; ++style) {
                const auto& items = s.DataLayOutItemLists(k, style);
                w.writeInt32(items.Items.isAllocated() ? items.Items.count() : -1);
                for (const auto& item : items.Items)
                    item.encode(w);
                w.writeInt16(items.FooterPresent);
                layoutfiles::encodeJyoukenList(w, s.DataLayOutJyoukenLists(k, style));
            }
        }
        snap.lists = w.data();
        for (int k = 0; k <= 8; ++k) {
            for (int c = 0; c <= slipmodel::CancelColumnLast; ++c) {
                snap.tables.append(s.CancelLineTableOne(k, c) ? '1' : '0');
                snap.tables.append(s.CancelLineTableAll(k, c) ? '1' : '0');
            }
        }
        const auto& options = common::state().Setting.DenpyouOption;
        for (int k = 0; k <= 10; ++k) {
            for (int o = 0; o <= 20; ++o)
                snap.options.append(QByteArray::number(options(k, o)) + ',');
        }
        snap.dispPrintDenpyou = s.DispPrintDenpyou;
        return snap;
    }
    friend bool operator==(const LayOutSnapshot&, const LayOutSnapshot&) = default;
};

// The layout of a kind in memory as the writer stores it (the header in use takes what writing sets).
inline QByteArray fileOfMemory(qint32 kind, qint32 printDenpyou) {
    return layoutfiles::layOutFileOf(kind, printDenpyou);
}

inline void putInt16(QByteArray& bytes, qsizetype offset, qint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
inline void putInt32(QByteArray& bytes, qsizetype offset, qint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}
inline qint16 int16At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}
inline qint32 int32At(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Shift-JIS bytes of a text, padded with blanks to a width.
inline QByteArray sjis(const QString& text, int width) {
    return platform::text::toFixedCp932(text, width);
}

// Version-1 files, built field by field as the old program stored them.
struct V1Condition {
    QByteArray values = QByteArray(30, ' ');
    qint32 target1 = 0;
    qint32 target2 = 0;
    QByteArray value1 = QByteArray(30, ' ');
    QByteArray value2 = QByteArray(30, ' ');
};

struct V1Item {
    qint16 columnNo = 0;
    qint16 useFlag = -1;
    QByteArray itemName = QByteArray(64, ' ');
    QByteArray fixValue = QByteArray(30, ' ');
    qint16 autoCalcAllowed = 0;
    qint16 autoCalcOn = 0;
    qint32 startPos = 0;
    qint32 length = 0;
    qint16 impliedDecimal = 0;
    qint32 decimals = 0;
    qint16 numericItem = 0;
    qint16 zeroSuppress = 0;
    qint16 jyoukenOn = 0;
    std::array<V1Condition, 2> conds;

    void encode(platform::io::RecordWriter& w) const {
        w.writeInt16(columnNo);
        w.writeInt16(useFlag);
        w.writeBytes(itemName);
        w.writeBytes(fixValue);
        w.writeInt16(autoCalcAllowed);
        w.writeInt16(autoCalcOn);
        w.writeInt32(startPos);
        w.writeInt32(length);
        w.writeInt16(impliedDecimal);
        w.writeInt32(decimals);
        w.writeInt16(numericItem);
        w.writeInt16(zeroSuppress);
        w.writeInt16(jyoukenOn);
        for (const V1Condition& c : conds)
            w.writeBytes(c.values);
        for (const V1Condition& c : conds)
            w.writeInt32(c.target1);
        for (const V1Condition& c : conds)
            w.writeInt32(c.target2);
        for (const V1Condition& c : conds)
            w.writeBytes(c.value1);
        for (const V1Condition& c : conds)
            w.writeBytes(c.value2);
    }
};

struct V1File {
    std::array<qint32, 8> fields{12, 0, 0, 0, 0, 0, 0, 0}; // PrintDenpyou .. DenpyouNoCheck
    std::array<QList<V1Item>, 2> blocks;
    std::array<qint16, 2> footerPresent{0, 0};

    // Items 0 .. n-1 of both styles with distinct values: column i (style 0) or n - 1 - i (style 1), each item on a
    // column of its own as a layout's column order has it; name "v1-<style>-<i>", start position 10 + i, length
    // i % 7 + 1.
    static V1File distinct(qint32 printDenpyou, int items) {
        V1File f;
        f.fields[0] = printDenpyou;
        for (int style = 0; style <= 1; ++style) {
            for (int i = 0; i < items; ++i) {
                V1Item it;
                it.columnNo = qint16(style == 0 ? i : items - 1 - i);
                it.itemName = sjis(QStringLiteral("v1-%1-%2").arg(style).arg(i), 64);
                it.fixValue = sjis(QStringLiteral("F%1").arg(i), 30);
                it.startPos = 10 + i;
                it.length = i % 7 + 1;
                it.decimals = i % 3;
                it.numericItem = qint16(i % 2 ? -1 : 0);
                f.blocks[static_cast<std::size_t>(style)].append(it);
            }
        }
        return f;
    }

    QByteArray encode() const {
        platform::io::RecordWriter w;
        w.writeInt32(1);
        w.writeBytes("VKT");
        for (qint32 v : fields)
            w.writeInt32(v);
        for (int i = 0; i < 10; ++i)
            w.writeInt32(0);
        for (std::size_t style = 0; style < 2; ++style) {
            for (const V1Item& it : blocks[style])
                it.encode(w);
            w.writeInt16(footerPresent[style]);
        }
        return w.data();
    }
};

} // namespace layouttest

#pragma once

// The edge cases of the print image's drawers as tables: a fixed slip record per form, a change to it or to
// the settings, data or sample mode, and what the image must draw at given places (Probe). The settings are
// those of the slip printers' tests: every slip kind enabled, every print item on, no offsets, partner names
// in the print settings, strike style "=" (struck values show as marks), zero prices printed, ZeroPrintMode 0,
// and no cancellation column ticked unless a case ticks it.

#include "preview/preview_fixture.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>
#include <functional>

// A change to the fixed slip or the settings (the slip printers' tests' slip edit).
using SlipChange = slipkinds::SlipEdit;
Q_DECLARE_METATYPE(QList<previewtest::Probe>)

namespace previewtest {

using FixedSlip = std::function<SlipBuffer(qint32 type)>;
using P = QList<Probe>;
using slipmodel::Head1;
using slipmodel::Head2;
using slipmodel::Meisai;

inline void setUpMembers() {
    slipkinds::setUpAllKinds();
    for (int kind = 0; kind <= 8; ++kind)
        slipkinds::setCancelColumns(kind, {}, {});
}

// The fixed slip with its detail lines counted in the header, as the slip window stores it.
inline SlipBuffer counted(SlipBuffer slip, int lines) {
    slip.Head.MeisaiCount = lines;
    return slip;
}

inline void addCaseColumns() {
    QTest::addColumn<int>("type");
    QTest::addColumn<SlipChange>("change");
    QTest::addColumn<bool>("dataMode");
    QTest::addColumn<QList<Probe>>("probes");
}

// The current row of a case table: the fixed slip of its type with its change, drawn through the dispatcher.
inline void checkCase(const FixedSlip& fixedSlip) {
    QFETCH(int, type);
    QFETCH(SlipChange, change);
    QFETCH(bool, dataMode);
    QFETCH(QList<Probe>, probes);
    SlipBuffer slip = fixedSlip(type);
    if (change)
        change(slip);
    const QList<Cell> drawn = draw(slip, type, dataMode);
    QVERIFY(!drawn.isEmpty());
    const QString failures = unmatched(drawn, probes);
    QVERIFY2(failures.isEmpty(), qPrintable(failures));
}

inline void addFailureColumns() {
    QTest::addColumn<int>("type");
    QTest::addColumn<SlipChange>("change");
    QTest::addColumn<double>("limit");
}

// The current row of a failure table: with the change (an item's start slot of -1, detail records that end
// early) the drawer ends with False; what it drew is the start of what it draws for the fixed slip, nothing on
// or below the limit line, and the dispatcher still shows the image.
inline void checkFailure(const FixedSlip& fixedSlip) {
    QFETCH(int, type);
    QFETCH(SlipChange, change);
    QFETCH(double, limit);
    QList<Cell> full;
    QVERIFY(runDrawer(fixedSlip(type), type, full));
    SlipBuffer slip = fixedSlip(type);
    change(slip);
    QList<Cell> cut;
    QVERIFY(!runDrawer(slip, type, cut));
    QVERIFY(!cut.isEmpty());
    QVERIFY(cut.size() < full.size());
    QCOMPARE(cut, full.mid(0, cut.size()));
    for (const Cell& c : cut)
        QVERIFY2(c.line < limit, qPrintable(QStringLiteral("%1 drawn on line %2").arg(c.ch).arg(c.line)));
    QVERIFY(!draw(slip, type).isEmpty());
}

// What the cases change: a text or amount of the slip, the zero print mode, the date style of the type, the
// slip's money totals set to 0 with zero prices printed or left blank.
inline void text(SlipBuffer& s, slipmodel::HeadKind block, int line, int item, const QString& value, int box = 0) {
    printfixture::setText(s, block, line, item, box, value);
}

inline void amount(SlipBuffer& s, slipmodel::HeadKind block, int line, int item, const QString& value) {
    printfixture::setAmount(s, block, line, item, value);
}

inline void zeroPrintMode(int mode) {
    slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(mode);
}

inline void dateStyle(qint32 type, int style) {
    printing::state().Positions.DPrintYmdKind(0, type) = qint16(style);
}

inline SlipChange zeroTotals(std::initializer_list<int> items, bool printed) {
    const QList<int> list(items);
    return [list, printed](SlipBuffer& s) {
        for (int item : list)
            amount(s, slipmodel::Head2, 0, item, QStringLiteral("0"));
        if (!printed)
            slipmodel::state().LayOutHeader.PrintZeroPriceOn = 0;
    };
}

// No detail line counted in the header, the slip's money totals 0.
inline SlipChange noDetailLines(std::initializer_list<int> zeroItems) {
    const SlipChange totals = zeroTotals(zeroItems, true);
    return [totals](SlipBuffer& s) {
        totals(s);
        s.Head.MeisaiCount = 0;
    };
}

// The failures.
inline SlipChange startSlotGone(slipmodel::HeadKind block, int item) {
    return [block, item](SlipBuffer& slip) {
        slipmodel::SlipModelState& s = slipmodel::state();
        const qint32 kind = slip.Head.DenpyouKind;
        (block == slipmodel::Head1    ? s.Head1StartPos
         : block == slipmodel::Meisai ? s.MeisaiStartPos
                                      : s.Head2StartPos)(kind, item) = -1;
    };
}

inline SlipChange recordsEndAfter(int lines) {
    return [lines](SlipBuffer& slip) { slip.Meisai.redimPreserve(0, lines - 1); };
}

} // namespace previewtest

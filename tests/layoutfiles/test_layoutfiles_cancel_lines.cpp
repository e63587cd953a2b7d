/*
 * Checks the standard strike-through columns of each slip kind. Fnc_GetStdCancellationLine fills a
 * row 0 To 20 for a kind and a mode, cancelLineKindRow gives each kind's detail range and its
 * named columns, and setStdCancelLineTables copies the rows into the model state's one-line and
 * all-lines tables. Each row is compared as a text of its true columns joined by blanks:
 * trueColumns builds it from the result and range from the expected span.
 */
#include "layoutfiles/cancel_lines.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/layout_header.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtTest>

using namespace layoutfiles;
namespace vb = platform::vb;

namespace {

// A row as the columns that are true, e.g. "4 6 10 15".
QString trueColumns(const vb::Array<bool>& row) {
    // Walks the array's own bounds, so a row that the call under test redimensioned is read whole;
    // a row with no true column gives an empty text, which is what the kinds without strikes
    // expect.
    QStringList columns;
    for (int c = row.lbound(); c <= row.ubound(); ++c) {
        if (row[c])
            columns << QString::number(c);
    }
    return columns.join(u' ');
}

// Builds the expected all-lines row: every column from first to last except the listed ones, e.g.
// range(0, 17, {5}) gives 0 1 2 3 4 6 7 … 17.
QString range(int first, int last, const QList<int>& except = {}) {
    QStringList columns;
    for (int c = first; c <= last; ++c) {
        if (!except.contains(c))
            columns << QString::number(c);
    }
    return columns.join(u' ');
}

} // namespace

class TestCancelLines : public QObject {
    Q_OBJECT

private slots:
    void defaults_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("all");
        // Kind 0 strikes four columns in the one-line mode and columns 0 to 17 without 5 in the
        // all-lines mode.
        QTest::newRow("0 department store") << 0 << "4 6 10 15" << range(0, 17, {5});
        QTest::newRow("1 type II") << 1 << "4 10 13" << range(0, 15, {6});
        QTest::newRow("2 furniture") << 2 << "3 8 11" << range(0, 13, {2});
        QTest::newRow("3 confectionery") << 3 << "8 10 12 17" << range(0, 19, {7, 9, 11});
        for (int k = 4; k <= 8; ++k)
            QTest::newRow(qPrintable(QStringLiteral("%1 no strike").arg(k))) << k << QString() << QString();
    }

    // Every kind in both modes: a new array 0 To 20 with exactly the Part's columns; other modes strike nothing.
    void defaults() {
        QFETCH(int, kind);
        QFETCH(QString, one);
        QFETCH(QString, all);
        // The row starts as 5 To 7 with column 5 set, so the checks below show that the call
        // replaces both bounds and contents instead of adding to them.
        vb::Array<bool> row(5, 7);
        row[5] = true;
        QVERIFY(Fnc_GetStdCancellationLine(qint16(kind), -1, row));
        QCOMPARE(row.lbound(), 0);
        QCOMPARE(row.ubound(), 20);
        QCOMPARE(trueColumns(row), one);
        QVERIFY(Fnc_GetStdCancellationLine(qint16(kind), 0, row));
        QCOMPARE(trueColumns(row), all);
        // Modes 1, -2 and 2 still succeed and keep the 0 To 20 bounds, but strike no column.
        for (qint16 mode : {qint16(1), qint16(-2), qint16(2)}) {
            QVERIFY(Fnc_GetStdCancellationLine(qint16(kind), mode, row));
            QCOMPARE(row.ubound(), 20);
            QCOMPARE(trueColumns(row), QString());
        }
    }

    // The typed-in detail ranges are the kinds' detail items, and every named column lies inside its range.
    void tableMatchesItemNumbering() {
        for (int k = 0; k <= 8; ++k) {
            slipmodel::LayOutNumbering n{};
            QVERIFY(slipmodel::layOutNumbering(k, n));
            const CancelLineKindRow row = cancelLineKindRow(k);
            QCOMPARE(row.first, n.meisaiFirst);
            QCOMPARE(row.last, n.meisaiLast);
            // The detail span must fit the state tables' columns 0 to CancelColumnLast.
            QVERIFY(row.last - row.first <= slipmodel::CancelColumnLast);
            for (int i = 0; i < row.oneCount; ++i)
                QVERIFY(row.one[i] >= row.first && row.one[i] <= row.last);
            for (int i = 0; i < row.allExceptCount; ++i)
                QVERIFY(row.allExcept[i] >= row.first && row.allExcept[i] <= row.last);
        }
        // Kind 9 lies past the table: its row starts at 0, and the function still succeeds with no
        // struck column.
        QCOMPARE(cancelLineKindRow(9).first, qint16(0));
        vb::Array<bool> row;
        QVERIFY(Fnc_GetStdCancellationLine(9, -1, row));
        QCOMPARE(trueColumns(row), QString());
    }

    void startUpTables() {
        // Resets the state first, so the tables can come only from setStdCancelLineTables.
        slipmodel::resetState();
        QVERIFY(setStdCancelLineTables());
        const slipmodel::SlipModelState& s = slipmodel::state();
        for (int k = 0; k <= 8; ++k) {
            vb::Array<bool> one;
            vb::Array<bool> all;
            QVERIFY(Fnc_GetStdCancellationLine(qint16(k), -1, one));
            QVERIFY(Fnc_GetStdCancellationLine(qint16(k), 0, all));
            for (int c = 0; c <= 20; ++c) {
                QCOMPARE(s.CancelLineTableOne(k, c), one[c]);
                QCOMPARE(s.CancelLineTableAll(k, c), all[c]);
            }
        }
        // Spot checks for kind 3: column 0 is struck, 7 is one of its exceptions, and 20 lies past
        // its range 0 to 19.
        QVERIFY(s.CancelLineTableAll(3, 0));
        QVERIFY(!s.CancelLineTableAll(3, 7));
        QVERIFY(!s.CancelLineTableAll(3, 20));
    }
};

QTEST_GUILESS_MAIN(TestCancelLines)
#include "test_layoutfiles_cancel_lines.moc"

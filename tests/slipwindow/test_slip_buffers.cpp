// The slip on the window as records, on the real window after the real start-up: a kind-6 slip keyed through the
// control model is packed into the slip print buffer (golden header and detail bytes), stored into a read slip and
// shown again; an emptied line stays empty when paging; the new slip (as the start gives it) and the print form type of
// the window.
#include "platform/datetime/clock.h"
#include "platform/text/cp932.h"
#include "platform/vb/currency.h"
#include "program/read_slip_pages.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "started_window.h"

#include <QtTest>
#include <cstring>

using namespace slipwindow;
using namespace startedwindow;
using platform::vb::Currency;
namespace dlg = platform::dialogs;

namespace {

// The bytes of a packed text slot: the text in CP932, blank-padded to its width.
void putText(QByteArray& area, int offset, int width, const QString& text) {
    QByteArray bytes = platform::text::toCp932(text);
    bytes = bytes.left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    area.replace(offset, width, bytes);
}

void putAmount(QByteArray& area, int offset, qint64 units) {
    qint64 v = units * 10000;
    char b[8];
    std::memcpy(b, &v, 8); // little-endian machine
    area.replace(offset, 8, QByteArray(b, 8));
}

void putLong(QByteArray& area, int offset, qint32 v) {
    char b[4];
    std::memcpy(b, &v, 4);
    area.replace(offset, 4, QByteArray(b, 4));
}

// Every box text of the kind-6 window: header 1, the detail lines, the footer.
QStringList boxTexts(const Form1& f) {
    QStringList t;
    for (int i = 0; i < f.Txt_Head1_6.count(); ++i)
        t << f.Txt_Head1_6(i).text();
    for (int i = 0; i < f.Txt_MeisaiData6.count(); ++i)
        t << f.Txt_MeisaiData6(i).text();
    for (int i = 0; i < f.Txt_Head2_6.count(); ++i)
        t << f.Txt_Head2_6(i).text();
    return t;
}

// The window after start-up with keySlip's slip on it, and a read-slip buffer of `slips` blank slips.
Form1& keyedWithReadSlips(int slips) {
    Form1& f = start();
    keySlip(f);
    slipmodel::SlipModelState& s = slipmodel::state();
    s.ReadSlipBuffer.redim(0, slips - 1);
    s.ReadSlipCount = slips;
    return f;
}

} // namespace

class TestSlipBuffers : public QObject {
    Q_OBJECT

    ProgramHome home_;

private slots:
    void init() { home_.make(); }

    void cleanup() { home_.drop(); }

    void keyedSlipPacksToGoldenRecords() {
        Form1& f = start();
        keySlip(f);
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("300"));
        QCOMPARE(detail(f, 2, kAmount).text(), QStringLiteral("18,000"));
        QCOMPARE(f.Txt_Head2_6(5).text(), QStringLiteral("15"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("18,300"));
        QCOMPARE(f.Txt_Head1_6(7).text(), QStringLiteral("2024/12/03"));
        const QString cd = f.Txt_Head1_6(18).text();
        f.Text1.setText(QStringLiteral("77"));

        QVERIFY(f.Fnc_SetTextToSaveDataBuff());
        const QByteArray head = f.SlipPrintBuffer.Head.encode();
        QCOMPARE(head.size(), 1518);
        QByteArray want(1518, '\0');
        want[8] = 6; // DenpyouKind
        putText(want, 15, 10, QStringLiteral("77"));
        putText(want, 25, 11, QStringLiteral("1234567"));
        putText(want, 36, 8, QStringLiteral("20241203"));
        putText(want, 76, 8, QString()); // Type4Date: the empty billing date is blank
        putAmount(want, 92, 15);         // TotalValueA(0): footer quantity total
        putAmount(want, 370, 18300);     // TotalValue2: footer amount total
        putLong(want, 430, 2);           // MeisaiCount
        QByteArray headData(940, '\0');
        putText(headData, 0, 8, QString());
        putText(headData, 8, 30, QStringLiteral("東京商事"));
        putText(headData, 38, 38, QStringLiteral("本店"));
        for (int o : {76, 114, 152})
            putText(headData, o, 38, QString());
        putText(headData, 190, 10, QString());
        for (int o : {200, 225, 250})
            putText(headData, o, 25, QString());
        putText(headData, 275, 3, QString());
        putText(headData, 278, 9, QString());
        putText(headData, 287, 10, QString());
        putText(headData, 297, 5, QString());
        putText(headData, 302, 7, QString());
        putText(headData, 309, 19, QString());
        putText(headData, 328, 3, cd);
        putText(headData, 331, 44, QStringLiteral("至急"));
        for (int o : {375, 419, 463, 507})
            putText(headData, o, 44, QString());
        putAmount(headData, 551, 15);
        putAmount(headData, 559, 18300);
        putText(headData, 567, 12, QString());
        putText(headData, 579, 12, QString());
        want.replace(514, 940, headData);
        want[1514] = 12; // PrintDenpyou
        for (int i = 0; i < 1518; i += 64)
            QCOMPARE(head.mid(i, 64).toHex(' '), want.mid(i, 64).toHex(' '));

        // Detail: six elements; lines 1 and 3 at their own index, the others zero.
        QCOMPARE(f.SlipPrintBuffer.Meisai.lbound(), 0);
        QCOMPARE(f.SlipPrintBuffer.Meisai.ubound(), 5);
        const qint64 qty[] = {3, 0, 12};
        const qint64 price[] = {100, 0, 1500};
        for (int j = 0; j < 6; ++j) {
            const QByteArray line = f.SlipPrintBuffer.Meisai[j].encode();
            QCOMPARE(line.size(), 384);
            QByteArray expect(384, '\0');
            if (j == 0 || j == 2) {
                expect[4] = char(f.LineFlag[j]);
                expect[5] = char(j + 1);
                slipmodel::DenpyouMeisaiRecord values;
                values.Quantity = f.Quantity[j];
                values.QuantityCand1 = f.QuantityCand1[j];
                values.QuantityCand2 = f.QuantityCand2[j];
                values.QuantityCand3 = f.QuantityCand3[j];
                values.QuantityFactor1 = f.QuantityFactor1[j];
                values.QuantityFactor2 = f.QuantityFactor2[j];
                values.QuantityFactor3 = f.QuantityFactor3[j];
                values.LineTax = f.LineTax[j];
                values.LineNetAmount = f.LineNetAmount[j];
                expect.replace(7, 112, values.encode().mid(7, 112));
                QByteArray data(265, '\0');
                putText(data, 0, 8, QString());
                putText(data, 8, 8, QString());
                putText(data, 16, 13, j == 0 ? QStringLiteral("4901234567894") : QString());
                putText(data, 29, 13, QString());
                putText(data, 42, 25, j == 0 ? QStringLiteral("ボールペン") : QStringLiteral("ノート"));
                putText(data, 67, 25, QString());
                putAmount(data, 92, qty[j]);
                putAmount(data, 100, price[j]);
                putAmount(data, 108, qty[j] * price[j]);
                putText(data, 116, 2, QString());
                putText(data, 118, 2, QString());
                putText(data, 120, 9, QString());
                putText(data, 129, 9, QString());
                expect.replace(119, 265, data);
            }
            QCOMPARE(line.toHex(' '), expect.toHex(' '));
        }
        QVERIFY(f.LineTax[2] != Currency()); // the line's kept values are real, not zero by accident
    }

    // No detail line holding data: the message, and nothing to print.
    void noDetailLine() {
        Form1& f = start();
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        key(f, detail(f, 1, kQty), QStringLiteral("0"));
        f.Txt_Head1_6(2).setFocus();
        dlg::clearShownMessages();
        QVERIFY(!f.Fnc_SetTextToSaveDataBuff());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, QStringLiteral("明細行が入力されていません。"));
        QVERIFY(!f.Fnc_PrintDispDenpyou());
    }

    // Window -> read slip -> window: the new slip empties the window, showing the read slip brings back every box
    // and every kept per-line value.
    void readSlipRoundTrip() {
        Form1& f = start();
        keySlip(f);
        f.Text1.setText(QStringLiteral("77"));
        const QStringList texts = boxTexts(f);
        const Currency tax2 = f.LineTax[2];
        const Currency net2 = f.LineNetAmount[2];
        const Currency qty2 = f.Quantity[2];

        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipBuffer.redim(0, 0);
        s.ReadSlipCount = 1;
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(0));
        const slipmodel::ReadDenpyouRecord stored = s.ReadSlipBuffer[0].record();
        QCOMPARE(stored.MeisaiCount, 2);
        QCOMPARE(stored.PrintDenpyou, qint16(12));
        QCOMPARE(stored.Meisai[2].LineNo, quint8(3));
        QCOMPARE(stored.Meisai[1], slipmodel::DenpyouMeisaiRecord());

        // A new slip clears the window (and forgets the read slips); put the record back and show it.
        f.Fnc_InputNew();
        QCOMPARE(detail(f, 2, kQty).text(), QStringLiteral("0"));
        QCOMPARE(f.LineTax[2], Currency());
        s.ReadSlipBuffer.redim(0, 0);
        s.ReadSlipBuffer[0] = slipmodel::StoredReadSlip(stored);
        s.ReadSlipCount = 1;
        QVERIFY(program::Fnc_SetReadDataTmpToDisp(f, 0));
        f.Text1.setText(QStringLiteral("77"));
        const QStringList back = boxTexts(f);
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(back[i], texts[i]);
        QCOMPARE(f.LineTax[2], tax2);
        QCOMPARE(f.LineNetAmount[2], net2);
        QCOMPARE(f.Quantity[2], qty2);

        // Stored again, the record is the same.
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(0));
        QCOMPARE(s.ReadSlipBuffer[0].record().encode().toHex(), stored.encode().toHex());
    }

    // Two read slips shown in turns each show their own texts and amounts, whatever was shown before: the second
    // slip differs from the first by the quantity and price of its third line (amounts and totals with them).
    void readSlipsShownInTurns_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::newRow("other amounts") << "7"
                                       << "250";
        QTest::newRow("same amounts") << "12"
                                      << "1,500";
        QTest::newRow("amounts with decimals") << "12"
                                               << "0.25";
        QTest::newRow("zero quantity") << "0"
                                       << "1,500";
    }
    void readSlipsShownInTurns() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        Form1& f = keyedWithReadSlips(2);
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(0));
        const QStringList first = boxTexts(f);
        key(f, detail(f, 2, kQty), quantity);
        key(f, detail(f, 2, kPrice), price);
        f.Txt_Head2_6(1).setFocus();
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(1));
        const QStringList second = boxTexts(f);
        QCOMPARE(second == first, quantity == QStringLiteral("12") && price == QStringLiteral("1,500"));
        for (const int slip : {0, 1, 1, 0, 1}) {
            QVERIFY(program::Fnc_SetReadDataTmpToDisp(f, slip));
            QCOMPARE(boxTexts(f), slip == 0 ? first : second);
        }
    }

    // A line emptied on the window does not come back: the record is stored whole, its slot cleared and
    // MeisaiCount lowered; a window without any line data stores MeisaiCount 0.
    void emptiedLineStaysEmpty() {
        Form1& f = keyedWithReadSlips(1);
        slipmodel::SlipModelState& s = slipmodel::state();
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(0));
        QCOMPARE(s.ReadSlipBuffer[0].head().MeisaiCount, 2);
        for (int box : {3, 5, kQty, kPrice, kAmount})
            f.fields().Fnc_SetMeisaiText(box, QString(), -1, false, false);
        QVERIFY(f.Fnc_SetDispDataToReadTmpBuff(0));
        QCOMPARE(s.ReadSlipBuffer[0].head().MeisaiCount, 1);
        QCOMPARE(s.ReadSlipBuffer[0].record().Meisai[0], slipmodel::DenpyouMeisaiRecord());
        QCOMPARE(s.ReadSlipBuffer[0].record().Meisai[2].LineNo, quint8(3));
        for (int box : {5, kQty, kPrice, kAmount})
            f.fields().Fnc_SetMeisaiText(2 * kPerLine + box, QString(), -1, false, false);
        QVERIFY(!f.Fnc_SetDispDataToReadTmpBuff(0));
        QCOMPARE(s.ReadSlipBuffer[0].head().MeisaiCount, 0);
        QCOMPARE(s.ReadSlipBuffer[0].record().Meisai[2], slipmodel::DenpyouMeisaiRecord());
    }

    // A line holds data when one of its boxes does; a quantity box holds none while empty or reading as 0, however
    // the zero is written, and one line's quantity is told apart from the same item's on the lines before it.
    void linesHoldingData_data() {
        QTest::addColumn<QStringList>("quantities"); // lines 0..3
        QTest::addColumn<int>("lines");
        QTest::newRow("zeros, then one") << QStringList{"0", "0", "0", "1"} << 1;
        QTest::newRow("zeros written differently") << QStringList{"0", " 0", "0.00", "0"} << 0;
        QTest::newRow("numbers between zeros") << QStringList{"0", "5", "0", "5"} << 2;
        QTest::newRow("blank, zero, blank, two") << QStringList{"", "0", "", "2"} << 1;
        QTest::newRow("the same number on every line") << QStringList{"3", "3", "3", "3"} << 4;
    }
    void linesHoldingData() {
        QFETCH(QStringList, quantities);
        QFETCH(int, lines);
        Form1& f = start();
        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipBuffer.redim(0, 0);
        s.ReadSlipCount = 1;
        for (int j = 0; j < quantities.size(); ++j)
            QVERIFY(f.fields().Fnc_SetMeisaiText(j * kPerLine + kQty, quantities[j], -1, false, false));
        QCOMPARE(f.Fnc_SetDispDataToReadTmpBuff(0), lines > 0);
        QCOMPARE(s.ReadSlipBuffer[0].head().MeisaiCount, lines);
        for (int j = 0; j < quantities.size(); ++j) {
            const bool data = s.ReadSlipBuffer[0].record().Meisai[j] != slipmodel::DenpyouMeisaiRecord();
            QVERIFY2(data == (quantities[j].trimmed().toDouble() != 0), qPrintable(QString::number(j)));
        }
    }

    // The new slip after read slips: page box empty and disabled, "/0", range print and moving files off, a blank
    // slip of the same kind with the focus on its first box.
    void newSlipForgetsReadSlips() {
        Form1& f = start();
        keySlip(f);
        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipBuffer.redim(0, 2);
        s.ReadSlipCount = 3;
        f.Text1.setEnabled(true);
        f.UpDown1.setEnabled(true);
        f.Command3(5).setEnabled(true);
        f.MENU_SELECTPRINT.setEnabled(true);
        f.MENU_MOVE_FILE.setEnabled(true);
        f.Lbl_Top(3).setCaption(QStringLiteral("/3"));
        f.Fnc_InputNew();
        QCOMPARE(s.ReadSlipCount, 0);
        QCOMPARE(s.ReadSlipNowNo, -1);
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/0"));
        QVERIFY(!f.Command3(5).enabled());
        QVERIFY(!f.MENU_SELECTPRINT.enabled());
        QVERIFY(!f.MENU_MOVE_FILE.enabled());
        QVERIFY(!f.UpDown1.enabled());
        QCOMPARE(f.Text1.text(), QString());
        QCOMPARE(f.Txt_Head1_6(1).text(), QString());
        QCOMPARE(detail(f, 0, 5).text(), QString());
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("0")); // the new slip's text of a quantity
        QCOMPARE(f.SlipPrintBuffer.Head.DenpyouKind, quint8(6));
        QCOMPARE(f.SlipPrintBuffer.Meisai.ubound(), 5);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
    }

    // "新規" over a keyed slip gives the slip the start gives: every box as the start left it, 出荷日 today.
    void newSlipAsTheStartGivesIt() {
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 0)));
        Form1& f = start();
        QCOMPARE(f.Txt_Head1_6(7).text(), QStringLiteral("2026/12/24"));
        const QStringList started = boxTexts(f);
        keySlip(f);
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(2).userClick();
        QCOMPARE(dlg::shownMessages().last().text, slipwindow::NewSlipQuestion);
        QCOMPARE(boxTexts(f), started);
    }

    void printFormTypeOfTheWindow() {
        Form1& f = start();
        QVERIFY(f.Fnc_SetDispPrintDenpyou());
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 12);
        QString fkey;
        QCOMPARE(f.Fnc_GetFKeyString(113, fkey), QStringLiteral("F2"));
        QCOMPARE(fkey, QStringLiteral("F2"));
        QCOMPARE(f.Fnc_GetFKeyString(127, fkey), QStringLiteral("F16"));
        QCOMPARE(f.Fnc_GetFKeyString(27, fkey), QStringLiteral("ESC"));
        QCOMPARE(f.Fnc_GetFKeyString(111, fkey), QString());
        QCOMPARE(f.Fnc_GetFKeyString(128, fkey), QString());
    }
};

QTEST_MAIN(TestSlipBuffers)
#include "test_slip_buffers.moc"

// Ctrl+Z in a box of the slip after the program wrote into it, on the started window on screen (offscreen views): the
// undo goes back no further than what the program put there, even where that equals what the box held. Two read slips
// that differ in one box only, in each kind of box (a number, a number with decimals, a code, a date, free text of the
// header, of a line and of the footer): the clerk changes the first slip's box to the second's value and turns the
// page, by the spinner, the page box or 範囲印刷, or reads the slips over a keyed slip changed so; Ctrl+Z in the box
// changes nothing, and the second slip prints as it printed before anything was keyed. 新規 over a box the clerk
// emptied, or set back to the new slip's value: Ctrl+Z leaves the new slip's value. After a print, an edit of the
// slip, an undo too, takes the print's line off the status bar.
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_select_print.h"
#include "program/commands.h"
#include "slipwindow/shown_window.h"
#include "slipwindow/started_window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <functional>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { New = 2, PrintSlip = 3, Read = 4, RangePrint = 5 };
// The boxes of a kind-6 slip that the table names.
enum Box { Quantity, UnitPrice, GoodsCode, GoodsName, ShipDate, ShopName, Remark };
// How the window comes to show the second slip.
enum Road { Spinner, PageBox, RangePrintRoad, ReadOverKeyed };

// The fields of the sample's first record: the slip number, and the field of each box of the table.
constexpr int kSlipNoField = 18;

ui::TextBox& boxOf(Form1& f, int box) {
    switch (box) {
    case Quantity:
        return detail(f, 0, kQty);
    case UnitPrice:
        return detail(f, 0, kPrice);
    case GoodsCode:
        return detail(f, 0, 3);
    case GoodsName:
        return detail(f, 0, 5);
    case ShipDate:
        return f.Txt_Head1_6(7);
    case ShopName:
        return f.Txt_Head1_6(1);
    default:
        return f.Txt_Head2_6(0);
    }
}

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
}

// What a job printed, place and text, in order.
QStringList printedOf(const RecordingPrinter::Job& job) {
    QStringList texts;
    for (const RecordingPrinter::PlacedText& t : job.pages.first().texts)
        texts << u"%1,%2 %3"_s.arg(t.x).arg(t.y).arg(t.text);
    return texts;
}

// The texts of the window's slip boxes, the line's amount and the footer totals among them.
QStringList slipTexts(Form1& f) {
    QStringList texts;
    for (const ui::Control* c : f.allControls()) {
        if (c->type() == ui::ControlType::TextBox && c != &f.Text1 && c->isEffectivelyVisible())
            texts << c->name() + u'(' + QString::number(c->index()) + u")="_s +
                         static_cast<const ui::TextBox*>(c)->text();
    }
    return texts;
}

} // namespace

class TestUndoAfterWrites : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // Two slips of the sample's first record, 100001 and 100002, that differ in `field` only.
    QString twoSlips(int field, const QString& first, const QString& second) {
        const QByteArray record = testsupport::readBytes(sample(u"data/sample-slips.csv"_s)).split('\n').first();
        QByteArray file;
        for (const auto& [number, value] : {std::pair{u"100001"_s, first}, std::pair{u"100002"_s, second}}) {
            QList<QByteArray> fields = record.split(',');
            fields[kSlipNoField] = number.toLatin1();
            fields[field] = platform::text::toCp932(value);
            file += fields.join(',') + '\n';
        }
        const QString path = home_.filePath(u"slips.csv"_s);
        testsupport::writeBytes(path, file);
        return path;
    }

    void read(Form1& f, const QString& path) {
        dlg::queueFileAnswer(path);
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 0);
    }

    // The clerk replaces the box's text with `text`, keyed: the box reached, its text selected with Ctrl+A, the keys.
    void keyOver(Form1& f, ui::TextBox& box, const QString& text) {
        box.setFocus();
        f.pressKey(ui::KeyA, ui::CtrlKey);
        if (text.isEmpty())
            f.pressKey(ui::KeyBack);
        else
            f.typeText(text);
        QCOMPARE(box.text(), text);
    }

    // The clerk's Ctrl+Z in the box, clicked into first.
    void undoIn(ui::TextBox& box) {
        QTest::mouseClick(editOf(box), Qt::LeftButton);
        QCOMPARE(box.form().activeControl(), static_cast<ui::Control*>(&box));
        QTest::keyClick(editOf(box), Qt::Key_Z, Qt::ControlModifier);
    }

    const RecordingPrinter::Job& printShown(Form1& f) {
        const qsizetype jobs = printer_->finishedJobs().size();
        f.Command3(PrintSlip).userClick();
        if (printer_->finishedJobs().size() != jobs + 1)
            qFatal("the slip did not print");
        return printer_->finishedJobs().last();
    }

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    void pageTurnEndsTheUndo_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("field"); // of the record, that the box shows
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("road");
        QTest::newRow("数量, a number") << int(Quantity) << 26 << u"10"_s << u"3"_s << int(Spinner);
        QTest::newRow("単価, a number with decimals") << int(UnitPrice) << 27 << u"120"_s << u"450"_s << int(Spinner);
        QTest::newRow("商品コード, a code")
            << int(GoodsCode) << 22 << u"4901234567894"_s << u"4901234567917"_s << int(Spinner);
        QTest::newRow("商品名, a line's text") << int(GoodsName) << 24 << u"りんご"_s << u"ぶどう"_s << int(Spinner);
        QTest::newRow("出荷日, a date") << int(ShipDate) << 8 << u"2026/12/01"_s << u"2026/12/02"_s << int(Spinner);
        QTest::newRow("店名, the header's text")
            << int(ShopName) << 1 << u"見本百貨店"_s << u"見本ストア"_s << int(Spinner);
        QTest::newRow("摘要, the footer's text") << int(Remark) << 33 << u"午前着"_s << u"午後着"_s << int(Spinner);
        QTest::newRow("摘要 emptied") << int(Remark) << 33 << u"午前着"_s << QString() << int(Spinner);
        QTest::newRow("数量, by the page box") << int(Quantity) << 26 << u"10"_s << u"3"_s << int(PageBox);
        QTest::newRow("数量, by 範囲印刷") << int(Quantity) << 26 << u"10"_s << u"3"_s << int(RangePrintRoad);
        QTest::newRow("摘要 emptied, read over a keyed slip")
            << int(Remark) << 33 << u"午前着"_s << QString() << int(ReadOverKeyed);
    }
    // The box changed on the first slip to what the second holds, then the second shown: Ctrl+Z in the box changes
    // nothing, the window keeps every value of the second slip (the line's amount and the totals too), and the second
    // slip prints as it did before anything was keyed.
    void pageTurnEndsTheUndo() {
        QFETCH(int, box);
        QFETCH(int, field);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, road);
        Form1& f = startShown(*printer_);
        const QString path = twoSlips(field, first, second);
        read(f, path);
        ui::TextBox& target = boxOf(f, box);
        // The second slip as the window shows it and prints it, before anything is keyed.
        f.UpDown1.userUp();
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 1);
        const QString shown = target.text();
        const QStringList secondSlip = slipTexts(f);
        const QStringList printed = printedOf(printShown(f));
        f.UpDown1.userDown();
        QVERIFY(target.text() != shown);

        if (road == ReadOverKeyed) {
            // A new slip, keyed with the first slip's value, then changed.
            dlg::queueMessageAnswer(dlg::vbYes);
            f.Command3(New).userClick();
            QCOMPARE(slipmodel::state().ReadSlipCount, 0);
            keyOver(f, target, first);
        }
        keyOver(f, target, shown);
        switch (road) {
        case Spinner:
            f.UpDown1.userUp();
            break;
        case PageBox:
            keyOver(f, f.Text1, u"2"_s);
            break;
        case RangePrintRoad:
            // Both slips printed, 1 ～ 2: the window stays on the last one printed.
            onForm<printing::SFrm_SelectPrint>([](printing::SFrm_SelectPrint& d) {
                d.Text1(0).setText(u"1"_s);
                d.Text1(1).setText(u"2"_s);
                dlg::queueMessageAnswer(dlg::vbYes);
                dlg::queueMessageAnswer(dlg::vbOK);
                d.Cmd_Ret(0).userClick();
            });
            f.Command3(RangePrint).userClick();
            QCOMPARE(printer_->finishedJobs().size(), 3);
            QCOMPARE(printedOf(printer_->finishedJobs().last()), printed);
            break;
        case ReadOverKeyed:
            dlg::queueMessageAnswer(dlg::vbYes); // the slips read replace the keyed one
            read(f, twoSlips(field, shown, first));
            break;
        }
        QCOMPARE(slipmodel::state().ReadSlipNowNo, road == ReadOverKeyed ? 0 : 1);
        QCOMPARE(target.text(), shown);
        if (road != ReadOverKeyed)
            QCOMPARE(slipTexts(f), secondSlip);
        const QStringList before = slipTexts(f);

        undoIn(target);
        QCOMPARE(target.text(), shown);
        QCOMPARE(editOf(target)->text(), shown);
        QCOMPARE(slipTexts(f), before);
        if (road != ReadOverKeyed)
            QCOMPARE(printedOf(printShown(f)), printed);
    }

    void newSlipEndsTheUndo_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keyed");
        QTest::newRow("摘要 emptied") << int(Remark) << u"至急"_s;
        QTest::newRow("商品名 emptied") << int(GoodsName) << u"ぺん"_s;
        QTest::newRow("店名 emptied") << int(ShopName) << u"本店"_s;
        QTest::newRow("数量 back to 0") << int(Quantity) << u"5"_s;
        QTest::newRow("単価 back to 0.00") << int(UnitPrice) << u"120"_s;
    }
    // A value keyed into a box, then the box set back by the clerk to what a new slip holds there (emptied, or 0), and
    // 新規: Ctrl+Z in the box of the new slip leaves it as the new slip has it, and the new slip holds no work.
    void newSlipEndsTheUndo() {
        QFETCH(int, box);
        QFETCH(QString, keyed);
        Form1& f = startShown(*printer_);
        ui::TextBox& target = boxOf(f, box);
        const QString blank = target.text();
        const QStringList newSlip = slipTexts(f);
        keyOver(f, target, keyed);
        keyOver(f, target, blank);
        dlg::clearShownMessages();
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(New).userClick();
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(target.text(), blank);

        undoIn(target);
        QCOMPARE(target.text(), blank);
        QCOMPARE(editOf(target)->text(), blank);
        QCOMPARE(slipTexts(f), newSlip);
        QVERIFY(!f.holdsUserWork());
    }

    void printLineGoesAtTheNextEdit_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keyed"); // over the keyed slip's value, before the print
        QTest::addColumn<bool>("undo");     // Ctrl+Z after the print, else a key at the end of the box
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("lineGoes");
        QTest::newRow("商品名, Ctrl+Z") << int(GoodsName) << u"えんぴつ"_s << true << u"ボールペン"_s << true;
        QTest::newRow("商品名, a key") << int(GoodsName) << u"えんぴつ"_s << false << u"えんぴつx"_s << true;
        // Leaving 数量 for 印刷 wrote its value, which Ctrl+Z goes no further back than: no edit, and the line stays.
        QTest::newRow("数量, Ctrl+Z") << int(Quantity) << u"5"_s << true << u"5"_s << false;
        QTest::newRow("数量, a key") << int(Quantity) << u"5"_s << false << u"57"_s << true;
    }
    // A keyed slip printed after a box was changed: the status bar says it printed. Ctrl+Z then, or a key, is the next
    // edit of the slip, not one of the slip printed: the box's own line takes the print's place, as the box's arrival
    // shows it. What the program writes meanwhile leaves the line, and so does a Ctrl+Z that finds nothing to undo.
    void printLineGoesAtTheNextEdit() {
        QFETCH(int, box);
        QFETCH(QString, keyed);
        QFETCH(bool, undo);
        QFETCH(QString, after);
        QFETCH(bool, lineGoes);
        Form1& f = startShown(*printer_);
        keySlip(f);
        ui::TextBox& target = boxOf(f, box);
        keyOver(f, target, keyed);
        const QStringList printedSlip = printedOf(printShown(f));
        const QString line = f.StatusBar1.simpleText();
        QVERIFY2(line.contains(u"伝票を印刷しました"_s), qPrintable(line));
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&target));
        // The program's own writes leave the line.
        const QString remark = f.Txt_Head2_6(0).text();
        f.Txt_Head2_6(0).setText(u"x"_s);
        f.Txt_Head2_6(0).setText(remark);
        QCOMPARE(f.StatusBar1.simpleText(), line);

        if (undo) {
            QTest::keyClick(editOf(target), Qt::Key_Z, Qt::ControlModifier);
        } else {
            QTest::keyClick(editOf(target), Qt::Key_End);
            QTest::keyClicks(editOf(target), box == Quantity ? u"7"_s : u"x"_s);
        }
        QCOMPARE(target.text(), after);
        QVERIFY(!target.toolTipText().isEmpty());
        QCOMPARE(f.StatusBar1.simpleText(), lineGoes ? target.toolTipText() : line);
        if (!lineGoes)
            return;
        // Undone, the slip is the one printed; the print's line does not come back, and the next print says its own.
        QTest::keyClick(editOf(target), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(target.text(), keyed);
        QCOMPARE(f.StatusBar1.simpleText(), target.toolTipText());
        QCOMPARE(printedOf(printShown(f)), printedSlip);
        QVERIFY2(f.StatusBar1.simpleText().contains(u"伝票を印刷しました"_s), qPrintable(f.StatusBar1.simpleText()));
    }
};

QTEST_MAIN(TestUndoAfterWrites)
#include "test_undo_after_writes.moc"

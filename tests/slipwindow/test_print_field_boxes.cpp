// A number a box holds but its field on the form cannot (the E slip's 数量 box takes nine digits, its field six): keyed
// into the window, it is refused when the box is left, naming the item, in the words the data read refuses it with
// (the built program's batch run on the sample's CSV, its first slip sending the value); the box keeps it with the
// focus, and 印刷 prints nothing until it is put right. A field the printer pattern does not print refuses nothing.
#include "dataimport/batch_slips.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/keys.h"
#include "printing/print_item_numbers.h"
#include "printing/printing_state.h"
#include "shown_window.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "started_window.h"
#include "support/shown_messages.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { PrintSlip = 3 };

constexpr qint32 EFormatType = 12;

// The words after the value in both refusals.
QString fieldWords(int digits) {
    return u"は伝票の印刷欄（%1 桁）に入りません。"_s.arg(digits);
}

} // namespace

class TestPrintFieldBoxes : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // The sample's first slip with its first line's quantity set to `sent`, through the built program.
    batchslips::BatchRun send(const QByteArray& sent) {
        QList<QByteArray> lines = batchslips::sampleLines();
        lines[0] = batchslips::withFields(lines[0], {{batchslips::QuantityField, sent}});
        const QString folder = root_.filePath(u"case"_s);
        batchslips::makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/sample-slips.csv"_s;
        testsupport::writeBytes(data, batchslips::csv(lines));
        return batchslips::batchRun(folder + u"/home"_s, batchslips::samples() + u"e-format.DLF"_s, data);
    }

    // The window's first line keyed as the sample's, with `quantity` for its quantity, the box then left.
    ui::TextBox& keyLine(slipwindow::Form1& f, const QString& quantity) {
        key(f, detail(f, 0, 5), u"りんご"_s);
        key(f, detail(f, 0, kPrice), u"120"_s);
        key(f, detail(f, 0, kQty), quantity);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        return detail(f, 0, kQty);
    }

    // What an input method sends for a composition over the box's whole text: the composition, then its commit.
    static void commit(ui::TextBox& box, const QString& text) {
        box.setSelStart(0);
        box.setSelLength(int(box.text().size()));
        QApplication::processEvents();
        QLineEdit* edit = qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
        QVERIFY(edit);
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(edit, &composing);
        QInputMethodEvent done;
        done.setCommitString(text);
        QCoreApplication::sendEvent(edit, &done);
        QApplication::processEvents();
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(batchslips::prepareHome(preparedHome_));
        printer_ = useScreenAndPrinter();
    }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    void quantityPastItsField() {
        // The data file's road: its slip refused, naming 数量 and its field.
        const batchslips::BatchRun batch = send("1000000");
        const QString said = u"「数量」の値「1000000」"_s + fieldWords(6);
        QVERIFY2(batch.status == 1 && batch.errors.contains(said), qPrintable(said + u" not said:\n"_s + batch.errors));

        // The window's road: the same words when the box is left, the value kept with the focus.
        slipwindow::Form1& f = startShown(*printer_);
        ui::TextBox& quantity = keyLine(f, u"1000000"_s);
        const QString message = u"1 行目の"_s + said + u"\r\n正しい値を入力して下さい。"_s;
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(quantity.text(), u"1000000"_s);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&quantity));
        // 印刷 says it again and prints nothing.
        dlg::clearShownMessages();
        printer_->clearRecord();
        f.Command3(PrintSlip).userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(printer_->finishedJobs().size(), 0);
        // Committed by an input method over the box's selection, in full-width digits with their commas: the same.
        commit(quantity, u"１，０００，０００"_s);
        QCOMPARE(quantity.text(), u"1,000,000"_s);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{u"1 行目の「数量」の値「1,000,000」"_s + fieldWords(6) +
                                                               u"\r\n正しい値を入力して下さい。"_s});
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&quantity));
        // Put right, the box is left and the slip prints.
        commit(quantity, u"９９９９９９"_s);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(quantity.text(), u"999,999"_s);
        f.Command3(PrintSlip).userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(printer_->finishedJobs().size(), 1);
    }

    // The widest number each field holds is taken; the amount's box and field hold the same digits.
    void numbersTheFieldsHold_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keyed");
        QTest::addColumn<QString>("left");
        QTest::newRow("quantity 999999") << kQty << u"999999"_s << u"999,999"_s;
        QTest::newRow("quantity 999,999") << kQty << u"999,999"_s << u"999,999"_s;
        QTest::newRow("unit price 9999999.99") << kPrice << u"9999999.99"_s << u"9,999,999.99"_s;
    }
    void numbersTheFieldsHold() {
        QFETCH(int, box);
        QFETCH(QString, keyed);
        QFETCH(QString, left);
        slipwindow::Form1& f = startShown(*printer_);
        ui::TextBox& target = detail(f, 0, box);
        key(f, target, keyed);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(target.text(), left);
    }

    // Every number box of every slip kind takes the same rule: the department-store slip's 原価単価 box takes nine
    // digits with their commas, its field prints eight.
    void otherKinds() {
        slipwindow::Form1& f = start({0});
        qint32 first = 0;
        qint32 last = 0;
        QVERIFY(f.fields().Fnc_GetBuffNoToTextIndexNo(0, slipmodel::Meisai, 7, first, last, 0));
        ui::TextBox& price = f.Txt_MeisaiData0(first);
        key(f, price, u"100000000"_s);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{u"1 行目の「原価単価」の値「100000000」"_s +
                                                               fieldWords(8) + u"\r\n正しい値を入力して下さい。"_s});
        QCOMPARE(price.text(), u"100000000"_s);
        price.setText(QString());
        f.typeText(u"99999999"_s);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(price.text(), u"99,999,999"_s);
    }

    // A printer pattern that does not print 数量: its field refuses nothing, as the data read's check of the slip tries
    // only the fields the pattern prints. (合計数量, which the slip's calculation fills, keeps its own box's rule.)
    void fieldNotPrinted() {
        slipwindow::Form1& f = startShown(*printer_);
        printing::state().Positions.DPrintOk(slipmodel::state().NowPrinterPattern, EFormatType,
                                             printing::Fnc_GetPrintItemNo(EFormatType, 1, 5)) = 0;
        ui::TextBox& quantity = keyLine(f, u"1000000"_s);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(quantity.text(), u"1,000,000"_s);
        QVERIFY(f.activeControl() != &quantity);
    }
};

QTEST_MAIN(TestPrintFieldBoxes)
#include "test_print_field_boxes.moc"

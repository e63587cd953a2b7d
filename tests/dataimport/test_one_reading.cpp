// One reading of a value on both roads. The same value keyed into the window's box (on screen, offscreen views:
// typed key by key, committed by an input method over the box's selection, or pasted) and sent in a data file that the
// built program's batch run reads (its PDFs read back as text) is taken as the same value and prints so on both, or is
// refused by both with the same words: a date with 年, 月 and 日 read whole, though wider than its box; a date
// without its day; a comma that is no thousands comma; a decimal where the box holds none. The window's refusal is
// the box's message, the value kept in the box with the focus, and no print of it; the batch run's names the slip.
#include "batch_slips.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/keys.h"
#include "program/commands.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/shown_window.h"
#include "support/shown_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchslips;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { PrintSlip = 3 };
enum Path { Typed, Committed, Pasted };

// The items of the E slip the table keys and sends: the window's box, the title messages name it by, and the field of
// the sample's CSV (a header item's field is set on both lines of the first slip, a detail item's on its first line).
struct Item {
    const char16_t* title;
    int head1Box;  // header-1 box, or -1
    int detailBox; // box of detail line 1, or -1
    int head2Box;  // footer box, or -1
    int field;
};
const Item kShipDate{u"出荷日", 7, -1, -1, SlipDateField};
const Item kQuantity{u"数量", -1, kQty, -1, QuantityField};
const Item kPrice{u"単価", -1, startedwindow::kPrice, -1, PriceField};
const Item kBillingMonth{u"請求月", 11, -1, -1, 12};
const Item kItems[] = {kShipDate, kQuantity, kPrice, kBillingMonth};

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
}

ui::TextBox& boxOf(slipwindow::Form1& f, const Item& item) {
    if (item.head1Box >= 0)
        return f.Txt_Head1_6(item.head1Box);
    if (item.detailBox >= 0)
        return detail(f, 0, item.detailBox);
    return f.Txt_Head2_6(item.head2Box);
}

// The text as the clerk puts it in: typed key by key (a full-width character as a keyboard in full-width mode gives
// it), committed by an input method over the box's selection, or pasted with Ctrl+V.
void enter(ui::TextBox& box, Path path, const QString& text) {
    box.setFocus();
    box.setSelStart(0);
    box.setSelLength(int(box.text().size()));
    QApplication::processEvents();
    QLineEdit* edit = editOf(box);
    QVERIFY(edit);
    switch (path) {
    case Typed:
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &key);
        }
        break;
    case Committed: {
        QInputMethodEvent composing(text, {});
        QCoreApplication::sendEvent(edit, &composing);
        QInputMethodEvent done;
        done.setCommitString(text);
        QCoreApplication::sendEvent(edit, &done);
        break;
    }
    case Pasted:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    QApplication::processEvents();
    QCOMPARE(edit->text(), box.text());
}

QString printedText(const RecordingPrinter& printer) {
    QString all;
    for (const RecordingPrinter::Job& job : printer.finishedJobs()) {
        for (const RecordingPrinter::Page& page : job.pages) {
            for (const RecordingPrinter::PlacedText& t : page.texts)
                all += t.text.trimmed();
        }
    }
    return all;
}

} // namespace

class TestOneReading : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // The sample with the item's field of the first slip set to `sent`, through the built program: its status, what it
    // said and the text of each PDF.
    struct Sent {
        BatchRun run;
        QStringList pdfs;
    };
    Sent send(const Item& item, const QByteArray& sent) {
        QList<QByteArray> lines = sampleLines();
        for (int line : item.detailBox >= 0 ? QList<int>{0} : QList<int>{0, 1})
            lines[line] = withFields(lines[line], {{item.field, sent}});
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/sample-slips.csv"_s;
        testsupport::writeBytes(data, csv(lines));
        Sent out;
        out.run = batchRun(folder + u"/home"_s, samples() + u"e-format.DLF"_s, data);
        for (const QString& pdf : pdfFiles(folder + u"/home/PDF"_s))
            out.pdfs << pdfText(folder + u"/home/PDF/"_s + pdf);
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        printer_ = useScreenAndPrinter();
    }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() {
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        home_.drop();
    }

    void bothRoads_data() {
        QTest::addColumn<int>("item");        // index into kItems
        QTest::addColumn<int>("path");        // how the clerk puts the value in
        QTest::addColumn<QString>("keyed");   // what the clerk types, commits or pastes
        QTest::addColumn<QString>("inBox");   // what the box holds of it
        QTest::addColumn<QString>("sent");    // what the data file holds (Shift-JIS, quoted where it holds a comma)
        QTest::addColumn<QString>("words");   // the words of both refusals after the value; empty: taken
        QTest::addColumn<QString>("left");    // taken: what leaving the box leaves in it
        QTest::addColumn<QString>("printed"); // taken: the slip's print around the value (blanks aside)

        const QString noDay = u"には日がありません。"_s;
        const QString notNumber = u"は数値ではありません。"_s;
        const QString rounded = u"が欄の小数桁数を超えています。"_s;

        // A date with 年, 月 and 日, fourteen bytes for a box of ten, is read whole: that day.
        QTest::newRow("ship date in words, typed")
            << 0 << int(Typed) << u"2026年12月24日"_s << u"2026年12月24日"_s << u"2026年12月24日"_s << QString()
            << u"2026/12/24"_s << u"東京都千代田区 26 12 24"_s;
        QTest::newRow("ship date in full-width words, committed")
            << 0 << int(Committed) << u"２０２６年１２月２２日"_s << u"2026年12月22日"_s << u"２０２６年１２月２２日"_s
            << QString() << u"2026/12/22"_s << u"東京都千代田区 26 12 22"_s;
        QTest::newRow("ship date in full-width words, pasted")
            << 0 << int(Pasted) << u"２０２６年１２月２２日"_s << u"2026年12月22日"_s << u"２０２６年１２月２２日"_s
            << QString() << u"2026/12/22"_s << u"東京都千代田区 26 12 22"_s;
        QTest::newRow("ship date of an era in words")
            << 0 << int(Committed) << u"令和８年１２月２４日"_s << u"令和8年12月24日"_s << u"令和8年12月24日"_s
            << QString() << u"2026/12/24"_s << u"東京都千代田区 26 12 24"_s;
        // One past the box's ten bytes is no cut: read whole, it is no date.
        QTest::newRow("ship date one past its box")
            << 0 << int(Pasted) << u"2026/12/245"_s << u"2026/12/245"_s << u"2026/12/245"_s
            << u"は日付ではありません。"_s << QString() << QString();
        // A year and month without their day: never the 1st.
        QTest::newRow("ship date 2026/12")
            << 0 << int(Typed) << u"2026/12"_s << u"2026/12"_s << u"2026/12"_s << noDay << QString() << QString();
        QTest::newRow("ship date 2026年12月") << 0 << int(Committed) << u"２０２６年１２月"_s << u"2026年12月"_s
                                              << u"2026年12月"_s << noDay << QString() << QString();
        QTest::newRow("ship date 2026-12") << 0 << int(Pasted) << u"２０２６ー１２"_s << u"2026-12"_s << u"2026-12"_s
                                           << noDay << QString() << QString();
        QTest::newRow("ship date of an era without its day")
            << 0 << int(Committed) << u"令和８年１２月"_s << u"令和8年12月"_s << u"令和8年12月"_s << noDay << QString()
            << QString();
        // 請求月 is a month, and keeps taking one.
        QTest::newRow("billing month 12")
            << 3 << int(Typed) << u"12"_s << u"12"_s << u"12"_s << QString() << u"12"_s << QString();
        // A comma is a thousands comma only between groups of three digits.
        QTest::newRow("quantity 1、5") << 1 << int(Committed) << u"１、５"_s << u"1,5"_s << u"\"1,5\""_s << notNumber
                                       << QString() << QString();
        QTest::newRow("quantity 1,5 half-width")
            << 1 << int(Typed) << u"1,5"_s << u"1,5"_s << u"\"1,5\""_s << notNumber << QString() << QString();
        QTest::newRow("unit price 1、2") << 2 << int(Committed) << u"１、２"_s << u"1,2"_s << u"\"1,2\""_s << notNumber
                                         << QString() << QString();
        QTest::newRow("quantity 1,0,0 pasted")
            << 1 << int(Pasted) << u"1,0,0"_s << u"1,0,0"_s << u"\"1,0,0\""_s << notNumber << QString() << QString();
        QTest::newRow("quantity 1，234") << 1 << int(Committed) << u"１，２３４"_s << u"1,234"_s << u"\"1,234\""_s
                                         << QString() << u"1,234"_s << u"りんご 1234 120 148080"_s;
        QTest::newRow("unit price 1、234、567 typed")
            << 2 << int(Typed) << u"１、２３４、５６７"_s << u"1,234,567"_s << u"\"1,234,567\""_s << QString()
            << u"1,234,567.00"_s << u"りんご 10 1234567 12345670"_s;
        // A decimal where the box holds none, or more decimals than it holds.
        QTest::newRow("quantity 1.5") << 1 << int(Typed) << u"1.5"_s << u"1.5"_s << u"1.5"_s << rounded << QString()
                                      << QString();
        QTest::newRow("quantity 12・3") << 1 << int(Committed) << u"１２・３"_s << u"12.3"_s << u"12.3"_s << rounded
                                        << QString() << QString();
        QTest::newRow("unit price 1.234")
            << 2 << int(Typed) << u"1.234"_s << u"1.234"_s << u"1.234"_s << rounded << QString() << QString();
    }

    void bothRoads() {
        QFETCH(int, item);
        QFETCH(int, path);
        QFETCH(QString, keyed);
        QFETCH(QString, inBox);
        QFETCH(QString, sent);
        QFETCH(QString, words);
        QFETCH(QString, left);
        QFETCH(QString, printed);
        const Item& it = kItems[item];
        const QString title = QString::fromUtf16(it.title);
        const bool taken = words.isEmpty();
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));

        // The data file's road: the first slip refused by name, or printed with the value.
        const Sent batch = send(it, platform::text::toCp932(sent));
        QVERIFY2(batch.run.status == (taken ? 0 : 1),
                 qPrintable(u"exit status %1\n"_s.arg(batch.run.status) + batch.run.errors));
        QCOMPARE(batch.pdfs.size(), taken ? 3 : 2);
        if (taken) {
            QVERIFY2(printed.isEmpty() ||
                         QString(batch.pdfs.first()).remove(u' ').contains(QString(printed).remove(u' ')),
                     qPrintable(printed + u" not in:\n"_s + batch.pdfs.first()));
        } else {
            const QString said = u"「"_s + title + u"」の値「"_s + QString(sent).remove(u'"') + u"」"_s + words;
            QVERIFY2(batch.run.errors.contains(said) &&
                         batch.run.errors.contains(u"この行を含む 1 件目の伝票（伝票番号 100001）は読み込みません。"_s),
                     qPrintable(said + u" not said:\n"_s + batch.run.errors));
        }

        // The window's road: the first slip's first line keyed as the file has it, then the value.
        slipwindow::Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), u"りんご"_s);
        key(f, detail(f, 0, kQty), u"10"_s);
        key(f, detail(f, 0, startedwindow::kPrice), u"120"_s);
        ui::TextBox& box = boxOf(f, it);
        enter(box, Path(path), keyed);
        QCOMPARE(box.text(), inBox);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        printer_->clearRecord();
        if (taken) {
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            QCOMPARE(box.text(), left);
            f.Command3(PrintSlip).userClick();
            QCOMPARE(testsupport::shownMessageTexts(), QStringList());
            QCOMPARE(printer_->finishedJobs().size(), 1);
            const QString paper = printedText(*printer_);
            // The window's slip has no delivery place.
            const QString expected = QString(printed).remove(u' ').remove(u"東京都千代田区"_s);
            QVERIFY2(paper.contains(expected), qPrintable(expected + u" not in "_s + paper));
            return;
        }
        // The box's message: the item, the value as the box holds it and the data file's words; the value stays in
        // the box, with the focus.
        const QString line = it.detailBox >= 0 ? u"1 行目の"_s : QString();
        const QString message =
            line + u"「"_s + title + u"」の値「"_s + inBox + u"」"_s + words + u"\r\n正しい値を入力して下さい。"_s;
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(box.text(), inBox);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&box));
        // 印刷 clicked: its click cannot take the focus from the box, which says it again; nothing is printed.
        dlg::clearShownMessages();
        f.Command3(PrintSlip).userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(printer_->finishedJobs().size(), 0);
        // Its menu, which leaves the box where it is: said, and nothing printed.
        dlg::clearShownMessages();
        f.MENU_PRINT.userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(printer_->finishedJobs().size(), 0);
        QCOMPARE(box.text(), inBox);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&box));
    }

    // A read slip's 出荷日 keyed over with a month alone and not left: the spinner's arrow (which takes no focus) and
    // 範囲印刷 say it with the box's message, the page stays and nothing is printed; the slip is never stored with the
    // 1st of the month. Put right, the page turns and the slip keeps the day keyed.
    void refusedValueStaysOnItsPage() {
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        slipwindow::Form1& f = startShown(*printer_);
        dlg::queueFileAnswer(sample(u"data/sample-slips.csv"_s));
        f.Command3(4).userClick(); // "データ読込"
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        ui::TextBox& shipDate = f.Txt_Head1_6(kShipDate.head1Box);
        QCOMPARE(shipDate.text(), u"2026/12/01"_s);
        enter(shipDate, Committed, u"２０２６年１２月"_s);
        QCOMPARE(shipDate.text(), u"2026年12月"_s);
        const QString message = u"「出荷日」の値「2026年12月」には日がありません。\r\n正しい値を入力して下さい。"_s;
        dlg::clearShownMessages();
        f.UpDown1.userUp();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(f.UpDown1.value(), 1);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 0);
        QCOMPARE(shipDate.text(), u"2026年12月"_s);
        dlg::clearShownMessages();
        printer_->clearRecord();
        f.MENU_SELECTPRINT.userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(printer_->finishedJobs().size(), 0);

        enter(shipDate, Typed, u"2026年12月24日"_s);
        dlg::clearShownMessages();
        f.UpDown1.userUp();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(f.UpDown1.value(), 2);
        f.UpDown1.userDown();
        QCOMPARE(shipDate.text(), u"2026/12/24"_s);
    }
};

QTEST_MAIN(TestOneReading)
#include "test_one_reading.moc"

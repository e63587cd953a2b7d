// One reading of a value on both roads. The same value keyed into the window's box (on screen, offscreen views:
// typed key by key, committed by an input method over the box's selection, or pasted) and sent in a data file that the
// batch run's read takes (a few through the built program, its PDFs read back as text; the others in this process,
// printing to the recording printer) is taken as the same value and prints so on both, or is refused by both with the
// same words: a date with 年, 月 and 日 read whole, though wider than its box; a date
// without its day; a comma that is no thousands comma; a decimal where the box holds none. The window's refusal is
// the box's message, the value kept in the box with the focus, and no print of it; the batch run's names the slip.
// A value as sent, or its slip refused by name: what a file leaves out or sends otherwise than the program would make
// it, through the built program's batch run (its PDFs read back) and, for a file cut inside a line, the window's read
// too.
#include "batch_cases.h"
#include "batch_slips.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/ui/keys.h"
#include "program/commands.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/shown_window.h"
#include "support/printed_text.h"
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
using batchcases::Page;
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
const Item kGoodsName{u"商品名", -1, 5, -1, GoodsNameField};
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

} // namespace

class TestOneReading : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // The sample with the item's field of the first slip set to `sent`.
    QString sampleSending(const Item& item, const QByteArray& sent, QString& folder) {
        QList<QByteArray> lines = sampleLines();
        for (int line : item.detailBox >= 0 ? QList<int>{0} : QList<int>{0, 1})
            lines[line] = withFields(lines[line], {{item.field, sent}});
        folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/sample-slips.csv"_s;
        testsupport::writeBytes(data, csv(lines));
        return data;
    }

    // What the batch run's read made of the data: its status, what it said, and whether it printed the slips it kept
    // (the first of them with `printed` in it).
    struct Sent {
        int status = -1;
        QString errors;
        int slips = 0;
        bool firstShows = false;
        QString first; // what the first slip's paper shows
    };
    // Through the built program, its PDFs read back.
    Sent sendToProgram(const Item& item, const QByteArray& sent, const QString& printed) {
        QString folder;
        const QString data = sampleSending(item, sent, folder);
        const BatchRun run = batchRun(folder + u"/home"_s, samples() + u"e-format.DLF"_s, data);
        const QStringList pdfs = pdfFiles(folder + u"/home/PDF"_s);
        const QString first = pdfs.isEmpty() ? QString() : pdfText(folder + u"/home/PDF/"_s + pdfs.first());
        return {run.status, run.errors, int(pdfs.size()),
                QString(first).remove(u' ').contains(QString(printed).remove(u' ')), first};
    }
    // In this process: the batch run's read of the file through the sample's layout, printing each slip as it reads it
    // and keeping none, each refusal a line.
    Sent sendHere(const Item& item, const QByteArray& sent, const QString& printed) {
        QString folder;
        const QString data = sampleSending(item, sent, folder);
        slipwindow::Form1& f = startShown(*printer_);
        dataimport::BatchReport report;
        dataimport::SlipsNotKept slips;
        dataimport::ReadOutcome outcome;
        const QByteArray said = testsupport::standardErrorOf([&] {
            outcome = dataimport::readDataFiles(f, dataimport::layoutInForce(slipmodel::state().NowDenpyouKind), {data},
                                                false, true, report, slips);
        });
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        const QString first = jobs.isEmpty() ? QString() : testsupport::jobText(jobs.first());
        const bool allDone = outcome.ended && outcome.refused == 0 && outcome.notPrinted == 0;
        return {allDone ? 0 : 1, QString::fromUtf8(said), int(jobs.size()),
                first.contains(QString(printed).remove(u' ')), first};
    }

    // The box's refusal when it was left: its message, the value kept in the box with the focus. 印刷 clicked cannot
    // take the focus from the box, which says it again, and its menu leaves the box where it is: said, and nothing
    // printed.
    void heldInTheBox(slipwindow::Form1& f, ui::TextBox& box, const QString& inBox, const QString& message) {
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
        QCOMPARE(box.text(), inBox);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&box));
        for (ui::Control* print : std::initializer_list<ui::Control*>{&f.Command3(PrintSlip), &f.MENU_PRINT}) {
            dlg::clearShownMessages();
            print->userClick();
            QCOMPARE(testsupport::shownMessageTexts(), QStringList{message});
            QCOMPARE(printer_->finishedJobs().size(), 0);
        }
        QCOMPARE(box.text(), inBox);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&box));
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
        QTest::addColumn<bool>("program");    // the data file's road through the built program; else in this process

        const QString noDay = u"には日がありません。"_s;
        const QString notNumber = u"は数値ではありません。"_s;
        const QString rounded = u"が欄の小数桁数を超えています。"_s;

        // A few rows take the data file's road through the built program, the others in this process.
        // A date with 年, 月 and 日, fourteen bytes for a box of ten, is read whole: that day.
        QTest::newRow("ship date in words, typed")
            << 0 << int(Typed) << u"2026年12月24日"_s << u"2026年12月24日"_s << u"2026年12月24日"_s << QString()
            << u"2026/12/24"_s << u"東京都千代田区 26 12 24"_s << true;
        QTest::newRow("ship date in full-width words, committed")
            << 0 << int(Committed) << u"２０２６年１２月２２日"_s << u"2026年12月22日"_s << u"２０２６年１２月２２日"_s
            << QString() << u"2026/12/22"_s << u"東京都千代田区 26 12 22"_s << false;
        QTest::newRow("ship date in full-width words, pasted")
            << 0 << int(Pasted) << u"２０２６年１２月２２日"_s << u"2026年12月22日"_s << u"２０２６年１２月２２日"_s
            << QString() << u"2026/12/22"_s << u"東京都千代田区 26 12 22"_s << false;
        QTest::newRow("ship date of an era in words")
            << 0 << int(Committed) << u"令和８年１２月２４日"_s << u"令和8年12月24日"_s << u"令和8年12月24日"_s
            << QString() << u"2026/12/24"_s << u"東京都千代田区 26 12 24"_s << false;
        // One past the box's ten bytes is no cut: read whole, it is no date.
        QTest::newRow("ship date one past its box")
            << 0 << int(Pasted) << u"2026/12/245"_s << u"2026/12/245"_s << u"2026/12/245"_s
            << u"は日付ではありません。"_s << QString() << QString() << false;
        // A year and month without their day: never the 1st.
        QTest::newRow("ship date 2026/12") << 0 << int(Typed) << u"2026/12"_s << u"2026/12"_s << u"2026/12"_s << noDay
                                           << QString() << QString() << true;
        QTest::newRow("ship date 2026年12月") << 0 << int(Committed) << u"２０２６年１２月"_s << u"2026年12月"_s
                                              << u"2026年12月"_s << noDay << QString() << QString() << false;
        QTest::newRow("ship date 2026-12") << 0 << int(Pasted) << u"２０２６ー１２"_s << u"2026-12"_s << u"2026-12"_s
                                           << noDay << QString() << QString() << false;
        QTest::newRow("ship date of an era without its day")
            << 0 << int(Committed) << u"令和８年１２月"_s << u"令和8年12月"_s << u"令和8年12月"_s << noDay << QString()
            << QString() << false;
        // 請求月 is a month, and keeps taking one.
        QTest::newRow("billing month 12")
            << 3 << int(Typed) << u"12"_s << u"12"_s << u"12"_s << QString() << u"12"_s << QString() << false;
        // A comma is a thousands comma only between groups of three digits.
        QTest::newRow("quantity 1、5") << 1 << int(Committed) << u"１、５"_s << u"1,5"_s << u"\"1,5\""_s << notNumber
                                       << QString() << QString() << false;
        QTest::newRow("quantity 1,5 half-width")
            << 1 << int(Typed) << u"1,5"_s << u"1,5"_s << u"\"1,5\""_s << notNumber << QString() << QString() << false;
        QTest::newRow("unit price 1、2") << 2 << int(Committed) << u"１、２"_s << u"1,2"_s << u"\"1,2\""_s << notNumber
                                         << QString() << QString() << false;
        QTest::newRow("quantity 1,0,0 pasted") << 1 << int(Pasted) << u"1,0,0"_s << u"1,0,0"_s << u"\"1,0,0\""_s
                                               << notNumber << QString() << QString() << false;
        QTest::newRow("quantity 1，234") << 1 << int(Committed) << u"１，２３４"_s << u"1,234"_s << u"\"1,234\""_s
                                         << QString() << u"1,234"_s << u"りんご 1234 120 148080"_s << true;
        QTest::newRow("unit price 1、234、567 typed")
            << 2 << int(Typed) << u"１、２３４、５６７"_s << u"1,234,567"_s << u"\"1,234,567\""_s << QString()
            << u"1,234,567.00"_s << u"りんご 10 1234567 12345670"_s << false;
        // A decimal where the box holds none, or more decimals than it holds.
        QTest::newRow("quantity 1.5") << 1 << int(Typed) << u"1.5"_s << u"1.5"_s << u"1.5"_s << rounded << QString()
                                      << QString() << true;
        QTest::newRow("quantity 12・3") << 1 << int(Committed) << u"１２・３"_s << u"12.3"_s << u"12.3"_s << rounded
                                        << QString() << QString() << false;
        QTest::newRow("unit price 1.234")
            << 2 << int(Typed) << u"1.234"_s << u"1.234"_s << u"1.234"_s << rounded << QString() << QString() << false;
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
        QFETCH(bool, program);
        const Item& it = kItems[item];
        const QString title = QString::fromUtf16(it.title);
        const bool taken = words.isEmpty();
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));

        // The data file's road: the first slip refused by name, or printed with the value.
        const Sent batch = program ? sendToProgram(it, platform::text::toCp932(sent), printed)
                                   : sendHere(it, platform::text::toCp932(sent), printed);
        QVERIFY2(batch.status == (taken ? 0 : 1), qPrintable(u"status %1\n"_s.arg(batch.status) + batch.errors));
        QCOMPARE(batch.slips, taken ? 3 : 2);
        if (taken) {
            QVERIFY2(batch.firstShows, qPrintable(printed + u" not in:\n"_s + batch.first));
        } else {
            const QString said = u"「"_s + title + u"」の値「"_s + QString(sent).remove(u'"') + u"」"_s + words;
            QVERIFY2(batch.errors.contains(said) &&
                         batch.errors.contains(u"この行を含む 1 件目の伝票（伝票番号 100001）は読み込みません。"_s),
                     qPrintable(said + u" not said:\n"_s + batch.errors));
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
            const QString paper = testsupport::printedText(*printer_);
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
        heldInTheBox(f, box, inBox, message);
    }

    // A paste keeps what it holds and is read as a data file's field is: a spreadsheet's row with its tabs, a cell of
    // two lines, a value with an escape or a DEL stay whole in 商品名 and are refused when the box is left, as the same
    // value in a data file refuses its slip in the built program's batch run, with the same words after the value; a
    // plain cell is taken without the line end its copy ends with.
    void pasteReadAsAField_data() {
        QTest::addColumn<QString>("copied"); // the clipboard's text
        QTest::addColumn<QString>("inBox");  // what the box holds of it
        QTest::addColumn<QString>("sent");   // the data file's field (quoted where it holds a line break)
        QTest::addColumn<QString>("shown");  // the value as the batch run's refusal shows it
        QTest::addColumn<QString>("words");  // both refusals' words after the value; empty: taken

        QTest::newRow("a spreadsheet's row with its tabs")
            << u"ぶどう\t3\t450\n"_s << u"ぶどう\t3\t450"_s << u"ぶどう\t3\t450"_s << u"ぶどう\\t3\\t450"_s
            << u"はタブ（0x09）を含んでいます。"_s;
        QTest::newRow("a cell of two lines")
            << u"\"りんご\nふじ\"\n"_s << u"\"りんご\nふじ\""_s << u"\"りんご\nふじ\""_s << u"りんご\\nふじ"_s
            << u"は改行（0x0A）を含んでいます。"_s;
        QTest::newRow("an escape") << u"りん\x1bご"_s << u"りん\x1bご"_s << u"りん\x1bご"_s << u"りん\\x1bご"_s
                                   << u"は ESC 文字（0x1B）を含んでいます。"_s;
        QTest::newRow("a DEL") << u"りんご\x7f"_s << u"りんご\x7f"_s << u"りんご\x7f"_s << u"りんご\\x7f"_s
                               << u"は DEL 文字（0x7F）を含んでいます。"_s;
        QTest::newRow("a plain cell") << u"ぶどう\r\n"_s << u"ぶどう"_s << u"ぶどう"_s << QString() << QString();
    }
    void pasteReadAsAField() {
        QFETCH(QString, copied);
        QFETCH(QString, inBox);
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QFETCH(QString, words);
        const bool taken = words.isEmpty();
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));

        // The data file's road, through the built program.
        const Sent batch = sendToProgram(kGoodsName, platform::text::toCp932(sent), u"ぶどう101201200"_s);
        QVERIFY2(batch.status == (taken ? 0 : 1), qPrintable(u"status %1\n"_s.arg(batch.status) + batch.errors));
        QCOMPARE(batch.slips, taken ? 3 : 2);
        if (taken) {
            QVERIFY2(batch.firstShows, qPrintable(batch.first));
        } else {
            const QString said = u"1 行目の「商品名」の値「"_s + shown + u"」"_s + words +
                                 u"この行を含む 1 件目の伝票（伝票番号 100001）は読み込みません。"_s;
            QVERIFY2(batch.errors.contains(said), qPrintable(said + u" not said:\n"_s + batch.errors));
        }

        // The window's road: the first line keyed as the file has it, 商品名 pasted.
        slipwindow::Form1& f = startShown(*printer_);
        ui::TextBox& box = boxOf(f, kGoodsName);
        key(f, detail(f, 0, kQty), u"10"_s);
        key(f, detail(f, 0, startedwindow::kPrice), u"120"_s);
        enter(box, Pasted, copied);
        QCOMPARE(box.text(), inBox);
        dlg::clearShownMessages();
        printer_->clearRecord();
        f.pressKey(ui::KeyReturn);
        if (taken) {
            QCOMPARE(testsupport::shownMessageTexts(), QStringList());
            QCOMPARE(box.text(), inBox);
            f.Command3(PrintSlip).userClick();
            QCOMPARE(testsupport::shownMessageTexts(), QStringList());
            QCOMPARE(printer_->finishedJobs().size(), 1);
            const QString paper = testsupport::printedText(*printer_);
            QVERIFY2(paper.contains(u"ぶどう101201200"_s), qPrintable(paper));
            return;
        }
        const QString message = u"1 行目の「商品名」の値「"_s + platform::text::escapeControls(inBox) + u"」"_s +
                                words + u"\r\n正しい値を入力して下さい。"_s;
        heldInTheBox(f, box, inBox, message);
    }

    // What a file leaves out or sends otherwise than the program would make it: each slip printed as the data gives
    // it, or refused naming the file, the line and what is wrong there. `window`: the window's read (読込) of the file
    // says each refusal in a message as well, and keeps the slips the batch run prints.
    void sentAsIs_data() {
        using namespace batchcases;
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QList<DataFile>>("files"); // one file is read by its name, several by their folder
        QTest::addColumn<QStringList>("said");      // each line after "quillory: "; %1, %2 stand for the files
        QTest::addColumn<QList<Page>>("printed");   // the slips printed, in order
        QTest::addColumn<bool>("window");

        const CaseLayout sample;
        CaseLayout csvMarks;
        csvMarks.kind = CaseLayout::Csv;
        CaseLayout csvMarksNoFooter = csvMarks;
        csvMarksNoFooter.footer = false;
        CaseLayout fixedNoFooter;
        fixedNoFooter.kind = CaseLayout::Fixed;
        fixedNoFooter.fixed.footer = false;
        const fixedrecords::Records r{fixedNoFooter.fixed};
        const Page& s1 = samplePages()[0];
        const Page& s2 = samplePages()[1];
        const Page& s3 = samplePages()[2];
        const auto refused = [](const QString& line, int slip, const QString& number) {
            return u"error: データファイルの "_s + line +
                   u"この行を含む %1 件目の伝票（伝票番号 %2）は読み込みません。"_s.arg(slip).arg(number);
        };
        const QString noMark = u"の区分「%1」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s;
        const QList<QByteArray> lines = sampleLines();
        // A sample line without the empty fields it ends with, as some exporters leave them out.
        const auto withoutTrailingFields = [](QByteArray line) {
            while (line.endsWith(','))
                line.chop(1);
            return line;
        };

        // 1. A file that ends inside a line (another program still writing it) refuses the slip of that line; a line
        // with its line end is read whole without the fields it leaves out; an empty row of a spreadsheet is blank.
        {
            const QByteArray cut = lines[2].left(lines[2].indexOf(sj(u"ぶどう"_s)));
            QCOMPARE(cut.count(','), 24);
            QTest::newRow("cut after the 24th comma, batch and window")
                << sample << QList<DataFile>{{u"slips.csv"_s, csv({lines[0], lines[1]}) + cut}}
                << QStringList{refused(
                       u"3 行目は項目が 25 個しかないまま、行末なしでファイルが終わっています（データ"_s
                       u"レイアウトが読む項目は 42 個です。ほかのプログラムがまだ書き込み中ではありませ"_s
                       u"んか）。"_s,
                       2, u"100002"_s)}
                << QList<Page>{s1} << true;
        }
        {
            QList<QByteArray> shortened;
            for (const QByteArray& line : lines)
                shortened << withoutTrailingFields(line);
            QTest::newRow("lines without their trailing empty fields")
                << sample << QList<DataFile>{{u"slips.csv"_s, csv(shortened)}} << QStringList()
                << QList<Page>{s1, s2, s3} << false;
            // Without its line end the last line cannot be told from one the end of the file cut.
            QTest::newRow("the last line without its trailing empty fields and its line end")
                << sample << QList<DataFile>{{u"slips.csv"_s, csv(shortened).chopped(2)}}
                << QStringList{refused(
                       u"6 行目は項目が 28 個しかないまま、行末なしでファイルが終わっています（データ"_s
                       u"レイアウトが読む項目は 42 個です。ほかのプログラムがまだ書き込み中ではありませ"_s
                       u"んか）。"_s,
                       3, u"100003"_s)}
                << QList<Page>{s1, s2} << false;
        }
        QTest::newRow("the last line whole without its line end")
            << sample << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5}).chopped(2)}}
            << QStringList() << QList<Page>{s1, s2, s3} << false;
        QTest::newRow("empty spreadsheet rows")
            << sample
            << QList<DataFile>{{u"slips.csv"_s, csv({lines[0], lines[1], ",,,,,,,,,,", lines[2], lines[3], lines[4],
                                                     QByteArray(41, ','), lines[5], QByteArray(41, ',')})}}
            << QStringList() << QList<Page>{s1, s2, s3} << false;

        // 3. After the last slip (layout style 1 without footers), a record whose mark is a near miss of one of the
        // layout's (full width, cut short, blanks, empty) is a detail of that slip and refuses it; a mark like none of
        // them is a trailer's, passed over and said.
        QTest::newRow("detail marked ＭＤ after the last slip")
            << csvMarksNoFooter
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80), hd(u"100003"_s),
                                     md(u"いちご"_s, 2, 600), md(u"なし"_s, 6, 150, sj(u"ＭＤ"_s))})}}
            << QStringList{refused(u"6 行目"_s + noMark.arg(u"ＭＤ"_s), 2, u"100003"_s)}
            << QList<Page>{{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s}} << false;
        QTest::newRow("detail with an empty mark after the last slip")
            << csvMarksNoFooter
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), hd(u"100003"_s),
                                                     md(u"いちご"_s, 2, 600), md(u"なし"_s, 6, 150, "")})}}
            << QStringList{refused(u"5 行目"_s + noMark.arg(QString()), 2, u"100003"_s)}
            << QList<Page>{{u"100001"_s, u"りんご101201200"_s}} << false;
        QTest::newRow("trailers XX and TR after the last slip")
            << csvMarksNoFooter
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                                     hd(u"100003"_s), md(u"いちご"_s, 2, 600), "XX,1", "TR,3"})}}
            << QStringList{u"データファイルの次の行は、区分がヘッダー「HD」、明細「MD」、フッター「FD」のどれでもない"_s
                           u"ため読み飛ばしました: 6 行目「XX」、7 行目「TR」。"_s}
            << QList<Page>{{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s}, s3} << false;
        {
            const QByteArray fullWidthM = sj(u"Ｍ"_s);
            const QByteArray slips = r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                     r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000);
            const Page first{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s};
            // The layout cuts a mark by characters: the full-width Ｍ in the mark's two bytes takes in the goods'
            // first.
            QTest::newRow("detail marked Ｍ after the last slip, fixed-length")
                << fixedNoFooter
                << QList<DataFile>{{u"slips.dat"_s, slips + r.detail(u"なし"_s, 6, 15000, fullWidthM.constData())}}
                << QStringList{refused(u"5 件目のレコード"_s + noMark.arg(u"Ｍな"_s), 2, u"1000002"_s)}
                << QList<Page>{first} << false;
            QTest::newRow("detail with blanks for its mark after the last slip, fixed-length")
                << fixedNoFooter << QList<DataFile>{{u"slips.dat"_s, slips + r.detail(u"なし"_s, 6, 15000, "  ")}}
                << QStringList{refused(u"5 件目のレコード"_s + noMark.arg(u"  "_s), 2, u"1000002"_s)}
                << QList<Page>{first} << false;
            QTest::newRow("trailer XX after the last slip, fixed-length")
                << fixedNoFooter << QList<DataFile>{{u"slips.dat"_s, slips + r.detail(QString(), 2, 0, "XX")}}
                << QStringList{u"データファイルの次のレコードは、区分がヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                               u"どれでもないため読み飛ばしました: 5 件目のレコード「XX」。"_s}
                << QList<Page>{first, {u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}} << false;
        }

        // 4. A 金額 sent is the slip's only where the line's calculation (quantity times price, rounded as its box
        // shows it) makes the same; a blank one is the calculation's, as in every other row.
        const auto amount = [&](int quantity, const QByteArray& price, const QByteArray& sent) {
            return QList<DataFile>{
                {u"slips.csv"_s,
                 sampleLinesOf(
                     {0, 1, 2, 3, 4, 5},
                     {{0,
                       {{QuantityField, QByteArray::number(quantity)}, {PriceField, price}, {AmountField, sent}}}})}};
        };
        const QString calculated =
            u"1 行目の「金額」の値「%1」は、この行の計算による「%2」（数量 × 単価、小数点以下を"_s
            u"四捨五入）と異なります。"_s;
        QTest::newRow("金額 abc for 10 × 120")
            << sample << amount(10, "120", "abc")
            << QStringList{refused(u"1 行目の「金額」の値「abc」は数値ではありません。"_s, 1, u"100001"_s)}
            << QList<Page>{s2, s3} << false;
        QTest::newRow("金額 9999 for 10 × 120")
            << sample << amount(10, "120", "9999")
            << QStringList{refused(calculated.arg(u"9999"_s, u"1,200"_s), 1, u"100001"_s)} << QList<Page>{s2, s3}
            << false;
        QTest::newRow("金額 -250 for 1 × 1,200")
            << sample << amount(1, "\"1,200\"", "-250")
            << QStringList{refused(calculated.arg(u"-250"_s, u"1,200"_s), 1, u"100001"_s)} << QList<Page>{s2, s3}
            << false;
        // The exact product is the calculation's own value, which prints as the box rounds it.
        QTest::newRow("金額 5944.5 for 3 × 1,981.5, batch and window")
            << sample << amount(3, "\"1,981.5\"", "5944.5") << QStringList()
            << QList<Page>{{u"100001"_s, u"りんご3"_s, u"5945"_s, u"86345"_s}, s2, s3} << true;
        QTest::newRow("金額 5944 for 3 × 1,981.5")
            << sample << amount(3, "\"1,981.5\"", "5944")
            << QStringList{refused(calculated.arg(u"5944"_s, u"5,945"_s), 1, u"100001"_s)} << QList<Page>{s2, s3}
            << false;
        QTest::newRow("金額 5,945 for 3 × 1,981.5")
            << sample << amount(3, "\"1,981.5\"", "\"5,945\"") << QStringList()
            << QList<Page>{{u"100001"_s, u"りんご3"_s, u"5945"_s, u"86345"_s}, s2, s3} << false;
        QTest::newRow("金額 1,200 for 10 × 120")
            << sample << amount(10, "120", "\"1,200\"") << QStringList() << QList<Page>{s1, s2, s3} << false;
        {
            // A fixed-length 金額 field of blanks is left blank, not sent as 0.
            CaseLayout fixedAmount;
            fixedAmount.kind = CaseLayout::Fixed;
            fixedAmount.fixed.amount = true;
            fixedAmount.fixed.footer = false;
            const fixedrecords::Records a{fixedAmount.fixed};
            const auto line = [&a](const QString& goods, int quantity, int price, const QByteArray& amount) {
                return a.detailWith(goods, a.quantity(quantity), a.price(price), "MD", amount);
            };
            const QByteArray second = a.header(u"1000002"_s, u"見本ストア"_s) + a.detail(u"みかん"_s, 5, 8000);
            const Page secondPage{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s};
            QTest::newRow("金額 9999 for 10 × 120, fixed-length")
                << fixedAmount
                << QList<DataFile>{{u"slips.dat"_s, a.header(u"1000001"_s, u"見本百貨店"_s) +
                                                        line(u"りんご"_s, 10, 12000, "000009999") + second}}
                << QStringList{refused(
                       u"2 件目のレコードの「金額」の値「9999」は、この行の計算による「1,200」（数量 × "_s
                       u"単価、小数点以下を四捨五入）と異なります。"_s,
                       1, u"1000001"_s)}
                << QList<Page>{secondPage} << false;
            QTest::newRow("金額 blank and 金額 400 for 5 × 80, fixed-length")
                << fixedAmount
                << QList<DataFile>{{u"slips.dat"_s, a.header(u"1000001"_s, u"見本百貨店"_s) +
                                                        line(u"りんご"_s, 10, 12000, "") +
                                                        line(u"みかん"_s, 5, 8000, "      400") + second}}
                << QStringList()
                << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s}, secondPage}
                << false;
        }

        // 7. Totals that the lines of a layout-style-0 fixed-length file give are the slip's only where its lines add
        // up to them, on every line that gives them; left blank they are the lines' sums.
        {
            CaseLayout totals;
            totals.kind = CaseLayout::Fixed;
            totals.fixed = {0, 0, 1};
            totals.fixed.totals = true;
            const fixedrecords::Records t{totals.fixed};
            const auto slip = [&t](const QByteArray& quantity1, const QByteArray& amount1, const QByteArray& quantity2,
                                   const QByteArray& amount2) {
                return QList<DataFile>{
                    {u"slips.dat"_s,
                     t.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000, quantity1, amount1) +
                         t.slipLine(u"1000001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000, quantity2, amount2) +
                         t.slipLine(u"1000002"_s, u"見本ストア"_s, u"ぶどう"_s, 3, 45000)}};
            };
            const Page first{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s, u"151600"_s};
            const Page second{u"見本ストア"_s, u"1000002"_s, u"ぶどう34501350"_s};
            const QString differs = u"の「%1」の値「%2」は、明細の合計「%3」と異なります。"_s;
            QTest::newRow("合計金額 9999 on a fixed-length style-0 slip's records")
                << totals << slip("", "9999", "", "9999")
                << QStringList{refused(u"1 件目のレコード"_s + differs.arg(u"合計金額"_s, u"9999"_s, u"1,600"_s), 1,
                                       u"1000001"_s)}
                << QList<Page>{second} << false;
            QTest::newRow("合計数量 99 on the second record only, fixed-length")
                << totals << slip("15", "1600", "99", "1600")
                << QStringList{refused(u"2 件目のレコード"_s + differs.arg(u"合計数量"_s, u"99"_s, u"15"_s), 1,
                                       u"1000001"_s)}
                << QList<Page>{second} << false;
            QTest::newRow("totals equal to the lines' sums, fixed-length")
                << totals << slip("15", "1600", "15", "1600") << QStringList() << QList<Page>{first, second} << false;
            QTest::newRow("totals blank, fixed-length")
                << totals << slip("", "", "", "") << QStringList() << QList<Page>{first, second} << false;
        }
        // A control character in a fixed-length field refuses its slip, as in a CSV field.
        {
            const QByteArray slips = r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りん\tご"_s, 10, 12000) +
                                     r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん\x7f"_s, 5, 8000) +
                                     r.header(u"1000003"_s, u"見本マート"_s) + r.detail(u"いちご"_s, 2, 60000);
            QTest::newRow("a tab and a DEL in fixed-length 商品名")
                << fixedNoFooter << QList<DataFile>{{u"slips.dat"_s, slips}}
                << QStringList{refused(u"2 件目のレコードの「商品名」の値「りん\\tご」はタブ（0x09）を含んでいます。"_s,
                                       1, u"1000001"_s),
                               refused(
                                   u"4 件目のレコードの「商品名」の値「みかん\\x7f」は DEL 文字（0x7F）を含んでいます。"_s,
                                   2, u"1000002"_s)}
                << QList<Page>{{u"見本マート"_s, u"1000003"_s, u"いちご26001200"_s}} << false;
        }

        // 5. A quote closed before its field ends.
        QTest::newRow("商品名 \"りんご\"赤")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf({0, 1, 2, 3, 4, 5}, {{0, {{GoodsNameField, sj(u"\"りんご\"赤"_s)}}}})}}
            << QStringList{refused(u"1 行目の「商品名」の値「\"りんご\"赤」は、閉じた引用符（\"）の後に文字が続いて"_s
                                   u"います。"_s,
                                   1, u"100001"_s)}
            << QList<Page>{s2, s3} << false;

        // 6. Notes and refusals that say what happened: a number read before whose slip was refused there; a header
        // whose mark was lost, named by the slip number it holds; bytes of no Shift-JIS character named as bytes.
        {
            // The note on a slip of good.csv (%2) whose number bad.csv (%1) held.
            const auto note = [](int line, int slip, const QString& number, const QString& what) {
                return u"データファイルの %1 行目からの %2 件目の伝票（伝票番号 %3）の伝票番号は、先に読んだデータ"_s
                       u"ファイル "_s.arg(line)
                           .arg(slip)
                           .arg(number) +
                       u"%1 の伝票にもあります（"_s + what + u"）。: %2"_s;
            };
            QTest::newRow("one number in two files, refused in the first")
                << sample
                << QList<DataFile>{{u"bad.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5}, {{2, {{QuantityField, "3x"}}}})},
                                   {u"good.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5})}}
                << QStringList{refused(u"3 行目の「数量」の値「3x」は数値ではありません。"_s, 2, u"100002"_s) +
                                   u": %1"_s,
                               note(1, 1, u"100001"_s, u"どちらも読み込みました"_s),
                               note(3, 2, u"100002"_s, u"そちらの伝票は読み込んでいません。この伝票は読み込みました"_s),
                               note(6, 3, u"100003"_s, u"どちらも読み込みました"_s)}
                << QList<Page>{s1, s3, s1, s2, s3} << false;
        }
        const QString lostHeader = u"この行が伝票番号 %1 の伝票のヘッダーなら、その伝票も読み込みません。"_s;
        QTest::newRow("header marked XX")
            << csvMarksNoFooter
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                                     hd(u"100002"_s, "XX"), md(u"ぶどう"_s, 3, 450),
                                                     md(u"もも"_s, 4, 300), hd(u"100003"_s), md(u"いちご"_s, 2, 600)})}}
            << QStringList{refused(u"4 行目"_s + noMark.arg(u"XX"_s), 1, u"100001"_s) + lostHeader.arg(u"100002"_s)}
            << QList<Page>{s3} << false;
        QTest::newRow("header marked XX, fixed-length")
            << fixedNoFooter
            << QList<DataFile>{{u"slips.dat"_s,
                                r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                    r.header(u"1000002"_s, u"見本ストア"_s, "XX") + r.detail(u"みかん"_s, 5, 8000) +
                                    r.header(u"1000003"_s, u"見本マート"_s) + r.detail(u"いちご"_s, 2, 60000)}}
            << QStringList{refused(u"3 件目のレコード"_s + noMark.arg(u"XX"_s), 1, u"1000001"_s) +
                           lostHeader.arg(u"1000002"_s)}
            << QList<Page>{{u"見本マート"_s, u"1000003"_s, u"いちご26001200"_s}} << false;
        QTest::newRow("UTF-8 emoji in 商品名")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf({0, 1, 2, 3, 4, 5},
                                              {{0, {{GoodsNameField, sj(u"りんご"_s) + "\xF0\x9F\x8D\x8E"}}}})}}
            << QStringList{refused(u"1 行目の「商品名」の値「りんご\\xF0\\x9F\\x8D\\x8E」は Shift-JIS の文字ではない"_s
                                   u"バイト（F0 9F 8D 8E）を含んでいます。"_s,
                                   1, u"100001"_s)}
            << QList<Page>{s2, s3} << false;
    }

    void sentAsIs() {
        QFETCH(CaseLayout, layout);
        QFETCH(QList<DataFile>, files);
        QFETCH(QStringList, said);
        QFETCH(QList<Page>, printed);
        QFETCH(bool, window);
        const batchcases::CaseRun run =
            batchcases::runCase(root_.filePath(u"case"_s + QString::number(++cases_)), preparedHome_, layout, files);
        batchcases::verifyCase(run, said, printed);
        if (QTest::currentTestFailed() || !window)
            return;

        // The window's read (読込) of the same file through the same layout: each refusal said in a message naming the
        // file and its slip named again in the read's last message, and the other slips kept.
        QCOMPARE(layout.kind, CaseLayout::Sample);
        slipwindow::Form1& f = startShown(*printer_);
        dlg::clearShownMessages();
        dlg::queueFileAnswer(run.paths.first());
        f.Command3(4).userClick(); // "データ読込"
        QCOMPARE(testsupport::shownMessageTexts(), batchcases::windowMessages(run.paths.first(), said));
        QCOMPARE(slipmodel::state().ReadSlipCount, printed.size());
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

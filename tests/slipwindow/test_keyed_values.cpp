// Values keyed into the started window on screen (offscreen views), as a clerk keys them with an input method on:
// compositions over the selected text of a box reached with Enter or Tab, in the slip's boxes and in the dialogs, sent
// as an input method sends them (preedit first, with the selection still there, then the commit); full-width digits,
// letters and signs typed, committed or pasted into boxes of numbers, dates and codes, which take their half-width
// forms before the box's width applies, and print so; a keyed value that leaving its box would blank, said and kept;
// Ctrl+Z in a box of the slip, after keys, a replaced value or a commit, and in the number boxes of the window and
// the dialogs; a paste into the page box, taken as the page number it holds or refused whole.
#include "platform/printer/recording_printer.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "printing/sfrm_select_print.h"
#include "program/commands.h"
#include "shown_window.h"
#include "started_window.h"
#include "support/message_shots.h"
#include "support/printed_text.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { PrintSlip = 3, Read = 4, RangePrint = 5 };
enum Path { Typed, Committed, Pasted };
// The number boxes of the window and of the dialogs, with key filters of their own.
enum NumberBox { PageBox, RangeBox, LayoutMargin, FontSize };

// Header-1 boxes of kind 6: the customer, the shipping date, the slip number; detail boxes of a line.
constexpr int kCustomer = 1;
constexpr int kShipDate = 7;
constexpr int kSlipNo = 17;
constexpr int kGoodsCode = 3;
constexpr int kGoodsName = 5;

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
}

// What an input method sends for a composition over the box's selection: the composition shown step by step, then
// its commit. The box's text must stay the model's until the commit.
void compose(ui::TextBox& box, const QStringList& steps, const QString& commit) {
    QLineEdit* edit = editOf(box);
    QVERIFY(edit);
    const QString before = box.text();
    for (const QString& step : steps) {
        QInputMethodEvent preedit(step, {});
        QCoreApplication::sendEvent(edit, &preedit);
        QCOMPARE(box.text(), before);
    }
    QInputMethodEvent done;
    done.setCommitString(commit);
    QCoreApplication::sendEvent(edit, &done);
    QApplication::processEvents();
}

// A key of a keyboard in full-width mode: a character without a key code of its own.
void typeWide(ui::TextBox& box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editOf(box), &key);
    }
}

void paste(ui::TextBox& box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(editOf(box), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestKeyedValues : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    ui::TextBox& head(Form1& f, int box) { return f.Txt_Head1_6(box); }

    // The started window after a read of the sample's slips, the page box reached (which selects its page).
    Form1& startAtThePageBox() {
        Form1& f = startShown(*printer_);
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        f.Text1.setFocus();
        QApplication::processEvents();
        return f;
    }

    // Enter from the box before: the box is reached as a clerk reaches it, its text selected.
    void reachWithEnter(Form1& f, ui::TextBox& before, ui::TextBox& box) {
        before.setFocus();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&box));
        QApplication::processEvents();
        QCOMPARE(editOf(box)->selectedText(), box.text());
    }

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    // Line 1 keyed with the input method on: the quantity and the unit price, reached with Enter (their 0 and 0.00
    // selected), composed in full-width digits and committed; the line is 3 x 250 = 750, on the screen and on paper.
    void compositionsInTheSlip() {
        Form1& f = startShown(*printer_);
        ui::TextBox& name = detail(f, 0, kGoodsName);
        name.setFocus();
        compose(name, {QStringLiteral("p"), QStringLiteral("ぺn")}, QStringLiteral("ぺん"));
        QCOMPARE(name.text(), QStringLiteral("ぺん"));
        reachWithEnter(f, detail(f, 0, 6), detail(f, 0, kQty));
        compose(detail(f, 0, kQty), {QStringLiteral("３")}, QStringLiteral("３"));
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("3"));
        QCOMPARE(editOf(detail(f, 0, kQty))->text(), QStringLiteral("3"));
        reachWithEnter(f, detail(f, 0, kQty), detail(f, 0, kPrice));
        compose(detail(f, 0, kPrice), {QStringLiteral("２"), QStringLiteral("２５"), QStringLiteral("２５０")},
                QStringLiteral("２５０"));
        QCOMPARE(detail(f, 0, kPrice).text(), QStringLiteral("250"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("750"));
        f.pressKey(ui::KeyReturn);
        QCOMPARE(detail(f, 0, kPrice).text(), QStringLiteral("250.00"));
        QCOMPARE(f.Txt_Head2_6(6).text(), QStringLiteral("750"));
        // A composition given up leaves the selected text as it was, shown as the model holds it.
        reachWithEnter(f, detail(f, 0, kQty), detail(f, 0, kPrice));
        QInputMethodEvent preedit(QStringLiteral("９"), {});
        QCoreApplication::sendEvent(editOf(detail(f, 0, kPrice)), &preedit);
        QInputMethodEvent cancel;
        QCoreApplication::sendEvent(editOf(detail(f, 0, kPrice)), &cancel);
        QCOMPARE(editOf(detail(f, 0, kPrice))->text(), QStringLiteral("250.00"));
        QCOMPARE(editOf(detail(f, 0, kPrice))->selectedText(), QStringLiteral("250.00"));

        printer_->clearRecord();
        dlg::clearShownMessages();
        program::commands().Command3_Click(PrintSlip);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QString printed = testsupport::printedText(*printer_);
        for (const QString& value : {QStringLiteral("ぺん"), QStringLiteral("250"), QStringLiteral("750")})
            QVERIFY2(printed.contains(value), qPrintable(value + QStringLiteral(" not in ") + printed));
    }

    // After a read, the customer's box (reached with Enter, its name selected) composed over: the composition
    // replaces the name.
    void compositionOverAReadValue() {
        Form1& f = startShown(*printer_);
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        ui::TextBox& customer = head(f, kCustomer);
        QCOMPARE(customer.text(), QStringLiteral("見本百貨店"));
        customer.setFocus();
        QApplication::processEvents();
        QCOMPARE(editOf(customer)->selectedText(), QStringLiteral("見本百貨店"));
        compose(customer, {QStringLiteral("k"), QStringLiteral("か"), QStringLiteral("かb"), QStringLiteral("かぶ")},
                QStringLiteral("かぶ"));
        QCOMPARE(customer.text(), QStringLiteral("かぶ"));
        QCOMPARE(editOf(customer)->text(), QStringLiteral("かぶ"));
    }

    // The first box of 範囲印刷 and 左 of レイアウト設定, their numbers selected on arrival, composed over in
    // full-width digits: the dialogs take the digits.
    void compositionsInTheDialogs() {
        Form1& f = startAtThePageBox();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(editOf(f.Text1)->selectedText(), f.Text1.text());
        compose(f.Text1, {QStringLiteral("３")}, QStringLiteral("３"));
        QCOMPARE(f.Text1.text(), QStringLiteral("3"));
        QCOMPARE(f.UpDown1.value(), 3);
        printer_->clearRecord();
        QString asked;
        onForm<printing::SFrm_SelectPrint>([&asked](printing::SFrm_SelectPrint& d) {
            d.Text1(0).setFocus();
            QApplication::processEvents();
            QCOMPARE(editOf(d.Text1(0))->selectedText(), d.Text1(0).text());
            compose(d.Text1(0), {QStringLiteral("２")}, QStringLiteral("２"));
            QCOMPARE(d.Text1(0).text(), QStringLiteral("2"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            asked = dlg::shownMessages().value(0).text;
        });
        dlg::clearShownMessages();
        f.Command3(RangePrint).userClick();
        QCOMPARE(asked, QStringLiteral("2 ～ 3 を印刷します。よろしいですか？"));
        QCOMPARE(printer_->finishedJobs().size(), 2);

        QString margin;
        onForm<printing::SFrm_Option_PrtCoord>([&margin](printing::SFrm_Option_PrtCoord& d) {
            d.Txt_Margin(0).setFocus();
            QApplication::processEvents();
            QCOMPARE(editOf(d.Txt_Margin(0))->selectedText(), d.Txt_Margin(0).text());
            compose(d.Txt_Margin(0), {QStringLiteral("１"), QStringLiteral("１２")}, QStringLiteral("１２"));
            margin = d.Txt_Margin(0).text();
            d.Cmd_Cancel.userClick();
        });
        f.MENU2_LayoutSet.userClick();
        QCOMPARE(margin, QStringLiteral("12"));
    }

    // Full-width values of the slip number, a goods code, the unit price and the shipping date, typed in full-width
    // mode, committed by an input method or pasted: the whole value is taken in half-width, and prints so.
    void fullWidthValues_data() {
        QTest::addColumn<int>("path");
        for (const auto& [name, path] : {std::pair{"typed", Typed}, {"committed", Committed}, {"pasted", Pasted}})
            QTest::newRow(name) << int(path);
    }
    void fullWidthValues() {
        QFETCH(int, path);
        Form1& f = startShown(*printer_);
        struct Keyed {
            ui::TextBox* box;
            QString wide;
            QString taken;
            QString left;
        };
        const QList<Keyed> values = {
            {&head(f, kSlipNo), QStringLiteral("２０００１２"), QStringLiteral("200012"), QStringLiteral("200012")},
            {&head(f, kShipDate), QStringLiteral("２０２６／１２／２０"), QStringLiteral("2026/12/20"),
             QStringLiteral("2026/12/20")},
            {&detail(f, 0, kGoodsCode), QStringLiteral("４９０１２３４５６７８９４"), QStringLiteral("4901234567894"),
             QStringLiteral("4901234567894")},
            {&detail(f, 0, kPrice), QStringLiteral("１２３４５６７"), QStringLiteral("1234567"),
             QStringLiteral("1,234,567.00")},
        };
        key(f, detail(f, 0, kGoodsName), QStringLiteral("ぺん"));
        key(f, detail(f, 0, kQty), QStringLiteral("1"));
        const int beeps = ui::app().beepCount();
        for (const Keyed& k : values) {
            k.box->setFocus();
            QApplication::processEvents();
            switch (path) {
            case Typed:
                typeWide(*k.box, k.wide);
                break;
            case Committed:
                compose(*k.box, {k.wide}, k.wide);
                break;
            default:
                paste(*k.box, k.wide);
                break;
            }
            QCOMPARE(k.box->text(), k.taken);
            QCOMPARE(editOf(*k.box)->text(), k.taken);
        }
        QCOMPARE(ui::app().beepCount(), beeps);
        detail(f, 0, kAmount).setFocus();
        for (const Keyed& k : values)
            QCOMPARE(k.box->text(), k.left);
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("1,234,567"));

        printer_->clearRecord();
        dlg::clearShownMessages();
        program::commands().Command3_Click(PrintSlip);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QString printed = testsupport::printedText(*printer_);
        for (const QString& value : {QStringLiteral("200012"), QStringLiteral("4901234567894")})
            QVERIFY2(printed.contains(value), qPrintable(value + QStringLiteral(" not in ") + printed));
        for (const QChar c : printed)
            QVERIFY2(c.unicode() < 0xFF01 || c.unicode() > 0xFF5E, qPrintable(printed));
    }

    // Still too long once half-width: the box takes what fits and beeps.
    void tooLongForTheBox_data() {
        QTest::addColumn<int>("path");
        for (const auto& [name, path] : {std::pair{"typed", Typed}, {"committed", Committed}, {"pasted", Pasted}})
            QTest::newRow(name) << int(path);
    }
    void tooLongForTheBox() {
        QFETCH(int, path);
        Form1& f = startShown(*printer_);
        ui::TextBox& slipNo = head(f, kSlipNo);
        slipNo.setFocus();
        QApplication::processEvents();
        const QString wide = QStringLiteral("１２３４５６７８９０１");
        const int beeps = ui::app().beepCount();
        if (path == Typed)
            typeWide(slipNo, wide);
        else if (path == Committed)
            compose(slipNo, {wide}, wide);
        else
            paste(slipNo, wide);
        QCOMPARE(slipNo.text(), QStringLiteral("1234567890"));
        QVERIFY(ui::app().beepCount() > beeps);
    }

    // Free text pasted wider than its box: the box takes what fits and beeps, as a code's box does.
    void pasteTooWideForTheGoodsName() {
        Form1& f = startShown(*printer_);
        ui::TextBox& goods = detail(f, 0, kGoodsName);
        goods.setFocus();
        QApplication::processEvents();
        const int beeps = ui::app().beepCount();
        paste(goods, QStringLiteral("青森県産ふじりんご大玉詰合せ"));
        QCOMPARE(goods.text(), QStringLiteral("青森県産ふじりんご大玉詰"));
        QVERIFY(ui::app().beepCount() > beeps);
    }

    // Ctrl+Z in a box of the slip undoes the clerk's last edit there (the window's own key, as the clerk presses it):
    // the box's text comes back with its selection, and the line's amount follows it as it follows a keyed value; a
    // second Ctrl+Z takes the undo back.
    void undoInASlipBox_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("undone");
        QTest::addColumn<QString>("amount"); // 金額 once edited
        QTest::newRow("keys in 商品名") << kGoodsName << int(Typed) << QStringLiteral("pen")
                                        << QStringLiteral("ぺんpen") << QStringLiteral("ぺん") << QStringLiteral("0");
        QTest::newRow("0 of 数量 replaced by a key") << kQty << int(Typed) << QStringLiteral("5") << QStringLiteral("5")
                                                     << QStringLiteral("0") << QStringLiteral("500");
        QTest::newRow("0 of 数量 replaced by a commit")
            << kQty << int(Committed) << QStringLiteral("１２") << QStringLiteral("12") << QStringLiteral("0")
            << QStringLiteral("1,200");
    }
    void undoInASlipBox() {
        QFETCH(int, box);
        QFETCH(int, path);
        QFETCH(QString, keys);
        QFETCH(QString, edited);
        QFETCH(QString, undone);
        QFETCH(QString, amount);
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, kGoodsName), QStringLiteral("ぺん"));
        key(f, detail(f, 0, kPrice), QStringLiteral("100"));
        ui::TextBox& target = detail(f, 0, box);
        if (box == kQty) {
            reachWithEnter(f, detail(f, 0, 6), target);
        } else {
            target.setFocus();
            target.setSelStart(int(target.text().size()));
            QApplication::processEvents();
        }
        const int selStart = target.selStart();
        const int selLength = target.selLength();
        const QString amountBefore = detail(f, 0, kAmount).text();
        if (path == Committed)
            compose(target, {keys}, keys);
        else
            QTest::keyClicks(editOf(target), keys);
        QCOMPARE(target.text(), edited);
        QCOMPARE(detail(f, 0, kAmount).text(), box == kQty ? amount : amountBefore);

        QTest::keyClick(editOf(target), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(target.text(), undone);
        QCOMPARE(editOf(target)->text(), undone);
        QCOMPARE(target.selStart(), selStart);
        QCOMPARE(target.selLength(), selLength);
        QCOMPARE(editOf(target)->selectedText(), undone.mid(selStart, selLength));
        QCOMPARE(detail(f, 0, kAmount).text(), amountBefore);

        QTest::keyClick(editOf(target), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(target.text(), edited);
        QCOMPARE(editOf(target)->text(), edited);
        QCOMPARE(detail(f, 0, kAmount).text(), box == kQty ? amount : amountBefore);
    }

    // A paste into the page box is taken as the page number it holds: its digits, full-width ones too, go in as digits
    // where words stand around them ("３ページ"), and the page turns to the number. A paste whose digits are no one
    // page number (two numbers, a sign, a point, a comma or a slash beside them, the input method's ー among them) or
    // that the box cannot hold is refused whole, saying why: the box keeps its page. One of no digit leaves it as it
    // was.
    void pasteIntoThePageBox_data() {
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("said");
        const QString notOne = QStringLiteral(
            "貼り付けた「%1」からは、ページ番号を一つに決められません。\r\nページ番号の数字だけを貼り付けて下さい。");
        QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("2") << 2 << QString();
        QTest::newRow("２") << QStringLiteral("２") << QStringLiteral("2") << 2 << QString();
        QTest::newRow("３ with the line end of a copy")
            << QStringLiteral("３\r\n") << QStringLiteral("3") << 3 << QString();
        QTest::newRow("page ３") << QStringLiteral("page ３") << QStringLiteral("3") << 3 << QString();
        QTest::newRow("３ページ") << QStringLiteral("３ページ") << QStringLiteral("3") << 3 << QString();
        QTest::newRow("第２頁") << QStringLiteral("第２頁") << QStringLiteral("2") << 2 << QString();
        QTest::newRow("no digit") << QStringLiteral("page") << QStringLiteral("1") << 1 << QString();
        QTest::newRow("3/10") << QStringLiteral("3/10") << QStringLiteral("1") << 1
                              << notOne.arg(QStringLiteral("3/10"));
        QTest::newRow("２ー３") << QStringLiteral("２ー３") << QStringLiteral("1") << 1
                                << notOne.arg(QStringLiteral("２ー３"));
        QTest::newRow("ー2, a minus of the input method")
            << QStringLiteral("ー2") << QStringLiteral("1") << 1 << notOne.arg(QStringLiteral("ー2"));
        QTest::newRow("2ー") << QStringLiteral("2ー") << QStringLiteral("1") << 1 << notOne.arg(QStringLiteral("2ー"));
        QTest::newRow("-2") << QStringLiteral("-2") << QStringLiteral("1") << 1 << notOne.arg(QStringLiteral("-2"));
        QTest::newRow("2.5") << QStringLiteral("2.5") << QStringLiteral("1") << 1 << notOne.arg(QStringLiteral("2.5"));
        QTest::newRow("２。") << QStringLiteral("２。") << QStringLiteral("1") << 1
                              << notOne.arg(QStringLiteral("２。"));
        QTest::newRow("1,234") << QStringLiteral("1,234") << QStringLiteral("1") << 1
                               << notOne.arg(QStringLiteral("1,234"));
        QTest::newRow("wider than the box")
            << QStringLiteral("000000002") << QStringLiteral("1") << 1
            << QStringLiteral(
                   "貼り付けた「000000002」は表示ページに入りきりません。\r\n表示ページに入るのは 8 桁までです。");
        QTest::newRow("as wide as the box")
            << QStringLiteral("00000002") << QStringLiteral("00000002") << 2 << QString();
    }
    void pasteIntoThePageBox() {
        QFETCH(QString, copied);
        QFETCH(QString, taken);
        QFETCH(int, page);
        QFETCH(QString, said);
        Form1& f = startAtThePageBox();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(editOf(f.Text1)->selectedText(), f.Text1.text());
        QCOMPARE(f.Text1.text(), QStringLiteral("1"));
        dlg::clearShownMessages();
        if (!said.isEmpty())
            dlg::queueMessageAnswer(dlg::vbOK);
        paste(f.Text1, copied);
        QCOMPARE(f.Text1.text(), taken);
        QCOMPARE(editOf(f.Text1)->text(), taken);
        QCOMPARE(f.UpDown1.value(), page);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, page - 1);
        QCOMPARE(dlg::shownMessages().size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) {
            QCOMPARE(dlg::shownMessages().first().text, said);
            // The box keeps its page, selected for the next paste or key.
            QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&f.Text1));
            QCOMPARE(editOf(f.Text1)->selectedText(), QStringLiteral("1"));
        }
        // Left, the box holds a page: nothing is refused.
        head(f, kCustomer).setFocus();
        QCOMPARE(dlg::shownMessages().size(), said.isEmpty() ? 0 : 1);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, page - 1);
    }

    // Ctrl+Z in the number boxes of the window and the dialogs, whose key filters take digits only: the number reached
    // (selected) and replaced by a 2 comes back selected, and a second Ctrl+Z brings the 2 back.
    void undoInTheNumberBoxes_data() {
        QTest::addColumn<int>("where");
        QTest::newRow("表示ページ") << int(PageBox);
        QTest::newRow("範囲印刷") << int(RangeBox);
        QTest::newRow("レイアウト設定's 左") << int(LayoutMargin);
        QTest::newRow("印刷設定's サイズ") << int(FontSize);
    }
    void undoInTheNumberBoxes() {
        QFETCH(int, where);
        Form1& f = startAtThePageBox();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        bool checked = false;
        const auto undoIn = [&checked](ui::TextBox& box) {
            box.setFocus();
            QApplication::processEvents();
            const QString number = box.text();
            QVERIFY(!number.isEmpty() && number != QStringLiteral("2"));
            QCOMPARE(editOf(box)->selectedText(), number);
            QTest::keyClicks(editOf(box), QStringLiteral("2"));
            QCOMPARE(box.text(), QStringLiteral("2"));
            QTest::keyClick(editOf(box), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box.text(), number);
            QCOMPARE(editOf(box)->text(), number);
            QCOMPARE(editOf(box)->selectedText(), number);
            QTest::keyClick(editOf(box), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box.text(), QStringLiteral("2"));
            QCOMPARE(editOf(box)->text(), QStringLiteral("2"));
            checked = true;
        };
        switch (where) {
        case PageBox:
            undoIn(f.Text1);
            // The page follows the box, as it follows a typed number.
            QCOMPARE(f.UpDown1.value(), 2);
            break;
        case RangeBox:
            onForm<printing::SFrm_SelectPrint>([&](printing::SFrm_SelectPrint& d) {
                undoIn(d.Text1(0));
                d.Cmd_Ret(1).userClick();
            });
            f.Command3(RangePrint).userClick();
            break;
        case LayoutMargin:
            onForm<printing::SFrm_Option_PrtCoord>([&](printing::SFrm_Option_PrtCoord& d) {
                undoIn(d.Txt_Margin(0));
                d.Cmd_Cancel.userClick();
            });
            f.MENU2_LayoutSet.userClick();
            break;
        case FontSize:
            onForm<printing::SFrm_Option_Print>([&](printing::SFrm_Option_Print& d) {
                undoIn(d.Txt_FontSize);
                d.Cmd_Cancel.userClick();
            });
            f.MENU2_PrintSet.userClick();
            break;
        }
        QVERIFY(checked);
    }

    // A keyed value that leaving the box would blank or round is said, with the item and the value, and the box keeps
    // it and the focus; corrected, the box is left as usual.
    void keyedValueLeavingWouldBlank_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keyed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("left");
        QTest::newRow("unit price one digit past its box")
            << kPrice << QStringLiteral("12345678")
            << QStringLiteral("1 行目の「単価」の値「12345678」が欄の桁数を超えています。") << QStringLiteral("250")
            << QStringLiteral("250.00");
        QTest::newRow("quantity no number")
            << kQty << QStringLiteral("3X") << QStringLiteral("1 行目の「数量」の値「3X」は数値ではありません。")
            << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("shipping date no date") << -kShipDate << QStringLiteral("2026/13/45")
                                               << QStringLiteral("「出荷日」の値「2026/13/45」は日付ではありません。")
                                               << QStringLiteral("20261220") << QStringLiteral("2026/12/20");
        QTest::newRow("a time alone is no date")
            << -kShipDate << QStringLiteral("12:30") << QStringLiteral("「出荷日」の値「12:30」は日付ではありません。")
            << QStringLiteral("2026/12/20") << QStringLiteral("2026/12/20");
        // More decimals than the box holds: refused as the data read refuses them, never rounded.
        QTest::newRow("unit price with more decimals than its box")
            << kPrice << QStringLiteral("1.234")
            << QStringLiteral("1 行目の「単価」の値「1.234」が欄の小数桁数を超えています。") << QStringLiteral("1.23")
            << QStringLiteral("1.23");
    }
    void keyedValueLeavingWouldBlank() {
        QFETCH(int, box);
        QFETCH(QString, keyed);
        QFETCH(QString, said);
        QFETCH(QString, corrected);
        QFETCH(QString, left);
        Form1& f = startShown(*printer_);
        ui::TextBox& target = box < 0 ? head(f, -box) : detail(f, 0, box);
        key(f, target, keyed);
        dlg::clearShownMessages();
        // The box as the clerk sees it (one row is enough).
        std::shared_ptr<testsupport::MessageShot> shot;
        if (QTest::currentDataTag() == QByteArrayLiteral("unit price one digit past its box")) {
            dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
            shot = testsupport::shootNextMessageBox(QStringLiteral("keyed-value-too-wide.png"));
        }
        f.pressKey(ui::KeyReturn);
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        if (shot)
            QVERIFY(shot->saved);
        if (said.isEmpty()) {
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            QCOMPARE(target.text(), left);
            return;
        }
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, said + QStringLiteral("\r\n正しい値を入力して下さい。"));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
        QCOMPARE(target.text(), keyed);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&target));
        // Tab does not get past it either.
        f.pressKey(ui::KeyTab);
        QCOMPARE(dlg::shownMessages().size(), 2);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&target));
        QCOMPARE(target.text(), keyed);
        // Corrected, it is left as any box.
        target.setText(QString());
        f.typeText(corrected);
        f.pressKey(ui::KeyReturn);
        QCOMPARE(dlg::shownMessages().size(), 2);
        QVERIFY(f.activeControl() != &target);
        QCOMPARE(target.text(), left);
    }
};

QTEST_MAIN(TestKeyedValues)
#include "test_keyed_values.moc"

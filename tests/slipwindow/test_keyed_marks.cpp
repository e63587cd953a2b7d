// An input method's marks of the minus, the point, the comma and the slash, committed into the boxes of numbers and
// dates of the slip window and of the dialogs as an input method in hiragana mode commits them ("-3.5" as "ー３。５",
// "12/16" as "１２・１６"): read as the keys they stand for, in the slip and in every dialog alike, saved as read; a
// mark that no reading makes sense of where it stands stays in the box and is refused with the box's message, and
// nothing is registered from it.
#include "common/common_setting.h"
#include "layouteditor/sfrm_datalayout.h"
#include "platform/datetime/clock.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "program/commands.h"
#include "shown_window.h"
#include "slipmodel/print_info.h"
#include "started_window.h"
#include "support/print_fixture.h"
#include "support/shown_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kShipDate = 7;
const QString kMarginRange = QStringLiteral("入力可能な数値範囲は -999.99～9999.99 です。");
const QString kSkipRange = QStringLiteral("入力可能な数値範囲は 0～2147483647 です。");
const QString kAgain = QStringLiteral("\r\n正しい値を入力して下さい。");

// A dialog's refusal of a text that is no number, then what the box takes.
QString notNumber(const QString& text, const QString& range) {
    return u'「' + text + QStringLiteral("」は数値ではありません。\r\n") + range;
}

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
}

// The box takes the focus (its text selected), and an input method commits `text` over the selection, as it does
// when Enter ends a composition.
void commitInto(ui::TextBox& box, const QString& text) {
    box.setFocus();
    // A box that selects nothing on arrival (先頭読み飛ばし行数) is selected as Ctrl+A would.
    if (box.selLength() == 0) {
        box.setSelStart(0);
        box.setSelLength(box.text().size());
    }
    QApplication::processEvents();
    QCOMPARE(editOf(box)->selectedText(), box.text());
    QInputMethodEvent composing(text, {});
    QCoreApplication::sendEvent(editOf(box), &composing);
    QInputMethodEvent done;
    done.setCommitString(text);
    QCoreApplication::sendEvent(editOf(box), &done);
    QApplication::processEvents();
    QCOMPARE(editOf(box)->text(), box.text());
}

} // namespace

class TestKeyedMarks : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    // The slip's quantity, unit price and shipping date: the value committed, the box's text then, what leaving it
    // says (nothing, or the box's message naming the value) and what it leaves in the box.
    void slipBoxes_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("left");
        QTest::newRow("unit price 35.5") << kPrice << "３５。５"
                                         << "35.5"
                                         << ""
                                         << "35.50";
        QTest::newRow("unit price -3.5") << kPrice << "ー３。５"
                                         << "-3.5"
                                         << ""
                                         << "-3.50";
        QTest::newRow("unit price ・ point") << kPrice << "３・２５"
                                             << "3.25"
                                             << ""
                                             << "3.25";
        QTest::newRow("unit price full-width mode") << kPrice << "－１２．５"
                                                    << "-12.5"
                                                    << ""
                                                    << "-12.50";
        QTest::newRow("unit price comma") << kPrice << "１、２００。５"
                                          << "1,200.5"
                                          << ""
                                          << "1,200.50";
        QTest::newRow("unit price full-width comma") << kPrice << "２，５００"
                                                     << "2,500"
                                                     << ""
                                                     << "2,500.00";
        QTest::newRow("quantity -2") << kQty << "ー２"
                                     << "-2"
                                     << ""
                                     << "-2";
        QTest::newRow("quantity minus sign") << kQty << "−７"
                                             << "-7"
                                             << ""
                                             << "-7";
        QTest::newRow("quantity hyphen") << kQty << "‐７"
                                         << "-7"
                                         << ""
                                         << "-7";
        QTest::newRow("unit price minus after a digit") << kPrice << "３ー５"
                                                        << "3ー5"
                                                        << "1 行目の「単価」の値「3ー5」は数値ではありません。"
                                                        << "3ー5";
        QTest::newRow("unit price second point") << kPrice << "１。２。３"
                                                 << "1.2。3"
                                                 << "1 行目の「単価」の値「1.2。3」は数値ではありません。"
                                                 << "1.2。3";
        QTest::newRow("quantity point first") << kQty << "。５"
                                              << "。5"
                                              << "1 行目の「数量」の値「。5」は数値ではありません。"
                                              << "。5";
        QTest::newRow("quantity comma first") << kQty << "、５"
                                              << "、5"
                                              << "1 行目の「数量」の値「、5」は数値ではありません。"
                                              << "、5";
        QTest::newRow("ship date 12/16") << -kShipDate << "１２・１６"
                                         << "12/16"
                                         << ""
                                         << "2026/12/16";
        QTest::newRow("ship date full-width slashes") << -kShipDate << "２０２６／１２／２４"
                                                      << "2026/12/24"
                                                      << ""
                                                      << "2026/12/24";
        QTest::newRow("ship date hyphens") << -kShipDate << "２０２６ー１２ー２４"
                                           << "2026-12-24"
                                           << ""
                                           << "2026/12/24";
        QTest::newRow("ship date words") << -kShipDate << "１２月１６日"
                                         << "12月16日"
                                         << ""
                                         << "2026/12/16";
        QTest::newRow("ship date year words") << -kShipDate << "２７年１月５日"
                                              << "27年1月5日"
                                              << ""
                                              << "2027/01/05";
        QTest::newRow("ship date points") << -kShipDate << "１２。１６"
                                          << "12。16"
                                          << "「出荷日」の値「12。16」は日付ではありません。"
                                          << "12。16";
        QTest::newRow("ship date slash first") << -kShipDate << "・１２"
                                               << "・12"
                                               << "「出荷日」の値「・12」は日付ではありません。"
                                               << "・12";
    }
    void slipBoxes() {
        QFETCH(int, box);
        QFETCH(QString, committed);
        QFETCH(QString, taken);
        QFETCH(QString, said);
        QFETCH(QString, left);
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), QStringLiteral("ぺん"));
        ui::TextBox& target = box < 0 ? f.Txt_Head1_6(-box) : detail(f, 0, box);
        commitInto(target, committed);
        QCOMPARE(target.text(), taken);
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), said.isEmpty() ? QStringList() : QStringList{said + kAgain});
        QCOMPARE(target.text(), left);
        QCOMPARE(f.activeControl() == &target, !said.isEmpty());
    }

    // Pasted (Ctrl+V), the marks are read as typed ones: "ー３。５" into 単価 is -3.5, "１２・１６" into 出荷日 is
    // 12/16.
    void pastedMarks() {
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), QStringLiteral("ぺん"));
        const QList<std::pair<ui::TextBox*, QString>> pasted = {
            {&detail(f, 0, kPrice), QStringLiteral("ー３。５")},
            {&f.Txt_Head1_6(kShipDate), QStringLiteral("１２・１６")},
        };
        const QStringList read = {QStringLiteral("-3.5"), QStringLiteral("12/16")};
        for (int i = 0; i < pasted.size(); ++i) {
            ui::TextBox& box = *pasted[i].first;
            box.setFocus();
            QApplication::processEvents();
            QApplication::clipboard()->setText(pasted[i].second);
            QTest::keyClick(editOf(box), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box.text(), read[i]);
        }
        QCOMPARE(detail(f, 0, kPrice).text(), QStringLiteral("-3.50"));
        dlg::clearShownMessages();
        f.pressKey(ui::KeyReturn);
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(f.Txt_Head1_6(kShipDate).text(), QStringLiteral("2026/12/16"));
    }

    // A line keyed with the input method's marks prints as read: -2 x 35.50 = -71.
    void slipPrintsWhatWasRead() {
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), QStringLiteral("ぺん"));
        commitInto(detail(f, 0, kQty), QStringLiteral("ー２"));
        commitInto(detail(f, 0, kPrice), QStringLiteral("３５。５"));
        commitInto(f.Txt_Head1_6(kShipDate), QStringLiteral("１２・１６"));
        f.Txt_Head1_6(kShipDate + 1).setFocus();
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("-71"));
        printer_->clearRecord();
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QCOMPARE(testsupport::shownMessageTexts(), QStringList());
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QString printed;
        for (const RecordingPrinter::PlacedText& t : printer_->finishedJobs().first().pages.first().texts)
            printed += t.text.trimmed();
        for (const QString& value : {QStringLiteral("-2355-71"), QStringLiteral("261216")})
            QVERIFY2(printed.contains(value), qPrintable(value + QStringLiteral(" not in ") + printed));
    }

    // レイアウト設定's 左 and 上: committed, then 登録. A value read is registered; a refused mark is said with the
    // box's message when the box is left, the focus goes back to it, and the click on 登録 registers nothing (the
    // margin stays as the dialog showed it).
    void layoutMargins_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("saved");
        QTest::newRow("left -3.5") << 0 << "ー３。５"
                                   << "-3.5"
                                   << "" << -3.5;
        QTest::newRow("top -6.00 full-width mode") << 1 << "－６．００"
                                                   << "-6.00"
                                                   << "" << -6.0;
        QTest::newRow("top 2.25 with ・") << 1 << "２・２５"
                                          << "2.25"
                                          << "" << 2.25;
        // Refused naming what was typed, then the range the box takes.
        QTest::newRow("left minus after a digit") << 0 << "３ー５"
                                                  << "3ー5" << notNumber("3ー5", kMarginRange) << 0.0;
        QTest::newRow("left point first") << 0 << "。５"
                                          << "。5" << notNumber("。5", kMarginRange) << 0.0;
        QTest::newRow("top comma") << 1 << "１、０"
                                   << "1、0" << notNumber("1、0", kMarginRange) << 0.0;
        QTest::newRow("top 1、5") << 1 << "１、５"
                                  << "1、5" << notNumber("1、5", kMarginRange) << 0.0;
    }
    void layoutMargins() {
        QFETCH(int, box);
        QFETCH(QString, committed);
        QFETCH(QString, taken);
        QFETCH(QString, said);
        QFETCH(double, saved);
        Form1& f = startShown(*printer_);
        printing::PrintPositionTables& positions = printing::state().Positions;
        QString shown;
        QString inBox;
        QStringList messages;
        bool stayedOpen = false;
        onForm<printing::SFrm_Option_PrtCoord>([&](printing::SFrm_Option_PrtCoord& d) {
            shown = d.Txt_Margin(box).text();
            commitInto(d.Txt_Margin(box), committed);
            inBox = d.Txt_Margin(box).text();
            dlg::clearShownMessages();
            d.Cmd_OK.userClick();
            messages = testsupport::shownMessageTexts();
            stayedOpen = d.isShown();
            if (stayedOpen) {
                QCOMPARE(d.activeControl(), static_cast<ui::Control*>(&d.Txt_Margin(box)));
                QCOMPARE(d.Txt_Margin(box).text(), taken);
                d.pressKey(ui::KeyEscape);
            }
        });
        f.MENU2_LayoutSet.userClick();
        QCOMPARE(inBox, taken);
        QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(stayedOpen, !said.isEmpty());
        // A refused value leaves the margin the dialog showed.
        const float margin = box == 0 ? positions.DPrintStateM_X(0, printfixture::EFormatType)
                                      : positions.DPrintStateM_Y(0, printfixture::EFormatType);
        QCOMPARE(margin, said.isEmpty() ? float(saved) : shown.toFloat());
    }

    // レイアウト設定's offset of an item (コード, row 1), left: -1.5 committed is registered; a refused mark is said
    // with the box's message, and the row keeps its offset.
    void itemOffsets_data() {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("saved");
        QTest::newRow("-1.5") << "ー１。５"
                              << "" << -1.5;
        QTest::newRow("minus after a digit")
            << "１ー５" << notNumber("1ー5", QStringLiteral("入力可能な数値範囲は -255.9～255.9 です。")) << 0.0;
    }
    void itemOffsets() {
        QFETCH(QString, committed);
        QFETCH(QString, said);
        QFETCH(double, saved);
        Form1& f = startShown(*printer_);
        QString shown;
        QString row;
        QStringList messages;
        onForm<printing::SFrm_Option_PrtCoord>([&](printing::SFrm_Option_PrtCoord& d) {
            d.Lst_Item.setListIndex(1);
            shown = d.Lst_ItemCoord(0).list(1);
            commitInto(d.Txt_Item(0), committed);
            dlg::clearShownMessages();
            // Another row chosen with the mouse: the box is left first.
            d.Lst_Item.userClick();
            d.Lst_Item.setListIndex(2);
            row = d.Lst_ItemCoord(0).list(1);
            d.Cmd_OK.userClick();
            messages = testsupport::shownMessageTexts();
            if (d.isShown())
                d.pressKey(ui::KeyEscape);
        });
        f.MENU2_LayoutSet.userClick();
        QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(row.trimmed(), said.isEmpty() ? QStringLiteral("-1.5") : shown.trimmed());
        QCOMPARE(printing::state().Positions.DPrintState_X(0, printfixture::EFormatType, 1),
                 said.isEmpty() ? float(saved) : shown.trimmed().toFloat());
    }

    // 印刷設定's サイズ: 10.5 committed is registered as 10.5; a refused mark is said and registers nothing.
    void printFontSize_data() {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<double>("saved");
        QTest::newRow("10.5") << "１０。５"
                              << "10.5"
                              << "" << 10.5;
        QTest::newRow("9.5 with ・") << "９・５"
                                     << "9.5"
                                     << "" << 9.5;
        QTest::newRow("minus") << "ー９"
                               << "ー9"
                               << "「ー9」は数値ではありません。" + kAgain << 0.0;
        QTest::newRow("two points") << "１。２。"
                                    << "1.2。"
                                    << "「1.2。」は数値ではありません。" + kAgain << 0.0;
    }
    void printFontSize() {
        QFETCH(QString, committed);
        QFETCH(QString, taken);
        QFETCH(QString, said);
        QFETCH(double, saved);
        Form1& f = startShown(*printer_);
        // What the data set holds before: what a refused value leaves.
        QString folder;
        common::Fnc_GetDataFolder(folder);
        QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(folder, 0));
        const float before = slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType).FontSize;
        QString inBox;
        QStringList messages;
        bool stayedOpen = false;
        onForm<printing::SFrm_Option_Print>([&](printing::SFrm_Option_Print& d) {
            commitInto(d.Txt_FontSize, committed);
            inBox = d.Txt_FontSize.text();
            dlg::clearShownMessages();
            d.Cmd_OK.userClick();
            messages = testsupport::shownMessageTexts();
            stayedOpen = d.isShown();
            if (stayedOpen) {
                QCOMPARE(d.activeControl(), static_cast<ui::Control*>(&d.Txt_FontSize));
                d.pressKey(ui::KeyEscape);
            }
        });
        f.MENU2_PrintSet.userClick();
        QCOMPARE(inBox, taken);
        QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(stayedOpen, !said.isEmpty());
        // The dialog's close read the data set's settings again.
        QCOMPARE(slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType).FontSize,
                 said.isEmpty() ? float(saved) : before);
    }

    // 先頭読み飛ばし行数 of the data layout editor: the full-width 1 is the 1 that 登録 registers; a minus or a
    // refused mark is refused with the box's message, and nothing is registered.
    void skipCount_data() {
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("saved");
        QTest::newRow("1") << "１"
                           << "1"
                           << "" << 1;
        QTest::newRow("12") << "１２"
                            << "12"
                            << "" << 12;
        QTest::newRow("minus") << "ー１"
                               << "-1" << kSkipRange << 0;
        QTest::newRow("mark after a digit") << "１ー"
                                            << "1ー" << notNumber("1ー", kSkipRange) << 0;
        // A comma that is no thousands comma is named as no number.
        QTest::newRow("comma between single digits") << "１、５"
                                                     << "1,5" << notNumber("1,5", kSkipRange) << 0;
    }
    void skipCount() {
        QFETCH(QString, committed);
        QFETCH(QString, taken);
        QFETCH(QString, said);
        QFETCH(int, saved);
        Form1& f = startShown(*printer_);
        slipmodel::state().LayOutHeader.SkipLines = 0;
        QString inBox;
        QStringList messages;
        bool stayedOpen = false;
        onForm<layouteditor::SFrm_DataLayOut>([&](layouteditor::SFrm_DataLayOut& d) {
            commitInto(d.Txt_SkipCount, committed);
            inBox = d.Txt_SkipCount.text();
            dlg::clearShownMessages();
            d.Cmd_Ret(0).userClick();
            messages = testsupport::shownMessageTexts();
            stayedOpen = d.isShown();
            if (stayedOpen)
                d.Cmd_Ret(1).userClick();
        });
        f.MENU_PrintInfo(2).userClick();
        QCOMPARE(inBox, taken);
        QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(stayedOpen, !said.isEmpty());
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, saved);
    }
};

QTEST_MAIN(TestKeyedMarks)
#include "test_keyed_marks.moc"

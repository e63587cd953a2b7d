// What a clerk selects in a box before typing over it, through the views (offscreen) as the clerk's keys and clicks
// reach them: Ctrl+A selects the whole text of a box of the slip and of a dialog, so that what is typed next replaces
// it; a click that brings the focus into the page box (or a box of the slip) selects its number, as Enter or Tab
// does.
#include "platform/printer/recording_printer.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_option_prtcoord.h"
#include "shown_window.h"
#include "started_window.h"
#include "support/print_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { Read = 4 };

QLineEdit* editOf(ui::TextBox& box) {
    return qobject_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box));
}

// A click into the box, near its left or its right end.
void clickInto(ui::TextBox& box, bool leftEnd) {
    QLineEdit* edit = editOf(box);
    QVERIFY(edit);
    const QPoint point(leftEnd ? 3 : edit->width() - 3, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
}

} // namespace

class TestBoxSelection : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    // 数量 holds 11, the caret between its digits: Ctrl+A, then 501 typed, is 501.
    void ctrlASelectsAllInTheSlip() {
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), QStringLiteral("ぺん"));
        ui::TextBox& qty = detail(f, 0, kQty);
        key(f, qty, QStringLiteral("11"));
        f.pressKey(ui::KeyReturn);
        qty.setFocus();
        QApplication::processEvents();
        qty.setSelStart(1);
        QApplication::processEvents();
        QCOMPARE(editOf(qty)->selectedText(), QString());
        QTest::keyClick(editOf(qty), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(qty.selLength(), 2);
        QCOMPARE(editOf(qty)->selectedText(), QStringLiteral("11"));
        QTest::keyClicks(editOf(qty), QStringLiteral("501"));
        QCOMPARE(qty.text(), QStringLiteral("501"));
        QCOMPARE(editOf(qty)->text(), QStringLiteral("501"));
    }

    // レイアウト設定's 上, the caret at the end of its 0.00: Ctrl+A, then -6.00 typed, is registered as -6.
    void ctrlASelectsAllInADialog() {
        Form1& f = startShown(*printer_);
        QString selected;
        QString typed;
        onForm<printing::SFrm_Option_PrtCoord>([&](printing::SFrm_Option_PrtCoord& d) {
            ui::TextBox& top = d.Txt_Margin(1);
            top.setFocus();
            QApplication::processEvents();
            top.setSelStart(top.text().size());
            QApplication::processEvents();
            if (editOf(top)->selectedText().isEmpty()) {
                QTest::keyClick(editOf(top), Qt::Key_A, Qt::ControlModifier);
                selected = editOf(top)->selectedText();
                QTest::keyClicks(editOf(top), QStringLiteral("-6.00"));
                typed = top.text();
                dlg::clearShownMessages();
                d.Cmd_OK.userClick();
            }
            if (d.isShown())
                d.unload();
        });
        f.MENU2_LayoutSet.userClick();
        QCOMPARE(selected, QStringLiteral("0.00"));
        QCOMPARE(typed, QStringLiteral("-6.00"));
        QCOMPARE(dlg::shownMessages().size(), 0);
        QCOMPARE(printing::state().Positions.DPrintStateM_Y(0, printfixture::EFormatType), -6.0f);
    }

    // A click into 数量 from another box selects its number as Enter does: 7 typed replaces it.
    void clickIntoASlipBoxSelectsItsNumber() {
        Form1& f = startShown(*printer_);
        key(f, detail(f, 0, 5), QStringLiteral("ぺん"));
        ui::TextBox& qty = detail(f, 0, kQty);
        key(f, qty, QStringLiteral("11"));
        f.pressKey(ui::KeyReturn);
        QApplication::processEvents();
        clickInto(qty, false);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&qty));
        QCOMPARE(editOf(qty)->selectedText(), QStringLiteral("11"));
        QTest::keyClicks(editOf(qty), QStringLiteral("7"));
        QCOMPARE(qty.text(), QStringLiteral("7"));
    }

    // After a read of three slips the page box shows 1; a click into it selects the 1, and 3 typed goes to page 3.
    void clickIntoThePageBoxSelectsItsNumber() {
        Form1& f = startShown(*printer_);
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        f.Txt_Head1_6(1).setFocus();
        QApplication::processEvents();
        QCOMPARE(f.Text1.text(), QStringLiteral("1"));
        clickInto(f.Text1, false);
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&f.Text1));
        QCOMPARE(editOf(f.Text1)->selectedText(), QStringLiteral("1"));
        QCOMPARE(f.Text1.selLength(), 1);
        QTest::keyClicks(editOf(f.Text1), QStringLiteral("3"));
        QCOMPARE(f.Text1.text(), QStringLiteral("3"));
        QCOMPARE(f.UpDown1.value(), 3);
        // A second click, into the box that has the focus already, puts the caret where it is clicked.
        clickInto(f.Text1, true);
        QCOMPARE(editOf(f.Text1)->selectedText(), QString());
    }
};

QTEST_MAIN(TestBoxSelection)
#include "test_box_selection.moc"

// A paste into the slip on a real X server (Xvfb with Qt's xcb platform), started as the program starts it in a
// temporary program folder: text that another program copied (a spreadsheet's row with its tabs, a cell of two
// lines, a plain cell, each with the line end a spreadsheet copies) is pasted into 商品名 with Ctrl+V typed through the
// XTest extension, and taken from the X server's clipboard. The box keeps the whole text, the widget shows the box's
// text, and leaving the box refuses a tab or a line break with the data file's words, the value staying in the box
// with the focus; a plain cell is taken without its row's line end.
#include "support/x_clipboard.h"
#include "support/x_keyboard.h"
#include "support/xvfb_server.h"
#include "xcb_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace slipwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

// The boxes of one kind-6 detail line, and the goods name among them.
constexpr int kPerLine = 14;
constexpr int kGoodsName = 5;

} // namespace

class TestPasteXcb : public QObject {
    Q_OBJECT

    xcbwindow::StartedWindow window_;
    testsupport::XKeyboard keyboard_;
    Form1* form_ = nullptr;
    ui::qt::FormView* view_ = nullptr;
    int line_ = 0; // each row pastes into a line of its own

    ui::TextBox& goodsName(int line) { return form_->Txt_MeisaiData6(line * kPerLine + kGoodsName); }

private slots:
    void initTestCase() {
        const QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        window_.start();
        form_ = window_.form;
        view_ = window_.view;
    }

    void cleanupTestCase() { window_.end(); }

    void pasteFromAnotherProgram_data() {
        QTest::addColumn<QString>("copied"); // what the other program holds on the clipboard
        QTest::addColumn<QString>("inBox");  // what the box holds once pasted
        QTest::addColumn<QString>("said");   // what leaving the box says; empty: taken
        QTest::newRow("a spreadsheet's row")
            << QStringLiteral("ぶどう\t3\t450\n") << QStringLiteral("ぶどう\t3\t450")
            << QStringLiteral("「商品名」の値「ぶどう\\t3\\t450」はタブ（0x09）を含んでいます。");
        QTest::newRow("a cell of two lines")
            << QStringLiteral("\"りんご\nふじ\"\n") << QStringLiteral("\"りんご\nふじ\"")
            << QStringLiteral("「商品名」の値「\"りんご\\nふじ\"」は改行（0x0A）を含んでいます。");
        QTest::newRow("a cell of two lines copied with CR LF")
            << QStringLiteral("\"りんご\r\nふじ\"\r\n") << QStringLiteral("\"りんご\r\nふじ\"")
            << QStringLiteral("「商品名」の値「\"りんご\\r\\nふじ\"」は改行（0x0D）を含んでいます。");
        QTest::newRow("a plain cell") << QStringLiteral("ぶどう\r\n") << QStringLiteral("ぶどう") << QString();
    }
    void pasteFromAnotherProgram() {
        QFETCH(QString, copied);
        QFETCH(QString, inBox);
        QFETCH(QString, said);
        ui::TextBox& box = goodsName(line_++);
        box.setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view_->widgetOf(box), 10000);

        testsupport::XClipboardOwner spreadsheet;
        const QString owned = spreadsheet.own(copied);
        QVERIFY2(owned.isEmpty(), qPrintable(owned));
        QVERIFY(keyboard_.chord(testsupport::keysym::ControlL, 'v'));
        QTRY_COMPARE_WITH_TIMEOUT(box.text(), inBox, 10000);
        QVERIFY(spreadsheet.answered() > 0);
        // The widget shows the box's text, nothing of it dropped.
        auto* edit = qobject_cast<QLineEdit*>(view_->widgetOf(box));
        QVERIFY(edit);
        QCOMPARE(edit->text(), inBox);

        // Leaving the box with Enter.
        dlg::clearShownMessages();
        if (!said.isEmpty())
            dlg::queueMessageAnswer(dlg::vbOK);
        QVERIFY(keyboard_.tap(testsupport::keysym::Return));
        if (said.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(form_->activeControl() != &box, 10000);
            QCOMPARE(dlg::shownMessages().size(), 0);
            QCOMPARE(box.text(), inBox);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(dlg::shownMessages().size(), 1, 10000);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("%1 行目の").arg(line_) + said + QStringLiteral("\r\n正しい値を入力して下さい。"));
        QCOMPARE(box.text(), inBox);
        QCOMPARE(form_->activeControl(), static_cast<ui::Control*>(&box));
        QCOMPARE(edit->text(), inBox);
        // Put right by the clerk, the box is left as any other.
        box.setText(QString());
        QVERIFY(keyboard_.tap(testsupport::keysym::Return));
        QTRY_VERIFY_WITH_TIMEOUT(form_->activeControl() != &box, 10000);
        QCOMPARE(dlg::shownMessages().size(), 1);
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestPasteXcb>(argc, argv, "test_paste_xcb");
}

#include "test_paste_xcb.moc"

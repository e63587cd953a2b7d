// Ctrl+Z after the program wrote into a box, on a real X server (Xvfb with Qt's xcb platform), every key and click sent
// through the X server itself (the XTest extension) to the started window, as a clerk makes them: the sample read, the
// first slip's 数量 changed from 10 to 3, the spinner's arrow clicked to the second slip (whose 数量 is 3), 数量
// clicked and Ctrl+Z pressed: the second slip stays 3 x 450 = 1,350 with its totals and prints so. A 摘要 keyed and
// erased, then 新規 (はい): Ctrl+Z in the new slip's 摘要 brings nothing back, and the new slip prints without it.
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/view_support.h"
#include "platform/ui/qt/views.h"
#include "slipwindow/shown_window.h"
#include "slipwindow/started_window.h"
#include "support/x_keyboard.h"
#include "support/x_mouse.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
namespace keysym = testsupport::keysym;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kRead = 4;
constexpr int kGoodsName = 5;
constexpr int kRemark = 0;
constexpr int kTotalQty = 5;
constexpr int kTotalAmount = 6;
constexpr xcb_keysym_t kAlt = 0xffe9; // Alt_L

// Sees a key released in a widget before the widget does.
class ReleaseWatch : public QObject {
public:
    ReleaseWatch(QWidget* widget, int key)
        : key_(key) {
        widget->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == key_)
            seen = true;
        return false;
    }

private:
    int key_;
};

// What a job printed, its texts one after the other: the form prints character by character.
QString printedText(const RecordingPrinter::Job& job) {
    QString printed;
    for (const RecordingPrinter::PlacedText& t : job.pages.first().texts)
        printed += t.text.trimmed();
    return printed;
}

} // namespace

class TestUndoSequencesXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    testsupport::XKeyboard keyboard_;
    testsupport::XMouse mouse_;
    RecordingPrinter* printer_ = nullptr;

    Form1& shownActive() {
        Form1& f = startShown(*printer_);
        platform::ui::qt::FormView& view = viewOf(f);
        view.activate();
        if (!QTest::qWaitForWindowActive(&view, 30000))
            qFatal("the window is not active");
        QApplication::processEvents();
        printer_->clearRecord();
        dlg::clearShownMessages();
        return f;
    }

    QLineEdit* editOf(Form1& f, const ui::TextBox& box) { return qobject_cast<QLineEdit*>(viewOf(f).widgetOf(box)); }

    bool focusOn(Form1& f, const ui::Control& box) {
        return f.activeControl() == &box && QApplication::focusWidget() == viewOf(f).widgetOf(box);
    }

    QPoint centreOf(QWidget* widget) {
        if (!widget || !widget->isVisible())
            qFatal("no widget on the screen");
        return widget->mapToGlobal(widget->rect().center());
    }

    // A click into the box, and the focus of the model and of the X server there.
    void clickInto(Form1& f, ui::TextBox& box) {
        mouse_.clicks(centreOf(viewOf(f).widgetOf(box)), {0});
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, box), 10000);
    }

    // The clerk's new value for the box: clicked into, its text selected with Ctrl+A, the keys.
    void keyOver(Form1& f, ui::TextBox& box, const QString& keys) {
        clickInto(f, box);
        QVERIFY(keyboard_.chord(keysym::ControlL, 'a'));
        if (keys.isEmpty())
            QVERIFY(keyboard_.tap(keysym::BackSpace));
        else
            QVERIFY(keyboard_.type(keys));
        QTRY_COMPARE_WITH_TIMEOUT(box.text(), keys, 10000);
    }

    // Ctrl+Z in the box with the focus, and what it did: the keys come in order, so once a Shift tapped after it has
    // reached the box's widget, so has the undo.
    void undoKeys(Form1& f, const ui::TextBox& box) {
        ReleaseWatch shift(viewOf(f).widgetOf(box), Qt::Key_Shift);
        QVERIFY(keyboard_.chord(keysym::ControlL, 'z'));
        QVERIFY(keyboard_.tap(keysym::ShiftL));
        QTRY_VERIFY_WITH_TIMEOUT(shift.seen, 10000);
        QApplication::processEvents();
    }

    // Alt+P, and the job it printed.
    QString printWithAltP() {
        const qsizetype jobs = printer_->finishedJobs().size();
        if (!keyboard_.chord(kAlt, 'p'))
            return u"(no key)"_s;
        if (!QTest::qWaitFor([&] { return printer_->finishedJobs().size() == jobs + 1; }, 30000))
            return u"(nothing printed)"_s;
        QApplication::processEvents();
        return printedText(printer_->finishedJobs().last());
    }

private slots:
    void initTestCase() {
        QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = mouse_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        printer_ = useScreenAndPrinter();
    }

    void cleanupTestCase() { dropScreenAndPrinter(); }

    void init() { home_.make(); }

    void cleanup() {
        if (form1().isLoaded())
            form1().unload(ui::UnloadFromCode);
        takeQuitRequest();
        home_.drop();
    }

    void undoAfterAPageTurn() {
        Form1& f = shownActive();
        dlg::queueFileAnswer(sample(u"data/sample-slips.csv"_s));
        f.Command3(kRead).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        ui::TextBox& qty = detail(f, 0, kQty);
        QCOMPARE(qty.text(), u"10"_s);
        keyOver(f, qty, u"3"_s);
        QTRY_COMPARE_WITH_TIMEOUT(detail(f, 0, kAmount).text(), u"360"_s, 10000);

        auto* spinner = dynamic_cast<platform::ui::qt::UpDownView*>(viewOf(f).widgetOf(f.UpDown1));
        QVERIFY(spinner);
        mouse_.clicks(centreOf(spinner->up), {0});
        QTRY_COMPARE_WITH_TIMEOUT(slipmodel::state().ReadSlipNowNo, 1, 10000);
        QCOMPARE(qty.text(), u"3"_s);
        QCOMPARE(detail(f, 0, kPrice).text(), u"450.00"_s);

        clickInto(f, qty);
        undoKeys(f, qty);
        QCOMPARE(qty.text(), u"3"_s);
        QCOMPARE(editOf(f, qty)->text(), u"3"_s);
        QCOMPARE(detail(f, 0, kAmount).text(), u"1,350"_s);
        QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), u"13"_s);
        QCOMPARE(f.Txt_Head2_6(kTotalAmount).text(), u"3,450"_s);

        const QString printed = printWithAltP();
        QVERIFY2(printed.contains(u"34501350"_s), qPrintable(printed));
        QVERIFY2(!printed.contains(u"4500"_s), qPrintable(printed));
        QVERIFY2(printed.contains(u"3450"_s), qPrintable(printed));
    }

    void undoAfterANewSlip() {
        Form1& f = shownActive();
        ui::TextBox& remark = f.Txt_Head2_6(kRemark);
        keyOver(f, remark, u"URGENT"_s);
        QVERIFY(keyboard_.tap(keysym::Tab));
        QTRY_VERIFY_WITH_TIMEOUT(!focusOn(f, remark), 10000);
        keyOver(f, remark, QString());

        // 新規, and はい on its question.
        QTimer yes;
        yes.setInterval(20);
        QObject::connect(&yes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
            if (!box || !box->isVisible())
                return;
            yes.stop();
            keyboard_.tap('y');
        });
        yes.start();
        QVERIFY(keyboard_.chord(kAlt, 'n'));
        QTRY_VERIFY_WITH_TIMEOUT(!yes.isActive(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(dlg::shownMessages().size(), 1, 10000);
        QCOMPARE(dlg::shownMessages().first().answer, int(dlg::vbYes));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);

        // A line of the new slip keyed, then Ctrl+Z in its 摘要.
        keyOver(f, detail(f, 0, kGoodsName), u"PEN"_s);
        keyOver(f, detail(f, 0, kQty), u"2"_s);
        keyOver(f, detail(f, 0, kPrice), u"300"_s);
        clickInto(f, remark);
        undoKeys(f, remark);
        QCOMPARE(remark.text(), QString());
        QCOMPARE(editOf(f, remark)->text(), QString());

        const QString printed = printWithAltP();
        QVERIFY2(printed.contains(u"PEN"_s), qPrintable(printed));
        QVERIFY2(!printed.contains(u"URGENT"_s), qPrintable(printed));
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestUndoSequencesXcb>(argc, argv, "test_undo_sequences_xcb", "1920x1080x24");
}

#include "test_undo_sequences_xcb.moc"

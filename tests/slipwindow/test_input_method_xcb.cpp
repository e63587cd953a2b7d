// The slip window with a real Japanese input method: ibus with the anthy engine on the test's own Xvfb and D-Bus
// session, the window an ibus client (QT_IM_MODULE=ibus), keys typed through the X server (XTest) and turned into
// compositions and commits by the input method, as a clerk types with the input method on in hiragana. Line 1 of a
// kind-6 slip is keyed as a clerk keys it: the goods name, then the quantity and the unit price reached with Enter,
// which selects their 0 and 0.00; every character committed reaches the box and the slip, and the slip prints what
// was keyed. The window as the X server shows it is saved as input-method-xcb.png in the build folder.
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "program/commands.h"
#include "shown_window.h"
#include "started_window.h"
#include "support/ibus_session.h"
#include "support/x_keyboard.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
namespace keysym = testsupport::keysym;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kGoodsName = 5;
// The footer boxes of the quantity total and the amount total of kind 6 (after the five boxes of the remark).
constexpr int kTotalQty = 5;
constexpr int kTotalAmount = 6;

QString nameOf(const ui::Control* c) {
    if (!c)
        return QStringLiteral("(none)");
    return c->isArrayElement() ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
}

// The input method's events as the widgets receive them: the composition shown last, and every event in order for
// the message of a failure.
class InputMethodWatch : public QObject {
public:
    QString preedit;
    QStringList events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
            const auto* im = static_cast<QInputMethodEvent*>(event);
            preedit = im->preeditString();
            events << QStringLiteral("preedit '%1' commit '%2'").arg(im->preeditString(), im->commitString());
        }
        return false;
    }
};

} // namespace

class TestInputMethodXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    testsupport::XKeyboard keyboard_;
    RecordingPrinter* printer_ = nullptr;
    InputMethodWatch watch_;

    QString focused() const { return nameOf(form1().activeControl()); }
    QString said() const { return watch_.events.join(QStringLiteral(" / ")); }

    QLineEdit* editOf(ui::TextBox& box) { return static_cast<QLineEdit*>(viewOf(form1()).widgetOf(box)); }

    // Enter `times` times, each time waiting until the focus moved on, and where it ended.
    void enter(int times, ui::TextBox& expected) {
        for (int i = 0; i < times; ++i) {
            const ui::Control* before = form1().activeControl();
            QVERIFY(keyboard_.tap(keysym::Return));
            QTRY_VERIFY2_WITH_TIMEOUT(form1().activeControl() != before,
                                      qPrintable(QStringLiteral("the focus stayed on ") + nameOf(before)), 10000);
        }
        QCOMPARE(focused(), nameOf(&expected));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editOf(expected), 10000);
    }

    // Types ASCII keys that the input method composes, and waits until it shows the composition.
    void compose(const QString& keys, const QString& composition) {
        QVERIFY(keyboard_.type(keys));
        QTRY_VERIFY2_WITH_TIMEOUT(watch_.preedit == composition, qPrintable(said()), 10000);
    }

    // Enter ends the composition with its commit; the box then holds `text`, in the model and on the screen.
    void commit(ui::TextBox& box, const QString& text) {
        const ui::Control* before = form1().activeControl();
        QVERIFY(keyboard_.tap(keysym::Return));
        QTRY_VERIFY2_WITH_TIMEOUT(box.text() == text, qPrintable(box.text() + QStringLiteral(": ") + said()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(editOf(box)->text(), text, 10000);
        // The input method took the Enter: the focus stays.
        QCOMPARE(form1().activeControl(), before);
    }

private slots:
    void initTestCase() {
        const QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        printer_ = useScreenAndPrinter();
        qApp->installEventFilter(&watch_);
    }

    void cleanupTestCase() {
        qApp->removeEventFilter(&watch_);
        dropScreenAndPrinter();
    }

    void init() { home_.make(); }

    void cleanup() {
        if (form1().isLoaded())
            form1().unload(ui::UnloadFromCode);
        home_.drop();
    }

    void keyLineOneInHiragana() {
        Form1& f = startShown(*printer_);
        ui::qt::FormView& view = viewOf(f);
        view.activate();
        QVERIFY(QTest::qWaitForWindowActive(&view, 30000));
        ui::TextBox& name = detail(f, 0, kGoodsName);
        ui::TextBox& qty = detail(f, 0, kQty);
        ui::TextBox& price = detail(f, 0, kPrice);
        name.setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editOf(name), 10000);

        // The input method on (its on/off key), in hiragana: "pen" composes ぺn, Enter commits ぺん.
        QVERIFY(keyboard_.chord(keysym::ControlL, 'j'));
        compose(QStringLiteral("pen"), QStringLiteral("ぺn"));
        if (QTest::currentTestFailed())
            return;
        commit(name, QStringLiteral("ぺん"));
        if (QTest::currentTestFailed())
            return;

        // Enter twice to the quantity, which Enter selects; its first key composes over the selection, the box and
        // the model keeping the 0 until the commit replaces it.
        enter(2, qty);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editOf(qty)->selectedText(), QStringLiteral("0"));
        compose(QStringLiteral("3"), QStringLiteral("３"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(qty.text(), QStringLiteral("0"));
        commit(qty, QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return;

        enter(1, price);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(editOf(price)->selectedText(), QStringLiteral("0.00"));
        compose(QStringLiteral("250"), QStringLiteral("２５０"));
        if (QTest::currentTestFailed())
            return;
        commit(price, QStringLiteral("250"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("750"));
        enter(1, detail(f, 0, kAmount));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(price.text(), QStringLiteral("250.00"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("750"));
        QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), QStringLiteral("3"));
        QCOMPARE(f.Txt_Head2_6(kTotalAmount).text(), QStringLiteral("750"));
        // Every box of the line shows what the model holds.
        for (int box = 1; box < kPerLine; ++box) {
            ui::TextBox& b = detail(f, 0, box);
            if (QLineEdit* edit = editOf(b))
                QCOMPARE(edit->text(), b.text());
        }

        QApplication::processEvents();
        const QString folder = QStringLiteral(QUILLORY_BUILD_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(view.screen()->grabWindow(view.winId()).save(folder + QStringLiteral("/input-method-xcb.png")));

        // The slip prints what was keyed.
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        QCOMPARE(jobs.size(), 1);
        // The form prints character by character: the name, then quantity, unit price and amount side by side.
        QString printed;
        for (const RecordingPrinter::PlacedText& t : jobs.first().pages.first().texts)
            printed += t.text.trimmed();
        for (const QString& value : {QStringLiteral("ぺん"), QStringLiteral("3250750")})
            QVERIFY2(printed.contains(value), qPrintable(value + QStringLiteral(" not in ") + printed));
    }
};

int main(int argc, char* argv[]) {
    testsupport::XvfbServer server;
    if (!server.startForXcb("test_input_method_xcb"))
        return 1;
    testsupport::IbusSession ibus;
    const QString error = ibus.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "test_input_method_xcb: %s\n", qPrintable(error));
        return 1;
    }
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "test_input_method_xcb: the xcb platform did not load\n");
        return 1;
    }
    TestInputMethodXcb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_input_method_xcb.moc"

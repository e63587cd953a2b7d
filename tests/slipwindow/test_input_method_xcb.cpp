// The slip window with a real Japanese input method: ibus with the anthy engine on the test's own Xvfb and D-Bus
// session, the window an ibus client (QT_IM_MODULE=ibus), keys typed through the X server (XTest) and turned into
// compositions and commits by the input method, as a clerk types with the input method on in hiragana. Line 1 of a
// kind-6 slip is keyed as a clerk keys it: the goods name, then the quantity and the unit price reached with Enter,
// which selects their 0 and 0.00; every character committed reaches the box and the slip, and the slip prints what
// was keyed. Numbers and dates are keyed in hiragana mode into the slip and into the dialogs (レイアウト設定,
// 印刷設定, 読込データ設定), their minus, point and slash composed as ー, 。 and ・, and saved and printed as keyed.
// A command key pressed while a composition is pending (Alt+P, Alt+X, Alt+N) acts on the composition committed into
// its box, as a click does; a click into a number box holding 0 selects it, so that the digit typed next replaces it.
// Ctrl+Z after a commit undoes it, the 0 it replaced back.
// The windows as the X server shows them are saved as input-method-*.png in the build folder's screenshots.
#include "common/common_setting.h"
#include "layouteditor/sfrm_datalayout.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "printing/printing_state.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "program/commands.h"
#include "shown_window.h"
#include "slipmodel/print_info.h"
#include "started_window.h"
#include "support/ibus_session.h"
#include "support/print_fixture.h"
#include "support/x_keyboard.h"
#include "support/x_mouse.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>
#include <functional>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
namespace keysym = testsupport::keysym;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kGoodsName = 5;
constexpr int kShipDate = 7;
// The first box of the footer's remark (摘要).
constexpr int kRemark = 0;
constexpr xcb_keysym_t kAlt = 0xffe9; // Alt_L
// The footer boxes of the quantity total and the amount total of kind 6 (after the five boxes of the remark).
constexpr int kTotalQty = 5;
constexpr int kTotalAmount = 6;

QString nameOf(const ui::Control* c) {
    if (!c)
        return QStringLiteral("(none)");
    return c->isArrayElement() ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
}

// The input method's events as the widgets receive them: the composition shown last, and every event in order for
// the message of a failure; and how many mouse buttons came up over a widget.
class InputMethodWatch : public QObject {
public:
    QString preedit;
    QStringList events;
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            ++releases;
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
    testsupport::XMouse mouse_;
    RecordingPrinter* printer_ = nullptr;
    InputMethodWatch watch_;

    // Every text of the slip printed last, trimmed and joined in print order.
    QString printedText() const {
        QString printed;
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        for (const RecordingPrinter::PlacedText& t :
             jobs.isEmpty() ? QList<RecordingPrinter::PlacedText>() : jobs.last().pages.first().texts)
            printed += t.text.trimmed();
        return printed;
    }

    QString focused() const { return nameOf(form1().activeControl()); }
    QString said() const { return watch_.events.join(QStringLiteral(" / ")); }

    QLineEdit* editOf(ui::TextBox& box) { return static_cast<QLineEdit*>(viewOf(box.form()).widgetOf(box)); }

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
        const ui::Control* before = box.form().activeControl();
        QVERIFY(keyboard_.tap(keysym::Return));
        QTRY_VERIFY2_WITH_TIMEOUT(box.text() == text,
                                  qPrintable(box.text() + QStringLiteral(" in ") + nameOf(&box) +
                                             QStringLiteral(" of ") + box.form().name() + QStringLiteral(": ") +
                                             said()),
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(editOf(box)->text(), text, 10000);
        // The input method took the Enter: the focus stays.
        QCOMPARE(box.form().activeControl(), before);
    }

    // The input method in hiragana, whatever an earlier test left it in: a digit typed into the box (which has the
    // focus, its text selected) is either composed, or it goes in and the input method is off; BackSpace takes it
    // back either way, and the on/off key turns an input method that was off on.
    void hiraganaIn(ui::TextBox& box) {
        const QString before = box.text();
        QVERIFY(keyboard_.type(QStringLiteral("1")));
        QTRY_VERIFY2_WITH_TIMEOUT(watch_.preedit == QStringLiteral("１") || box.text() != before, qPrintable(said()),
                                  10000);
        const bool on = watch_.preedit == QStringLiteral("１");
        QVERIFY(keyboard_.tap(keysym::BackSpace));
        if (on) {
            QTRY_VERIFY_WITH_TIMEOUT(watch_.preedit.isEmpty(), 10000);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(box.text(), QString(), 10000);
        QVERIFY(keyboard_.chord(keysym::ControlL, 'j'));
    }

    // The window started and shown, the active window of the X server (a failure is the test's).
    Form1& startActive() {
        Form1& f = startShown(*printer_);
        ui::qt::FormView& view = viewOf(f);
        view.activate();
        if (!QTest::qWaitForWindowActive(&view, 30000))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        return f;
    }

    // The box takes the focus, on the screen too, with the input method in hiragana.
    void hiraganaAt(ui::TextBox& box) {
        box.setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editOf(box), 10000);
        hiraganaIn(box);
    }

    // The box takes the focus, on the screen too; `keys` typed compose `composition`, which Enter commits: the box then
    // holds `text`.
    void typeInto(ui::TextBox& box, const QString& keys, const QString& composition, const QString& text) {
        box.setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editOf(box), 10000);
        // A box that selects nothing on arrival (先頭読み飛ばし行数) is selected with Ctrl+A, as the clerk does.
        if (box.selLength() < box.text().size()) {
            QVERIFY(keyboard_.chord(keysym::ControlL, 'a'));
            QTRY_COMPARE_WITH_TIMEOUT(editOf(box)->selectedText(), box.text(), 10000);
        }
        compose(keys, composition);
        if (QTest::currentTestFailed())
            return;
        commit(box, text);
    }

    // The window as the X server shows it, into the build's screenshots folder.
    void shoot(ui::Form& form, const QString& name) {
        QApplication::processEvents();
        const QString folder = QStringLiteral(QUILLORY_BUILD_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        ui::qt::FormView& view = viewOf(form);
        QVERIFY(view.screen()->grabWindow(view.winId()).save(folder + u'/' + name));
    }

    // Runs `act` on the dialog F once it is shown and active, opened by `open`; whatever `act` leaves, the dialog is
    // closed afterwards, so that a failure inside cannot leave its modal loop running.
    template <class F>
    void inDialog(const std::function<void()>& open, const std::function<void(F&)>& act) {
        bool ran = false;
        onForm<F>([&](F& d) {
            ran = true;
            if (QTest::qWaitForWindowActive(&viewOf(d), 30000))
                act(d);
            else
                QFAIL("the dialog did not become active");
            if (d.isShown())
                d.unload();
        });
        open();
        QVERIFY2(ran, qPrintable(dlg::shownMessages().value(0).text));
    }

private slots:
    void initTestCase() {
        QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = mouse_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        printer_ = useScreenAndPrinter();
        qApp->installEventFilter(&watch_);
    }

    void cleanupTestCase() {
        qApp->removeEventFilter(&watch_);
        dropScreenAndPrinter();
    }

    void init() {
        home_.make();
        watch_.preedit.clear();
        watch_.events.clear();
    }

    // The window is dropped with the rest of the process's state, not unloaded: its unload ends the program's event
    // loop, and every modal dialog of a later test function would then end as soon as it opened.
    void cleanup() { home_.drop(); }

    void keyLineOneInHiragana() {
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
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

        shoot(f, QStringLiteral("input-method-xcb.png"));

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

    // With the input method on, 数量's 0 replaced by a commit (7 at 300 is 2,100), then Ctrl+Z: the 0 comes back
    // selected, and the line's amount with it; Ctrl+Z again brings the 7 back.
    void undoACommit() {
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
        key(f, detail(f, 0, kGoodsName), u"ぺん"_s);
        key(f, detail(f, 0, kPrice), u"300"_s);
        ui::TextBox& qty = detail(f, 0, kQty);
        ui::TextBox& amount = detail(f, 0, kAmount);
        hiraganaAt(f.Txt_Head2_6(kRemark));
        if (QTest::currentTestFailed())
            return;
        const QString amountBefore = amount.text();
        typeInto(qty, u"7"_s, u"７"_s, u"7"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(amount.text(), u"2,100"_s);
        QVERIFY(keyboard_.chord(keysym::ControlL, 'z'));
        QTRY_COMPARE_WITH_TIMEOUT(qty.text(), u"0"_s, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(editOf(qty)->text(), u"0"_s, 10000);
        QCOMPARE(editOf(qty)->selectedText(), u"0"_s);
        QCOMPARE(amount.text(), amountBefore);
        QVERIFY(keyboard_.chord(keysym::ControlL, 'z'));
        QTRY_COMPARE_WITH_TIMEOUT(qty.text(), u"7"_s, 10000);
        QCOMPARE(amount.text(), u"2,100"_s);
        QTRY_COMPARE_WITH_TIMEOUT(editOf(qty)->text(), u"7"_s, 10000);
    }

    void commandKeyCommitsTheComposition_data() {
        QTest::addColumn<QString>("box");         // 単価, 数量 or 摘要 of line 1
        QTest::addColumn<QString>("keys");        // typed in hiragana mode
        QTest::addColumn<QString>("composition"); // what the input method composes of them
        QTest::addColumn<int>("command");         // the letter pressed with Alt
        QTest::addColumn<QString>("kept");        // the box's text afterwards
        QTest::addColumn<QString>("printed");     // what the print shows of the box; empty: nothing printed
        QTest::addColumn<QString>("said");        // the one message shown (answered with its default), or none
        const QString close = CloseOverSlipQuestion;
        QTest::newRow("単価, Alt+P") << u"単価"_s << u"4"_s << u"４"_s << int('p') << u"4.00"_s << u"3412"_s
                                     << QString();
        QTest::newRow("数量, Alt+P") << u"数量"_s << u"7"_s << u"７"_s << int('p') << u"7"_s << u"72501750"_s
                                     << QString();
        QTest::newRow("摘要, Alt+P") << u"摘要"_s << u"kaki"_s << u"かき"_s << int('p') << u"かき"_s << u"かき"_s
                                     << QString();
        QTest::newRow("摘要, Alt+X") << u"摘要"_s << u"nasi"_s << u"なし"_s << int('x') << u"なし"_s << QString()
                                     << close;
        QTest::newRow("摘要, Alt+N") << u"摘要"_s << u"nasi"_s << u"なし"_s << int('n') << u"なし"_s << QString()
                                     << NewSlipQuestion;
        QTest::newRow("数量, Alt+X") << u"数量"_s << u"7"_s << u"７"_s << int('x') << u"7"_s << QString() << close;
        // A value the box refuses stops the print, as it does keyed and left.
        QTest::newRow("数量 refused, Alt+P")
            << u"数量"_s << u"1,5"_s << u"１、５"_s << int('p') << u"1,5"_s << QString()
            << u"1 行目の「数量」の値「1,5」は数値ではありません。\r\n正しい値を入力して下さい。"_s;
    }

    // In hiragana mode, a composition is pending in a box of the slip when the clerk presses a command key: 印刷
    // (Alt+P) prints the slip with the composed value, as a click on 印刷 does, or stops at the box's refusal of it;
    // 閉じる (Alt+X) and 新規 (Alt+N) ask their question over the slip with the value in its box, and いいえ, the
    // default, keeps the slip as it stands, the composed value with it. (The function keys and Esc do not reach the
    // window while anthy composes: it keeps the function keys, and Esc drops the composition.)
    void commandKeyCommitsTheComposition() {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, composition);
        QFETCH(int, command);
        QFETCH(QString, kept);
        QFETCH(QString, printed);
        QFETCH(QString, said);
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
        key(f, detail(f, 0, kGoodsName), u"ぺん"_s);
        if (box != u"数量"_s)
            key(f, detail(f, 0, kQty), u"3"_s);
        key(f, detail(f, 0, kPrice), u"250"_s);
        ui::TextBox& target = box == u"単価"_s   ? detail(f, 0, kPrice)
                              : box == u"数量"_s ? detail(f, 0, kQty)
                                                 : f.Txt_Head2_6(kRemark);
        // Back to the box from another, as Shift+Tab brings the clerk: its text selected.
        detail(f, 0, kGoodsName).setFocus();
        hiraganaAt(target);
        if (QTest::currentTestFailed())
            return;
        compose(keys, composition);
        if (QTest::currentTestFailed())
            return;
        dlg::clearShownMessages();
        printer_->clearRecord();
        dlg::setDisplayMode(dlg::DisplayMode::NeverShow);
        QVERIFY(keyboard_.chord(kAlt, xcb_keysym_t(command)));
        if (printed.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(dlg::shownMessages().size(), qsizetype(1), 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(printer_->finishedJobs().size(), qsizetype(1), 30000);
            QVERIFY2(printedText().contains(printed), qPrintable(printed + u" not in "_s + printedText()));
        }
        keyboard_.sync();
        QApplication::processEvents();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QCOMPARE(dlg::shownMessages().size(), qsizetype(said.isEmpty() ? 0 : 1));
        if (!said.isEmpty())
            QCOMPARE(dlg::shownMessages().first().text, said);
        QCOMPARE(printer_->finishedJobs().size(), qsizetype(printed.isEmpty() ? 0 : 1));
        QVERIFY(f.isShown());
        QCOMPARE(target.text(), kept);
        QTRY_COMPARE_WITH_TIMEOUT(editOf(target)->text(), kept, 10000);
    }

    // 数量 holds 0 and 単価 0.00, each selected as Enter brings the clerk there: a click into the box, near its left
    // end, keeps its empty value selected, so that what is keyed next (in hiragana mode, committed with Enter) replaces
    // it: 7 at 300 is 2,100, not 70 or 0.00300.
    void clickIntoZeroSelectsIt() {
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
        key(f, detail(f, 0, kGoodsName), u"ぺん"_s);
        ui::TextBox& qty = detail(f, 0, kQty);
        ui::TextBox& price = detail(f, 0, kPrice);
        // The input method in hiragana (in the remark, which holds nothing to lose), then 数量, its 0 selected.
        hiraganaAt(f.Txt_Head2_6(kRemark));
        if (QTest::currentTestFailed())
            return;
        qty.setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), editOf(qty), 10000);
        const auto clickAndKey = [&](ui::TextBox& box, const QString& empty, const QString& keys,
                                     const QString& composition, const QString& text) {
            QCOMPARE(box.text(), empty);
            QLineEdit* edit = editOf(box);
            const int released = watch_.releases;
            mouse_.clicks(edit->mapToGlobal(QPoint(3, edit->height() / 2)), {0});
            QTRY_VERIFY_WITH_TIMEOUT(watch_.releases > released, 10000);
            QCOMPARE(edit->selectedText(), empty);
            QCOMPARE(box.selLength(), int(empty.size()));
            compose(keys, composition);
            if (QTest::currentTestFailed())
                return;
            commit(box, text);
        };
        clickAndKey(qty, u"0"_s, u"7"_s, u"７"_s, u"7"_s);
        if (QTest::currentTestFailed())
            return;
        enter(1, price);
        if (QTest::currentTestFailed())
            return;
        clickAndKey(price, u"0.00"_s, u"300"_s, u"３００"_s, u"300"_s);
        if (QTest::currentTestFailed())
            return;
        enter(1, detail(f, 0, kAmount));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(qty.text(), u"7"_s);
        QCOMPARE(detail(f, 0, kAmount).text(), u"2,100"_s);
    }

    // In hiragana mode, as a clerk keys without switching the input method off, each committed with Enter: -3.5 into
    // レイアウト設定's 左, 10.5 into 印刷設定's サイズ, 12/16 into 出荷日, 35.5 into 単価, -2 into 数量 and 1 into
    // 先頭読み飛ばし行数. The input method composes the minus as ー, the point as 。 and the slash as ・; every box
    // reads them as the keys they stand for, and the values are saved and printed as keyed.
    void numbersAndDatesInHiraganaEverywhere() {
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
        key(f, detail(f, 0, kGoodsName), QStringLiteral("ぺん"));
        ui::TextBox& shipDate = f.Txt_Head1_6(kShipDate);
        hiraganaAt(shipDate);
        if (QTest::currentTestFailed())
            return;
        typeInto(shipDate, QStringLiteral("12/16"), QStringLiteral("１２・１６"), QStringLiteral("12/16"));
        if (QTest::currentTestFailed())
            return;
        ui::TextBox& qty = detail(f, 0, kQty);
        typeInto(qty, QStringLiteral("-2"), QStringLiteral("ー２"), QStringLiteral("-2"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shipDate.text(), QStringLiteral("2026/12/16"));
        ui::TextBox& price = detail(f, 0, kPrice);
        typeInto(price, QStringLiteral("35.5"), QStringLiteral("３５。５"), QStringLiteral("35.5"));
        if (QTest::currentTestFailed())
            return;
        enter(1, detail(f, 0, kAmount));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(price.text(), QStringLiteral("35.50"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("-71"));
        shoot(f, QStringLiteral("input-method-marks-slip.png"));

        printing::PrintPositionTables& positions = printing::state().Positions;
        inDialog<printing::SFrm_Option_PrtCoord>([&] { f.MENU2_LayoutSet.userClick(); },
                                                 [&](printing::SFrm_Option_PrtCoord& d) {
                                                     typeInto(d.Txt_Margin(0), QStringLiteral("-3.5"),
                                                              QStringLiteral("ー３。５"), QStringLiteral("-3.5"));
                                                     shoot(d, QStringLiteral("input-method-marks-layout.png"));
                                                     if (!QTest::currentTestFailed())
                                                         d.Cmd_OK.userClick();
                                                 });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(positions.DPrintStateM_X(0, printfixture::EFormatType), -3.5f);

        // The print setting of the window (the PDF printer) is the data set's, which the dialog shows and registers.
        QString folder;
        QVERIFY(common::Fnc_GetDataFolder(folder));
        QVERIFY(slipmodel::Fnc_WriteDenpyouPrintInfo(folder));
        inDialog<printing::SFrm_Option_Print>([&] { f.MENU2_PrintSet.userClick(); },
                                              [&](printing::SFrm_Option_Print& d) {
                                                  typeInto(d.Txt_FontSize, QStringLiteral("10.5"),
                                                           QStringLiteral("１０。５"), QStringLiteral("10.5"));
                                                  shoot(d, QStringLiteral("input-method-marks-print.png"));
                                                  if (!QTest::currentTestFailed())
                                                      d.Cmd_OK.userClick();
                                              });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType).FontSize, 10.5f);

        inDialog<layouteditor::SFrm_DataLayOut>([&] { f.MENU_PrintInfo(2).userClick(); },
                                                [&](layouteditor::SFrm_DataLayOut& d) {
                                                    typeInto(d.Txt_SkipCount, QStringLiteral("1"), QStringLiteral("１"),
                                                             QStringLiteral("1"));
                                                    shoot(d, QStringLiteral("input-method-marks-layout-editor.png"));
                                                    if (!QTest::currentTestFailed())
                                                        d.Cmd_Ret(0).userClick();
                                                });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 1);

        // The keyed slip prints as keyed, in 10.5 points, 3.5 mm to the left of where it prints without the margin.
        dlg::clearShownMessages();
        printer_->clearRecord();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        QCOMPARE(jobs.size(), 1);
        QString printed;
        for (const RecordingPrinter::PlacedText& t : jobs.first().pages.first().texts) {
            printed += t.text.trimmed();
            // The printer object's font sizes step as a printer's do (10.5 points is 10.56).
            QVERIFY2(qAbs(t.pointSize - 10.5) < 0.1, qPrintable(QString::number(t.pointSize)));
        }
        for (const QString& value : {QStringLiteral("ぺん"), QStringLiteral("-2355-71"), QStringLiteral("261216")})
            QVERIFY2(printed.contains(value), qPrintable(value + QStringLiteral(" not in ") + printed));
        positions.DPrintStateM_X(0, printfixture::EFormatType) = 0.0f;
        printer_->clearRecord();
        program::commands().Command3_Click(3);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        const RecordingPrinter::PlacedText moved = jobs.first().pages.first().texts.first();
        const RecordingPrinter::PlacedText unmoved = printer_->finishedJobs().first().pages.first().texts.first();
        QCOMPARE(moved.text, unmoved.text);
        QVERIFY2(qAbs(moved.x - (unmoved.x - 3.5 / 25.4 * 1440)) < 0.5,
                 qPrintable(QStringLiteral("%1 against %2").arg(moved.x).arg(unmoved.x)));

        // The sample read with its first line skipped: that line is the first slip's, which is said and refused, and
        // the read begins with the second slip.
        dlg::queueMessageAnswer(dlg::vbYes); // the keyed slip goes
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        dlg::clearShownMessages();
        // The refusal as the read meets it, and again in the read's summary.
        dlg::queueMessageAnswer(dlg::vbOK);
        dlg::queueMessageAnswer(dlg::vbOK);
        f.Command3(4).userClick(); // "データ読込"
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        QCOMPARE(detail(f, 0, kGoodsName).text(), QStringLiteral("ぶどう"));
        QCOMPARE(dlg::shownMessages().size(), 3);
        QVERIFY2(dlg::shownMessages().last().text.contains(QStringLiteral("（伝票番号 100001）")),
                 qPrintable(dlg::shownMessages().last().text));
    }

    // In hiragana mode, a date keyed with 年, 月 and 日 as the input method converts it, and a comma keyed where it is
    // no thousands comma. 出荷日 takes the whole 2026年12月24日, wider than its ten bytes, and leaving it makes it
    // that day; 数量 reads 1、5 as 1,5, refuses it with the box's message and keeps it, and takes 1、234 as 1,234.
    // The slip prints 26 12 24 and 1,234.
    void wholeDateAndCommaInHiragana() {
        platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        Form1& f = startActive();
        if (QTest::currentTestFailed())
            return;
        key(f, detail(f, 0, kGoodsName), QStringLiteral("ぺん"));
        key(f, detail(f, 0, kPrice), QStringLiteral("2"));
        ui::TextBox& shipDate = f.Txt_Head1_6(kShipDate);
        hiraganaAt(shipDate);
        if (QTest::currentTestFailed())
            return;
        // The reading in kana, then the input method's conversion (Space) into its digits and kanji.
        compose(QStringLiteral("2026nenn12gatu24niti"), QStringLiteral("２０２６ねん１２がつ２４にち"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(keyboard_.type(QStringLiteral(" ")));
        QTRY_VERIFY2_WITH_TIMEOUT(watch_.preedit.contains(u'年') && watch_.preedit.contains(u'月') &&
                                      watch_.preedit.contains(u'日'),
                                  qPrintable(said()), 10000);
        commit(shipDate, QStringLiteral("2026年12月24日"));
        if (QTest::currentTestFailed())
            return;
        ui::TextBox& qty = detail(f, 0, kQty);
        typeInto(qty, QStringLiteral("1,5"), QStringLiteral("１、５"), QStringLiteral("1,5"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shipDate.text(), QStringLiteral("2026/12/24"));
        dlg::setDisplayMode(dlg::DisplayMode::NeverShow);
        dlg::clearShownMessages();
        QVERIFY(keyboard_.tap(keysym::Return));
        QTRY_COMPARE_WITH_TIMEOUT(dlg::shownMessages().size(), qsizetype(1), 10000);
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("1 行目の「数量」の値「1,5」は数値ではありません。\r\n正しい値を入力して下さい。"));
        QCOMPARE(qty.text(), QStringLiteral("1,5"));
        QCOMPARE(focused(), nameOf(&qty));
        typeInto(qty, QStringLiteral("1,234"), QStringLiteral("１、２３４"), QStringLiteral("1,234"));
        if (QTest::currentTestFailed())
            return;
        enter(1, detail(f, 0, kPrice));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(qty.text(), QStringLiteral("1,234"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("2,468"));
        shoot(f, QStringLiteral("input-method-whole-date.png"));

        dlg::clearShownMessages();
        printer_->clearRecord();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        QCOMPARE(jobs.size(), 1);
        QString printed;
        for (const RecordingPrinter::PlacedText& t : jobs.first().pages.first().texts)
            printed += t.text.trimmed();
        for (const QString& value : {QStringLiteral("261224"), QStringLiteral("123422468")})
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

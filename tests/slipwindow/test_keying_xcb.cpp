// The slip window on a real X server (Xvfb with Qt's xcb platform), started as the program starts it in a
// temporary program folder: a kind-6 slip is typed through key events that the X server itself delivers
// (the XTest extension), moving between the boxes with the keys a clerk uses, and the window's amounts and
// footer totals are checked; the window as the X server shows it is saved as keying-xcb.png in the build folder.
#include "platform/ui/application.h"
#include "platform/ui/qt/views.h"
#include "slipwindow/form1.h"
#include "support/x_keyboard.h"
#include "support/xvfb_server.h"
#include "xcb_window.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QWindow>
#include <QtTest>

using namespace slipwindow;
namespace ui = platform::ui;

namespace {

constexpr xcb_keysym_t kReturn = testsupport::keysym::Return;
constexpr xcb_keysym_t kTab = testsupport::keysym::Tab;

// The boxes of one kind-6 detail line, and the quantity, unit price and amount among them.
constexpr int kPerLine = 14;
constexpr int kQty = 7;
constexpr int kPrice = 8;
constexpr int kAmount = 9;

QString nameOf(const ui::Control* c) {
    if (!c)
        return QStringLiteral("(none)");
    return c->isArrayElement() ? QStringLiteral("%1(%2)").arg(c->name()).arg(c->index()) : c->name();
}

} // namespace

class TestKeyingXcb : public QObject {
    Q_OBJECT

    xcbwindow::StartedWindow window_;
    testsupport::XKeyboard keyboard_;
    Form1* form_ = nullptr;
    ui::qt::FormView* view_ = nullptr;

    QString focused() const { return nameOf(form_->activeControl()); }

    ui::TextBox& detail(int line, int box) { return form_->Txt_MeisaiData6(line * kPerLine + box); }

    // Presses a key `times` times, each time waiting until the focus moved on, and checks where it ended.
    void press(xcb_keysym_t key, int times, ui::TextBox& expected) {
        for (int i = 0; i < times; ++i) {
            const ui::Control* before = form_->activeControl();
            QVERIFY(keyboard_.tap(key));
            QTRY_VERIFY2_WITH_TIMEOUT(form_->activeControl() != before,
                                      qPrintable(QStringLiteral("the focus stayed on ") + nameOf(before)), 10000);
        }
        QCOMPARE(focused(), nameOf(&expected));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view_->widgetOf(expected), 10000);
    }
    void enter(int times, ui::TextBox& expected) { press(kReturn, times, expected); }
    void tab(ui::TextBox& expected) { press(kTab, 1, expected); }

    // Types into the focused box and waits until the box holds the text.
    void typeInto(ui::TextBox& box, const QString& text) {
        QCOMPARE(focused(), nameOf(&box));
        QVERIFY2(keyboard_.type(text), qPrintable(QStringLiteral("no key for ") + text));
        QTRY_COMPARE_WITH_TIMEOUT(box.text(), text, 10000);
    }

private slots:
    void initTestCase() {
        const QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        window_.start();
        form_ = window_.form;
        view_ = window_.view;
    }

    void cleanupTestCase() { window_.end(); }

    // A kind-6 slip keyed as a clerk keys it: Enter from box to box in input order, Tab along a detail line.
    // Only digits and ASCII letters: the X server's keyboard has no input method for kana.
    void keyKind6Slip() {
        // The first activation put the focus into the first box of the slip: the customer name.
        QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("Txt_Head1_6(1)"), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), view_->widgetOf(form_->Txt_Head1_6(1)), 30000);

        // Header: customer name, then its code (kind 6 shows the name before the code), the delivery place,
        // the shipping date, the slip number.
        typeInto(form_->Txt_Head1_6(1), QStringLiteral("TOKYO SHOJI"));
        enter(1, form_->Txt_Head1_6(0));
        typeInto(form_->Txt_Head1_6(0), QStringLiteral("1234"));
        enter(1, form_->Txt_Head1_6(2));
        typeInto(form_->Txt_Head1_6(2), QStringLiteral("HONTEN"));
        enter(5, form_->Txt_Head1_6(7));
        typeInto(form_->Txt_Head1_6(7), QStringLiteral("20241203"));
        enter(1, form_->Txt_Head1_6(8));
        QCOMPARE(form_->Txt_Head1_6(7).text(), QStringLiteral("2024/12/03"));
        enter(9, form_->Txt_Head1_6(17));
        typeInto(form_->Txt_Head1_6(17), QStringLiteral("1234567"));
        enter(1, form_->Txt_Head1_6(18));

        // Line 1: Enter leads from the header into the line; goods code and name, then Tab to the unit price
        // and on to the amount.
        enter(1, detail(0, 0));
        enter(3, detail(0, 3));
        typeInto(detail(0, 3), QStringLiteral("4901234567894"));
        enter(2, detail(0, 5));
        typeInto(detail(0, 5), QStringLiteral("BALLPEN"));
        enter(2, detail(0, kQty));
        typeInto(detail(0, kQty), QStringLiteral("3"));
        tab(detail(0, kPrice));
        typeInto(detail(0, kPrice), QStringLiteral("100"));
        // The amount and the totals follow each key, before the box is left.
        QTRY_COMPARE_WITH_TIMEOUT(detail(0, kAmount).text(), QStringLiteral("300"), 10000);
        QCOMPARE(form_->Txt_Head2_6(5).text(), QStringLiteral("3"));
        QCOMPARE(form_->Txt_Head2_6(6).text(), QStringLiteral("300"));
        tab(detail(0, kAmount));

        // Line 2 stays empty: Enter walks through it to line 3.
        enter(4, detail(0, 13));
        enter(1, detail(1, 0));
        enter(14, detail(2, 0));
        enter(5, detail(2, 5));
        typeInto(detail(2, 5), QStringLiteral("NOTE A4"));
        enter(2, detail(2, kQty));
        typeInto(detail(2, kQty), QStringLiteral("12"));
        enter(1, detail(2, kPrice));
        typeInto(detail(2, kPrice), QStringLiteral("1500"));
        enter(1, detail(2, kAmount));
        // Leaving the price formatted it (two decimals); the amount is quantity x unit price.
        QCOMPARE(detail(2, kPrice).text(), QStringLiteral("1,500.00"));
        QCOMPARE(detail(0, kPrice).text(), QStringLiteral("100.00"));
        QCOMPARE(detail(2, kAmount).text(), QStringLiteral("18,000"));
        QCOMPARE(detail(0, kAmount).text(), QStringLiteral("300"));
        QCOMPARE(form_->Txt_Head2_6(5).text(), QStringLiteral("15"));
        QCOMPARE(form_->Txt_Head2_6(6).text(), QStringLiteral("18,300"));

        // On through the empty lines 4 to 6 into the footer's remark.
        enter(4, detail(2, 13));
        enter(3 * 14 + 1, form_->Txt_Head2_6(0));
        typeInto(form_->Txt_Head2_6(0), QStringLiteral("URGENT"));
        enter(1, form_->Txt_Head2_6(1));

        // What the clerk keyed stays where it was keyed; the empty line stayed empty.
        QCOMPARE(form_->Txt_Head1_6(1).text(), QStringLiteral("TOKYO SHOJI"));
        QCOMPARE(form_->Txt_Head1_6(0).text(), QStringLiteral("1234"));
        QCOMPARE(form_->Txt_Head1_6(2).text(), QStringLiteral("HONTEN"));
        QCOMPARE(form_->Txt_Head1_6(17).text(), QStringLiteral("1234567"));
        QCOMPARE(detail(0, 3).text(), QStringLiteral("4901234567894"));
        QCOMPARE(detail(0, 5).text(), QStringLiteral("BALLPEN"));
        QCOMPARE(detail(0, kQty).text(), QStringLiteral("3"));
        QCOMPARE(detail(2, 5).text(), QStringLiteral("NOTE A4"));
        QCOMPARE(detail(2, kQty).text(), QStringLiteral("12"));
        for (int box : {3, 5})
            QCOMPARE(detail(1, box).text(), QString());
        for (int box : {kQty, kAmount})
            QCOMPARE(detail(1, box).text(), QStringLiteral("0"));
        QCOMPARE(form_->Txt_Head2_6(0).text(), QStringLiteral("URGENT"));
        QCOMPARE(form_->Txt_Head2_6(5).text(), QStringLiteral("15"));
        QCOMPARE(form_->Txt_Head2_6(6).text(), QStringLiteral("18,300"));

        // The window as the X server shows it, for the eye.
        QApplication::processEvents();
        const QString folder = QStringLiteral(QUILLORY_BUILD_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        const QPixmap shot = view_->screen()->grabWindow(view_->winId());
        QVERIFY(!shot.isNull());
        QCOMPARE(shot.size(), view_->size());
        QVERIFY(shot.save(folder + QStringLiteral("/keying-xcb.png")));
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestKeyingXcb>(argc, argv, "test_keying_xcb");
}

#include "test_keying_xcb.moc"

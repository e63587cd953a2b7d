// The keys and clicks a clerk makes next, on a real X server (Xvfb with Qt's xcb platform), every key and click sent
// through the X server itself (the XTest extension) to the started window: Esc over a keyed slip and then Return keep
// the program and the slip; a Return after "印刷" (by Alt+P or a click) goes on with the slip and prints nothing more;
// Return in 範囲印刷's box is its OK; a click or a key made while the desktop's opener looks for a program is dropped,
// not acted on once it has ended; a read slip under a layout that prints the partner lines of 取引先名設定 shows, where
// the partner is, what will print; the move of read files asks over the read slips what goes with them, or names a
// file the read refused a slip of, and Return or Esc keeps them; a read that gives no slip leaves the keyed slip, or
// the read slips with their edits, as they were. What the X server shows of the window is saved in the build folder.
#include "dataimport/sfrm_readdatamove.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_select_print.h"
#include "slipwindow/shown_window.h"
#include "slipwindow/started_window.h"
#include "slipwindow/window_state.h"
#include "support/fake_opener.h"
#include "support/test_support.h"
#include "support/x_keyboard.h"
#include "support/x_mouse.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kNew = 2;
constexpr int kPrint = 3;
constexpr int kRead = 4;
constexpr xcb_keysym_t kAlt = 0xffe9; // Alt_L

// What the clerk does while modal windows come up, one step at a time: each step waits (on a timer, which runs in the
// modal window's own loop) until its window is on the screen and active, then acts, as a person at the keyboard does
// once they see the window. A step that waits longer than its time closes every box and dialog still open with Esc,
// so that the test fails instead of waiting for ever.
class Clerk {
public:
    struct Step {
        std::function<bool()> shown;
        std::function<void()> act;
    };

    explicit Clerk(testsupport::XKeyboard& keyboard)
        : keyboard_(keyboard) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }

    void then(std::function<bool()> shown, std::function<void()> act) {
        steps_.push_back({std::move(shown), std::move(act)});
        if (!timer_.isActive()) {
            waiting_.start();
            timer_.start();
        }
    }
    // A message box on the screen, active: its text is noted and `key` pressed.
    void answerBox(xcb_keysym_t key) {
        then([] { return activeBox() != nullptr; },
             [this, key] {
                 QMessageBox* box = activeBox();
                 texts_ << box->text();
                 defaults_ << (box->defaultButton() ? box->defaultButton()->text() : QString());
                 keyboard_.tap(key);
             });
    }

    bool finished() const { return steps_.empty(); }
    bool gaveUp() const { return gaveUp_; }
    const QStringList& texts() const { return texts_; }
    const QStringList& defaults() const { return defaults_; }

    static QMessageBox* activeBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
        return box && box->isVisible() ? box : nullptr;
    }

private:
    void tick() {
        if (steps_.empty()) {
            timer_.stop();
            return;
        }
        if (waiting_.elapsed() > 30000) {
            gaveUp_ = true;
            steps_.clear();
            // Whatever is still open goes.
            for (int i = 0; i < 8; ++i)
                keyboard_.tap(testsupport::keysym::Escape);
            return;
        }
        if (!steps_.front().shown())
            return;
        const Step step = steps_.front();
        steps_.pop_front();
        waiting_.start();
        step.act();
    }

    testsupport::XKeyboard& keyboard_;
    QTimer timer_;
    QElapsedTimer waiting_;
    std::deque<Step> steps_;
    QStringList texts_;
    QStringList defaults_;
    bool gaveUp_ = false;
};

QString nameOf(const ui::Control* c) {
    if (!c)
        return u"(none)"_s;
    return c->isArrayElement() ? u"%1(%2)"_s.arg(c->name()).arg(c->index()) : c->name();
}

} // namespace

class TestKeptWorkXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    testsupport::XKeyboard keyboard_;
    testsupport::XMouse mouse_;
    RecordingPrinter* printer_ = nullptr;

    // The started window, active, with the X server's focus where the model has it.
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

    // The focus of the model and of the X server on `box`.
    bool focusOn(Form1& f, const ui::Control& box) {
        return f.activeControl() == &box && QApplication::focusWidget() == viewOf(f).widgetOf(box);
    }

    // The centre of a control's widget on the screen.
    QPoint centreOf(ui::Form& f, const ui::Control& control) {
        QWidget* widget = viewOf(f).widgetOf(control);
        if (!widget || !widget->isVisible())
            qFatal("no widget on the screen");
        return widget->mapToGlobal(widget->rect().center());
    }

    // Waits until the print system has no more to do: a margin without a new job.
    void settle() {
        qsizetype jobs = -1;
        while (jobs != printer_->finishedJobs().size()) {
            jobs = printer_->finishedJobs().size();
            QTest::qWait(QApplication::doubleClickInterval() + 500);
        }
    }

    // The label on the window, shown, that names 取引先名設定; null when there is none.
    static const ui::Label* partnerNote(Form1& f) {
        for (const ui::Control* c : f.allControls()) {
            if (c->type() == ui::ControlType::Label && c->isEffectivelyVisible() &&
                static_cast<const ui::Label*>(c)->caption().contains(u"取引先名設定"_s))
                return static_cast<const ui::Label*>(c);
        }
        return nullptr;
    }

    // What the X server shows in each of the window's text boxes.
    static QStringList shownTexts(Form1& f) {
        QStringList texts;
        for (const ui::Control* c : f.allControls()) {
            if (c->type() != ui::ControlType::TextBox)
                continue;
            const QWidget* widget = viewOf(f).widgetOf(*c);
            texts << c->name() + u'(' + QString::number(c->index()) + u")="_s +
                         (widget ? widget->property("text").toString() : u"(none)"_s);
        }
        return texts;
    }

    void saveScreen(Form1& f, const QString& name) {
        QApplication::processEvents();
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(viewOf(f).winId());
        QVERIFY(shot.save(QStringLiteral(QUILLORY_BUILD_DIR "/") + name));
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

    // A partner keyed into a slip, then Esc, which asks whether to end over the keyed slip: Return, pressed to go on,
    // is No, the box's default button. The program goes on and the slip stays as keyed.
    void escThenReturnKeepsTheSlip() {
        Form1& f = shownActive();
        ui::TextBox& customer = f.Txt_Head1_6(1);
        customer.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, customer), 10000);
        QVERIFY(keyboard_.type(u"TOKYO SHOJI"_s));
        QTRY_COMPARE_WITH_TIMEOUT(customer.text(), u"TOKYO SHOJI"_s, 10000);

        Clerk clerk(keyboard_);
        clerk.answerBox(testsupport::keysym::Return);
        QVERIFY(keyboard_.tap(testsupport::keysym::Escape));
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 60000);
        QVERIFY(!clerk.gaveUp());
        QCOMPARE(clerk.texts(), QStringList{CloseOverSlipQuestion});
        QCOMPARE(clerk.defaults(), QStringList{u"いいえ(&N)"_s});
        QTRY_VERIFY_WITH_TIMEOUT(!dlg::shownMessages().isEmpty(), 10000);
        QCOMPARE(dlg::shownMessages().last().answer, int(dlg::vbNo));
        QVERIFY(f.isLoaded() && f.isShown());
        QCOMPARE(customer.text(), u"TOKYO SHOJI"_s);
        QVERIFY(f.holdsUserWork());
    }

    // 新規 over a keyed slip asks as well: Return keeps the slip.
    void newThenReturnKeepsTheSlip() {
        Form1& f = shownActive();
        keySlip(f);
        const QString customer = f.Txt_Head1_6(1).text();
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, f.Txt_Head2_6(1)), 10000);
        Clerk clerk(keyboard_);
        clerk.answerBox(testsupport::keysym::Return);
        QVERIFY(keyboard_.chord(kAlt, 'n'));
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 60000);
        QVERIFY(!clerk.gaveUp());
        QCOMPARE(clerk.texts(), QStringList{NewSlipQuestion.split(u"\r\n"_s).join(u'\n')});
        QCOMPARE(clerk.defaults(), QStringList{u"いいえ(&N)"_s});
        QCOMPARE(f.Txt_Head1_6(1).text(), customer);
    }

    void returnAfterPrintPrintsNothingMore_data() {
        QTest::addColumn<bool>("click");
        QTest::newRow("Alt+P") << false;
        QTest::newRow("a click on 印刷") << true;
    }

    // The slip printed with Alt+P, or a click on 印刷: the focus goes back to the box the clerk keyed in last, and a
    // Return there moves on along the slip, printing nothing more.
    void returnAfterPrintPrintsNothingMore() {
        QFETCH(bool, click);
        Form1& f = shownActive();
        keySlip(f);
        ui::TextBox& last = f.Txt_Head2_6(1);
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, last), 10000);
        if (click)
            mouse_.clicks(centreOf(f, f.Command3(kPrint)), {0});
        else
            QVERIFY(keyboard_.chord(kAlt, 'p'));
        QTRY_COMPARE_WITH_TIMEOUT(printer_->finishedJobs().size(), 1, 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(focusOn(f, last), qPrintable(u"the focus is on "_s + nameOf(f.activeControl())),
                                  10000);
        QVERIFY(keyboard_.tap(testsupport::keysym::Return));
        QTRY_VERIFY_WITH_TIMEOUT(f.activeControl() != &last, 10000);
        settle();
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
    }

    // 範囲印刷 over the three slips read: Return in the range box is its OK, and Return on the question that follows
    // (Yes, its default) prints them; the box that says so is answered with Return as well.
    void returnInTheRangeBoxIsOk() {
        Form1& f = shownActive();
        dlg::queueFileAnswer(sample(u"data/sample-slips.csv"_s));
        f.Command3(kRead).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QVERIFY(f.Command3(5).enabled());
        printer_->clearRecord();
        dlg::clearShownMessages();

        Clerk clerk(keyboard_);
        clerk.then(
            [] {
                auto* range = dynamic_cast<printing::SFrm_SelectPrint*>(ui::app().activeForm());
                return range && range->isShown() && QApplication::activeWindow() == &viewOf(*range) &&
                       QApplication::focusWidget() == viewOf(*range).widgetOf(range->Text1(0));
            },
            [this] { keyboard_.tap(testsupport::keysym::Return); });
        clerk.answerBox(testsupport::keysym::Return);
        clerk.answerBox(testsupport::keysym::Return);
        QVERIFY(keyboard_.chord(kAlt, 's'));
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 90000);
        QVERIFY(!clerk.gaveUp());
        QCOMPARE(clerk.texts().value(0), u"1 ～ 3 を印刷します。よろしいですか？"_s);
        QCOMPARE(clerk.defaults().value(0), u"はい(&Y)"_s);
        QCOMPARE(printer_->finishedJobs().size(), 3);
    }

    void moveQuestionKeepsTheReadSlips_data() {
        QTest::addColumn<bool>("slipRefused"); // 100002 refused by the read, for a NUL in its 商品名
        QTest::addColumn<xcb_keysym_t>("key");
        QTest::newRow("the sample, Return") << false << xcb_keysym_t(testsupport::keysym::Return);
        QTest::newRow("a slip refused, Return") << true << xcb_keysym_t(testsupport::keysym::Return);
        QTest::newRow("a slip refused, Esc") << true << xcb_keysym_t(testsupport::keysym::Escape);
    }

    // The sample read, 99 keyed into the 数量 of its first slip, then ファイル > 読込データファイルの移動 and its OK:
    // the question names what a completed move clears (the three read slips, none printed, and the edit), or, where
    // the read refused a slip, that the file stays and what of it was not read; Return, pressed to go on, is No, its
    // default, and so is Esc. The dialog stays, and once it is closed the read slips, the edit and the file are where
    // they were.
    void moveQuestionKeepsTheReadSlips() {
        QFETCH(bool, slipRefused);
        QFETCH(xcb_keysym_t, key);
        Form1& f = shownActive();
        const QString data = home_.filePath(u"orders.csv"_s);
        QByteArray bytes = testsupport::readBytes(sample(u"data/sample-slips.csv"_s));
        const QByteArray peach = platform::text::toCp932(u"もも"_s);
        if (slipRefused)
            bytes.replace(peach, peach.left(2) + QByteArray(1, '\0'));
        testsupport::writeBytes(data, bytes);
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        dlg::queueFileAnswer(data);
        // The read's box that names the slip refused, answered as it comes.
        Clerk reading(keyboard_);
        if (slipRefused)
            reading.answerBox(testsupport::keysym::Return);
        f.Command3(kRead).userClick();
        QVERIFY(reading.finished() && !reading.gaveUp());
        QCOMPARE(slipmodel::state().ReadSlipCount, slipRefused ? 2 : 3);
        // Without a window manager the X server gives the window back no activation once the box has gone.
        viewOf(f).activate();
        QVERIFY(QTest::qWaitForWindowActive(&viewOf(f), 30000));
        ui::TextBox& quantity = detail(f, 0, kQty);
        quantity.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, quantity), 10000);
        QVERIFY(keyboard_.type(u"99"_s));
        QTRY_COMPARE_WITH_TIMEOUT(quantity.text(), u"99"_s, 10000);
        dlg::clearShownMessages();

        const auto moveDialog = []() -> dataimport::SFrm_ReadDataMove* {
            auto* d = dynamic_cast<dataimport::SFrm_ReadDataMove*>(ui::app().activeForm());
            return d && d->isShown() && QApplication::activeWindow() == &viewOf(*d) ? d : nullptr;
        };
        Clerk clerk(keyboard_);
        clerk.then([&] { return moveDialog() != nullptr; },
                   [&] {
                       dataimport::SFrm_ReadDataMove& d = *moveDialog();
                       d.Txt_Move.setText(home_.filePath(u"archive"_s));
                       mouse_.clicks(centreOf(d, d.Cmd_Ret(0)), {0});
                   });
        clerk.answerBox(key);
        // The dialog stays once the box has gone: its キャンセル closes it. (Had the answer been Yes, the dialog would
        // have gone and the box that says the move is done would be answered.)
        const auto stayingDialog = []() -> dataimport::SFrm_ReadDataMove* {
            auto* d = dynamic_cast<dataimport::SFrm_ReadDataMove*>(ui::app().activeForm());
            return d && d->isShown() ? d : nullptr;
        };
        clerk.then([&] { return !stayingDialog() || (!Clerk::activeBox() && dlg::shownMessages().size() == 1); },
                   [&] {
                       if (dataimport::SFrm_ReadDataMove* d = stayingDialog())
                           mouse_.clicks(centreOf(*d, d->Cmd_Ret(1)), {0});
                       else if (Clerk::activeBox())
                           keyboard_.tap(testsupport::keysym::Return);
                   });
        // ファイル(&F), then 読込データファイルの移動(&M).
        QVERIFY(keyboard_.chord(kAlt, 'f'));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 10000);
        QVERIFY(keyboard_.tap('m'));
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 60000);
        QVERIFY(!clerk.gaveUp());
        QTRY_VERIFY_WITH_TIMEOUT(!ui::app().activeForm() || ui::app().activeForm() == &f, 10000);
        QCOMPARE(
            clerk.texts(),
            QStringList{slipRefused
                            ? u"読込ファイルを移動します。\n次のファイルには読み込んでいない（印刷していない）伝票"_s
                              u"やデータがあるため、移動しません。\norders.csv\n　読み込んでいない伝票: 2 件目の"_s
                              u"伝票（伝票番号 100002）\nよろしいですか？"_s
                            : u"読込ファイルを移動します。\n移動が終わると、読み込んだ伝票 3 件（そのうち 3 件は"_s
                              u"印刷していません）は画面から消え、新規入力状態に戻ります。\n読み込んだ伝票に"_s
                              u"入力した変更も失われます。\nよろしいですか？"_s});
        QCOMPARE(clerk.defaults(), QStringList{u"いいえ(&N)"_s});
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().answer, int(dlg::vbNo));
        QVERIFY(f.isLoaded() && f.isShown());
        QCOMPARE(slipmodel::state().ReadSlipCount, slipRefused ? 2 : 3);
        QCOMPARE(f.Lbl_Top(3).caption(), slipRefused ? u"/2"_s : u"/3"_s);
        QCOMPARE(quantity.text(), u"99"_s);
        QCOMPARE(testsupport::readBytes(data), bytes);
        QVERIFY(!QFile::exists(home_.filePath(u"archive/orders.csv"_s)));
    }

    void readOfNoSlipKeepsTheWindow_data() {
        QTest::addColumn<bool>("print");     // 読込印刷, else データ読込
        QTest::addColumn<int>("file");       // 0 missing, 1 empty, 2 its only slip refused
        QTest::addColumn<bool>("readSlips"); // over read slips with an edit, else over a keyed slip
        const char* files[] = {"a missing file", "an empty file", "a file whose only slip is refused"};
        for (const bool print : {false, true}) {
            for (int file = 0; file < 3; ++file) {
                for (const bool readSlips : {false, true}) {
                    QTest::addRow("%s, %s, over %s", print ? "読込印刷" : "データ読込", files[file],
                                  readSlips ? "read slips with an edit" : "a keyed slip")
                        << print << file << readSlips;
                }
            }
        }
    }

    // データ読込 or 読込印刷 (Alt+R, Alt+E) over a slip keyed on the window, or over the sample's read slips with 99
    // keyed into the first one's 数量 and not yet stored, of a file that gives no slip: a name that names nothing, an
    // empty file, a file whose only slip is refused (a NUL in its 商品名). Every box that comes up is answered with the
    // keys a clerk uses: はい (Y) to the question whether the read may replace the slip shown, Return to the rest. The
    // missing file is said before anything is asked; each read says what it found, and then that the slip shown stays.
    // The window is then as it was before the keys were pressed, on the X server too, the focus back in the box the
    // clerk keyed in; the read slips with it, the edit among them.
    void readOfNoSlipKeepsTheWindow() {
        QFETCH(bool, print);
        QFETCH(int, file);
        QFETCH(bool, readSlips);
        Form1& f = shownActive();
        const QString samplePath = sample(u"data/sample-slips.csv"_s);
        ui::TextBox& quantity = detail(f, 0, kQty);
        ui::TextBox* last = &quantity;
        if (readSlips) {
            dlg::queueFileAnswer(samplePath);
            f.Command3(kRead).userClick();
            QCOMPARE(slipmodel::state().ReadSlipCount, 3);
            quantity.setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, quantity), 10000);
            QVERIFY(keyboard_.type(u"99"_s));
            QTRY_COMPARE_WITH_TIMEOUT(quantity.text(), u"99"_s, 10000);
        } else {
            // The goods name last: the number boxes before it have been left, and show their values as left.
            for (const auto& [box, text] : {std::pair<ui::TextBox*, QString>{&f.Txt_Head1_6(1), u"TOKYO SHOJI"_s},
                                            {&quantity, u"3"_s},
                                            {&detail(f, 0, kPrice), u"120"_s},
                                            {&detail(f, 0, 5), u"PEN"_s}}) {
                box->setFocus();
                QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, *box), 10000);
                QVERIFY(keyboard_.type(text));
                QTRY_COMPARE_WITH_TIMEOUT(box->text(), text, 10000);
                last = box;
            }
        }
        QVERIFY(f.holdsUserWork());
        QByteArray readSlipsBefore;
        for (qint32 n = 0; n < slipmodel::state().ReadSlipCount; ++n)
            readSlipsBefore += slipmodel::state().ReadSlipBuffer[n].record().encode();
        const QStringList before = windowState(f) + shownTexts(f);

        const QString path = home_.filePath(u"nothing.csv"_s);
        if (file == 1) {
            testsupport::writeBytes(path, {});
        } else if (file == 2) {
            const QByteArray strawberry = platform::text::toCp932(u"いちご"_s);
            QByteArray only = testsupport::readBytes(samplePath).split('\n').value(5) + '\n';
            only.replace(strawberry, strawberry.left(2) + QByteArray(1, '\0') + strawberry.mid(2));
            testsupport::writeBytes(path, only);
        }
        if (file != 0)
            QVERIFY(testsupport::changedSecondsAgo(path, 60));
        dlg::clearShownMessages();
        dlg::queueFileAnswer(path);
        // Every box answered as it comes: the read's question with Y, the others with Return, up to the one that says
        // the window is kept.
        Clerk clerk(keyboard_);
        const QString kept = u"読み込んだ伝票がないため、表示中の伝票はそのままです。"_s;
        // A box answered stays on the screen for a moment (a button pressed by its letter is clicked after its press
        // shows): the next answer waits for a box that has not been answered, as a clerk reads the next one.
        QPointer<QMessageBox> answered;
        std::function<void()> answerNext = [&] {
            clerk.then([&] { return Clerk::activeBox() != nullptr && Clerk::activeBox() != answered.data(); },
                       [&] {
                           answered = Clerk::activeBox();
                           const QString text = answered->text();
                           keyboard_.tap(text == ReadOverSlipQuestion.split(u"\r\n"_s).join(u'\n')
                                             ? 'y'
                                             : testsupport::keysym::Return);
                           if (!text.endsWith(kept))
                               answerNext();
                       });
        };
        answerNext();
        QVERIFY(keyboard_.chord(kAlt, print ? 'e' : 'r'));
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 60000);
        QVERIFY(!clerk.gaveUp());
        QTRY_VERIFY_WITH_TIMEOUT(!ui::app().activeForm() || ui::app().activeForm() == &f, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(dlg::shownMessages().size() > 0 && dlg::shownMessages().last().text.endsWith(kept),
                                 10000);
        QStringList said;
        for (const dlg::MessageRecord& m : dlg::shownMessages())
            said << m.text;
        if (file == 0) {
            // Said at once, nothing asked.
            QCOMPARE(said, QStringList{u"データファイルが見つかりません。\r\n%1\r\n"_s.arg(path) + kept});
        } else {
            QCOMPARE(said.first(), ReadOverSlipQuestion);
            QCOMPARE(dlg::shownMessages().first().answer, int(dlg::vbYes));
            QCOMPARE(said.last(), kept);
            // What the read found, naming the file, just before.
            QVERIFY2(said.size() >= (print ? 4 : 3) && said[said.size() - 2].contains(path),
                     qPrintable(said.join(u'|')));
        }
        QCOMPARE(printer_->finishedJobs().size(), 0);
        // The focus back in the box keyed last, in the model and in the window (which the X server makes active again
        // only where a window manager does so).
        QTRY_VERIFY2_WITH_TIMEOUT(f.activeControl() == last && viewOf(f).focusWidget() == viewOf(f).widgetOf(*last),
                                  qPrintable(u"the focus is on "_s + nameOf(f.activeControl())), 10000);
        const QStringList changed = differences(before, windowState(f) + shownTexts(f));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
        QByteArray readSlipsAfter;
        for (qint32 n = 0; n < slipmodel::state().ReadSlipCount; ++n)
            readSlipsAfter += slipmodel::state().ReadSlipBuffer[n].record().encode();
        QCOMPARE(readSlipsAfter, readSlipsBefore);
        QVERIFY(f.holdsUserWork());
        if (readSlips) {
            // The edit stays the slip's through a page turn and back.
            f.UpDown1.setValue(2);
            QCOMPARE(detail(f, 0, 5).text(), u"ぶどう"_s);
            f.UpDown1.setValue(1);
            QCOMPARE(quantity.text(), u"99"_s);
        }
    }

    void inputWhileTheOpenerSearchesIsDropped_data() {
        QTest::addColumn<bool>("click");
        QTest::newRow("a click on 印刷") << true;
        QTest::newRow("Alt+N") << false;
    }

    // ヘルプ with an opener that looks for a program for as long as the test likes, then finds none: a click on 印刷,
    // or Alt+N, made meanwhile does nothing, neither then nor once the opener has ended; its box, which says that no
    // program was found, is the only one.
    void inputWhileTheOpenerSearchesIsDropped() {
        QFETCH(bool, click);
        const testsupport::FakeOpener opener(testsupport::FakeOpener::WaitsForRelease, 3);
        platform::shell::setOpenHandler({});
        Form1& f = shownActive();
        keySlip(f);
        QTRY_VERIFY_WITH_TIMEOUT(focusOn(f, f.Txt_Head2_6(1)), 10000);
        const QString customer = f.Txt_Head1_6(1).text();
        // Any box that comes up is noted and answered with Esc.
        Clerk clerk(keyboard_);
        clerk.answerBox(testsupport::keysym::Escape);
        f.MENU_HELP1.userClick();
        QTRY_VERIFY_WITH_TIMEOUT(opener.ran(), 30000);
        if (click)
            mouse_.clicks(centreOf(f, f.Command3(kPrint)), {0});
        else
            QVERIFY(keyboard_.chord(kAlt, 'n'));
        keyboard_.sync();
        mouse_.sync();
        QTest::qWait(1000);
        QCOMPARE(printer_->finishedJobs().size(), 0);
        opener.release();
        QTRY_VERIFY_WITH_TIMEOUT(clerk.finished(), 60000);
        QVERIFY(!clerk.gaveUp());
        settle();
        QCOMPARE(clerk.texts().size(), 1);
        QVERIFY2(clerk.texts().first().startsWith(u"HTML ファイルを開くプログラムが見つかりません。"_s),
                 qPrintable(clerk.texts().first()));
        QCOMPARE(printer_->finishedJobs().size(), 0);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(f.Txt_Head1_6(1).text(), customer);
        platform::shell::setOpenHandler([](const QUrl&) { return true; });
    }

    void readSlipSaysWhereItsPartnerComesFrom_data() {
        QTest::addColumn<bool>("fromSetting"); // the layout's 取引先名の優先順位
        QTest::newRow("取引先名設定で設定した内容を優先") << true;
        QTest::newRow("読込データの内容を優先") << false;
    }

    // The sample read under its layout, and under the same layout set to take the partner lines from 取引先名設定:
    // with the latter, the window says under the title 取引先, beside the boxes that show the data's partner, that
    // the paper prints the partner of 取引先名設定 there; with the former, nothing is said.
    void readSlipSaysWhereItsPartnerComesFrom() {
        QFETCH(bool, fromSetting);
        QByteArray layout = testsupport::readBytes(sample(u"e-format.DLF"_s));
        QCOMPARE(layout.mid(45, 2), QByteArray("\x01\x00", 2));
        if (fromSetting)
            layout[45] = 0;
        const QString file = home_.filePath(u"orders.DLF"_s);
        testsupport::writeBytes(file, layout);
        Form1& f = shownActive();
        dlg::queueFileAnswer(file);
        f.MENU_DATALREAD.userClick();
        QCOMPARE(slipmodel::state().LayOutHeader.TorihikisakiPriority, qint16(fromSetting ? 0 : 1));
        dlg::queueFileAnswer(sample(u"data/sample-slips.csv"_s));
        f.Command3(kRead).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.Txt_Head1_6(8).text(), u"株式会社見本商事"_s);
        QTRY_COMPARE_WITH_TIMEOUT(partnerNote(f) != nullptr, fromSetting, 10000);
        if (fromSetting) {
            const ui::Label& note = *partnerNote(f);
            QCOMPARE(note.caption(), u"印刷は\n取引先名設定"_s);
            QWidget* shown = viewOf(f).widgetOf(note);
            QVERIFY(shown && shown->isVisible());
            // Under the item's title, left of its boxes, over none of them.
            QWidget* title = viewOf(f).widgetOf(f.Lbl_Head1_6(5));
            QVERIFY(title);
            QCOMPARE(title->property("text").toString(), u"取引先"_s);
            const QRect at(shown->mapToGlobal(QPoint(0, 0)), shown->size());
            const QRect titleAt(title->mapToGlobal(QPoint(0, 0)), title->size());
            QCOMPARE(at.left(), titleAt.left());
            QVERIFY(at.top() >= titleAt.bottom());
            for (int box = 8; box <= 10; ++box) {
                QWidget* w = viewOf(f).widgetOf(f.Txt_Head1_6(box));
                QVERIFY(!at.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
            }
        }
        saveScreen(f, fromSetting ? u"partner-from-setting.png"_s : u"partner-from-data.png"_s);
        // A new slip under the same layout says the same.
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(kNew).userClick();
        QCOMPARE(partnerNote(f) != nullptr, fromSetting);
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestKeptWorkXcb>(argc, argv, "test_kept_work_xcb", "1920x1080x24");
}

#include "test_kept_work_xcb.moc"

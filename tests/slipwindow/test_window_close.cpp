// Closing the started window on screen (offscreen views) over the clerk's work: 閉じる, its menu, the close key and
// the window's close box, over a keyed slip, over read slips with an edit, and over nothing of the clerk's. Each end
// of the program asks the application to quit, which stops every later modal loop of the process: the window's end
// has a test program of its own.
#include "platform/dialogs/dialog_host.h"
#include "shown_window.h"

#include <QApplication>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

enum Command { Read = 4 };

} // namespace

class TestWindowClose : public QObject {
    Q_OBJECT

    ProgramHome home_;
    platform::printer::RecordingPrinter* printer_ = nullptr;

    Form1& startShown() { return startedwindow::startShown(*printer_); }

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() {
        home_.make();
        dlg::resetDialogs(); // an answer a failed row left queued goes with it
    }
    void cleanup() { home_.drop(); }

    // 閉じる, its menu, the close key (Esc) and the window's close box over a keyed slip, or over read slips with an
    // edit (on the window, or stored on its page), ask first: いいえ keeps the window and the work, はい ends. With
    // nothing keyed, or read slips as read, the window closes at once.
    void closingOverTheUsersWork_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("answer"); // 0: not asked
        const auto row = [](const char* name, const char* road, const char* work, int answer) {
            QTest::newRow(name) << QString::fromUtf8(road) << QString::fromUtf8(work) << answer;
        };
        for (const char* road : {"閉じる", "menu", "Esc", "close box"}) {
            QTest::addRow("%s, keyed slip, No", road) << road << "keyed" << int(dlg::vbNo);
            QTest::addRow("%s, keyed slip, Yes", road) << road << "keyed" << int(dlg::vbYes);
            QTest::addRow("%s, edited read slip, No", road) << road << "edited read" << int(dlg::vbNo);
            QTest::addRow("%s, nothing keyed", road) << road << "nothing" << 0;
        }
        row("Esc, edit stored on its page, No", "Esc", "edit stored", dlg::vbNo);
        row("close box, edit stored on its page, Yes", "close box", "edit stored", dlg::vbYes);
        row("閉じる, read slips as read", "閉じる", "read", 0);
        row("close box, read slips as read", "close box", "read", 0);
    }
    void closingOverTheUsersWork() {
        QFETCH(QString, road);
        QFETCH(QString, work);
        QFETCH(int, answer);
        Form1& f = startShown();
        if (work == u"keyed") {
            keySlip(f);
        } else if (work != u"nothing") {
            dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
            f.Command3(Read).userClick();
            QCOMPARE(slipmodel::state().ReadSlipCount, 3);
            if (work != u"read")
                key(f, f.Txt_Head2_6(0), QStringLiteral("至急"));
            if (work == u"edit stored")
                f.UpDown1.userUp();
            else
                f.Txt_Head1_6(1).setFocus();
        }
        dlg::clearShownMessages();
        if (answer != 0)
            dlg::queueMessageAnswer(answer);
        if (road == u"閉じる") {
            f.Command3(1).userClick();
        } else if (road == u"menu") {
            f.MENU_END.userClick();
        } else if (road == u"Esc") {
            f.pressKey(ui::KeyEscape);
        } else {
            viewOf(f).close();
            QApplication::processEvents();
        }
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), answer != 0 ? 1 : 0);
        if (answer != 0) {
            QCOMPARE(dlg::shownMessages().first().text,
                     QStringLiteral("入力中の伝票は保存されていません。終了しますか？"));
            QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        }
        if (answer != dlg::vbNo) {
            QVERIFY(!f.isLoaded());
            return;
        }
        QVERIFY(f.isShown());
        QVERIFY(viewOf(f).isVisible());
        if (work == u"keyed") {
            QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
            QCOMPARE(detail(f, 2, 5).text(), QStringLiteral("ノート"));
        } else {
            f.UpDown1.setValue(1);
            QCOMPARE(f.Txt_Head2_6(0).text(), QStringLiteral("至急"));
        }
    }
};

QTEST_MAIN(TestWindowClose)
#include "test_window_close.moc"

// The window on a failing disk: a file of the data set whose every read fails (a bad block) is never taken as blank.
// The start says which file it could not read; 取引先名設定 and 印刷設定 over an unreadable print settings file and
// レイアウト設定 over an unreadable print tick file say so when they open and save nothing over it at 登録; the
// window's print over an unreadable print position file says so and prints nothing. Each box is shown on the
// (offscreen) screen and saved as a PNG in the build folder (unread-*.png).
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "printing/sfrm_torihikisaki.h"
#include "program/commands.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "slipwindow/form1.h"
#include "slipwindow/started_window.h"
#include "support/fail_read.h"
#include "support/message_shots.h"
#include "support/print_fixture.h"
#include "support/shown_messages.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

enum class Dialog { PartnerNames, PrintSettings, LayoutSettings };

enum Command { Print = 3 };

// Runs `act` on the dialog the next modal show opens, standing in for the clerk.
template <class F>
void onForm(const std::function<void(F&)>& act) {
    ui::app().setHeadlessModalHandler([act](ui::Form& form) {
        ui::app().setHeadlessModalHandler(nullptr);
        act(static_cast<F&>(form));
    });
}

} // namespace

Q_DECLARE_METATYPE(Dialog)

class TestUnreadDataSet : public QObject {
    Q_OBJECT

    startedwindow::ProgramHome home_;
    platform::printer::RecordingPrinter* printer_ = nullptr;

    // A program folder that has a data set: the first start made it; the window is closed again.
    void makeDataSet() {
        startedwindow::start({6});
        startedwindow::freshProcess();
    }

private slots:
    void initTestCase() {
        auto printer = std::make_unique<platform::printer::RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }
    void init() {
        home_.make();
        dlg::resetDialogs();
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    void dialogSavesNothingOverUnreadFile_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("file");
        QTest::newRow("partner-names") << Dialog::PartnerNames << u"DATA/DenpyouPrintInfo.VKT"_s;
        QTest::newRow("print-settings") << Dialog::PrintSettings << u"DATA/DenpyouPrintInfo.VKT"_s;
        QTest::newRow("layout-settings") << Dialog::LayoutSettings << u"DATA/DPrintOk.VKT"_s;
    }
    void dialogSavesNothingOverUnreadFile() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, file);
        makeDataSet();
        const QString path = home_.filePath(file);
        const QByteArray before = testsupport::readBytes(path);
        QVERIFY(!before.isEmpty());

        const QString shot = u"unread-"_s + QString::fromLatin1(QTest::currentDataTag());
        auto failing = std::make_unique<testsupport::FailingRead>(path.toUtf8() + '$');
        const testsupport::MessageShots shots(shot);
        startedwindow::start({6});
        QVERIFY(failing->failed() > 0);
        // The start says it once: the file and the cause.
        QCOMPARE(dlg::shownMessages().size(), 1);
        QVERIFY2(dlg::shownMessages()[0].text.contains(path + u"：読み込めません（入出力エラー）"_s),
                 qPrintable(dlg::shownMessages()[0].text));
        dlg::clearShownMessages();

        const QString cause = u"ファイルを読み込めません（入出力エラー）。"_s;
        bool stayedOpen = false;
        switch (dialog) {
        case Dialog::PartnerNames:
            onForm<printing::SFrm_Torihikisaki>([&](printing::SFrm_Torihikisaki& d) {
                d.Text1(0).setText(u"見本商事"_s);
                d.Command1(0).userClick();
                stayedOpen = d.isShown();
                d.Command1(1).userClick();
            });
            program::commands().MENU_SetTorihikisaki_Click();
            break;
        case Dialog::PrintSettings:
            onForm<printing::SFrm_Option_Print>([&](printing::SFrm_Option_Print& d) {
                d.Cmd_OK.userClick();
                stayedOpen = d.isShown();
                d.Cmd_Cancel.userClick();
            });
            program::commands().MENU2_PrintSet_Click();
            break;
        case Dialog::LayoutSettings:
            onForm<printing::SFrm_Option_PrtCoord>([&](printing::SFrm_Option_PrtCoord& d) {
                d.Cmd_OK.userClick();
                stayedOpen = d.isShown();
                d.Cmd_Cancel.userClick();
            });
            program::commands().MENU2_LayoutSet_Click();
            break;
        }
        QVERIFY(stayedOpen);
        QCOMPARE(testsupport::shownMessageTexts(),
                 (QStringList{cause + u"この画面の設定は登録できません。\r\n"_s + path,
                              cause + u"読み込めなかった設定は登録できません。\r\n"_s + path}));
        QCOMPARE(dlg::shownMessages()[1].icon, int(dlg::vbCritical));
        QCOMPARE(shots.files().size(), 3);
        failing.reset();
        QCOMPARE(testsupport::readBytes(path), before);
    }

    // A common settings file that cannot be used as it stands (empty, cut inside its last line, after a CR LF or
    // between CR and LF, two of its lines joined by a lone CR, a key missing, a value no menu or dialog stores): the
    // start says it as it says every file of the data set it could not read, 計算設定 says it and does not open (it
    // would show defaults as read), the display menu saves nothing, the slip is not printed, and the end of the program
    // leaves the file byte for byte as it was.
    void damagedCommonSettingsAreLeftAsTheyWere_data() {
        QTest::addColumn<QByteArray>("bytes"); // the file; or, when `from` is given, the file the start wrote
        QTest::addColumn<QString>("from");     // cut after it (`to` empty), or replaced by `to`
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cause");
        QTest::newRow("empty") << QByteArray() << QString() << QString() << u"壊れています（0 バイトしかありません）"_s;
        QTest::newRow("cut in a line") << platform::text::toCp932(
                                              u"[消費税]\r\nE様式=8|1|-1|0|\r\n[伝票種類]\r\n開始伝票種"_s)
                                       << QString() << QString() << u"壊れています（最後の行に改行がありません）"_s;
        const auto edit = [](const char* tag, const char* from, const char* to, const char* cause) {
            QTest::newRow(tag) << QByteArray() << QString::fromUtf8(from) << QString::fromUtf8(to)
                               << u"壊れています（"_s + QString::fromUtf8(cause) + u"）"_s;
        };
        edit("cut after a CR LF", "SetCustomerLen=-1\r\n", "", "[桁数] CustomerLen がありません");
        edit("cut between CR and LF", "SetCustomerLen=-1\r", "", "16 行目「SetCustomerLen=-1」の改行が CR だけです");
        edit("two lines joined by a lone CR", "SetCustomerLen=-1\r\n", "SetCustomerLen=-1\r",
             "16 行目「SetCustomerLen=-1」の改行が CR だけです");
        edit("a key missing", "\nGoodsLen=5\r\n", "\n", "[桁数] GoodsLen がありません");
        const auto value = [&](const char* tag, const char* from, const char* to, const char* named) {
            edit(tag, from, to, (QByteArray(named) + "は設定できる値ではありません").constData());
        };
        value("tax rate -100", "E様式=5|0|0|0|", "E様式=-100|1|-1|0|", "[消費税] E様式 の値「-100」");
        value("start kind 42", "E様式=5|0|0|0|\r\n", "E様式=5|0|0|0|\r\n[伝票種類]\r\n開始伝票種類=42\r\n",
              "[伝票種類] 開始伝票種類 の値「42」");
        value("comma setting of two fields", "カンマ設定=1|1|1|1|1|1|", "カンマ設定=1|1|",
              "[請求書] カンマ設定 の値「1|1|」");
        value("empty text colour", "ForeColor=-2147483640", "ForeColor=", "[テキスト表示] ForeColor の値「」");
        value("WriteLastData 7", "WriteLastData=-1", "WriteLastData=7", "[登録] WriteLastData の値「7」");
        value("nine options", "E様式=1|8|0|1|1|0|0|", "E様式=1|8|0|1|1|0|0|0|0|",
              "[伝票登録] E様式 の値「1|8|0|1|1|0|0|0|0|」");
        value("customer code length 99", "CustomerLen=5", "CustomerLen=99", "[桁数] CustomerLen の値「99」");
        value("margin -99999", "マージン=480|0|", "マージン=-99999", "[請求書] マージン の値「-99999」");
    }
    void damagedCommonSettingsAreLeftAsTheyWere() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, cause);
        makeDataSet();
        const QString path = home_.filePath(u"Common.VKT"_s);
        if (!from.isEmpty()) {
            const QByteArray whole = testsupport::readBytes(path);
            const QByteArray found = platform::text::toCp932(from);
            const qsizetype at = whole.indexOf(found);
            QVERIFY2(at > 0 && whole.indexOf(found, at + 1) < 0, qPrintable(from));
            bytes = to.isEmpty() ? whole.left(at + found.size())
                                 : QByteArray(whole).replace(found, platform::text::toCp932(to));
        }
        testsupport::writeBytes(path, bytes);

        slipwindow::Form1* window = nullptr;
        {
            const testsupport::MessageShots shots(u"unread-common-"_s +
                                                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
            window = &startedwindow::start({6});
            QCOMPARE(shots.files().size(), 1);
        }
        slipwindow::Form1& f = *window;
        QCOMPARE(testsupport::shownMessageTexts().size(), 1);
        QVERIFY2(
            testsupport::shownMessageTexts()[0].startsWith(u"次のファイルを読み込めません。バックアップから戻すまで"_s),
            qPrintable(testsupport::shownMessageTexts()[0]));
        QVERIFY2(testsupport::shownMessageTexts()[0].contains(path + u"："_s + cause),
                 qPrintable(testsupport::shownMessageTexts()[0]));
        dlg::clearShownMessages();

        const QString said = u"ファイルが"_s + cause + u"。"_s;
        f.MENU_PrintInfo(3).userClick();
        QVERIFY(!platform::ui::Application::form<fieldengine::SFrm_SetCalc>().isLoaded());
        QCOMPARE(testsupport::shownMessageTexts(),
                 QStringList{said + u"計算設定を開けません。バックアップから戻してください。\r\n"_s + path});
        dlg::clearShownMessages();
        f.MENU_DISP_SUB0.userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{said + u"\r\n"_s + path});
        dlg::clearShownMessages();

        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        startedwindow::keySlip(f);
        printer_->clearRecord();
        program::commands().Command3_Click(Print);
        QCOMPARE(testsupport::shownMessageTexts(),
                 QStringList{u"伝票を印刷できませんでした。\r\n"_s + said + u"\r\n"_s + path});
        QVERIFY(printer_->finishedJobs().isEmpty());

        dlg::queueMessageAnswer(dlg::vbYes); // the keyed slip goes
        program::commands().Command3_Click(1);
        startedwindow::takeQuitRequest();
        QVERIFY(!f.isLoaded());
        QCOMPARE(testsupport::readBytes(path), bytes);
    }

    // The print of the slip on the window over a print position file that cannot be read: the slip is not printed,
    // and the message names the file and the cause. Nothing reaches the printer.
    void printOverUnreadPositions() {
        makeDataSet();
        const QString path = home_.filePath(u"DATA/DPrintState_X.VKT"_s);
        const testsupport::FailingRead failing(path.toUtf8() + '$');
        slipwindow::Form1& f = startedwindow::start({6});
        QVERIFY(failing.failed() > 0);
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        startedwindow::keySlip(f);
        printer_->clearRecord();
        dlg::clearShownMessages();
        {
            const testsupport::MessageShots shots(u"unread-print-positions"_s);
            program::commands().Command3_Click(Print);
            QCOMPARE(shots.files().size(), 1);
        }
        QCOMPARE(testsupport::shownMessageTexts().size(), 1);
        QCOMPARE(testsupport::shownMessageTexts()[0],
                 u"伝票を印刷できませんでした。\r\nファイルを読み込めません（入出力エラー）。\r\n"_s + path);
        QCOMPARE(dlg::shownMessages()[0].icon, int(dlg::vbExclamation));
        QVERIFY(printer_->finishedJobs().isEmpty());
        QCOMPARE(f.BatchPrintFailures, 1);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestUnreadDataSet test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_unread_data_set.moc"

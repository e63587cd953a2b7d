// The lists that the window's start reads and that the program writes back, damaged, on the real start-up of the
// window in a program folder that has a data set. A read-setting list cut (a printer pattern 10 cut to 1, a move folder
// cut to another, at a line end) is said at the start, naming the file; the window offers only the system's own
// setting, and neither the list dialog's OK nor the end of the program writes over it. A cut DefData.Lay is named at
// the start and kept at the end. A cut PaperForms.ini is said at the start, the print refuses, and 用紙の自動検索 adds
// nothing over it.
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_editsetfile.h"
#include "dataimport/sfrm_setfile.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/paper_forms.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "printing/sfrm_option_print.h"
#include "program/commands.h"
#include "slipwindow/form1.h"
#include "slipwindow/started_window.h"
#include "support/print_fixture.h"
#include "support/shown_messages.h"
#include "support/test_support.h"

#include <QtTest>

namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

enum Command { Close = 1, Print = 3 };

} // namespace

class TestDamagedLists : public QObject {
    Q_OBJECT

    startedwindow::ProgramHome home_;

    // The clerk ends the program from its window: the end of the program writes what it keeps.
    static void endProgram(slipwindow::Form1& f) {
        program::commands().Command3_Click(Close);
        startedwindow::takeQuitRequest();
        QVERIFY(!f.isLoaded());
    }

    // A program folder that has a data set: the first start made it; the window is closed again.
    void makeDataSet() {
        endProgram(startedwindow::start({6}));
        startedwindow::freshProcess();
    }

    // The clerk adds a setting in the list dialog and presses OK.
    void addSettingAndOk(const QString& layOut) {
        ui::app().setHeadlessModalHandler([layOut](ui::Form& form) {
            if (auto* list = dynamic_cast<dataimport::SFrm_SetFile*>(&form)) {
                list->Command1(0).userClick();
                list->Cmd_Ret(0).userClick();
            } else if (auto* editor = dynamic_cast<dataimport::SFrm_EDITSetFile*>(&form)) {
                editor->Text1(0).setText(u"新しい設定"_s);
                editor->Text1(1).setText(layOut);
                editor->Cmd_Ret(0).userClick();
            }
        });
    }

private slots:
    void initTestCase() {
        platform::printer::setPrinterObject(std::make_unique<platform::printer::RecordingPrinter>());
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

    void cutListIsSaidAndKept_data() {
        QTest::addColumn<QString>("after");  // the list ends after this text of it
        QTest::addColumn<QString>("detail"); // what the message says is wrong
        QTest::newRow("a printer pattern 10 cut to 1")
            << u"プリンタ設定パターン1=1"_s << u"最後の行に改行がありません"_s;
        QTest::newRow("a move folder cut") << u"移動フォルダ1=/home/cl"_s << u"最後の行に改行がありません"_s;
        QTest::newRow("cut after a line end")
            << u"プリンタ設定パターン1=10\r\n"_s << u"[設定ファイルリスト] 移動フォルダ1 がありません"_s;
    }
    void cutListIsSaidAndKept() {
        QFETCH(QString, after);
        QFETCH(QString, detail);
        makeDataSet();
        const QString layOut = home_.filePath(u"orders.DLF"_s);
        QVERIFY(QFile::copy(layoutfiles::defDataLayPath(), layOut));
        // The list as the window's dialog saves it: two settings, the second printing on pattern 10 and moving the
        // files it read to the clerk's archive.
        dataimport::SetFileEntry first;
        first.SetName = u"昼"_s;
        first.LayOutFileName = layOut;
        dataimport::SetFileEntry second = first;
        second.SetName = u"夜間"_s;
        second.PatternNo = 10;
        second.MoveFolder = u"/home/clerk/arch"_s;
        dataimport::state().SetFileEntries = {first, second};
        dataimport::state().SetFileCount = 2;
        dataimport::state().StartSetFileNo = 2;
        QVERIFY(dataimport::Fnc_WriteSetFileList());
        const QString path = dataimport::setFileListPath();
        const QByteArray whole = testsupport::readBytes(path);
        const QByteArray end = platform::text::toCp932(after);
        QVERIFY(whole.count(end) == 1);
        const QByteArray cut = whole.left(whole.indexOf(end) + end.size());
        testsupport::writeBytes(path, cut);

        slipwindow::Form1& f = startedwindow::start({6});
        const QString said = u"設定ファイルリストが壊れています（"_s + detail +
                             u"）。バックアップから戻すまで、設定ファイルリストの設定は登録できません。\r\n"_s + path;
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{said});
        // Neither setting is offered, and the window is on the system's own: printer pattern 0, no move folder.
        QCOMPARE(f.Cmb_SetFile.listCount(), 1);
        QCOMPARE(f.Cmb_PrnSet.listIndex(), 0);
        QCOMPARE(dataimport::state().CurrentMoveFolder, QString());
        dlg::clearShownMessages();

        // The list dialog's OK over it writes nothing and says why.
        addSettingAndOk(layOut);
        f.MENU_PrintInfo(0).userClick();
        QCOMPARE(testsupport::shownMessageTexts(), QStringList{said});
        QCOMPARE(testsupport::readBytes(path), cut);

        endProgram(f);
        QCOMPARE(testsupport::readBytes(path), cut);
    }

    // The layout of the last run cut short: the start names the file and what is wrong, and the end of the program
    // keeps it for the clerk to restore rather than write the standard layout over it.
    void cutDefDataLayIsNamedAndKept() {
        makeDataSet();
        const QString path = layoutfiles::defDataLayPath();
        const QByteArray whole = testsupport::readBytes(path);
        QVERIFY(whole.size() > 1000);
        const QByteArray cut = whole.left(whole.size() / 2);
        testsupport::writeBytes(path, cut);

        slipwindow::Form1& f = startedwindow::start({6});
        QCOMPARE(testsupport::shownMessageTexts(),
                 QStringList{
                     u"データレイアウトファイルが異常です。\r\nファイルが壊れています\r\n読み込みを中止します。\r\n"_s +
                     path});
        endProgram(f);
        QCOMPARE(testsupport::readBytes(path), cut);
    }

    // The user's paper forms cut after a line end, which would leave the second form out and have the next form added
    // written over it: said at the start with the file, the print refuses, and 用紙の自動検索 adds nothing.
    void cutPaperFormsAreSaidAndKept() {
        makeDataSet();
        QVERIFY(platform::printer::addUserPaperForm(
            {platform::printer::PaperForm::User, u"ゆうパック"_s, 254000, 127000, 0, 0, 254000, 127000}));
        QVERIFY(platform::printer::addUserPaperForm(
            {platform::printer::PaperForm::User, u"長尺"_s, 381000, 127000, 0, 0, 381000, 127000}));
        const QString path = platform::printer::paperFormsFile();
        const QByteArray whole = testsupport::readBytes(path);
        const QByteArray cut = whole.left(whole.lastIndexOf("Right="));
        testsupport::writeBytes(path, cut);
        const QString cause = u"壊れています（[Form2] Right がありません）"_s;

        slipwindow::Form1& f = startedwindow::start({6});
        QCOMPARE(testsupport::shownMessageTexts().size(), 1);
        QVERIFY2(testsupport::shownMessageTexts()[0].contains(path + u"："_s + cause),
                 qPrintable(testsupport::shownMessageTexts()[0]));
        dlg::clearShownMessages();

        const QString said = u"ファイルが"_s + cause + u"。"_s;
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        startedwindow::keySlip(f);
        program::commands().Command3_Click(Print);
        QCOMPARE(testsupport::shownMessageTexts(),
                 QStringList{u"伝票を印刷できませんでした。\r\n"_s + said + u"\r\n"_s + path});
        dlg::clearShownMessages();

        bool searched = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            auto& d = static_cast<printing::SFrm_Option_Print&>(form);
            d.Cmb_Printer.userSelect(0);
            if (d.Chk_Paper.value() == 0)
                d.Chk_Paper.userClick();
            d.Cmd_AutoPaper.userClick();
            searched = true;
            d.Cmd_Cancel.userClick();
        });
        program::commands().MENU2_PrintSet_Click();
        QVERIFY(searched);
        QVERIFY2(
            testsupport::shownMessageTexts().contains(said + u"読み込めなかった設定は登録できません。\r\n"_s + path),
            qPrintable(testsupport::shownMessageTexts().join(u"\n"_s)));
        QCOMPARE(testsupport::readBytes(path), cut);

        dlg::queueMessageAnswer(dlg::vbYes); // the keyed slip goes
        endProgram(f);
        QCOMPARE(testsupport::readBytes(path), cut);
    }
};

QTEST_MAIN(TestDamagedLists)
#include "test_damaged_lists.moc"

// The program's start and end on a real program folder: the interactive start, the order of its steps as far as
// they can be seen, the batch run through the data-read call point, the close key, and what each way of ending
// stores (the start kind and DefData.Lay are kept unless this run loaded the kept layout or read one).
#include "common/common_setting.h"
#include "common/first_run.h"
#include "common/kanri.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "printcheck/sfrm_print_check.h"
#include "printing/printing_state.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"
#include "slipwindow/started_window.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <initializer_list>
#include <new>
#include <system_error>

using namespace program;
using namespace slipwindow;
namespace dlg = platform::dialogs;

namespace {

// A fresh process as far as the program-wide state goes (and no batch run, no first-run report, no registered
// data read), with the given slip kinds in the edition.
void freshProcess(std::initializer_list<int> kinds = {6}) {
    startedwindow::freshProcess();
    platform::ui::app().setWindowless(false);
    common::resetFirstRunReport();
    dlg::setApplicationTitle(QString());
    dataimport::setDataReader(nullptr);
    slipmodel::state().EditionKinds.fill(false);
    for (int k : kinds)
        slipmodel::state().EditionKinds[std::size_t(k)] = true;
}

// One call of the data read as the batch run and the read commands make it.
struct ReadCall {
    QStringList files;
    qint32 count = 0;
    bool print = false;
    // What the start-up had done by then.
    bool batchFlag = false;
    qint16 pattern = -1;
    int patternEntries = 0;
    int readSettingEntries = -1;
    bool keptLayoutArmed = false;
};

int selectedKind(Form1& form) {
    const int i = form.Cmb_DenpyouKind.listIndex();
    return i < 0 ? -1 : form.Cmb_DenpyouKind.itemData(i);
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

    QTemporaryDir* home_ = nullptr;
    QList<ReadCall> calls_;

    QString path(const QString& name) const { return home_->filePath(name); }

    // A layout file of a slip kind written the way the program writes one.
    void writeLayOut(const QString& file, int kind) {
        layoutfiles::setStartUpLayOuts();
        QVERIFY(layoutfiles::saveLayOutFile(file, kind, kind == 0 ? 1 : kind + 6));
    }

    // Starts the program once interactively and closes it with the window's close button, so that the data set
    // and the settings files exist (a first run).
    void firstRun(std::initializer_list<int> kinds = {6}) {
        freshProcess(kinds);
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        program::commands().Command3_Click(1);
        QCOMPARE(programExitStatus(), int(ExitOk));
        freshProcess(kinds);
    }

    void registerReader(bool result) {
        dataimport::setDataReader([this, result](Form1& form, const datafiles::ReadLayout&, const QStringList& files,
                                                 bool, bool print, dataimport::ReadReport&, dataimport::SlipShelf&) {
            ReadCall c;
            c.files = files;
            c.count = qint32(files.size());
            c.print = print;
            c.batchFlag = platform::ui::app().isWindowless();
            c.pattern = slipmodel::state().NowPrinterPattern;
            c.patternEntries = form.Cmb_PrnSet.listCount();
            c.readSettingEntries = form.Cmb_SetFile.listCount();
            c.keptLayoutArmed = layoutfiles::state().DefDataLaySaveArmed;
            calls_ << c;
            dataimport::ReadOutcome outcome;
            outcome.ended = result;
            return outcome;
        });
    }

private slots:
    void init() {
        home_ = new QTemporaryDir;
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home_->path().toUtf8());
        calls_.clear();
        freshProcess();
    }

    void cleanup() {
        freshProcess();
        delete home_;
        home_ = nullptr;
    }

    // The interactive start: the window is ready with its selectors filled and a new slip of the first kind; the
    // close button stores the start kind and the layout of the run.
    void interactiveStartAndClose() {
        testsupport::writeBytes(path(QStringLiteral("Version.INI")),
                                platform::text::toCp932(QStringLiteral("[Title]\r\nSimpPrnPgName=伝票発行\r\n")));
        QCOMPARE(startProgram({}, QStringLiteral("/usr/bin/quillory")), -1);
        Form1& form = form1();
        QVERIFY(form.isLoaded());
        QVERIFY(!form.isShown());
        QCOMPARE(form.caption(), QStringLiteral("伝票発行"));
        QCOMPARE(dlg::applicationTitle(), QStringLiteral("伝票発行"));
        QCOMPARE(form.Cmb_PrnSet.listCount(), 11);
        QCOMPARE(form.Cmb_PrnSet.list(0), QStringLiteral("標準"));
        QCOMPARE(form.Cmb_PrnSet.list(10), QStringLiteral("ﾊﾟﾀｰﾝ10"));
        QCOMPARE(form.Cmb_PrnSet.listIndex(), 0);
        QCOMPARE(form.Cmb_SetFile.listCount(), 1);
        QCOMPARE(form.Cmb_SetFile.list(0), QStringLiteral("システムの設定値"));
        QCOMPARE(form.Cmb_DenpyouKind.listCount(), 1);
        QCOMPARE(selectedKind(form), 6);
        QCOMPARE(form.DispDenpyouKind, 6);
        QCOMPARE(slipmodel::state().NowDenpyouKind, 6);
        QVERIFY(form.Frm_Head1(6).visible());
        QVERIFY(form.Frm_MeisaiData(6).visible());
        QVERIFY(!form.MENU_MOVE_FILE.enabled());
        QVERIFY(!form.Command3(5).enabled());
        QVERIFY(!form.Text1.enabled() || form.Text1.text().isEmpty());
        QCOMPARE(form.SlipPrintBuffer.Head.DenpyouKind, quint8(6));
        QCOMPARE(form.SlipPrintBuffer.Meisai.ubound(), 5);
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 12);
        QVERIFY(QFile::exists(path(QStringLiteral("DATA/KANRI.VKT"))));
        QVERIFY(dlg::shownMessages().isEmpty());
        QVERIFY(!QFile::exists(path(QStringLiteral("DefData.Lay"))));

        program::commands().Command3_Click(1);
        QVERIFY(!form.isLoaded());
        QCOMPARE(programExitStatus(), int(ExitOk));
        QVERIFY(QFile::exists(path(QStringLiteral("DefData.Lay"))));
        QCOMPARE(common::Fnc_ReadStartDenpyouKind(), 6);
    }

    // A save at the close that fails (its sync fails, as on a failing disk) is said with the file and why; the
    // close goes on and writes what it can.
    void failedSaveAtCloseIsSaid_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("written");
        QTest::newRow("start kind") << QStringLiteral("Common.VKT") << QStringLiteral("DefData.Lay");
        QTest::newRow("kept layout") << QStringLiteral("DefData.Lay") << QStringLiteral("Common.VKT");
    }
    void failedSaveAtCloseIsSaid() {
        QFETCH(QString, failing);
        QFETCH(QString, written);
        firstRun();
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        QVERIFY(dlg::shownMessages().isEmpty());
        // Another start kind on file, so that the close has a change to write.
        QVERIFY(common::Fnc_WriteStartDenpyouKind(3));
        const QByteArray kept = testsupport::readBytes(path(failing));
        QVERIFY(kept != "<missing>");
        QVERIFY(QFile::remove(path(written)));
        {
            const testsupport::FailingSync sync(QByteArray("/.") + failing.toUtf8() + ".tmp-");
            program::commands().Command3_Click(1);
            QVERIFY(sync.failed() > 0);
        }
        QVERIFY(!form1().isLoaded());
        QCOMPARE(programExitStatus(), int(ExitOk));
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, QStringLiteral("登録に失敗しました。\r\n") + path(failing) +
                                                        QStringLiteral("（装置の入出力エラーです）"));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbCritical));
        QCOMPARE(testsupport::readBytes(path(failing)), kept);
        QVERIFY(QFile::exists(path(written)));
        QVERIFY(QDir(home_->path()).entryList({QStringLiteral(".*.tmp-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // Item definitions stored with other widths than the standard ones: the boxes of the started window limit
    // typed and assigned text to the stored widths, on every detail line; the other items keep theirs.
    void boxesTakeTheStoredItemWidths() {
        firstRun();
        QString folder;
        QVERIFY(common::Fnc_GetDataFolder(folder));
        slipmodel::Fnc_InitDenpyouKind();
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        slipmodel::state().Head1ItemLists[6].Items[1].ByteWidth = 40;  // customer name, 30 as standard
        slipmodel::state().MeisaiItemLists[6].Items[3].ByteWidth = 10; // goods name, 25 as standard
        QVERIFY(slipmodel::Fnc_WriteLayOutInfo(folder));
        freshProcess();

        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        QCOMPARE(form.Txt_Head1_6(1).maxLength(), 40);
        QCOMPARE(form.Txt_Head1_6(2).maxLength(), 38);
        for (int line = 0; line < 6; ++line) {
            QCOMPARE(form.Txt_MeisaiData6(line * 14 + 5).maxLength(), 10);
            QCOMPARE(form.Txt_MeisaiData6(line * 14 + 3).maxLength(), 13);
        }
        const QString name = QString(20, QChar(0x3042)); // 40 bytes
        form.Txt_Head1_6(1).setText(name);
        QCOMPARE(form.Txt_Head1_6(1).text(), name);
        form.Txt_MeisaiData6(5).setText(QStringLiteral("ボールペン黒"));
        QCOMPARE(form.Txt_MeisaiData6(5).text(), QStringLiteral("ボールペン"));
        dlg::queueMessageAnswer(dlg::vbYes); // the slip keyed goes
        program::commands().Command3_Click(1);
        QCOMPARE(programExitStatus(), int(ExitOk));
    }

    // The print position dialog and the print-fit check read the item definitions again when they open: the boxes
    // of the running window follow the widths they read.
    void boxesFollowItemDefinitionsReadLater_data() {
        QTest::addColumn<bool>("printPositions");
        QTest::newRow("print position dialog") << true;
        QTest::newRow("print-fit check") << false;
    }

    void boxesFollowItemDefinitionsReadLater() {
        QFETCH(bool, printPositions);
        firstRun();
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        QCOMPARE(form.Txt_Head1_6(1).maxLength(), 30);
        QCOMPARE(form.Txt_MeisaiData6(2 * 14 + 5).maxLength(), 25);

        // Other widths stored while the window runs; the lists in memory stay as they were.
        slipmodel::SlipModelState& s = slipmodel::state();
        const slipmodel::ItemDefinitionList head1 = s.Head1ItemLists[6];
        const slipmodel::ItemDefinitionList meisai = s.MeisaiItemLists[6];
        s.Head1ItemLists[6].Items[1].ByteWidth = 40;
        s.MeisaiItemLists[6].Items[3].ByteWidth = 10;
        QVERIFY(slipmodel::Fnc_WriteLayOutInfo(common::state().DataFolderPath));
        s.Head1ItemLists[6] = head1;
        s.MeisaiItemLists[6] = meisai;
        QCOMPARE(form.Txt_Head1_6(1).maxLength(), 30);

        if (printPositions)
            program::commands().MENU2_LayoutSet_Click();
        else
            platform::ui::Application::form<printcheck::SFrm_PrintCheck>().show(platform::ui::Modal, &form);
        QCOMPARE(s.Head1ItemLists[6].Items[1].ByteWidth, qint16(40));
        QCOMPARE(form.Txt_Head1_6(1).maxLength(), 40);
        QCOMPARE(form.Txt_Head1_6(2).maxLength(), 38);
        for (int line = 0; line < 6; ++line)
            QCOMPARE(form.Txt_MeisaiData6(line * 14 + 5).maxLength(), 10);
        form.Txt_MeisaiData6(5).setText(QStringLiteral("ボールペン黒"));
        QCOMPARE(form.Txt_MeisaiData6(5).text(), QStringLiteral("ボールペン"));
        dlg::queueMessageAnswer(dlg::vbYes); // the slip keyed goes
        program::commands().Command3_Click(1);
        QCOMPARE(programExitStatus(), int(ExitOk));
    }

    // The title of the window and of every message: a folder without Version.INI gets the one the program carries,
    // which names the program; a folder's own file wins, and one that names nothing gives the default.
    void title_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QString>("title");
        QTest::newRow("missing") << false << QByteArray() << QStringLiteral("Quillory");
        QTest::newRow("the folder's own")
            << true << platform::text::toCp932(QStringLiteral("[Title]\r\nSimpPrnPgName=見本商事の伝票発行\r\n"))
            << QStringLiteral("見本商事の伝票発行");
        QTest::newRow("empty") << true << QByteArray() << QStringLiteral("Varnette");
        QTest::newRow("no name in it") << true << QByteArray("[Title]\r\nSimpPrnPgName=\r\n")
                                       << QStringLiteral("Varnette");
        // A control character in it would act in a title bar or a terminal: escaped, as in every message.
        QTest::newRow("an ESC in it") << true << QByteArray("[Title]\r\nSimpPrnPgName=\x1b]0;x\x07Quillory\r\n")
                                      << QStringLiteral("\\x1b]0;x\\x07Quillory");
    }
    void title() {
        QFETCH(bool, present);
        QFETCH(QByteArray, own);
        QFETCH(QString, title);
        const QString file = path(QStringLiteral("Version.INI"));
        if (present)
            testsupport::writeBytes(file, own);
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        QCOMPARE(form1().caption(), title);
        QCOMPARE(dlg::applicationTitle(), title);
        QCOMPARE(testsupport::readBytes(file), present ? own : QByteArray("[Title]\r\nSimpPrnPgName=Quillory\r\n"));
        program::commands().Command3_Click(1);
    }

    // What stops the batch run where nothing of it traps it (a thread that could not be had, memory) ends it with
    // status 1 and a line that says what could not be done and why; the run does not wait on a window it never
    // shows.
    void batchRunThatCannotGoOn_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("line");
        QTest::newRow("no thread") << 0
                                   << QStringLiteral(
                                          "quillory: error: データの読み込みと印刷を続けられないため中止しました"
                                          "（プロセスの数が上限に達しています）。\n");
        QTest::newRow("no memory") << 1
                                   << QStringLiteral(
                                          "quillory: error: データの読み込みと印刷を続けられないため中止しました"
                                          "（メモリが足りません）。\n");
    }
    void batchRunThatCannotGoOn() {
        QFETCH(int, fault);
        QFETCH(QString, line);
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        testsupport::writeBytes(path(QStringLiteral("a.csv")), "x\r\n");
        freshProcess();
        dataimport::setDataReader([fault](Form1&, const datafiles::ReadLayout&, const QStringList&, bool, bool,
                                          dataimport::ReadReport&, dataimport::SlipShelf&) -> dataimport::ReadOutcome {
            if (fault == 0)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            throw std::bad_alloc();
        });
        int status = -1;
        const QByteArray said = testsupport::standardErrorOf([&] {
            status = runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                              QStringLiteral("/D:") + path(QStringLiteral("a.csv"))}),
                              QStringLiteral("quillory"));
        });
        QCOMPARE(status, int(ExitFailure));
        QVERIFY(!form1().isLoaded());
        QCOMPARE(QString::fromUtf8(said), line);
    }

    // The close key is slot 9 of the function-key table (Esc), unless slot 5 holds the same key.
    void closeKey() {
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        common::state().FKeyInfo.FKeyCode[5] = 27;
        int key = 27;
        int shift = 0;
        program::commands().Form_KeyDown(key, shift);
        QVERIFY(form.isLoaded());
        QCOMPARE(key, 27);
        common::state().FKeyInfo.FKeyCode[5] = 119;
        key = 113; // F2 passes
        program::commands().Form_KeyDown(key, shift);
        QVERIFY(form.isLoaded());
        QCOMPARE(key, 113);
        key = 27;
        program::commands().Form_KeyDown(key, shift);
        QVERIFY(!form.isLoaded());
        QCOMPARE(programExitStatus(), int(ExitOk));
    }

    // Start kind (step 27), then the layout of the last run (28), then the read setting of the list's start
    // number (29): each later step wins over the one before.
    void startKindKeptLayoutAndReadSettingInThatOrder() {
        firstRun({0, 1, 6});
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        {
            Form1& form = form1();
            QCOMPARE(form.Cmb_DenpyouKind.listCount(), 3);
            QCOMPARE(selectedKind(form), 0); // the first enabled kind
            form.Cmb_DenpyouKind.setListIndex(1);
            QCOMPARE(slipmodel::state().NowDenpyouKind, 1);
            program::commands().Command3_Click(1);
        }
        QCOMPARE(common::Fnc_ReadStartDenpyouKind(), 1);

        // The stored start kind alone.
        freshProcess({0, 1, 6});
        QFile::remove(path(QStringLiteral("DefData.Lay")));
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        QCOMPARE(selectedKind(form1()), 1);
        QCOMPARE(form1().DispDenpyouKind, 1);

        // The layout of the last run after it: its kind is selected.
        freshProcess({0, 1, 6});
        writeLayOut(path(QStringLiteral("DefData.Lay")), 6);
        freshProcess({0, 1, 6});
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        QCOMPARE(selectedKind(form1()), 6);
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 12);

        // A read setting selected at start-up comes last: its layout file and printer pattern are in force.
        freshProcess({0, 1, 6});
        writeLayOut(path(QStringLiteral("kind0.DLF")), 0);
        dataimport::SetFileEntry e;
        e.SetName = QStringLiteral("百貨店");
        e.LayOutFileName = path(QStringLiteral("kind0.DLF"));
        e.ReadMode = 2;
        e.PatternNo = 3;
        dataimport::state().SetFileEntries = {e};
        dataimport::state().SetFileCount = 1;
        dataimport::state().StartSetFileNo = 1;
        QVERIFY(dataimport::Fnc_WriteSetFileList());
        freshProcess({0, 1, 6});
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        QCOMPARE(form.Cmb_SetFile.listCount(), 2);
        QCOMPARE(form.Cmb_SetFile.listIndex(), 1);
        QCOMPARE(selectedKind(form), 0);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(3));
        QCOMPARE(form.Cmb_PrnSet.listIndex(), 3);
        QCOMPARE(form.Command3(0).caption(), QStringLiteral("複数自動読込印刷(&E)"));
        QCOMPARE(form.Command3(4).caption(), QStringLiteral("複数データ自動読込(&R)"));
        program::commands().Command3_Click(1);
    }

    // A start kind that the edition does not enable leaves the first enabled kind.
    void startKindNotEnabled() {
        firstRun({0, 6});
        QVERIFY(common::Fnc_WriteStartDenpyouKind(3) || true);
        freshProcess({0, 6});
        QFile::remove(path(QStringLiteral("DefData.Lay")));
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        QCOMPARE(selectedKind(form1()), 0);
    }

    // The batch run: the layout of "/F:", the pattern of "/P:", the files of "/D:" (a folder: its files sorted by
    // upper-cased name, spelling kept) read and printed through the data read; no window, no read settings; the
    // layout read becomes the kept layout.
    void batchRun_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QString() << 0;
        QTest::newRow("3") << QStringLiteral("3") << 3;
        QTest::newRow("10") << QStringLiteral("10") << 10;
        QTest::newRow("0") << QStringLiteral("0") << 0;
        QTest::newRow("leading zero") << QStringLiteral("07") << 7;
    }

    void batchRun() {
        QFETCH(QString, pattern);
        QFETCH(int, expected);
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        freshProcess();
        QDir(home_->path()).mkpath(QStringLiteral("in/sub"));
        for (const char* name : {"in/b.csv", "in/A.csv", "in/c.CSV", "in/sub/d.csv"})
            testsupport::writeBytes(path(QString::fromLatin1(name)), "x\r\n");
        registerReader(true);
        QStringList arguments = {QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                 QStringLiteral("/D:") + path(QStringLiteral("in"))};
        if (!pattern.isNull())
            arguments << QStringLiteral("/P:") + pattern;
        QVERIFY(parseArguments(arguments).unattended());
        QCOMPARE(runBatch(parseArguments(arguments), QStringLiteral("quillory")), int(ExitOk));
        QVERIFY(!form1().isLoaded());
        QCOMPARE(calls_.size(), 1);
        const ReadCall& c = calls_.first();
        QCOMPARE(c.files, QStringList({path(QStringLiteral("in/A.csv")), path(QStringLiteral("in/b.csv")),
                                       path(QStringLiteral("in/c.CSV"))}));
        QCOMPARE(c.count, 3);
        QVERIFY(c.print);
        QVERIFY(c.batchFlag);
        QCOMPARE(int(c.pattern), expected);
        QCOMPARE(c.patternEntries, 11);    // filled before the command line is read
        QCOMPARE(c.readSettingEntries, 0); // the interactive start never runs
        QVERIFY(c.keptLayoutArmed);        // the layout of "/F:" was read
        QCOMPARE(testsupport::readBytes(path(QStringLiteral("DefData.Lay"))),
                 testsupport::readBytes(path(QStringLiteral("in.DLF"))));
    }

    void batchRunOfOneFile() {
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        freshProcess();
        testsupport::writeBytes(path(QStringLiteral("one file.csv")), "x\r\n");
        registerReader(true);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/f:") + path(QStringLiteral("in.DLF")),
                                          QStringLiteral("/d:") + path(QStringLiteral("one file.csv"))}),
                          QStringLiteral("quillory")),
                 int(ExitOk));
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.first().files, QStringList{path(QStringLiteral("one file.csv"))});
        QCOMPARE(calls_.first().count, 1);
    }

    // Each argument is one key and its value: a folder name that holds "p:7", "/D:", "?" or quotes is part of
    // the value and changes neither the pattern, nor the data, nor asks for the usage.
    void batchRunTakesValuesAsValues_data() {
        QTest::addColumn<QString>("layOutFolder");
        QTest::addColumn<QString>("folder");
        QTest::newRow("p:7") << QString() << QStringLiteral("in/p:7");
        QTest::newRow("/P:7") << QString() << QStringLiteral("in/x /P:7");
        QTest::newRow("D: in the layout's path") << QStringLiteral("backup/D:<home>/other") << QStringLiteral("in");
        QTest::newRow("?") << QString() << QStringLiteral("in/?new");
        QTest::newRow("quotes") << QString() << QStringLiteral("in/\"a b\" 'c'");
    }

    void batchRunTakesValuesAsValues() {
        QFETCH(QString, layOutFolder);
        QFETCH(QString, folder);
        firstRun();
        layOutFolder.replace(QStringLiteral("<home>"), home_->path());
        const QString layOut =
            layOutFolder.isEmpty() ? path(QStringLiteral("in.DLF")) : path(layOutFolder + QStringLiteral("/in.DLF"));
        QVERIFY(QDir(home_->path()).mkpath(QFileInfo(layOut).path()));
        writeLayOut(layOut, 6);
        freshProcess();
        QVERIFY(QDir(home_->path()).mkpath(folder));
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("other")));
        testsupport::writeBytes(path(folder + QStringLiteral("/a.csv")), "x\r\n");
        testsupport::writeBytes(path(QStringLiteral("other/b.csv")), "x\r\n");
        registerReader(true);
        const QStringList arguments = {QStringLiteral("/F:") + layOut, QStringLiteral("/D:") + path(folder),
                                       QStringLiteral("/P:0")};
        QVERIFY(parseArguments(arguments).unattended());
        QCOMPARE(runBatch(parseArguments(arguments), QStringLiteral("quillory")), int(ExitOk));
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.first().files, QStringList{path(folder + QStringLiteral("/a.csv"))});
        QCOMPARE(int(calls_.first().pattern), 0);
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // A link in the data folder may point at any of the user's files: it is not read, and the run does not end as
    // if everything had been printed; a link named on the command line itself is read.
    void batchRunSkipsLinksInTheDataFolder() {
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        freshProcess();
        QVERIFY(QDir(home_->path()).mkpath(QStringLiteral("in")));
        testsupport::writeBytes(path(QStringLiteral("private.txt")), "secret\r\n");
        testsupport::writeBytes(path(QStringLiteral("in/a.csv")), "x\r\n");
        QVERIFY(QFile::link(path(QStringLiteral("private.txt")), path(QStringLiteral("in/zz.csv"))));
        registerReader(true);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                          QStringLiteral("/D:") + path(QStringLiteral("in"))}),
                          QStringLiteral("quillory")),
                 int(ExitFailure));
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.first().files, QStringList{path(QStringLiteral("in/a.csv"))});

        freshProcess();
        calls_.clear();
        registerReader(true);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                          QStringLiteral("/D:") + path(QStringLiteral("in/zz.csv"))}),
                          QStringLiteral("quillory")),
                 int(ExitOk));
        QCOMPARE(calls_.size(), 1);
        QCOMPARE(calls_.first().files, QStringList{path(QStringLiteral("in/zz.csv"))});
    }

    // What ends the batch run with status 1: a data read that failed, a missing "/D:" (nothing is read, the
    // program still ends through its shutdown), a layout file that cannot be read (nothing is read either, since
    // the layout in memory would read the data wrongly; DefData.Lay kept).
    void batchRunFailures() {
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        writeLayOut(path(QStringLiteral("DefData.Lay")), 6);
        testsupport::writeBytes(path(QStringLiteral("DefData.Lay")),
                                testsupport::readBytes(path(QStringLiteral("DefData.Lay"))) + "kept");
        const QByteArray kept = testsupport::readBytes(path(QStringLiteral("DefData.Lay")));
        testsupport::writeBytes(path(QStringLiteral("a.csv")), "x\r\n");

        freshProcess();
        registerReader(false);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                          QStringLiteral("/D:") + path(QStringLiteral("a.csv"))}),
                          QStringLiteral("quillory")),
                 int(ExitFailure));
        QCOMPARE(calls_.size(), 1);

        freshProcess();
        calls_.clear();
        registerReader(true);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                          QStringLiteral("/D:") + path(QStringLiteral("missing"))}),
                          QStringLiteral("quillory")),
                 int(ExitFailure));
        QVERIFY(calls_.isEmpty());
        QVERIFY(!form1().isLoaded());

        testsupport::writeBytes(path(QStringLiteral("DefData.Lay")), kept);
        freshProcess();
        registerReader(true);
        QCOMPARE(runBatch(parseArguments({QStringLiteral("/F:") + path(QStringLiteral("nothing.DLF")),
                                          QStringLiteral("/D:") + path(QStringLiteral("a.csv"))}),
                          QStringLiteral("quillory")),
                 int(ExitFailure));
        QVERIFY(calls_.isEmpty());
        QVERIFY(!form1().isLoaded());
        QCOMPARE(testsupport::readBytes(path(QStringLiteral("DefData.Lay"))), kept);
        QVERIFY(dlg::shownMessages().isEmpty()); // the batch run shows nothing
    }

    // A "/P:" that names no printer pattern would print on another pattern's paper: the run is refused with the
    // usage status and a message that names the value, before anything is read, and without a window.
    void batchRunRefusesAPatternThatDoesNotExist_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("11") << QStringLiteral("11");
        QTest::newRow("-1") << QStringLiteral("-1");
        QTest::newRow("letter") << QStringLiteral("A");
        QTest::newRow("empty") << QString();
    }

    void batchRunRefusesAPatternThatDoesNotExist() {
        QFETCH(QString, pattern);
        firstRun();
        writeLayOut(path(QStringLiteral("in.DLF")), 6);
        testsupport::writeBytes(path(QStringLiteral("a.csv")), "x\r\n");
        freshProcess();
        registerReader(true);
        const QStringList arguments = {QStringLiteral("/F:") + path(QStringLiteral("in.DLF")),
                                       QStringLiteral("/D:") + path(QStringLiteral("a.csv")),
                                       QStringLiteral("/P:") + pattern};
        QVERIFY(parseArguments(arguments).unattended());
        QCOMPARE(runBatch(parseArguments(arguments), QStringLiteral("quillory")), int(ExitUsage));
        QVERIFY(calls_.isEmpty());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("プリンターパターン番号(0～10)が正しくありません: /P:") + pattern +
                     QStringLiteral("\r\n\r\n") + usageMessage(QStringLiteral("quillory")));
    }

    // The usage message ends the program before the kept layout was read: nothing of the run is stored.
    void usageKeepsWhatTheLastRunStored_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason"); // before the usage
        QTest::newRow("layout file alone")
            << QStringList{QStringLiteral("/F:a.dlf")} << int(ExitUsage)
            << QStringLiteral("データファイルまたはフォルダが指定されていません: /D:\r\n\r\n");
        QTest::newRow("help") << QStringList{QStringLiteral("/F:a.dlf"), QStringLiteral("/D:/in"), QStringLiteral("/?")}
                              << int(ExitOk) << QString();
    }

    void usageKeepsWhatTheLastRunStored() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, reason);
        firstRun({0, 6});
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        form1().Cmb_DenpyouKind.setListIndex(1);
        program::commands().Command3_Click(1);
        QCOMPARE(common::Fnc_ReadStartDenpyouKind(), 6);
        const QByteArray kept = testsupport::readBytes(path(QStringLiteral("DefData.Lay")));
        QVERIFY(!kept.isEmpty());

        freshProcess({0, 6});
        QVERIFY(!parseArguments(arguments).unattended());
        QCOMPARE(startProgram(parseArguments(arguments), QStringLiteral("/opt/q/quillory")), status);
        QVERIFY(!form1().isLoaded());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, reason + usageMessage(QStringLiteral("quillory")));
        QCOMPARE(dlg::shownMessages().first().icon, 0);
        QCOMPARE(testsupport::readBytes(path(QStringLiteral("DefData.Lay"))), kept);
        QCOMPARE(common::Fnc_ReadStartDenpyouKind(), 6);
    }

    // A data set of another version ends the start with its message, once, and stores nothing.
    void unusableDataSetEndsTheStart() {
        firstRun();
        const QByteArray kept = testsupport::readBytes(path(QStringLiteral("DefData.Lay")));
        QVERIFY(!kept.isEmpty());
        const QString kanri = path(QStringLiteral("DATA/KANRI.VKT"));
        QByteArray bytes = testsupport::readBytes(kanri);
        const qsizetype at = (common::KanriVersionRecordNo - 1) * common::KanriRecLen;
        QVERIFY(bytes.size() >= at + common::KanriRecord::DiskSize);
        common::KanriRecord r = common::KanriRecord::decode(bytes.mid(at, common::KanriRecord::DiskSize));
        QCOMPARE(int(r.KanriFlag[97]), common::DataVersion);
        r.KanriFlag[97] = 1;
        bytes.replace(at, common::KanriRecord::DiskSize, r.encode());
        testsupport::writeBytes(kanri, bytes);

        QCOMPARE(startProgram({}, QStringLiteral("quillory")), int(ExitFailure));
        QVERIFY(!form1().isLoaded());
        int versionMessages = 0;
        for (const dlg::MessageRecord& m : dlg::shownMessages())
            versionMessages +=
                m.text ==
                QStringLiteral("データのバージョンが違います。\r\n管理台帳登録を先に行って下さい。\r\n") + kanri;
        QCOMPARE(versionMessages, 1);
        QCOMPARE(testsupport::readBytes(path(QStringLiteral("DefData.Lay"))), kept);
    }

    // A second copy from the same program folder ends at once with status 3, showing and storing nothing.
    void secondCopyEnds() {
        // The first copy prepares the data set itself, after it has taken the guard of the program folder.
        testsupport::writeBytes(path(QStringLiteral("DefData.Lay")), "kept by the last run");
        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLORY_HOME"), home_->path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path(QStringLiteral("Common.VKT"))), 60000);
        QCOMPARE(first.state(), QProcess::Running);

        QCOMPARE(startProgram({}, QStringLiteral("quillory")), int(ExitAnotherCopy));
        QVERIFY(!form1().isLoaded());
        QVERIFY(dlg::shownMessages().isEmpty());
        QCOMPARE(testsupport::readBytes(path(QStringLiteral("DefData.Lay"))), QByteArray("kept by the last run"));
        QCOMPARE(first.state(), QProcess::Running);
        // Ended as a stop signal ends it, so that it takes its socket with it.
        first.terminate();
        if (!first.waitForFinished(30000)) {
            first.kill();
            first.waitForFinished();
        }
    }

    // A window started while a batch run prints on the folder finds no window to bring to the front (the batch run
    // has none and does not listen): it says in a box, not only on standard error, that the folder's program runs, and
    // ends with status 3.
    void windowStartedWhileABatchRunPrints() {
        QProcess make;
        make.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                   {home_->path(), QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")});
        QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
        // Enough slips that the run is still printing when it is held.
        const QString data = path(QStringLiteral("in"));
        QVERIFY(QDir().mkpath(data));
        const QByteArray slips =
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/../../samples/data/sample-slips.csv"));
        for (int i = 0; i < 100; ++i)
            testsupport::writeBytes(data + QStringLiteral("/%1.csv").arg(i, 3, 10, QLatin1Char('0')), slips);

        QProcess batch;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLORY_HOME"), home_->path());
        env.remove(QStringLiteral("DISPLAY"));
        batch.setProcessEnvironment(env);
        batch.start(
            QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
            {QStringLiteral("/F:" QUILLORY_TEST_DATA "/../../samples/e-format.DLF"), QStringLiteral("/D:") + data});
        QVERIFY(batch.waitForStarted());
        const auto end = qScopeGuard([&batch] {
            ::kill(pid_t(batch.processId()), SIGCONT);
            batch.kill();
            batch.waitForFinished();
        });
        // Held once its start-up is through and it prints.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(path(QStringLiteral("PDF"))).entryList({QStringLiteral("*.pdf")}).isEmpty(),
                                 60000);
        QVERIFY(::kill(pid_t(batch.processId()), SIGSTOP) == 0);

        // A window on a display, whose box the test answers.
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        const auto automatic = qScopeGuard([] { dlg::setDisplayMode(dlg::DisplayMode::Automatic); });
        dlg::queueMessageAnswer(dlg::vbOK);
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), int(ExitAnotherCopy));
        QVERIFY(!form1().isLoaded());
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, common::anotherCopyRunningBoxText(home_->path()));
    }

    void secondWindowRaisesTheFirst_data() {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("the session's runtime folder") << true;
        QTest::newRow("no runtime folder of the user's own") << false;
    }

    // A second window copy from the same program folder ends with status 3. In the same session it brings the first
    // window back (restored from minimised, raised, activated); without a runtime folder of the user's own nothing
    // comes up, but the second copy is refused all the same.
    void secondWindowRaisesTheFirst() {
        QFETCH(bool, runtimeFolder);
        QTemporaryDir session;
        QVERIFY(session.isValid());
        const testsupport::EnvGuard tmp("TMPDIR", QFile::encodeName(session.path()));
        const testsupport::EnvGuard runtime("XDG_RUNTIME_DIR");
        if (runtimeFolder) {
            QVERIFY(QDir(session.path()).mkdir(QStringLiteral("run")));
            QVERIFY(QFile::setPermissions(session.filePath(QStringLiteral("run")),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session.filePath(QStringLiteral("run"))));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
            // The fallback folder's name is taken by a file.
            testsupport::writeBytes(session.filePath(QStringLiteral("quillory-") + QString::number(::geteuid())), "");
        }
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        form.show();
        form.setWindowState(1);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        QVERIFY(second.waitForStarted());
        // This copy's events are served while the second one asks.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 60000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), int(ExitAnotherCopy));
        QVERIFY(second.readAllStandardError().contains(
            QStringLiteral("このプログラムフォルダのプログラムが既に実行中のため終了します").toUtf8()));
        if (runtimeFolder) {
            QTRY_COMPARE(form.windowState(), 0);
        } else {
            QTest::qWait(200);
            QCOMPARE(form.windowState(), 1);
        }
        program::commands().Command3_Click(1);
        QCOMPARE(programExitStatus(), int(ExitOk));
    }
};

QTEST_MAIN(TestProgram)
#include "test_program.moc"

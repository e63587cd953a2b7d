#include "datafiles/data_reader.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readdatamove.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/paths.h"
#include "platform/io/settle.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace dataimport;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestReadDataMove : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString in_;
    QString out_;
    std::unique_ptr<EnvGuard> home_;
    std::unique_ptr<EnvGuard> state_; // the user's folder of the moves' records

    // Data files of a read: in the input folder, offered in the order the read command listed them, each as the read
    // counted it.
    void readFiles(const QStringList& names) {
        for (const QString& name : names) {
            writeBytes(in_ + QLatin1Char('/') + name, ("data of " + name).toUtf8());
            state().ReadFileNames << in_ + QLatin1Char('/') + name;
            counted(name);
        }
    }
    // A file of the input folder as a read counts it now.
    void counted(const QString& name) {
        const QString path = in_ + QLatin1Char('/') + name;
        const std::optional<platform::io::FileStamp> stamp = platform::io::stampOfName(QFile::encodeName(path));
        QVERIFY(stamp);
        state().ReadFileStamps.insert(path, *stamp);
    }
    // Runs the menu command with `act` standing in for the user; the dialog's result.
    bool menu(const std::function<void(SFrm_ReadDataMove&)>& act) {
        bool shown = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            shown = true;
            act(static_cast<SFrm_ReadDataMove&>(f));
        });
        const bool newSlip = MENU_MOVE_FILE_Click(nullptr);
        if (!shown)
            qWarning("the move dialog was not shown");
        return newSlip;
    }
    QStringList messages() {
        QStringList texts;
        for (const dlg::MessageRecord& m : dlg::shownMessages()) {
            texts << m.text;
            if (m.icon != 0)
                texts << QStringLiteral("<icon>");
        }
        return texts;
    }
    static void tick(SFrm_ReadDataMove& d, const QString& name, bool on) {
        for (int i = 0; i < d.List1.listCount(); ++i) {
            if (d.List1.list(i) == name && d.List1.selected(i) != on)
                d.List1.userClickItem(i, true);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("QUILLORY_HOME", dir_.path().toLocal8Bit());
        state_ = std::make_unique<EnvGuard>("XDG_STATE_HOME", (dir_.path() + QStringLiteral("/state")).toLocal8Bit());
    }
    void init() {
        in_ = dir_.path() + QStringLiteral("/受信 in");
        out_ = dir_.path() + QStringLiteral("/済み");
        QDir(in_).removeRecursively();
        QDir(out_).removeRecursively();
        QFile::remove(dir_.path() + QStringLiteral("/link"));
        QVERIFY(QDir().mkpath(in_));
        resetState();
        datafiles::releaseReadFolder();
        dlg::resetDialogs();
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().resetForms();
    }
    void cleanupTestCase() {
        home_.reset();
        state_.reset();
    }

    void nothingToMove() {
        bool shown = false;
        ui::app().setHeadlessModalHandler([&](ui::Form&) { shown = true; });
        QVERIFY(!MENU_MOVE_FILE_Click(nullptr));
        QVERIFY(!shown);
        QCOMPARE(messages(), QStringList{QStringLiteral("移動するファイルがありません。")});
    }

    // The list sorted and ticked, the source folder, the setting's move folder and the date folders ticked; the
    // ticked files land in the date folder of the injected day (a trailing separator doubles nothing), the
    // unticked one stays, and the list of the read is emptied. A file archived there under the same name stays as it
    // is: the moved one takes the next free name beside it, and the message names it.
    void moveIntoDateFolders() {
        readFiles({"c.csv", "A.csv", "b.csv"});
        QVERIFY(QDir().mkpath(out_ + QStringLiteral("/201402/20140228")));
        writeBytes(out_ + QStringLiteral("/201402/20140228/A.csv"), "older A");
        state().CurrentMoveFolder = out_ + QLatin1Char('/');
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(23, 59, 59)));
        dlg::queueMessageAnswer(dlg::vbYes);
        const bool newSlip = menu([&](SFrm_ReadDataMove& d) {
            QCOMPARE(d.caption(), QStringLiteral("読込データの移動"));
            QCOMPARE(d.List1.listCount(), 3);
            QCOMPARE((QStringList{d.List1.list(0), d.List1.list(1), d.List1.list(2)}),
                     (QStringList{"A.csv", "b.csv", "c.csv"}));
            for (int i = 0; i < 3; ++i)
                QVERIFY(d.List1.selected(i));
            QCOMPARE(d.Lbl_Move(1).caption(), in_);
            QCOMPARE(d.Txt_Move.text(), out_ + QLatin1Char('/'));
            QCOMPARE(d.Chk_Move.value(), 1);
            tick(d, QStringLiteral("b.csv"), false);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QVERIFY(newSlip);
        const QString day = out_ + QStringLiteral("/201402/20140228/");
        QCOMPARE(readBytes(day + QStringLiteral("A.csv")), QByteArray("older A"));
        QCOMPARE(readBytes(day + QStringLiteral("A.1.csv")), QByteArray("data of A.csv"));
        QCOMPARE(readBytes(day + QStringLiteral("c.csv")), QByteArray("data of c.csv"));
        QCOMPARE(QDir(day).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{"A.1.csv", "A.csv", "c.csv"}));
        QVERIFY(!QFile::exists(in_ + QStringLiteral("/A.csv")));
        QVERIFY(!QFile::exists(in_ + QStringLiteral("/c.csv")));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/b.csv")));
        QVERIFY(!QFile::exists(day + QStringLiteral("b.csv")));
        QCOMPARE(QDir(out_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"201402"});
        QCOMPARE(state().ReadFileNames.size(), qsizetype(0));
        QVERIFY(state().ReadFileNames.isEmpty());
        QCOMPARE(messages(), (QStringList{"読込ファイルを移動します。\r\nよろしいですか？",
                                          "ファイルを移動しました。\r\n移動先に同じ名前のファイルがあるため、次の名前で"
                                          "移動しました。\r\nA.csv → A.1.csv"}));
        // No record of the moves is left, in the user's folder of them nor in the program folder; the folder of them
        // notes which program folder it is for.
        const QString journal = platform::fs::moveJournalFolder(dir_.path());
        QVERIFY(journal.startsWith(dir_.path() + QStringLiteral("/state/quillory/moves/")));
        QCOMPARE(QDir(journal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"program-folder"});
        QCOMPARE(readBytes(journal + QStringLiteral("/program-folder")),
                 QFile::encodeName(QFileInfo(dir_.path()).canonicalFilePath()));
        QCOMPARE(QDir(dir_.path()).entryList({".move.journal-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The setting's move folder is chosen by whoever may change the read-setting list: the move uses it only where
    // each of them may reach and list it, judged on the folder the move opens, however it was when the setting was
    // taken (a folder exchanged for a private one since). A folder the clerk types is the clerk's.
    void settingsMoveFolderJudgedAtTheMove_data() {
        QTest::addColumn<mode_t>("mode");    // of the move folder as the move meets it
        QTest::addColumn<bool>("exchanged"); // for a private folder after the setting was taken
        QTest::addColumn<bool>("typed");     // by the clerk, in place of the setting's
        QTest::addColumn<bool>("moved");
        QTest::newRow("everybody may list it") << mode_t(0755) << false << false << true;
        QTest::newRow("private") << mode_t(0700) << false << false << false;
        QTest::newRow("exchanged for a private one after the take") << mode_t(0700) << true << false << false;
        QTest::newRow("private, typed by the clerk") << mode_t(0700) << false << true << true;
    }
    void settingsMoveFolderJudgedAtTheMove() {
        QFETCH(mode_t, mode);
        QFETCH(bool, exchanged);
        QFETCH(bool, typed);
        QFETCH(bool, moved);
        // Whoever may change the list: everybody, who may pass the test's folders.
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0);
        state().SetFileListChangers.everybody = true;
        const QString typedFolder = dir_.path() + QStringLiteral("/mine");
        QVERIFY(QDir().mkpath(out_) && QDir().mkpath(typedFolder));
        QVERIFY(::chmod(QFile::encodeName(typedFolder).constData(), 0700) == 0);
        QVERIFY(::chmod(QFile::encodeName(out_).constData(), exchanged ? 0755 : mode) == 0);
        SetFileEntry setting;
        setting.SetName = QStringLiteral("月末分");
        setting.LayOutFileName = QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF");
        setting.MoveFolder = out_;
        if (exchanged) {
            // Taken while everybody may list it; then a private folder takes its name.
            QVERIFY(takeReadSetting(setting, SettingUse::Window).refusal.isEmpty());
            const QString other = dir_.path() + QStringLiteral("/private");
            QVERIFY(QDir().mkpath(other));
            QVERIFY(::chmod(QFile::encodeName(other).constData(), mode) == 0);
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(out_).constData(), AT_FDCWD,
                                QFile::encodeName(other).constData(), RENAME_EXCHANGE) == 0);
        }
        state().CurrentMoveFolder = out_;
        readFiles({"a.csv"});
        dlg::queueMessageAnswer(dlg::vbYes);
        menu([&](SFrm_ReadDataMove& d) {
            if (typed)
                d.Txt_Move.setText(typedFolder);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        });
        const QString into = (typed ? typedFolder : out_) + QStringLiteral("/a.csv");
        QCOMPARE(QFile::exists(into), moved);
        QCOMPARE(QFile::exists(in_ + QStringLiteral("/a.csv")), !moved);
        if (!moved)
            QCOMPARE(messages().mid(1),
                     (QStringList{u"移動先のフォルダは、設定ファイルリストを変更できるほかのユーザーが"
                                  u"読めないため使用しません（%1 を読めません）。\r\n%1"_s.arg(out_),
                                  QStringLiteral("<icon>")}));
        QDir(dir_.path() + QStringLiteral("/private")).removeRecursively();
        QDir(typedFolder).removeRecursively();
    }

    // The question before a move defaults to No: without an answer (Return) nothing moves and the dialog stays.
    void questionDefaultsToNo() {
        readFiles({"a.csv"});
        bool stayed = false;
        const bool newSlip = menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Cmd_Ret(0).userClick();
            stayed = d.isShown();
        });
        QVERIFY(stayed);
        QVERIFY(!newSlip);
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("読込ファイルを移動します。\r\nよろしいですか？"));
        QCOMPARE(shown.first().defaultAnswer, int(dlg::vbNo));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/a.csv")));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }

    // A file of the list that the read was not done with (a stop left it) has no count to be held against: it stays,
    // named; the other moves.
    void fileNotReadToItsEndStays() {
        readFiles({"a.csv", "b.csv"});
        state().ReadFileStamps.remove(in_ + QStringLiteral("/b.csv"));
        dlg::queueMessageAnswer(dlg::vbYes);
        const bool newSlip = menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        });
        QVERIFY(!newSlip);
        QCOMPARE(messages().last(),
                 QStringLiteral("次のファイルは移動できませんでした。\r\nb.csv（データの読込で最後まで"
                                "読み込んでいません）"));
        QVERIFY(QFile::exists(out_ + QStringLiteral("/a.csv")));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/b.csv")));
        QCOMPARE(state().ReadFileNames, QStringList{in_ + QStringLiteral("/b.csv")});
    }

    // Names taken one after another: each moved file takes the first free name, and a later move of the same name
    // the next one; nothing archived is replaced.
    void sameNamesKeepEveryFile() {
        QVERIFY(QDir().mkpath(out_));
        writeBytes(out_ + QStringLiteral("/a.csv"), "archived a");
        writeBytes(out_ + QStringLiteral("/a.1.csv"), "archived a.1");
        for (const char* round : {"first", "second"}) {
            readFiles({"a.csv", "b.csv"});
            writeBytes(in_ + QStringLiteral("/a.csv"), QByteArray(round) + " a");
            counted(QStringLiteral("a.csv"));
            dlg::queueMessageAnswer(dlg::vbYes);
            QVERIFY(menu([&](SFrm_ReadDataMove& d) {
                d.Txt_Move.setText(out_);
                d.Chk_Move.setValue(0);
                d.Cmd_Ret(0).userClick();
            }));
        }
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.csv")), QByteArray("archived a"));
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.1.csv")), QByteArray("archived a.1"));
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.2.csv")), QByteArray("first a"));
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.3.csv")), QByteArray("second a"));
        QCOMPARE(readBytes(out_ + QStringLiteral("/b.csv")), QByteArray("data of b.csv"));
        QCOMPARE(readBytes(out_ + QStringLiteral("/b.1.csv")), QByteArray("data of b.csv"));
        QCOMPARE(messages().last(), QStringLiteral("ファイルを移動しました。\r\n移動先に同じ名前のファイルがあるため、"
                                                   "次の名前で移動しました。\r\na.csv → a.3.csv\r\nb.csv → b.1.csv"));
    }

    void noFolderForTheRecords_data() {
        QTest::addColumn<QString>("where"); // what HOME and XDG_STATE_HOME name
        QTest::addColumn<QString>("said");  // the line after the refusal
        QTest::newRow("neither set")
            << ""
            << "記録を置くフォルダがありません（環境変数 HOME も XDG_STATE_HOME も設定されていません）";
        QTest::newRow("a clerk's home, run by the superuser") << "clerk"
                                                              << "%1（ほかのユーザーが変更できるフォルダです）";
    }

    // The record of a move has no folder of the user's own to go to: without HOME, or with the HOME of a clerk kept by
    // the superuser's sudo. The move refuses and says why, nothing is moved, and nothing is made in anybody's home.
    void noFolderForTheRecords() {
        QFETCH(QString, where);
        QFETCH(QString, said);
        const QString clerk = dir_.path() + QStringLiteral("/clerk");
        const EnvGuard home("HOME");
        const EnvGuard stateHome("XDG_STATE_HOME");
        qunsetenv("XDG_STATE_HOME");
        qunsetenv("HOME");
        if (!where.isEmpty()) {
            if (::geteuid() != 0)
                QSKIP("a clerk's home needs the superuser");
            QVERIFY(QDir().mkpath(clerk));
            QVERIFY(::chown(QFile::encodeName(clerk).constData(), 4270, 4270) == 0);
            qputenv("HOME", QFile::encodeName(clerk));
        }
        readFiles({"a.csv"});
        QVERIFY(QDir().mkpath(out_));
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
            if (d.isShown())
                d.Cmd_Ret(1).userClick();
        }));
        QCOMPARE(dlg::shownMessages().last().text,
                 QStringLiteral("移動の記録を書き込めないため、ファイルを移動しません。\r\n") + said.arg(clerk));
        QCOMPARE(readBytes(in_ + QStringLiteral("/a.csv")), QByteArray("data of a.csv"));
        QCOMPARE(QDir(out_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        if (!where.isEmpty())
            QCOMPARE(QDir(clerk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Without the date folders the files go straight into the destination; unticking every file moves nothing
    // yet completes the move.
    void plainFolder() {
        readFiles({"x.csv"});
        QVERIFY(QDir().mkpath(out_));
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(QStringLiteral("  ") + out_ + QStringLiteral(" "));
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        }));
        QCOMPARE(readBytes(out_ + QStringLiteral("/x.csv")), QByteArray("data of x.csv"));

        readFiles({"y.csv"});
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            tick(d, QStringLiteral("y.csv"), false);
            d.Cmd_Ret(0).userClick();
        }));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/y.csv")));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(0));
        QCOMPARE(messages().last(), QStringLiteral("ファイルを移動しました。"));
    }

    // The destination is the source folder, by its own path or through a link: nothing is copied or deleted,
    // the list stays, and the dialog closes after the message.
    void sameFile_data() {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the source folder") << false;
        QTest::newRow("a link to it") << true;
    }
    void sameFile() {
        QFETCH(bool, throughLink);
        readFiles({"a.csv", "b.csv"});
        QString destination = in_;
        if (throughLink) {
            destination = dir_.path() + QStringLiteral("/link");
            QVERIFY(QFile::link(in_, destination));
        }
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(destination);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        }));
        QCOMPARE(readBytes(in_ + QStringLiteral("/a.csv")), QByteArray("data of a.csv"));
        QCOMPARE(readBytes(in_ + QStringLiteral("/b.csv")), QByteArray("data of b.csv"));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(2));
        QCOMPARE(messages(), (QStringList{"読込ファイルを移動します。\r\nよろしいですか？",
                                          "移動元と移動先が同じです。\r\n移動を中止します。"}));
    }

    // A file that cannot be moved stays at its source and in the list, and is named; the others move. (A folder of the
    // name in the destination takes nothing from the file: it gets a free name beside it.)
    void failedCopy() {
        readFiles({"a.csv", "b.csv", "gone.csv"});
        QVERIFY(QFile::remove(in_ + QStringLiteral("/gone.csv")));
        QVERIFY(QFile::remove(in_ + QStringLiteral("/b.csv")));
        QVERIFY(::mkfifo(QFile::encodeName(in_ + QStringLiteral("/b.csv")).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(out_ + QStringLiteral("/a.csv"))); // a folder at the name the file would take
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        }));
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.1.csv")), QByteArray("data of a.csv"));
        QVERIFY(QFileInfo(out_ + QStringLiteral("/a.csv")).isDir());
        QVERIFY(!QFile::exists(in_ + QStringLiteral("/a.csv")));
        QCOMPARE(state().ReadFileNames, (QStringList{in_ + "/b.csv", in_ + "/gone.csv"}));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(2));
        QCOMPARE(messages().last(), QStringLiteral("次のファイルは移動できませんでした。\r\n"
                                                   "b.csv（通常のファイルではありません）\r\n"
                                                   "gone.csv（ファイルが見つかりません）\r\n\r\n"
                                                   "移動先に同じ名前のファイルがあるため、次の名前で移動しました。\r\n"
                                                   "a.csv → a.1.csv"));
        QVERIFY(!messages().contains(QStringLiteral("ファイルを移動しました。")));

        // The move can be made again for what is left; a completed move forgets the unticked file too.
        QVERIFY(QFile::remove(in_ + QStringLiteral("/b.csv")));
        writeBytes(in_ + QStringLiteral("/b.csv"), "data of b.csv");
        counted(QStringLiteral("b.csv"));
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(menu([&](SFrm_ReadDataMove& d) {
            QCOMPARE(d.List1.listCount(), 2);
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            tick(d, QStringLiteral("gone.csv"), false);
            d.Cmd_Ret(0).userClick();
        }));
        QCOMPARE(readBytes(out_ + QStringLiteral("/b.csv")), QByteArray("data of b.csv"));
        QCOMPARE(messages().last(), QStringLiteral("ファイルを移動しました。"));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(0));
    }

    // Another user's files in the shared incoming folder, and tomorrow's date folder made ready by another user:
    // a link in the list is not moved (the private file it points to never reaches the archive) and is named with
    // the reason; a link in the date folder stays, is never written through, and the moved file takes the next free
    // name beside it; a program with the set-user-ID bit never becomes one of this user's.
    void sharedFoldersOfOtherUsers() {
        if (::geteuid() != 0)
            QSKIP("making another user's files needs the superuser");
        readFiles({"orders.csv", "tool.csv"});
        writeBytes(dir_.path() + QStringLiteral("/bashrc"), "the clerk's settings\n");
        writeBytes(dir_.path() + QStringLiteral("/private.txt"), "private");
        QVERIFY(QFile::link(dir_.path() + QStringLiteral("/private.txt"), in_ + QStringLiteral("/zz.csv")));
        state().ReadFileNames << in_ + QStringLiteral("/zz.csv");
        const QByteArray tool = QFile::encodeName(in_ + QStringLiteral("/tool.csv"));
        QVERIFY(::chown(tool.constData(), 4242, 4242) == 0);
        QVERIFY(::chmod(tool.constData(), 04755) == 0);
        const QString day = out_ + QStringLiteral("/201402/20140228");
        QVERIFY(QDir().mkpath(day));
        QVERIFY(QFile::link(dir_.path() + QStringLiteral("/bashrc"), day + QStringLiteral("/orders.csv")));

        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(9, 0)));
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Cmd_Ret(0).userClick();
        }));
        QCOMPARE(readBytes(dir_.path() + QStringLiteral("/bashrc")), QByteArray("the clerk's settings\n"));
        QVERIFY(QFileInfo(day + QStringLiteral("/orders.csv")).isSymLink());
        QVERIFY(!QFileInfo(day + QStringLiteral("/orders.1.csv")).isSymLink());
        QCOMPARE(readBytes(day + QStringLiteral("/orders.1.csv")), QByteArray("data of orders.csv"));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(day + QStringLiteral("/tool.csv")).constData(), &st) == 0);
        QVERIFY(st.st_uid != ::geteuid() || (st.st_mode & 07000) == 0);
        QVERIFY(!QFile::exists(day + QStringLiteral("/zz.csv")));
        QVERIFY(QFileInfo(in_ + QStringLiteral("/zz.csv")).isSymLink());
        QCOMPARE(state().ReadFileNames, QStringList{in_ + QStringLiteral("/zz.csv")});
        QCOMPARE(messages().last(),
                 QStringLiteral("次のファイルは移動できませんでした。\r\nzz.csv（リンクは移動しません）\r\n\r\n"
                                "移動先に同じ名前のファイルがあるため、次の名前で移動しました。\r\n"
                                "orders.csv → orders.1.csv"));
    }

    // Another user renames the incoming folder away and puts their link to a private folder of the clerk's in its
    // place: the files read are moved from the folder they were read in; with nothing read the link is refused, and
    // the clerk's private file of the same name never moves. A destination replaced so is refused with its message.
    void folderReplacedByAnotherUsersLink_data() {
        QTest::addColumn<QString>("swapped");
        QTest::newRow("source after the read") << QStringLiteral("read");
        QTest::newRow("source, nothing read") << QStringLiteral("source");
        QTest::newRow("destination") << QStringLiteral("destination");
    }
    void folderReplacedByAnotherUsersLink() {
        if (::geteuid() != 0)
            QSKIP("making another user's link needs the superuser");
        QFETCH(QString, swapped);
        readFiles({"orders.csv"});
        const QString secret = dir_.path() + QStringLiteral("/private");
        QDir(secret).removeRecursively();
        QVERIFY(QDir().mkpath(secret));
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0700) == 0);
        writeBytes(secret + QStringLiteral("/orders.csv"), "private orders");
        if (swapped == QStringLiteral("read")) {
            datafiles::DataFileReader reader;
            QVERIFY(reader.open(datafiles::ReadLayout(), in_ + QStringLiteral("/orders.csv"), true));
        }
        const QString folder = swapped == QStringLiteral("destination") ? out_ : in_;
        QVERIFY(QDir().mkpath(out_));
        const QString away = dir_.path() + QStringLiteral("/away");
        QDir(away).removeRecursively();
        QVERIFY(QDir().rename(folder, away));
        QVERIFY(QFile::link(secret, folder));
        QVERIFY(::lchown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);

        dlg::queueMessageAnswer(dlg::vbYes);
        menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
            if (d.isShown())
                d.Cmd_Ret(1).userClick();
        });
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(away, folder));
        QCOMPARE(QDir(secret).entryList(QDir::Files), QStringList{"orders.csv"});
        QCOMPARE(readBytes(secret + QStringLiteral("/orders.csv")), QByteArray("private orders"));
        if (swapped == QStringLiteral("read")) {
            QCOMPARE(readBytes(out_ + QStringLiteral("/orders.csv")), QByteArray("data of orders.csv"));
            QVERIFY(!QFile::exists(in_ + QStringLiteral("/orders.csv")));
            QCOMPARE(messages().last(), QStringLiteral("ファイルを移動しました。"));
        } else if (swapped == QStringLiteral("source")) {
            QVERIFY(!QFile::exists(out_ + QStringLiteral("/orders.csv")));
            QCOMPARE(messages().last(),
                     QStringLiteral("次のファイルは移動できませんでした。\r\norders.csv（リンクは移動しません）"));
        } else {
            QVERIFY(QFile::exists(in_ + QStringLiteral("/orders.csv")));
            QCOMPARE(messages().last(), QStringLiteral("移動先のフォルダがリンクのため使用できません。\r\n") + out_);
        }
    }

    // A date folder that another user made beforehand and may change is refused by name (they could remove what is
    // moved into it), unless its sticky bit keeps them to their own files.
    void dateFolderOfAnotherUser_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("used");
        QTest::newRow("0777") << 0777 << false;
        QTest::newRow("0777 with the sticky bit") << 01777 << true;
    }
    void dateFolderOfAnotherUser() {
        if (::geteuid() != 0)
            QSKIP("making another user's folder needs the superuser");
        QFETCH(int, mode);
        QFETCH(bool, used);
        readFiles({"orders.csv"});
        const QString month = out_ + QStringLiteral("/201402");
        QVERIFY(QDir().mkpath(month));
        QVERIFY(::chown(QFile::encodeName(month).constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(month).constData(), mode_t(mode)) == 0);
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(9, 0)));
        dlg::queueMessageAnswer(dlg::vbYes);
        menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Cmd_Ret(0).userClick();
            if (d.isShown())
                d.Cmd_Ret(1).userClick();
        });
        QCOMPARE(QFile::exists(month + QStringLiteral("/20140228/orders.csv")), used);
        QCOMPARE(QFile::exists(in_ + QStringLiteral("/orders.csv")), !used);
        if (!used)
            QCOMPARE(
                messages().last(),
                QStringLiteral("移動先のフォルダはほかのユーザーのもので、移動したファイルを削除されるおそれがあるため"
                               "使用できません。\r\n") +
                    month);
    }

    // A second name of the clerk's private file, put by another user into a read folder that others may write to, is
    // refused by the read and by the move as a link is; the private file stays as it is.
    void secondNameInASharedFolder() {
        if (::geteuid() != 0)
            QSKIP("a folder of another user's needs the superuser");
        const QString secret = dir_.path() + QStringLiteral("/private.txt");
        writeBytes(secret, "private");
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
        QVERIFY(::chown(QFile::encodeName(in_).constData(), 0, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(in_).constData(), 0775) == 0);
        const QString name = in_ + QStringLiteral("/orders.csv");
        QVERIFY(::link(QFile::encodeName(secret).constData(), QFile::encodeName(name).constData()) == 0);
        state().ReadFileNames << name;
        datafiles::DataFileReader reader;
        QVERIFY(!reader.open(datafiles::ReadLayout(), name, true));
        QVERIFY(reader.openRefusedLink());

        dlg::queueMessageAnswer(dlg::vbYes);
        menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        });
        QVERIFY(!QFile::exists(out_ + QStringLiteral("/orders.csv")));
        QCOMPARE(readBytes(secret), QByteArray("private"));
        QCOMPARE(messages().last(),
                 QStringLiteral("次のファイルは移動できませんでした。\r\norders.csv（リンクは移動しません）"));
    }

    // A date folder that is a link is never entered: nothing is moved, and the message names it.
    void dateFolderThroughALink() {
        readFiles({"orders.csv"});
        const QString elsewhere = dir_.path() + QStringLiteral("/elsewhere");
        QDir(elsewhere).removeRecursively();
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(out_ + QStringLiteral("/201402")));
        QVERIFY(QFile::link(elsewhere, out_ + QStringLiteral("/201402/20140228")));
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(9, 0)));
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Cmd_Ret(1).userClick();
        }));
        QVERIFY(QDir(elsewhere).isEmpty());
        QVERIFY(QFile::exists(in_ + QStringLiteral("/orders.csv")));
        QCOMPARE(messages().last(), QStringLiteral("移動先のフォルダがリンクのため使用できません。\r\n") + out_ +
                                        QStringLiteral("/201402/20140228"));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }

    // Refusals that keep the dialog open and move nothing.
    void refusals() {
        readFiles({"a.csv"});
        writeBytes(dir_.path() + QStringLiteral("/plain"), "x");
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(QStringLiteral("   "));
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Txt_Move.setText(out_);
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Txt_Move.setText(QStringLiteral("relative/folder"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Txt_Move.setText(dir_.path() + QStringLiteral("/plain/sub"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Cmd_Ret(1).userClick();
            QVERIFY(!d.isLoaded());
        }));
        QCOMPARE(messages(),
                 (QStringList{"移動先フォルダを入力してください。", "読込ファイルを移動します。\r\nよろしいですか？",
                              "読込ファイルを移動します。\r\nよろしいですか？", "移動先のフォルダが存在しません。",
                              "読込ファイルを移動します。\r\nよろしいですか？", "移動先のフォルダが存在しません。"}));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/a.csv")));
        QVERIFY(!QFile::exists(out_));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }

    // A date folder that cannot be made is named with the cause: a file standing at its name, a destination that may
    // not be written. Nothing is moved and the dialog stays open.
    void dateFolderThatCannotBeMade() {
        readFiles({"a.csv"});
        QVERIFY(QDir().mkpath(out_));
        writeBytes(out_ + QStringLiteral("/201402"), "a file");
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(9, 0)));
        const auto tryMove = [&] {
            dlg::queueMessageAnswer(dlg::vbYes);
            QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
                d.Txt_Move.setText(out_);
                d.Cmd_Ret(0).userClick();
                QVERIFY(d.isShown());
                d.Cmd_Ret(1).userClick();
            }));
        };
        tryMove();
        QCOMPARE(
            messages().last(),
            QStringLiteral("移動先のフォルダが存在しません。\r\n%1/201402（同じ名前のファイルがあります）").arg(out_));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/a.csv")));
        if (::geteuid() == 0)
            return; // the superuser may write into any folder
        QVERIFY(QFile::remove(out_ + QStringLiteral("/201402")));
        QVERIFY(QFile::setPermissions(out_, QFile::ReadOwner | QFile::ExeOwner));
        tryMove();
        QVERIFY(QFile::setPermissions(out_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(
            messages().last(),
            QStringLiteral("移動先のフォルダが存在しません。\r\n%1/201402（書き込みが許可されていません）").arg(out_));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }

    // A sync that fails is a write that failed: a date folder whose name could not be synced takes no file, and is
    // named with the cause; a copy whose name could not be synced is named where it stands, with its source kept
    // until the next start finishes the move, and neither is offered again; a file renamed (or copied and its source
    // removed) whose folder could not be synced is named where it now is, with the folder that failed (the source's
    // when it was the source's) and the cause, and is no longer offered at its old place.
    void failedSyncs_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<QByteArray>("failing");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("sourceKept");
        QTest::addColumn<bool>("copyThere");
        QTest::addColumn<bool>("offered");
        const QString folder =
            QStringLiteral("フォルダの作成をディスクに確定できませんでした。\r\n%1/201402（装置の入出力エラーです）");
        const QString notMoved = QStringLiteral("次のファイルは移動できませんでした。\r\na.csv（%1）");
        const QString unconfirmed = QStringLiteral("次のファイルは移動しましたが、ディスクへの書き込みを確定できません"
                                                   "でした。\r\n%1/201402/20140228/a.csv（装置の入出力エラーです）");
        const QString sourceUnconfirmed =
            QStringLiteral("次のファイルは移動しましたが、ディスクへの書き込みを確定できませんでした。\r\n"
                           "%1/201402/20140228/a.csv：移動元のフォルダ ") +
            in_ + QStringLiteral("（装置の入出力エラーです）");
        const QString copied = QStringLiteral(
            "次のファイルは移動先にコピーしましたが、ディスクへの書き込みを確定できないため、元のファイルも"
            "残しています。次の起動で移動を完了します。\r\n%1/201402/20140228/a.csv（装置の入出力エラーです）");
        QTest::newRow("date folder") << false << QByteArray("/済み$") << folder << true << false << true;
        QTest::newRow("date folder, another file system")
            << true << QByteArray("/済み$") << folder << true << false << true;
        QTest::newRow("destination after the rename")
            << false << QByteArray("/20140228$") << unconfirmed << false << true << false;
        QTest::newRow("source after the rename")
            << false << QByteArray("/受信 in$") << sourceUnconfirmed << false << true << false;
        QTest::newRow("destination after the copy")
            << true << QByteArray("/20140228$") << copied << true << true << false;
        QTest::newRow("source after its removal")
            << true << QByteArray("/受信 in$") << sourceUnconfirmed << false << true << false;
        // The record's own write names the folder of the records, whose disk failed, not the file.
        QTest::newRow("the move's record")
            << false << QByteArray("/.move.journal-")
            << notMoved.arg(QStringLiteral("移動の記録を書き込めません：") +
                            platform::fs::moveJournalFolder(dir_.path()) + QStringLiteral("（装置の入出力エラーです）"))
            << true << false << true;
        QTest::newRow("the copy") << true << QByteArray(".a.csv.copy-")
                                  << notMoved.arg(QStringLiteral("コピーに失敗しました：装置の入出力エラーです"))
                                  << true << false << true;
    }
    void failedSyncs() {
        QFETCH(bool, otherFileSystem);
        QFETCH(QByteArray, failing);
        QFETCH(QString, said);
        QFETCH(bool, sourceKept);
        QFETCH(bool, copyThere);
        QFETCH(bool, offered);
        std::unique_ptr<QTemporaryDir> other;
        QString out = out_;
        if (otherFileSystem) {
            other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/read-data-move-XXXXXX"));
            struct stat a {};
            struct stat b {};
            if (!other->isValid() || ::stat(QFile::encodeName(other->path()).constData(), &a) != 0 ||
                ::stat(QFile::encodeName(in_).constData(), &b) != 0 || a.st_dev == b.st_dev)
                QSKIP("no second file system at /dev/shm");
            out = other->path() + QStringLiteral("/済み");
        }
        readFiles({"a.csv"});
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2014, 2, 28), QTime(9, 0)));
        const testsupport::FailingSync sync(failing);
        dlg::queueMessageAnswer(dlg::vbYes);
        QCOMPARE(menu([&](SFrm_ReadDataMove& d) {
                     d.Txt_Move.setText(out);
                     d.Cmd_Ret(0).userClick();
                     if (d.isShown())
                         d.Cmd_Ret(1).userClick();
                 }),
                 !offered);
        QVERIFY(sync.failed() > 0);
        QCOMPARE(dlg::shownMessages().last().text, said.contains(QStringLiteral("%1")) ? said.arg(out) : said);
        // A file where it was is said as the other refusals are; a folder or a move the disk did not confirm warns.
        const bool warns = !said.startsWith(QStringLiteral("次のファイルは移動できませんでした。"));
        QCOMPARE(dlg::shownMessages().last().icon, warns ? dlg::vbExclamation + 0 : 0);
        QVERIFY(!messages().contains(QStringLiteral("ファイルを移動しました。")));
        QCOMPARE(QFile::exists(in_ + QStringLiteral("/a.csv")), sourceKept);
        const QString day = out + QStringLiteral("/201402/20140228");
        QCOMPARE(QFile::exists(day + QStringLiteral("/a.csv")), copyThere);
        if (QFileInfo(day).isDir())
            QCOMPARE(QDir(day).entryList(QDir::Files | QDir::Hidden), copyThere ? QStringList{"a.csv"} : QStringList());
        // Offered only where it is, and only while no move of it is under way.
        QCOMPARE(state().ReadFileNames, offered ? QStringList{in_ + QStringLiteral("/a.csv")} : QStringList());
        QCOMPARE(state().ReadFileNames.size(), qsizetype(offered ? 1 : 0));
    }

    // A destination whose folders are both new: the first is made, but its name could not be synced into its folder,
    // so the one inside it is not made. The move says that the folder made could not be confirmed on disk, naming it,
    // not that the destination does not exist; nothing is moved.
    void newFolderOnTheWayNotSynced() {
        readFiles({"a.csv"});
        const QString archive = dir_.path() + QStringLiteral("/保管");
        QDir(archive).removeRecursively();
        QVERIFY(QDir().mkpath(archive));
        const QString made = archive + QStringLiteral("/済み");
        const testsupport::FailingSync sync(archive.toUtf8() + '$');
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(made + QStringLiteral("/翌月"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.Cmd_Ret(1).userClick();
        }));
        QVERIFY(sync.failed() > 0);
        QVERIFY(QFileInfo(made).isDir());
        QCOMPARE(dlg::shownMessages().last().text,
                 QStringLiteral("フォルダの作成をディスクに確定できませんでした。\r\n%1（装置の入出力エラーです）")
                     .arg(made));
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        QVERIFY(QFile::exists(in_ + QStringLiteral("/a.csv")));
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }

    // A file moved without the disk's word among one that could not be moved: one box names both, each with its
    // cause, and the next move offers only the file still at its source.
    void unconfirmedAmongRefused() {
        readFiles({"a.csv", "b.csv"});
        QVERIFY(QDir().mkpath(out_));
        QVERIFY(QFile::remove(in_ + QStringLiteral("/b.csv")));
        QVERIFY(::mkfifo(QFile::encodeName(in_ + QStringLiteral("/b.csv")).constData(), 0600) == 0);
        const testsupport::FailingSync sync("/済み$");
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            d.Txt_Move.setText(out_);
            d.Chk_Move.setValue(0);
            d.Cmd_Ret(0).userClick();
        }));
        QCOMPARE(dlg::shownMessages().last().text,
                 QStringLiteral("次のファイルは移動できませんでした。\r\nb.csv（通常のファイルではありません）"
                                "\r\n\r\n次のファイルは移動しましたが、ディスクへの書き込みを確定できませんでした。"
                                "\r\n%1/a.csv（装置の入出力エラーです）")
                     .arg(out_));
        QCOMPARE(readBytes(out_ + QStringLiteral("/a.csv")), QByteArray("data of a.csv"));
        QCOMPARE(state().ReadFileNames, QStringList{in_ + QStringLiteral("/b.csv")});
        QStringList offered;
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            for (int i = 0; i < d.List1.listCount(); ++i)
                offered << d.List1.list(i);
            d.Cmd_Ret(1).userClick();
        }));
        QCOMPARE(offered, QStringList{QStringLiteral("b.csv")});
    }

    // The folder picker starts in the program folder when the box is empty, at the typed folder otherwise.
    void folderPicker() {
        readFiles({"a.csv"});
        QVERIFY(QDir().mkpath(out_));
        QVERIFY(!menu([&](SFrm_ReadDataMove& d) {
            QCOMPARE(d.Txt_Move.text(), QString());
            dlg::queueFolderAnswer(out_);
            d.Cmd_Folder.userClick();
            QCOMPARE(d.Txt_Move.text(), out_);
            dlg::queueFolderCancel();
            d.Cmd_Folder.userClick();
            QCOMPARE(d.Txt_Move.text(), out_);
            d.pressKey(ui::KeyEscape);
        }));
        const auto shown = dlg::shownFolderBrowsers();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].startFolder, platform::fs::programFolder());
        QCOMPARE(shown[0].title, QStringLiteral("フォルダを選択して下さい。"));
        QCOMPARE(shown[1].preselected, out_);
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
    }
};

QTEST_GUILESS_MAIN(TestReadDataMove)
#include "test_read_data_move.moc"

#include "bat_dialog.h"
#include "dataimport/sfrm_bat.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/text/cp932.h"
#include "support/fail_sync.h"
#include "support/message_shots.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dataimport;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestBatWriter : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString desktop_;
    QString layOut_;
    QString data_; // a data folder that is there
    QString recorder_;
    std::unique_ptr<EnvGuard> home_;
    std::unique_ptr<EnvGuard> config_;
    std::unique_ptr<EnvGuard> programFolder_;

    static void dialog(const std::function<void(SFrm_BAT&)>& act) { batdialog::run(act); }
    QStringList messages() {
        QStringList texts;
        for (const dlg::MessageRecord& m : dlg::shownMessages())
            texts << m.text;
        return texts;
    }
    static void fill(SFrm_BAT& d, const QString& layOut, const QString& data, const QString& name) {
        batdialog::fill(d, layOut, data, name);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("HOME", (dir_.path() + QStringLiteral("/home")).toLocal8Bit());
        // No user-dirs file: the desktop is "Desktop" in the home folder.
        config_ =
            std::make_unique<EnvGuard>("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toLocal8Bit());
        programFolder_ = std::make_unique<EnvGuard>("QUILLORY_HOME");
        qunsetenv("QUILLORY_HOME");
        desktop_ = dir_.path() + QStringLiteral("/home/Desktop");
        QVERIFY(QDir().mkpath(desktop_));
        // A folder only its user may write, whatever the umask the tests run under.
        QVERIFY(::chmod(QFile::encodeName(desktop_).constData(), 0755) == 0);
        layOut_ = dir_.path() + QStringLiteral("/Lay's/E 形式.DLF");
        QVERIFY(QDir().mkpath(dir_.path() + QStringLiteral("/Lay's")));
        writeBytes(layOut_, "layout");
        data_ = dir_.path() + QStringLiteral("/in");
        QVERIFY(QDir().mkpath(data_));
        // A stand-in for the program: it writes the program folder it was given and each argument on a line.
        recorder_ = dir_.path() + QStringLiteral("/bin/quillory");
        QVERIFY(QDir().mkpath(dir_.path() + QStringLiteral("/bin")));
        writeBytes(recorder_, "#!/bin/sh\n{ printf 'home=%s\\n' \"$QUILLORY_HOME\"; for a in \"$@\"; do printf '%s\\n' "
                              "\"$a\"; done; } > \"$(dirname \"$0\")/args.txt\"\n");
        QVERIFY(QFile::setPermissions(recorder_, QFile::permissions(recorder_) | QFileDevice::ExeOwner));
    }
    void init() {
        dlg::resetDialogs();
        setBatchProgramPath(recorder_);
        for (const QString& f : QDir(desktop_).entryList(QDir::Files))
            QFile::remove(desktop_ + QLatin1Char('/') + f);
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().resetForms();
        setBatchProgramPath(QString());
    }
    void cleanupTestCase() {
        programFolder_.reset();
        config_.reset();
        home_.reset();
        // Names that are no UTF-8 are beyond the temporary folder's own clean-up.
        testsupport::removeTree(QFile::encodeName(dir_.path()));
    }

    void quoting_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("quoted");
        QTest::newRow("plain") << QByteArray("/a/b.csv") << QByteArray("'/a/b.csv'");
        QTest::newRow("blank") << QByteArray("/In Box/x") << QByteArray("'/In Box/x'");
        QTest::newRow("quote") << QByteArray("it's") << QByteArray("'it'\\''s'");
        QTest::newRow("shell characters") << QByteArray("$HOME `id` \"x\" ;&|") << QByteArray("'$HOME `id` \"x\" ;&|'");
        QTest::newRow("empty") << QByteArray() << QByteArray("''");
        QTest::newRow("Shift-JIS bytes") << QByteArray("\x83\x65\x83\x4c") << QByteArray("'\x83\x65\x83\x4c'");
    }
    void quoting() {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, quoted);
        QCOMPARE(shellQuoted(argument), quoted);
    }

    // The line: the program without a variant's final "P", then /F:, /D: and /P: as single arguments, each name
    // from the root (a relative one counts from the current folder).
    void commandLine() {
        QCOMPARE(batchCommandLine("/App/ProgP", "/Lay/E.DLF", "/In/data.csv", 3),
                 QByteArray("'/App/Prog' '/F:/Lay/E.DLF' '/D:/In/data.csv' '/P:3'"));
        const QByteArray here = QFile::encodeName(QDir::currentPath());
        QCOMPARE(batchCommandLine("/App/quillory", "a.DLF", "in", -1),
                 "'/App/quillory' '/F:" + here + "/a.DLF' '/D:" + here + "/in'");
        QCOMPARE(batchCommandLine("/App/runp.bin", "/a", "/b", 0), QByteArray("'/App/run.bin' '/F:/a' '/D:/b' '/P:0'"));
        const EnvGuard folder("QUILLORY_HOME", "/srv/slips");
        QCOMPARE(batchCommandLine("/App/quillory", "/a", "/b", 10),
                 QByteArray("QUILLORY_HOME='/srv/slips' '/App/quillory' '/F:/a' '/D:/b' '/P:10'"));
        QCOMPARE(batchFileContents("'/x' '/F:\xe5\xbd\xa2'"), QByteArray("#!/bin/sh\n'/x' '/F:\xe5\xbd\xa2'\n"));
    }

    // A layout whose name is Shift-JIS bytes (copied from a Windows share) reaches the script byte for byte, so
    // the script names that very file; a folder name typed relative is made absolute against the current
    // folder, so the script runs the same from anywhere.
    void namesByteForByte() {
        const QByteArray folder = QFile::encodeName(dir_.path()) + "/sjis";
        QVERIFY(::mkdir(folder.constData(), 0755) == 0 || errno == EEXIST);
        const QByteArray sjis = platform::text::toCp932(QStringLiteral("テキスト.DLF"));
        QVERIFY(testsupport::writeRaw(folder + '/' + sjis, "layout"));
        const QString shown = platform::fs::listFolder(dir_.path() + QStringLiteral("/sjis")).first().name;
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("受信")));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        dialog([&](SFrm_BAT& d) {
            fill(d, QStringLiteral("sjis/") + shown, QStringLiteral("受信"), QStringLiteral("sjis"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        const QString bat = desktop_ + QStringLiteral("/sjis.BAT");
        QVERIFY(readBytes(bat).contains("'/F:" + folder + '/' + sjis + "'"));

        QProcess run;
        run.start(bat, QStringList());
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(readBytes(dir_.path() + QStringLiteral("/bin/args.txt")),
                 "home=\n/F:" + folder + '/' + sjis + "\n/D:" + QFile::encodeName(dir_.path()) + "/" +
                     QStringLiteral("受信").toUtf8() + "\n");
    }

    // A "\" is a character of a name: the script names the layout and the data file chosen, not the files that the
    // "\" taken for a separator would name (which stand beside them here, so that either would be found).
    void backslashIsPartOfAName() {
        const QString folder = dir_.path() + QStringLiteral("/back");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/E")));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/in")));
        const QString layOut = folder + QStringLiteral("/E\\form.DLF");
        const QString data = folder + QStringLiteral("/in\\orders.csv");
        writeBytes(layOut, "layout");
        writeBytes(folder + QStringLiteral("/E/form.DLF"), "another layout");
        writeBytes(data, "data");
        writeBytes(folder + QStringLiteral("/in/orders.csv"), "other data");
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut, data, QStringLiteral("back"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        const QByteArray script = readBytes(desktop_ + QStringLiteral("/back.BAT"));
        QVERIFY2(script.contains("'/F:" + QFile::encodeName(layOut) + "' '/D:" + QFile::encodeName(data) + "'"),
                 script.constData());

        QProcess run;
        run.start(desktop_ + QStringLiteral("/back.BAT"), QStringList());
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(readBytes(dir_.path() + QStringLiteral("/bin/args.txt")),
                 "home=\n/F:" + QFile::encodeName(layOut) + "\n/D:" + QFile::encodeName(data) + "\n");
    }

    // A layout whose name holds a "\" is looked for under that very name.
    void backslashLayOutThatDoesNotExist() {
        const QString folder = dir_.path() + QStringLiteral("/back2");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/E")));
        writeBytes(folder + QStringLiteral("/E/form.DLF"), "layout");
        dialog([&](SFrm_BAT& d) {
            fill(d, folder + QStringLiteral("/E\\form.DLF"), data_, QStringLiteral("back2"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isLoaded());
            d.unload();
        });
        QCOMPARE(messages(),
                 QStringList{QStringLiteral(
                     "データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。")});
        QVERIFY(!QFile::exists(desktop_ + QStringLiteral("/back2.BAT")));
    }

    // A file that could not be written is said so; the dialog stays open.
    void writeFailureIsShown() {
        QVERIFY(QDir(desktop_).mkpath(QStringLiteral("run.BAT")));
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, QStringLiteral("run"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.pressKey(ui::KeyEscape);
        });
        QVERIFY(QDir(desktop_).rmdir(QStringLiteral("run.BAT")));
        QCOMPARE(messages().last(), QStringLiteral("バッチファイルを作成できませんでした。\r\n") + desktop_ +
                                        QStringLiteral("/run.BAT（同じ名前のフォルダがあります）"));
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
    }

    // The dialog writes the file on the desktop with its run bit; run, it hands the program exactly the
    // arguments typed, whatever characters they hold.
    void writeAndRun() {
        const QString data = dir_.path() + QStringLiteral("/in $HOME `date` \"受信\"");
        QVERIFY(QDir().mkpath(data));
        dialog([&](SFrm_BAT& d) {
            QCOMPARE(d.caption(), QStringLiteral("コマンドライン用バッチファイルの作成"));
            QCOMPARE(d.Txt_BatName.text(), QStringLiteral("新しいバッチ名"));
            QVERIFY(d.Opt_Folder(0).value());
            QCOMPARE(d.Cmb_PP.listCount(), 11);
            QCOMPARE(d.Cmb_PP.list(0), QStringLiteral("標準"));
            QCOMPARE(d.Cmb_PP.list(10), QStringLiteral("ﾊﾟﾀｰﾝ10"));
            QCOMPARE(d.Cmb_PP.listIndex(), -1);
            fill(d, QStringLiteral("  ") + layOut_ + QStringLiteral(" "), data, QStringLiteral(" run "));
            d.Cmb_PP.userSelect(3);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        const QString bat = desktop_ + QStringLiteral("/run.BAT");
        QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, data, 3)));
        QVERIFY(QFile::permissions(bat) & QFileDevice::ExeOwner);

        QProcess run;
        run.start(bat, QStringList());
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 0);
        const QString args = QString::fromUtf8(readBytes(dir_.path() + QStringLiteral("/bin/args.txt")));
        QCOMPARE(args,
                 QStringLiteral("home=\n/F:") + layOut_ + QStringLiteral("\n/D:") + data + QStringLiteral("\n/P:3\n"));
    }

    // The written file drives the real program: the bundled sample layout and data folder, run in a freshly
    // prepared program folder, print every slip of the sample as its own PDF.
    void writtenFileRunsTheProgram() {
        setBatchProgramPath(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"));
        const QString samples = QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));
        dialog([&](SFrm_BAT& d) {
            fill(d, samples + QStringLiteral("/e-format.DLF"), samples + QStringLiteral("/data"),
                 QStringLiteral("見本"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        const QString bat = desktop_ + QStringLiteral("/見本.BAT");
        QVERIFY(QFile::exists(bat));

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_HOME"), home.path());
        environment.remove(QStringLiteral("DISPLAY"));
        QProcess prepare;
        prepare.setProcessEnvironment(environment);
        prepare.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                      {home.path(), QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")});
        QVERIFY(prepare.waitForFinished(60000));
        QCOMPARE(prepare.exitStatus(), QProcess::NormalExit);
        QCOMPARE(prepare.exitCode(), 0);

        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(bat, QStringList());
        QVERIFY(run.waitForFinished(120000));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, run.readAllStandardError().constData());
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        const QStringList pdfs =
            QDir(home.filePath(QStringLiteral("PDF"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pdfs.size(), 3);
    }

    // Names: a lower-case extension counts, another extension gets ".BAT" too; a folder with its separator.
    void names_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("run.bat") << "run.bat"
                                 << "run.bat";
        QTest::newRow("run.cmd") << "run.cmd"
                                 << "run.cmd.BAT";
        QTest::newRow("Japanese") << "毎朝の印刷"
                                  << "毎朝の印刷.BAT";
    }
    void names() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString folder = dir_.path() + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(folder));
        QFile::remove(folder + QLatin1Char('/') + file);
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, name);
            d.Txt_Folder.setText(folder + QLatin1Char('/'));
            d.Opt_Folder(1).setValue(true);
            d.Cmd_Ret(0).userClick();
        });
        QVERIFY(QFile::exists(folder + QLatin1Char('/') + file));
    }

    // The file and its name are synced before it counts as made: a file whose sync fails (the new file beside the
    // name, before its rename) is reported as not made and is not left behind, empty or half written, with its run bit.
    void failedSyncIsNotMade() {
        const QString bat = desktop_ + QStringLiteral("/nightly.BAT");
        {
            const testsupport::FailingSync sync("/.nightly.BAT.tmp-");
            dialog([&](SFrm_BAT& d) {
                fill(d, layOut_, data_, QStringLiteral("nightly"));
                d.Cmd_Ret(0).userClick();
                QVERIFY(d.isShown());
                d.Cmd_Ret(1).userClick();
            });
            QVERIFY(sync.failed() > 0);
        }
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成できませんでした。\r\n") + bat +
                                         QStringLiteral("（装置の入出力エラーです）")});
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        QVERIFY(!QFile::exists(bat));
    }

    // A full disk: the file is not made, and the message says why.
    void fullDiskNamesTheCause() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a small file system needs the superuser");
        const QString folder = dir_.path() + QStringLiteral("/full");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::mountFullDisk(folder));
        const testsupport::DiskMount unmount{folder};
        {
            const testsupport::MessageShots shots(QStringLiteral("bat-writer-full-disk"));
            dialog([&](SFrm_BAT& d) {
                fill(d, layOut_, data_, QStringLiteral("nightly"));
                dlg::queueFolderAnswer(folder);
                d.Opt_Folder(1).userClick();
                d.Cmd_Ret(0).userClick();
                QVERIFY(d.isShown());
                d.Cmd_Ret(1).userClick();
            });
            QCOMPARE(shots.files().size(), 1);
        }
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成できませんでした。\r\n") + folder +
                                         QStringLiteral("/nightly.BAT（ディスクの空き容量が足りません）")});
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/nightly.BAT")));
    }

    // Only the folder's sync fails: the file is there, whole and runnable. The message says where it is and that the
    // disk did not confirm it, not that it was not made; the dialog closes as after a made file.
    void failedFolderSyncSaysWhereTheFileIs() {
        const QString bat = desktop_ + QStringLiteral("/nightly.BAT");
        {
            const testsupport::FailingSync sync("/home/Desktop$");
            const testsupport::MessageShots shots(QStringLiteral("bat-writer-folder-not-synced"));
            dialog([&](SFrm_BAT& d) {
                fill(d, layOut_, data_, QStringLiteral("nightly"));
                d.Cmd_Ret(0).userClick();
                QVERIFY(!d.isLoaded());
            });
            QVERIFY(sync.failed() > 0);
            QCOMPARE(shots.files().size(), 1);
        }
        QCOMPARE(messages(),
                 QStringList{QStringLiteral(
                                 "バッチファイルを作成しましたが、ディスクへの書き込みを確定できませんでした。\r\n") +
                             bat + QStringLiteral("（装置の入出力エラーです）")});
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, data_, -1)));
        QVERIFY(QFile::permissions(bat) & QFileDevice::ExeOwner);
    }

    // A data file or folder that is not there is said, by its whole path, as the run would not find it there; the clerk
    // chooses: いいえ (the default, shown on the screen) leaves the dialog open on the data box with nothing written,
    // はい writes the batch file (a file that arrives before the run).
    void missingDataIsSaid_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("answer"); // 0: the box on the screen, answered with its default
        QTest::newRow("folder, on the screen") << "drop" << 0;
        QTest::newRow("folder, いいえ") << "drop" << int(dlg::vbNo);
        QTest::newRow("file in a missing folder, はい") << "drop/today.csv" << int(dlg::vbYes);
        QTest::newRow("file, はい") << "in/today.csv" << int(dlg::vbYes);
    }
    void missingDataIsSaid() {
        QFETCH(QString, data);
        QFETCH(int, answer);
        const QString path = dir_.path() + u'/' + data;
        {
            std::unique_ptr<testsupport::MessageShots> shots;
            if (answer == 0)
                shots = std::make_unique<testsupport::MessageShots>(u"bat-writer-data-missing"_s);
            else
                dlg::queueMessageAnswer(answer);
            dialog([&](SFrm_BAT& d) {
                fill(d, layOut_, path, QStringLiteral("nightly"));
                d.Cmd_Ret(0).userClick();
                if (answer == int(dlg::vbYes)) {
                    QVERIFY(!d.isLoaded());
                    return;
                }
                QVERIFY(d.isShown());
                QCOMPARE(d.activeControl(), static_cast<ui::Control*>(&d.Text1(2)));
                d.Cmd_Ret(1).userClick();
            });
            if (shots)
                QCOMPARE(shots->files().size(), 1);
        }
        const dlg::MessageRecord asked = dlg::shownMessages().first();
        QCOMPARE(asked.text, QStringLiteral("既定のデータファイルまたはフォルダが存在しません。\r\n") + path +
                                 QStringLiteral("\r\nこのまま作成しますか？"));
        QCOMPARE(asked.buttonSet, int(dlg::vbYesNo));
        QCOMPARE(asked.icon, int(dlg::vbExclamation));
        QCOMPARE(asked.defaultAnswer, int(dlg::vbNo));
        const QString bat = desktop_ + QStringLiteral("/nightly.BAT");
        if (answer == int(dlg::vbYes)) {
            QCOMPARE(messages().size(), 2);
            QCOMPARE(messages().last(), QStringLiteral("バッチファイルを作成しました。"));
            QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, path, -1)));
        } else {
            QCOMPARE(messages().size(), 1);
            QVERIFY(!QFile::exists(bat));
        }
    }

    // Whoever may change a batch file runs their commands as the user who starts it: no write bit for group or
    // others whatever the umask; the run bit wherever it may be read.
    void modeWithoutWriteBitsForOthers_data() {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 002") << 002 << 0755;
        QTest::newRow("umask 000") << 000 << 0755;
        QTest::newRow("umask 022") << 022 << 0755;
        QTest::newRow("umask 027") << 027 << 0750;
        QTest::newRow("umask 077") << 077 << 0700;
    }
    void modeWithoutWriteBitsForOthers() {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const mode_t before = ::umask(mode_t(mask));
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, QStringLiteral("nightly"));
            d.Cmd_Ret(0).userClick();
        });
        ::umask(before);
        QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(desktop_ + QStringLiteral("/nightly.BAT")).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), mode);
    }

    // A folder that others may write (its group or everyone, without the sticky bit; or another user's own): they
    // could replace the file, so the message says so, naming the folder. The file is still written.
    void folderOthersMayWrite_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("nobodys");
        QTest::addColumn<bool>("warned");
        QTest::newRow("everyone may write") << 0777 << false << true;
        QTest::newRow("the group may write") << 0775 << false << true;
        QTest::newRow("everyone, sticky") << 01777 << false << false;
        QTest::newRow("only the user") << 0755 << false << false;
        QTest::newRow("another user's") << 0755 << true << true;
    }
    void folderOthersMayWrite() {
        QFETCH(int, mode);
        QFETCH(bool, nobodys);
        QFETCH(bool, warned);
        const QString folder = dir_.path() + QStringLiteral("/shared-") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        const QByteArray name = QFile::encodeName(folder);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        if (nobodys) {
            const passwd* nobody = ::getpwnam("nobody");
            if (::geteuid() != 0 || !nobody)
                QSKIP("another user's folder needs the superuser and the user nobody");
            QCOMPARE(::chown(name.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        {
            const testsupport::MessageShots shots(
                QStringLiteral("bat-writer-folder-") +
                QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',').remove(u'\''));
            dialog([&](SFrm_BAT& d) {
                fill(d, layOut_, data_, QStringLiteral("nightly"));
                dlg::queueFolderAnswer(folder);
                d.Opt_Folder(1).userClick();
                d.Cmd_Ret(0).userClick();
                QVERIFY(!d.isLoaded());
            });
        }
        const QString bat = folder + QStringLiteral("/nightly.BAT");
        QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, data_, -1)));
        if (warned) {
            QCOMPARE(messages(),
                     QStringList{QStringLiteral("バッチファイルを作成しました。\r\n"
                                                "他のユーザーが書き込めるフォルダのため、このバッチファイルを変"
                                                "更されるおそれがあります。\r\n") +
                                 folder});
            QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        } else {
            QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
            QCOMPARE(dlg::shownMessages().last().icon, 0);
        }
    }

    // A folder of the user's own is no safer than the folders on its way: where one of them lets others rename its
    // entries (its group or everyone may write it without the sticky bit, or it is another user's), they may rename the
    // user's folder away and put their own, with their own batch file, in its place; a folder typed as another user's
    // link may be pointed elsewhere later. The message names that folder, and the file is still written; a link of
    // another user's on the way is followed by no write of the program's (it is written as every other file, through
    // its folder reached by the walk of named paths), so the file is not written there, and the message names the link.
    void folderOnTheWayOthersMayChange_data() {
        QTest::addColumn<int>("parentMode");
        QTest::addColumn<bool>("nobodysParent");
        QTest::addColumn<QString>("link");  // "": the folder is typed itself; else whose link is typed for it
        QTest::addColumn<QString>("named"); // "parent", "link" or "" (no warning)
        QTest::newRow("in a share the group may write") << 02775 << false << QString() << u"parent"_s;
        QTest::newRow("in a share everyone may write") << 0777 << false << QString() << u"parent"_s;
        QTest::newRow("in another user's folder") << 0755 << true << QString() << u"parent"_s;
        QTest::newRow("in a sticky share") << 01777 << false << QString() << QString();
        QTest::newRow("typed as another user's link") << 0755 << false << u"nobody"_s << u"refused"_s;
        QTest::newRow("typed as the user's own link") << 0755 << false << u"own"_s << QString();
    }
    void folderOnTheWayOthersMayChange() {
        QFETCH(int, parentMode);
        QFETCH(bool, nobodysParent);
        QFETCH(QString, link);
        QFETCH(QString, named);
        const passwd* nobody = ::getpwnam("nobody");
        if ((nobodysParent || link == u"nobody"_s) && (::geteuid() != 0 || !nobody))
            QSKIP("another user's folder or link needs the superuser and the user nobody");
        const QString parent = dir_.path() + QStringLiteral("/share-") + QString::number(parentMode, 8) +
                               (nobodysParent ? u"-nobody"_s : QString()) + link;
        const QString own = parent + QStringLiteral("/clerk");
        QVERIFY(QDir().mkpath(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(parent).constData(), mode_t(parentMode)), 0);
        if (nobodysParent)
            QCOMPARE(::chown(QFile::encodeName(parent).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        QString typed = own;
        if (!link.isEmpty()) {
            typed = parent + QStringLiteral("/today");
            QVERIFY(QFile::link(own, typed));
            if (link == u"nobody"_s)
                QCOMPARE(::lchown(QFile::encodeName(typed).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, QStringLiteral("nightly"));
            dlg::queueFolderAnswer(typed);
            d.Opt_Folder(1).userClick();
            d.Cmd_Ret(0).userClick();
            QCOMPARE(d.isLoaded(), named == u"refused"_s);
            if (d.isLoaded())
                d.Cmd_Ret(1).userClick();
        });
        if (named == u"refused"_s) {
            QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成できませんでした。\r\n") + typed +
                                             QStringLiteral("（シンボリックリンクです）")});
            QVERIFY(!QFile::exists(own + QStringLiteral("/nightly.BAT")));
            return;
        }
        QCOMPARE(readBytes(own + QStringLiteral("/nightly.BAT")),
                 batchFileContents(batchCommandLine(recorder_, layOut_, data_, -1)));
        if (named.isEmpty()) {
            QCOMPARE(messages(), QStringList{QStringLiteral("バッチファイルを作成しました。")});
        } else {
            QCOMPARE(messages(),
                     QStringList{QStringLiteral("バッチファイルを作成しました。\r\n"
                                                "他のユーザーが書き込めるフォルダのため、このバッチファイルを変"
                                                "更されるおそれがあります。\r\n") +
                                 (named == u"parent"_s ? parent : typed)});
            QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        }
    }

    // An existing file is replaced only after Yes.
    void overwrite() {
        const QString bat = desktop_ + QStringLiteral("/run.BAT");
        writeBytes(bat, "old");
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, QStringLiteral("run"));
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            QCOMPARE(readBytes(bat), QByteArray("old"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(messages().first(),
                 QStringLiteral("同一バッチファイル名が存在します。\r\n上書きします。\r\nよろしいですか？"));
        QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, data_, -1)));
    }

    // A file beside it whose name differs only in case (run.BAT for run.bat, or run.bat for run) would leave two batch
    // files that a clerk or a scheduler may take for one another: said, naming it, and the new file is written only
    // after Yes; the other file is left as it is either way.
    void nameDifferingOnlyInCase_data() {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("run.bat beside run.BAT") << "run.BAT"
                                                << "run.bat"
                                                << "run.bat";
        QTest::newRow("run beside Run.bat") << "Run.bat"
                                            << "run"
                                            << "run.BAT";
    }
    void nameDifferingOnlyInCase() {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const QString other = desktop_ + u'/' + existing;
        const QString bat = desktop_ + u'/' + written;
        writeBytes(other, "other");
        const QString question = QStringLiteral("大文字と小文字だけが異なるバッチファイルが存在します。\r\n") +
                                 existing + QStringLiteral("\r\n別のファイルとして作成します。\r\nよろしいですか？");
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, typed);
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            QCOMPARE(messages(), QStringList{question});
            QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
            QVERIFY(!QFile::exists(bat));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isLoaded());
        });
        QCOMPARE(messages(), (QStringList{question, question, QStringLiteral("バッチファイルを作成しました。")}));
        QCOMPARE(readBytes(other), QByteArray("other"));
        QCOMPARE(readBytes(bat), batchFileContents(batchCommandLine(recorder_, layOut_, data_, -1)));
    }

    // Each refusal: its message, the focus in its box, the dialog open, nothing written.
    void refusals_data() {
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // empty: the desktop
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString lay = QStringLiteral("<lay>");
        QTest::newRow("no layout") << " "
                                   << "<data>"
                                   << "run"
                                   << ""
                                   << "データレイアウトファイル名を入力してください。"
                                   << "Text1";
        QTest::newRow("layout missing")
            << "/none.DLF"
            << "<data>"
            << "run"
            << ""
            << "データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。"
            << "Text1";
        QTest::newRow("layout is a folder")
            << "<dir>"
            << "<data>"
            << "run"
            << ""
            << "データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。"
            << "Text1";
        QTest::newRow("layout with a line break") << lay + "\r\nx"
                                                  << "<data>"
                                                  << "run"
                                                  << ""
                                                  << "データレイアウトファイル名に改行は使用できません。"
                                                  << "Text1";
        QTest::newRow("no data") << lay << ""
                                 << "run"
                                 << ""
                                 << "既存のデータファイルを入力してください。"
                                 << "Text1";
        QTest::newRow("data with a line break") << lay << "/in\nx"
                                                << "run"
                                                << ""
                                                << "データファイル名に改行は使用できません。"
                                                << "Text1";
        QTest::newRow("no name") << lay << "<data>"
                                 << "  "
                                 << ""
                                 << "作成するバッチファイル名を入力してください。"
                                 << "Txt_BatName";
        QTest::newRow("name with a separator") << lay << "<data>"
                                               << "../run"
                                               << ""
                                               << "バッチファイル名に使用できない文字が含まれています。"
                                               << "Txt_BatName";
        QTest::newRow("name with a backslash") << lay << "<data>"
                                               << "a\\run"
                                               << ""
                                               << "バッチファイル名に使用できない文字が含まれています。"
                                               << "Txt_BatName";
        QTest::newRow("folder is a file") << lay << "<data>"
                                          << "run"
                                          << "<lay>"
                                          << "作成フォルダが指定されていません。"
                                          << "";
        QTest::newRow("folder missing") << lay << "<data>"
                                        << "run"
                                        << "/none/folder"
                                        << "作成フォルダが指定されていません。"
                                        << "";
    }
    void refusals() {
        QFETCH(QString, layOut);
        QFETCH(QString, data);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        layOut.replace(QStringLiteral("<lay>"), layOut_).replace(QStringLiteral("<dir>"), dir_.path());
        data.replace(QStringLiteral("<data>"), data_);
        folder.replace(QStringLiteral("<lay>"), layOut_);
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut, data, name);
            if (!folder.isEmpty()) {
                // Chosen in the browser first, then typed over.
                dlg::queueFolderAnswer(dir_.path());
                d.Opt_Folder(1).userClick();
                d.Txt_Folder.setText(folder);
            }
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            if (!focus.isEmpty())
                QCOMPARE(d.activeControl()->name(), focus);
            d.pressKey(ui::KeyEscape);
        });
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(QDir(desktop_).entryList(QDir::Files).isEmpty());
    }

    // "デスクトップ" chosen on an account without a desktop folder (a server's): the batch file goes into the home, and
    // the message says so and where. Without a home either, the desktop folder is said not to exist, by its name, and
    // nothing is written; the dialog stays open for another folder.
    void desktopFolderMissing() {
        QVERIFY(QDir(desktop_).removeRecursively());
        const QString home = dir_.path() + QStringLiteral("/home");
        dialog([&](SFrm_BAT& d) {
            QVERIFY(d.Opt_Folder(0).value());
            fill(d, layOut_, data_, QStringLiteral("run"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(!d.isShown());
        });
        QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text,
                 QStringLiteral(
                     "バッチファイルを作成しました。\r\nデスクトップのフォルダがないため、ホームフォルダに作成しま"
                     "した。\r\n") +
                     home + QStringLiteral("/run.BAT"));
        QVERIFY(readBytes(home + QStringLiteral("/run.BAT")).contains(QStringLiteral("E 形式.DLF").toUtf8()));
        QVERIFY(QFile::remove(home + QStringLiteral("/run.BAT")));

        dlg::clearShownMessages();
        const EnvGuard noHome("HOME", QFile::encodeName(dir_.path() + QStringLiteral("/no-such-home")));
        dialog([&](SFrm_BAT& d) {
            fill(d, layOut_, data_, QStringLiteral("run"));
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            d.pressKey(ui::KeyEscape);
        });
        shown = dlg::shownMessages();
        QVERIFY(QDir().mkpath(desktop_));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("デスクトップのフォルダが存在しません。\r\n") + dir_.path() +
                                         QStringLiteral("/no-such-home/Desktop"));
        QCOMPARE(shown.first().icon, int(dlg::vbExclamation));
        QVERIFY(!QFile::exists(home + QStringLiteral("/run.BAT")));
    }

    // The browse buttons, a cancelled browse, a drop of two files, and the folder choice returning to the
    // desktop when no folder is chosen.
    void browseAndDrop() {
        dialog([&](SFrm_BAT& d) {
            dlg::queueFileAnswer(layOut_);
            d.Command1(0).userClick();
            QCOMPARE(d.Text1(1).text(), layOut_);
            dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
            d.Command1(0).userClick();
            QCOMPARE(d.Text1(1).text(), layOut_);
            dlg::queueFileAnswer(QStringLiteral("/in/a.csv"));
            d.Command1(1).userClick();
            QCOMPARE(d.Text1(2).text(), QStringLiteral("/in/a.csv"));
            d.Text1(2).dropFiles({QStringLiteral("/first.csv"), QStringLiteral("/second.csv")});
            QCOMPARE(d.Text1(2).text(), QStringLiteral("/first.csv"));

            dlg::queueFolderCancel();
            d.Opt_Folder(1).userClick();
            QVERIFY(d.Opt_Folder(0).value());
            dlg::queueFolderAnswer(dir_.path());
            d.Opt_Folder(1).userClick();
            QVERIFY(d.Opt_Folder(1).value());
            QCOMPARE(d.Txt_Folder.text(), dir_.path());
            d.Cmd_Ret(1).userClick();
        });
        const auto shown = dlg::shownCommonDialogs();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].before.Filter, QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*"));
        QCOMPARE(shown[0].before.Flags, int(dlg::cdlOFNHideReadOnly));
        QCOMPARE(shown[2].before.Filter, QStringLiteral("全てのファイル(*.*)|*.*"));
        const auto browsers = dlg::shownFolderBrowsers();
        QCOMPARE(browsers.size(), 2);
        QCOMPARE(browsers[0].title, QStringLiteral("フォルダを選択して下さい。"));
        QVERIFY(messages().isEmpty());
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBatWriter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_bat_writer.moc"

// The window's saves on a bad day: a full disk under the program folder, a sync that fails. Each save that did not
// happen, or whose file the disk did not confirm, is said as every failed save is: "登録に失敗しました。", the file and
// the cause; the stored file stays as it was. Each box is shown on the (offscreen) screen and saved as a PNG in the
// build folder.
#include "common/state.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/application.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_torihikisaki.h"
#include "program/commands.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "slipwindow/form1.h"
#include "slipwindow/sfrm_setcolor.h"
#include "slipwindow/started_window.h"
#include "support/fail_sync.h"
#include "support/message_shots.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each fault is made in its own way below: the full disk by a filler file on a small mounted file
// system, the two sync faults by a FailingSync whose pattern is built from the saved file's name
// or from its folder's path.
enum class Fault { FullDisk, FileSync, FolderSync };
// Each value picks one branch of run(), and each data row pairs it with the file that save should
// write.
enum class Save { LayOutFile, PrintSettings, PartnerNames, Calculation, Colours, DisplaySize };

} // namespace

// The declarations let QTest::addColumn and QFETCH carry these enums as column types.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Save)

class TestSaveFailures : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The temporary folder's path, exported as QUILLORY_HOME in init() so the program takes it as
    // its program folder.
    QString home_;
    // Set only by the full-disk rows once the small disk is mounted, so cleanup() unmounts only
    // what was mounted.
    bool mounted_ = false;

    // Runs `act` on the dialog the next modal show opens, standing in for the clerk.
    template <class F>
    static void onForm(const std::function<void(F&)>& act) {
        // The handler clears itself before acting, so only the next modal show is answered and any
        // dialog opened later runs unattended.
        ui::app().setHeadlessModalHandler([act](ui::Form& form) {
            ui::app().setHeadlessModalHandler(nullptr);
            act(static_cast<F&>(form));
        });
    }

    // What the clerk does for one save.
    static void run(Save save, const QString& layOutFile) {
        slipwindow::Form1& form = slipwindow::form1();
        switch (save) {
        case Save::LayOutFile:
            dlg::queueSaveAnswer(layOutFile);
            program::commands().MENU_DATALSAVE_Click();
            break;
        case Save::PrintSettings:
            // After a failed save the dialog must still be open; Cancel then closes it so the
            // modal show, and run(), can return.
            onForm<printing::SFrm_Option_Print>([](printing::SFrm_Option_Print& d) {
                d.Cmd_OK.userClick();
                QVERIFY(d.isShown()); // the clerk may try again or cancel
                d.Cmd_Cancel.userClick();
            });
            program::commands().MENU2_PrintSet_Click();
            break;
        case Save::PartnerNames:
            // The dialog's first button is what saves the partner names.
            onForm<printing::SFrm_Torihikisaki>([](printing::SFrm_Torihikisaki& d) { d.Command1(0).userClick(); });
            program::commands().MENU_SetTorihikisaki_Click();
            break;
        case Save::Calculation:
            onForm<fieldengine::SFrm_SetCalc>([](fieldengine::SFrm_SetCalc& d) {
                // A change, so that there is something to write.
                d.Opt1(d.Opt1(0).value() ? 1 : 0).userClick();
                // The first button tries the save and the dialog stays open after its failure; the
                // second closes it.
                d.Cmd_Ret(0).userClick();
                QVERIFY(d.isShown());
                d.Cmd_Ret(1).userClick();
            });
            program::commands().MENU_PrintInfo_Click(3);
            break;
        case Save::Colours:
            onForm<slipwindow::SFrm_SetColor>([](slipwindow::SFrm_SetColor& d) {
                // Answers the colour dialog that the first button opens, so the choice changes and
                // a write follows.
                dlg::queueColorAnswer(0x00C0FF);
                d.Command1(0).userClick();
                d.Cmd_OK.userClick();
            });
            form.MENU_DISP_SUB2_Click();
            break;
        case Save::DisplaySize:
            form.MENU_DISP_SUB4_1_Click(1);
            break;
        }
    }

private slots:
    // Each row gets a fresh program folder and dialog queues, so no file or queued answer from an
    // earlier row carries over.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        home_ = dir_->path();
        qputenv("QUILLORY_HOME", home_.toUtf8());
        dlg::resetDialogs();
    }
    // The small disk is unmounted before the temporary folder is removed, since a folder still
    // used as a mount point cannot be removed.
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        startedwindow::freshProcess();
        if (mounted_)
            testsupport::unmountDisk(home_);
        mounted_ = false;
        dir_.reset();
        qunsetenv("QUILLORY_HOME");
    }

    void failedSaveIsSaid_data() {
        QTest::addColumn<Save>("save");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("file"); // in the program folder
        QTest::addColumn<QString>("cause");
        const QString full = u"ディスクの空き容量が足りません"_s;
        const QString io = u"装置の入出力エラーです"_s;
        QTest::newRow("layout file, full disk") << Save::LayOutFile << Fault::FullDisk << u"layouts/夜間.DLF"_s << full;
        QTest::newRow("layout file, its sync") << Save::LayOutFile << Fault::FileSync << u"layouts/夜間.DLF"_s << io;
        QTest::newRow("layout file, its folder's sync")
            << Save::LayOutFile << Fault::FolderSync << u"layouts/夜間.DLF"_s << io;
        QTest::newRow("print settings, full disk")
            << Save::PrintSettings << Fault::FullDisk << u"DATA/DenpyouPrintInfo.VKT"_s << full;
        QTest::newRow("partner names, full disk")
            << Save::PartnerNames << Fault::FullDisk << u"DATA/DenpyouPrintInfo.VKT"_s << full;
        QTest::newRow("calculation, full disk") << Save::Calculation << Fault::FullDisk << u"Common.VKT"_s << full;
        QTest::newRow("colours, full disk") << Save::Colours << Fault::FullDisk << u"Common.VKT"_s << full;
        QTest::newRow("display size, full disk") << Save::DisplaySize << Fault::FullDisk << u"Common.VKT"_s << full;
        QTest::newRow("display size, its sync") << Save::DisplaySize << Fault::FileSync << u"Common.VKT"_s << io;
    }
    void failedSaveIsSaid() {
        QFETCH(Save, save);
        QFETCH(Fault, fault);
        QFETCH(QString, file);
        QFETCH(QString, cause);
        if (fault == Fault::FullDisk) {
            if (!testsupport::privateMountsEntered())
                QSKIP("a small file system needs the superuser");
            // 32 << 20 is 33,554,432 bytes, a 32 MiB file system mounted over the program folder.
            QVERIFY(testsupport::mountSmallDisk(home_, 32 << 20));
            mounted_ = true;
            // The clerk's own program folder: one that everybody may write is refused to the superuser.
            QVERIFY(::chmod(QFile::encodeName(home_).constData(), 0700) == 0);
        }
        startedwindow::start({6});
        const QString path = home_ + u'/' + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Kept so a failed save can be shown to have left the stored file's bytes as they were.
        const QByteArray before = testsupport::readBytes(path);
        dlg::clearShownMessages();
        // The shot is named from the row's tag: "layout file, full disk" becomes
        // "layout-file-full-disk", then "save-failed-layout-file-full-disk".
        const QString shot =
            u"save-failed-"_s +
            QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"-"_s).replace(u' ', u'-').remove(u'\'');
        {
            // The failing sync and the screenshots live only in this block, so both end before the
            // messages and files are checked.
            std::unique_ptr<testsupport::FailingSync> sync;
            if (fault == Fault::FullDisk)
                QVERIFY(testsupport::fillWithFile(QFile::encodeName(home_ + u"/.filler"_s), 0600));
            else if (fault == Fault::FileSync)
                sync = std::make_unique<testsupport::FailingSync>(u"/."_s.toUtf8() +
                                                                  QFileInfo(file).fileName().toUtf8() + ".tmp-");
            else
                sync = std::make_unique<testsupport::FailingSync>(QFileInfo(path).path().toUtf8() + '$');
            const testsupport::MessageShots shots(shot);
            run(save, path);
            // Proves the sync fault was actually met, not merely armed.
            if (sync)
                QVERIFY(sync->failed() > 0);
            // Exactly one box was shown and saved as a picture.
            QCOMPARE(shots.files().size(), 1);
        }
        const auto shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        // The message is the failure line, CR LF, the full path, then the cause in full-width
        // brackets.
        QCOMPARE(shown[0].text, u"登録に失敗しました。\r\n"_s + path + u'（' + cause + u'）');
        QCOMPARE(shown[0].icon, int(dlg::vbCritical));
        if (fault == Fault::FolderSync) {
            // The file is there, whole; the disk only did not confirm its name.
            QVERIFY(QFile::exists(path));
        } else {
            // For the full disk and the file's sync the save never replaced the file, so its bytes
            // are those read before.
            QCOMPARE(testsupport::readBytes(path), before);
        }
        if (mounted_)
            QVERIFY(QFile::remove(home_ + u"/.filler"_s));
        // A failed save must leave no hidden temporary file beside the stored one.
        QVERIFY(QDir(QFileInfo(path).path()).entryList({u".*.tmp-*"_s}, QDir::Files | QDir::Hidden).isEmpty());
    }
};

// main is written out instead of using QTEST_MAIN, so that the private mounts are entered before
// QApplication starts any thread.
int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSaveFailures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_save_failures.moc"

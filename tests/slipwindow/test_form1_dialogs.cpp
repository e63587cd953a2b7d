// The colour dialog and the About box, opened from the main window's menus.
#include "common/file_ops.h"
#include "form1_fixture.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/shell/shell_open.h"
#include "slipwindow/sfrm_about.h"
#include "slipwindow/sfrm_setcolor.h"
#include "slipwindow/slipwindow_state.h"
#include "support/fake_opener.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;

namespace {

// Reads one key of the settings file in the temporary home that init points QUILLORY_HOME at; the
// value comes back as text and is turned into a number, so a value that is not a number reads as
// 0.
qint32 stored(const QString& section, const QString& key) {
    QString value;
    common::Fnc_GetIniString(QDir(qEnvironmentVariable("QUILLORY_HOME")).filePath(QStringLiteral("Common.VKT")),
                             section, key, value);
    return value.toInt();
}

} // namespace

class TestForm1Dialogs : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new temporary home, so the settings file starts empty; the variable is set
    // before resetProgram and startWindow run, and the recorded common dialogs and opened
    // addresses are cleared so later checks see only this test's.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        resetProgram({6});
        form_ = &startWindow();
        form_->show();
        dlg::clearShownCommonDialogs();
        platform::shell::clearOpenedUrls();
    }
    // The handlers are set back to null because the lambdas capture a finished test's locals by
    // reference and must not run again in the next test.
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        platform::shell::setOpenHandler(nullptr);
        resetForm1();
        ui::app().resetForms();
    }

    // Swatches and sample start from the current colours; the chosen ones reach the settings file through the
    // menu when "登録" closed the dialog. Cancelled, the dialog leaves the file as it was.
    void colours_data() {
        // Three rows: change all three colours and register; change only the background and
        // cancel; cancel the picker and then register, which must leave every colour as it was.
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("cancelPicker");
        QTest::newRow("all three, registered") << true << false;
        QTest::newRow("background changed, cancelled") << false << false;
        QTest::newRow("picker cancelled, registered") << true << true;
    }
    void colours() {
        QFETCH(bool, registered);
        QFETCH(bool, cancelPicker);
        // Copied by value, so the comparisons at the end still hold the colours from before the
        // dialog ran.
        const common::CommonSetting before = common::state().Setting;
        const QString file = QDir(qEnvironmentVariable("QUILLORY_HOME")).filePath(QStringLiteral("Common.VKT"));
        // The raw bytes of the file, for the cancelled row, where the file must come back byte for
        // byte unchanged.
        const QByteArray fileBefore = testsupport::readBytes(file);
        bool ran = false;
        // The handler acts for the user while the colour dialog is modal; ran proves the menu
        // really opened it.
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = static_cast<SFrm_SetColor&>(shown);
            QCOMPARE(d.caption(), QStringLiteral("色の設定"));
            QCOMPARE(d.Command1(0).backColor(), ui::ColorNumber(before.BackColor));
            QCOMPARE(d.Command1(1).backColor(), ui::ColorNumber(before.ForeColor));
            QCOMPARE(d.Command1(2).backColor(), ui::ColorNumber(before.InputColor));
            QCOMPARE(d.Text1.backColor(), ui::ColorNumber(before.BackColor));
            QCOMPARE(d.Label2.foreColor(), ui::ColorNumber(before.InputColor));
            // The queued cancel is taken by the next colour picker, so the first swatch and the
            // sample keep the starting background.
            if (cancelPicker) {
                dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Color);
                d.Command1(0).userClick();
                QCOMPARE(d.Command1(0).backColor(), ui::ColorNumber(before.BackColor));
                QCOMPARE(d.Text1.backColor(), ui::ColorNumber(before.BackColor));
            } else {
                // Queued answers are taken in order, one for each picker opened; 0x00CCEEFF
                // becomes both the first swatch's colour and the sample's background.
                dlg::queueColorAnswer(0x00CCEEFF);
                d.Command1(0).userClick();
                QCOMPARE(d.Text1.backColor(), 0x00CCEEFFu);
                if (registered) {
                    dlg::queueColorAnswer(0x00800000);
                    d.Command1(1).userClick();
                    QCOMPARE(d.Text1.foreColor(), 0x00800000u);
                    dlg::queueColorAnswer(0x000000C0);
                    d.Command1(2).userClick();
                    QCOMPARE(d.Label2.foreColor(), 0x000000C0u);
                }
            }
            (registered ? d.Cmd_OK : d.Cmd_Cancel).userClick();
            QVERIFY(!d.isLoaded());
            ran = true;
        });
        form_->MENU_DISP_SUB2.userClick();
        QVERIFY(ran);
        const common::CommonSetting& s = common::state().Setting;
        // Only the first row changes the settings, because the third row registers the colours it
        // started with.
        const bool changed = registered && !cancelPicker;
        QCOMPARE(s.BackColor, changed ? 0x00CCEEFF : before.BackColor);
        QCOMPARE(s.ForeColor, changed ? 0x00800000 : before.ForeColor);
        QCOMPARE(s.InputColor, changed ? 0x000000C0 : before.InputColor);
        // Registered, the values are read back from the file by section: BackColor and ForeColor
        // under テキスト表示, InputColor under ラベル表示.
        if (registered) {
            QCOMPARE(stored(QStringLiteral("テキスト表示"), QStringLiteral("BackColor")), s.BackColor);
            QCOMPARE(stored(QStringLiteral("テキスト表示"), QStringLiteral("ForeColor")), s.ForeColor);
            QCOMPARE(stored(QStringLiteral("ラベル表示"), QStringLiteral("InputColor")), s.InputColor);
        } else {
            QCOMPARE(testsupport::readBytes(file), fileBefore);
        }
        // The picker started on the swatch's colour.
        const auto pickers = dlg::shownCommonDialogs();
        QVERIFY(!pickers.isEmpty());
        QCOMPARE(pickers[0].before.Color, before.BackColor);
        QVERIFY(pickers[0].before.Flags & dlg::cdlCCRGBInit);
    }

    // Maps a font choice to the sample's expected point size and height in twips; for example,
    // choice 1 gives 10.5 points and a height of 315.
    void sampleFollowsTheFontChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<float>("font");
        QTest::addColumn<int>("height");
        QTest::newRow("0") << 0 << 9.0f << 285;
        QTest::newRow("1") << 1 << 10.5f << 315;
        QTest::newRow("5") << 5 << 14.0f << 420;
    }
    void sampleFollowsTheFontChoice() {
        QFETCH(int, choice);
        QFETCH(float, font);
        QFETCH(int, height);
        // Set before the menu opens the dialog, because the sample box is sized from this choice.
        common::state().Setting.TextPoint = choice;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = static_cast<SFrm_SetColor&>(shown);
            QCOMPARE(d.Text1.fontSize(), font);
            QCOMPARE(d.Text1.height(), height);
            // Escape closes the dialog without a choice; the check after the menu call confirms it
            // was unloaded.
            d.pressKey(ui::KeyEscape);
        });
        form_->MENU_DISP_SUB2_Click();
        QVERIFY(!ui::Application::form<SFrm_SetColor>().isLoaded());
    }

    void aboutBox() {
        // An opener on the PATH (never run: the desktop the test gives takes the address or refuses it).
        const testsupport::FakeOpener desktop(testsupport::FakeOpener::Ends);
        // This title appears in both the dialog caption and lblTitle below.
        dlg::setApplicationTitle(QStringLiteral("Varnette"));
        // The build the program names at its start.
        slipwindow::state().BuildCommit = QStringLiteral("0123456789ab");
        slipwindow::state().BuildChanged = false;
        QList<QUrl> opened;
        bool mailProgram = true;
        // Records every address the dialog tries to open and returns mailProgram as the result, so
        // the test can switch between a mail program that starts and one that does not.
        platform::shell::setOpenHandler([&](const QUrl& url) {
            opened << url;
            return mailProgram;
        });
        bool ran = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = static_cast<SFrm_About&>(shown);
            QCOMPARE(d.owner(), static_cast<ui::Form*>(form_));
            QCOMPARE(d.caption(), QStringLiteral("Varnette のバージョン情報"));
            QCOMPARE(d.lblTitle.caption(), QStringLiteral("Varnette"));
            QCOMPARE(d.lblVersion.caption(), QStringLiteral("バージョン 3.1.0（ビルド: コミット 0123456789ab）"));
            QCOMPARE(d.lblCopyright.caption(), kLegalNotice);
            QCOMPARE(d.lblDisclaimer(0).caption(),
                     QStringLiteral("ご利用ありがとうございます。\r\nご不明な点、ご要望がございましたら"));
            // The link line reads as one sentence below the first label.
            const double top = d.lblDisclaimer(0).exactTop() + d.lblDisclaimer(0).exactHeight();
            for (int i = 1; i <= 3; ++i) {
                QVERIFY(d.lblDisclaimer(i).visible());
                QCOMPARE(d.lblDisclaimer(i).exactTop(), top);
            }
            QCOMPARE(d.lblDisclaimer(1).exactLeft(), d.lblDisclaimer(0).exactLeft());
            QCOMPARE(d.lblDisclaimer(2).exactLeft(), d.lblDisclaimer(1).exactLeft() + d.lblDisclaimer(1).exactWidth());
            QCOMPARE(d.lblDisclaimer(3).exactLeft(), d.lblDisclaimer(2).exactLeft() + d.lblDisclaimer(2).exactWidth());
            QCOMPARE(d.lblDisclaimer(2).caption(), kSupportMailAddress);
            QCOMPARE(d.lblDisclaimer(2).mousePointer(), int(ui::PointerHand));
            // The same cursor id that cursorPicture in the display tests loads.
            QCOMPARE(d.lblDisclaimer(2).mouseIconCursorId(), 32649);
            QVERIFY(d.lblDisclaimer(2).fontUnderline());

            // Only the link reacts to a click.
            d.lblDisclaimer(1).userClick();
            QVERIFY(opened.isEmpty());
            dlg::clearShownMessages();
            d.lblDisclaimer(2).userClick();
            QCOMPARE(opened, QList<QUrl>({QUrl(QStringLiteral("mailto:") + kSupportMailAddress)}));
            QVERIFY(dlg::shownMessages().isEmpty());
            // Without a mail program the message gives the address.
            mailProgram = false;
            d.lblDisclaimer(2).userClick();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(dlg::shownMessages().size(), 1);
            QCOMPARE(dlg::shownMessages()[0].text,
                     QStringLiteral("メールソフトを起動できません。\r\n") + kSupportMailAddress);
            QCOMPARE(dlg::shownMessages()[0].icon, int(dlg::vbExclamation));
            QVERIFY(d.isShown());

            // There is no system information tool: the message says so and the dialog stays.
            dlg::clearShownMessages();
            // cmdSysInfo shows a single OK-only message with no icon and leaves the dialog open.
            d.cmdSysInfo.userClick();
            const auto shownMessages = dlg::shownMessages();
            QCOMPARE(shownMessages.size(), 1);
            QCOMPARE(shownMessages[0].text, QStringLiteral("この環境ではシステム情報を使用できません。"));
            QCOMPARE(shownMessages[0].icon, 0);
            QCOMPARE(shownMessages[0].buttonSet, int(dlg::vbOKOnly));
            QVERIFY(d.isShown());
            d.cmdOK.userClick();
            QVERIFY(!d.isLoaded());
            ran = true;
        });
        form_->MENU_HELP_SUB.userClick();
        QVERIFY(ran);

        // Enter and Esc close it: OK is the default and the cancel button.
        for (int key : {int(ui::KeyReturn), int(ui::KeyEscape)}) {
            ran = false;
            ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
                shown.pressKey(key);
                QVERIFY(!shown.isLoaded());
                ran = true;
            });
            form_->MENU_HELP_SUB_Click();
            QVERIFY(ran);
        }
    }

private:
    // Replaced in each init; the old temporary directory is deleted along with its pointer.
    std::unique_ptr<QTemporaryDir> home_;
    // Not owned; points at the window that startWindow returns.
    Form1* form_ = nullptr;
};

// A full application object, because these tests show forms and dialogs.
QTEST_MAIN(TestForm1Dialogs)
#include "test_form1_dialogs.moc"

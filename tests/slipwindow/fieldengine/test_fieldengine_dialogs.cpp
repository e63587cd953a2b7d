// The calculation settings dialog and the department-store sub-type chooser, shown modally with a test
// standing in for the user; the settings are stored under the lock of management record 24.
#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/kanri.h"
#include "common/state.h"
#include "lock_child.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/sfrm_denpyokindhelp.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "support/common_settings.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// The settings file as the program writes it, with its defaults and the values given ("section|key|value").
QByteArray settingsWith(const QStringList& changes) {
    QString text = testsupport::defaultCommonSettings();
    for (const QString& change : changes) {
        const QStringList parts = change.split(u'|');
        text = testsupport::withSetting(text, parts[0], parts[1], parts.mid(2).join(u'|'));
    }
    return platform::text::toCp932(text);
}

} // namespace

using fieldengine::SFrm_DenpyoKindHelp;
using fieldengine::SFrm_SetCalc;
using platform::ui::app;
using platform::ui::Application;
using platform::ui::Form;
namespace dlg = platform::dialogs;

// Each private slot is one test; QtTest runs init before and cleanup after every slot, so each
// test starts with fresh forms, dialogs and program state, and has its own temporary directory.
class TestFieldEngineDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;
    // Points QUILLORY_HOME at the temporary directory while a test runs; it is reset before the
    // directory is deleted, so the variable is restored before its target goes away.
    std::unique_ptr<testsupport::EnvGuard> home_;

    // Both files live in the per-test directory, so a file written by one test is never seen by
    // the next.
    QString settingsPath() const { return dir_->filePath(QStringLiteral("Common.VKT")); }
    QString kanriPath() const { return dir_->filePath(QStringLiteral("KANRI.VKT")); }

    // Resets the slip model and enables only the given kinds, then rebuilds the kind list and
    // names from them; the settings dialog's kind combo lists just these, e.g. {6} gives one entry
    // whose data is 6.
    void enableKinds(std::initializer_list<int> kinds) {
        slipmodel::resetState();
        slipmodel::SlipModelState& s = slipmodel::state();
        s.EditionKinds = {};
        for (int k : kinds)
            s.EditionKinds[size_t(k)] = true;
        // A negative result from the kind setup fails the test here, before any dialog is shown.
        QVERIFY(slipmodel::Fnc_InitDenpyouKind() >= 0);
        QVERIFY(slipmodel::Fnc_SetDenpyouKindName());
    }
    // Reads a value back through the program's own reader, so comparisons are made on what the
    // program itself would load, not on raw bytes.
    QString setting(const QString& section, const QString& key) {
        QString value;
        common::Fnc_GetIniString(settingsPath(), section, key, value);
        return value;
    }
    // Shows the settings dialog on a slip kind; `user` acts while it is shown.
    void showSetCalc(int startKind, const std::function<void(SFrm_SetCalc&)>& user) {
        // The dialog takes its starting kind from this state when it loads, so it has to be set
        // before the form is fetched and shown.
        fieldengine::state().SetCalcStartKind = startKind;
        SFrm_SetCalc& f = Application::form<SFrm_SetCalc>();
        // The headless modal handler runs the `user` callback while the modal show is in progress;
        // `f` is captured by reference and stays valid because show does not return until the
        // handler is done.
        app().setHeadlessModalHandler([&](Form&) { user(f); });
        f.show(platform::ui::Modal);
        // Cleared so that a later modal show in the same test is not driven by this callback.
        app().setHeadlessModalHandler(nullptr);
    }

private slots:
    void init() {
        platform::io::Reset();
        app().resetForms();
        dlg::resetDialogs();
        common::resetState();
        fieldengine::resetState();
        // The old guard is released before the old directory is deleted, and a new guard is set up
        // for the new directory.
        home_.reset();
        delete dir_;
        dir_ = new QTemporaryDir;
        home_ = std::make_unique<testsupport::EnvGuard>("QUILLORY_HOME", dir_->path().toLocal8Bit());
        enableKinds({6});
        // The management file is opened in the slot the program uses; the dialog locks record 24
        // of it while storing.
        QVERIFY(common::openKanriFile(kanriPath(), common::KanriSlot));
    }
    void cleanup() {
        // A handler left from a failed test would otherwise drive the next test's dialogs.
        app().setHeadlessModalHandler(nullptr);
        app().resetForms();
        platform::io::Reset();
    }
    void cleanupTestCase() {
        home_.reset();
        delete dir_;
    }

    // Kind 6: cost rounding and check digit editable; the tax groups show kind 6's values, disabled.
    void opensOnTheWindowsKind() {
        // The tax row gives rate 8, mode 1 and flags -1 and 0; in the registration row, field 4
        // (2) is the cost rounding and field 6 (1) is the check digit.
        testsupport::writeBytes(settingsPath(), settingsWith({QStringLiteral("消費税|E様式|8|1|-1|0|"),
                                                              QStringLiteral("伝票登録|E様式|1|8|0|1|2|1|1|")}));
        bool shown = false;
        showSetCalc(6, [&](SFrm_SetCalc& f) {
            shown = true;
            QCOMPARE(f.Cmb_DenpyouKind.listCount(), 1);
            QCOMPARE(f.Cmb_DenpyouKind.itemData(0), 6);
            QCOMPARE(f.Cmb_DenpyouKind.listIndex(), 0);
            // Field 4 of the registration row is 2, so the third cost-rounding button is the one
            // set.
            QVERIFY(f.Opt1(2).value());
            QVERIFY(f.Frm1.enabled() && f.Opt1(0).enabled());
            QVERIFY(!f.Frm2.enabled() && !f.Opt_StdDenpyo(1).enabled());
            QCOMPARE(f.Text1.text(), QStringLiteral("8"));
            QVERIFY(!f.Text1.enabled() && !f.Frm3.enabled() && !f.Frm4.enabled() && !f.Label1.enabled());
            // The tax row's second field (1) selects Opt_Tax(1); its -1 and 0 flags show as
            // Chk_Tax values 1 and 0, so -1 in the file means checked.
            QVERIFY(f.Opt_Tax(1).value() && !f.Opt_Tax(1).enabled());
            QCOMPARE(f.Chk_Tax(0).value(), 1);
            QCOMPARE(f.Chk_Tax(1).value(), 0);
            QVERIFY(!f.Chk_Tax(0).enabled());
            QVERIFY(f.Opt_Teisei(1).value() && !f.Frm5.enabled() && !f.Opt_Teisei(1).enabled());
            QVERIFY(f.Opt_CD(1).value() && f.Frm6.enabled() && f.Opt_CD(0).enabled());
            QCOMPARE(f.caption(), QStringLiteral("計算設定"));
            QVERIFY(f.Cmd_Ret(1).isCancel());
        });
        QVERIFY(shown);
    }

    // "切り上げ" stores 2 into element 50 and rewrites the file; other keys stay as the file had them.
    void storesTheShownKind() {
        // A key of a kind the program does not show is kept as it stands.
        testsupport::writeBytes(settingsPath(), settingsWith({QStringLiteral("伝票登録|百貨店1仕入|9|9|9|")}));
        // Memory is set to 0 first, so the 2 checked later can only come from the dialog's press.
        common::state().Setting.DenpyouOption(6, 4) = 0; // memory before the dialog is not what is kept
        showSetCalc(6, [](SFrm_SetCalc& f) {
            f.Opt1(2).userClick();
            f.Opt_CD(1).userClick();
            f.Cmd_Ret(0).userClick();
            // Pressing "登録" stores the settings and unloads the form in a single step.
            QVERIFY(!f.isLoaded());
        });
        // DenpyouOption(kind, i) follows field i of the kind's registration row: the stored row
        // "1|8|0|1|2|0|1|" has 2 in field 4 and 1 in field 6.
        QCOMPARE(common::state().Setting.DenpyouOption(6, 4), qint16(2));
        QCOMPARE(common::state().Setting.DenpyouOption(6, 6), qint16(1));
        QCOMPARE(setting(QStringLiteral("伝票登録"), QStringLiteral("E様式")), QStringLiteral("1|8|0|1|2|0|1|"));
        QCOMPARE(setting(QStringLiteral("伝票登録"), QStringLiteral("百貨店1仕入")), QStringLiteral("9|9|9|"));
        // Kind 6's tax groups are disabled, so its tax row keeps the default "5|0|0|0|".
        QCOMPARE(setting(QStringLiteral("消費税"), QStringLiteral("E様式")), QStringLiteral("5|0|0|0|"));
        QVERIFY(dlg::shownMessages().isEmpty());
        // The lock is released.
        testsupport::LockChild child;
        QCOMPARE(child.send(QStringLiteral("open 256 ") + kanriPath()), QStringLiteral("ok"));
        QCOMPARE(child.send(QStringLiteral("lock 5889 6144")), QStringLiteral("ok"));
    }

    // Each row is one way to leave the dialog: 0 is the キャンセル button, 1 is Esc, 2 is the close
    // box.
    void cancelStoresNothing_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("キャンセル") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // Left without "登録" the dialog changes nothing: not the file, and not the program's settings either (the cost
    // rounding in memory is also the data layout's, which the end of the program saves).
    void cancelStoresNothing() {
        QFETCH(int, way);
        // キャンセル, Esc or the close box.
        const auto leave = [way](SFrm_SetCalc& f) {
            if (way == 0)
                f.Cmd_Ret(1).userClick();
            else if (way == 1)
                f.pressKey(platform::ui::KeyEscape);
            else
                f.closeByUser();
        };
        // First pass with no settings file at all: the dialog shows defaults, a cost rounding is
        // changed, and the dialog is left.
        showSetCalc(6, [&leave](SFrm_SetCalc& f) {
            f.Opt1(0).userClick();
            leave(f);
            QVERIFY(!f.isLoaded());
        });
        // Leaving without "登録" does not create the file.
        QVERIFY(!QFile::exists(settingsPath()));

        const QByteArray kept =
            settingsWith({QStringLiteral("消費税|E様式|8|1|-1|0|"), QStringLiteral("伝票登録|E様式|1|8|0|1|2|1|1|")});
        testsupport::writeBytes(settingsPath(), kept);
        common::CommonSetting& memory = common::state().Setting;
        // Memory is set to values that differ from the file (rounding 0, rate 10), so the checks
        // can tell which source the dialog shows and whether anything was written back.
        memory.DenpyouOption(6, 4) = 0;
        memory.TaxRate[6] = platform::vb::Currency::fromInt(10);
        showSetCalc(6, [&leave](SFrm_SetCalc& f) {
            // The dialog loads from the file, not from memory: field 4 is 2 and the rate is 8,
            // while memory holds 0 and 10.
            QVERIFY(f.Opt1(2).value()); // the file's
            QCOMPARE(f.Text1.text(), QStringLiteral("8"));
            leave(f);
        });
        QCOMPARE(memory.DenpyouOption(6, 4), qint16(0));
        QCOMPARE(memory.TaxRate[6], platform::vb::Currency::fromInt(10));
        // The file is compared byte for byte, so even a rewrite with the same values would be
        // caught.
        QCOMPARE(testsupport::readBytes(settingsPath()), kept);
    }

    // Kinds 1 and 6: what is stored is what the dialog shows when "登録" is pressed.
    void switchingKindsDropsEdits() {
        // The combo lists the kinds in order, so index 0 is kind 1 and index 1 is kind 6.
        enableKinds({1, 6});
        showSetCalc(1, [](SFrm_SetCalc& f) {
            QCOMPARE(f.Cmb_DenpyouKind.itemData(f.Cmb_DenpyouKind.listIndex()), 1);
            QVERIFY(f.Frm3.enabled() && f.Chk_Tax(0).enabled() && !f.Frm6.enabled());
            // These edits to kind 1 are made only in the controls and are dropped by the switch
            // away and back.
            f.Text1.setText(QStringLiteral("10"));
            f.Opt1(0).userClick();
            f.Cmb_DenpyouKind.userSelect(1);
            QVERIFY(!f.Text1.enabled());
            f.Cmb_DenpyouKind.userSelect(0);
            // Coming back to kind 1 reloads its values: rate 5 and Opt1(1) again, not the edited
            // 10 and Opt1(0).
            QCOMPARE(f.Text1.text(), QStringLiteral("5"));
            QVERIFY(f.Opt1(1).value());
            // Checking the first tax flag stores -1 in the third field of kind 1's tax row.
            f.Chk_Tax(0).userClick();
            f.Cmd_Ret(0).userClick();
        });
        // Kind 1 is stored under the key 百貨店2仕入Ⅱ; the tax row "5|0|-1|0|" shows the reloaded rate
        // and the new flag.
        QCOMPARE(setting(QStringLiteral("消費税"), QStringLiteral("百貨店2仕入Ⅱ")), QStringLiteral("5|0|-1|0|"));
        QCOMPARE(setting(QStringLiteral("伝票登録"), QStringLiteral("百貨店2仕入Ⅱ")),
                 QStringLiteral("1|8|0|1|0|1|1|0|0|"));
    }

    // A rate is a whole number of 0 or more, as the settings file keeps it; anything else keeps the rate.
    void rates_data() {
        // `typed` goes into the rate box; `stored` is the rate expected both in memory and in the
        // file afterwards, with 5 being kind 1's rate before the press.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("whole") << "8"
                               << "8";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("letters") << "abc"
                                 << "5";
        QTest::newRow("decimals") << "8.5"
                                  << "5";
        QTest::newRow("negative") << "-1"
                                  << "5";
        QTest::newRow("beyond the file's range") << "40000"
                                                 << "5";
        QTest::newRow("empty") << ""
                               << "5";
    }
    void rates() {
        QFETCH(QString, typed);
        enableKinds({1});
        showSetCalc(1, [&](SFrm_SetCalc& f) {
            f.Text1.setText(typed);
            // A second change is made, so the press has something to store even when the typed
            // rate is refused.
            f.Opt_Tax(1).userClick();
            f.Cmd_Ret(0).userClick();
        });
        QTEST(common::state().Setting.TaxRate[1].toString(), "stored");
        QTEST(setting(QStringLiteral("消費税"), QStringLiteral("百貨店2仕入Ⅱ")).section(u'|', 0, 0), "stored");
        // The tax mode is stored from Opt_Tax(1) even when the rate is refused.
        QCOMPARE(common::state().Setting.TaxPriceMode[1], 1);
        // Reading the file again checks that the value in memory and the value in the file agree
        // after a round trip.
        common::Fnc_ReadCommonSetting();
        QTEST(common::state().Setting.TaxRate[1].toString(), "stored");
    }

    // Kind 3 shows and stores its standard slip number.
    void standardSlipNumber() {
        enableKinds({3});
        // For kind 3, the key 菓子統一 holds 1 in field 0 (standard slip number) and 1 in field 7
        // (correction).
        testsupport::writeBytes(settingsPath(), settingsWith({QStringLiteral("伝票登録|菓子統一|1|1|8|0|1|1|0|1|")}));
        showSetCalc(3, [](SFrm_SetCalc& f) {
            QVERIFY(f.Opt_StdDenpyo(1).value() && f.Frm2.enabled());
            QVERIFY(f.Opt_Teisei(1).value() && f.Frm5.enabled());
            f.Opt_StdDenpyo(0).userClick();
            f.Opt_Teisei(0).userClick();
            f.Cmd_Ret(0).userClick();
        });
        // Only fields 0 and 7 changed, from 1 to 0; the other fields are written back as they were
        // read.
        QCOMPARE(setting(QStringLiteral("伝票登録"), QStringLiteral("菓子統一")), QStringLiteral("0|1|8|0|1|1|0|0|"));
    }

    // A stored value that the dialog does not offer (a cost rounding of 7, written by hand) is said when the dialog is
    // asked for, with the file, its section and its key; the dialog does not open on values that were not all read, and
    // nothing is saved over the file.
    void valueWithoutAButton() {
        // A 7 in field 4, the cost-rounding field, matches none of the Opt1 buttons.
        const QByteArray kept = settingsWith({QStringLiteral("伝票登録|E様式|1|8|0|1|7|0|1|")});
        testsupport::writeBytes(settingsPath(), kept);
        const QString cause =
            QStringLiteral("ファイルが壊れています（[伝票登録] E様式 の値「7」は設定できる値ではありません）。");
        bool shown = false;
        // The handler never runs, because the load fails before the form is shown modally.
        showSetCalc(6, [&](SFrm_SetCalc&) { shown = true; });
        QVERIFY(!shown);
        QVERIFY(!Application::form<SFrm_SetCalc>().isLoaded());
        QCOMPARE(dlg::shownMessages().size(), 1);
        // The message is the cause, then the refusal sentence, CRLF, then the settings file's
        // path.
        QCOMPARE(dlg::shownMessages()[0].text,
                 cause + QStringLiteral("計算設定を開けません。バックアップから戻してください。\r\n") + settingsPath());
        QCOMPARE(dlg::shownMessages()[0].icon, int(dlg::vbExclamation));
        QCOMPARE(testsupport::readBytes(settingsPath()), kept);
    }

    // Another process holds record 24: nothing is stored, the failure is said as another program's use and the
    // dialog stays; once the record is free the same press stores.
    void lockedRecord() {
        // The other process holds record 24 (bytes 5889 to 6144 of 256-byte records) before the
        // dialog opens.
        testsupport::LockChild child;
        QCOMPARE(child.send(QStringLiteral("open 256 ") + kanriPath()), QStringLiteral("ok"));
        QCOMPARE(child.send(QStringLiteral("lock 5889 6144")), QStringLiteral("ok"));
        showSetCalc(6, [&](SFrm_SetCalc& f) {
            f.Opt1(0).userClick();
            f.Cmd_Ret(0).userClick();
            // A failed store keeps the dialog shown, so the user can press again.
            QVERIFY(f.isShown());
            const auto shown = dlg::shownMessages();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, QStringLiteral("登録に失敗しました。\r\n") + settingsPath() +
                                        QStringLiteral("（ほかのプログラムが使用中です）"));
            QCOMPARE(shown[0].icon, int(dlg::vbCritical));
            // Nothing is written while the lock is held, not even a new file.
            QVERIFY(!QFile::exists(settingsPath()));
            QCOMPARE(child.send(QStringLiteral("unlock 5889 6144")), QStringLiteral("ok"));
            // The same press, made again once the record is free, now stores and closes.
            f.Cmd_Ret(0).userClick();
            QVERIFY(!f.isLoaded());
        });
        // Field 4 is 0 from Opt1(0); the other fields keep their defaults.
        QCOMPARE(setting(QStringLiteral("伝票登録"), QStringLiteral("E様式")), QStringLiteral("1|8|0|1|0|0|0|"));
    }

    // The chooser: eight rows, the preselection, and the three ways to confirm.
    void chooserRows() {
        enableKinds({0});
        // The chooser preselects the row given in HelpResultNo.
        fieldengine::state().HelpResultNo = 3;
        SFrm_DenpyoKindHelp& f = Application::form<SFrm_DenpyoKindHelp>();
        QStringList rows;
        // The rows are gathered while the form is shown, because they are filled when it loads.
        app().setHeadlessModalHandler([&](Form&) {
            for (int i = 0; i < f.Lst1.listCount(); ++i)
                rows << f.Lst1.list(i);
            QCOMPARE(f.Lst1.listIndex(), 3);
        });
        f.show(platform::ui::Modal);
        // Only kind 0 is enabled, yet there are still eight rows.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[0], QStringLiteral(" 0 百貨店統一伝票仕入伝票買取5行 (H-01)"));
        QCOMPARE(rows[3], QStringLiteral(" 3 百貨店統一伝票仕入伝票買取5行外税文字なし (H -05)"));
        QCOMPARE(rows[6], QStringLiteral(" 6 百貨店統一伝票仕入伝票買取6行"));
        QCOMPARE(rows[7], QStringLiteral(" 7 百貨店統一伝票仕入伝票6行"));
        // The handler returns without confirming, so HelpResultOk stays false.
        QVERIFY(!fieldengine::state().HelpResultOk);
        QCOMPARE(f.caption(), QStringLiteral("伝票種類"));
        QCOMPARE(f.Command1(0).toolTipText(), QStringLiteral("伝票一覧画面を開きます。"));
    }

    void chooserPreselection_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("selected");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("7") << 7 << 7;
        // A number outside 0 to 7, such as 9 or -1, falls back to row 0.
        QTest::newRow("9") << 9 << 0;
        QTest::newRow("-1") << -1 << 0;
    }
    void chooserPreselection() {
        QFETCH(int, given);
        fieldengine::state().HelpResultNo = given;
        SFrm_DenpyoKindHelp& f = Application::form<SFrm_DenpyoKindHelp>();
        app().setHeadlessModalHandler([&](Form&) { QTEST(f.Lst1.listIndex(), "selected"); });
        f.show(platform::ui::Modal);
    }

    void chooserAnswers_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << 0 << true;
        QTest::newRow("Enter") << 1 << true;
        QTest::newRow("double click") << 2 << true;
        QTest::newRow("キャンセル") << 3 << false;
        QTest::newRow("Esc") << 4 << false;
        QTest::newRow("close box") << 5 << false;
    }
    void chooserAnswers() {
        QFETCH(int, way);
        // The preselection is 2 and the user moves to 7, so the final HelpResultNo shows whether
        // the choice was taken.
        fieldengine::state().HelpResultNo = 2;
        SFrm_DenpyoKindHelp& f = Application::form<SFrm_DenpyoKindHelp>();
        app().setHeadlessModalHandler([&](Form&) {
            f.Lst1.userClick();
            f.Lst1.setListIndex(7);
            switch (way) {
            case 0:
                f.Command1(0).userClick();
                break;
            case 1:
                f.pressKey(platform::ui::KeyReturn);
                break;
            case 2:
                f.Lst1.userDoubleClick();
                break;
            case 3:
                f.Command1(1).userClick();
                break;
            case 4:
                f.pressKey(platform::ui::KeyEscape);
                break;
            default:
                f.closeByUser();
                break;
            }
            QVERIFY(!f.isLoaded());
        });
        f.show(platform::ui::Modal);
        QTEST(fieldengine::state().HelpResultOk, "ok");
        // The three confirming ways (0 to 2) write the selected row, 7; the three cancelling ways
        // leave the given 2.
        QCOMPARE(fieldengine::state().HelpResultNo, way < 3 ? 7 : 2);
    }

    void chooserFontSize() {
        // With TextPoint 5, the list and both buttons use 14 points while the form itself keeps
        // 9.75.
        common::state().Setting.TextPoint = 5;
        SFrm_DenpyoKindHelp& f = Application::form<SFrm_DenpyoKindHelp>();
        app().setHeadlessModalHandler([&](Form&) {
            QCOMPARE(f.Lst1.fontSize(), 14.0f);
            QCOMPARE(f.Command1(0).fontSize(), 14.0f);
            QCOMPARE(f.Command1(1).fontSize(), 14.0f);
            QCOMPARE(f.fontSize(), 9.75f);
        });
        f.show(platform::ui::Modal);
    }

    // The chooser as the clerk sees it, every control inside the form.
    void chooserScreenshot() {
        enableKinds({0});
        // Installs real Qt views, so the form gets a widget that can be grabbed; the show here is
        // not modal.
        platform::ui::qt::Views::install();
        fieldengine::state().HelpResultNo = 3;
        SFrm_DenpyoKindHelp& f = Application::form<SFrm_DenpyoKindHelp>();
        f.show();
        QWidget* view = platform::ui::qt::Views::instance()->viewOf(f);
        QVERIFY(view);
        // The image is saved to the build directory, and the save must succeed.
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/sfrm_denpyokindhelp.png")));
        // Each control must lie within the form's scale area; a failure names the control.
        for (platform::ui::Control* c : f.allControls())
            QVERIFY2(c->left() >= 0 && c->top() >= 0 && c->left() + c->width() <= f.scaleWidth() &&
                         c->top() + c->height() <= f.scaleHeight(),
                     qPrintable(c->name()));
        // The form is unloaded and the modal host cleared, so later tests run headless again.
        f.unload();
        app().setModalHost(nullptr);
    }

    // Kind 6 shows most groups disabled, kind 1 most of them editable.
    void setCalcScreenshot_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("6") << 6 << "sfrm_setcalc.png";
        QTest::newRow("1") << 1 << "sfrm_setcalc_kind1.png";
    }
    void setCalcScreenshot() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        // The dialog is started on the row's kind, so both the mostly disabled layout (6) and the
        // mostly editable one (1) are captured.
        enableKinds({kind});
        platform::ui::qt::Views::install();
        fieldengine::state().SetCalcStartKind = kind;
        SFrm_SetCalc& f = Application::form<SFrm_SetCalc>();
        f.show();
        QWidget* view = platform::ui::qt::Views::instance()->viewOf(f);
        QVERIFY(view);
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
        // Every control lies inside its container.
        for (platform::ui::Control* c : f.allControls()) {
            // Controls placed directly on the form, or with no container, are left to the next
            // loop, which checks them against the form's scale area.
            if (!c->container() || c->container() == &f)
                continue;
            QVERIFY2(c->left() >= 0 && c->top() >= 0 && c->left() + c->width() <= c->container()->width() &&
                         c->top() + c->height() <= c->container()->height(),
                     qPrintable(c->name()));
        }
        for (platform::ui::Control* c : f.allControls()) {
            // Only the right and bottom edges are checked here; negative positions on the form are
            // not rejected.
            if (c->container() == &f)
                QVERIFY2(c->left() + c->width() <= f.scaleWidth() && c->top() + c->height() <= f.scaleHeight(),
                         qPrintable(c->name()));
        }
        f.unload();
        app().setModalHost(nullptr); // later shows run headless again
    }
};

QUILLORY_TEST_MAIN_WITH_LOCK_CHILD(QApplication, TestFieldEngineDialogs)
#include "test_fieldengine_dialogs.moc"

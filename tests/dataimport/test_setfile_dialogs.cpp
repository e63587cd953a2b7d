/*
 * Drives the set-file list dialog, its editor, the read-file rule dialog and the file-list dialog
 * without a screen, and checks what they leave behind. Most tests seed the shared state() with
 * list(), register what the user does in each dialog class with user(), then show one modal form.
 * The headless modal handler installed in init() records the name of every form opened and runs
 * the action registered for that form's type, so nested dialogs opened by a button are played out
 * inside the outer action. After the form returns, tests compare state(), the recorded message
 * boxes and common dialogs, and in the menu tests the main window's combo and the list file on
 * disk. init() and cleanup() reset state, recorded dialogs, actions and forms around each test.
 */
#include "dataimport/dataimport_state.h"
#include "dataimport/file_rules.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_editsetfile.h"
#include "dataimport/sfrm_readfilelist.h"
#include "dataimport/sfrm_readfilerule.h"
#include "dataimport/sfrm_setfile.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "program/read_setting_commands.h"
#include "slipwindow/form1_fixture.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <typeindex>

using namespace dataimport;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using testsupport::EnvGuard;
using testsupport::writeBytes;

namespace {

// Builds a setting whose paths derive from its name: entry("B") gives layout "/lay/B.DLF" and data
// file "/in/B", which moves() reads back as sub-item 2 of row 1; every other field keeps the
// SetFileEntry default.
SetFileEntry entry(const QString& name, qint32 pattern = 0) {
    SetFileEntry e;
    e.SetName = name;
    e.LayOutFileName = QStringLiteral("/lay/") + name + QStringLiteral(".DLF");
    e.DataFileName = QStringLiteral("/in/") + name;
    e.PatternNo = pattern;
    return e;
}

// Names of the stored entries in order, used to check the list after the dialog has closed and
// written it back.
QStringList names() {
    QStringList n;
    for (const SetFileEntry& e : state().SetFileEntries)
        n << e.SetName;
    return n;
}

// Rows are numbered from 1; a checked row, the start-up setting, gets a trailing "*", so {"A",
// "B*"} means row 2 carries the mark.
QStringList rowNames(const SFrm_SetFile& d) {
    QStringList n;
    for (int row = 1; row <= d.ListView1.itemCount(); ++row)
        n << d.ListView1.item(row).text + (d.ListView1.item(row).checked ? QStringLiteral("*") : QString());
    return n;
}

} // namespace

// Each slot plays one user session; the fields below hold the temporary files shared by all slots
// and the per-test actions and open log.
class TestSetFileDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // An existing layout file in the temporary folder, written in initTestCase; the editor refuses
    // a layout path that is missing or a folder, so every successful "登録" uses this one.
    QString layOut_;
    // Folder holding four sample data files, used by the folder browser and by the rule test's
    // search.
    QString in_;
    // Sets QUILLORY_HOME to the temporary folder for the whole test case and is held until
    // cleanupTestCase resets it.
    std::unique_ptr<EnvGuard> home_;
    // What the user does in each dialog, by its class; a dialog without an entry is closed by its close box.
    std::map<std::type_index, std::function<void(ui::Form&)>> users_;
    // Names of the forms shown modally, in the order they opened, recorded whether or not an
    // action was registered for them.
    QStringList opened_;

    template <class T>
    void user(std::function<void(T&)> act) {
        // The action is keyed by T and the wrapper casts the form back to T; the handler looks
        // actions up by typeid of the shown form, so only a form of exactly type T reaches this
        // cast. Registering T again replaces the earlier action.
        users_[std::type_index(typeid(T))] = [act](ui::Form& f) { act(static_cast<T&>(f)); };
    }
    void installUsers() {
        // Installed after users_ is cleared in init(), so actions registered later in the test are
        // found at the time each form is shown.
        ui::app().setHeadlessModalHandler([this](ui::Form& f) {
            opened_ << f.name();
            const auto found = users_.find(std::type_index(typeid(f)));
            if (found != users_.end())
                found->second(f);
        });
    }
    void list(const QList<SetFileEntry>& entries, qint32 start) {
        // SetFileCount is kept equal to the entry count, and start is the 1-based row of the
        // start-up setting with 0 meaning none: list({A, B, C}, 2) shows "B*".
        state().SetFileEntries = entries;
        state().SetFileCount = static_cast<qint32>(entries.size());
        state().StartSetFileNo = start;
    }
    // Returns only once the registered action, or the close box when none is registered, has
    // closed the dialog.
    void showList() { ui::Application::form<SFrm_SetFile>().show(ui::Modal); }
    // The clerk adds the setting 新しい設定 in the list dialog, `check` looks at its rows, and the clerk presses OK.
    void userAddsSetting(const std::function<void(SFrm_SetFile&)>& check = {}) {
        // The layout must be an existing file or the editor keeps itself open with a message, so
        // layOut_ is entered; Cmd_Ret(0) is "登録".
        user<SFrm_EDITSetFile>([this](SFrm_EDITSetFile& e) {
            e.Text1(0).setText(QStringLiteral("新しい設定"));
            e.Text1(1).setText(layOut_);
            e.Cmd_Ret(0).userClick();
        });
        // check is captured by value because the action outlives this call; it runs after the add,
        // while the new row is in the table and before OK.
        user<SFrm_SetFile>([check](SFrm_SetFile& d) {
            d.Command1(0).userClick();
            if (check)
                check(d);
            d.Cmd_Ret(0).userClick();
        });
    }
    // Texts of every message box recorded since the last resetDialogs or clearShownMessages,
    // oldest first.
    QStringList messages() {
        QStringList texts;
        for (const dlg::MessageRecord& m : dlg::shownMessages())
            texts << m.text;
        return texts;
    }

private slots:
    // The data files give the rule test matches and misses: INV20140224.csv lacks the fixed text
    // ORD, and ORD20140231.csv carries a day that no month has, which ruleTest expects left out
    // while both other ORD files are listed.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("QUILLORY_HOME", dir_.path().toLocal8Bit());
        layOut_ = dir_.path() + QStringLiteral("/E.DLF");
        writeBytes(layOut_, "layout");
        in_ = dir_.path() + QStringLiteral("/in");
        QVERIFY(QDir().mkpath(in_));
        for (const char* name : {"ORD20140224.csv", "ORD20140231.csv", "ORD20140301.txt", "INV20140224.csv"})
            writeBytes(in_ + QLatin1Char('/') + QLatin1String(name), "x");
    }
    void init() {
        // Each test starts from a fresh state, no recorded dialogs, no actions and no stored list
        // file, so the menu tests' reads only see what they write themselves.
        resetState();
        dlg::resetDialogs();
        users_.clear();
        opened_.clear();
        installUsers();
        QFile::remove(setFileListPath());
    }
    void cleanup() {
        // The handler is cleared before the forms are reset, so no action of this test runs for a
        // form touched during the reset.
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().resetForms();
    }
    void cleanupTestCase() {
        // The menu tests load the main window; it is reset before the home folder guard is
        // released.
        slipwindow::resetForm1();
        home_.reset();
    }

    // ---- The list dialog ----

    // The table shows every field in its display form; the read-mode column starts too narrow to read.
    void tableColumns() {
        // Every display form in one row: read mode 2 shows as the automatic multi-file text, the
        // date tick as "○", format 7 with its padded text, date method 1 as checking from the end
        // of the name, and pattern 3 as "ﾊﾟﾀｰﾝ3".
        SetFileEntry e = entry(QStringLiteral("自動"), 3);
        e.ReadMode = 2;
        e.RuleFixValue = QStringLiteral("ORD");
        e.RuleFixStartPos = 2;
        e.RuleDateCheck = true;
        e.RuleDateFormat = 7;
        e.RuleDateMethod = 1;
        e.RuleDateStartPos = 4;
        e.FileExtension = QStringLiteral("csv");
        e.MoveFolder = QStringLiteral("/done");
        list({e}, 0);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            QCOMPARE(d.caption(), QStringLiteral("設定ファイル管理"));
            // Columns are numbered from 1, thirteen in all: the item text is column 1 and the
            // sub-items fill columns 2 to 13.
            QCOMPARE(d.ListView1.columnCount(), 13);
            QCOMPARE(d.ListView1.column(1).text, QStringLiteral("設定名"));
            QCOMPARE(d.ListView1.column(13).text, QStringLiteral("移動フォルダ"));
            // Widths are compared after rounding to whole numbers.
            QCOMPARE(qRound(d.ListView1.column(1).width), 4003);
            QCOMPARE(qRound(d.ListView1.column(2).width), 8600);
            QCOMPARE(qRound(d.ListView1.column(4).width), 283);
            QCOMPARE(qRound(d.ListView1.column(5).width), 1440);
            // The row starts with the item text and takes sub-items 1 to 12, giving all thirteen
            // cells in column order.
            QStringList row{d.ListView1.item(1).text};
            for (int c = 1; c < 13; ++c)
                row << d.ListView1.subItem(1, c);
            QCOMPARE(row, (QStringList{"自動", "/lay/自動.DLF", "/in/自動", "複数ファイルを自動選択し読み込みます。",
                                       "ORD", "2", "○", "YYYY-MM-DD        - 年-月-日",
                                       "ファイル名の最後から確認します。", "4", "csv", "ﾊﾟﾀｰﾝ3", "/done"}));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        // Read back through the same texts, the setting is the same.
        QCOMPARE(state().SetFileEntries, (QList<SetFileEntry>{e}));
        // setFileRowTexts and setFileEntryOfTexts are inverses for this entry, so the table's
        // texts carry every field back unchanged.
        QCOMPARE(setFileEntryOfTexts(setFileRowTexts(e)), e);
    }

    // At most one start-up mark; it goes with its setting.
    void startUpMark() {
        // Start 2 marks B; ticking D moves the mark, since only one row may be checked.
        list({entry("A"), entry("B"), entry("C"), entry("D")}, 2);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            QCOMPARE(rowNames(d), (QStringList{"A", "B*", "C", "D"}));
            d.ListView1.userToggleCheck(4);
            QCOMPARE(rowNames(d), (QStringList{"A", "B", "C", "D*"}));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(state().StartSetFileNo, 4);
        // OK over a table that holds rows reports a change even though only the mark moved.
        QVERIFY(state().SetFileListChanged);

        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            // Unticking the only checked row leaves no mark, which OK stores as StartSetFileNo 0.
            d.ListView1.userToggleCheck(4);
            QCOMPARE(rowNames(d), (QStringList{"A", "B", "C", "D"}));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(state().StartSetFileNo, 0);
    }

    // Moving the checked second row up: it leads, still checked, and the selection stays on the second row;
    // "▼" twice without changing the selection gives the order back.
    void moves() {
        // Cmd_UpDown(1) moves the selected row up and Cmd_UpDown(0) down. The selection stays on
        // row 2 while rows move under it, so the first "▼" moves A down to give B, C, A and the
        // second moves C down to give B, A, C again.
        list({entry("A"), entry("B"), entry("C")}, 2);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            d.ListView1.userClickItem(2);
            d.Cmd_UpDown(1).userClick();
            QCOMPARE(rowNames(d), (QStringList{"B*", "A", "C"}));
            QCOMPARE(d.ListView1.selectedIndex(), 2);
            d.Cmd_UpDown(0).userClick();
            QCOMPARE(rowNames(d), (QStringList{"B*", "C", "A"}));
            d.Cmd_UpDown(0).userClick();
            QCOMPARE(rowNames(d), (QStringList{"B*", "A", "C"}));
            d.ListView1.userClickItem(3);
            d.Cmd_UpDown(0).userClick(); // the last row goes no further
            d.ListView1.userClickItem(1);
            d.Cmd_UpDown(1).userClick(); // nor the first
            QCOMPARE(rowNames(d), (QStringList{"B*", "A", "C"}));
            // The moved row takes all its cells with it: row 1 now shows B's data file.
            QCOMPARE(d.ListView1.subItem(1, 2), QStringLiteral("/in/B"));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(names(), (QStringList{"B", "A", "C"}));
        // The start-up number follows B to its new first place rather than staying on row 2.
        QCOMPARE(state().StartSetFileNo, 1);
    }

    // Deleting asks first; deleting the checked row leaves no start-up setting.
    void deleteRow() {
        list({entry("A"), entry("B")}, 2);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            d.ListView1.userClickItem(2);
            // The answer is queued before the click; vbNo keeps the row and the same question is
            // asked again for the vbYes that deletes it.
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Command1(2).userClick();
            QCOMPARE(rowNames(d), (QStringList{"A", "B*"}));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Command1(2).userClick();
            QCOMPARE(rowNames(d), (QStringList{"A"}));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(messages(), (QStringList{"'B'\r\nを削除します。\r\nよろしいですか？",
                                          "'B'\r\nを削除します。\r\nよろしいですか？"}));
        // The delete question offers Yes and No.
        QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        QCOMPARE(names(), QStringList{"A"});
        // Deleting the checked row removes the mark with it, so no start-up setting remains.
        QCOMPARE(state().StartSetFileNo, 0);
    }

    // Edit, delete and the moves need a selected row; the editor is not opened without one.
    void withoutSelection() {
        // Nothing is selected when the dialog opens, so edit, delete, both moves and the
        // double-click all do nothing, ask nothing, and open no editor; Cmd_Ret(1) then cancels.
        list({entry("A"), entry("B")}, 1);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            QCOMPARE(d.ListView1.selectedIndex(), 0);
            d.Command1(1).userClick();
            d.Command1(2).userClick();
            d.Cmd_UpDown(0).userClick();
            d.Cmd_UpDown(1).userClick();
            d.ListView1.userDoubleClick();
            QCOMPARE(rowNames(d), (QStringList{"A*", "B"}));
            d.Cmd_Ret(1).userClick();
        });
        showList();
        // Only the list dialog itself was opened, so the editor never appeared.
        QCOMPARE(opened_, QStringList{"SFrm_SetFile"});
        QVERIFY(messages().isEmpty());
        QVERIFY(!state().SetFileListChanged);
    }

    // OK reports a change whenever the table holds rows, and for an empty table only when the list had some.
    void changeReported_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<bool>("changed");
        // Columns are the entry count before, whether the test empties the table, and the expected
        // change flag; the emptied case has a single entry, so one delete empties it.
        QTest::newRow("non-empty, untouched") << 2 << false << true;
        QTest::newRow("empty before and after") << 0 << true << false;
        QTest::newRow("emptied") << 1 << true << true;
    }
    void changeReported() {
        QFETCH(int, before);
        QFETCH(bool, emptyTable);
        QFETCH(bool, changed);
        QList<SetFileEntry> entries;
        for (int i = 0; i < before; ++i)
            entries << entry(QString::number(i));
        list(entries, 0);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            // With no rows there is nothing to select or delete, and OK is pressed straight away.
            if (emptyTable && d.ListView1.itemCount() > 0) {
                d.ListView1.userClickItem(1);
                dlg::queueMessageAnswer(dlg::vbYes);
                d.Command1(2).userClick();
            }
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(state().SetFileListChanged, changed);
    }

    // Cancel, Esc and the close box leave the list as it was, whatever the table went through.
    void cancel_data() {
        // 0 presses キャンセル, 1 presses Esc, and 2 does nothing so the dialog is closed by its close
        // box.
        QTest::addColumn<int>("how");
        QTest::newRow("キャンセル") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancel() {
        QFETCH(int, how);
        list({entry("A"), entry("B")}, 1);
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            d.ListView1.userClickItem(1);
            dlg::queueMessageAnswer(dlg::vbYes);
            // A row is deleted first so that a cancelled dialog is shown to discard a real change
            // to the table.
            d.Command1(2).userClick();
            if (how == 0)
                d.Cmd_Ret(1).userClick();
            else if (how == 1)
                d.pressKey(ui::KeyEscape);
        });
        showList();
        // Every way of cancelling unloads the dialog as well as closing it.
        QVERIFY(!ui::Application::form<SFrm_SetFile>().isLoaded());
        QCOMPARE(names(), (QStringList{"A", "B"}));
        QCOMPARE(state().StartSetFileNo, 1);
        QVERIFY(!state().SetFileListChanged);
    }

    // Adding through the editor appends an unchecked row; the editor cancelled adds nothing.
    void addRow() {
        // The first editor session is cancelled and must add nothing; the second fills the fields
        // and registers. The editor opens blank, at read mode 0 with its rule button disabled.
        list({entry("A")}, 1);
        int editors = 0;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            ++editors;
            QCOMPARE(e.caption(), QStringLiteral("設定ファイルの追加"));
            for (int i = 0; i < 4; ++i)
                QCOMPARE(e.Text1(i).text(), QString());
            QCOMPARE(e.Cmb_ReadFile.listIndex(), 0);
            QCOMPARE(e.Cmb_Pattern.listIndex(), 0);
            QVERIFY(!e.Cmd_ReadFile.enabled());
            if (editors == 1) {
                e.Cmd_Ret(1).userClick();
                return;
            }
            // Blanks around the name are trimmed, so the stored name is "新しい設定".
            e.Text1(0).setText(QStringLiteral("  新しい設定 "));
            e.Text1(1).setText(layOut_);
            e.Text1(2).setText(in_ + QStringLiteral("/ORD.csv"));
            e.Cmb_Pattern.userSelect(2);
            e.Cmd_Ret(0).userClick();
        });
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            d.Command1(0).userClick();
            QCOMPARE(rowNames(d), QStringList{"A*"});
            d.Command1(0).userClick();
            QCOMPARE(rowNames(d), (QStringList{"A*", "新しい設定"}));
            // Pattern 2 chosen in the editor appears as "ﾊﾟﾀｰﾝ2" in column 12 of the new row.
            QCOMPARE(d.ListView1.subItem(2, 11), QStringLiteral("ﾊﾟﾀｰﾝ2"));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(editors, 2);
        QCOMPARE(state().SetFileCount, 2);
        const SetFileEntry& added = state().SetFileEntries[1];
        QCOMPARE(added.SetName, QStringLiteral("新しい設定"));
        QCOMPARE(added.LayOutFileName, layOut_);
        QCOMPARE(added.DataFileName, in_ + QStringLiteral("/ORD.csv"));
        QCOMPARE(added.PatternNo, 2);
        // The appended row is unchecked, so the start-up setting stays on A.
        QCOMPARE(state().StartSetFileNo, 1);
    }

    // Enter and a double-click edit the selected row; the row is rewritten and keeps its mark.
    void editRow() {
        // B uses read mode 2 and pattern 4, which open as list index 2 and 4, and a rule that must
        // survive a switch to one-file mode.
        SetFileEntry b = entry("B", 4);
        b.LayOutFileName = layOut_;
        b.ReadMode = 2;
        b.RuleFixValue = QStringLiteral("ORD");
        b.RuleDateCheck = true;
        b.RuleDateFormat = 6;
        list({entry("A"), b}, 2);
        int editors = 0;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            ++editors;
            QCOMPARE(e.caption(), QStringLiteral("設定ファイルの編集"));
            // The edit buffer already holds the selected row's rule when the editor is shown.
            QCOMPARE(state().SetFileEditBuffer.RuleFixValue, QStringLiteral("ORD"));
            QCOMPARE(e.Text1(0).text(), QStringLiteral("B"));
            QCOMPARE(e.Text1(2).text(), QStringLiteral("/in/B"));
            QCOMPARE(e.Cmb_ReadFile.listIndex(), 2);
            QCOMPARE(e.Cmb_Pattern.listIndex(), 4);
            QVERIFY(e.Cmd_ReadFile.enabled());
            if (editors == 1) {
                // Closed by its close box, the editor leaves the row untouched, which the first
                // check in the list action confirms.
                e.closeByUser();
                return;
            }
            // Switching the mode to one file keeps the rule.
            e.Cmb_ReadFile.userSelect(0);
            // Read mode 0 disables the rule button while the rule values stay in the buffer.
            QVERIFY(!e.Cmd_ReadFile.enabled());
            e.Text1(0).setText(QStringLiteral("B2"));
            e.Cmd_Ret(0).userClick();
        });
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            d.ListView1.userClickItem(2);
            d.pressKey(ui::KeyReturn);
            QCOMPARE(rowNames(d), (QStringList{"A", "B*"}));
            d.ListView1.userDoubleClick();
            QCOMPARE(rowNames(d), (QStringList{"A", "B2*"}));
            d.Cmd_Ret(0).userClick();
        });
        showList();
        QCOMPARE(editors, 2);
        const SetFileEntry& edited = state().SetFileEntries[1];
        QCOMPARE(edited.SetName, QStringLiteral("B2"));
        // The mode became 0 but the rule fields are stored unchanged, and the edited row keeps its
        // start-up mark.
        QCOMPARE(edited.ReadMode, 0);
        QCOMPARE(edited.RuleFixValue, QStringLiteral("ORD"));
        QVERIFY(edited.RuleDateCheck);
        QCOMPARE(edited.RuleDateFormat, 6);
        QCOMPARE(state().StartSetFileNo, 2);
    }

    // The menu entry saves a changed list and selects its start-up setting in the window's combo.
    void menuSavesAndSelects() {
        // The combo is filled with start-up 1; its count afterwards is the entry count plus one,
        // and its onClick is replaced to record which index the menu applies.
        form1test::resetProgram({6});
        slipwindow::Form1& form = slipwindow::form1();
        form.load();
        list({entry("A"), entry("B")}, 0);
        QVERIFY(program::Fnc_SetCmbFileList(form.Cmb_SetFile, 1));
        QList<int> applied;
        form.Cmb_SetFile.onClick = [&] { applied << form.Cmb_SetFile.listIndex(); };
        user<SFrm_SetFile>([&](SFrm_SetFile& d) {
            // The list dialog is opened with the main window as owner.
            QCOMPARE(d.owner(), static_cast<ui::Form*>(&form));
            d.ListView1.userToggleCheck(2);
            d.Cmd_Ret(0).userClick();
        });
        // Ticking B makes start-up 2, and the menu applies it by clicking the combo at index 2;
        // re-reading the saved file shows the list and the mark were written.
        QVERIFY(program::MENU_PrintInfo_SetFileList_Click(form));
        QCOMPARE(applied, QList<int>{2});
        QCOMPARE(form.Cmb_SetFile.listCount(), 3);
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(names(), (QStringList{"A", "B"}));
        QCOMPARE(state().StartSetFileNo, 2);

        // Cancelled: nothing is saved and the combo is left alone.
        QFile::remove(setFileListPath());
        user<SFrm_SetFile>([&](SFrm_SetFile& d) { d.Cmd_Ret(1).userClick(); });
        // The menu returns false when the dialog is cancelled; no list file appears and onClick is
        // not fired again.
        QVERIFY(!program::MENU_PrintInfo_SetFileList_Click(form));
        QVERIFY(!QFile::exists(setFileListPath()));
        QCOMPARE(applied, QList<int>{2});
    }

    // A list that cannot be saved is said, with the file and why, and the window offers the stored list: a setting
    // that would be gone at the next start is not shown as if it were kept.
    void menuSaveFailureIsSaid() {
        form1test::resetProgram({6});
        slipwindow::Form1& form = slipwindow::form1();
        form.load();
        list({entry("A")}, 0);
        // A stored list with A alone is written first, so the file can be compared byte for byte
        // after the failed save.
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray stored = testsupport::readBytes(setFileListPath());
        QVERIFY(program::Fnc_SetCmbFileList(form.Cmb_SetFile, 0));
        userAddsSetting([](SFrm_SetFile& d) { QCOMPARE(rowNames(d), (QStringList{"A", "新しい設定"})); });
        {
            // The failure is limited to this block, around the one menu call that must save A and
            // the new setting.
            const testsupport::FailingSync sync("UnionSetFileList.SFL.tmp-");
            QVERIFY(program::MENU_PrintInfo_SetFileList_Click(form));
            QVERIFY(sync.failed() > 0);
        }
        // The message names the list file and gives the reason of the failure after it.
        QCOMPARE(messages(), QStringList{QStringLiteral("登録に失敗しました。\r\n") + setFileListPath() +
                                         QStringLiteral("（装置の入出力エラーです）")});
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbCritical));
        // The file on disk keeps the stored bytes, and the state and combo fall back to the stored
        // list with A alone, so the added setting is not offered.
        QCOMPARE(testsupport::readBytes(setFileListPath()), stored);
        QCOMPARE(names(), QStringList{"A"});
        QCOMPARE(form.Cmb_SetFile.listCount(), 2);
        QCOMPARE(form.Cmb_SetFile.list(1), QStringLiteral("A"));
    }

    // A list file cut at any byte (a copy or a write cut short): every cut of a list of three settings as the program
    // writes it, each read in this process. None is taken: not a pattern 10 cut to 1, not a move folder cut to
    // another, not the settings before the cut; the fault names the file, the window's combo offers only the system's
    // own setting, and the dialog's OK over it says so and writes nothing, so the file stays as it was for the user to
    // restore.
    void everyCutOfTheListIsRefused() {
        form1test::resetProgram({6});
        slipwindow::Form1& form = slipwindow::form1();
        form.load();
        // The three settings between them fill the mode, rule, extension, pattern and move-folder
        // fields, including pattern 10 and two move folders where one is a prefix of the other.
        SetFileEntry first = entry(QStringLiteral("得意先Ａ 受注"), 3);
        first.MoveFolder = QStringLiteral("/home/clerk/arch");
        first.ReadMode = 2;
        first.RuleFixValue = QStringLiteral("ORD");
        first.RuleFixStartPos = 1;
        first.RuleDateCheck = true;
        first.RuleDateFormat = 6;
        first.RuleDateStartPos = 4;
        first.FileExtension = QStringLiteral("csv,txt");
        SetFileEntry second = entry(QStringLiteral("本店 夜間"), 10);
        second.MoveFolder = QStringLiteral("/home/clerk/arch/夜間");
        SetFileEntry third = entry(QStringLiteral("支店"), 0);
        list({first, second, third}, 2);
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray whole = testsupport::readBytes(setFileListPath());
        // More than 1000 bytes means more than 1000 distinct cuts are tried.
        QVERIFY(whole.size() > 1000);
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        // The whole file reads back as the same three settings, so every refusal below comes from
        // the cut alone.
        QCOMPARE(state().SetFileEntries, (QList<SetFileEntry>{first, second, third}));

        // Registered once, the add-and-OK session is played again by each menu call in the loop.
        userAddsSetting();
        for (qsizetype cut = 0; cut < whole.size(); ++cut) {
            // left(cut) runs from the empty file at cut 0 to the file missing only its last byte;
            // the complete file is never tried here.
            const QByteArray bytes = whole.left(cut);
            writeBytes(setFileListPath(), bytes);
            // State is reset before each read so no entry or fault from the previous cut can
            // satisfy the checks.
            resetState();
            const QString at = QStringLiteral("cut at byte %1").arg(cut);
            QVERIFY2(!Fnc_ReadSetFileList(), qPrintable(at));
            QVERIFY2(state().SetFileListFault && state().SetFileListFault->path == setFileListPath(), qPrintable(at));
            QVERIFY2(state().SetFileEntries.isEmpty() && state().SetFileCount == 0, qPrintable(at));
            // With the faulted list the combo holds a single item, the system's own setting,
            // whatever start-up number remains.
            QVERIFY2(program::Fnc_SetCmbFileList(form.Cmb_SetFile, state().StartSetFileNo) &&
                         form.Cmb_SetFile.listCount() == 1,
                     qPrintable(at));

            // Messages are cleared each round so exactly one message, the fault text, must come
            // from this menu call.
            dlg::clearShownMessages();
            QVERIFY2(program::MENU_PrintInfo_SetFileList_Click(form), qPrintable(at));
            const QString said = setFileListFaultText(*state().SetFileListFault);
            QVERIFY2(said.startsWith(QStringLiteral("設定ファイルリストが")) &&
                         said.endsWith(QStringLiteral("\r\n") + setFileListPath()),
                     qPrintable(said));
            QVERIFY2(messages() == QStringList{said}, qPrintable(at + u": "_s + messages().join(u" / "_s)));
            // The refused OK wrote nothing, so the cut file is left byte for byte for the user to
            // restore.
            QVERIFY2(testsupport::readBytes(setFileListPath()) == bytes, qPrintable(at));
        }
        qInfo("%lld cuts, none taken", qlonglong(whole.size()));
    }

    // ---- The editor ----

    void editorRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // "<lay>" and "<dir>" stand for layOut_ and the temporary folder and are replaced in
        // editorRefusals; focus is the index of the text box that must hold the focus after the
        // refusal.
        QTest::newRow("blank name") << "   "
                                    << "<lay>"
                                    << "設定名を入力してください。" << 0;
        QTest::newRow("no layout") << "x"
                                   << " "
                                   << "データレイアウトファイル名を入力してください。" << 1;
        QTest::newRow("layout is a folder")
            << "x"
            << "<dir>"
            << "データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。" << 1;
        QTest::newRow("layout missing")
            << "x"
            << "<dir>/none.DLF"
            << "データレイアウトファイルが見つかりません。\r\nデータレイアウトファイル名を入力してください。" << 1;
        // The list file holds one line per value: a line break could not be saved and would leave the value that
        // stood there before.
        QTest::newRow("layout with a line break") << "x"
                                                  << "<lay>\n/other.DLF"
                                                  << "データレイアウトファイル名に改行は使用できません。" << 1;
        // These two rows use a valid layout; the line break is put into the data or move-folder
        // box in editorRefusals, chosen by focus.
        QTest::newRow("data with a line break") << "x"
                                                << "<lay>"
                                                << "既定のデータファイルに改行は使用できません。" << 2;
        QTest::newRow("move folder with a line break") << "x"
                                                       << "<lay>"
                                                       << "読込データの移動フォルダに改行は使用できません。" << 3;
    }
    void editorRefusals() {
        QFETCH(QString, name);
        QFETCH(QString, layOut);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // The placeholders are replaced before the layout box is filled.
        layOut.replace(QStringLiteral("<lay>"), layOut_).replace(QStringLiteral("<dir>"), dir_.path());
        state().SetFileEditAddMode = true;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            e.Text1(0).setText(name);
            e.Text1(1).setText(layOut);
            // Only the row whose focus is 2 gets a line break, "\r\n", in the data box, and only
            // focus 3 gets "\n" in the move-folder box, so each row trips exactly one refusal.
            e.Text1(2).setText(focus == 2 ? QStringLiteral("/in\r\n/box") : QStringLiteral("/in"));
            e.Text1(3).setText(focus == 3 ? QStringLiteral("/done\n") + QStringLiteral("/x") : QStringLiteral("/done"));
            e.Cmd_Ret(0).userClick();
            // A refused "登録" keeps the editor shown with the focus on the offending box; the close
            // box then ends it without SetFileEditOk.
            QVERIFY(e.isShown());
            QCOMPARE(e.activeControl(), static_cast<ui::Control*>(&e.Text1(focus)));
            e.closeByUser();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
        QCOMPARE(messages(), QStringList{message});
        QVERIFY(!state().SetFileEditOk);
    }

    // The name box takes 45 bytes of Shift-JIS: 22 full-width characters and one more half-width.
    void nameLength() {
        // Each 帳 takes two bytes, so 23 of them make 46 and only 22, that is 44 bytes, are kept;
        // typing "ab" adds "a" to reach 45 and refuses "b".
        state().SetFileEditAddMode = true;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            e.Text1(0).setFocus();
            e.commitText(QString(23, QChar(u'帳')));
            QCOMPARE(e.Text1(0).text(), QString(22, QChar(u'帳')));
            e.typeText(QStringLiteral("ab"));
            QCOMPARE(e.Text1(0).text(), QString(22, QChar(u'帳')) + QStringLiteral("a"));
            e.Cmd_Ret(1).userClick();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
    }

    // The browse buttons: the open dialog with its filters, or the folder browser for the data folder of
    // read modes 1 and 2 and for the move folder, preselecting an existing folder only; drops take the first
    // file.
    void editorBrowse() {
        // Command1(0) browses for the layout, Command1(1) for the data file or folder by read
        // mode, and Command1(2) for the move folder; a cancelled browse leaves its box unchanged.
        state().SetFileEditAddMode = true;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            dlg::queueFileAnswer(layOut_);
            e.Command1(0).userClick();
            QCOMPARE(e.Text1(1).text(), layOut_);
            dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
            e.Command1(0).userClick();
            QCOMPARE(e.Text1(1).text(), layOut_);
            dlg::queueFileAnswer(in_ + QStringLiteral("/ORD20140224.csv"));
            e.Command1(1).userClick(); // read mode 0: a file
            QCOMPARE(e.Text1(2).text(), in_ + QStringLiteral("/ORD20140224.csv"));

            e.Cmb_ReadFile.userSelect(1);
            e.Text1(2).setText(in_);
            // At read mode 1 the data box holds an existing folder, so the folder browser opens
            // preselected at in_.
            dlg::queueFolderAnswer(dir_.path());
            e.Command1(1).userClick(); // read mode 1: a folder
            QCOMPARE(e.Text1(2).text(), dir_.path());
            dlg::queueFolderCancel();
            e.Command1(2).userClick(); // the move folder, from an empty box
            QCOMPARE(e.Text1(3).text(), QString());
            // Neither a folder that does not exist nor a layout file is preselected in the
            // move-folder browser; only the empty box gets the program folder.
            e.Text1(3).setText(dir_.path() + QStringLiteral("/none"));
            dlg::queueFolderCancel();
            e.Command1(2).userClick();
            e.Text1(3).setText(layOut_);
            dlg::queueFolderCancel();
            e.Command1(2).userClick();

            // A drop on a path box takes the first file only; a drop on the name box is ignored.
            e.Text1(3).dropFiles({QStringLiteral("/first"), QStringLiteral("/second")});
            QCOMPARE(e.Text1(3).text(), QStringLiteral("/first"));
            e.Text1(0).dropFiles({QStringLiteral("/x")});
            QCOMPARE(e.Text1(0).text(), QString());
            e.Cmd_Ret(1).userClick();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
        const auto files = dlg::shownCommonDialogs();
        // Three open dialogs: two for the layout, one of them cancelled, and one for the data file
        // at read mode 0.
        QCOMPARE(files.size(), 3);
        QCOMPARE(files[0].before.Filter, QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*"));
        QCOMPARE(files[0].before.Flags, int(dlg::cdlOFNHideReadOnly));
        QCOMPARE(files[2].before.Filter, QStringLiteral("全てのファイル(*.*)|*.*"));
        const auto folders = dlg::shownFolderBrowsers();
        // Four folder browsers: one for the data folder and three for the move folder, preselected
        // in order at in_, the program folder, none and none.
        QCOMPARE(folders.size(), 4);
        QCOMPARE(folders[0].title, QStringLiteral("フォルダを選択して下さい。"));
        QCOMPARE(folders[0].preselected, in_);
        QCOMPARE(folders[1].preselected, platform::fs::programFolder());
        QCOMPARE(folders[2].preselected, QString());
        QCOMPARE(folders[3].preselected, QString());
    }

    // A mode or pattern no list offers shows no entry, and "登録" keeps it.
    void editorOddValues() {
        // In edit mode the buffer supplies read mode 7 and pattern 12, which neither list offers,
        // while the pattern list has 11 entries.
        state().SetFileEditAddMode = false;
        state().SetFileEditBuffer = entry("odd", 12);
        state().SetFileEditBuffer.LayOutFileName = layOut_;
        state().SetFileEditBuffer.ReadMode = 7;
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            QCOMPARE(e.Cmb_ReadFile.listIndex(), -1);
            QCOMPARE(e.Cmb_Pattern.listIndex(), -1);
            QCOMPARE(e.Cmb_Pattern.listCount(), 11);
            e.Cmd_Ret(0).userClick();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
        // "登録" stores the values as they were rather than the unselected combo positions.
        QVERIFY(state().SetFileEditOk);
        QCOMPARE(state().SetFileEditBuffer.ReadMode, 7);
        QCOMPARE(state().SetFileEditBuffer.PatternNo, 12);
    }

    // ---- The rule dialog ----

    // The date controls follow the tick and keep their values.
    void ruleDateControls() {
        // The tick is off in the reset buffer, so every date control starts disabled while still
        // showing the buffer's format 7, method 1 and position 5.
        state().SetFileEditBuffer.RuleDateFormat = 7;
        state().SetFileEditBuffer.RuleDateMethod = 1;
        state().SetFileEditBuffer.RuleDateStartPos = 5;
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            QCOMPARE(r.caption(), QStringLiteral("読込ファイルのファイル名設定"));
            // The format list has 16 entries and index 7 matches format 7, as the later listIndex
            // check shows.
            QCOMPARE(r.Cmb_Day(0).listCount(), 16);
            QCOMPARE(r.Cmb_Day(0).text(), Fnc_GetDayFormatText(7));
            QCOMPARE(r.Cmb_Day(1).text(), QStringLiteral("ファイル名の最後から確認します。"));
            const QList<ui::Control*> dateControls{&r.Lbl_Day(0), &r.Lbl_Day(1), &r.Lbl_Day(2), &r.Lbl_Day(3),
                                                   &r.Cmb_Day(0), &r.Cmb_Day(1), &r.Txt_Day};
            for (ui::Control* c : dateControls)
                QVERIFY(!c->enabled());
            r.Chk_Day.userClick();
            for (ui::Control* c : dateControls)
                QVERIFY(c->enabled());
            // Ticking on and off only enables and disables the controls; their values stay as
            // loaded.
            r.Chk_Day.userClick();
            for (ui::Control* c : dateControls)
                QVERIFY(!c->enabled());
            QCOMPARE(r.Txt_Day.text(), QStringLiteral("5"));
            QCOMPARE(r.Cmb_Day(0).listIndex(), 7);
            r.Cmd_Cancel.userClick();
        });
        ui::Application::form<SFrm_ReadFileRule>().show(ui::Modal);
    }

    // OK stores the screen: the fixed text as typed, positions only when numeric, the extensions trimmed as a
    // whole. A number beyond 32 bits stops OK at its field with the dialog open.
    void ruleOk() {
        // The positions start at 3 and 2 so a refused number can be told from a stored one.
        SetFileEntry& b = state().SetFileEditBuffer;
        b.RuleFixStartPos = 3;
        b.RuleDateStartPos = 2;
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            r.Txt_Fix(0).setText(QStringLiteral("  ORD"));
            r.Txt_Fix(1).setText(QStringLiteral("x"));
            r.Chk_Day.setValue(1);
            r.Cmb_Day(0).userSelect(6);
            r.Cmb_Day(1).userSelect(1);
            // "x" and "2.5" are not numbers, so the fixed-text and date positions keep 3 and 2
            // while the other fields are stored.
            r.Txt_Day.setText(QStringLiteral("2.5"));
            r.Txt_ExeName.setText(QStringLiteral("  csv , txt  "));
            r.Cmd_OK.userClick();
        });
        ui::Application::form<SFrm_ReadFileRule>().show(ui::Modal);
        QCOMPARE(b.RuleFixValue, QStringLiteral("  ORD"));
        QCOMPARE(b.RuleFixStartPos, 3);
        QVERIFY(b.RuleDateCheck);
        QCOMPARE(b.RuleDateFormat, 6);
        QCOMPARE(b.RuleDateMethod, 1);
        QCOMPARE(b.RuleDateStartPos, 2);
        QCOMPARE(b.FileExtension, QStringLiteral("csv , txt"));

        // Cleared so the "dat" typed below could be seen if the refused OK had stored it.
        b.FileExtension.clear();
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            // The dialog shows the stored "  ORD" without its leading blanks.
            QCOMPARE(r.Txt_Fix(0).text(), QStringLiteral("ORD"));
            r.Txt_Fix(1).setText(QStringLiteral("7"));
            r.Chk_Day.setValue(0);
            // 9E99 is beyond 32 bits, so OK stops with the dialog still shown and the user
            // cancels.
            r.Txt_Day.setText(QStringLiteral("9E99"));
            r.Txt_ExeName.setText(QStringLiteral("dat"));
            r.Cmd_OK.userClick();
            QVERIFY(r.isShown());
            r.Cmd_Cancel.userClick();
        });
        ui::Application::form<SFrm_ReadFileRule>().show(ui::Modal);
        // That stopped OK has already stored the fixed text as shown, its position 7 and the
        // cleared tick, but not the extension; the Cancel after it leaves those values in place.
        QCOMPARE(b.RuleFixValue, QStringLiteral("ORD"));
        QCOMPARE(b.RuleFixStartPos, 7);
        QVERIFY(!b.RuleDateCheck);
        QCOMPARE(b.RuleDateStartPos, 2);
        QCOMPARE(b.FileExtension, QString());
    }

    // Numbers no list offers stay unselected and are kept by OK.
    void ruleOddValues() {
        // Format 20 and method -1 are outside the lists; both combos stay unselected and OK keeps
        // both numbers.
        SetFileEntry& b = state().SetFileEditBuffer;
        b.RuleDateFormat = 20;
        b.RuleDateMethod = -1;
        b.FileExtension = QStringLiteral("csv");
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            QCOMPARE(r.Cmb_Day(0).listIndex(), -1);
            QCOMPARE(r.Cmb_Day(1).listIndex(), -1);
            QCOMPARE(r.Txt_ExeName.text(), QStringLiteral("csv"));
            r.Cmd_OK.userClick();
        });
        ui::Application::form<SFrm_ReadFileRule>().show(ui::Modal);
        QCOMPARE(b.RuleDateFormat, 20);
        QCOMPARE(b.RuleDateMethod, -1);
        QCOMPARE(b.FileExtension, QStringLiteral("csv"));
    }

    // The test searches the editor's data folder with the screen's rule (fixed text trimmed, inner blanks of
    // the extensions ignored, a position that is no number taken as 1) and lists the files in show mode; the
    // files of a read are left alone, and Cancel stores nothing.
    void ruleTest() {
        // The read's file list, the rule's fixed text and extension are set beforehand so the
        // checks at the end can show the test and Cancel changed none of them.
        state().ReadFileNames = {QStringLiteral("/read/a.csv")};
        state().SetFileEditBuffer.RuleFixValue = QStringLiteral("INV");
        state().SetFileEditBuffer.FileExtension = QStringLiteral("dat");
        state().SetFileEditAddMode = false;
        state().SetFileEditBuffer.DataFileName = in_;
        state().SetFileEditBuffer.ReadMode = 2;
        QStringList listed;
        user<SFrm_ReadFileList>([&](SFrm_ReadFileList& l) {
            QCOMPARE(l.height(), SFrm_ReadFileList::ShowModeHeight);
            QVERIFY(!l.Cmd_Ret(0).visible() && !l.Cmd_Ret(1).visible());
            QVERIFY(!l.Cmd_Ret(1).enabled());
            QVERIFY(l.List1(0).visible() && !l.List1(1).visible());
            // In show mode the list dialog has the show-mode height, hides and disables its return
            // buttons, shows only its first list, and names the searched folder.
            QCOMPARE(l.Lbl_ReadFile(1).caption(), in_);
            for (int i = 0; i < l.List1(0).listCount(); ++i)
                listed << l.List1(0).list(i);
            l.pressKey(ui::KeyEscape); // closes it as its close box does
            QVERIFY(!l.isLoaded());
        });
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            // The editor's data folder, trimmed of its blanks, is the folder the rule test
            // searches while the rule dialog is open.
            QCOMPARE(state().RuleTestFolder, in_);
            // "  ord" is trimmed and still finds the ORD files; "a" is no number and is taken as
            // position 1; format 6 at position 4 then drops ORD20140231.csv, and " CSV , txt "
            // matches both extensions.
            r.Txt_Fix(0).setText(QStringLiteral("  ord"));
            r.Txt_Fix(1).setText(QStringLiteral("a"));
            r.Chk_Day.setValue(1);
            r.Cmb_Day(0).userSelect(6);
            r.Txt_Day.setText(QStringLiteral("4"));
            r.Txt_ExeName.setText(QStringLiteral(" CSV , txt "));
            r.Cmd_Test.userClick();
            QVERIFY(r.isShown());
            QCOMPARE(listed, (QStringList{"ORD20140224.csv", "ORD20140301.txt"}));
            // With "dat" no file matches: a message is shown instead of the file list, which is
            // why it opens only once.
            r.Txt_ExeName.setText(QStringLiteral("dat"));
            r.Cmd_Test.userClick();
            r.Cmd_Cancel.userClick();
        });
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            e.Text1(2).setText(QStringLiteral(" ") + in_ + QStringLiteral(" "));
            e.Cmd_ReadFile.userClick();
            // The search folder is cleared once the rule dialog has closed.
            QCOMPARE(state().RuleTestFolder, QString());
            e.Cmd_Ret(1).userClick();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
        // The editor opens the rule dialog, which opens the file list; the second search opens
        // nothing.
        QCOMPARE(opened_, (QStringList{"SFrm_EDITSetFile", "SFrm_ReadFileRule", "SFrm_ReadFileList"}));
        QCOMPARE(messages(), QStringList{"対象となるファイルは存在しません。"});
        QCOMPARE(state().ReadFileNames, QStringList{"/read/a.csv"});
        QCOMPARE(state().ReadFileNames.size(), qsizetype(1));
        // Cancel in the rule dialog left the buffer's fixed text and extension as they were before
        // it opened.
        QCOMPARE(state().SetFileEditBuffer.RuleFixValue, QStringLiteral("INV"));
        QCOMPARE(state().SetFileEditBuffer.FileExtension, QStringLiteral("dat"));
    }

    // The rule written by OK reaches the setting only through the editor's "登録".
    void ruleThroughEditor() {
        // In edit mode with read mode 2 the rule button is enabled, so the nested rule dialog can
        // be opened from the editor.
        state().SetFileEditAddMode = false;
        state().SetFileEditBuffer = entry("R");
        state().SetFileEditBuffer.LayOutFileName = layOut_;
        state().SetFileEditBuffer.ReadMode = 2;
        user<SFrm_ReadFileRule>([&](SFrm_ReadFileRule& r) {
            r.Txt_ExeName.setText(QStringLiteral("csv"));
            r.Cmd_OK.userClick();
        });
        user<SFrm_EDITSetFile>([&](SFrm_EDITSetFile& e) {
            e.Cmd_ReadFile.userClick();
            e.Cmd_Ret(0).userClick();
        });
        ui::Application::form<SFrm_EDITSetFile>().show(ui::Modal);
        // The editor's "登録" sets SetFileEditOk, and the buffer then carries the extension stored
        // by the rule dialog's OK.
        QVERIFY(state().SetFileEditOk);
        QCOMPARE(state().SetFileEditBuffer.FileExtension, QStringLiteral("csv"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, so every form here is shown through the headless
// modal handler.
QTEST_GUILESS_MAIN(TestSetFileDialogs)
#include "test_setfile_dialogs.moc"

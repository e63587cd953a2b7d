#include "dataimport/dataimport_state.h"
#include "dataimport/file_choice.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readfilelist.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "program/read_setting_commands.h"
#include "slipwindow/form1_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dataimport;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using testsupport::writeBytes;

class TestFileChoice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString in_;
    slipwindow::Form1* form_ = nullptr;

    // The settings list with one setting of the read mode, and its entry selected in the window's combo.
    void chooseSetting(qint32 mode, const QString& data, const QString& extensions = QString()) {
        SetFileEntry e;
        e.SetName = QStringLiteral("受注");
        e.DataFileName = data;
        e.ReadMode = mode;
        e.FileExtension = extensions;
        state().SetFileEntries = {e};
        state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(form_->Cmb_SetFile, 1));
    }
    // What became of the automatic search's list in the last choice: taken, the files were found by listing their
    // folder.
    FoundFiles found_ = FoundFiles::Taken;
    QStringList run(qint16 kind, bool& exit) {
        QStringList names{QStringLiteral("stale")};
        exit = true;
        found_ = FoundFiles::Taken;
        if (!Fnc_ReadFileSearch(*form_, kind, names, exit, found_))
            return {QStringLiteral("<failed>")};
        return names;
    }
    dlg::CommonDialogRecord lastDialog() {
        const auto shown = dlg::shownCommonDialogs();
        return shown.isEmpty() ? dlg::CommonDialogRecord() : shown.last();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        in_ = dir_.path() + QStringLiteral("/In Box");
        QVERIFY(QDir().mkpath(in_));
    }
    void init() {
        form1test::resetProgram({6});
        resetState();
        dlg::resetDialogs();
        form_ = &slipwindow::form1();
        form_->load();
        QVERIFY(program::Fnc_SetCmbFileList(form_->Cmb_SetFile, 0));
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().resetForms();
        QDir(in_).removeRecursively();
        QVERIFY(QDir().mkpath(in_));
    }
    void cleanupTestCase() { slipwindow::resetForm1(); }

    // The system's own setting: one file, starting on the first file the same command read last.
    void systemSetting_data() {
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<int>("kind");
        QTest::newRow("entry 0, read and print") << 0 << 0;
        QTest::newRow("entry 0, read") << 0 << 1;
        QTest::newRow("no selection") << -1 << 1;
    }
    void systemSetting() {
        QFETCH(int, comboIndex);
        QFETCH(int, kind);
        form_->Cmb_SetFile.setListIndex(comboIndex);
        state().LastDataFileName = {QStringLiteral("/data/Printed.csv"), QStringLiteral("/data/Read.csv")};
        const QString chosen = in_ + QStringLiteral("/Sales 1.csv");
        dlg::queueFileAnswer(chosen);
        bool exit = true;
        QCOMPARE(run(qint16(kind), exit), QStringList{chosen});
        QVERIFY(!exit);
        const dlg::CommonDialogRecord shown = lastDialog();
        QCOMPARE(shown.before.FileName, state().LastDataFileName[size_t(kind)]);
        QCOMPARE(shown.before.Filter, QStringLiteral("全てのファイル(*.*)|*.*"));
        QCOMPARE(shown.before.Flags, 0x80004);

        // A cancel ends the command without a further message.
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
        QCOMPARE(run(qint16(kind), exit), QStringList{QString()});
        QVERIFY(exit);
    }

    // Read mode 0 starts on the setting's data file; a cancel leaves the list empty for the command's message.
    void oneFile() {
        chooseSetting(0, QStringLiteral("/data/default.csv"));
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
        bool exit = true;
        QCOMPARE(run(0, exit), QStringList{QString()});
        QVERIFY(!exit);
        QCOMPARE(lastDialog().before.FileName, QStringLiteral("/data/default.csv"));
        QCOMPARE(lastDialog().before.Flags, 0x80004);
    }

    // Read mode 1: several files of the setting's folder, in the order the dialog returns them.
    void severalFiles() {
        for (const char* name : {"b.csv", "A.csv", "c d.csv"})
            writeBytes(in_ + QLatin1Char('/') + QLatin1String(name), "x");
        chooseSetting(1, in_);
        const QStringList chosen{in_ + QStringLiteral("/c d.csv"), in_ + QStringLiteral("/A.csv"),
                                 in_ + QStringLiteral("/b.csv")};
        dlg::queueFileAnswer(chosen);
        bool exit = true;
        QCOMPARE(run(1, exit), chosen);
        QVERIFY(!exit);
        QCOMPARE(lastDialog().before.FileName, in_ + QStringLiteral("/*.*"));
        QCOMPARE(lastDialog().before.Flags, 0x80204);

        // One file chosen in the same dialog: its full path.
        dlg::queueFileAnswer(in_ + QStringLiteral("/A.csv"));
        QCOMPARE(run(1, exit), QStringList{in_ + QStringLiteral("/A.csv")});
        // A folder written with its separator is taken as it stands; a file is no folder.
        chooseSetting(1, in_ + QLatin1Char('/'));
        dlg::queueFileAnswer(in_ + QStringLiteral("/A.csv"));
        run(1, exit);
        QCOMPARE(lastDialog().before.FileName, in_ + QLatin1Char('/'));
        chooseSetting(1, in_ + QStringLiteral("/A.csv"));
        dlg::queueFileAnswer(in_ + QStringLiteral("/A.csv"));
        run(1, exit);
        QCOMPARE(lastDialog().before.FileName, in_ + QStringLiteral("/A.csv"));
    }

    // Read mode 2: the found files in the pick list, sorted and all ticked; the ticked ones are the choice.
    void autoSelect_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("taken"); // the list taken: the files read are the ones the move offers
        QTest::newRow("untick one, OK") << "untick" << QStringList{"B.csv", "c.CSV"} << true;
        QTest::newRow("all, OK") << "ok" << QStringList{"a.csv", "B.csv", "c.CSV"} << true;
        QTest::newRow("none ticked, OK") << "none" << QStringList{""} << false;
        QTest::newRow("cancel") << "cancel" << QStringList{""} << false;
        QTest::newRow("close box") << "close" << QStringList{""} << false;
    }
    void autoSelect() {
        QFETCH(QString, how);
        QFETCH(QStringList, expected);
        QFETCH(bool, taken);
        for (const char* name : {"c.CSV", "B.csv", "a.csv", "note.txt"})
            writeBytes(in_ + QLatin1Char('/') + QLatin1String(name), "x");
        chooseSetting(2, in_, QStringLiteral("csv"));
        bool shown = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            shown = true;
            auto& d = static_cast<SFrm_ReadFileList&>(f);
            QCOMPARE(d.caption(), QStringLiteral("読込ファイル"));
            QCOMPARE(d.height(), SFrm_ReadFileList::PickModeHeight);
            QVERIFY(d.List1(1).visible() && d.List1(1).enabled());
            QVERIFY(!d.List1(0).visible() && !d.List1(0).enabled());
            QVERIFY(d.Cmd_Ret(0).visible() && d.Cmd_Ret(1).isUsable());
            QCOMPARE(d.Lbl_ReadFile(1).caption(), in_);
            ui::ListBox& list = d.List1(1);
            QCOMPARE(list.listCount(), 3);
            QCOMPARE((QStringList{list.list(0), list.list(1), list.list(2)}), (QStringList{"a.csv", "B.csv", "c.CSV"}));
            for (int i = 0; i < 3; ++i)
                QVERIFY(list.selected(i));
            if (how == "untick") {
                list.userClickItem(0, true);
                d.Cmd_Ret(0).userClick();
            } else if (how == "ok") {
                d.Cmd_Ret(0).userClick();
            } else if (how == "none") {
                for (int i = 0; i < 3; ++i)
                    list.userClickItem(i, true);
                d.Cmd_Ret(0).userClick();
            } else if (how == "cancel") {
                d.pressKey(ui::KeyEscape);
            } else {
                d.closeByUser();
            }
        });
        bool exit = true;
        QStringList paths;
        for (const QString& name : expected)
            paths << (name.isEmpty() ? QString() : in_ + QLatin1Char('/') + name);
        QCOMPARE(run(0, exit), paths);
        QVERIFY(shown);
        QVERIFY(!exit);
        QCOMPARE(found_, taken ? FoundFiles::Taken : FoundFiles::Declined);
        if (how == "close") {
            // The close box leaves the found files where the search put them.
            QCOMPARE(state().ReadFileNames.size(), qsizetype(3));
            QVERIFY(!state().ReadFileListOk);
        } else if (taken) {
            QCOMPARE(state().ReadFileNames, paths);
            QCOMPARE(state().ReadFileNames.size(), paths.size());
        } else {
            QCOMPARE(state().ReadFileNames.size(), qsizetype(0));
        }
    }

    // A link in the incoming folder is not offered: the files that fit the rule and are links are named in a
    // message, and only the real files reach the pick list. The files picked are read as found by a listing: a link
    // swapped in at their names meanwhile is not followed.
    void autoSelectSkipsLinks() {
        writeBytes(in_ + QStringLiteral("/a.csv"), "x");
        writeBytes(dir_.path() + QStringLiteral("/private.txt"), "private");
        QVERIFY(QFile::link(dir_.path() + QStringLiteral("/private.txt"), in_ + QStringLiteral("/zz.csv")));
        QVERIFY(QFile::link(dir_.path() + QStringLiteral("/private.txt"), in_ + QStringLiteral("/zz.txt")));
        chooseSetting(2, in_, QStringLiteral("csv"));
        QStringList offered;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            auto& d = static_cast<SFrm_ReadFileList&>(f);
            for (int i = 0; i < d.List1(1).listCount(); ++i)
                offered << d.List1(1).list(i);
            d.Cmd_Ret(0).userClick();
        });
        bool exit = true;
        QCOMPARE(run(0, exit), QStringList{in_ + QStringLiteral("/a.csv")});
        QCOMPARE(offered, QStringList{"a.csv"});
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("次のファイルはリンクのため読み込みません。\r\n") + in_ + QStringLiteral("/zz.csv"));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
        QCOMPARE(found_, FoundFiles::Taken);
    }

    // Nothing found: the user may choose files by hand, or end the command.
    void nothingFound() {
        writeBytes(in_ + QStringLiteral("/a.txt"), "x");
        chooseSetting(2, in_, QStringLiteral("csv"));
        dlg::queueMessageAnswer(dlg::vbNo);
        bool exit = false;
        QCOMPARE(run(0, exit), QStringList{QString()});
        QVERIFY(exit);
        const dlg::MessageRecord asked = dlg::shownMessages().last();
        QCOMPARE(asked.text, QStringLiteral("自動選択ファイルが見つかりません。\r\nファイルを手動で選択しますか？"));
        QCOMPARE(asked.buttonSet, int(dlg::vbYesNo));
        QCOMPARE(asked.icon, 0);
        QVERIFY(dlg::shownCommonDialogs().isEmpty());

        // Files chosen by hand are named by the user: a link of the user's own at their names is followed.
        dlg::queueMessageAnswer(dlg::vbYes);
        dlg::queueFileAnswer(QStringList{in_ + QStringLiteral("/a.txt")});
        QCOMPARE(run(0, exit), QStringList{in_ + QStringLiteral("/a.txt")});
        QVERIFY(!exit);
        QCOMPARE(found_, FoundFiles::NotListed);
        QCOMPARE(lastDialog().before.FileName, QString());
        QCOMPARE(lastDialog().before.Flags, 0x80204);
        // A missing folder finds nothing, without naming the folder.
        chooseSetting(2, in_ + QStringLiteral("/none"));
        dlg::queueMessageAnswer(dlg::vbNo);
        run(0, exit);
        QVERIFY(exit);
    }

    // A read mode no dialog offers chooses nothing.
    void otherMode() {
        chooseSetting(3, in_);
        bool exit = true;
        QCOMPARE(run(0, exit), QStringList{QString()});
        QVERIFY(!exit);
        QVERIFY(dlg::shownCommonDialogs().isEmpty());
        QVERIFY(dlg::shownMessages().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFileChoice)
#include "test_file_choice.moc"

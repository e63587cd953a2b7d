// Reading and writing data layout files: what a read takes over and what the window does around it, the
// header-only reader, the writer, the dialogs and menu commands, DefData.Lay between runs, and the refusal of
// every file that is not whole and of this edition.

#include "layout_fixture.h"
#include "layoutfiles/layout_dialogs.h"
#include "slipwindow/slipwindow_state.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace layoutfiles;
using namespace layouttest;
namespace dlg = platform::dialogs;
using slipmodel::DataLayOutJyouken;
using slipmodel::DataLayOutJyoukenList;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

slipmodel::SlipModelState& sm() {
    return slipmodel::state();
}

// A kind-6 layout that differs from the standard one in every part a file carries.
void editKind6Layout() {
    slipmodel::SlipModelState& s = sm();
    auto& items0 = s.DataLayOutItemLists(6, 0);
    items0.Items[3].ItemName = QStringLiteral("納品先の名前");
    items0.Items[3].StartPos = 21;
    items0.Items[3].Length = 40;
    items0.Items[26].GetStyle = {3, 7};
    items0.Items[26].AutoCalcOn = 0;
    items0.FooterPresent = -1;
    auto& items1 = s.DataLayOutItemLists(6, 1);
    items1.Items[0].FixValue = QStringLiteral("H1");
    // The footer mark and item 7 change columns (34 and 7 in the standard layout).
    items1.Items[43].ColumnNo = 7;
    items1.Items[7].ColumnNo = 34;
    DataLayOutJyoukenList conds;
    conds.Count = 2;
    conds.Conds.redim(0, 1);
    slipmodel::Fnc_ClearJyouken(conds.Conds[0]);
    conds.Conds[0].ItemNo = 2;
    conds.Conds[0].Values = QStringLiteral("A,B");
    conds.Conds[0].Target = {8, -1};
    conds.Conds[0].Value[0] = QStringLiteral("2024/01/01");
    conds.Conds[1] = conds.Conds[0];
    conds.Conds[1].Seq = 1;
    conds.Conds[1].Values = QStringLiteral("C");
    s.DataLayOutJyoukenLists(6, 1) = conds;
    s.LayOutHeader.DataFileKind = 1;
    s.LayOutHeader.LayOutStyle = 1;
    s.LayOutHeader.SkipRecords = 2;
    s.LayOutHeader.RecordSizeKind = 3;
    s.LayOutHeader.BlankLineTextOn = -1;
    s.LayOutHeader.BlankLineText[0] = QStringLiteral("以下余白");
    s.LayOutHeader.DummyColumnOn = -1;
    s.CancelLineTableOne(6, 4) = true;
    s.CancelLineTableAll(6, 12) = true;
    common::state().Setting.DenpyouOption(6, 4) = 2;
}

// The window's message over a refused file, which names it; `why` says what the read met, where the file says nothing
// itself.
QString messageText(const QString& file, const QString& why = QString()) {
    return (why.isEmpty() ? QStringLiteral("データレイアウトファイルが異常です。\r\n読み込みを中止します。")
                          : QStringLiteral("データレイアウトファイルが異常です。\r\n%1\r\n読み込みを中止します。").arg(why)) +
           QStringLiteral("\r\n") + file;
}

} // namespace

class TestLayOutReadWrite : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void init() {
        // The empty path of a folder that was not made is the working folder.
        QVERIFY2(dir_.isValid(), qPrintable(dir_.errorString()));
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        startProgram(dir_.path());
        slipwindow::resetState();
    }

    // A kind-6 layout written and read back gives the same lists, header and tables; the window stays on
    // kind 6 and takes the file's print form type.
    void writeAndReadBack() {
        FakeWindow window;
        editKind6Layout();
        const LayOutSnapshot edited = LayOutSnapshot::take();
        QString file = path("e.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        const QByteArray bytes = readBytes(file);
        QCOMPARE(bytes.size(), 257 + 2 * (12 + 148 * 44) + 116 + 4 + 10 + 2 * 102);
        QCOMPARE(int32At(bytes, 0), 2);
        QCOMPARE(bytes.mid(4, 3), QByteArray("VKT"));
        QCOMPARE(int32At(bytes, 7), 12);
        QCOMPARE(int32At(bytes, 27), 2);                // cost rounding of kind 6
        QCOMPARE(int16At(bytes, 103 + 8), qint16(-1));  // CancelColumnOne(4)
        QCOMPARE(int16At(bytes, 145 + 24), qint16(-1)); // CancelColumnAll(12)
        QCOMPARE(sm().DispPrintDenpyou, 12);

        startProgram(dir_.path());
        QVERIFY(!(LayOutSnapshot::take() == edited));
        FakeWindow again;
        const int switches = again.switches;
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        LayOutSnapshot read = LayOutSnapshot::take();
        QCOMPARE(read.lists, edited.lists);
        QCOMPARE(read.tables, edited.tables);
        QCOMPARE(read.options, edited.options);
        QCOMPARE(read.header.Version, 2);
        QVERIFY(read.header.hasSignature());
        QCOMPARE(read.header.BlankLineText[0].text().trimmed(), QStringLiteral("以下余白"));
        QCOMPARE(read.header.SkipRecords, 2);
        QCOMPARE(read.dispPrintDenpyou, 12);
        QCOMPARE(again.switches, switches); // already on kind 6: no switch
        QCOMPARE(again.selectedKind(), 6);
        QVERIFY(again.head1Calls.isEmpty()); // no department-store sub-type for kind 6
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // The menus: the save dialog writes, the open dialog reads, both start on the file last used through them.
    void menusSaveAndOpen() {
        FakeWindow window;
        editKind6Layout();
        const LayOutSnapshot edited = LayOutSnapshot::take();
        const QString file = path("menu.DLF");
        dlg::queueSaveAnswer(file);
        QVERIFY(menuSaveDataLayOut());
        QCOMPARE(state().LastMenuFileName, file);
        QList<dlg::CommonDialogRecord> shown = dlg::shownCommonDialogs();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, dlg::CommonDialogKind::Save);
        QCOMPARE(shown[0].before.Filter, QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*"));
        // The read-only box hidden, and a question before a file is replaced.
        QCOMPARE(shown[0].before.Flags, qint32(4 | 2));
        QVERIFY(shown[0].before.CancelError);
        // Nothing read or saved yet: the program folder.
        QCOMPARE(shown[0].before.FileName, dir_.path());
        QCOMPARE(shown[0].before.DialogTitle, QString());
        QCOMPARE(shown[0].before.DefaultExt, QStringLiteral("DLF"));

        setStartUpLayOuts();
        dlg::clearShownCommonDialogs();
        dlg::queueFileAnswer(file);
        QVERIFY(menuReadDataLayOut());
        shown = dlg::shownCommonDialogs();
        QCOMPARE(shown[0].kind, dlg::CommonDialogKind::Open);
        QCOMPARE(shown[0].before.FileName, file);
        QCOMPARE(shown[0].before.Filter, dataLayoutFileFilter());
        QCOMPARE(LayOutSnapshot::take().lists, edited.lists);

        // A cancel reads nothing and keeps the remembered file.
        setStartUpLayOuts();
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
        QVERIFY(!menuReadDataLayOut());
        QCOMPARE(state().LastMenuFileName, file);
        QVERIFY(!(LayOutSnapshot::take().lists == edited.lists));
        QString name = QStringLiteral("start");
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Save);
        QVERIFY(!Fnc_GetSaveDataLayoutFileName(name));
        QCOMPARE(name, QString());

        // A file chosen but refused is remembered all the same.
        const QString bad = path("bad.DLF");
        writeBytes(bad, "not a layout");
        dlg::queueFileAnswer(bad);
        dlg::queueMessageAnswer(dlg::vbOK);
        QVERIFY(!menuReadDataLayOut());
        QCOMPARE(state().LastMenuFileName, bad);
    }

    // The save over a file that is there asks first, in the file dialog's own words, with いいえ the default: いいえ
    // leaves the file byte for byte and the dialog open for another name (or a cancel); はい replaces it.
    void saveAsksBeforeReplacing() {
        FakeWindow window;
        editKind6Layout();
        const QString file = path("月次.DLF");
        const QByteArray kept("the office's monthly layout, kept");
        writeBytes(file, kept);
        state().LastMenuFileName = file;

        dlg::queueSaveAnswer(file);
        dlg::queueMessageAnswer(dlg::vbNo);
        QVERIFY(!menuSaveDataLayOut());
        QCOMPARE(readBytes(file), kept);
        QCOMPARE(state().LastMenuFileName, file);
        QCOMPARE(dlg::shownMessages().size(), 1);
        const dlg::MessageRecord asked = dlg::shownMessages().first();
        QCOMPARE(asked.text, file + QStringLiteral(" は既に存在します。\r\n置き換えますか?"));
        QCOMPARE(asked.buttonSet, int(dlg::vbYesNo));
        QCOMPARE(asked.icon, int(dlg::vbExclamation));
        QCOMPARE(asked.defaultAnswer, int(dlg::vbNo));
        QCOMPARE(asked.title, QStringLiteral("名前を付けて保存"));
        // The dialog was shown once, and closed without a file.
        QCOMPARE(dlg::shownCommonDialogs().size(), 1);
        QVERIFY(dlg::shownCommonDialogs().first().cancelled);

        // いいえ, then another name in the same dialog: that one is written, the first stays.
        const QString other = path("月次2.DLF");
        dlg::queueSaveAnswer(file);
        dlg::queueMessageAnswer(dlg::vbNo);
        dlg::queueSaveAnswer(other);
        QVERIFY(menuSaveDataLayOut());
        QCOMPARE(readBytes(file), kept);
        QCOMPARE(state().LastMenuFileName, other);
        const QByteArray layout = readBytes(other);
        QVERIFY(layout.startsWith(QByteArray("\x02\x00\x00\x00VKT", 7)));

        // はい: replaced by the layout.
        dlg::clearShownMessages();
        dlg::queueSaveAnswer(file);
        dlg::queueMessageAnswer(dlg::vbYes);
        QVERIFY(menuSaveDataLayOut());
        QCOMPARE(readBytes(file), layout);
        QCOMPARE(dlg::shownMessages().size(), 1);

        // A new name is not asked about.
        dlg::clearShownMessages();
        dlg::queueSaveAnswer(path("新規.DLF"));
        QVERIFY(menuSaveDataLayOut());
        QVERIFY(dlg::shownMessages().isEmpty());
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
    }

    // The save dialog's first folder is one the clerk may write: the folder of the layout last read or saved where
    // the clerk may make files there, else the program folder, with the name of that layout (an installed sample's
    // folder is the install's). Run as a clerk: the superuser may write anywhere. Without the superuser the clerk is the
    // test's own user, and the install's folder one of the clerk's that is read-only: the clerk may not write there
    // either, and every row checks the same answer.
    void saveDialogStartsWhereTheClerkMayWrite_data() {
        QTest::addColumn<QString>("last");  // <install>, <own>: the folders below
        QTest::addColumn<QString>("start"); // <program>: the clerk's program folder
        QTest::newRow("nothing read yet") << QString() << "<program>";
        QTest::newRow("the install's sample") << "<install>/e-format.DLF"
                                              << "<program>/e-format.DLF";
        QTest::newRow("the install's folder") << "<install>/"
                                              << "<program>";
        QTest::newRow("a layout of the clerk's") << "<own>/orders.DLF"
                                                 << "<own>/orders.DLF";
        QTest::newRow("in the program folder") << "<program>/orders.DLF"
                                               << "<program>/orders.DLF";
    }
    void saveDialogStartsWhereTheClerkMayWrite() {
        QFETCH(QString, last);
        QFETCH(QString, start);
        const bool superuser = ::geteuid() == 0;
        const uid_t clerk = superuser ? 4281 : ::geteuid();
        const QString install = path("opt/quillory/samples");
        const QString own = path("clerk/layouts");
        const QString program = path("clerk/quillory");
        QVERIFY(QDir().mkpath(install) && QDir().mkpath(own) && QDir().mkpath(program));
        writeBytes(install + QStringLiteral("/e-format.DLF"), fileOfMemory(6, 12));
        QVERIFY(::chmod(QFile::encodeName(install).constData(), 0555) == 0);
        struct Writable {
            QString folder;
            ~Writable() { ::chmod(QFile::encodeName(folder).constData(), 0755); }
        } writable{install};
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0);
        for (const QString& folder : {path("clerk"), own, program})
            QVERIFY(::chown(QFile::encodeName(folder).constData(), clerk, clerk) == 0);
        const auto placed = [&](QString text) {
            return text.replace(QStringLiteral("<install>"), install)
                .replace(QStringLiteral("<own>"), own)
                .replace(QStringLiteral("<program>"), program);
        };

        QProcess child;
        child.setChildProcessModifier([superuser, clerk] {
            if (superuser && (::setgroups(0, nullptr) != 0 || ::setgid(clerk) != 0 || ::setuid(clerk) != 0))
                ::_exit(126);
        });
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("savestart"), program, placed(last)});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), placed(start));
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        startProgram(dir_.path());
        const QByteArray good = fileOfMemory(6, 12);
        auto with = [&](qsizetype offset, const QByteArray& bytes) {
            QByteArray f = good;
            f.replace(offset, bytes.size(), bytes);
            return f;
        };
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("a folder") << QByteArray() << false;
        QTest::newRow("a pipe") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("signature") << with(4, "VKt") << true;
        QTest::newRow("version 3") << with(0, QByteArray("\x03\x00\x00\x00", 4)) << true;
        QTest::newRow("cut short") << good.left(good.size() - 50) << true;
        QTest::newRow("trailing byte") << good + 'x' << true;
        QTest::newRow("43 items") << with(257 + 2, QByteArray("\x2B", 1)) << true;
        QTest::newRow("conditions beyond array") << with(257 + 6524, QByteArray("\x05", 1)) << true;
        QTest::newRow("print form 16") << with(7, QByteArray("\x10", 1)) << true;
        // A department-store layout, whole and valid, but of a kind this edition does not offer.
        QTest::newRow("kind 0") << fileOfMemory(0, 3) << true;
        QTest::newRow("version 1 of kind 0") << V1File::distinct(3, 65).encode() << true;
        QTest::newRow("cost rounding past 16 bits") << with(27, QByteArray("\x00\x00\x01\x00", 4)) << true;
        // The calculation options outside their ranges would go into the settings and every layout written after.
        QTest::newRow("cost rounding 3") << with(27, QByteArray("\x03", 1)) << true;
        QTest::newRow("cost rounding -1") << with(27, QByteArray("\xFF\xFF\xFF\xFF", 4)) << true;
        QTest::newRow("standard slip number 2") << with(31, QByteArray("\x02", 1)) << true;
        // The slip-number check is on (1) or off (0); any other value is no setting the editor writes.
        QTest::newRow("slip-number check 2") << with(35, QByteArray("\x02", 1)) << true;
        QTest::newRow("slip-number check -1") << with(35, QByteArray("\xFF\xFF\xFF\xFF", 4)) << true;
        const auto v1With = [](std::size_t field, qint32 value) {
            V1File f = V1File::distinct(12, 43);
            f.fields[field] = value;
            return f.encode();
        };
        QTest::newRow("version 1, cost rounding 3") << v1With(5, 3) << true;
        QTest::newRow("version 1, standard slip number -1") << v1With(6, -1) << true;
        QTest::newRow("version 1, slip-number check 2") << v1With(7, 2) << true;
    }

    // A refused file shows the message (OK, no icon) and leaves every part of the layout in memory as it was.
    void refused() {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        FakeWindow window;
        editKind6Layout();
        sm().DispPrintDenpyou = 12;
        const LayOutSnapshot before = LayOutSnapshot::take();
        QString name = path("refused.DLF");
        if (exists)
            writeBytes(name, file);
        if (QString(QTest::currentDataTag()) == QStringLiteral("a folder"))
            QVERIFY(QDir().mkpath(name));
        if (QString(QTest::currentDataTag()) == QStringLiteral("a pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        dlg::queueMessageAnswer(dlg::vbOK);
        QVERIFY(!Fnc_ReadAllDataLayOutFile(name));
        QVERIFY(LayOutSnapshot::take() == before);
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString why = tag == QStringLiteral("missing")    ? QStringLiteral("ファイルを開けません（見つかりません）")
                            : tag == QStringLiteral("a folder") ? QStringLiteral("ファイルを開けません（フォルダです）")
                            : tag == QStringLiteral("a pipe")
                                ? QStringLiteral("ファイルを開けません（通常のファイルではありません）")
                                : QString();
        QCOMPARE(shown[0].text, messageText(name, why));
        QCOMPARE(shown[0].style, int(dlg::vbOKOnly));
        QCOMPARE(window.head1Calls, QStringList());
        QCOMPARE(QFileInfo(name).isFile(), exists);

        // A run without a window (the batch run) keeps the message back, in either reader.
        dlg::clearShownMessages();
        platform::ui::app().setWindowless(true);
        QVERIFY(!Fnc_ReadAllDataLayOutFile(name));
        QVERIFY(!Fnc_ReadDataLayOutFile(name));
        platform::ui::app().setWindowless(false);
        QVERIFY(dlg::shownMessages().isEmpty());
        LayOutFault fault = LayOutFault::None;
        QVERIFY(!readDataLayOutFileQuietly(name, fault));
        QVERIFY(fault != LayOutFault::None);
        QVERIFY(LayOutSnapshot::take() == before);

        // Nor does the header-only reader take anything from it.
        QVERIFY(!Fnc_SetLayOutFileToDenpyouKind(name));
        QVERIFY(LayOutSnapshot::take() == before);
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // An edition that offers kinds 0 and 6: a department-store file turns the window to kind 0, keeps the
    // file's print form type through the switch and sets the sub-type box.
    void departmentStoreFile() {
        startProgram(dir_.path(), {0, 6});
        FakeWindow window;
        window.select(6);
        QString file = path("hyakaten.DLF");
        sm().DataLayOutItemLists(0, 0).Items[5].ItemName = QStringLiteral("百貨店");
        sm().LayOutHeader.TorihikisakiPriority = 1;
        writeBytes(file, fileOfMemory(0, 15));
        setStartUpLayOuts();
        // The switch starts a new slip, which re-reads a read setting's header: another print form type.
        window.onSwitch = [] { sm().DispPrintDenpyou = 3; };
        const int switches = window.switches;
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        QCOMPARE(window.switches, switches + 1);
        QCOMPARE(window.selectedKind(), 0);
        QCOMPARE(sm().LayOutHeader.TorihikisakiPriority, qint16(1));
        QCOMPARE(sm().DispPrintDenpyou, 15);
        QCOMPARE(window.head1Calls, QStringList{QStringLiteral("24 7 -1 1 0")});
        QCOMPARE(sm().DataLayOutItemLists(0, 0).Items[5].ItemName.text().trimmed(), QStringLiteral("百貨店"));
        // Department-store files carry no options; kind 0's cancellation rows come from the file.
        QVERIFY(sm().CancelLineTableOne(0, 4));
        QVERIFY(!sm().CancelLineTableAll(0, 5));
    }

    void writerSubType_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("printDenpyou");
        QTest::newRow("7") << "7" << 15;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("6") << "6" << 6;
        QTest::newRow("A") << "A" << 0;
        QTest::newRow("9") << "9" << 0;
        QTest::newRow("empty") << "" << 0;
        // The box is read as the window reads it for the paper: a whole number, halves to even.
        QTest::newRow("1.5") << "1.5" << 2;
        QTest::newRow("7.4") << "7.4" << 15;
        QTest::newRow("full-width 7") << "７" << 15;
    }

    // The department-store writer takes the print form type from the sub-type box of kind 0.
    void writerSubType() {
        QFETCH(QString, box);
        QFETCH(int, printDenpyou);
        startProgram(dir_.path(), {0, 6});
        FakeWindow window;
        window.select(0);
        window.subType = box;
        QString file = path("sub.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        QCOMPARE(window.head1Reads, QStringList{QStringLiteral("24 0")});
        const QByteArray bytes = readBytes(file);
        QCOMPARE(int32At(bytes, 7), printDenpyou);
        QCOMPARE(bytes.size(), 257 + 2 * (12 + 148 * 65) + 2 * 116);
        QCOMPARE(sm().DispPrintDenpyou, printDenpyou);
    }

    // Kind 3 carries the cost rounding and the standard slip number; reading gives them back to the option
    // table (and to nothing else).
    void calculationOptionsTravel() {
        startProgram(dir_.path(), {3, 6});
        FakeWindow window;
        window.select(3);
        auto& options = common::state().Setting.DenpyouOption;
        options(3, 5) = 2;
        options(3, 0) = 1;
        options(6, 4) = 1;
        QString file = path("kashi.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        const QByteArray bytes = readBytes(file);
        QCOMPARE(int32At(bytes, 7), 9);
        QCOMPARE(int32At(bytes, 27), 2);
        QCOMPARE(int32At(bytes, 31), 1);
        options(3, 5) = 0;
        options(3, 0) = 0;
        options(6, 4) = 0;
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        QCOMPARE(options(3, 5), qint16(2));
        QCOMPARE(options(3, 0), qint16(1));
        QCOMPARE(options(6, 4), qint16(0));

        // A kind-6 file gives back option 4 of kind 6 only; a kind-7 file writes 0 and gives nothing back.
        window.select(6);
        options(6, 4) = 1;
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        QCOMPARE(int32At(readBytes(file), 27), 1);
        QCOMPARE(int32At(readBytes(file), 31), 0);
        options(6, 4) = 0;
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        QCOMPARE(options(6, 4), qint16(1));
        QCOMPARE(options(3, 5), qint16(2));

        // A setting no layout file holds (a settings file edited by hand) is written as 0, and the file reads.
        options(6, 4) = 7;
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        QCOMPARE(int32At(readBytes(file), 27), 0);
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        QCOMPARE(options(6, 4), qint16(0));
    }

    // The header-only reader replaces the header and the layout's print form type and nothing else; a
    // version-1 file is never taken over here.
    void headerOnly() {
        FakeWindow window;
        editKind6Layout();
        QString file = path("header.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        const slipmodel::DataLayOutHeader written = sm().LayOutHeader;
        setStartUpLayOuts();
        sm().DispPrintDenpyou = 0;
        sm().CancelLineTableOne(6, 0) = true;
        common::state().Setting.DenpyouOption(6, 4) = 1;
        const LayOutSnapshot before = LayOutSnapshot::take();
        QVERIFY(Fnc_SetLayOutFileToDenpyouKind(file));
        const LayOutSnapshot after = LayOutSnapshot::take();
        QCOMPARE(after.header, written);
        QCOMPARE(after.dispPrintDenpyou, 12);
        QCOMPARE(after.lists, before.lists);
        QCOMPARE(after.tables, before.tables);
        QCOMPARE(after.options, before.options);
        QVERIFY(dlg::shownMessages().isEmpty());

        QString v1 = path("v1.DLF");
        writeBytes(v1, V1File::distinct(12, 43).encode());
        QVERIFY(!Fnc_SetLayOutFileToDenpyouKind(v1));
        QCOMPARE(LayOutSnapshot::take(), after);
        QString missing = path("missing.DLF");
        QVERIFY(!Fnc_SetLayOutFileToDenpyouKind(missing));
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // The header-only reader turns the window to the file's kind only when it is not selected already.
    void headerOnlySwitchesKind() {
        startProgram(dir_.path(), {0, 6});
        FakeWindow window;
        window.select(6);
        QString file = path("h0.DLF");
        writeBytes(file, fileOfMemory(0, 2));
        const int switches = window.switches;
        QVERIFY(Fnc_SetLayOutFileToDenpyouKind(file));
        QCOMPARE(window.switches, switches + 1);
        QCOMPARE(window.selectedKind(), 0);
        QCOMPARE(window.head1Calls, QStringList{QStringLiteral("24 2 -1 1 0")});
        QVERIFY(Fnc_SetLayOutFileToDenpyouKind(file));
        QCOMPARE(window.switches, switches + 1);
    }

    // A failed write leaves the file that was there.
    void failedWriteKeepsOldFile() {
        FakeWindow window;
        QString file = path("old.DLF");
        writeBytes(file, "old contents");
        sm().DataLayOutItemLists(6, 1).Items.redimPreserve(0, 40); // a list no reader would take back
        QVERIFY(!Fnc_SaveAllDataLayOutFile(file));
        QCOMPARE(readBytes(file), QByteArray("old contents"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        setStartUpLayOuts();
        QString inMissingFolder = path("no/such/folder.DLF");
        QVERIFY(!Fnc_SaveAllDataLayOutFile(inMissingFolder));
        QString empty;
        QVERIFY(!Fnc_SaveAllDataLayOutFile(empty));
        QDir().mkpath(path("folder.DLF"));
        QString folder = path("folder.DLF");
        QVERIFY(!Fnc_SaveAllDataLayOutFile(folder));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // DefData.Lay: read at start-up when present, written at the end only once the start-up has taken it.
    void defDataLayBetweenRuns() {
        {
            FakeWindow window;
            QVERIFY(!saveDefDataLay()); // not armed: the standard layouts never replace the last run's file
            QVERIFY(!QFile::exists(defDataLayPath()));
            QVERIFY(!readDefDataLay()); // no file: the defaults stay
            editKind6Layout();
            QVERIFY(saveDefDataLay());
            QCOMPARE(defDataLayPath(), dir_.filePath(QStringLiteral("DefData.Lay")));
        }
        const QByteArray written = readBytes(defDataLayPath());
        const LayOutSnapshot edited = LayOutSnapshot::take();

        startProgram(dir_.path());
        FakeWindow window;
        QVERIFY(readDefDataLay());
        QCOMPARE(LayOutSnapshot::take().lists, edited.lists);
        QVERIFY(saveDefDataLay());
        QCOMPARE(readBytes(defDataLayPath()), written);
    }

    // A layout file that was read is a layout the user chose: the end of the program keeps it, also when the
    // start-up never looked for DefData.Lay; a refused file arms nothing.
    void readLayOutArmsTheEndWrite() {
        FakeWindow window;
        editKind6Layout();
        QString file = path("chosen.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(file));
        startProgram(dir_.path());
        FakeWindow again;
        QString bad = path("bad.DLF");
        writeBytes(bad, "VKT");
        dlg::queueMessageAnswer(dlg::vbOK);
        QVERIFY(!Fnc_ReadAllDataLayOutFile(bad));
        QVERIFY(!saveDefDataLay());
        QVERIFY(!QFile::exists(defDataLayPath()));
        QVERIFY(Fnc_ReadAllDataLayOutFile(file));
        QVERIFY(saveDefDataLay());
        QCOMPARE(readBytes(defDataLayPath()), readBytes(file));

        // An edit registered in the layout editor arms it too.
        QFile::remove(defDataLayPath());
        startProgram(dir_.path());
        FakeWindow third;
        QVERIFY(!saveDefDataLay());
        layOutEdited();
        QVERIFY(saveDefDataLay());
        QCOMPARE(readBytes(defDataLayPath()).size(), 13537);
    }

    // The batch run's "/F:" layout: no message; a refused file leaves DefData.Lay of the last run alone.
    void batchLayOut() {
        FakeWindow window;
        writeBytes(defDataLayPath(), "the last run's layout");
        QString bad = path("bad.DLF");
        writeBytes(bad, fileOfMemory(6, 12).left(300));
        QVERIFY(!readBatchLayOutFile(bad));
        QVERIFY(dlg::shownMessages().isEmpty());
        QVERIFY(!saveDefDataLay());
        QCOMPARE(readBytes(defDataLayPath()), QByteArray("the last run's layout"));

        editKind6Layout();
        QString good = path("good.DLF");
        QVERIFY(Fnc_SaveAllDataLayOutFile(good));
        startProgram(dir_.path());
        FakeWindow again;
        QVERIFY(readBatchLayOutFile(good));
        QCOMPARE(sm().DispPrintDenpyou, 12);
        QVERIFY(saveDefDataLay());
        QCOMPARE(readBytes(defDataLayPath()), readBytes(good));
    }

    // A "/F:" layout that cannot be read: one line on standard error and a failure the run can end on.
    void batchLayOutLine() {
        const QString bad = path("damaged.DLF");
        writeBytes(bad, fileOfMemory(6, 12).left(1000));
        QProcess batch;
        batch.start(QCoreApplication::applicationFilePath(), {QStringLiteral("batch"), dir_.path(), bad});
        QVERIFY(batch.waitForFinished(30000));
        QCOMPARE(batch.exitCode(), 1);
        const QString err = QString::fromUtf8(batch.readAllStandardError());
        QCOMPARE(err, QStringLiteral("quillory: error: データレイアウトファイルが異常です。 読み込みを中止します。: ") +
                          bad + QStringLiteral(" (ファイルが壊れています)\n"));
        QVERIFY(batch.readAllStandardOutput().isEmpty());

        const QString good = path("good.DLF");
        writeBytes(good, fileOfMemory(6, 12));
        batch.start(QCoreApplication::applicationFilePath(), {QStringLiteral("batch"), dir_.path(), good});
        QVERIFY(batch.waitForFinished(30000));
        QCOMPARE(batch.exitCode(), 0);
        QVERIFY(batch.readAllStandardError().isEmpty());
    }

    // "LayOut.VKT" of a folder, or of DATA in the program folder; a write that fails is the result.
    void saveDataLayOut() {
        FakeWindow window;
        QDir().mkpath(path("DATA"));
        QVERIFY(Fnc_SaveDataLayOut(QString()));
        QCOMPARE(readBytes(path("DATA/LayOut.VKT")).size(), 13537);
        QDir().mkpath(path("other"));
        QVERIFY(Fnc_SaveDataLayOut(path("other")));
        QVERIFY(Fnc_SaveDataLayOut(path("other") + '/'));
        QCOMPARE(readBytes(path("other/LayOut.VKT")).size(), 13537);
        QVERIFY(!Fnc_SaveDataLayOut(path("missing"))); // the write fails, and the result says so
        QVERIFY(!QFile::exists(path("missing/LayOut.VKT")));
    }

    // The start-up defaults: standard layouts, default tables, a header of zeros and blanks but the two
    // print options.
    void startUpDefaults() {
        sm().LayOutHeader.SkipLines = 4;
        sm().CancelLineTableAll(0, 0) = false;
        QVERIFY(setStartUpLayOuts());
        slipmodel::DataLayOutHeader expected;
        expected.CancelLineStyle = 1;
        expected.ZeroPrintMode = 1;
        QCOMPARE(sm().LayOutHeader, expected);
        QCOMPARE(expected.BlankLineText[1].bytes(), QByteArray(25, ' '));
        QVERIFY(sm().CancelLineTableAll(0, 0));
        QCOMPARE(sm().DataLayOutItemLists(6, 1).Items[0].FixValue.text().trimmed(), QStringLiteral("HD"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The batch run's reading of its "/F:" layout, in a process of its own: "batch <program folder> <file>".
    if (argc > 3 && QByteArray(argv[1]) == "batch") {
        startProgram(QString::fromLocal8Bit(argv[2]));
        dlg::setApplicationTitle(QStringLiteral("伝票発行"));
        FakeWindow window;
        return readBatchLayOutFile(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    }
    // Where the menu's save dialog starts, for a clerk: "savestart <program folder> <last file>"; the dialog's first
    // name on standard output.
    if (argc > 3 && QByteArray(argv[1]) == "savestart") {
        startProgram(QString::fromLocal8Bit(argv[2]));
        FakeWindow window;
        state().LastMenuFileName = QString::fromLocal8Bit(argv[3]);
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Save);
        if (menuSaveDataLayOut() || dlg::shownCommonDialogs().size() != 1)
            return 1;
        std::fputs(dlg::shownCommonDialogs().first().before.FileName.toUtf8().constData(), stdout);
        return 0;
    }
    TestLayOutReadWrite test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_layoutfiles_read_write.moc"

#include "common/file_ops.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "program/read_setting_commands.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dataimport;
using platform::text::toCp932;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A list file as a user's program folder holds it: Shift-JIS lines with CR LF.
QByteArray sflOf(const QStringList& lines) {
    return toCp932(QStringLiteral("[設定ファイルリスト]\r\n") + lines.join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n"));
}

SetFileEntry sampleEntry(const QString& name) {
    SetFileEntry e;
    e.SetName = name;
    e.LayOutFileName = QStringLiteral("/lay/E形式.DLF");
    e.DataFileName = QStringLiteral("/受信/in");
    e.ReadMode = 2;
    e.RuleFixValue = QStringLiteral("ORD");
    e.RuleFixStartPos = 1;
    e.RuleDateCheck = true;
    e.RuleDateFormat = 6;
    e.RuleDateMethod = 1;
    e.RuleDateStartPos = 8;
    e.FileExtension = QStringLiteral("csv,txt");
    e.PatternNo = 3;
    e.MoveFolder = QStringLiteral("/済み");
    return e;
}

} // namespace

class TestReadSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<EnvGuard> home_;

    QString sfl() const { return dir_.path() + QStringLiteral("/UnionSetFileList.SFL"); }

    slipwindow::Form1& window() {
        form1test::resetProgram({6});
        layoutfiles::resetState();
        layoutfiles::setStartUpLayOuts();
        slipwindow::Form1& form = slipwindow::form1();
        form.load();
        for (int p = 0; p <= 10; ++p)
            form.Cmb_PrnSet.addItem(slipmodel::Fnc_GetPatternName(p));
        form.Cmb_PrnSet.onClick = [&form] {
            slipmodel::state().NowPrinterPattern = qint16(form.Cmb_PrnSet.listIndex());
        };
        return form;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("QUILLORY_HOME", dir_.path().toLocal8Bit());
    }
    void init() {
        QFile::remove(sfl());
        resetState();
        platform::dialogs::clearShownMessages();
    }
    void cleanupTestCase() {
        slipwindow::resetForm1();
        home_.reset();
    }

    void keys() {
        QCOMPARE(setFileListPath(), sfl());
        QCOMPARE(setFileKey(KeySetName, 0), QStringLiteral("名前0"));
        QCOMPARE(setFileKey(KeyFileExtension, 10), QStringLiteral("拡張子10"));
        QCOMPARE(setFileKey(KeyRuleFixValue, 3), QStringLiteral("ファイル確認（固定値の値）3"));
        QCOMPARE(setFileKey(KeyMoveFolder, 12), QStringLiteral("移動フォルダ12"));
    }

    // A real Shift-JIS list: two settings, the second marked for start-up; texts keep their spelling, the rule
    // texts lose their blanks, numbers that are not numbers read as 0.
    void loadShiftJis() {
        writeBytes(sfl(), sflOf({
                              "件数=2",
                              "起動時の番号=2",
                              "名前0=得意先Ａ 受注",
                              "ファイル名0=/Lay/E形式.DLF",
                              "データ名0=/data/In Box",
                              "選択データ方法0=2",
                              "ファイル確認（固定値の値）0=  ORD  ",
                              "ファイル確認（固定値の開始位置）0=abc",
                              "ファイル確認（日付確認の有無）0=-1",
                              "ファイル確認（日付確認の形式）0=6",
                              "ファイル確認（日付確認の確認方法）0=1",
                              "ファイル確認（日付確認の開始位置）0=8",
                              "拡張子0= csv , txt ",
                              "プリンタ設定パターン0=3",
                              "移動フォルダ0=/data/済み",
                              "名前1=第二",
                              "選択データ方法1=1.5",
                          }));
        QVERIFY(Fnc_ReadSetFileList());
        const State& s = state();
        QCOMPARE(s.SetFileCount, 2);
        QCOMPARE(s.StartSetFileNo, 2);
        QCOMPARE(s.SetFileEntries.size(), 2);
        const SetFileEntry& e = s.SetFileEntries[0];
        QCOMPARE(e.SetName, QStringLiteral("得意先Ａ 受注"));
        QCOMPARE(e.LayOutFileName, QStringLiteral("/Lay/E形式.DLF"));
        QCOMPARE(e.DataFileName, QStringLiteral("/data/In Box"));
        QCOMPARE(e.ReadMode, 2);
        QCOMPARE(e.RuleFixValue, QStringLiteral("ORD"));
        QCOMPARE(e.RuleFixStartPos, 0);
        QVERIFY(e.RuleDateCheck);
        QCOMPARE(e.RuleDateFormat, 6);
        QCOMPARE(e.RuleDateMethod, 1);
        QCOMPARE(e.RuleDateStartPos, 8);
        QCOMPARE(e.FileExtension, QStringLiteral("csv , txt"));
        QCOMPARE(e.PatternNo, 3);
        QCOMPARE(e.MoveFolder, QStringLiteral("/data/済み"));
        // Missing keys read as empty texts and zeros; a half rounds to the even number.
        const SetFileEntry& f = s.SetFileEntries[1];
        QCOMPARE(f.SetName, QStringLiteral("第二"));
        QCOMPARE(f.ReadMode, 2);
        QCOMPARE(f.LayOutFileName, QString());
        QVERIFY(!f.RuleDateCheck);
    }

    void dateCheckTexts_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("on");
        QTest::newRow("-1") << "ファイル確認（日付確認の有無）0=-1" << true;
        QTest::newRow("5") << "ファイル確認（日付確認の有無）0=5" << true;
        QTest::newRow("True") << "ファイル確認（日付確認の有無）0=True" << true;
        QTest::newRow("true") << "ファイル確認（日付確認の有無）0=true" << true;
        QTest::newRow("0") << "ファイル確認（日付確認の有無）0=0" << false;
        QTest::newRow("False") << "ファイル確認（日付確認の有無）0=False" << false;
        QTest::newRow("abc") << "ファイル確認（日付確認の有無）0=abc" << false;
        QTest::newRow("missing") << "名前0=x" << false;
        QTest::newRow("ASCII brackets are another key") << "ファイル確認(日付確認の有無)0=-1" << false;
    }
    void dateCheckTexts() {
        QFETCH(QString, line);
        QFETCH(bool, on);
        writeBytes(sfl(), sflOf({"件数=1", line}));
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileEntries[0].RuleDateCheck, on);
        // Written back as a number.
        QFile::remove(sfl());
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray expected = toCp932(QStringLiteral("ファイル確認（日付確認の有無）0=") +
                                            (on ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral("\r\n"));
        QVERIFY(readBytes(sfl()).contains(expected));
    }

    // Counts: what is not a number or out of the combo's range gives an empty list.
    void counts_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("start");
        QTest::newRow("missing") << "" << true << 0 << 0;
        QTest::newRow("abc") << "abc" << true << 0 << 0;
        QTest::newRow("zero keeps the start number") << "0" << true << 0 << 0;
        QTest::newRow("negative") << "-1" << false << 0 << 0;
        QTest::newRow("above 32767") << "32768" << false << 0 << 0;
        QTest::newRow("beyond 32 bits") << "99999999999" << false << 0 << 0;
        QTest::newRow("1") << "1" << true << 1 << 2;
        QTest::newRow("1.4") << "1.4" << true << 1 << 2;
    }
    void counts() {
        QFETCH(QString, count);
        QFETCH(bool, result);
        QFETCH(int, entries);
        QFETCH(int, start);
        QStringList lines{"起動時の番号=2", "名前0=A"};
        if (!count.isEmpty())
            lines.prepend(QStringLiteral("件数=") + count);
        writeBytes(sfl(), sflOf(lines));
        state().SetFileEntries = {sampleEntry(QStringLiteral("old"))};
        state().SetFileCount = 1;
        QCOMPARE(Fnc_ReadSetFileList(), result);
        QCOMPARE(state().SetFileCount, entries);
        QCOMPARE(state().SetFileEntries.size(), entries);
        QCOMPARE(state().StartSetFileNo, start);
    }

    void missingFile() {
        state().StartSetFileNo = 0;
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileCount, 0);
        QVERIFY(!QFile::exists(sfl()));
    }

    // The file a one-setting list writes, byte for byte.
    void writeBytesExactly() {
        State& s = state();
        s.SetFileEntries = {sampleEntry(QStringLiteral("得意先Ａ"))};
        s.SetFileCount = 1;
        s.StartSetFileNo = 1;
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray expected = sflOf({
            "件数=1",
            "起動時の番号=1",
            "名前0=得意先Ａ",
            "ファイル名0=/lay/E形式.DLF",
            "データ名0=/受信/in",
            "選択データ方法0=2",
            "ファイル確認（固定値の値）0=ORD",
            "ファイル確認（固定値の開始位置）0=1",
            "ファイル確認（日付確認の有無）0=-1",
            "ファイル確認（日付確認の形式）0=6",
            "ファイル確認（日付確認の確認方法）0=1",
            "ファイル確認（日付確認の開始位置）0=8",
            "拡張子0=csv,txt",
            "プリンタ設定パターン0=3",
            "移動フォルダ0=/済み",
        });
        QCOMPARE(readBytes(sfl()), expected);
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileEntries[0], sampleEntry(QStringLiteral("得意先Ａ")));
    }

    // Over a list file edited by hand (a comment, another section, keys in another order and letter case, a
    // value in quotes) the list leaves exactly the bytes that writing its keys one at a time leaves.
    void writeOverEditedFile() {
        const QByteArray edited = toCp932(QStringLiteral("; 手で直した\r\n"
                                                         "[別の節]\r\n"
                                                         "件数=99\r\n"
                                                         "[設定ファイルリスト]\r\n"
                                                         "名前1=残る\r\n"
                                                         " 件数 = 5 \r\n"
                                                         "拡張子0=\"txt\"\r\n"
                                                         "\r\n"
                                                         "[後の節]\r\n"
                                                         "x=1\r\n"));
        const QString oneByOne = dir_.path() + QStringLiteral("/one-by-one.SFL");
        writeBytes(oneByOne, edited);
        const QString section = QString::fromUtf16(SetFileListSection);
        const SetFileEntry e = sampleEntry(QStringLiteral("得意先Ａ"));
        const QStringList values{e.SetName,
                                 e.LayOutFileName,
                                 e.DataFileName,
                                 QString::number(e.ReadMode),
                                 e.RuleFixValue,
                                 QString::number(e.RuleFixStartPos),
                                 QStringLiteral("-1"),
                                 QString::number(e.RuleDateFormat),
                                 QString::number(e.RuleDateMethod),
                                 QString::number(e.RuleDateStartPos),
                                 e.FileExtension,
                                 QString::number(e.PatternNo),
                                 e.MoveFolder};
        QVERIFY(common::Fnc_PutIniString(oneByOne, section, QStringLiteral("件数"), QStringLiteral("1")));
        QVERIFY(common::Fnc_PutIniString(oneByOne, section, QStringLiteral("起動時の番号"), QStringLiteral("0")));
        for (int k = 0; k < SetFileKeyCount; ++k)
            QVERIFY(common::Fnc_PutIniString(oneByOne, section, setFileKey(SetFileKey(k), 0), values[k]));

        writeBytes(sfl(), edited);
        state().SetFileEntries = {e};
        state().SetFileCount = 1;
        state().StartSetFileNo = 0;
        QVERIFY(Fnc_WriteSetFileList());
        QCOMPARE(readBytes(sfl()), readBytes(oneByOne));
        QVERIFY(readBytes(sfl()).contains(toCp932(QStringLiteral("名前1=残る\r\n"))));
    }

    // A list file that cannot be written is not reported as saved.
    void writeFailure() {
        QVERIFY(QDir().mkdir(sfl()));
        state().SetFileEntries = {sampleEntry("A")};
        state().SetFileCount = 1;
        QVERIFY(!Fnc_WriteSetFileList());
        QVERIFY(QDir().rmdir(sfl()));
    }

    // Saved with three settings and then with one: the keys of the others stay, loading gives one.
    void shrinkKeepsKeys() {
        State& s = state();
        s.SetFileEntries = {sampleEntry("A"), sampleEntry("B"), sampleEntry("C")};
        s.SetFileCount = 3;
        QVERIFY(Fnc_WriteSetFileList());
        s.SetFileEntries = {sampleEntry("Z")};
        s.SetFileCount = 1;
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray bytes = readBytes(sfl());
        QVERIFY(bytes.contains(toCp932(QStringLiteral("名前0=Z\r\n"))));
        QVERIFY(bytes.contains(toCp932(QStringLiteral("名前1=B\r\n"))));
        QVERIFY(bytes.contains(toCp932(QStringLiteral("移動フォルダ2=/済み\r\n"))));
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileCount, 1);
        QCOMPARE(state().SetFileEntries[0].SetName, QStringLiteral("Z"));
    }

    // Eleven settings, two of them with the same name: the eleventh's keys end in 10 and both names are listed.
    void elevenSettings() {
        State& s = state();
        for (int i = 0; i < 11; ++i)
            s.SetFileEntries << sampleEntry(i == 4 ? QStringLiteral("同名") : QStringLiteral("設定%1").arg(i));
        s.SetFileEntries[7].SetName = QStringLiteral("同名");
        s.SetFileEntries[10].FileExtension = QStringLiteral("dat");
        s.SetFileCount = 11;
        QVERIFY(Fnc_WriteSetFileList());
        QVERIFY(readBytes(sfl()).contains(toCp932(QStringLiteral("拡張子10=dat\r\n"))));
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileCount, 11);
        QCOMPARE(state().SetFileEntries[10].FileExtension, QStringLiteral("dat"));

        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb_SetFile"));
        combo.setStyle(2);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        QVERIFY(program::Fnc_SetCmbFileList(combo, 8));
        QCOMPARE(combo.listCount(), 12);
        QCOMPARE(combo.list(0), QStringLiteral("システムの設定値"));
        QCOMPARE(combo.list(5), QStringLiteral("同名"));
        QCOMPARE(combo.list(8), QStringLiteral("同名"));
        QCOMPARE(combo.listIndex(), 8);
        QCOMPARE(clicks, 1);
        QCOMPARE(readSettingOfComboIndex(8), &state().SetFileEntries[7]);
    }

    // The combo: the system entry alone without a list; an index outside the list selects nothing.
    void combo() {
        QVERIFY(Fnc_ReadSetFileList());
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb_SetFile"));
        combo.setStyle(2);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        QVERIFY(program::Fnc_SetCmbFileList(combo, state().StartSetFileNo));
        QCOMPARE(combo.listCount(), 1);
        QCOMPARE(combo.text(), QStringLiteral("システムの設定値"));
        QCOMPARE(clicks, 1);

        state().SetFileEntries = {sampleEntry("A")};
        state().SetFileCount = 1;
        QVERIFY(!program::Fnc_SetCmbFileList(combo, 2));
        QVERIFY(!program::Fnc_SetCmbFileList(combo, -1));
        QCOMPARE(combo.listCount(), 2);
        QCOMPARE(combo.listIndex(), -1);
        QCOMPARE(clicks, 1);
        QCOMPARE(readSettingOfComboIndex(0), nullptr);
        QCOMPARE(readSettingOfComboIndex(2), nullptr);
    }

    // Choosing a setting in the window's combo applies its move folder, printer pattern, data layout file and
    // read captions and starts a new slip; the system entry returns to pattern 0, no move folder and the
    // standard captions and keeps the layout.
    void applySetting() {
        slipwindow::Form1& form = window();
        const QString layOut = dir_.path() + QStringLiteral("/E 形式.DLF");
        slipmodel::state().LayOutHeader.SkipLines = 7;
        QVERIFY(layoutfiles::saveLayOutFile(layOut, 6, 12));
        slipmodel::state().LayOutHeader.SkipLines = 0;

        SetFileEntry auto2 = sampleEntry(QStringLiteral("自動"));
        auto2.LayOutFileName = layOut;
        SetFileEntry bad = sampleEntry(QStringLiteral("手で直した"));
        bad.PatternNo = 11;
        bad.MoveFolder = QStringLiteral("/bad");
        SetFileEntry odd = sampleEntry(QStringLiteral("方法3"));
        odd.ReadMode = 3;
        odd.PatternNo = 10;
        odd.LayOutFileName = dir_.path() + QStringLiteral("/none.DLF");
        state().SetFileEntries = {auto2, bad, odd};
        state().SetFileCount = 3;

        int newSlips = 0;
        form.Cmb_SetFile.onClick = [&] {
            if (program::Fnc_ApplyReadSetting(form, form.Cmb_SetFile.listIndex()))
                ++newSlips;
        };
        QVERIFY(program::Fnc_SetCmbFileList(form.Cmb_SetFile, 1));
        QCOMPARE(newSlips, 1);
        QCOMPARE(state().CurrentMoveFolder, QStringLiteral("/済み"));
        QCOMPARE(slipmodel::state().NowPrinterPattern, 3);
        QCOMPARE(form.Cmb_PrnSet.text(), QStringLiteral("ﾊﾟﾀｰﾝ3"));
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 7);
        QCOMPARE(form.Command3(0).caption(), QStringLiteral("複数自動読込印刷(&E)"));
        QCOMPARE(form.MENU_ReadPrint.caption(), QStringLiteral("複数自動読込印刷(&E)"));
        QCOMPARE(form.Command3(4).caption(), QStringLiteral("複数データ自動読込(&R)"));
        QCOMPARE(form.MENU_DATAREAD.caption(), QStringLiteral("複数データ自動読込(&R)"));

        // A pattern no window offers: the move folder is taken, then the step fails; nothing else changes.
        form.Cmb_SetFile.setListIndex(2);
        QCOMPARE(newSlips, 1);
        QCOMPARE(state().CurrentMoveFolder, QStringLiteral("/bad"));
        QCOMPARE(slipmodel::state().NowPrinterPattern, 3);
        QCOMPARE(form.Command3(0).caption(), QStringLiteral("複数自動読込印刷(&E)"));

        // Read mode 3 leaves the captions; a missing layout file is reported by the reader and the setting
        // still applies.
        platform::dialogs::clearShownMessages();
        slipmodel::state().LayOutHeader.SkipLines = 5;
        form.Cmb_SetFile.setListIndex(3);
        QCOMPARE(newSlips, 2);
        QCOMPARE(slipmodel::state().NowPrinterPattern, 10);
        QCOMPARE(form.Command3(4).caption(), QStringLiteral("複数データ自動読込(&R)"));
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 5);
        QCOMPARE(platform::dialogs::shownMessages().size(), 1);

        form.Cmb_SetFile.setListIndex(0);
        QCOMPARE(newSlips, 2);
        QCOMPARE(state().CurrentMoveFolder, QString());
        QCOMPARE(slipmodel::state().NowPrinterPattern, 0);
        QCOMPARE(form.Cmb_PrnSet.text(), QStringLiteral("標準"));
        QCOMPARE(form.Command3(0).caption(), QStringLiteral("読込印刷(&E)"));
        QCOMPARE(form.MENU_DATAREAD.caption(), QStringLiteral("データ読込(&R)"));
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 5);

        // An index past the list does nothing.
        state().CurrentMoveFolder = QStringLiteral("kept");
        QVERIFY(!program::Fnc_ApplyReadSetting(form, 4));
        QCOMPARE(state().CurrentMoveFolder, QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestReadSettings)
#include "test_read_settings.moc"

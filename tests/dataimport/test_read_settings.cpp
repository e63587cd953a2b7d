/*
 * Tests how the list of read settings is read from its Shift-JIS list file, written back to it,
 * and chosen from the window's combo box. The list file sits in a temporary folder that
 * QUILLORY_HOME points to for the whole run. Before each test, init removes the list file and
 * resets the state. Each test then either builds file bytes with sflOf and entryLines, or fills
 * the state with sampleEntry entries. It calls Fnc_ReadSetFileList or Fnc_WriteSetFileList and
 * compares the state, the fault's cause or the raw bytes. The data-driven tests list damaged
 * values and lines; each must fail the read and then block the next write. The last tests fill
 * combos through Fnc_SetCmbFileList and drive the main window through Fnc_ApplyReadSetting.
 */
#include "common/file_ops.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/read_fault.h"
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
using namespace Qt::StringLiterals;
using platform::text::toCp932;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A list file as a user's program folder holds it: Shift-JIS lines with CR LF.
QByteArray sflOf(const QStringList& lines) {
    // The text starts with the section header, and a CR LF is appended so the last line also ends
    // with a line break; the "the last line cut" row removes exactly those two bytes.
    return toCp932(QStringLiteral("[設定ファイルリスト]\r\n") + lines.join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\n"));
}

// The thirteen lines of setting `i` as the program writes them, each value as given (the keys' order).
QStringList entryLines(int i, const QStringList& values) {
    // Line k carries key k, so the values must follow the SetFileKey order; values.value(k) gives
    // an empty string past the list's end. For example, entryLines(1, second) writes keys ending
    // in 1.
    QStringList lines;
    for (int k = 0; k < SetFileKeyCount; ++k)
        lines << setFileKey(SetFileKey(k), i) + u'=' + values.value(k);
    return lines;
}

// A setting's values as the program writes them.
const QStringList wholeValues{
    "得意先Ａ 受注", "/Lay/E形式.DLF", "/data/In Box", "2", "  ORD  ", "3", "-1", "6", "1", "8", " csv , txt ", "3",
    "/data/済み"};

// Every field holds a value the reader accepts, so writing the entry and reading it back gives an
// equal entry (writeBytesExactly); only the name varies between calls.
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

// All files live in dir_ for the whole test case; init clears only the list file, so files made by
// one test stay unless it removes them.
class TestReadSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Held from initTestCase to cleanupTestCase so that setFileListPath resolves inside dir_,
    // which the keys test checks.
    std::unique_ptr<EnvGuard> home_;

    QString sfl() const { return dir_.path() + QStringLiteral("/UnionSetFileList.SFL"); }

    // Resets the program and layout state, loads the start-up layouts and the form. It then fills
    // the printer-pattern combo with patterns 0 to 10, so an item's list index equals its pattern
    // number and pattern 11 has no item.
    slipwindow::Form1& window() {
        form1test::resetProgram({6});
        layoutfiles::resetState();
        layoutfiles::setStartUpLayOuts();
        slipwindow::Form1& form = slipwindow::form1();
        form.load();
        for (int p = 0; p <= 10; ++p)
            form.Cmb_PrnSet.addItem(slipmodel::Fnc_GetPatternName(p));
        // Clicking the printer combo stores the selected index as NowPrinterPattern; applySetting
        // reads that value after a setting picks its pattern.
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
    // Runs before each test: with the list file gone, a read sees no list. Clearing the shown
    // messages lets applySetting count only the messages it causes.
    void init() {
        QFile::remove(sfl());
        resetState();
        platform::dialogs::clearShownMessages();
    }
    void cleanupTestCase() {
        slipwindow::resetForm1();
        home_.reset();
    }

    // Each key is a fixed text followed by the setting's index in decimal, so setting 10 gets two
    // digits ("拡張子10"), as elevenSettings writes.
    void keys() {
        QCOMPARE(setFileListPath(), sfl());
        QCOMPARE(setFileKey(KeySetName, 0), QStringLiteral("名前0"));
        QCOMPARE(setFileKey(KeyFileExtension, 10), QStringLiteral("拡張子10"));
        QCOMPARE(setFileKey(KeyRuleFixValue, 3), QStringLiteral("ファイル確認（固定値の値）3"));
        QCOMPARE(setFileKey(KeyMoveFolder, 12), QStringLiteral("移動フォルダ12"));
    }

    // A real Shift-JIS list: two settings, the second marked for start-up; texts keep their spelling, the rule
    // texts lose their blanks.
    void loadShiftJis() {
        // The second setting differs in name, read mode and date check, which shows that each
        // entry is read from keys with its own index.
        QStringList second = wholeValues;
        second[KeySetName] = "第二";
        second[KeyReadMode] = "1";
        second[KeyRuleDateCheck] = "0";
        // A start number of 2 with a count of 2 is the largest the reader accepts. It is the combo
        // index of the second setting, because index 0 is the system entry.
        writeBytes(sfl(),
                   sflOf(QStringList{"件数=2", "起動時の番号=2"} + entryLines(0, wholeValues) + entryLines(1, second)));
        QVERIFY(Fnc_ReadSetFileList());
        const State& s = state();
        QVERIFY(!s.SetFileListFault);
        QCOMPARE(s.SetFileCount, 2);
        QCOMPARE(s.StartSetFileNo, 2);
        QCOMPARE(s.SetFileEntries.size(), 2);
        const SetFileEntry& e = s.SetFileEntries[0];
        QCOMPARE(e.SetName, QStringLiteral("得意先Ａ 受注"));
        QCOMPARE(e.LayOutFileName, QStringLiteral("/Lay/E形式.DLF"));
        QCOMPARE(e.DataFileName, QStringLiteral("/data/In Box"));
        QCOMPARE(e.ReadMode, 2);
        QCOMPARE(e.RuleFixValue, QStringLiteral("ORD"));
        // The rule position is read from the "3" in wholeValues.
        QCOMPARE(e.RuleFixStartPos, 3);
        QVERIFY(e.RuleDateCheck);
        QCOMPARE(e.RuleDateFormat, 6);
        QCOMPARE(e.RuleDateMethod, 1);
        QCOMPARE(e.RuleDateStartPos, 8);
        // The extension loses only its outer blanks; the blanks around the comma stay.
        QCOMPARE(e.FileExtension, QStringLiteral("csv , txt"));
        QCOMPARE(e.PatternNo, 3);
        QCOMPARE(e.MoveFolder, QStringLiteral("/data/済み"));
        const SetFileEntry& f = s.SetFileEntries[1];
        QCOMPARE(f.SetName, QStringLiteral("第二"));
        QCOMPARE(f.ReadMode, 1);
        QVERIFY(!f.RuleDateCheck);
    }

    // The date check as the program writes it (-1, 0) or as the runtime's own words and 1 read it.
    void dateCheckTexts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("False") << "False" << false;
    }
    // Every accepted spelling reads as a bool, and writing emits only -1 for true and 0 for false,
    // so "1", "True" and "true" come back as "-1".
    void dateCheckTexts() {
        QFETCH(QString, value);
        QFETCH(bool, on);
        QStringList values = wholeValues;
        values[KeyRuleDateCheck] = value;
        // A start number of 0 is accepted with one setting and stands for the system entry.
        writeBytes(sfl(), sflOf(QStringList{"件数=1", "起動時の番号=0"} + entryLines(0, values)));
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileEntries[0].RuleDateCheck, on);
        // Written back as a number.
        QFile::remove(sfl());
        QVERIFY(Fnc_WriteSetFileList());
        const QByteArray expected = toCp932(QStringLiteral("ファイル確認（日付確認の有無）0=") +
                                            (on ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral("\r\n"));
        // Only this line is compared, because the rest of the written file is checked in
        // writeBytesExactly.
        QVERIFY(readBytes(sfl()).contains(expected));
    }

    // A list whose count, start number or a setting's key holds what no dialog of the list stores, or lacks a key the
    // program always writes, is damage: none of its settings is taken, and the fault names the section, the key and
    // the value. The start number is kept as it was.
    void valuesNoDialogStores_data() {
        QTest::addColumn<QStringList>("head"); // the count's and the start number's lines
        QTest::addColumn<int>("key");          // the setting's key replaced (-1: none)
        QTest::addColumn<QString>("value");    // its line's value; null: the line left out
        QTest::addColumn<QString>("detail");
        const QStringList head{"件数=1", "起動時の番号=1"};
        // Builds a row that keeps the valid head and replaces one key of setting 0. The expected
        // detail names the section, the key with index 0 and the bad text.
        const auto value = [&](const char* tag, int key, const QString& text, const QString& named) {
            QTest::newRow(tag) << head << key << text
                               << u"[設定ファイルリスト] "_s + named + u" の値「"_s + text +
                                      u"」は設定できる値ではありません"_s;
        };
        // Key -1 leaves the setting's lines whole, so only the count and start-number lines differ
        // between rows.
        const auto counted = [](const char* tag, const QStringList& lines, const QString& detail) {
            QTest::newRow(tag) << lines << -1 << QString() << detail;
        };
        const QString unstorable = u"[設定ファイルリスト] %1 の値「%2」は設定できる値ではありません"_s;
        counted("count missing", {"起動時の番号=1"}, u"[設定ファイルリスト] 件数 がありません"_s);
        counted("count abc", {"件数=abc", "起動時の番号=1"}, unstorable.arg(u"件数"_s, u"abc"_s));
        counted("count 1.4", {"件数=1.4", "起動時の番号=1"}, unstorable.arg(u"件数"_s, u"1.4"_s));
        // Together, the three counts -1, 32768 and 99999999999 are all refused: negative, just
        // past 32767, and beyond 32 bits.
        counted("count -1", {"件数=-1", "起動時の番号=1"}, unstorable.arg(u"件数"_s, u"-1"_s));
        counted("count above 32767", {"件数=32768", "起動時の番号=1"}, unstorable.arg(u"件数"_s, u"32768"_s));
        counted("count beyond 32 bits", {"件数=99999999999", "起動時の番号=1"},
                unstorable.arg(u"件数"_s, u"99999999999"_s));
        counted("start number missing", {"件数=1"}, u"[設定ファイルリスト] 起動時の番号 がありません"_s);
        // A start number may not exceed the count; here 2 is above a count of 1.
        counted("start number past the count", {"件数=1", "起動時の番号=2"}, unstorable.arg(u"起動時の番号"_s, u"2"_s));
        // A count of 2 makes the reader look for setting 1's keys; the fault names the first one
        // it lacks, the name key with index 1.
        counted("a count of two and one setting", {"件数=2", "起動時の番号=1"},
                u"[設定ファイルリスト] 名前1 がありません"_s);
        // The printer combo offers patterns 0 to 10, so 11 is refused.
        value("printer pattern 11", KeyPatternNo, "11", "プリンタ設定パターン0");
        value("printer pattern abc", KeyPatternNo, "abc", "プリンタ設定パターン0");
        // The reader refuses read mode 3; applySetting builds such an entry in memory to test how
        // applying treats it.
        value("read mode 3", KeyReadMode, "3", "選択データ方法0");
        value("read mode 1.5", KeyReadMode, "1.5", "選択データ方法0");
        value("date format 16", KeyRuleDateFormat, "16", "ファイル確認（日付確認の形式）0");
        value("date method 2", KeyRuleDateMethod, "2", "ファイル確認（日付確認の確認方法）0");
        // The date check takes only -1, 0, 1 and the true/false spellings of dateCheckTexts; 5 and
        // abc fail.
        value("date check 5", KeyRuleDateCheck, "5", "ファイル確認（日付確認の有無）0");
        value("date check abc", KeyRuleDateCheck, "abc", "ファイル確認（日付確認の有無）0");
        value("position abc", KeyRuleFixStartPos, "abc", "ファイル確認（固定値の開始位置）0");
        // 4294967296 is 2^32, which is 0 when cut to 32 bits, so a reader that narrowed the value
        // without a check would pass it.
        value("position beyond 32 bits", KeyRuleDateStartPos, "4294967296", "ファイル確認（日付確認の開始位置）0");
        // An empty name and an empty layout file name are both faults, unlike other texts that may
        // be empty.
        value("no name", KeySetName, "", "名前0");
        value("no layout file", KeyLayOutFileName, "", "ファイル名0");
        // A null value means the line is left out, here the move folder, the last key setting 0
        // needs.
        QTest::newRow("a key missing") << head << int(KeyMoveFolder) << QString()
                                       << u"[設定ファイルリスト] 移動フォルダ0 がありません"_s;
    }
    void valuesNoDialogStores() {
        QFETCH(QStringList, head);
        QFETCH(int, key);
        QFETCH(QString, value);
        QFETCH(QString, detail);
        // Because entryLines writes the keys in enum order, line index key is that key's line;
        // this is what makes removeAt and the replacement below hit the right key.
        QStringList lines = entryLines(0, wholeValues);
        if (key >= 0 && value.isNull())
            lines.removeAt(key);
        else if (key >= 0)
            lines[key] = setFileKey(SetFileKey(key), 0) + u'=' + value;
        writeBytes(sfl(), sflOf(head + lines));
        // Set before the read so the test can show that a failed read leaves the start number as
        // it was.
        state().StartSetFileNo = 5;
        QVERIFY(!Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileCount, 0);
        QVERIFY(state().SetFileEntries.isEmpty());
        QCOMPARE(state().StartSetFileNo, 5);
        QVERIFY(state().SetFileListFault);
        QCOMPARE(state().SetFileListFault->path, sfl());
        // readFaultCause puts the detail inside a fixed prefix and closing bracket; the fault also
        // records the file's path.
        QCOMPARE(platform::io::readFaultCause(*state().SetFileListFault), u"壊れています（"_s + detail + u"）"_s);
        // Nothing is written over it.
        const QByteArray kept = readBytes(sfl());
        state().SetFileEntries = {sampleEntry(QStringLiteral("新"))};
        state().SetFileCount = 1;
        QVERIFY(!Fnc_WriteSetFileList());
        QCOMPARE(readBytes(sfl()), kept);
    }

    // Lines that do not read as the program writes them: a key twice, a lone LF, a line before the section.
    void linesTheProgramDoesNotWrite_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detail");
        // whole is a valid one-setting list; each row changes only its bytes.
        const QByteArray whole = sflOf(QStringList{"件数=1", "起動時の番号=0"} + entryLines(0, wholeValues));
        QTest::newRow("a key twice") << QByteArray(whole).replace(toCp932(u"件数=1\r\n"_s),
                                                                  toCp932(u"件数=1\r\n件数=1\r\n"_s))
                                     << u"3 行目「件数=1」は 2 行目と同じキーです"_s;
        QTest::newRow("a lone LF") << QByteArray(whole).replace(toCp932(u"件数=1\r\n"_s), toCp932(u"件数=1\n"_s))
                                   << u"2 行目「件数=1」の改行が LF だけです"_s;
        // chopped(2) drops the final CR LF, leaving the last line without a line break.
        QTest::newRow("the last line cut") << whole.chopped(2) << u"最後の行に改行がありません"_s;
    }
    void linesTheProgramDoesNotWrite() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detail);
        writeBytes(sfl(), bytes);
        QVERIFY(!Fnc_ReadSetFileList());
        QVERIFY(state().SetFileListFault);
        QCOMPARE(platform::io::readFaultCause(*state().SetFileListFault), u"壊れています（"_s + detail + u"）"_s);
        QCOMPARE(state().SetFileCount, 0);
    }

    // A count of 0 is an empty list, its start number 0.
    void emptyList() {
        writeBytes(sfl(), sflOf({"件数=0", "起動時の番号=0"}));
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileCount, 0);
        QCOMPARE(state().StartSetFileNo, 0);
        QVERIFY(!state().SetFileListFault);
    }

    // With no list file (init removed it), the read succeeds with an empty list and does not
    // create the file.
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
        // Reading the written bytes back gives an entry equal to the one written, which relies on
        // SetFileEntry's operator==.
        resetState();
        QVERIFY(Fnc_ReadSetFileList());
        QCOMPARE(state().SetFileEntries[0], sampleEntry(QStringLiteral("得意先Ａ")));
    }

    // Over a list file edited by hand (a comment, another section, keys in another order and letter case, a
    // value in quotes) the list leaves exactly the bytes that writing its keys one at a time leaves.
    void writeOverEditedFile() {
        // A hand-edited file with a comment, foreign sections, a padded count, a quoted value, a
        // blank line and a key of setting 1.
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
        // The expected result is built in a second file by Fnc_PutIniString calls: the count, the
        // start number, then each key of setting 0 in enum order. The list write must leave the
        // same bytes.
        const QString oneByOne = dir_.path() + QStringLiteral("/one-by-one.SFL");
        writeBytes(oneByOne, edited);
        // The section name comes from the same constant the list code uses, so both files write
        // into the same section.
        const QString section = QString::fromUtf16(SetFileListSection);
        const SetFileEntry e = sampleEntry(QStringLiteral("得意先Ａ"));
        // Values in SetFileKey order, as the writer turns them into text; the true date check
        // becomes "-1".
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
        // Setting 1's name lies past the written count and is neither removed nor changed.
        QVERIFY(readBytes(sfl()).contains(toCp932(QStringLiteral("名前1=残る\r\n"))));
    }

    // A list file that cannot be written is not reported as saved.
    void writeFailure() {
        // A directory at the list's path makes the write fail. rmdir afterwards is needed because
        // init's QFile::remove does not delete a directory.
        QVERIFY(QDir().mkdir(sfl()));
        state().SetFileEntries = {sampleEntry("A")};
        state().SetFileCount = 1;
        QVERIFY(!Fnc_WriteSetFileList());
        QVERIFY(QDir().rmdir(sfl()));
    }

    // Saved with three settings and then with one: the keys of the others stay, loading gives one.
    void shrinkKeepsKeys() {
        // The second write replaces only setting 0's keys and the count. The keys of settings 1
        // and 2 stay in the file, and reading goes by the count, so it yields one setting.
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
        // Entries 4 and 7 share a name, and entry 10 alone has the extension dat, so reading back
        // shows where its two-digit keys went.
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
        // The combo holds the system entry at index 0 and then each setting, shifted by one: 11
        // settings give 12 items, entry 4 sits at index 5 and entry 7 at index 8. Selecting index
        // 8 fires onClick once.
        QVERIFY(program::Fnc_SetCmbFileList(combo, 8));
        QCOMPARE(combo.listCount(), 12);
        QCOMPARE(combo.list(0), QStringLiteral("システムの設定値"));
        QCOMPARE(combo.list(5), QStringLiteral("同名"));
        QCOMPARE(combo.list(8), QStringLiteral("同名"));
        QCOMPARE(combo.listIndex(), 8);
        QCOMPARE(clicks, 1);
        // The index picks the entry even when names repeat: index 8 is entry 7, not the first
        // entry named the same.
        QCOMPARE(readSettingOfComboIndex(8), &state().SetFileEntries[7]);
    }

    // The combo: the system entry alone without a list; an index outside the list selects nothing.
    void combo() {
        // No list file exists, so the list is empty and StartSetFileNo is 0.
        QVERIFY(Fnc_ReadSetFileList());
        platform::ui::ComboBox combo(nullptr, QStringLiteral("Cmb_SetFile"));
        combo.setStyle(2);
        int clicks = 0;
        combo.onClick = [&] { ++clicks; };
        // Start number 0 selects the system entry, the only item, and fires one click.
        QVERIFY(program::Fnc_SetCmbFileList(combo, state().StartSetFileNo));
        QCOMPARE(combo.listCount(), 1);
        QCOMPARE(combo.text(), QStringLiteral("システムの設定値"));
        QCOMPARE(clicks, 1);

        // With one setting the valid indices are 0 and 1. For 2 and -1 the call still refills the
        // combo with two items, but returns false, leaves no selection and fires no click.
        state().SetFileEntries = {sampleEntry("A")};
        state().SetFileCount = 1;
        QVERIFY(!program::Fnc_SetCmbFileList(combo, 2));
        QVERIFY(!program::Fnc_SetCmbFileList(combo, -1));
        QCOMPARE(combo.listCount(), 2);
        QCOMPARE(combo.listIndex(), -1);
        QCOMPARE(clicks, 1);
        // Index 0 is the system entry and index 2 is past the list; neither has a setting.
        QCOMPARE(readSettingOfComboIndex(0), nullptr);
        QCOMPARE(readSettingOfComboIndex(2), nullptr);
    }

    // Choosing a setting in the window's combo applies its move folder, printer pattern, data layout file and
    // read captions and starts a new slip; the system entry returns to pattern 0, no move folder and the
    // standard captions and keeps the layout.
    void applySetting() {
        // The layout is saved while SkipLines is 7 and then set back to 0, so a SkipLines of 7
        // later shows the layout came from this file.
        slipwindow::Form1& form = window();
        const QString layOut = dir_.path() + QStringLiteral("/E 形式.DLF");
        slipmodel::state().LayOutHeader.SkipLines = 7;
        QVERIFY(layoutfiles::saveLayOutFile(layOut, 6, 12));
        slipmodel::state().LayOutHeader.SkipLines = 0;

        // auto2 keeps read mode 2 and pattern 3 from sampleEntry and points at the saved layout;
        // bad has pattern 11, which the printer combo lacks; odd has read mode 3, pattern 10 and
        // no layout file.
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

        // Counts the applies that return true, that is, the ones that start a new slip.
        int newSlips = 0;
        // Each setting taken as the window takes it: its layout read once, then applied from that read.
        form.Cmb_SetFile.onClick = [&] {
            const int index = form.Cmb_SetFile.listIndex();
            // The system entry has no setting, so an empty LayOutFileRead is passed for it.
            const SetFileEntry* entry = readSettingOfComboIndex(index);
            const layoutfiles::LayOutFileRead layOut =
                entry ? takeReadSetting(*entry, SettingUse::Window).layOut : layoutfiles::LayOutFileRead{};
            if (program::Fnc_ApplyReadSetting(form, index, &layOut))
                ++newSlips;
        };
        // Selecting index 1 fires onClick, which applies auto2: its move folder, pattern 3, the
        // layout's SkipLines and the captions for read mode 2.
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
        // SkipLines is set to 5 so an unchanged 5 afterwards shows the missing layout was not
        // applied.
        slipmodel::state().LayOutHeader.SkipLines = 5;
        form.Cmb_SetFile.setListIndex(3);
        QCOMPARE(newSlips, 2);
        QCOMPARE(slipmodel::state().NowPrinterPattern, 10);
        QCOMPARE(form.Command3(4).caption(), QStringLiteral("複数データ自動読込(&R)"));
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 5);
        // The only message is the reader's report of the missing layout file.
        QCOMPARE(platform::dialogs::shownMessages().size(), 1);

        // The system entry returns false but still resets the pattern, the move folder and the
        // captions; SkipLines stays 5.
        form.Cmb_SetFile.setListIndex(0);
        QCOMPARE(newSlips, 2);
        QCOMPARE(state().CurrentMoveFolder, QString());
        QCOMPARE(slipmodel::state().NowPrinterPattern, 0);
        QCOMPARE(form.Cmb_PrnSet.text(), QStringLiteral("標準"));
        QCOMPARE(form.Command3(0).caption(), QStringLiteral("読込印刷(&E)"));
        QCOMPARE(form.MENU_DATAREAD.caption(), QStringLiteral("データ読込(&R)"));
        QCOMPARE(slipmodel::state().LayOutHeader.SkipLines, 5);

        // An index past the list does nothing, and neither does a setting without its layout's read.
        state().CurrentMoveFolder = QStringLiteral("kept");
        const layoutfiles::LayOutFileRead none;
        QVERIFY(!program::Fnc_ApplyReadSetting(form, 4, &none));
        QVERIFY(!program::Fnc_ApplyReadSetting(form, 1));
        QCOMPARE(state().CurrentMoveFolder, QStringLiteral("kept"));
    }
};

// Runs the test class without a GUI event loop.
QTEST_GUILESS_MAIN(TestReadSettings)
#include "test_read_settings.moc"

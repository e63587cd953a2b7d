// The sample data output: the sample file rearranged in the column order of the list on screen, dummy columns,
// quoting, the record marks and footers of layout style 1, the output name when the file exists, the folder
// without a desktop, what is said when it cannot be done, and the files delivered for the E format, which the
// program carries and the build writes into the program folders it prepares.

#include "editor_fixture.h"
#include "layouteditor/sample_files.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "support/fail_sync.h"
#include "support/fake_opener.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace editortest;
namespace dlg = platform::dialogs;

namespace {

const QString kTitle = QStringLiteral("統一伝票E様式用CSVサンプルファイル");

QByteArray cp932(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += platform::text::toCp932(line) + "\r\n";
    return out;
}

QStringList linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = platform::text::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray delivered(const QString& name) {
    QFile f(QStringLiteral(QUILLORY_TEST_DATA "/../../src/layouteditor/samples/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The program folder of the bundled sample as the build prepares it, made in `folder`.
bool prepareSampleHome(const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORY_HOME"), folder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                  {folder, QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")});
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestLayOutEditorSample : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString desktop_;

    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QString output(int n = 0) const {
        return desktop_ + u'/' + kTitle + (n == 0 ? QString() : QStringLiteral("(%1)").arg(n)) + QStringLiteral(".csv");
    }

    // Opens the editor on kind 6 in CSV with the style, lets `prepare` act on it, then presses the button.
    void sampleOut(int style, const std::function<void(SFrm_DataLayOut&)>& prepare = {}) {
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = style;
        runEditor([&](SFrm_DataLayOut& d) {
            if (prepare)
                prepare(d);
            QVERIFY(d.Cmd_SampleOut.enabled());
            d.Cmd_SampleOut.click();
            d.Cmd_Ret(1).click();
        });
    }

private slots:
    void initTestCase() {
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("TMPDIR", dir_.filePath(QStringLiteral("tmp")).toLocal8Bit());
        QDir().mkpath(dir_.filePath(QStringLiteral("tmp")));
        desktop_ = home() + QStringLiteral("/Desktop");
    }
    void init() {
        const QString program = dir_.filePath(QStringLiteral("program"));
        QDir(program).removeRecursively();
        QDir(desktop_).removeRecursively();
        QDir().mkpath(desktop_);
        startEditorProgram(program);
        writeFile(program + QStringLiteral("/CSV1/E-Yoshiki.csv"), delivered(QStringLiteral("CSV1/E-Yoshiki.csv")));
        writeFile(program + QStringLiteral("/CSV2/E-Yoshiki_2.csv"), delivered(QStringLiteral("CSV2/E-Yoshiki_2.csv")));
        platform::shell::clearOpenedUrls();
        platform::shell::setOpenHandler([](const QUrl&) { return true; });
        dlg::clearShownMessages();
    }
    void cleanupTestCase() {
        platform::shell::setOpenHandler({});
        ui::app().resetForms();
    }

    // The delivered samples follow the standard layouts: every column in place, so the output is the sample byte
    // for byte, and it is handed to the desktop as one file; the desktop took it, and the clerk is told where it is.
    void standardLayoutGivesTheSample_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("sample");
        QTest::newRow("same line") << 0 << "CSV1/E-Yoshiki.csv";
        QTest::newRow("records") << 1 << "CSV2/E-Yoshiki_2.csv";
    }
    void standardLayoutGivesTheSample() {
        QFETCH(int, style);
        QFETCH(QString, sample);
        sm().DataLayOutItemLists(6, 1).FooterPresent = -1;
        QVERIFY(!delivered(sample).isEmpty());
        sampleOut(style);
        QFile f(output());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), delivered(sample));
        QCOMPARE(platform::shell::openedUrls(), QList<QUrl>{QUrl::fromLocalFile(output())});
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages()[0].text, QStringLiteral("サンプルファイルを作成しました。\n") + output());
    }

    // The output is written whole and synced before it is shown: one whose sync fails is reported, not shown, and
    // leaves nothing behind.
    void failedSyncIsReported() {
        {
            const testsupport::FailingSync sync(".csv.tmp-");
            sampleOut(0);
            QVERIFY(sync.failed() > 0);
        }
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("サンプルファイルを作成できません。\n") + output());
        QVERIFY(platform::shell::openedUrls().isEmpty());
        QCOMPARE(QDir(desktop_).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The program carries the delivered files and the build writes them, byte for byte, into the build folder
    // (where the program runs from) and into the bundled sample's program folder.
    void deliveredFilesInTheBuiltProgramFolders() {
        const QStringList files = layouteditor::deliveredSampleFiles();
        QVERIFY(files.contains(QStringLiteral("CSV1/E-Yoshiki.csv")));
        QVERIFY(files.contains(QStringLiteral("CSV2/E-Yoshiki_2.csv")));
        for (const QString& name : files) {
            QVERIFY2(!delivered(name).isEmpty(), qPrintable(name));
            for (const QString& folder :
                 {QStringLiteral(QUILLORY_BUILD_DIR), QStringLiteral(QUILLORY_BUILD_DIR "/sample")})
                QVERIFY2(bytesOf(folder + u'/' + name) == delivered(name), qPrintable(folder + u'/' + name));
        }
    }

    // A program folder prepared as the build prepares the sample's: the button finds the delivered sample of the
    // layout style and writes it.
    void preparedProgramFolder_data() { standardLayoutGivesTheSample_data(); }
    void preparedProgramFolder() {
        QFETCH(int, style);
        QFETCH(QString, sample);
        const QString prepared = dir_.filePath(QStringLiteral("prepared"));
        QDir(prepared).removeRecursively();
        QVERIFY(prepareSampleHome(prepared));
        startEditorProgram(prepared);
        sm().DataLayOutItemLists(6, 1).FooterPresent = -1;
        sampleOut(style);
        QCOMPARE(bytesOf(output()), delivered(sample));
        QCOMPARE(platform::shell::openedUrls(), QList<QUrl>{QUrl::fromLocalFile(output())});
    }

    // Writing the samples replaces older copies whole; a folder that cannot be made fails the write.
    void writingTheSamples() {
        const QString folder = dir_.filePath(QStringLiteral("written"));
        writeFile(folder + QStringLiteral("/CSV1/E-Yoshiki.csv"), "an older copy that is longer than nothing");
        QVERIFY(layouteditor::writeSampleFiles(folder));
        for (const QString& name : layouteditor::deliveredSampleFiles())
            QCOMPARE(bytesOf(folder + u'/' + name), delivered(name));
        const QString blocked = dir_.filePath(QStringLiteral("blocked"));
        writeFile(blocked + QStringLiteral("/CSV1"), "a file where the folder belongs");
        QVERIFY(!layouteditor::writeSampleFiles(blocked));
    }

    // An unticked item: left out, or a dummy column at its place when unticked columns count. A moved row moves its
    // column; a row whose name matches no title gets none.
    void columns_data() {
        QTest::addColumn<bool>("dummy");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("left out") << false
                                  << QStringList{"データ確認,コード,得意先,納品場所(2)",
                                                 "1,001234,株式会社サンプル商事,丸の内"};
        QTest::newRow("dummy column") << true
                                      << QStringList{"データ確認,コード,得意先,ダミー列,納品場所(2)",
                                                     "1,001234,株式会社サンプル商事,東京都千代田区,丸の内"};
    }
    void columns() {
        QFETCH(bool, dummy);
        QFETCH(QStringList, expected);
        const QString program = dir_.filePath(QStringLiteral("program"));
        writeFile(program + QStringLiteral("/CSV1/E-Yoshiki.csv"),
                  cp932({"データ確認,得意先,コード,納品場所(1),納品場所(2)",
                         "1,株式会社サンプル商事,001234,東京都千代田区,丸の内"}));
        auto& items = sm().DataLayOutItemLists(6, 0).Items;
        items[3].UseFlag = 0;
        for (int i = 5; i <= 43; ++i)
            items[i].UseFlag = 0;
        // A ticked row whose name is no title of the sample.
        items[5].ItemName = QStringLiteral("該当なし");
        items[5].UseFlag = -1;
        sampleOut(0, [&](SFrm_DataLayOut& d) {
            d.Chk_Csv_NoCheckDummyOn.setValue(dummy ? 1 : 0);
            d.LstV1(3).userClickItem(3);
            d.Cmd_Up(3).click();
        });
        QCOMPARE(linesOf(output()), expected);
    }

    // Quoting: a value with a comma is quoted, a quoted value without one loses its quotes, empty values keep their
    // separators; a dummy column whose title holds a comma is titled "ダミー列" in quotes. A doubled quote of the
    // sample is one quote of its value, written doubled in quotes again, so the data read takes the value back.
    void quoting() {
        const QString program = dir_.filePath(QStringLiteral("program"));
        auto& items = sm().DataLayOutItemLists(6, 0).Items;
        items[2].ItemName = QStringLiteral("コ,ド");
        items[2].UseFlag = 0;
        writeFile(program + QStringLiteral("/CSV1/E-Yoshiki.csv"),
                  cp932({"データ確認,得意先,\"コ,ド\"", ",\"a,b\",\"c\"", "0,x,", "2,\"x\"\"y\",\"3/8\"\"\""}));
        sampleOut(0, [](SFrm_DataLayOut& d) { d.Chk_Csv_NoCheckDummyOn.setValue(1); });
        QCOMPARE(linesOf(output()),
                 (QStringList{"データ確認,得意先,\"ダミー列\"", ",\"a,b\",c", "0,x,", "2,\"x\"\"y\",\"3/8\"\"\""}));
    }

    // Layout style 1: each header with the details that followed it and its footer; the layout's record marks;
    // no footer lines while the footer option is off; details before the first header are left out.
    void records_data() {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("footer") << true
                                << QStringList{"ヘッダー確認,得意先",
                                               "明細確認,商品名",
                                               "フッター確認,摘要(1)",
                                               "H1,A",
                                               "M1,a1",
                                               "M1,a2",
                                               "F1,fa",
                                               "H1,B",
                                               "M1,b1",
                                               "F1,fb"};
        QTest::newRow("no footer")
            << false
            << QStringList{"ヘッダー確認,得意先", "明細確認,商品名", "H1,A", "M1,a1", "M1,a2", "H1,B", "M1,b1"};
    }
    void records() {
        QFETCH(bool, footer);
        QFETCH(QStringList, expected);
        const QString program = dir_.filePath(QStringLiteral("program"));
        writeFile(program + QStringLiteral("/CSV2/E-Yoshiki_2.csv"),
                  cp932({"ヘッダー確認,得意先", "明細確認,商品名", "フッター確認,摘要(1)", "MD,early", "HD,A", "MD,a1",
                         "XX,ignored", "MD,a2", "HD,B", "FD,fa", "MD,b1", "FD,fb"}));
        auto& items = sm().DataLayOutItemLists(6, 1).Items;
        items[0].FixValue = QStringLiteral("H1");
        items[42].FixValue = QStringLiteral("M1");
        items[43].FixValue = QStringLiteral("F1");
        items[43].UseFlag = -1;
        sm().DataLayOutItemLists(6, 1).FooterPresent = footer ? -1 : 0;
        sampleOut(1);
        QCOMPARE(linesOf(output()), expected);
    }

    // The output file exists: the question names it and its folder. No writes "(1).csv" (the first free number); Yes
    // replaces it.
    void existingOutput() {
        writeFile(output(), "old");
        writeFile(output(1), "old 1");
        dlg::queueMessageAnswer(dlg::vbNo);
        sampleOut(0);
        QCOMPARE(dlg::shownMessages().size(), 2);
        QCOMPARE(dlg::shownMessages()[0].text, QStringLiteral("既にファイルが存在します。\nファイル名: ") + kTitle +
                                                   QStringLiteral(".csv\nフォルダ: ") + desktop_ +
                                                   QStringLiteral("\n上書きしますか？"));
        QCOMPARE(dlg::shownMessages()[1].text, QStringLiteral("サンプルファイルを作成しました。\n") + output(2));
        QCOMPARE(linesOf(output(2)).size(), 4);
        QCOMPARE(linesOf(output()), QStringList{"old"});
        dlg::queueMessageAnswer(dlg::vbYes);
        sampleOut(0);
        QCOMPARE(linesOf(output()).size(), 4);
        QVERIFY(!QFile::exists(output(3)));
    }

    // Without a desktop folder the file goes into the home folder, the user's own, and is handed to the desktop from
    // there; nothing goes into the shared temporary folder.
    void noDesktop() {
        QDir(desktop_).removeRecursively();
        sampleOut(0);
        const QString own = home() + u'/' + kTitle + QStringLiteral(".csv");
        QCOMPARE(linesOf(own).size(), 4);
        QCOMPARE(platform::shell::openedUrls(), QList<QUrl>{QUrl::fromLocalFile(own)});
        QCOMPARE(QDir(dir_.filePath(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(own);
    }

    // A sample that is not there, cannot be read or holds more lines than allowed writes nothing and says so,
    // naming the file; an output that cannot be written, or that the desktop does not take, is reported.
    void failures() {
        const QString program = dir_.filePath(QStringLiteral("program"));
        const QString sample = program + QStringLiteral("/CSV1/E-Yoshiki.csv");
        QStringList lines{"データ確認,得意先"};
        for (int i = 0; i < 42; ++i)
            lines << QStringLiteral("1,%1").arg(i);
        writeFile(sample, cp932(lines));
        sampleOut(0);
        QVERIFY(!QFile::exists(output()));
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().last().text,
                 QStringLiteral("サンプルファイルの行数が多すぎます（データは 41 行までです）。\n") + sample);
        QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbExclamation));
        lines.removeLast();
        writeFile(sample, cp932(lines));
        sampleOut(0);
        QCOMPARE(linesOf(output()).size(), 42);
        QCOMPARE(dlg::shownMessages().size(), 2); // where it is
        QFile::remove(sample);
        QFile::remove(output());
        sampleOut(0);
        QVERIFY(!QFile::exists(output()));
        QCOMPARE(dlg::shownMessages().size(), 3);
        QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("サンプルファイルが見つかりません。\n") + sample);
        QVERIFY(QDir().mkpath(sample)); // a folder where the file belongs
        sampleOut(0);
        QVERIFY(!QFile::exists(output()));
        QCOMPARE(dlg::shownMessages().size(), 4);
        QVERIFY(QDir().rmdir(sample));

        // Written, but the desktop does not take it: the file is named.
        writeFile(sample, delivered(QStringLiteral("CSV1/E-Yoshiki.csv")));
        platform::shell::setOpenHandler([](const QUrl&) { return false; });
        {
            const testsupport::FakeOpener desktop(testsupport::FakeOpener::Ends); // there, but the desktop refuses
            sampleOut(0);
        }
        platform::shell::setOpenHandler([](const QUrl&) { return true; });
        QCOMPARE(bytesOf(output()), delivered(QStringLiteral("CSV1/E-Yoshiki.csv")));
        QCOMPARE(dlg::shownMessages().size(), 5);
        QCOMPARE(dlg::shownMessages().last().text,
                 QStringLiteral("サンプルファイルを作成しましたが、開くプログラムを起動できません。\r\n") + output());
        QFile::remove(output());
        dlg::clearShownMessages();

        writeFile(program + QStringLiteral("/CSV1/E-Yoshiki.csv"), delivered(QStringLiteral("CSV1/E-Yoshiki.csv")));
        platform::shell::clearOpenedUrls();
        runEditor([&](SFrm_DataLayOut& d) {
            QVERIFY(d.Fnc_SampleOut_Csv1(program + QStringLiteral("/CSV1/E-Yoshiki.csv"),
                                         dir_.filePath(QStringLiteral("no/such/folder/out"))));
            d.Cmd_Ret(1).click();
        });
        QCOMPARE(dlg::shownMessages().size(), 1);
        QVERIFY(dlg::shownMessages().last().text.startsWith(QStringLiteral("サンプルファイルを作成できません。")));
        QVERIFY(platform::shell::openedUrls().isEmpty());
    }
};

QTEST_MAIN(TestLayOutEditorSample)
#include "test_layouteditor_sample.moc"

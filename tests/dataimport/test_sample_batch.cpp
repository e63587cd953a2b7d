// The README's first command: the bundled sample read and printed by the batch run on the built-in PDF printer of a
// freshly prepared program folder (the run taken from the README's block as it stands), every slip its own PDF with the
// characters of its CSV lines, the partner's name of its data among them; with a print setting that puts an item off
// the paper, nothing. A layout that takes the partner's name from an empty 取引先名設定 prints the slips without it and
// says so.
#include "common/common_setting.h"
#include "common/kanri.h"
#include "platform/printer/pdf_words.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

int run(const QString& program, const QStringList& arguments, const QString& home, QByteArray* errors = nullptr,
        const QString& folder = QString()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, home);
    environment.remove(u"DISPLAY"_s);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The batch run that ends the README's set-up command: its arguments after the program, which it starts in the
// program folder the build prepares; empty when the command no longer ends so.
QStringList readmeSampleRun() {
    const QString command = readme::shellBlock(u"README.md"_s, u"scripts/install-deps && cmake"_s).trimmed();
    const QString run = command.section(u" && "_s, -1);
    const QString start = u"QUILLORY_HOME=\"$PWD/build/sample\" ./build/quillory "_s;
    return run.startsWith(start) ? run.mid(start.size()).split(u' ', Qt::SkipEmptyParts) : QStringList();
}

} // namespace

class TestSampleBatch : public QObject {
    Q_OBJECT

private slots:
    void sampleSlipsPrintAsPdfs() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                     {home.path(), QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")}, home.path()),
                 0);
        // The README's run, in the top folder of the sources, as the set-up command runs it there.
        const QStringList arguments = readmeSampleRun();
        QCOMPARE(arguments, (QStringList{u"/F:samples/e-format.DLF"_s, u"/D:samples/data"_s}));
        QByteArray errors;
        QCOMPARE(
            run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), arguments, home.path(), &errors, readme::sourceRoot()),
            0);
        QVERIFY2(!errors.contains("データ"), errors.constData());

        QDir pdfs(home.filePath(u"PDF"_s));
        const QStringList files = pdfs.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 3);
        // Per slip one page the size of the slip (10 by 5 inches), with its customer, one line's goods and amount
        // and the slip's total; the files are in print order.
        const QList<QStringList> expected = {
            {u"見本百貨店"_s, u"りんご"_s, u"1200"_s, u"みかん"_s, u"1600"_s, u"新宿店"_s, u"株式会社見本商事"_s},
            {u"見本ストア"_s, u"ぶどう"_s, u"1350"_s, u"なし"_s, u"渋谷店"_s, u"株式会社見本商事"_s},
            {u"見本マート"_s, u"いちご"_s, u"1200"_s, u"池袋店"_s, u"株式会社見本商事"_s},
        };
        for (int i = 0; i < 3; ++i) {
            const QString pdf = pdfs.filePath(files[i]);
            QCOMPARE(printertest::pdfPageCount(pdf), 1);
            QCOMPARE(printertest::pdfPageSize(pdf), u"720 x 360"_s);
            const QString text = printertest::runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).remove(u' ');
            for (const QString& word : expected[i])
                QVERIFY2(text.contains(word), qPrintable(files[i] + u": "_s + word + u"\n"_s + text));
        }
    }

    // The sample's layout with the partner's name taken from 取引先名設定 instead (取引先名の優先順位 0): with the
    // setting's lines empty, as after install, the slips print without it, a line without "error:" names the layout
    // and says so, and the status stays 0; with a line set there, that line prints and nothing is said.
    void partnerFromTheSettings_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("printed");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("a name set") << u"見本商事本社"_s << u"見本商事本社"_s;
    }
    void partnerFromTheSettings() {
        QFETCH(QString, setting);
        QFETCH(QString, printed);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString samples = QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
        QByteArray layout = testsupport::readBytes(samples + u"e-format.DLF"_s);
        QCOMPARE(layout.mid(45, 2), QByteArray("\x01\x00", 2)); // the sample's: from the data
        layout[45] = '\0';
        const QString layoutFile = home.filePath(u"from-settings.DLF"_s);
        testsupport::writeBytes(layoutFile, layout);
        QCOMPARE(
            run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"), {home.path(), layoutFile}, home.path()),
            0);
        if (!setting.isEmpty()) {
            qputenv("QUILLORY_HOME", home.path().toUtf8());
            QString data;
            QVERIFY(common::Fnc_GetDataFolder(data));
            QVERIFY(common::Fnc_SetDataFilePath(1)); // the data set's management file, which the read consults
            QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(data, 0));
            slipmodel::state().DenpyouPrintInfo(0, 12).TorihikisakiName[0] =
                slipmodel::fixedString(setting, slipmodel::DenpyouPrintInfoRecord::PartnerWidth);
            QVERIFY(slipmodel::Fnc_WriteDenpyouPrintInfo(data));
        }

        QByteArray errors;
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                     {u"/F:"_s + layoutFile, u"/D:"_s + samples + u"data"_s}, home.path(), &errors),
                 0);
        const QString note = u"quillory: 取引先名設定に取引先名がないため、伝票の取引先名の欄には何も印刷されません。"_s
                             u"取引先名設定で取引先名を入力するか、読込データ設定の「取引先名の優先順位」を"_s
                             u"「読込データの内容を優先」にしてください。: "_s +
                             layoutFile + u'\n';
        QCOMPARE(QString::fromUtf8(errors), printed.isEmpty() ? note : QString());
        QDir pdfs(home.filePath(u"PDF"_s));
        const QStringList files = pdfs.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 3);
        for (const QString& file : files) {
            const QString text =
                printertest::runTool(u"pdftotext"_s, {u"-layout"_s, pdfs.filePath(file), u"-"_s}).remove(u' ');
            QVERIFY2(text.contains(u"見本百貨店"_s) || text.contains(u"見本ストア"_s) || text.contains(u"見本マート"_s),
                     qPrintable(text));
            QVERIFY2(!text.contains(u"株式会社見本商事"_s), qPrintable(text));
            if (!printed.isEmpty())
                QVERIFY2(text.contains(printed), qPrintable(text));
        }
    }

    // A negative left margin in the print positions would leave the customer off the paper: the batch run tries the
    // setting before its first job, prints nothing, says which item on its line and ends with status 1.
    void itemOffThePaperPrintsNothing() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                     {home.path(), QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")}, home.path()),
                 0);
        qputenv("QUILLORY_HOME", home.path().toUtf8());
        QString data;
        QVERIFY(common::Fnc_GetDataFolder(data));
        QVERIFY(printing::Fnc_ReadPrintState(data, 0));
        printing::state().Positions.DPrintStateM_X(0, 12) = -30.0f; // millimetres, pattern 0 of the E format
        QVERIFY(printing::Fnc_WritePrintState(data));

        const QString samples = QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
        QByteArray errors;
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                     {u"/F:"_s + samples + u"e-format.DLF"_s, u"/D:"_s + samples + u"data"_s}, home.path(), &errors),
                 1);
        const QString said = QString::fromUtf8(errors);
        QVERIFY2(said.contains(u"「得意先」が正常に印刷できません。"_s), qPrintable(said));
        QCOMPARE(said.count(u"「得意先」"_s), 1);
        QVERIFY2(said.contains(u"印刷されなかった伝票は 3 件です。"_s), qPrintable(said));
        QCOMPARE(QDir(home.filePath(u"PDF"_s)).entryList({u"*.pdf"_s}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSampleBatch)
#include "test_sample_batch.moc"

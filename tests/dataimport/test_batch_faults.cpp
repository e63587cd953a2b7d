// The batch run on a bad day: the built program run as the README runs it, on a copy of the prepared sample
// program folder, against bad layouts, bad data, a full disk, a read-only folder, a PDF folder that is no folder,
// a print server that is stopped or down, a temporary folder that cannot be written, overflowing totals and the
// end asked for by a signal. Each case checks the exit status, the line on standard error, the PDFs left (each
// whole, none for refused input; where a case names slips of the sample, text for text those) and that the data
// set and the data files are byte for byte as they were (but for what a case appends while the program runs).
// As the superuser the program runs as "nobody", so that permissions count; a full disk is a tmpfs of one page
// over the PDF folder, in a mount namespace of this test's own; a data file's reads are held with fanotify. The print
// server is a CUPS scheduler of the test's own.
//
// Most of a run is waiting (for the program's start, its syncs, the print server), so the cases run several at
// once: startFaults prepares each case in turn, starts its run and checks that the program started; faults checks
// each once its run has ended. A case named alone (faults:<case>) is prepared and run by faults itself.
#include "batch_fault_run.h"
#include "platform/io/record_io.h"
#include "platform/printer/private_cupsd.h"
#include "platform/text/cp932.h"
#include "slipmodel/tables/layout_header.h"
#include "support/own_fonts.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace batchslips;
using namespace batchfaults;

namespace {

// A layout file's header as the file holds it: the header's fields and, beside them, the print form type.
struct LayOutFileHeader : slipmodel::DataLayOutHeader {
    qint32 PrintDenpyou = 0;
};

// A layout file whose header has fields changed, decoded and encoded again by the program's own record code.
void changeHeader(QByteArray& bytes, const std::function<void(LayOutFileHeader&)>& change) {
    platform::io::RecordReader reader(bytes.left(slipmodel::DataLayOutHeader::EncodedSize));
    LayOutFileHeader header;
    static_cast<slipmodel::DataLayOutHeader&>(header) =
        slipmodel::DataLayOutHeader::decode(reader, header.PrintDenpyou);
    change(header);
    platform::io::RecordWriter writer;
    header.encode(writer, header.PrintDenpyou);
    QCOMPARE(writer.data().size(), slipmodel::DataLayOutHeader::EncodedSize);
    bytes.replace(0, writer.data().size(), writer.data());
}

// A local address where nothing listens: a print server that is down.
QString deadServer() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return u"127.0.0.1:1"_s;
    const QString address = u"127.0.0.1:%1"_s.arg(probe.serverPort());
    probe.close();
    return address;
}

During signalAfterFirstPdf(int number) {
    return [number](const Run& run, qint64 pid) {
        waitForFirstPdf(run);
        ::kill(pid_t(pid), number);
    };
}

// The signals the process catches, from /proc (empty once it has ended).
QByteArray caughtSignals(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed();
    }
    return QByteArray();
}

// Sends the signal at the first instant the program can catch it: as soon as it has a handler for it.
During signalAtStart(int number) {
    return [number](const Run&, qint64 pid) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            const QByteArray caught = caughtSignals(pid);
            if (caught.isEmpty() || (caught.toULongLong(nullptr, 16) >> (number - 1)) & 1)
                break;
        }
        ::kill(pid_t(pid), number);
    };
}

QString stoppedBy(int number) {
    return u"終了の要求（シグナル %1）を受けたため、処理を中止しました。"_s.arg(number);
}

} // namespace

class TestBatchFaults : public QObject {
    Q_OBJECT

    CaseFolders folders_;
    QStringList sampleSlipTexts_; // the text of each PDF of the sample, as the program prints it
    // The print server of the cases that print on a CUPS queue, with the queue; why there is none otherwise.
    printertest::PrivateCupsd cupsd_;
    // One with the same queue that a case stops: a scheduler of its own, so that the other cases' runs, which ask
    // cupsd_, go on beside that case's.
    printertest::PrivateCupsd stoppedCupsd_;
    QString noCupsd_;
    static constexpr const char* Queue = "QuilloryBatchSlip";
    CaseRunner cases_{folders_};

    static void handOver(const Run& run) { CaseFolders::handOver(run); }

    static void cleanUp(const Run& run) { CaseFolders::cleanUp(run); }

    // The case prints the E-format slip on the test's CUPS queue instead of the PDF printer.
    Prepare onCupsQueue(const Prepare& then = {}) {
        return [this, then](Run& r) {
            if (!noCupsd_.isEmpty()) {
                r.cannotRun = noCupsd_;
                return;
            }
            printOnQueue(r, Queue);
            if (QTest::currentTestFailed())
                return;
            handOver(r);
            if (then)
                then(r);
        };
    }

private slots:
    void initTestCase() {
        folders_.prepare();
        if (QTest::currentTestFailed())
            return;
        const QString marginless = folders_.marginlessPpd();
        // start() points CUPS_SERVER of this process, and so of lpadmin and the program, at the scheduler: cupsd_
        // is started last, for the program.
        for (printertest::PrivateCupsd* cupsd : {&stoppedCupsd_, &cupsd_}) {
            if (!cupsd->start(noCupsd_)) {
                QVERIFY(!QTest::currentTestFailed());
                break;
            }
            QString error;
            QVERIFY2(
                cupsd->addFileQueue(QString::fromLatin1(Queue), cupsd->root() + u"/slips.pdf"_s, marginless, error),
                qPrintable(error));
        }

        // The sample's slips as paper shows them, for cases that print some of them.
        const Run sample = folders_.newRun();
        handOver(sample);
        QCOMPARE(runBatch(sample).status, 0);
        for (const QString& pdf : pdfFiles(sample.pdfFolder()))
            sampleSlipTexts_ << pdfText(sample.pdfFolder() + u'/' + pdf);
        QCOMPARE(sampleSlipTexts_.size(), 3);
        QVERIFY2(sampleSlipTexts_[0].contains(u"10 120 1200"_s) && sampleSlipTexts_[0].contains(u"15 1600"_s),
                 qPrintable(sampleSlipTexts_[0]));
        cleanUp(sample);
    }

    void cleanupTestCase() {
        cases_.finish();
        cupsd_.stop();
        stoppedCupsd_.stop();
    }

    // Prepares each case of faults() in turn, starts its run and checks that the program started.
    void startFaults_data() { faults_data(); }
    void startFaults() { cases_.start(); }

    void faults_data() {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<During>("during");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("notSaid");
        QTest::addColumn<int>("fewestPdfs");
        QTest::addColumn<int>("mostPdfs");

        const auto layout = [](const std::function<void(QByteArray&)>& change) {
            return Prepare([change](Run& r) { r.changeLayout(change); });
        };
        using Header = LayOutFileHeader;
        const auto header = [](const std::function<void(Header&)>& change) {
            return Prepare([change](Run& r) { r.changeLayout([change](QByteArray& b) { changeHeader(b, change); }); });
        };
        const auto data = [](const std::function<QByteArray()>& bytes) {
            return Prepare([bytes](Run& r) { testsupport::writeBytes(r.data, bytes()); });
        };
        const QString refused = u"データレイアウトファイルが異常です。 読み込みを中止します。"_s;
        const QString damaged = u"ファイルが壊れています"_s;
        const QList<QByteArray> lines = sampleLines();

        QTest::newRow("the sample") << Prepare() << During() << 0 << QStringList() << QStringList{u"データ"_s} << 3
                                    << 3;

        // A layout that cannot be taken: nothing read, nothing printed.
        QTest::newRow("layout missing") << Prepare([](Run& r) { r.layout = r.root + u"/none.DLF"_s; }) << During() << 1
                                        << QStringList{u"データレイアウトファイルが見つかりません: "_s, u"/none.DLF"_s}
                                        << QStringList{refused} << 0 << 0;
        QTest::newRow("layout empty") << layout([](QByteArray& b) { b.clear(); }) << During() << 1
                                      << QStringList{refused, u"データレイアウトファイルではありません"_s}
                                      << QStringList() << 0 << 0;
        QTest::newRow("layout damaged") << layout([](QByteArray& b) { b[5] = 'x'; }) << During() << 1
                                        << QStringList{refused, u"データレイアウトファイルではありません"_s}
                                        << QStringList() << 0 << 0;
        QTest::newRow("layout truncated") << layout([](QByteArray& b) { b.truncate(1000); }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("layout over-long") << layout([](QByteArray& b) { b += '\0'; }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("layout is a folder") << Prepare([](Run& r) {
            r.layout = r.root + u"/folder.DLF"_s;
            QVERIFY(QDir().mkpath(r.layout));
        }) << During() << 1 << QStringList{refused, u"ファイルを開けません"_s}
                                            << QStringList() << 0 << 0;
        QTest::newRow("print form type 16")
            << header([](Header& h) { h.PrintDenpyou = 16; }) << During() << 1
            << QStringList{refused, u"伝票種類がありません"_s} << QStringList() << 0 << 0;
        QTest::newRow("negative skip lines") << header([](Header& h) { h.SkipLines = -2000000000; }) << During() << 1
                                             << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("negative skip records") << header([](Header& h) {
            h.DataFileKind = 1;   // fixed-length records
            h.RecordSizeKind = 5; // one record a line
            h.SkipRecords = -2000000000;
        }) << During() << 1 << QStringList{refused, damaged}
                                               << QStringList() << 0 << 0;
        QTest::newRow("layout style 5") << header([](Header& h) { h.LayOutStyle = 5; }) << During() << 1
                                        << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("data file kind 7") << header([](Header& h) { h.DataFileKind = 7; }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("record size kind 9") << header([](Header& h) { h.RecordSizeKind = 9; }) << During() << 1
                                            << QStringList{refused, damaged} << QStringList() << 0 << 0;
        // The largest skip a layout may hold passes the whole file at once: nothing to read, nothing wrong.
        QTest::newRow("skip past the end") << header([](Header& h) {
            h.DataFileKind = 1;
            h.RecordSizeKind = 0; // records of 128 bytes
            h.SkipRecords = 2147483647;
        }) << During() << 1 << QStringList{u"データファイルに伝票が見つかりません。"_s, u"sample-slips.csv"_s}
                                           << QStringList() << 0 << 0;

        // Data that cannot be read, or is not Shift-JIS: refused with its name, the other files still read.
        QTest::newRow("unreadable data file") << Prepare([](Run& r) {
            handOver(r);
            QVERIFY(QFile::setPermissions(r.data, QFileDevice::Permissions()));
        }) << During() << 1 << QStringList{u"データファイルを開けません"_s, u"sample-slips.csv"_s}
                                              << QStringList() << 0 << 0;
        QTest::newRow("unreadable file among others") << Prepare([](Run& r) {
            const QString other = r.dataDir + u"/a-unreadable.csv"_s;
            QVERIFY(QFile::copy(r.data, other));
            handOver(r);
            QVERIFY(QFile::setPermissions(other, QFileDevice::Permissions()));
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データファイルを開けません"_s, u"a-unreadable.csv"_s}
                                                      << QStringList{u"sample-slips.csv"_s} << 3 << 3;
        QTest::newRow("unreadable data folder") << Prepare([](Run& r) {
            handOver(r);
            QVERIFY(QFile::setPermissions(r.dataDir, QFileDevice::Permissions()));
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データフォルダの中を読めません"_s}
                                                << QStringList() << 0 << 0;
        QTest::newRow("UTF-8 with a byte-order mark")
            << data([] {
                   const QString text =
                       platform::text::fromCp932(testsupport::readBytes(samples() + u"data/sample-slips.csv"_s));
                   return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
               })
            << During() << 1
            << QStringList{u"Shift-JIS ではありません（UTF-8 の BOM があります）"_s, u"sample-slips.csv"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("invalid Shift-JIS") << data([lines] {
            QList<QByteArray> bad = lines;
            bad[2] = withFields(bad[2], {{24, QByteArray("\x82\xD4\x80\xFF")}});
            return csv(bad);
        }) << During() << 1 << QStringList{u"Shift-JIS ではありません（3 行目）"_s, u"sample-slips.csv"_s}
                                           << QStringList() << 0 << 0;
        QTest::newRow("a 200 MB line") << Prepare([lines](Run& r) {
            QFile file(r.data);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(lines[0] + "\r\n");
            const QByteArray block(1 << 20, 'x');
            for (int i = 0; i < 200; ++i)
                QCOMPARE(file.write(block), block.size());
            file.write("\r\n" + csv(lines.mid(1)));
        }) << During() << 1 << QStringList{u"データファイルの 2 行目が長すぎます"_s, u"sample-slips.csv"_s}
                                       << QStringList() << 0 << 0;

        // The print road: a job that did not come out, or could not start, is a slip not printed. A cause that every
        // later slip would meet as well is said once, and the run prints no further slip and says how many it did
        // not print.
        // The stop names the slip from which on nothing was printed, as the line of its cause names the slip.
        const QString notPrinted3 =
            u"印刷を中止しました。 印刷されなかった伝票は 3 件です。次の伝票から印刷していません。: "_s;
        const QString firstSlip = u"/data/sample-slips.csv の 1 件目の伝票（伝票番号 100001）\n"_s;
        QTest::newRow("PDF folder is a file")
            << Prepare([](Run& r) { testsupport::writeBytes(r.pdfFolder(), "not a folder"); }) << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: PDF フォルダを作れません（同じ名前のファイルがあります）: "_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("PDF folder is a dangling link")
            << Prepare([](Run& r) {
                   QVERIFY(QFile::link(r.root + u"/unmounted-share/PDF"_s, r.pdfFolder()));
                   handOver(r);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: PDF フォルダを作れません（リンク先がありません）: "_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("print server stopped")
            << onCupsQueue([this](Run& r) {
                   r.cupsServer = stoppedCupsd_.address();
                   r.paused = &stoppedCupsd_;
                   r.mostSeconds = 40;
                   stoppedCupsd_.pause();
               })
            << During() << 1
            << QStringList{u"プリンタ "_s + QString::fromLatin1(Queue) + u" の印刷サーバー "_s +
                               stoppedCupsd_.address() + u" が応答しません（5 秒待ちました）。"_s,
                           notPrinted3}
            << QStringList{u"情報がこのPCに存在しません"_s} << 0 << 0;
        QTest::newRow("print server down") << onCupsQueue([](Run& r) { r.cupsServer = deadServer(); }) << During() << 1
                                           << QStringList{u" に接続できません。"_s, notPrinted3}
                                           << QStringList{u"情報がこのPCに存在しません"_s, u"応答しません"_s} << 0 << 0;
        // No printer chosen for the pattern is said as that, and the print server is not asked for a printer of no
        // name (the server is down besides).
        QTest::newRow("no printer chosen, print server down") << Prepare([](Run& r) {
            const QString file = r.home + u"/DATA/DenpyouPrintInfo.VKT"_s;
            QByteArray bytes = testsupport::readBytes(file);
            const QByteArray pdf = "PDF" + QByteArray(QByteArray(Queue).size() - 3, ' ');
            QCOMPARE(bytes.count(pdf), 1);
            bytes.replace(pdf, QByteArray(pdf.size(), ' '));
            testsupport::writeBytes(file, bytes);
            r.cupsServer = deadServer();
            // The line names the slip that met it, as the stop's line does.
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                const QString line =
                    u"印刷に使用するプリンタが選択されていません。 印刷設定画面を開きプリンタを登録してください。: "_s +
                    run.data + u" の 1 件目の伝票（伝票番号 100001）\n"_s;
                QVERIFY2(outcome.errors.contains(line), qPrintable(outcome.errors));
            };
        }) << During() << 1 << QStringList{notPrinted3, firstSlip}
                                                              << QStringList{u"印刷サーバー"_s} << 0 << 0;
        QTest::newRow("temporary folder read-only")
            << onCupsQueue([](Run& r) {
                   QVERIFY(QFile::setPermissions(r.root + u"/user"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: 印刷用の一時ファイルを作れません（書き込みが許可されていません）"_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("full disk") << Prepare([](Run& r) {
            if (!testsupport::privateMountsEntered()) {
                r.cannotRun = u"a small file system needs the superuser"_s;
                return;
            }
            QVERIFY(QDir().mkpath(r.pdfFolder()));
            QVERIFY(testsupport::mountFullDisk(r.pdfFolder(), r.session.user, 0700));
            r.smallDisk = true;
        }) << During() << 1
                                   << QStringList{u"伝票を印刷できませんでした。"_s,
                                                  u"sample-slips.csv の 1 件目の伝票"_s,
                                                  u"ディスクの空き容量が足りません"_s, notPrinted3}
                                   << QStringList{u"2 件目の伝票"_s, u"3 件目の伝票"_s} << 0 << 0;
        // The kept layout written at the end cannot be synced: said as a failed save, and the run ends with 1.
        QTest::newRow("kept layout not synced at the end")
            << Prepare([](Run& r) { r.failingSync = "/.DefData.Lay.tmp-"; }) << During() << 1
            << QStringList{u"error: 登録に失敗しました。: "_s, u"DefData.Lay（装置の入出力エラーです）\n"_s}
            << QStringList() << 3 << 3;
        // The start-up writes the display settings back; that write fails (and so does the close's of the start kind):
        // each said with the file and the cause, none without.
        QTest::newRow("common settings not synced")
            << Prepare([](Run& r) { r.failingSync = "/.Common.VKT.tmp-"; }) << During() << 1
            << QStringList{u"error: 登録に失敗しました。: "_s, u"/home/Common.VKT（装置の入出力エラーです）\n"_s}
            << QStringList{u"登録に失敗しました。\n"_s} << 3 << 3;
        QTest::newRow("read-only program folder")
            << Prepare([](Run& r) {
                   handOver(r);
                   makeReadOnly(r.home);
               })
            << During() << 1
            << QStringList{u"登録に失敗しました。: "_s, u"/home/CommonV2_5.INI（書き込みが許可されていません）"_s}
            << QStringList{u"データのバージョンが違います。"_s} << 0 << 0;
        QTest::newRow("overflowing total quantity")
            << data([lines] {
                   QList<QByteArray> slips = lines;
                   slips[0] = withFields(slips[0], {{QuantityField, "600000"}, {PriceField, "1"}});
                   slips[1] = withFields(slips[1], {{QuantityField, "500000"}, {PriceField, "1"}});
                   return csv(slips);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票"_s,
                           u"「合計数量」の計算結果 1100000 が欄の桁数を超えています。"_s}
            << QStringList{u"2 件目"_s} << 2 << 2;
        QTest::newRow("line amount too wide")
            << data([lines] {
                   QList<QByteArray> slips = lines;
                   slips[2] = withFields(slips[2], {{QuantityField, "2000"}, {PriceField, "9999999"}});
                   return csv(slips);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 2 件目の伝票"_s,
                           u"1 行目の「金額」の計算結果 19999998000 が欄の桁数を超えています。"_s}
            << QStringList() << 2 << 2;

        // Fonts that cannot draw the slips' texts: no slip printed without its text. The program sees only the
        // fonts of a folder of the case's own (a fontconfig file naming it), as if no other were installed.
        const auto onlyFonts = [](const QStringList& files) {
            return Prepare([files](Run& r) {
                const QString config = testsupport::ownFontConfig(r.root + u"/own-fonts"_s, files);
                QVERIFY(!config.isEmpty());
                // Its cache is the program's to write.
                handOver(r);
                r.environment.insert(u"FONTCONFIG_FILE"_s, config);
            });
        };
        const QString notPrinted = u"伝票を印刷できませんでした。"_s;
        QTest::newRow("fonts: IPA Mincho")
            << onlyFonts({testsupport::IpaMinchoFile, testsupport::DejaVuSansFile}) << During() << 0 << QStringList()
            << QStringList{notPrinted, u"Fontconfig"_s} << 3 << 3;
        QTest::newRow("fonts: no Japanese font")
            << onlyFonts({testsupport::DejaVuSansFile}) << During() << 1
            << QStringList{notPrinted, u"sample-slips.csv の 1 件目の伝票"_s, u"sample-slips.csv の 3 件目の伝票"_s,
                           u"フォント「ＭＳ 明朝」（IPAMincho がないため DejaVu Sans で印刷）では文字「見」"
                           "（U+898B）を印刷できません。"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("fonts: none") << onlyFonts({}) << During() << 1
                                     << QStringList{notPrinted, u"sample-slips.csv の 1 件目の伝票"_s,
                                                    u"sample-slips.csv の 3 件目の伝票"_s,
                                                    u"フォント「ＭＳ 明朝」（IPAMincho もほかのフォントもこのPCに"
                                                    "ありません）では文字「見」（U+898B）を印刷できません。"_s}
                                     << QStringList() << 0 << 0;
        // Data that would print a wrong slip: a line whose quote is never closed refuses its slip (the others
        // print, their numbers in the file unchanged), a file another program appends to while it is read is
        // refused from where the growth would show, a file of which the layout makes no slip is named; the
        // calculation options of a layout outside their ranges refuse the layout.
        const auto sampleWith = [lines](int line, const QMap<int, QByteArray>& fields) {
            return Prepare([lines, line, fields](Run& r) {
                QList<QByteArray> changed = lines;
                changed[line] = withFields(changed[line], fields);
                testsupport::writeBytes(r.data, csv(changed));
                r.sampleSlips = {2, 3};
            });
        };
        const QString openQuote = u"データファイルの 1 行目で引用符（\"）が閉じていません。この行を含む 1 "
                                  u"件目の伝票（伝票番号 100001）は読み込みま"
                                  u"せん。"_s;
        QTest::newRow("a stray inch mark")
            << sampleWith(0, {{24, platform::text::toCp932(u"りんご5\""_s)}}) << During() << 1
            << QStringList{openQuote, u"sample-slips.csv"_s} << QStringList() << 2 << 2;
        QTest::newRow("a quote never closed")
            << sampleWith(0, {{1, platform::text::toCp932(u"\"見本百貨店"_s)}}) << During() << 1
            << QStringList{openQuote, u"sample-slips.csv"_s} << QStringList() << 2 << 2;
        QTest::newRow("no detail line after a refused slip")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[0] = withFields(changed[0], {{24, platform::text::toCp932(u"りんご5\""_s)}});
                   QMap<int, QByteArray> noDetail;
                   for (int field = 19; field <= 32; ++field)
                       noDetail.insert(field, QByteArray());
                   changed[5] = withFields(changed[5], noDetail);
                   testsupport::writeBytes(r.data, csv(changed));
                   r.sampleSlips = {2};
               })
            << During() << 1
            << QStringList{openQuote,
                           u"quillory: error: データファイルの 6 行目からの 3 件目の伝票（伝票番号 100003）は読み込み"
                           u"ません。明細行が入力されていません。: "_s}
            << QStringList() << 1 << 1;
        const auto appendedAtRead = [lines](int read) {
            return Prepare([lines, read](Run& r) {
                if (!asSuperuser()) {
                    r.cannotRun = u"holding the program's reads needs the superuser"_s;
                    return;
                }
                // A fourth slip whose line the first write ends in the middle of its quantity of 10.
                const QByteArray last = withFields(lines[0], {{SlipNoField, "100004"},
                                                              {24, platform::text::toCp932(u"メロン"_s)},
                                                              {QuantityField, "10"},
                                                              {PriceField, "120"}});
                const qsizetype cut = last.indexOf(",10,120,") + 2;
                testsupport::writeBytes(r.data, csv(lines) + last.left(cut));
                // Written before the run began and still since: the run takes it for whole, and only its reads
                // see it grow.
                QFile written(r.data);
                QVERIFY(written.open(QIODevice::ReadWrite));
                QVERIFY(
                    written.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
                r.appended = last.mid(cut) + "\r\n";
                const QString path = r.data;
                const QByteArray rest = r.appended;
                r.hold = std::make_shared<ReadHold>(path, read, [path, rest] {
                    QFile file(path);
                    if (file.open(QIODevice::Append))
                        file.write(rest);
                });
                if (!r.hold->ok())
                    r.cannotRun = u"fanotify permission events are not available"_s;
            });
        };
        // The program reads the file once to count its slips and once to build them, each time in one piece; the
        // rest of the line comes while the first or the second read waits, before the first slip is done.
        const QString changed = u"データファイルが読み込み中に変更されました。1 件目の伝票から後は読み込みません。"_s;
        QTest::newRow("appended between the count and the build")
            << appendedAtRead(1) << During() << 1 << QStringList{changed, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;
        QTest::newRow("appended while its slips are built")
            << appendedAtRead(2) << During() << 1 << QStringList{changed, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;
        QTest::newRow("cost rounding 3") << header([](Header& h) { h.CostRounding = 3; }) << During() << 1
                                         << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("standard slip number 2") << header([](Header& h) { h.StdDenpyouNo = 2; }) << During() << 1
                                                << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("slip-number check -1") << header([](Header& h) { h.DenpyouNoCheck = -1; }) << During() << 1
                                              << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("slip-number check 2") << header([](Header& h) { h.DenpyouNoCheck = 2; }) << During() << 1
                                             << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("no slip in the file")
            << header([](Header& h) { h.LayOutStyle = 1; }) << During() << 1
            << QStringList{u"データファイルに伝票が見つかりません。"_s, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;

        // Line ends mixed in one file (two exports joined, a line edited on another system): a lone LF ends a line as
        // CR LF and a lone CR do, and every slip prints with every line; a line break within a quoted field stays in
        // the field; an inch mark quotes nothing, and its line alone refuses its slip.
        const auto joined = [lines](const QList<QByteArray>& ends, const QList<int>& slips = {1, 2, 3}) {
            return Prepare([lines, ends, slips](Run& r) {
                QByteArray bytes;
                for (int i = 0; i < lines.size(); ++i)
                    bytes += lines[i] + ends[i];
                testsupport::writeBytes(r.data, bytes);
                r.sampleSlips = slips;
            });
        };
        QTest::newRow("CR LF lines, then LF lines") << joined({"\r\n", "\r\n", "\n", "\n", "\n", "\n"}) << During() << 0
                                                    << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("LF lines, then a CR LF line") << joined({"\n", "\n", "\n", "\n", "\n", "\r\n"}) << During() << 0
                                                     << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("LF, lone CR and CR LF lines") << joined({"\n", "\r", "\n", "\r\n", "\r", "\n"}) << During() << 0
                                                     << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("a quoted field holding a lone LF")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[3] = withFields(changed[3], {{1, platform::text::toCp932(u"\"見本\nスト\nア\""_s)}});
                   QByteArray bytes;
                   for (const QByteArray& line : changed)
                       bytes += line + '\n';
                   testsupport::writeBytes(r.data, bytes);
                   r.sampleSlips = {1, 2, 3};
                   // The slip's header is its first line's; the later line's other value is said (the slip prints).
               })
            << During() << 0
            << QStringList{u"「得意先」の値「見本\\nスト\\nア」は、同じ伝票の 3 行目の値「見本ストア」と異なります。"_s}
            << QStringList{u"読み込みません"_s} << 3 << 3;
        QTest::newRow("an inch mark among mixed line ends")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[2] = withFields(changed[2], {{24, platform::text::toCp932(u"ぶどう5\""_s)}});
                   testsupport::writeBytes(r.data, csv(changed.mid(0, 2)) + changed.mid(2).join('\n') + '\n');
                   r.sampleSlips = {1, 3};
               })
            << During() << 1
            << QStringList{u"データファイルの 3 行目で引用符（\"）が閉じていません。この行を含む 2 "
                           u"件目の伝票（伝票番号 100002）"
                           u"は読み込みません。"_s,
                           u"sample-slips.csv"_s}
            << QStringList() << 2 << 2;
        // A data folder without a data file is said as a file without a slip is, and ends the run with 1: a night's
        // folder that came empty is no night printed. So is one that holds only a folder.
        QTest::newRow("an empty data folder") << Prepare([](Run& r) {
            QVERIFY(QFile::remove(r.data));
            r.data = r.dataDir;
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                QCOMPARE(outcome.errors,
                         u"quillory: error: データフォルダにデータファイルがありません: "_s + run.dataDir + u'\n');
            };
        }) << During() << 1 << QStringList() << QStringList()
                                              << 0 << 0;
        QTest::newRow("a data folder of folders") << Prepare([](Run& r) {
            QVERIFY(QDir().mkpath(r.dataDir + u"/sub"_s));
            QVERIFY(QFile::rename(r.data, r.dataDir + u"/sub/sample-slips.csv"_s));
            handOver(r);
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データフォルダにデータファイルがありません: "_s}
                                                  << QStringList() << 0 << 0;
        // A file that the listing of a folder finds is read under the very name listed, blanks at its end included.
        QTest::newRow("a listed name that ends in a blank") << Prepare([](Run& r) {
            const QString named = r.dataDir + u"/sample slips.csv "_s;
            QVERIFY(QFile::rename(r.data, named));
            r.data = r.dataDir;
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList{u"データ"_s}
                                                            << 3 << 3;

        // The end asked for while printing: the slip being printed comes out whole, then the run ends.
        // The stop says how many slips it printed and the first it did not print, for whoever prints the rest.
        const auto manySlipsStopped = [](int slips) {
            return [slips](Run& r) {
                testsupport::writeBytes(r.data, manySlips(slips));
                r.afterwards = [](const Run& run, const Outcome& outcome) {
                    const qsizetype printed = pdfFiles(run.pdfFolder()).size();
                    const QString line =
                        u"を受けたため、処理を中止しました。印刷した伝票は %1 件です。"_s.arg(printed) +
                        u"次の伝票から印刷していません: "_s + run.data + u" の %1 件目の伝票\n"_s.arg(printed + 1);
                    QVERIFY2(outcome.errors.contains(line), qPrintable(line + u"\n"_s + outcome.errors));
                };
            };
        };
        QTest::newRow("SIGTERM while printing")
            << Prepare(manySlipsStopped(300)) << signalAfterFirstPdf(SIGTERM) << 1
            << QStringList{u"終了の要求（シグナル 15）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGINT while printing")
            << Prepare(manySlipsStopped(300)) << signalAfterFirstPdf(SIGINT) << 1
            << QStringList{u"終了の要求（シグナル 2）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGKILL while printing") << data([] { return manySlips(300); }) << signalAfterFirstPdf(SIGKILL)
                                                << -1 << QStringList() << QStringList() << 1 << 299;

        // The stop signals are caught from the program's first statement, SIGHUP as SIGTERM (unless the starter
        // ignores it, as nohup does); the lock of the single running copy is a file of the program folder that
        // must be a regular file this user may open, else the run is refused before it touches anything.
        const QString unusableLock = u"二重起動を確認するファイルを使用できないため終了します（"_s;
        QTest::newRow("SIGHUP while printing") << Prepare(manySlipsStopped(300)) << signalAfterFirstPdf(SIGHUP) << 1
                                               << QStringList{stoppedBy(SIGHUP)} << QStringList() << 1 << 299;
        QTest::newRow("SIGTERM at the start")
            << data([] { return manySlips(300); }) << signalAtStart(SIGTERM) << 1
            << QStringList{stoppedBy(SIGTERM) + u"印刷した伝票は 0 件です。次の伝票から印刷していません: "_s,
                           u"/data/sample-slips.csv の 1 件目の伝票\n"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("SIGHUP at the start") << data([] { return manySlips(300); }) << signalAtStart(SIGHUP) << 1
                                             << QStringList{stoppedBy(SIGHUP)} << QStringList() << 0 << 0;
        QTest::newRow("SIGINT at the start") << data([] { return manySlips(300); }) << signalAtStart(SIGINT) << 1
                                             << QStringList{stoppedBy(SIGINT)} << QStringList() << 0 << 0;
        QTest::newRow("SIGHUP ignored by the starter") << Prepare([](Run& r) {
            r.session.hangUpIgnored = true;
            testsupport::writeBytes(r.data, manySlips(50));
        }) << signalAfterFirstPdf(SIGHUP) << 0 << QStringList()
                                                       << QStringList{u"シグナル"_s} << 50 << 50;
        // A logger that died: its pipe's reader gone, what the run says is lost, and the run goes on (here one line
        // of Qt's own, for the missing runtime folder). The user's process limit reached: the font configuration
        // loads on the program's own thread, and the run prints all the same.
        QTest::newRow("standard error without its reader") << Prepare([](Run& r) {
            r.session.runtimeFolder = false;
            r.session.inChild = [] {
                int ends[2];
                if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], STDERR_FILENO) < 0)
                    ::_exit(125);
                ::close(ends[1]);
            };
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList()
                                                           << 3 << 3;
        QTest::newRow("process limit at its floor") << Prepare([](Run& r) {
            r.session.inChild = [] {
                const rlimit none{0, 0};
                if (::setrlimit(RLIMIT_NPROC, &none) != 0)
                    ::_exit(125);
            };
            // The leak check of the sanitized tree runs in a thread of its own at exit, which this limit forbids.
            r.environment.insert(u"ASAN_OPTIONS"_s,
                                 testsupport::withoutLeakCheck(qEnvironmentVariable("ASAN_OPTIONS")));
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList{u"terminate"_s}
                                                    << 3 << 3;
        // More slips in one file than a buffer of every slip read could hold (it would pass 2 GB, out of memory as in
        // the 32-bit process): the batch run takes no such buffer, it prints each slip as it is read and keeps none
        // once printed. Its count of the file's slips done, it prints at once, and a stop after its first slips ends
        // it as any stop does. That its memory does not grow with the slips it reads is bench_read_stream's to
        // measure.
        QTest::newRow("more slips than a buffer of read slips holds")
            << Prepare(manySlipsStopped(400000)) << signalAfterFirstPdf(SIGTERM) << 1 << QStringList{stoppedBy(SIGTERM)}
            << QStringList{u"Out of memory"_s} << 1 << 399999;
        QTest::newRow("read-only program folder without its lock file")
            << Prepare([](Run& r) {
                   QVERIFY(QFile::remove(r.home + u"/.quillory.lock"_s));
                   handOver(r);
                   makeReadOnly(r.home);
               })
            << During() << 1
            << QStringList{unusableLock + u"アクセスが許可されていません）: "_s, u"/home/.quillory.lock"_s}
            << QStringList{u"登録に失敗しました。"_s} << 0 << 0;
        QTest::newRow("lock file another user may not read") << Prepare([](Run& r) {
            if (!asSuperuser()) {
                r.cannotRun = u"another user's file needs the superuser"_s;
                return;
            }
            const QByteArray lock = QFile::encodeName(r.home + u"/.quillory.lock"_s);
            QVERIFY(::chown(lock.constData(), 0, 0) == 0 && ::chmod(lock.constData(), 0600) == 0);
        }) << During() << 1 << QStringList{unusableLock + u"アクセスが許可されていません）: "_s}
                                                             << QStringList() << 0 << 0;
        QTest::newRow("lock file is a link") << Prepare([](Run& r) {
            QVERIFY(QFile::remove(r.home + u"/.quillory.lock"_s));
            QVERIFY(QFile::link(r.home + u"/DATA/KANRI.VKT"_s, r.home + u"/.quillory.lock"_s));
            handOver(r);
        }) << During() << 1 << QStringList{unusableLock + u"シンボリックリンクです）: "_s}
                                             << QStringList() << 0 << 0;
        // The program folder itself. A first run on a nearly full disk ends with the file and the cause, and no
        // later start takes its half-made set: one still without room says so again, the first with room makes the
        // set a clean first run makes. A QUILLORY_HOME that names no folder gets none made there by the batch run;
        // an empty folder gets its first run. Names with control characters reach standard error escaped.
        const QString firstRunFailed = u"登録に失敗しました。"_s;
        const QString diskFull = u"ディスクの空き容量が足りません"_s;
        QTest::newRow("first run on a full disk") << Prepare([=](Run& r) {
            if (!testsupport::privateMountsEntered()) {
                r.cannotRun = u"a small file system needs the superuser"_s;
                return;
            }
            // Room for the management file and the item definitions, not for the print positions after them.
            QVERIFY(testsupport::mountSmallDisk(r.home, 256 * 1024));
            r.smallHome = true;
            r.makesDataSet = true;
            r.afterwards = [=](const Run& run, const Outcome& first) {
                const QString mark = run.home + u"/DATA/.first-run-incomplete"_s;
                QVERIFY2(first.errors.contains(u": "_s + run.home + u"/DATA/"_s), qPrintable(first.errors));
                QVERIFY(QFileInfo::exists(mark));
                const Outcome again = runBatch(run);
                QCOMPARE(again.status, 1);
                QVERIFY2(again.errors.contains(firstRunFailed) && again.errors.contains(diskFull),
                         qPrintable(again.errors));
                QVERIFY(QFileInfo::exists(mark));

                QVERIFY(testsupport::resizeSmallDisk(run.home, 64 << 20));
                const Outcome withRoom = runBatch(run);
                Run clean = run;
                clean.home = run.root + u"/clean-home"_s;
                QVERIFY(QDir().mkpath(clean.home));
                handOver(clean);
                const Outcome cleanRun = runBatch(clean);
                QCOMPARE(withRoom.status, cleanRun.status);
                QCOMPARE(QString(withRoom.errors).replace(run.home, u"HOME"_s),
                         QString(cleanRun.errors).replace(clean.home, u"HOME"_s));
                QVERIFY(!QFileInfo::exists(mark));
                const Files made = listing(run.home + u"/DATA"_s);
                QCOMPARE(made.size(), 52);
                QCOMPARE(made, listing(clean.home + u"/DATA"_s));
                QCOMPARE(listing(run.home + u"/Data2"_s), listing(clean.home + u"/Data2"_s));
            };
        }) << During() << 1 << QStringList{firstRunFailed, diskFull}
                                                  << QStringList{u"明細行が入力されていません。"_s} << 0 << 0;
        QTest::newRow("QUILLORY_HOME missing") << Prepare([](Run& r) {
            r.home = r.root + u"/no-such-home"_s;
            r.makesDataSet = true;
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                QCOMPARE(outcome.errors, u"quillory: error: プログラムフォルダが見つかりません: "_s + run.home + u'\n');
                QVERIFY(!QFileInfo::exists(run.home));
            };
        }) << During() << 1 << QStringList() << QStringList()
                                               << 0 << 0;
        QTest::newRow("empty program folder") << Prepare([](Run& r) {
            r.home = r.root + u"/empty-home"_s;
            QVERIFY(QDir().mkpath(r.home));
            handOver(r);
            r.makesDataSet = true;
            r.afterwards = [](const Run& run, const Outcome&) {
                const Files made = listing(run.home + u"/DATA"_s);
                QCOMPARE(made.size(), 52);
                QVERIFY(made.contains(u"KANRI.VKT"_s));
                QCOMPARE(listing(run.home + u"/Data2"_s).size(), 3);
            };
        }) << During() << 1 << QStringList() << QStringList{firstRunFailed}
                                              << 0 << 0;
        QTest::newRow("control characters in names") << Prepare([](Run& r) {
            testsupport::writeBytes(r.dataDir + u"/bad\x1b[2J\nname.csv"_s, "\xEF\xBB\xBFx,y\r\n");
            QVERIFY(QFile::link(r.data, r.dataDir + u"/link\x1b]0;owned\x07\rx.csv"_s));
            handOver(r);
            r.data = r.dataDir;
            r.afterwards = [](const Run&, const Outcome& outcome) {
                // Every line is one of the program's own, and nothing in it acts on a terminal.
                for (const QString& line : outcome.errors.split(u'\n', Qt::SkipEmptyParts))
                    QVERIFY2(line.startsWith(u"quillory: "_s), qPrintable(line));
                for (const QChar c : outcome.errors)
                    QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f), qPrintable(outcome.errors));
            };
        }) << During() << 1 << QStringList{u"/bad\\x1b[2J\\nname.csv"_s, u"/link\\x1b]0;owned\\x07\\rx.csv"_s}
                                                     << QStringList() << 3 << 3;
    }

    void faults() { cases_.check(sampleSlipTexts_); }

    void stopWhileWaitingInAnOpen_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    // A stop while the run waits in an open that the signal does not end: here the kernel holds the open of the layout
    // file (fanotify), as it may hold a FIFO's or a share's that does not answer. The run ends all the same within
    // seconds, while the open is still held, saying that it was stopped where it stood and what it printed (nothing),
    // with status 1; its lock goes with it.
    void stopWhileWaitingInAnOpen() {
        QFETCH(int, signal);
        if (!asSuperuser())
            QSKIP("holding another process's open needs the superuser");
        Run run = folders_.newRun();
        // The layout alone in a folder whose opens are held.
        const QString layouts = run.root + u"/layouts"_s;
        QVERIFY(QDir().mkpath(layouts));
        QVERIFY(QFile::rename(run.layout, layouts + u"/e-format.DLF"_s));
        run.layout = layouts + u"/e-format.DLF"_s;
        CaseFolders::handOver(run);
        testsupport::SignalWhileOpenHeld stop(layouts, signal);
        if (!stop.ok())
            QSKIP("fanotify permission events are not available");
        const Outcome outcome = runBatch(run, [&](const Run&, qint64 started) { stop.target(started); });
        // The hold lets the open go once it has seen the end.
        QTRY_VERIFY_WITH_TIMEOUT(stop.acted(), 30000);
        QVERIFY(stop.endedWhileHeld());
        QCOMPARE(outcome.status, 1);
        QVERIFY2(
            outcome.errors.contains(u"quillory: error: 終了の要求（シグナル %1）を受けてから 10 秒たっても処理が"_s
                                    u"終わらないため、その場で終了しました。印刷した伝票は 0 件です。\n"_s.arg(signal)),
            qPrintable(outcome.errors));
        QCOMPARE(pdfFiles(run.pdfFolder()), QStringList());
        QVERIFY(!testsupport::isLockHeld(run.home + u"/.quillory.lock"_s));
        CaseFolders::cleanUp(run);
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestBatchFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_batch_faults.moc"

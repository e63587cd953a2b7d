// A sender that paused longer than the read's watch and went on while the run printed: the file held whole slips when
// the program counted it, and the rest came while its last slip printed (more slips; under a layout whose slips end
// only where the next begins, the rest of that slip at a line end; a whole new file renamed over its name). The batch
// run, as the built program, and the window's 読込印刷 look at the file once more when they are done with it: the
// change is said by name, with the slips counted and how many printed and, where the last slip printed and has no end
// of its own in the data, that it may have printed in part; the batch run ends with status 1, never 0, and the window
// says it in a box. The sender writes while the program holds the print of the last slip: for the batch run the
// kernel holds the program's open of its PDF (fanotify, as the superuser), for the window the recording printer ends
// the slip's job. A file cut short while the batch run counts its slips is said as changed while it was read too.
#include "dataimport/batch_cases.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/shown_window.h"
#include "support/permission_hold.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace batchcases;
namespace dlg = platform::dialogs;

namespace {

// How the rest comes: appended to the file the sender holds open, or a whole new file renamed over its name.
enum class Sent { Appended, RenamedOver };

// What the read says of a file changed after its count: the last slip counted and their count, how many printed, and
// whether the last slip may go on in what came.
QString changedAfterCount(const QString& lastSlip, int counted, int printed, bool mayGoOn) {
    return u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた伝票は %1まで"_s
           u"の %2 件で、そのうち印刷したのは %3 件です。その後に書き込まれた分は読み込んでいません。"_s.arg(lastSlip)
               .arg(counted)
               .arg(printed) +
           (mayGoOn ? u"書き込まれた分が %1の続きであれば、その伝票は一部だけ印刷されています。"_s.arg(lastSlip)
                    : QString());
}

// The sender's rest, as `sent` says, into the file at `path`.
bool send(const QString& path, const QByteArray& whole, const QByteArray& rest, Sent sent) {
    if (sent == Sent::Appended) {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(rest) == rest.size() && file.flush();
    }
    const QString next = path + u".next"_s;
    QFile file(next);
    if (!file.open(QIODevice::WriteOnly) || file.write(whole + rest) != whole.size() + rest.size() || !file.flush())
        return false;
    file.close();
    return ::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) == 0;
}

// A printer whose first job, once ended, lets the test act: the slip has printed and the read has not yet looked
// at its file again.
class PrintedThen : public platform::printer::RecordingPrinter {
public:
    std::function<void()> afterFirstJob;

protected:
    void backendEndJob() override {
        RecordingPrinter::backendEndJob();
        if (afterFirstJob)
            std::exchange(afterFirstJob, nullptr)();
    }
};

// The window's 読込印刷 of the data file `data`, answered Yes: the messages it exclaimed.
QStringList readAndPrintSaying(slipwindow::Form1& f, const QString& data) {
    dlg::clearShownMessages();
    dlg::queueFileAnswer(data);
    dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
    f.Command3(0).userClick();           // 読込印刷
    QStringList exclaimed;
    for (const dlg::MessageRecord& message : dlg::shownMessages()) {
        if (message.icon == int(dlg::vbExclamation))
            exclaimed << message.text;
    }
    return exclaimed;
}

} // namespace

Q_DECLARE_METATYPE(Sent)

class TestChangedAfterCount : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    startedwindow::ProgramHome home_;
    PrintedThen* printer_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        platform::ui::qt::Views::install();
        auto printer = std::make_unique<PrintedThen>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { startedwindow::dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() {
        // A row that failed before its print leaves no sender behind for the next.
        printer_->afterFirstJob = nullptr;
        home_.drop();
    }

    void changedWhileTheLastSlipPrints_data() {
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QByteArray>("counted"); // the file as the program counts it
        QTest::addColumn<QByteArray>("rest");    // what the sender writes while the last slip prints
        QTest::addColumn<Sent>("sent");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QList<Page>>("printed");
        QTest::addColumn<bool>("window"); // the window's 読込印刷 of the same file too

        const CaseLayout sample;
        const QList<Page>& pages = samplePages();
        const QString first = u"1 件目の伝票（伝票番号 100001）"_s;
        QTest::newRow("slips 100002 and 100003 appended while 100001 prints")
            << sample << sampleLinesOf({0, 1}) << sampleLinesOf({2, 3, 4, 5}) << Sent::Appended
            << changedAfterCount(first, 1, 1, true) << QList<Page>{pages[0]} << true;
        // A pause at a line end inside a slip told by its number: the slip printed with its first line only.
        QTest::newRow("the rest of slip 100001 at a line end")
            << sample << sampleLinesOf({0}) << sampleLinesOf({1}) << Sent::Appended
            << changedAfterCount(first, 1, 1, true) << QList<Page>{{u"100001"_s, u"りんご101201200"_s}} << true;
        QTest::newRow("a whole file renamed over its name")
            << sample << sampleLinesOf({0, 1}) << sampleLinesOf({2, 3, 4, 5}) << Sent::RenamedOver
            << changedAfterCount(first, 1, 1, true) << QList<Page>{pages[0]} << false;

        // Marked records: a slip that ends with its footer is whole, whatever comes after it; without footers the
        // slip may go on in what came.
        CaseLayout marks;
        marks.kind = CaseLayout::Csv;
        const QByteArray slip = csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80)});
        QTest::newRow("a marked slip with its footer, then another")
            << marks << slip + csv({fd(u"午前着"_s, "", "")})
            << csv({hd(u"100003"_s), md(u"いちご"_s, 2, 600), fd(u"午後着"_s, "", "")}) << Sent::Appended
            << changedAfterCount(first, 1, 1, false)
            << QList<Page>{{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s, u"午前着"_s}} << true;
        CaseLayout noFooter = marks;
        noFooter.footer = false;
        QTest::newRow("a marked slip without footers, then a detail")
            << noFooter << slip << csv({md(u"いちご"_s, 2, 600)}) << Sent::Appended
            << changedAfterCount(first, 1, 1, true)
            << QList<Page>{{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s}} << false;
        CaseLayout fixed;
        fixed.kind = CaseLayout::Fixed;
        const fixedrecords::Records r{fixed.fixed};
        QTest::newRow("fixed-length records with footers, then another slip")
            << fixed
            << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) + r.footer(u"午前着"_s)
            << r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000) + r.footer(u"午後着"_s)
            << Sent::Appended << changedAfterCount(u"1 件目の伝票（伝票番号 1000001）"_s, 1, 1, false)
            << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s}} << false;
    }

    // The batch run: the rest comes while the program opens the PDF of the file's last slip.
    void changedWhileTheLastSlipPrints() {
        QFETCH(CaseLayout, layout);
        QFETCH(QByteArray, counted);
        QFETCH(QByteArray, rest);
        QFETCH(Sent, sent);
        QFETCH(QString, said);
        QFETCH(QList<Page>, printed);
        QFETCH(bool, window);
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data =
            folder + u"/data/"_s + (layout.kind == CaseLayout::Fixed ? u"slips.dat"_s : u"slips.csv"_s);
        testsupport::writeBytes(data, counted);
        // Its sender paused long ago: the read's watch takes it at once.
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        const QString pdf = folder + u"/home/PDF"_s;
        QVERIFY(QDir().mkpath(pdf));
        QVERIFY(::chmod(QFile::encodeName(pdf).constData(), 0700) == 0);
        bool sentOk = false;
        testsupport::PermissionHold hold(pdf, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, 1,
                                         [&] { sentOk = send(data, counted, rest, sent); });
        if (!hold.ok())
            QSKIP("fanotify permission events are not available (they need the superuser)");
        QString layoutPath = samples() + u"e-format.DLF"_s;
        if (layout.kind != CaseLayout::Sample) {
            layoutPath = folder + u"/case.DLF"_s;
            testsupport::writeBytes(layoutPath, layout.kind == CaseLayout::Csv
                                                    ? csvLayoutFile(layout)
                                                    : fixedrecords::layoutFile(layout.fixed));
        }
        CaseRun run;
        run.home = folder + u"/home"_s;
        run.paths << data;
        run.outcome = batchRun(run.home, layoutPath, data);
        QVERIFY(hold.acted());
        QVERIFY(sentOk);
        QCOMPARE(testsupport::readBytes(data), counted + rest);
        verifyCase(run, {u"error: "_s + said}, printed);
        if (QTest::currentTestFailed() || !window)
            return;

        // The window's 読込印刷 of the file as the program counted it, the rest sent once its last slip has printed.
        testsupport::writeBytes(data, counted);
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        slipwindow::Form1& f = startedwindow::startShown(*printer_);
        if (layout.kind != CaseLayout::Sample) {
            dlg::queueFileAnswer(layoutPath);
            f.MENU_DATALREAD.userClick();
        }
        sentOk = false;
        printer_->afterFirstJob = [&] { sentOk = send(data, counted, rest, sent); };
        const QStringList exclaimed = readAndPrintSaying(f, data);
        QVERIFY(sentOk);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(exclaimed, QStringList{said + u"\r\n"_s + data});
    }

    void cutWhileCounted_data() {
        QTest::addColumn<int>("kept");        // the bytes of the file the sender leaves
        QTest::addColumn<QString>("notSaid"); // what the count would make of what it finds then
        // The sample's first line begins with a comma, then the first of 見本百貨店's two bytes.
        QTest::newRow("cut to nothing") << 0 << u"データファイルに伝票が見つかりません。"_s;
        QTest::newRow("cut inside a double-byte character") << 2 << u"Shift-JIS ではありません"_s;
    }

    // The sender cuts the file short while the batch run's count reads it (the kernel holds the program's first read of
    // the file): what the count finds then (no slip where the file's bytes were, a character cut in two) is the
    // change, and is said as a file changed while it was read; nothing prints, status 1.
    void cutWhileCounted() {
        QFETCH(int, kept);
        QFETCH(QString, notSaid);
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/slips.csv"_s;
        testsupport::writeBytes(data, sampleLinesOf({0, 1, 2, 3, 4, 5}));
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        testsupport::PermissionHold hold(data, FAN_ACCESS_PERM, 1, [&] { QFile::resize(data, kept); });
        if (!hold.ok())
            QSKIP("fanotify permission events are not available (they need the superuser)");
        CaseRun run;
        run.home = folder + u"/home"_s;
        run.paths << data;
        run.outcome = batchRun(run.home, samples() + u"e-format.DLF"_s, data);
        QVERIFY(hold.acted());
        QCOMPARE(QFileInfo(data).size(), qint64(kept));
        QVERIFY2(!run.outcome.errors.contains(notSaid), qPrintable(run.outcome.errors));
        verifyCase(run, {u"error: データファイルが読み込み中に変更されました。1 件目の伝票から後は読み込みません。"_s},
                   {});
    }

    // The window's 読込印刷 stopped after the file's first slip, the file changed meanwhile: its last slip never
    // printed, so nothing of it can have printed in part.
    void stoppedBeforeTheLastSlip() {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/slips.csv"_s;
        const QByteArray counted = sampleLinesOf({0, 1, 2, 3, 4});
        testsupport::writeBytes(data, counted);
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        slipwindow::Form1& f = startedwindow::startShown(*printer_);
        bool sentOk = false;
        printer_->afterFirstJob = [&] {
            sentOk = send(data, counted, sampleLinesOf({5}), Sent::Appended);
            f.ReadStopRequest = true;
        };
        const QStringList exclaimed = readAndPrintSaying(f, data);
        QVERIFY(sentOk);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QVERIFY2(
            exclaimed.contains(changedAfterCount(u"2 件目の伝票（伝票番号 100002）"_s, 2, 1, false) + u"\r\n"_s + data),
            qPrintable(exclaimed.join(u"\n---\n"_s)));
    }
};

QTEST_MAIN(TestChangedAfterCount)
#include "test_changed_after_count.moc"

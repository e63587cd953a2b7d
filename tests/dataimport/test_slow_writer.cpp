// A data file that another program is still writing, a line every 50 ms (each line in two writes, so that the file
// ends inside a line half the time), as the batch run and the window's read (読込, 読込印刷) reach it: nothing in the
// file tells that its last line is cut, so the read watches the file, and no slip is printed or kept from it, short or
// with a cut value; each road says that the file is still being written. The batch run is the built program, as a
// child process on a copy of the prepared sample folder; the window is started in this process, printing to the
// recording printer.
#include "batch_slips.h"
#include "datafiles/read_texts.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/settle.h"
#include "platform/printer/recording_printer.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/started_window.h"
#include "support/slow_writer.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace batchslips;
namespace dlg = platform::dialogs;

namespace {

enum Command { ReadPrint = 0, Read = 4 };

// Slips of one line each, the sample's first line under slip numbers of their own.
QList<QByteArray> oneLineSlips(int count) {
    const QByteArray first = sampleLines().first();
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << withFields(first, {{SlipNoField, QByteArray::number(200000 + i)}}) + "\r\n";
    return lines;
}

// Long enough to be written still when any run reaches it; the writer is stopped at the end of each case.
constexpr int kSlips = 4000;

// How the read refuses the file.
QString stillWritten() {
    return datafiles::texts::stillBeingWritten(platform::io::SettleTimeMs);
}

} // namespace

class TestSlowWriter : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    startedwindow::ProgramHome windowHome_;
    platform::printer::RecordingPrinter* printer_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        auto printer = std::make_unique<platform::printer::RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    // The batch run: the file is refused as still being written, status 1, and nothing is printed.
    void batchRun() {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString data = folder + u"/data/orders.csv"_s;
        testsupport::SlowWriter writer(data, oneLineSlips(kSlips));
        QVERIFY(writer.started());
        QThread::msleep(200);
        const BatchRun run = batchslips::batchRun(folder + u"/home"_s, samples() + u"e-format.DLF"_s, data);
        writer.stop();
        QVERIFY2(run.status == 1, qPrintable(u"exit status %1\n"_s.arg(run.status) + run.errors));
        QVERIFY2(run.errors.contains(stillWritten()) && run.errors.contains(data), qPrintable(run.errors));
        QCOMPARE(pdfFiles(folder + u"/home/PDF"_s), QStringList());
    }

    // The window's read and its read and print: the file is refused in a message naming it, no slip is kept and
    // none printed.
    void windowRead_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("読込") << int(Read);
        QTest::newRow("読込印刷") << int(ReadPrint);
    }
    void windowRead() {
        QFETCH(int, command);
        windowHome_.make();
        QDir(windowHome_.path()).removeRecursively();
        testsupport::copyTree(preparedHome_, windowHome_.path());
        slipwindow::Form1& f = startedwindow::start();
        printer_->clearRecord();
        const QString data = root_.filePath(u"window-orders-%1.csv"_s.arg(++cases_));
        testsupport::SlowWriter writer(data, oneLineSlips(kSlips));
        QVERIFY(writer.started());
        QThread::msleep(200);
        dlg::clearShownMessages();
        dlg::queueFileAnswer(data);
        if (command == ReadPrint)
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
        f.Command3(command).userClick();
        writer.stop();
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QVERIFY(!shown.isEmpty());
        const dlg::MessageRecord& said = shown.last();
        QCOMPARE(said.text, stillWritten() + u"\r\n"_s + data);
        QCOMPARE(said.icon, int(dlg::vbExclamation));
        QCOMPARE(slipmodel::state().ReadSlipCount, 0);
        QCOMPARE(printer_->finishedJobs().size(), 0);
        windowHome_.drop();
    }
};

QTEST_MAIN(TestSlowWriter)
#include "test_slow_writer.moc"

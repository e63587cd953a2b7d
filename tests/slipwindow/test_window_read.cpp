// Long reads and print runs in the started window on screen (offscreen views), at the window's own pace: the stop
// button of the progress box, clicked through the window while the read counts the slips of a large file, or while it
// builds them, ends the read within a second; a range print repaints the window while it runs, the page box naming
// the slip about to print; the slip count beside the page box shows six digits on one line at every display size
// (screenshots of the top bar go to the build folder).
#include "dataimport/read/import_driver.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_select_print.h"
#include "shown_window.h"
#include "support/message_shots.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <variant>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

enum Command { Read = 4, RangePrint = 5 };

// The progress text the box shows now (empty when none).
QString progressText(Form1& f) {
    QString shown;
    for (const ui::DrawOp& op : f.Picture1.drawing()) {
        if (const auto* text = std::get_if<ui::DrawText>(&op))
            shown = text->text;
    }
    return shown;
}

// Notes the text of a line edit each time it is painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLineEdit* edit, std::function<void(const QString&)> painted)
        : edit_(edit)
        , painted_(std::move(painted)) {
        edit_->installEventFilter(this);
    }
    ~PaintWatch() override { edit_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::Paint)
            painted_(edit_->text());
        return false;
    }

private:
    QLineEdit* edit_;
    std::function<void(const QString&)> painted_;
};

} // namespace

class TestWindowRead : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    Form1& startShown() { return startedwindow::startShown(*printer_); }

    // A CSV file of `slips` one-line slips of the sample's first line, each with its own slip number.
    QString manySlips(int slips) {
        const QList<QByteArray> lines =
            testsupport::readBytes(sample(QStringLiteral("data/sample-slips.csv"))).split('\n');
        QList<QByteArray> fields = lines.first().trimmed().split(',');
        if (fields.size() <= 18)
            qFatal("the sample's first line has no slip number");
        QByteArray bytes;
        bytes.reserve(qsizetype(slips) * (lines.first().size() + 8));
        for (int n = 1; n <= slips; ++n) {
            fields[18] = QByteArray::number(1000000 + n);
            bytes += fields.join(',') + "\r\n";
        }
        const QString path = home_.filePath(QStringLiteral("many.csv"));
        testsupport::writeBytes(path, bytes);
        return path;
    }

private slots:
    void initTestCase() { printer_ = useScreenAndPrinter(); }

    void cleanupTestCase() { dropScreenAndPrinter(); }

    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    // The stop button clicked on screen while the read counts the slips of a large file: the read ends within a
    // second of the click and reads nothing; clicked while it builds them: it ends within a second of the click,
    // keeping the slips built. Either way a box says how many slips the read kept and, stopped inside the file's
    // slips, how far into the file it came (screenshots in the build folder).
    void stopButtonEndsALargeRead_data() {
        QTest::addColumn<bool>("counting");
        QTest::newRow("while counting") << true;
        QTest::newRow("while building the slips") << false;
    }
    void stopButtonEndsALargeRead() {
        QFETCH(bool, counting);
        constexpr int kSlips = 60000;
        const QString data = manySlips(kSlips);
        Form1& f = startShown();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        QElapsedTimer sinceClick;
        QString clickedAt;
        qint64 readEndedAt = -1;
        std::shared_ptr<testsupport::MessageShot> shot;
        QTimer clicker;
        clicker.setInterval(0);
        QTimer endWatch;
        endWatch.setInterval(0);
        connect(&endWatch, &QTimer::timeout, [&] {
            if (dataimport::isReadRunning())
                return;
            endWatch.stop();
            readEndedAt = sinceClick.elapsed();
        });
        connect(&clicker, &QTimer::timeout, [&] {
            const QString progress = progressText(f);
            if (!dataimport::isReadRunning() || progress.isEmpty() || progress.contains(u'/') == counting)
                return;
            auto* button = qobject_cast<QPushButton*>(viewOf(f).widgetOf(f.Cmd_Stop));
            QVERIFY(button != nullptr && button->isVisible());
            clicker.stop();
            clickedAt = progress;
            shot = testsupport::shootNextMessageBox(counting ? QStringLiteral("read-stopped-while-counting.png")
                                                             : QStringLiteral("read-stopped-while-building.png"));
            sinceClick.start();
            endWatch.start();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        clicker.start();
        dlg::queueFileAnswer(data);
        f.Command3(Read).userClick();
        clicker.stop();
        endWatch.stop();
        // A read that ended without a turn of the message loop after it (no box): the command's own end.
        if (readEndedAt < 0 && sinceClick.isValid())
            readEndedAt = sinceClick.elapsed();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QVERIFY2(!clickedAt.isEmpty(), "the read never showed the progress wanted");
        QVERIFY(f.ReadStopRequest);
        QVERIFY2(readEndedAt >= 0 && readEndedAt < 1000,
                 qPrintable(QStringLiteral("%1 ms after the click at %2").arg(readEndedAt).arg(clickedAt)));
        const qint32 read = slipmodel::state().ReadSlipCount;
        QString said = QStringLiteral("読み込みを中止しました。\r\n読み込んだ伝票は %1 件です。").arg(read);
        if (counting) {
            QCOMPARE(read, 0);
            QVERIFY(!f.Command3(RangePrint).enabled());
        } else {
            QVERIFY2(read > 0 && read < kSlips, qPrintable(QString::number(read)));
            QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/%1").arg(read));
            said += QStringLiteral("\r\n次のファイルは %1 件中 %2 件目まで読み込みました。\r\n%3")
                        .arg(kSlips)
                        .arg(read)
                        .arg(data);
        }
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, said);
        QCOMPARE(shown.first().icon, int(dlg::vbInformation));
        QVERIFY(shown.first().onScreen);
        QVERIFY(shot && shot->saved);
        QVERIFY(!f.Picture1.visible());
    }

    // A data file without a single slip, read on screen: the box names the file (screenshot in the build folder).
    void fileWithoutSlipsOnScreen() {
        Form1& f = startShown();
        const QString empty = home_.filePath(QStringLiteral("受信データ 空.csv"));
        testsupport::writeBytes(empty, QByteArray("\r\n\r\n"));
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        const auto shot = testsupport::shootNextMessageBox(QStringLiteral("read-file-without-slips.png"));
        dlg::queueFileAnswer(empty);
        f.Command3(Read).userClick();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QVERIFY(shot->saved);
        QCOMPARE(shot->text, QStringLiteral("データファイルに伝票が見つかりません。\n") + empty);
        QCOMPARE(slipmodel::state().ReadSlipCount, 0);
    }

    // A read that cannot go on (its buffer of slips would pass 2 GB, out of memory as in the 32-bit process) says
    // so on screen, with the cause, as the batch run's line does (screenshot in the build folder).
    void readThatCannotGoOnIsSaid() {
        const QString data = manySlips(400000);
        Form1& f = startShown();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        const auto shot = testsupport::shootNextMessageBox(QStringLiteral("read-cannot-go-on.png"));
        dlg::queueFileAnswer(data);
        f.Command3(Read).userClick();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QVERIFY(shot->saved);
        QCOMPARE(shot->text,
                 QStringLiteral("データの読み込みを続けられないため中止しました（実行時エラー 7: Out of memory）。"));
    }

    // A range print repaints the window while it runs: the page box is painted naming the slip about to print, before
    // that slip is on paper.
    void rangePrintRepaints() {
        Form1& f = startShown();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QApplication::processEvents();
        auto* pageBox = qobject_cast<QLineEdit*>(viewOf(f).widgetOf(f.Text1));
        QVERIFY(pageBox);
        QCOMPARE(pageBox->text(), QStringLiteral("1"));

        QStringList painted; // page shown, slips printed by then
        PaintWatch watch(pageBox, [&](const QString& text) {
            if (loopRunning() && ui::app().activeForm() == &f)
                painted << text + u' ' + QString::number(printer_->finishedJobs().size());
        });
        onForm<printing::SFrm_SelectPrint>([](printing::SFrm_SelectPrint& d) {
            d.Text1(0).setText(QStringLiteral("2"));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        QCOMPARE(printer_->finishedJobs().size(), 2);
        QVERIFY(!painted.isEmpty());
        QCOMPARE(painted.first(), QStringLiteral("2 0"));
    }

    // A range print of 2,000 slips shows the progress box with its stop button while it prints; the button clicked
    // on screen, or Esc, stops it between two slips, and a box says how many slips were printed and how many were
    // not (screenshots of the progress box and of the box in the build folder).
    void stopEndsARangePrint_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("中止") << false;
        QTest::newRow("Esc") << true;
    }
    void stopEndsARangePrint() {
        QFETCH(bool, escape);
        constexpr int kSlips = 2000;
        const QString data = manySlips(kSlips);
        Form1& f = startShown();
        dlg::queueFileAnswer(data);
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, kSlips);
        f.Text1.setText(QStringLiteral("1"));
        printer_->clearRecord();
        dlg::clearShownMessages();

        qsizetype printedAtStop = -1;
        QString progressAtStop;
        std::shared_ptr<testsupport::MessageShot> shot;
        QTimer stopper;
        stopper.setInterval(0);
        connect(&stopper, &QTimer::timeout, [&] {
            if (!loopRunning() || printer_->finishedJobs().size() < 500)
                return;
            auto* button = qobject_cast<QPushButton*>(viewOf(f).widgetOf(f.Cmd_Stop));
            QVERIFY(button != nullptr && button->isVisible());
            stopper.stop();
            dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
            progressAtStop = progressText(f);
            QVERIFY(viewOf(f).grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/print-progress.png")));
            shot = testsupport::shootNextMessageBox(escape ? QStringLiteral("print-stopped-by-esc.png")
                                                           : QStringLiteral("print-stopped.png"));
            printedAtStop = printer_->finishedJobs().size();
            if (escape)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(button, Qt::LeftButton);
        });
        onForm<printing::SFrm_SelectPrint>([&stopper](printing::SFrm_SelectPrint& d) {
            dlg::queueMessageAnswer(dlg::vbYes);
            stopper.start();
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        stopper.stop();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);

        QVERIFY2(printedAtStop >= 500, "the range print was never stopped");
        QVERIFY2(progressAtStop.startsWith(QStringLiteral("印刷中(")) &&
                     progressAtStop.endsWith(QStringLiteral("/2000)")),
                 qPrintable(progressAtStop));
        // Within one slip of the stop.
        const qsizetype printed = printer_->finishedJobs().size();
        QVERIFY2(printed - printedAtStop <= 1,
                 qPrintable(QStringLiteral("%1 after %2").arg(printed).arg(printedAtStop)));
        // The range print dialog's own question first.
        QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 2);
        shown.removeFirst();
        QCOMPARE(
            shown.first().text,
            QStringLiteral("印刷を中止しました。\r\n印刷した伝票は %1 件です。\r\n印刷されなかった伝票は %2 件です。")
                .arg(printed)
                .arg(kSlips - printed));
        QCOMPARE(shown.first().icon, int(dlg::vbInformation));
        QVERIFY(shot && shot->saved);
        QVERIFY(!f.Picture1.visible());
        QVERIFY(!loopRunning());
    }

    // A range print that ends says how many slips it printed; a range of one slip prints without a word.
    void finishedRangePrintSaysHowMany_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("said");
        QTest::newRow("slips 1 to 3") << 1 << QStringLiteral("伝票を 3 件印刷しました。");
        QTest::newRow("slip 3 alone") << 3 << QString();
    }
    void finishedRangePrintSaysHowMany() {
        QFETCH(int, first);
        QFETCH(QString, said);
        Form1& f = startShown();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        printer_->clearRecord();
        dlg::clearShownMessages();
        onForm<printing::SFrm_SelectPrint>([first](printing::SFrm_SelectPrint& d) {
            d.Text1(0).setText(QString::number(first));
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        QCOMPARE(printer_->finishedJobs().size(), 3 - first + 1);
        // The range print dialog's own question first.
        QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QVERIFY(!shown.isEmpty());
        shown.removeFirst();
        if (said.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
            return;
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, said);
        QCOMPARE(shown.first().icon, int(dlg::vbInformation));
    }

    // "/100000", the count of a read of a hundred thousand slips, shows whole on one line beside the page box at
    // every display size, clear of the buttons beside it.
    void pageCountShowsSixDigits_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("標準") << 0;
        QTest::newRow("中") << 1;
        QTest::newRow("大") << 2;
    }
    void pageCountShowsSixDigits() {
        QFETCH(int, size);
        Form1& f = startShown();
        f.MENU_DISP_SUB4_1(size).userClick();
        f.Lbl_Top(3).setCaption(QStringLiteral("/100000"));
        QApplication::processEvents();
        FormView& view = viewOf(f);
        auto* label = qobject_cast<QLabel*>(view.widgetOf(f.Lbl_Top(3)));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("/100000"));
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        const int flags = int(label->alignment()) | Qt::TextWordWrap;
        const QRect needed = metrics.boundingRect(room, flags, label->text());
        const int oneLine = metrics.boundingRect(room, flags, QStringLiteral("/")).height();
        QVERIFY2(needed.width() <= room.width() && needed.height() <= oneLine && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("needs %1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
        const QRect placed = label->geometry();
        for (ui::Control* c : {static_cast<ui::Control*>(&f.UpDown1), static_cast<ui::Control*>(&f.Command3(3))})
            QVERIFY(!view.widgetOf(*c)->geometry().intersects(placed));
        QWidget* bar = view.widgetOf(f.Frm1);
        QVERIFY(bar->rect().contains(placed));
        const QRect around = placed.united(view.widgetOf(f.Text1)->geometry()).adjusted(-40, -8, 120, 8);
        QVERIFY(bar->grab(around).save(QStringLiteral(QUILLORY_BUILD_DIR "/page-count-size%1.png").arg(size)));
    }
};

QTEST_MAIN(TestWindowRead)
#include "test_window_read.moc"

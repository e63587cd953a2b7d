// The print button of the started window on a real X server (Xvfb with Qt's xcb platform), clicked with a mouse that
// the X server itself moves and presses (the XTest extension), as a clerk clicks: two clicks on "印刷" 80 ms apart,
// within the double-click time, print the slip once; a click after the double-click time prints it again.
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "shown_window.h"
#include "started_window.h"
#include "support/x_mouse.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
using platform::printer::RecordingPrinter;

namespace {

constexpr int kPrint = 3;

} // namespace

class TestPrintClicksXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    testsupport::XMouse mouse_;
    RecordingPrinter* printer_ = nullptr;

    // The started window with a keyed slip, active, and the centre of its print button on the screen.
    QPoint startWithSlip() {
        Form1& f = startShown(*printer_);
        keySlip(f);
        platform::ui::qt::FormView& view = viewOf(f);
        view.activate();
        if (!QTest::qWaitForWindowActive(&view, 30000))
            qFatal("the window is not active");
        QWidget* button = view.widgetOf(f.Command3(kPrint));
        if (!button || !button->isVisible() || !button->isEnabled())
            qFatal("no print button on the screen");
        QApplication::processEvents();
        printer_->clearRecord();
        dlg::clearShownMessages();
        return button->mapToGlobal(button->rect().center());
    }

    // Waits until the print system has no more to do: the double-click time and a margin without a new job.
    void settle() {
        qsizetype jobs = -1;
        while (jobs != printer_->finishedJobs().size()) {
            jobs = printer_->finishedJobs().size();
            QTest::qWait(QApplication::doubleClickInterval() + 500);
        }
    }

private slots:
    void initTestCase() {
        const QString error = mouse_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        printer_ = useScreenAndPrinter();
    }

    void cleanupTestCase() { dropScreenAndPrinter(); }

    void init() { home_.make(); }

    void cleanup() {
        if (slipwindow::form1().isLoaded())
            slipwindow::form1().unload(platform::ui::UnloadFromCode);
        home_.drop();
    }

    // The clerk's double click: the second click comes 80 ms after the first, well within the double-click time.
    void doubleClickPrintsOnce() {
        QVERIFY(80 < QApplication::doubleClickInterval());
        mouse_.clicks(startWithSlip(), {0, 80});
        QTRY_VERIFY_WITH_TIMEOUT(!printer_->finishedJobs().isEmpty(), 30000);
        settle();
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(printer_->finishedJobs().size(), 1);
    }

    // Two clicks further apart than the double-click time are two prints: the clerk wants a second copy.
    void clicksApartPrintTwice() {
        mouse_.clicks(startWithSlip(), {0, QApplication::doubleClickInterval() + 400});
        QTRY_COMPARE_WITH_TIMEOUT(printer_->finishedJobs().size(), 2, 30000);
        settle();
        QCOMPARE(printer_->finishedJobs().size(), 2);
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestPrintClicksXcb>(argc, argv, "test_print_clicks_xcb");
}

#include "test_print_clicks_xcb.moc"

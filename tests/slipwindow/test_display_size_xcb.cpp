// The program shows its slip window at the display size stored in the common settings: the real `quillory`
// is started on a real X server (Xvfb, Qt's xcb platform) in a temporary program folder whose Common.VKT holds
// the size, its window is looked up at the X server and measured there, then closed with its close box.
#include "common/common_setting.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "platform/ui/application.h"
#include "platform/ui/qt/views.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipmodel/slip_catalogue.h"
#include "slipwindow/form1.h"
#include "support/xvfb_server.h"

#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

using namespace program;
using namespace slipwindow;
namespace ui = platform::ui;

namespace {

// The window's factor of each display size, single precision as the program holds it.
constexpr float kFactor[3] = {1.0f, 1.15f, 1.29f};

} // namespace

class TestDisplaySizeXcb : public QObject {
    Q_OBJECT

    testsupport::XWindows windows_;
    // The window of a run in a fresh program folder, as the start-up recorded it: the design size in twips,
    // the frame's twips, and the menu bar's pixels as this X server draws it.
    int designWidth_ = 0;
    int designHeight_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int menuPixels_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(windows_.open());
        ui::qt::Views::install();
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("QUILLORY_HOME", home.path().toUtf8());
        QCOMPARE(startProgram({}, QStringLiteral("quillory")), -1);
        Form1& form = form1();
        QCOMPARE(common::state().Setting.DispSize, 0);
        designWidth_ = form.DenpyouFormWidth;
        designHeight_ = form.DenpyouFormHeight;
        frameWidth_ = form.frameWidth();
        frameHeight_ = form.frameHeight();
        form.show();
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view, 30000));
        menuPixels_ = view->menuBar()->height();
        QVERIFY2(menuPixels_ > 10 && menuPixels_ < 60, qPrintable(QString::number(menuPixels_)));
        // Shown, the window is still the size the start-up gave it.
        QCOMPARE(form.width(), designWidth_);
        QCOMPARE(form.height(), designHeight_);
        program::commands().Command3_Click(1);
        QCOMPARE(programExitStatus(), int(ExitOk));
        common::releaseSingleCopyGuard();
        qunsetenv("QUILLORY_HOME");
    }

    void storedSize_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("standard") << 0;
        QTest::newRow("medium") << 1;
        QTest::newRow("large") << 2;
    }
    void storedSize() {
        QFETCH(int, size);
        QTemporaryDir home;
        QVERIFY(home.isValid());

        // The stored size, in a settings file written as the display menu writes it.
        qputenv("QUILLORY_HOME", home.path().toUtf8());
        // The slip kinds whose keys the program writes: the edition's.
        common::state().isDenpyouKindEnabled = slipmodel::editionEnablesKind;
        common::Fnc_SetDefaultColor();
        QVERIFY(common::Fnc_ReadCommonSetting());
        common::state().Setting.DispSize = size;
        QVERIFY(common::Fnc_WriteCommonSetting());
        qunsetenv("QUILLORY_HOME");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLORY_HOME"), home.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        QVERIFY(program.waitForStarted(30000));
        xcb_window_t window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = windows_.shownWindowOf(program.processId())) != 0, 60000);

        // The outer size of the window in twips (display sizes 1 and 2 scale the design, rounded to whole twips
        // with halves to even), less the frame, is the client area; the X window holds it and the menu bar.
        const double width = size == 0 ? designWidth_ : std::nearbyint(double(float(designWidth_)) * kFactor[size]);
        const double height = size == 0 ? designHeight_ : std::nearbyint(double(float(designHeight_)) * kFactor[size]);
        const double tppX = ui::app().twipsPerPixelX();
        const double tppY = ui::app().twipsPerPixelY();
        const QSize expected(int(std::lround((width - frameWidth_) / tppX)),
                             int(std::lround((height - frameHeight_) / tppY)) + menuPixels_);
        // The window may take a moment to get its final size after it is mapped.
        QTRY_COMPARE_WITH_TIMEOUT(windows_.geometry(window).size(), expected, 30000);
        const QRect shown = windows_.geometry(window);
        QVERIFY2(
            shown.left() >= 0 && shown.top() >= 0 && shown.right() < 1920 && shown.bottom() < 1080,
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));

        // Closed by its close box, the program ends normally and keeps the size for the next start.
        windows_.close(window);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        qputenv("QUILLORY_HOME", home.path().toUtf8());
        QVERIFY(common::Fnc_ReadCommonSetting());
        QCOMPARE(common::state().Setting.DispSize, size);
        qunsetenv("QUILLORY_HOME");
    }
};

int main(int argc, char* argv[]) {
    // Display size 2 is made for a 1920 x 1080 screen.
    return testsupport::runOnXvfb<TestDisplaySizeXcb>(argc, argv, "test_display_size_xcb", "1920x1080x24");
}

#include "test_display_size_xcb.moc"

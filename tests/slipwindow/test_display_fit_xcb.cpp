// The display sizes on a common laptop screen of 1366 x 768 (Xvfb, Qt's xcb platform): the started window keeps the
// size of each display size but lies within the screen, at start and after every size change, moved up and left as
// far as needed, its top-left corner at the screen's corner where it is larger than the screen. The X server's
// own geometry of the window is checked; the screen at display size 2 is saved as display-size2-1366x768.png.
#include "common/common_setting.h"
#include "common/state.h"
#include "platform/ui/qt/views.h"
#include "slipmodel/slip_catalogue.h"
#include "started_window.h"
#include "support/xvfb_server.h"

#include <QScreen>
#include <QtTest>
#include <cmath>
#include <xcb/xcb.h>

using namespace slipwindow;
using namespace startedwindow;
namespace ui = platform::ui;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

} // namespace

class TestDisplayFitXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    testsupport::XWindows x_;

    // The window's place and size as the X server keeps them (no window manager: no frame).
    QRect xGeometry(Form1& f) {
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(f);
        return view ? x_.geometry(xcb_window_t(view->winId())) : QRect();
    }

    static QString text(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // The started window at the display size stored in the common settings.
    Form1& startAt(int size) {
        // The slip kinds whose keys the program writes: the edition's.
        common::state().isDenpyouKindEnabled = slipmodel::editionEnablesKind;
        common::Fnc_SetDefaultColor();
        if (!common::Fnc_ReadCommonSetting())
            qFatal("no common settings");
        common::state().Setting.DispSize = size;
        if (!common::Fnc_WriteCommonSetting())
            qFatal("common settings not written");
        Form1& f = start();
        if (!QTest::qWaitForWindowExposed(ui::qt::Views::instance()->viewOf(f), 30000))
            qFatal("the window is not shown");
        return f;
    }

    // The window lies within the screen, its top-left corner at the screen's edge in a direction where it is larger
    // than the screen; the X server shows it there.
    void checkWithinScreen(Form1& f) {
        const double tpp = ui::app().twipsPerPixelX();
        const QRect model(qRound(f.exactLeft() / tpp), qRound(f.exactTop() / tpp), qRound(f.exactWidth() / tpp),
                          qRound(f.exactHeight() / tpp));
        QVERIFY2(model.left() >= 0 && model.top() >= 0, qPrintable(text(model)));
        if (model.width() <= kScreenWidth)
            QVERIFY2(model.right() < kScreenWidth, qPrintable(text(model)));
        else
            QCOMPARE(model.left(), 0);
        if (model.height() <= kScreenHeight)
            QVERIFY2(model.bottom() < kScreenHeight, qPrintable(text(model)));
        else
            QCOMPARE(model.top(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(xGeometry(f).topLeft(), model.topLeft(), 10000);
        const QRect shown = xGeometry(f);
        QVERIFY2(model.width() > kScreenWidth || shown.right() < kScreenWidth, qPrintable(text(shown)));
    }

private slots:
    void initTestCase() {
        QVERIFY(x_.open());
        ui::qt::Views::install();
        QCOMPARE(ui::app().availableWidth(), kScreenWidth * ui::app().twipsPerPixelX());
    }

    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    void startsWithinTheScreen_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("標準") << 0;
        QTest::newRow("中") << 1;
        QTest::newRow("大") << 2;
    }
    void startsWithinTheScreen() {
        QFETCH(int, size);
        Form1& f = startAt(size);
        QCOMPARE(common::state().Setting.DispSize, size);
        checkWithinScreen(f);
        if (size == 2) {
            // The size is kept: taller than this screen, the window starts at its top.
            QVERIFY(f.height() > kScreenHeight * ui::app().twipsPerPixelY());
            QCOMPARE(f.top(), 0);
            QApplication::processEvents();
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            QVERIFY(screen.save(QStringLiteral(QUILLORY_BUILD_DIR "/display-size2-1366x768.png")));
        }
    }

    // Each size change from the menu keeps the window on the screen, the larger sizes moving it up and left.
    void sizeChangesStayWithinTheScreen() {
        Form1& f = startAt(0);
        checkWithinScreen(f);
        // The window's factor of each display size, single precision as the program holds it.
        constexpr float kFactor[3] = {1.0f, 1.15f, 1.29f};
        for (const int size : {2, 0, 1, 2}) {
            f.MENU_DISP_SUB4_1(size).userClick();
            QCOMPARE(common::state().Setting.DispSize, size);
            QCOMPARE(double(f.width()), std::nearbyint(double(float(f.DenpyouFormWidth)) * kFactor[size]));
            QCOMPARE(double(f.height()), std::nearbyint(double(float(f.DenpyouFormHeight)) * kFactor[size]));
            checkWithinScreen(f);
        }
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestDisplayFitXcb>(argc, argv, "test_display_fit_xcb", "1366x768x24");
}

#include "test_display_fit_xcb.moc"

// The settings dialogs that the window's menus open, each left with Esc and nothing registered: the end of the
// program then saves every file of the program folder byte for byte as it was. The cost rounding that the kept data
// layout (DefData.Lay) carries differs from the common settings file's, so that a dialog that took the file's settings
// into the program's own would show at the end in DefData.Lay.
#include "common/common_setting.h"
#include "common/state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"
#include "program/commands.h"
#include "slipwindow/form1.h"
#include "slipwindow/started_window.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QtTest>
#include <functional>

namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every file of the program folder with its bytes, by relative path.
QMap<QString, QByteArray> filesOf(const QString& home) {
    QMap<QString, QByteArray> files;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(home).relativeFilePath(path), testsupport::readBytes(path));
    }
    return files;
}

// The cost rounding of the E format (option 4 of slip kind 6), as the kept data layout's header carries it.
constexpr int kKind = 6;
constexpr int kRoundingOption = 4;

using Open = std::function<void(slipwindow::Form1&)>;

} // namespace

Q_DECLARE_METATYPE(Open)

class TestDialogsLeft : public QObject {
    Q_OBJECT

    startedwindow::ProgramHome home_;

private slots:
    void init() {
        home_.make();
        dlg::resetDialogs();
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    void leftWithEscSavesNothing_data() {
        QTest::addColumn<Open>("open");
        QTest::newRow("計算設定") << Open([](slipwindow::Form1& f) { f.MENU_PrintInfo(3).userClick(); });
        QTest::newRow("設定ファイル管理") << Open([](slipwindow::Form1& f) { f.MENU_PrintInfo(0).userClick(); });
        QTest::newRow("取引先名設定") << Open([](slipwindow::Form1& f) { f.MENU_SetTorihikisaki.userClick(); });
        QTest::newRow("印刷設定") << Open([](slipwindow::Form1& f) { f.MENU2_PrintSet.userClick(); });
        QTest::newRow("レイアウト設定") << Open([](slipwindow::Form1& f) { f.MENU2_LayoutSet.userClick(); });
        QTest::newRow("色設定") << Open([](slipwindow::Form1& f) { f.MENU_DISP_SUB2.userClick(); });
    }
    void leftWithEscSavesNothing() {
        QFETCH(Open, open);
        // A run that ends with the E format's layout kept, its cost rounding 切り捨て while the common settings
        // file has the kind's default, 四捨五入.
        {
            slipwindow::Form1& f = startedwindow::start({kKind});
            QCOMPARE(common::state().Setting.DenpyouOption(kKind, kRoundingOption), qint16(1));
            common::state().Setting.DenpyouOption(kKind, kRoundingOption) = 0;
            program::commands().Command3_Click(1);
            QVERIFY(!f.isLoaded());
        }
        QVERIFY(QFile::exists(home_.filePath(u"DefData.Lay"_s)));

        slipwindow::Form1& f = startedwindow::start({kKind});
        QCOMPARE(common::state().Setting.DenpyouOption(kKind, kRoundingOption), qint16(0));
        QVERIFY(dlg::shownMessages().isEmpty());
        const QMap<QString, QByteArray> before = filesOf(home_.path());
        QVERIFY(before.contains(u"DefData.Lay"_s));
        QVERIFY(before.contains(u"Common.VKT"_s));

        bool shown = false;
        ui::app().setHeadlessModalHandler([&shown](ui::Form& dialog) {
            ui::app().setHeadlessModalHandler(nullptr);
            shown = dialog.isShown();
            dialog.pressKey(ui::KeyEscape);
            QVERIFY(!dialog.isShown());
        });
        open(f);
        QVERIFY(shown);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(common::state().Setting.DenpyouOption(kKind, kRoundingOption), qint16(0));

        program::commands().Command3_Click(1);
        QVERIFY(!f.isLoaded());
        const QMap<QString, QByteArray> after = filesOf(home_.path());
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    }
};

QTEST_MAIN(TestDialogsLeft)
#include "test_dialogs_left.moc"

// The style of the views: a window with a menu bar comes up without loading the image format plugins, and the
// arrow of the menu bar's extension button, read when it is first drawn, is the style's own.

#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace platform::ui;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

class MenuForm : public Form {
public:
    MenuForm()
        : Form(QStringLiteral("SFrm_Menus")) {}
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    Menu MENU_END{&MENU_FILE, QStringLiteral("MENU_END")};
    Menu MENU_EDIT{this, QStringLiteral("MENU_EDIT")};
    Menu MENU_TOOL{this, QStringLiteral("MENU_TOOL")};
    Menu MENU_HELP{this, QStringLiteral("MENU_HELP")};

protected:
    void design() override {
        setCaption(QStringLiteral("メニュー"));
        setBorderStyle(BorderSizable);
        setClientSize(9000, 3000);
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
        MENU_END.setCaption(QStringLiteral("終了(&X)"));
        MENU_EDIT.setCaption(QStringLiteral("編集(&E)"));
        MENU_TOOL.setCaption(QStringLiteral("ツール(&T)"));
        MENU_HELP.setCaption(QStringLiteral("ヘルプ(&H)"));
    }
};

// The image format plugins this process has loaded, from its memory map.
QStringList loadedImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0 && !found.contains(QString::fromUtf8(line.mid(at))))
            found << QString::fromUtf8(line.mid(at));
    }
    return found;
}

QImage imageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestUiViewStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Views::install(); }

    void windowWithMenusComesUpWithoutImagePlugins() {
        MenuForm& form = Application::form<MenuForm>();
        form.show();
        FormView* view = Views::instance()->viewOf(form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(view->menuBar()->isVisible());
        QCOMPARE(loadedImagePlugins(), QStringList());
    }

    void extensionArrowIsTheStylesOwn_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("normal") << int(QIcon::Normal);
        QTest::newRow("disabled") << int(QIcon::Disabled);
        QTest::newRow("active") << int(QIcon::Active);
    }
    void extensionArrowIsTheStylesOwn() {
        QFETCH(int, mode);
        MenuForm& form = Application::form<MenuForm>();
        form.show();
        FormView* view = Views::instance()->viewOf(form);
        // Too narrow for its menus: the menu bar shows its extension button.
        form.setClientSize(1500, 3000);
        QTRY_VERIFY(view->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")));
        auto* button = view->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QTRY_VERIFY(button->isVisible());
        QVERIFY(!button->icon().isNull());

        // The same style, made afresh by its name, as a window without the views would have it.
        const QStyle* chosen = QApplication::style();
        if (const auto* proxy = qobject_cast<const QProxyStyle*>(chosen))
            chosen = proxy->baseStyle();
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(chosen->name()));
        QVERIFY(plain);
        const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
        const auto m = QIcon::Mode(mode);
        for (const QSize size : {QSize(16, 16), QSize(32, 32), button->iconSize()}) {
            QCOMPARE(button->icon().actualSize(size, m), expected.actualSize(size, m));
            QCOMPARE(imageOf(button->icon().pixmap(size, m)), imageOf(expected.pixmap(size, m)));
        }
        QCOMPARE(button->icon().availableSizes(m), expected.availableSizes(m));

        // Drawn, the button shows the arrow as a button with the style's icon would.
        QToolButton reference;
        reference.setAutoRaise(button->autoRaise());
        reference.setIconSize(button->iconSize());
        reference.setIcon(expected);
        reference.resize(button->size());
        QToolButton drawn;
        drawn.setAutoRaise(button->autoRaise());
        drawn.setIconSize(button->iconSize());
        drawn.setIcon(button->icon());
        drawn.resize(button->size());
        drawn.setEnabled(m != QIcon::Disabled);
        reference.setEnabled(m != QIcon::Disabled);
        QCOMPARE(imageOf(drawn.grab()), imageOf(reference.grab()));
        form.setClientSize(9000, 3000);
    }
};

QTEST_MAIN(TestUiViewStyle)
#include "test_ui_view_style.moc"

/*
 * Tests the life of forms in the headless UI model. The tests cover the order of Load, Activate,
 * Deactivate and GotFocus, how the design comes back after an unload, fonts copied at load, frame
 * sizes in twips, modal shows driven by a headless handler, refused closes, owners, error codes,
 * screen metrics, the DoEvents hook, mouse pointers and Resize. Forms come from
 * Application::form<T>() as one instance per type, which init and cleanup discard with resetForms.
 * Every event handler appends to the shared journal, which init empties, so each test compares
 * only the events it caused.
 */
#include "platform/ui/ui.h"
#include "support/test_support.h"

#include <QTest>

using namespace platform::ui;
using platform::vb::RuntimeError;

namespace {

using testsupport::errorOf;

// A function-local static, so both form classes and the test slots append to one list.
QStringList& journal() {
    static QStringList log;
    return log;
}

class MainForm : public Form {
public:
    MainForm()
        : Form(QStringLiteral("Form1")) {
        onLoad = [] { journal() << "Form1.Load"; };
        // Focus goes to Text1 only on the first activation. Later activations, such as the owner's
        // return after a modal dialog, leave focus where it already is, so no second
        // Text1.GotFocus is logged.
        onActivate = [this] {
            journal() << "Form1.Activate";
            if (!firstActivated) {
                firstActivated = true;
                Text1.setFocus(); // the first activation puts the focus on the first item
            }
        };
        onDeactivate = [] { journal() << "Form1.Deactivate"; };
        Combo.onGotFocus = [] { journal() << "Combo.GotFocus"; };
        Text1.onGotFocus = [] { journal() << "Text1.GotFocus"; };
    }
    ComboBox Combo{this, QStringLiteral("Cmb_SetFile")};
    TextBox Text1{this, QStringLiteral("Text1")};
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    bool firstActivated = false;

protected:
    // Reapplied at every load, which is why changes made at run time disappear after an unload.
    // The outer rectangle 1000, 1000, 9000, 6000 is what modalShowCentredOnOwnerAndReturns centres
    // the dialog on.
    void design() override {
        setCaption(QStringLiteral("Varnette"));
        setBorderStyle(BorderSizable);
        move(1000, 1000, 9000, 6000);
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
    }
};

class Settings : public Form {
public:
    Settings()
        : Form(QStringLiteral("SFrm_Option_Print")) {
        onLoad = [this] {
            journal() << "Settings.Load";
            ++loads;
        };
        onActivate = [] { journal() << "Settings.Activate"; };
        // The mode is 1 when code calls unload(), as Cmd_OK does, and 0 when the form is closed as
        // if by its close box. A nonzero cancel keeps the form loaded.
        onQueryUnload = [this](int& cancel, int mode) {
            journal() << QStringLiteral("Settings.QueryUnload %1").arg(mode);
            if (refuseQuery)
                cancel = 1;
        };
        onUnload = [this](int& cancel) {
            journal() << "Settings.Unload";
            if (refuseUnload)
                cancel = 1;
        };
        Txt_FontSize.onGotFocus = [] { journal() << "Txt_FontSize.GotFocus"; };
        Cmd_OK.onClick = [this] {
            journal() << "Cmd_OK.Click";
            // OK unloads the form, running QueryUnload and Unload, while Cancel only hides it and
            // the form stays loaded; modalHiddenByEsc depends on this difference.
            unload();
        };
        Cmd_Cancel.onClick = [this] {
            journal() << "Cmd_Cancel.Click";
            hide();
        };
    }
    Label Lbl{this, QStringLiteral("Lbl_Name")};
    TextBox Txt_FontSize{this, QStringLiteral("Txt_FontSize")};
    CheckBox Chk_PSAssign{this, QStringLiteral("Chk_PSAssign")};
    CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    int loads = 0;
    bool refuseQuery = false;
    bool refuseUnload = false;

protected:
    void design() override {
        setCaption(QStringLiteral("印刷設定"));
        setBorderStyle(BorderFixedDialog);
        setStartUpPosition(StartCenterOwner);
        // The outer size adds the fixed dialog's frame: 6 px across and 25 px down at 15 twips per
        // pixel, giving 9105 + 90 = 9195 by 5295 + 375 = 5670.
        setClientSize(9105, 5295);
        Font f;
        f.name = QStringLiteral("ＭＳ ゴシック");
        f.size = 9.75f;
        setFont(f);
        Txt_FontSize.setText(QStringLiteral("00.0"));
        Txt_FontSize.setMaxLength(5);
        Cmd_OK.setCaption(QStringLiteral("登録"));
        Cmd_Cancel.setCaption(QStringLiteral("キャンセル"));
        // With Cancel set, pressing Escape on the form clicks this button, as modalHiddenByEsc
        // shows.
        Cmd_Cancel.setCancel(true);
        Cmd_Cancel.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
        Cmd_Cancel.setFontSize(9);
    }
};

} // namespace

class TestUiForms : public QObject {
    Q_OBJECT

private slots:
    // With no headless handler, a modal show closes the form as its close box would, which
    // modalWithoutHandlerClosesAsTheCloseBox checks.
    void init() {
        app().resetForms();
        app().setHeadlessModalHandler(nullptr);
        journal().clear();
    }
    void cleanup() {
        app().setHeadlessModalHandler(nullptr);
        app().resetForms();
    }

    void loadActivateAndFirstFocus() {
        // A form is created on first use but not loaded until it is shown or loaded.
        MainForm& f = Application::form<MainForm>();
        QVERIFY(!f.isLoaded());
        f.show();
        QCOMPARE(journal(), QStringList({"Form1.Load", "Form1.Activate", "Text1.GotFocus"}));
        QCOMPARE(app().activeForm(), &f);
        QCOMPARE(f.activeControl(), &f.Text1);
        QCOMPARE(f.caption(), QStringLiteral("Varnette"));
        QCOMPARE(&Application::form<MainForm>(), &f); // one instance, created on first use
    }

    void firstFocusWithoutActivateHandler() {
        Settings& s = Application::form<Settings>();
        s.show();
        // Settings' activate handler sets no focus, yet Txt_FontSize receives it; the label
        // declared before it does not.
        QCOMPARE(journal(), QStringList({"Settings.Load", "Settings.Activate", "Txt_FontSize.GotFocus"}));
        s.show(); // already shown: no second Load
        QCOMPARE(s.loads, 1);
    }

    void designComesBackAfterUnload() {
        Settings& s = Application::form<Settings>();
        s.show();
        s.Txt_FontSize.setText(QStringLiteral("12"));
        s.Chk_PSAssign.setValue(1);
        s.Cmd_OK.setVisible(false);
        QVERIFY(s.unload());
        QVERIFY(!s.isLoaded());
        QVERIFY(!s.visible());
        s.show();
        // The second show loads again, so design() runs again and the text, value and visibility
        // go back to their design values.
        QCOMPARE(s.loads, 2);
        QCOMPARE(s.Txt_FontSize.text(), QStringLiteral("00.0"));
        QCOMPARE(s.Chk_PSAssign.value(), 0);
        QVERIFY(s.Cmd_OK.visible());
    }

    void fontsFromTheDesign() {
        Settings& s = Application::form<Settings>();
        s.load();
        QCOMPARE(s.Txt_FontSize.fontName(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(s.Txt_FontSize.fontSize(), 9.75f);
        QCOMPARE(s.Cmd_Cancel.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(s.Cmd_Cancel.fontSize(), 9.0f);
        // A later change of the form's font does not reach the controls.
        s.setFontSize(12);
        QCOMPARE(s.Txt_FontSize.fontSize(), 9.75f);
    }

    void clientAreaAndFrame() {
        Settings& s = Application::form<Settings>();
        s.load();
        QCOMPARE(s.scaleWidth(), 9105);
        QCOMPARE(s.scaleHeight(), 5295);
        QCOMPARE(s.width(), 9105 + 6 * 15);
        QCOMPARE(s.height(), 5295 + 25 * 15);
        MainForm& f = Application::form<MainForm>();
        f.load();
        // A sizable window with a menu bar.
        QCOMPARE(f.width() - f.scaleWidth(), 8 * 15);
        QCOMPARE(f.height() - f.scaleHeight(), (8 + 19 + 19) * 15);
        f.MENU_FILE.setVisible(false);
        QCOMPARE(f.height() - f.scaleHeight(), (8 + 19) * 15);
    }

    void modalShowCentredOnOwnerAndReturns() {
        MainForm& f = Application::form<MainForm>();
        f.show();
        Settings& s = Application::form<Settings>();
        bool ran = false;
        // The handler stands in for the user while the modal show blocks; it runs before
        // show(Modal) returns, so the checks inside it see the dialog still modal and active.
        app().setHeadlessModalHandler([&](Form& shown) {
            QCOMPARE(&shown, static_cast<Form*>(&s));
            QVERIFY(s.isModal());
            QCOMPARE(app().activeForm(), &s);
            QCOMPARE(s.owner(), static_cast<Form*>(&f));
            // Centred on the owner's outer rectangle.
            QCOMPARE(s.left(), wholeTwips(1000 + (9000 - s.exactWidth()) / 2));
            QCOMPARE(s.top(), wholeTwips(1000 + (6000 - s.exactHeight()) / 2));
            s.typeText(QStringLiteral("10.5"));
            s.Cmd_OK.userClick();
            ran = true;
        });
        journal().clear();
        s.show(Modal);
        journal() << "returned";
        QVERIFY(ran);
        QVERIFY(!s.isLoaded());
        // The dialog loads before the owner is deactivated, OK unloads it with QueryUnload mode 1,
        // and the owner is active again before show returns.
        QCOMPARE(journal(), QStringList({"Settings.Load", "Form1.Deactivate", "Settings.Activate",
                                         "Txt_FontSize.GotFocus", "Cmd_OK.Click", "Settings.QueryUnload 1",
                                         "Settings.Unload", "Form1.Activate", "returned"}));
        QCOMPARE(app().activeForm(), &f);
        QCOMPARE(f.activeControl(), &f.Text1);
    }

    void modalHiddenByEsc() {
        Settings& s = Application::form<Settings>();
        // Escape clicks Cmd_Cancel, which only hides the dialog; that is enough to end the modal
        // show while the form stays loaded.
        app().setHeadlessModalHandler([&](Form&) { s.pressKey(KeyEscape); });
        s.show(Modal);
        QVERIFY(s.isLoaded());
        QVERIFY(!s.visible());
        QVERIFY(journal().contains("Cmd_Cancel.Click"));
        QVERIFY(!journal().contains("Settings.Unload"));
    }

    void modalWithoutHandlerClosesAsTheCloseBox() {
        Settings& s = Application::form<Settings>();
        s.show(Modal);
        QVERIFY(!s.isLoaded());
        QVERIFY(journal().contains("Settings.QueryUnload 0"));
    }

    void unloadCancelled() {
        Settings& s = Application::form<Settings>();
        s.show();
        s.refuseQuery = true;
        // closeByUser returns false when QueryUnload refuses. unload() with refuseUnload passes
        // QueryUnload but is stopped by Unload, so QueryUnload is logged twice in all.
        QVERIFY(!s.closeByUser());
        QVERIFY(s.isShown());
        s.refuseQuery = false;
        s.refuseUnload = true;
        QVERIFY(!s.unload());
        QVERIFY(s.isShown());
        QCOMPARE(journal().filter("QueryUnload").size(), 2);
        s.refuseUnload = false;
        QVERIFY(s.unload());
        QVERIFY(!s.isShown());
        // A modal form whose close is refused is hidden all the same when the headless user is done.
        s.refuseQuery = true;
        s.show(Modal);
        QVERIFY(!s.visible());
        QVERIFY(s.isLoaded());
    }

    void destroyedOwnerIsForgotten() {
        Settings& s = Application::form<Settings>();
        {
            Form owner(QStringLiteral("SFrm_Owner"));
            owner.show();
            // When the owner goes out of scope at the closing brace, the form drops its pointer to
            // it, so hiding afterwards works.
            s.show(Modeless, &owner);
            QCOMPARE(s.owner(), &owner);
        }
        QCOMPARE(s.owner(), nullptr);
        s.hide();
        QVERIFY(!s.visible());
    }

    void formClosedByItsResizeIsNotActivated() {
        Settings& s = Application::form<Settings>();
        // When the Resize raised during show unloads the form, show stops there: no Activate, no
        // focus and no active form.
        s.onResize = [&] { s.unload(); };
        s.show();
        QVERIFY(!s.isLoaded());
        QVERIFY(!journal().contains("Settings.Activate"));
        QVERIFY(!journal().contains("Txt_FontSize.GotFocus"));
        QVERIFY(app().activeForm() != &s);
    }

    void modalOfAShownFormFails() {
        Settings& s = Application::form<Settings>();
        s.show();
        // A modal show of a form that is already shown fails with 400. A style argument of 2,
        // which is neither modeless nor modal, fails with 5.
        QCOMPARE(errorOf([&] { s.show(Modal); }), 400);
        QCOMPARE(errorOf([&] { s.show(2); }), 5);
    }

    void nestedModalForms() {
        MainForm& f = Application::form<MainForm>();
        f.show();
        Settings& s = Application::form<Settings>();
        QStringList order;
        Form child(QStringLiteral("Child"));
        app().setHeadlessModalHandler([&](Form& shown) {
            order << shown.name();
            if (&shown == &s) {
                // The settings dialog opens a message-like child of its own.
                child.show(Modal);
                QCOMPARE(app().activeForm(), &s);
                s.Cmd_Cancel.userClick();
            }
        });
        s.show(Modal);
        QCOMPARE(order, QStringList({"SFrm_Option_Print", "Child"}));
        QCOMPARE(app().activeForm(), &f);
    }

    void screenFacts() {
        // Twips are 1/1440 inch, so 96 dpi gives 15 twips per pixel and 120 dpi gives 12. A 1024 x
        // 768 screen is therefore 15360 x 11520 twips.
        QCOMPARE(app().twipsPerPixelX(), 15);
        QCOMPARE(app().twipsPerPixelY(), 15);
        app().setLogicalDpi(120, 120);
        QCOMPARE(app().twipsPerPixelX(), 12);
        app().setLogicalDpi(96, 96);
        app().setScreenSizePixels(1024, 768);
        QCOMPARE(app().screenWidth(), 15360);
        QCOMPARE(app().screenHeight(), 11520);
        // A modal form without an owner is centred on the screen.
        Settings& s = Application::form<Settings>();
        app().setHeadlessModalHandler([&](Form&) {
            QCOMPARE(s.left(), wholeTwips((15360 - s.exactWidth()) / 2));
            s.hide();
        });
        s.show(Modal);
        // Sets the screen size back after the test, as the dpi was set back to 96 above, so later
        // tests do not see this test's values.
        app().setScreenSizePixels(1920, 1080);
    }

    void doEventsHook() {
        int calls = 0;
        app().setDoEventsHook([&] { ++calls; });
        Application::form<MainForm>().load();
        // doEvents returns 1 both with and without a hook, and calls the hook once per call.
        QCOMPARE(app().doEvents(), 1);
        QCOMPARE(calls, 1);
        app().setDoEventsHook(nullptr);
        QCOMPARE(app().doEvents(), 1);
    }

    void mousePointers() {
        Settings& s = Application::form<Settings>();
        s.load();
        const Picture hand = Picture::systemCursor(32649);
        QVERIFY(!hand.isNull());
        // An unknown system cursor id gives a null picture rather than an error.
        QVERIFY(Picture::systemCursor(12345).isNull());
        s.Lbl.setMouseIcon(hand);
        s.Lbl.setMousePointer(PointerHand);
        // PointerHand reads back as 99 while the icon keeps its cursor id. An unsupported pointer
        // value such as 50 fails with 380.
        QCOMPARE(s.Lbl.mousePointer(), 99);
        QCOMPARE(s.Lbl.mouseIconCursorId(), 32649);
        QCOMPARE(errorOf([&] { s.Lbl.setMousePointer(50); }), 380);
        app().setMousePointer(PointerHourglass);
        QCOMPARE(app().mousePointer(), 11);
        app().setMousePointer(PointerDefault);
    }

    void resizeEventOnSizeChanges() {
        MainForm& f = Application::form<MainForm>();
        int resizes = 0;
        f.onResize = [&] { ++resizes; };
        f.show();
        // The first show raises Resize once.
        QCOMPARE(resizes, 1);
        // The product is a double passed as the new width; the size changes, so Resize runs.
        // Setting the same width again below raises no event.
        f.setWidth(f.width() * 1.15);
        QCOMPARE(resizes, 2);
        f.setWidth(f.width());
        QCOMPARE(resizes, 2);
    }
};

QTEST_GUILESS_MAIN(TestUiForms)
#include "test_ui_forms.moc"

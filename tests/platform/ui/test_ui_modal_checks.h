#pragma once

// Modal forms and the windows behind them: the modal view is a transient of its owner's window, and when it
// closes the owner is the active window again with the focus on the control that had it. Run on the
// offscreen platform (test_ui_modal) and on a real X server, Xvfb with the xcb platform (test_ui_modal_xcb),
// where activation and focus go through the window system.

#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace modalchecks {

using namespace platform::ui;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

inline QStringList& journal() {
    static QStringList log;
    return log;
}

// What the window system itself says of a transient window (the xcb test reads WM_TRANSIENT_FOR); unset on
// the offscreen platform.
inline std::function<void(QWidget* dialog, QWidget* owner)>& windowSystemCheck() {
    static std::function<void(QWidget*, QWidget*)> check;
    return check;
}

class MainForm : public Form {
public:
    MainForm()
        : Form(QStringLiteral("Form1")) {
        onActivate = [] { journal() << QStringLiteral("Form1.Activate"); };
        onDeactivate = [] { journal() << QStringLiteral("Form1.Deactivate"); };
        for (TextBox* box : {&Text1, &Text2}) {
            const QString n = box->name();
            box->onGotFocus = [n] { journal() << n + QStringLiteral(".GotFocus"); };
            box->onLostFocus = [n] { journal() << n + QStringLiteral(".LostFocus"); };
            box->onKeyUp = [n](int& code, int&) { journal() << QStringLiteral("%1.KeyUp %2").arg(n).arg(code); };
        }
    }
    TextBox Text1{this, QStringLiteral("Text1")};
    TextBox Text2{this, QStringLiteral("Text2")};
    CommandButton Cmd_Open{this, QStringLiteral("Cmd_Open")};

protected:
    void design() override {
        setCaption(QStringLiteral("伝票入力"));
        setBorderStyle(BorderSizable);
        setStartUpPosition(StartManual);
        move(1500, 1500, 7200, 3600);
        Text1.move(120, 120, 2400, 300);
        Text2.move(120, 540, 2400, 300);
        Cmd_Open.setCaption(QStringLiteral("一覧..."));
        Cmd_Open.move(2640, 540, 1200, 360);
    }
};

// A lookup-like dialog: a box with the focus and an OK button that unloads it.
class Dialog : public Form {
public:
    explicit Dialog(const QString& name)
        : Form(name) {
        Cmd_OK.onClick = [this] { unload(); };
        Txt_Code.onGotFocus = [this] { journal() << this->name() + QStringLiteral(".Txt_Code.GotFocus"); };
    }
    TextBox Txt_Code{this, QStringLiteral("Txt_Code")};
    TextBox Txt_Name{this, QStringLiteral("Txt_Name")};
    CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};

protected:
    void design() override {
        setCaption(name());
        setBorderStyle(BorderFixedDialog);
        setStartUpPosition(StartCenterOwner);
        setClientSize(4200, 1800);
        Txt_Code.move(120, 120, 1800, 300);
        Txt_Name.move(120, 540, 3600, 300);
        Cmd_OK.setCaption(QStringLiteral("OK"));
        Cmd_OK.move(2640, 1200, 1200, 360);
    }
};

class SearchDialog : public Dialog {
public:
    SearchDialog()
        : Dialog(QStringLiteral("SFrm_Search")) {}
};

class ConfirmDialog : public Dialog {
public:
    ConfirmDialog()
        : Dialog(QStringLiteral("SFrm_Confirm")) {}
};

class TestUiModal : public QObject {
    Q_OBJECT

private:
    MainForm* main = nullptr;
    FormView* mainView = nullptr;

    FormView* viewOf(Form& form) { return Views::instance()->viewOf(form); }

    // While the dialog runs: shown modally as a transient of its owner's window, active, its first box focused.
    void checkShownOver(Dialog& dialog, Form& owner) {
        FormView* view = viewOf(dialog);
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowModality(), Qt::ApplicationModal);
        QVERIFY(view->windowHandle());
        QCOMPARE(view->windowHandle()->transientParent(), viewOf(owner)->windowHandle());
        if (windowSystemCheck())
            windowSystemCheck()(view, viewOf(owner));
        QVERIFY(QTest::qWaitForWindowActive(view));
        QCOMPARE(app().activeForm(), static_cast<Form*>(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), view->widgetOf(dialog.Txt_Code));
    }

    // After it closed: the owner is the active window again, the focus on its control that had it.
    void checkBackAt(Form& owner, TextBox& focused) {
        FormView* view = viewOf(owner);
        QCOMPARE(app().activeForm(), &owner);
        QCOMPARE(owner.activeControl(), static_cast<Control*>(&focused));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(view));
        QTRY_COMPARE(QApplication::focusWidget(), view->widgetOf(focused));
        QVERIFY(focused.hasFocus());
    }

private slots:
    void initTestCase() {
        Views::install();
        main = &Application::form<MainForm>();
        main->show();
        mainView = viewOf(*main);
        QVERIFY(QTest::qWaitForWindowExposed(mainView));
        QVERIFY(QTest::qWaitForWindowActive(mainView));
        QTRY_COMPARE(QApplication::focusWidget(), mainView->widgetOf(main->Text1));
    }

    void cleanupTestCase() { app().resetForms(); }

    void closingGivesTheOwnerBackItsFocus() {
        main->Text2.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), mainView->widgetOf(main->Text2));
        journal().clear();
        auto& search = Application::form<SearchDialog>();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            checkShownOver(search, *main);
            // The user works in the dialog, then closes it with its button.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
            QTest::mouseClick(viewOf(search)->widgetOf(search.Cmd_OK), Qt::LeftButton);
            ran = true;
        });
        main->Cmd_Open.onClick = [&] { search.show(Modal); };
        QTest::mouseClick(mainView->widgetOf(main->Cmd_Open), Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(!search.isLoaded());
        // The click gave the button the focus before the dialog opened: the button has it back.
        QCOMPARE(main->activeControl(), static_cast<Control*>(&main->Cmd_Open));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(mainView));
        QTRY_COMPARE(QApplication::focusWidget(), mainView->widgetOf(main->Cmd_Open));
        QCOMPARE(journal(), QStringList({"Text2.LostFocus", "Form1.Deactivate", "SFrm_Search.Txt_Code.GotFocus",
                                         "Form1.Activate"}));

        // Opened from code while a box has the focus (a lookup key): the box has it back, and no focus
        // event of its own ran on the way (switching windows raises Deactivate and Activate only).
        main->Text2.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), mainView->widgetOf(main->Text2));
        journal().clear();
        QTimer::singleShot(0, [&] {
            checkShownOver(search, *main);
            search.Cmd_OK.userClick();
        });
        search.show(Modal);
        checkBackAt(*main, main->Text2);
        QCOMPARE(journal(), QStringList({"Form1.Deactivate", "SFrm_Search.Txt_Code.GotFocus", "Form1.Activate"}));
        // The keys the user types next go to that box.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QCOMPARE(main->Text2.text(), QStringLiteral("7"));
    }

    void nestedModalsCloseBackOneByOne() {
        main->Text1.setFocus();
        auto& search = Application::form<SearchDialog>();
        auto& confirm = Application::form<ConfirmDialog>();
        QStringList steps;
        QTimer::singleShot(0, [&] {
            checkShownOver(search, *main);
            search.Txt_Name.setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), viewOf(search)->widgetOf(search.Txt_Name));
            QTimer::singleShot(0, [&] {
                checkShownOver(confirm, search);
                confirm.Cmd_OK.userClick();
                steps << QStringLiteral("confirm closed");
            });
            confirm.show(Modal); // owned by the active form: the search dialog
            checkBackAt(search, search.Txt_Name);
            steps << QStringLiteral("search active");
            search.Cmd_OK.userClick();
        });
        search.show(Modal);
        checkBackAt(*main, main->Text1);
        QCOMPARE(steps, QStringList({"confirm closed", "search active"}));
    }

    // A dialog opened from a box's KeyDown (a function key): the key comes up at the box again once the
    // dialog closed, as the window system delivers it to the focused window.
    void dialogFromKeyDown() {
        main->Text1.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), mainView->widgetOf(main->Text1));
        auto& search = Application::form<SearchDialog>();
        main->Text1.onKeyDown = [&](int& code, int&) {
            if (code == KeyF1 + 3)
                search.show(Modal);
        };
        QTimer::singleShot(0, [&] {
            checkShownOver(search, *main);
            search.Cmd_OK.userClick();
        });
        journal().clear();
        QTest::keyPress(mainView->widgetOf(main->Text1), Qt::Key_F4);
        checkBackAt(*main, main->Text1);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_F4);
        QCOMPARE(journal(), QStringList({"Form1.Deactivate", "SFrm_Search.Txt_Code.GotFocus", "Form1.Activate",
                                         "Text1.KeyUp 115"}));
        main->Text1.onKeyDown = nullptr;
    }
};

} // namespace modalchecks

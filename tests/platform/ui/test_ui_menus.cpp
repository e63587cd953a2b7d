// Menus by their access keys, in the model: Alt with the letter after the "&" of a top-level menu's
// caption opens it (its Click first), the letters of its items then choose them, Esc closes a level. The
// views' side (the popup shows, Qt's key handling inside it) is in test_ui_slip_views.

#include "platform/ui/ui.h"
#include "support/test_support.h"

#include <QTest>

using namespace platform::ui;

namespace {

class MenuForm : public Form {
public:
    MenuForm()
        : Form(QStringLiteral("Form1")) {
        auto log = [this](Menu& m) { m.onClick = [this, &m] { clicks << m.name(); }; };
        for (Menu* m : {&MENU_FILE, &MENU_DATALREAD, &MENU_SEP, &MENU_RECENT, &MENU_END, &MENU_TOOL, &MENU_RUN,
                        &MENU_HELP, &MENU_HELP_SUB})
            log(*m);
        for (const auto& m : MENU_RECENT_ITEM)
            log(*m);
        Text1.onKeyDown = [this](int& code, int& shift) {
            keys << QStringLiteral("Text1.KeyDown %1 %2").arg(code).arg(shift);
        };
        onKeyDown = [this](int& code, int& shift) {
            keys << QStringLiteral("Form.KeyDown %1 %2").arg(code).arg(shift);
        };
    }
    Label Lbl_Kind{this, QStringLiteral("Lbl_Kind")};
    ComboBox Cmb_Kind{this, QStringLiteral("Cmb_Kind")};
    TextBox Text1{this, QStringLiteral("Text1")};
    CommandButton Cmd_Print{this, QStringLiteral("Cmd_Print")};
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    Menu MENU_DATALREAD{&MENU_FILE, QStringLiteral("MENU_DATALREAD")};
    Menu MENU_SEP{&MENU_FILE, QStringLiteral("MENU_SEP")};
    Menu MENU_RECENT{&MENU_FILE, QStringLiteral("MENU_RECENT")};
    ControlArray<Menu> MENU_RECENT_ITEM{&MENU_RECENT, QStringLiteral("MENU_RECENT_ITEM"), 2};
    Menu MENU_END{&MENU_FILE, QStringLiteral("MENU_END")};
    Menu MENU_TOOL{this, QStringLiteral("MENU_TOOL")};
    Menu MENU_RUN{this, QStringLiteral("MENU_RUN")};
    Menu MENU_HELP{this, QStringLiteral("MENU_HELP")};
    Menu MENU_HELP_SUB{&MENU_HELP, QStringLiteral("MENU_HELP_SUB")};
    QStringList clicks;
    QStringList keys;

protected:
    void design() override {
        setKeyPreview(true);
        Lbl_Kind.setCaption(QStringLiteral("伝票種類(&K)"));
        Cmd_Print.setCaption(QStringLiteral("印刷(&P)"));
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
        MENU_DATALREAD.setCaption(QStringLiteral("データレイアウトファイル読込(&A)..."));
        MENU_SEP.setCaption(QStringLiteral("-"));
        MENU_RECENT.setCaption(QStringLiteral("最近のファイル(&R)"));
        MENU_RECENT_ITEM(0).setCaption(QStringLiteral("&1 A.DLF"));
        MENU_RECENT_ITEM(1).setCaption(QStringLiteral("&2 B.DLF"));
        MENU_END.setCaption(QStringLiteral("閉じる(&X)"));
        MENU_TOOL.setCaption(QStringLiteral("ツール(&K)")); // the label's key: the label wins
        MENU_RUN.setCaption(QStringLiteral("実行(&G)"));    // a top-level menu without items
        MENU_HELP.setCaption(QStringLiteral("ヘルプ(&H)"));
        MENU_HELP_SUB.setCaption(QStringLiteral("バージョン情報(&V)..."));
    }
};

constexpr int key(char letter) {
    return letter >= '0' && letter <= '9' ? Key0 + (letter - '0') : KeyA + (letter - 'A');
}

} // namespace

class TestUiMenus : public QObject {
    Q_OBJECT

private slots:
    void init() {
        app().resetForms();
        f = std::make_unique<MenuForm>();
        f->show();
        f->Text1.setFocus();
        f->clicks.clear();
        f->keys.clear();
    }
    void cleanup() { f.reset(); }

    void altKeyOpensTheMenuAndALetterRunsItsItem() {
        f->pressKey(key('F'), AltKey);
        // The keys go down as KeyDown first (the form's, then the control's), as for any other key.
        QCOMPARE(f->keys, QStringList({"Form.KeyDown 70 4", "Text1.KeyDown 70 4"}));
        QCOMPARE(f->clicks, QStringList({"MENU_FILE"}));
        QCOMPARE(f->openedMenu(), &f->MENU_FILE);
        // While the menu is open the keys are the menu's: no KeyDown, no typing.
        f->keys.clear();
        f->pressKey(key('X'));
        QVERIFY(f->keys.isEmpty());
        QCOMPARE(f->clicks, QStringList({"MENU_FILE", "MENU_END"}));
        QCOMPARE(f->openedMenu(), nullptr);
        QCOMPARE(f->Text1.text(), QString());
        // Closed again, the keys reach the box.
        f->typeText(QStringLiteral("x"));
        QCOMPARE(f->Text1.text(), QStringLiteral("x"));
    }

    void submenusAndEsc() {
        f->pressKey(key('F'), AltKey);
        f->pressKey(key('R'));
        QCOMPARE(f->openedMenu(), &f->MENU_RECENT);
        QCOMPARE(f->clicks, QStringList({"MENU_FILE", "MENU_RECENT"}));
        f->pressKey(KeyEscape); // back to the file menu
        QCOMPARE(f->openedMenu(), &f->MENU_FILE);
        f->pressKey(key('R'));
        f->pressKey(key('2'));
        QCOMPARE(f->clicks, QStringList({"MENU_FILE", "MENU_RECENT", "MENU_RECENT", "MENU_RECENT_ITEM"}));
        QCOMPARE(f->openedMenu(), nullptr);
        // Esc on the top level closes the menus; nothing is clicked, and the focus stayed where it was.
        f->pressKey(key('F'), AltKey);
        f->pressKey(KeyEscape);
        QCOMPARE(f->openedMenu(), nullptr);
        QCOMPARE(f->activeControl(), &f->Text1);
        // A letter no item carries, and a key that is no letter, leave the menu open.
        f->pressKey(key('F'), AltKey);
        f->pressKey(key('Q'));
        f->pressKey(KeyF1 + 4);
        QCOMPARE(f->openedMenu(), &f->MENU_FILE);
        f->closeMenus();
        QCOMPARE(f->openedMenu(), nullptr);
    }

    void disabledAndHiddenItems() {
        // The Click of the opened menu comes before its items show: it can still disable one.
        f->MENU_FILE.onClick = [this] {
            f->clicks << QStringLiteral("MENU_FILE");
            f->MENU_END.setEnabled(false);
        };
        f->pressKey(key('F'), AltKey);
        f->pressKey(key('X'));
        QCOMPARE(f->clicks, QStringList({"MENU_FILE"}));
        QCOMPARE(f->openedMenu(), &f->MENU_FILE); // a disabled item leaves the menu open
        f->closeMenus();
        // A hidden item has no access key; a disabled top-level menu does not open.
        f->MENU_RECENT.setVisible(false);
        f->pressKey(key('F'), AltKey);
        f->pressKey(key('R'));
        QCOMPARE(f->openedMenu(), &f->MENU_FILE);
        f->closeMenus();
        f->clicks.clear();
        f->MENU_HELP.setEnabled(false);
        f->pressKey(key('H'), AltKey);
        QCOMPARE(f->openedMenu(), nullptr);
        QVERIFY(f->clicks.isEmpty());
        // A menu whose items are all hidden is clicked like a command.
        f->MENU_HELP.setEnabled(true);
        f->MENU_HELP_SUB.setVisible(false);
        f->pressKey(key('H'), AltKey);
        QCOMPARE(f->clicks, QStringList({"MENU_HELP"}));
        QCOMPARE(f->openedMenu(), nullptr);
    }

    void topLevelMenuWithoutItemsIsACommand() {
        f->pressKey(key('G'), AltKey);
        QCOMPARE(f->clicks, QStringList({"MENU_RUN"}));
        QCOMPARE(f->openedMenu(), nullptr);
    }

    void controlsKeepTheirAccessKeys() {
        // A control's access key wins over a menu's with the same letter; a menu key still works beside it.
        f->pressKey(key('K'), AltKey);
        QCOMPARE(f->activeControl(), &f->Cmb_Kind);
        QCOMPARE(f->openedMenu(), nullptr);
        int prints = 0;
        f->Cmd_Print.onClick = [&] { ++prints; };
        f->pressKey(key('P'), AltKey);
        QCOMPARE(prints, 1);
        QVERIFY(f->clicks.isEmpty());
        // A KeyDown that takes the key keeps the menu shut.
        f->onKeyDown = [](int& code, int&) { code = 0; };
        f->pressKey(key('F'), AltKey);
        QCOMPARE(f->openedMenu(), nullptr);
    }

    void menuClosesWithItsForm() {
        f->pressKey(key('F'), AltKey);
        QList<Prop> seen;
        const int observer = f->addObserver([&](Control&, Prop p) { seen << p; });
        f->hide();
        f->removeObserver(observer);
        QCOMPARE(f->openedMenu(), nullptr);
        QVERIFY(seen.contains(Prop::Menu));
        f->show();
        QCOMPARE(f->openedMenu(), nullptr);
    }

private:
    std::unique_ptr<MenuForm> f;
};

QTEST_GUILESS_MAIN(TestUiMenus)
#include "test_ui_menus.moc"

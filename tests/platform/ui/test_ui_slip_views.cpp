// The views of a window laid out like the slip window, at display size 0 (9 points) and 2 (x 1.29, 13
// points): labels, boxes, frames, combos and the status bar in place, checked from the widgets' geometry,
// palettes and pixels, and written as screenshots (ui_slip_size0.png, ui_slip_size2.png in the build folder).

#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace platform::ui;
using platform::ui::qt::FormView;
using platform::ui::qt::FrameView;
using platform::ui::qt::Views;

namespace {

// Back colour of the display-only box; checkDisabledBoxKeepsItsColour expects it to paint as grey
// C0C0C0 and to be the Disabled group's Base colour too.
constexpr ColorNumber NotInputColor = 0x00C0C0C0u;

// A form laid out like the slip window: a top row of combos and a box with an up-down, a header
// frame with an eight-item grid, a detail frame of three borderless line frames of six boxes each,
// a footer frame, a status bar on the bottom edge and two menus. Its log collects the events the
// key and menu tests compare.
class SlipLookForm : public Form {
public:
    SlipLookForm()
        : Form(QStringLiteral("Form1")) {
        MENU_END.onClick = [this] { log << QStringLiteral("MENU_END.Click"); };
        MENU_FILE.onClick = [this] { log << QStringLiteral("MENU_FILE.Click"); };
        // Enter in a header box moves the focus to the next index, so the KeyUp of the same press
        // arrives at another box; at index 7, the last, the focus stays. Example: Return at index
        // 2 focuses index 3, as keyUpAtTheBoxFocusedAtRelease checks.
        Txt_Head1.on(&TextBox::onKeyDown, [this](int index, int& code, int&) {
            log << QStringLiteral("Txt_Head1(%1).KeyDown %2").arg(index).arg(code);
            if (code == KeyReturn && index + 1 < Txt_Head1.count())
                Txt_Head1(index + 1).setFocus(); // the field engine's move to the next item
        });
        Txt_Head1.on(&TextBox::onKeyUp, [this](int index, int& code, int&) {
            log << QStringLiteral("Txt_Head1(%1).KeyUp %2").arg(index).arg(code);
        });
    }
    Label Lbl_SetFile{this, QStringLiteral("Lbl_SetFile")};
    ComboBox Cmb_SetFile{this, QStringLiteral("Cmb_SetFile")};
    ComboBox Cmb_DenpyouKind{this, QStringLiteral("Cmb_DenpyouKind")};
    ComboBox Cmb_PrnSet{this, QStringLiteral("Cmb_PrnSet")};
    TextBox Text1{this, QStringLiteral("Text1")};
    UpDown UpDown1{this, QStringLiteral("UpDown1")};
    CommandButton Cmd_New{this, QStringLiteral("Cmd_New")};
    Frame Frm_Head1{this, QStringLiteral("Frm_Head1")};
    ControlArray<Label> Lbl_Head1{&Frm_Head1, QStringLiteral("Lbl_Head1"), 8};
    ControlArray<TextBox> Txt_Head1{&Frm_Head1, QStringLiteral("Txt_Head1"), 8};
    Frame Frm_Meisai{this, QStringLiteral("Frm_Meisai")};
    ControlArray<Frame> Frm_Line{&Frm_Meisai, QStringLiteral("Frm_Line"), 3};
    // Frm_Line is declared above, so it is constructed before these arrays whose parent functions
    // refer to it. Each line number label goes into the line frame of its own index.
    ControlArray<Label> Lbl_LineNo{QStringLiteral("Lbl_LineNo"), 3, [this](int i) { return &Frm_Line(i); }};
    ControlArray<TextBox> Txt_Meisai{QStringLiteral("Txt_Meisai"), 18, [this](int i) { return &Frm_Line(i / 6); }};
    Frame Frm_Head2{this, QStringLiteral("Frm_Head2")};
    ControlArray<Label> Lbl_Head2{&Frm_Head2, QStringLiteral("Lbl_Head2"), 2};
    ControlArray<TextBox> Txt_Head2{&Frm_Head2, QStringLiteral("Txt_Head2"), 2};
    // Three auto-sized labels that make one sentence; only the first gets a fixed position in
    // design, the other two are placed after every display size by layLinkLine.
    ControlArray<Label> lblDisclaimer{&Frm_Head2, QStringLiteral("lblDisclaimer"), 3};
    // Declared after the box it overlaps: it must still paint beneath it.
    Label Lbl_Over{&Frm_Head1, QStringLiteral("Lbl_Over")};
    StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    Menu MENU_OPEN{&MENU_FILE, QStringLiteral("MENU_OPEN")};
    Menu MENU_END{&MENU_FILE, QStringLiteral("MENU_END")};
    Menu MENU_DISP{this, QStringLiteral("MENU_DISP")};
    Menu MENU_DISP_SUB0{&MENU_DISP, QStringLiteral("MENU_DISP_SUB0")};
    QStringList log;

protected:
    void design() override {
        setCaption(QStringLiteral("伝票入力"));
        setBorderStyle(BorderSizable);
        Font f;
        f.name = QStringLiteral("ＭＳ ゴシック");
        f.size = 9;
        setFont(f);
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
        MENU_OPEN.setCaption(QStringLiteral("開く(&O)..."));
        MENU_END.setCaption(QStringLiteral("閉じる(&X)"));
        MENU_DISP.setCaption(QStringLiteral("表示(&V)"));
        MENU_DISP_SUB0.setCaption(QStringLiteral("入力テキスト以外のフラット可"));
        // Client size 11100 by 6900: the status bar, placed below at top 6585 with height 315,
        // ends exactly at 6900, the client area's bottom.
        setClientSize(11100, 6900);

        Lbl_SetFile.setCaption(QStringLiteral("読込設定(&L)"));
        Lbl_SetFile.move(120, 105, 1110, 195);
        Cmb_SetFile.setStyle(2);
        Cmb_SetFile.move(1260, 60, 2340, 300);
        Cmb_DenpyouKind.setStyle(2);
        Cmb_DenpyouKind.move(3720, 60, 2700, 300);
        Cmb_PrnSet.setStyle(2);
        Cmb_PrnSet.move(6540, 60, 1300, 300);
        Text1.move(7980, 60, 900, 300);
        UpDown1.move(8880, 60, 255, 300);
        Cmd_New.setCaption(QStringLiteral("新規(&N)"));
        Cmd_New.move(9300, 30, 1200, 360);

        Frm_Head1.setCaption(QStringLiteral("ヘッダー"));
        Frm_Head1.move(60, 480, 10980, 2040);
        // Two rows of four items: column i % 4, row i / 4. Item 5, for instance, has its label at
        // 2820, 1140 and its box 225 lower, at 1365.
        for (int i = 0; i < 8; ++i) {
            const double x = 120 + (i % 4) * 2700;
            const double y = 300 + (i / 4) * 840;
            Lbl_Head1(i).setCaption(QStringLiteral("項目%1").arg(i + 1));
            Lbl_Head1(i).move(x, y, 2580, 195);
            Txt_Head1(i).move(x, y + 225, 2580, 300);
        }
        Lbl_Head1(0).setCaption(QStringLiteral("取引先コード"));
        Lbl_Head1(7).setCaption(QStringLiteral("表示専用"));
        // Item 7 is the display-only box: grey, right-aligned figures, disabled; the disabled
        // check reads its palette and its pixels.
        Txt_Head1(7).setBackColor(NotInputColor);
        Txt_Head1(7).setText(QStringLiteral("123,456"));
        Txt_Head1(7).setAlignment(AlignRight);
        Txt_Head1(7).setEnabled(false);
        Lbl_Over.setCaption(QStringLiteral("重なり"));
        Lbl_Over.setBackColor(0x000000FFu); // red, opaque
        // In frame units the label spans 1800 to 3300 across and 420 to 780 down, so it overlaps
        // box 0 (120 to 2700 across, 525 to 825 down) and sticks out above it.
        Lbl_Over.move(1800, 420, 1500, 360);

        Frm_Meisai.setCaption(QStringLiteral("明細"));
        // Appearance 0 gives the flat frame checkFrames expects; the line frames' BorderStyle 0
        // below removes their border altogether.
        Frm_Meisai.setAppearance(0);
        Frm_Meisai.move(60, 2580, 10980, 2100);
        for (int line = 0; line < 3; ++line) {
            Frm_Line(line).setBorderStyle(0);
            // Lines stack 580 apart: tops 300, 880 and 1460, each 540 high, inside the detail
            // frame of height 2100.
            Frm_Line(line).move(60, 300 + line * 580, 10860, 540);
            Lbl_LineNo(line).setCaption(QString::number(line + 1));
            Lbl_LineNo(line).setAlignment(AlignRight);
            Lbl_LineNo(line).move(0, 150, 300, 195);
            for (int b = 0; b < 6; ++b)
                Txt_Meisai(line * 6 + b).move(420 + b * 1740, 120, 1680, 300);
        }

        Frm_Head2.setCaption(QStringLiteral("フッター(&T)"));
        Frm_Head2.move(60, 4740, 10980, 1740);
        for (int i = 0; i < 2; ++i) {
            Lbl_Head2(i).setCaption(i == 0 ? QStringLiteral("合計") : QStringLiteral("備考"));
            Lbl_Head2(i).move(120 + i * 2700, 300, 2580, 195);
            Txt_Head2(i).move(120 + i * 2700, 525, 2580, 300);
        }
        // Only label 0 gets a position here; auto-size makes each label's size follow its caption
        // and font, which change after design.
        for (int i = 0; i < 3; ++i)
            lblDisclaimer(i).setAutoSize(true);
        lblDisclaimer(0).move(5640, 600);
        lblDisclaimer(1).setForeColor(0x00FF0000u);
        lblDisclaimer(1).setFontUnderline(true);

        StatusBar1.setStyle(1);
        StatusBar1.move(0, 6585, 11100, 315);
    }
};

// What the slip window records of its design before any display size, and how it applies one.
struct DesignPlace {
    // The design-time geometry and font size of one control, kept as exact values so every display
    // size scales from the design and never from an already scaled place.
    Control* control;
    double left, top, width, height;
    float fontSize;
};

// Records every control of the form except its menus, in the order allControls gives; call it
// after load and before any display size is applied, as initTestCase does.
std::vector<DesignPlace> captureDesign(Form& form) {
    std::vector<DesignPlace> places;
    for (Control* c : form.allControls()) {
        if (c->type() != ControlType::Menu)
            places.push_back({c, c->exactLeft(), c->exactTop(), c->exactWidth(), c->exactHeight(), c->fontSize()});
    }
    return places;
}

// Scales the form and every recorded control from its design place by the factor of the display
// size, which must be 0 to 3 to index both tables. At size 0 the form gets its design size back
// unscaled; otherwise width and height are rounded, so a design width of 11100 at size 2 becomes
// rint(11100 × 1.29) = 14319. Controls keep fractional values.
void applyDisplaySize(Form& form, double designWidth, double designHeight, const std::vector<DesignPlace>& places,
                      int size) {
    static constexpr float factors[] = {1.0f, 1.15f, 1.29f, 1.42f};
    static constexpr double fonts[] = {0, 12, 13, 14};
    const double k = factors[size];
    form.setWidth(size == 0 ? designWidth : std::rint(static_cast<float>(designWidth) * k));
    form.setHeight(size == 0 ? designHeight : std::rint(static_cast<float>(designHeight) * k));
    for (const DesignPlace& p : places) {
        Control& c = *p.control;
        // Combos keep their height: only their top, left, width and font change.
        const bool combo = c.type() == ControlType::ComboBox;
        // The status bar keeps its left and width, only moving down and growing with the factor;
        // its font is 9 points at size 0, else the table's 12, 13 or 14.
        if (c.type() == ControlType::StatusBar) {
            c.setTop(p.top * k);
            c.setHeight(p.height * k);
            c.setFontSize(size == 0 ? 9 : fonts[size]);
            continue;
        }
        // At size 0 the font is first set two points below the recorded size, so the final call
        // below always changes the font size rather than repeating the current one. UpDown fonts
        // are never touched.
        if (size == 0 && c.type() != ControlType::UpDown)
            c.setFontSize(p.fontSize - 2);
        c.setTop(p.top * k);
        if (!combo)
            c.setHeight(p.height * k);
        c.setLeft(p.left * k);
        c.setWidth(p.width * k);
        // The recorded font size at size 0, the table's at other sizes; fonts[0] is never read,
        // since size 0 takes the recorded value.
        if (c.type() != ControlType::UpDown)
            c.setFontSize(size == 0 ? p.fontSize : fonts[size]);
    }
}

// Grabs the whole widget on each call, so every pixel read renders it again.
QColor pixelAt(QWidget* w, QPoint at) {
    return w->grab().toImage().pixelColor(at);
}

} // namespace

// One shown slip form serves all test functions in turn: initTestCase records its design,
// displaySizes applies each size and checks the views, and the later functions test the resize,
// menu keys, key release and icon on the same window.
class TestUiSlipViews : public QObject {
    Q_OBJECT

private slots:
    // Loads the form before reading its exact width, height and design so these are the designed
    // values, then fills the combos and boxes once it is shown so the views have text to measure.
    void initTestCase() {
        Views::install();
        form = &Application::form<SlipLookForm>();
        form->load();
        designWidth = form->exactWidth();
        designHeight = form->exactHeight();
        design = captureDesign(*form);
        form->show();
        view = Views::instance()->viewOf(*form);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // Showing the window keeps the form's size: the window is the client area and the menu bar.
        QCOMPARE(form->exactWidth(), designWidth);
        QCOMPARE(form->exactHeight(), designHeight);
        // One pixel is 15 form units here: the window is scaleWidth / 15 by scaleHeight / 15 for
        // the client area, plus the menu bar's height on top.
        QCOMPARE(view->size(), QSize(form->scaleWidth() / 15, form->scaleHeight() / 15 + view->menuBar()->height()));
        form->Cmb_SetFile.addItem(QStringLiteral("システムの設定値"));
        form->Cmb_SetFile.setListIndex(0);
        form->Cmb_DenpyouKind.addItem(QStringLiteral("チェーンストア統一伝票"));
        form->Cmb_DenpyouKind.setListIndex(0);
        form->Cmb_PrnSet.addItem(QStringLiteral("標準"));
        form->Cmb_PrnSet.setListIndex(0);
        form->Text1.setText(QStringLiteral("1"));
        form->Txt_Head1(0).setText(QStringLiteral("000123"));
        form->Txt_Meisai(1).setText(QStringLiteral("ボールペン"));
        form->Txt_Meisai(4).setText(QStringLiteral("1,200"));
        form->Txt_Meisai(4).setAlignment(AlignRight);
        form->lblDisclaimer(0).setCaption(QStringLiteral("メールで "));
        form->lblDisclaimer(1).setCaption(QStringLiteral("support@example.jp"));
        form->lblDisclaimer(2).setCaption(QStringLiteral(" までご連絡ください。"));
        form->StatusBar1.setSimpleText(QStringLiteral("取引先コードを入力します。"));
    }

    void cleanupTestCase() { app().resetForms(); }

    // Size 0 runs twice: the third row checks that coming back from size 2 restores the size 0
    // look, and it writes ui_slip_size0.png again.
    void displaySizes_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("size 0, 9 pt") << 0;
        QTest::newRow("size 2, 13 pt") << 2;
        QTest::newRow("size 0 again") << 0;
    }

    // Every view check of the slip window's look, at each display size.
    void displaySizes() {
        QFETCH(int, size);
        // Order matters: the link line is laid after the new font sizes have set the auto-sized
        // label widths, and pending events reach the widgets before their geometry and pixels are
        // read.
        applyDisplaySize(*form, designWidth, designHeight, design, size);
        layLinkLine();
        QApplication::processEvents();
        checkStatusBarOnTheBottomEdge();
        checkCombosHoldTheirText();
        checkAutoSizedLabels();
        checkLabelsBeneathBoxes();
        checkDisabledBoxKeepsItsColour();
        checkFrames();
        form->Txt_Head1(0).setFocus();
        const QString path = QStringLiteral(QUILLORY_BUILD_DIR "/ui_slip_size%1.png").arg(size);
        // The path joins the build folder macro with the size number; a failed save fails the row.
        QVERIFY(view->grab().save(path));
    }

    // The user's own resize of the window moves the bar with the bottom edge as well.
    void statusBarFollowsTheUsersResize() {
        const QSize before = view->size();
        // 45 by 30 pixels larger; the client area is everything below the menu bar, and the form's
        // scale height follows it at 15 units a pixel.
        view->resize(before.width() + 45, before.height() + 30);
        QTRY_COMPARE(view->clientArea()->height(), before.height() + 30 - view->menuBar()->height());
        QTRY_COMPARE(form->scaleHeight(), view->clientArea()->height() * 15);
        checkStatusBarOnTheBottomEdge();
        // The model's own top follows too: scaleHeight minus the bar's height.
        QCOMPARE(form->StatusBar1.top(), form->scaleHeight() - form->StatusBar1.height());
        // Back to size 0, so the later test functions see the design layout.
        applyDisplaySize(*form, designWidth, designHeight, design, 0);
    }

    void menuAccessKeys() {
        QMenuBar* bar = view->menuBar();
        QAction* file = view->actionOf(form->MENU_FILE);
        QVERIFY(file);
        // The caption keeps its "&": the menu bar underlines F and knows Alt+F as its key.
        QCOMPARE(file->text(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(QKeySequence::mnemonic(file->text()), QKeySequence(Qt::ALT | Qt::Key_F));
        QCOMPARE(QKeySequence::mnemonic(view->actionOf(form->MENU_END)->text()), QKeySequence(Qt::ALT | Qt::Key_X));
        form->Txt_Head1(0).setFocus();
        form->log.clear();
        // The key reaches the focused box first: its KeyDown is logged with code 70 before the
        // menu opens and its Click runs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(form->openedMenu(), &form->MENU_FILE);
        QTRY_VERIFY(file->menu()->isVisible());
        QCOMPARE(bar->activeAction(), file);
        QCOMPARE(form->log, QStringList({"Txt_Head1(0).KeyDown 70", "MENU_FILE.Click"}));
        // Inside the open menu Qt takes the keys: X runs the item and the menus close.
        QTest::keyClick(file->menu(), Qt::Key_X);
        QTRY_VERIFY(!file->menu()->isVisible());
        QCOMPARE(form->log, QStringList({"Txt_Head1(0).KeyDown 70", "MENU_FILE.Click", "MENU_END.Click"}));
        QCOMPARE(form->openedMenu(), nullptr);
        // Esc closes it; the model hears.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(file->menu()->isVisible());
        QTest::keyClick(file->menu(), Qt::Key_Escape);
        QTRY_COMPARE(form->openedMenu(), nullptr);
        QTRY_VERIFY(!file->menu()->isVisible());
        // Opened with the mouse: the Click once, and the model knows the menu is open.
        form->log.clear();
        // Opened through the bar rather than by a key: the model must still learn the menu is open
        // and run MENU_FILE's Click once.
        bar->setActiveAction(file);
        QTRY_VERIFY(file->menu()->isVisible());
        QCOMPARE(form->openedMenu(), &form->MENU_FILE);
        QCOMPARE(form->log, QStringList({"MENU_FILE.Click"}));
        // closeMenus from the model must hide the Qt popup too, leaving no active popup that would
        // grab the later keys.
        form->closeMenus();
        QTRY_VERIFY(!file->menu()->isVisible());
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }

    // Enter moves the focus on the way down; the key comes up at the box that has the focus by then.
    void keyUpAtTheBoxFocusedAtRelease() {
        form->Txt_Head1(2).setFocus();
        form->log.clear();
        QWidget* first = view->widgetOf(form->Txt_Head1(2));
        // Only the press is sent: the KeyDown handler moves the focus to box 3 before any release.
        QTest::keyPress(first, Qt::Key_Return);
        QCOMPARE(form->activeControl(), &form->Txt_Head1(3));
        QWidget* next = QApplication::focusWidget();
        QCOMPARE(next, view->widgetOf(form->Txt_Head1(3)));
        // A held key repeats going down; only its real release comes up.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(next, &repeatUp);
        QTest::keyRelease(next, Qt::Key_Return);
        QCOMPARE(form->log, QStringList({"Txt_Head1(2).KeyDown 13", "Txt_Head1(3).KeyUp 13"}));
    }

    void formIconShows() {
        // Before any icon is set the window may have none or a default one; either way it must not
        // be the blue test picture.
        QVERIFY(view->windowIcon().isNull() || view->windowIcon().availableSizes().isEmpty() ||
                view->windowIcon().pixmap(16).toImage().pixelColor(8, 8) != QColor(Qt::blue));
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        // A plain blue 32 by 32 image: pixel 8, 8 of the window icon then tells the form's icon
        // from any other.
        form->setIcon(Picture::fromImage(image));
        QVERIFY(!view->windowIcon().isNull());
        QCOMPARE(view->windowIcon().pixmap(32).toImage().pixel(8, 8), qRgb(0, 0, 255));
        // An empty Picture removes the form's icon: the window icon is then null or at least not
        // blue.
        form->setIcon(Picture());
        QVERIFY(view->windowIcon().isNull() ||
                view->windowIcon().pixmap(32).toImage().pixelColor(8, 8) != QColor(Qt::blue));
    }

private:
    // The about box's link line: each label directly right of the one before, on one baseline.
    void layLinkLine() {
        auto& lbl = form->lblDisclaimer;
        // Each label starts at exactLeft plus exactWidth of the one before and takes label 0's
        // top; checkAutoSizedLabels then expects each pixel x to be the previous right edge plus
        // one.
        lbl(1).move(lbl(0).exactLeft() + lbl(0).exactWidth(), lbl(0).exactTop());
        lbl(2).move(lbl(1).exactLeft() + lbl(1).exactWidth(), lbl(0).exactTop());
    }

    void checkStatusBarOnTheBottomEdge() {
        QWidget* bar = view->widgetOf(form->StatusBar1);
        const QRect client = view->clientArea()->rect();
        // bottom() is inclusive, so equal bottoms mean the bar's last row is the client area's
        // last row.
        QCOMPARE(bar->geometry().left(), 0);
        QCOMPARE(bar->geometry().width(), client.width());
        QCOMPARE(bar->geometry().bottom(), client.bottom());
        // The bar's pixel height is its model height over 15, rounded: 315 at size 0 gives 21, and
        // 315 × 1.29 ≈ 406.4 at size 2 gives 27.
        QCOMPARE(bar->height(), qRound(form->StatusBar1.exactHeight() / 15));
        QVERIFY(bar->isVisible());
    }

    void checkCombosHoldTheirText() {
        for (ComboBox* combo : {&form->Cmb_SetFile, &form->Cmb_DenpyouKind, &form->Cmb_PrnSet}) {
            auto* w = static_cast<QComboBox*>(view->widgetOf(*combo));
            // applyDisplaySize never changes a combo's height, so 300 units stay 20 pixels and
            // must still fit a 13-point line at size 2.
            QCOMPARE(w->height(), combo->height() / 15);
            // The text field inside the frame is as high as a line of the font: nothing is clipped.
            QStyleOptionComboBox option;
            option.initFrom(w);
            option.editable = w->isEditable();
            option.frame = true;
            const QRect field =
                w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w);
            QVERIFY2(field.height() >= QFontMetrics(w->font()).height(),
                     qPrintable(QStringLiteral("%1: field %2 px for a %3 px line at %4 pt")
                                    .arg(combo->name())
                                    .arg(field.height())
                                    .arg(QFontMetrics(w->font()).height())
                                    .arg(combo->fontSize())));
        }
    }

    void checkAutoSizedLabels() {
        auto& lbl = form->lblDisclaimer;
        for (int i = 0; i < 3; ++i) {
            // Size equals sizeHint only if auto-size re-fits the label after every caption and
            // font change.
            auto* w = static_cast<QLabel*>(view->widgetOf(lbl(i)));
            // The label is exactly as large as the text it shows needs: nothing cut, nothing to spare.
            QCOMPARE(w->size(), w->sizeHint());
        }
        // One sentence: each label starts where the one before ends.
        QCOMPARE(view->widgetOf(lbl(1))->x(), view->widgetOf(lbl(0))->geometry().right() + 1);
        QCOMPARE(view->widgetOf(lbl(2))->x(), view->widgetOf(lbl(1))->geometry().right() + 1);
    }

    void checkLabelsBeneathBoxes() {
        QWidget* frame = view->widgetOf(form->Frm_Head1);
        QWidget* box = view->widgetOf(form->Txt_Head1(0));
        QWidget* over = view->widgetOf(form->Lbl_Over);
        // Direct children come in stacking order, lowest first, so a smaller index paints beneath;
        // the overlapping label and every header label must lie below box 0.
        const QList<QWidget*> stack = frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(stack.indexOf(over) < stack.indexOf(box));
        for (int i = 0; i < 8; ++i)
            QVERIFY(stack.indexOf(view->widgetOf(form->Lbl_Head1(i))) < stack.indexOf(box));
        // Where they overlap the box shows, not the red label.
        const QRect common = over->geometry().intersected(box->geometry());
        QVERIFY(!common.isEmpty());
        const QImage shot = frame->grab().toImage();
        const QPoint inside = common.center();
        // At the overlap's centre the grabbed frame must show the box's Base colour, not red.
        QCOMPARE(shot.pixelColor(inside).rgb(), box->palette().color(QPalette::Base).rgb());
        // Beside the box the label shows.
        const QPoint beside(over->geometry().center().x(), over->geometry().top() + 1);
        QVERIFY(!box->geometry().contains(beside));
        QCOMPARE(shot.pixelColor(beside).rgb(), qRgb(255, 0, 0));
    }

    void checkDisabledBoxKeepsItsColour() {
        QWidget* box = view->widgetOf(form->Txt_Head1(7));
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // x = 4 at half height is the box's left side, away from the right-aligned text, so only
        // background shows.
        QCOMPARE(pixelAt(box, QPoint(4, box->height() / 2)).rgb(), qRgb(0xC0, 0xC0, 0xC0));
        // Its text turns the classic grey, readable on that background: the right-aligned figures show ink.
        QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Text).rgb(), qRgb(0x80, 0x80, 0x80));
        const QImage shot = box->grab().toImage();
        int ink = 0;
        // Only the right half, 2 pixels in from the edges, is scanned; a pixel darker than 0x90
        // counts as ink, which the 0x80 text passes and the C0 background does not. More than 10
        // such pixels are required.
        for (int x = shot.width() / 2; x < shot.width() - 2; ++x) {
            for (int y = 2; y < shot.height() - 2; ++y)
                ink += qGray(shot.pixel(x, y)) < 0x90 ? 1 : 0;
        }
        QVERIFY2(ink > 10, "the display-only box's text does not show");
    }

    void checkFrames() {
        // A line frame (BorderStyle 0) draws nothing of its own: only its background.
        auto* line = static_cast<FrameView*>(view->widgetOf(form->Frm_Line(0)));
        QVERIFY(!line->hasBorder());
        const QImage lineShot = line->grab().toImage();
        const QColor background = line->palette().color(QPalette::Window);
        // Every 7th pixel along the top and bottom rows, and the left edge's middle, must be plain
        // background.
        for (int x = 0; x < lineShot.width(); x += 7) {
            QCOMPARE(lineShot.pixelColor(x, 0).rgb(), background.rgb());
            QCOMPARE(lineShot.pixelColor(x, lineShot.height() - 1).rgb(), background.rgb());
        }
        QCOMPARE(lineShot.pixelColor(0, lineShot.height() / 2).rgb(), background.rgb());

        // A 3-D frame: the etched line, its top through the middle of the caption.
        auto* head = static_cast<FrameView*>(view->widgetOf(form->Frm_Head1));
        const QFontMetrics metrics(head->font());
        // The border's top row sits at half a font line minus one, which the test asks both of
        // borderTop and of the painted pixels.
        const int top = metrics.height() / 2 - 1;
        QCOMPARE(head->borderTop(), top);
        const QImage headShot = head->grab().toImage();
        const QRect caption = head->captionRect();
        QCOMPARE(caption.left(), 7);
        QVERIFY(caption.top() <= top && caption.bottom() >= top);
        // Etched: a Mid row with a Light row below it at the top, the left edge Mid and the right
        // edge Light.
        QCOMPARE(headShot.pixelColor(2, top).rgb(), head->palette().color(QPalette::Mid).rgb());
        QCOMPARE(headShot.pixelColor(2, top + 1).rgb(), head->palette().color(QPalette::Light).rgb());
        // 6 pixels right of the caption the top line runs again.
        QCOMPARE(headShot.pixelColor(caption.right() + 6, top).rgb(), head->palette().color(QPalette::Mid).rgb());
        QCOMPARE(headShot.pixelColor(0, head->height() / 2).rgb(), head->palette().color(QPalette::Mid).rgb());
        QCOMPARE(headShot.pixelColor(head->width() - 1, head->height() / 2).rgb(),
                 head->palette().color(QPalette::Light).rgb());
        // The line does not run through the caption: its letters stand on the frame's background.
        int ink = 0;
        // Counts Mid pixels on the border row across the caption; fewer than half its width may be
        // Mid.
        for (int x = caption.left(); x <= caption.right(); ++x)
            ink += headShot.pixelColor(x, top).rgb() == head->palette().color(QPalette::Mid).rgb() ? 1 : 0;
        QVERIFY2(ink < caption.width() / 2, "the border line runs through the caption");
        // The pixel just left of the caption is background, a gap between the line and the
        // caption.
        QCOMPARE(headShot.pixelColor(caption.left() - 1, top).rgb(), head->palette().color(QPalette::Window).rgb());

        // A flat frame: one line in the window-frame colour.
        auto* flat = static_cast<FrameView*>(view->widgetOf(form->Frm_Meisai));
        QVERIFY(flat->isFlat());
        const QImage flatShot = flat->grab().toImage();
        const QColor frameColour = flat->palette().color(QPalette::Shadow);
        // Column 0 is the single Shadow-coloured line and column 1 already background, so the flat
        // border is one pixel wide; the bottom row is the line as well.
        QCOMPARE(flatShot.pixelColor(0, flat->height() / 2).rgb(), frameColour.rgb());
        QCOMPARE(flatShot.pixelColor(1, flat->height() / 2).rgb(), flat->palette().color(QPalette::Window).rgb());
        QCOMPARE(flatShot.pixelColor(flat->width() / 2, flat->height() - 1).rgb(), frameColour.rgb());
    }

    // The form comes from Application::form and is reset in cleanupTestCase; the test keeps only
    // pointers to it and its view.
    SlipLookForm* form = nullptr;
    FormView* view = nullptr;
    // Exact width and height read after load and before show; every applyDisplaySize call scales
    // from these and from design.
    double designWidth = 0;
    double designHeight = 0;
    std::vector<DesignPlace> design;
};

QTEST_MAIN(TestUiSlipViews)
#include "test_ui_slip_views.moc"

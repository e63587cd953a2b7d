/*
 * Drives the data-import dialogs (file list, data move, batch file, file rule, set-file editor and
 * set-file list) on real Qt views, one modal show per check. Each test fills the shared import
 * state, shows a form modally and does its work from a zero-delay timer, which fires only once the
 * modal show has entered its event loop; the timer then closes the form so the show returns.
 * shoot() wraps that pattern: it checks layout and button captions, saves a screenshot to the
 * build folder, then closes the form. Message boxes stay in NeverShow mode, set once in
 * initTestCase; a test that must see or photograph a box switches to AlwaysShow and sets NeverShow
 * again before it ends. init() resets the state and cleanup() resets the forms, so no test sees
 * another's values or open forms.
 */
#include "dataimport/dataimport_state.h"
#include "dataimport/sfrm_bat.h"
#include "dataimport/sfrm_editsetfile.h"
#include "dataimport/sfrm_readdatamove.h"
#include "dataimport/sfrm_readfilelist.h"
#include "dataimport/sfrm_readfilerule.h"
#include "dataimport/sfrm_setfile.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/settle.h"
#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"
#include "support/message_shots.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace dataimport;
namespace ui = platform::ui;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

// Builds the control's rectangle from its left, top, width and height. QRect's right() and
// bottom() are inclusive, so a control at left 0 with width 100 has right() 99.
QRect rectOf(const ui::Control& c) {
    return QRect(c.left(), c.top(), c.width(), c.height());
}

// Every entry shares the same data and move folders; only the name, read mode and pattern vary.
// The name goes into both SetName and the layout path, so "受注" gives "/home/clerk/レイアウト/受注.DLF".
SetFileEntry sample(const QString& name, qint32 mode, qint32 pattern) {
    SetFileEntry e;
    e.SetName = name;
    e.LayOutFileName = QStringLiteral("/home/clerk/レイアウト/") + name + QStringLiteral(".DLF");
    e.DataFileName = QStringLiteral("/home/clerk/受信データ");
    e.ReadMode = mode;
    e.RuleFixValue = QStringLiteral("ORD");
    e.RuleFixStartPos = 1;
    // The date check is on only for read mode 2. fileRule uses mode 2 so the date controls start
    // enabled before it turns the check off.
    e.RuleDateCheck = mode == 2;
    e.RuleDateFormat = 6;
    e.RuleDateMethod = 1;
    e.RuleDateStartPos = 8;
    e.FileExtension = QStringLiteral("csv,txt");
    e.PatternNo = pattern;
    e.MoveFolder = QStringLiteral("/home/clerk/読込済み");
    return e;
}

} // namespace

// QtTest runs only the members under private slots as tests; the helpers above them are plain
// members, called from within tests.
class TestDataImportScreens : public QObject {
    Q_OBJECT

    // Every shown control lies inside its container's client area, and no two shown siblings overlap.
    void checkGeometry(ui::Form& form) {
        // allControls reaches nested controls as well. Each control is measured against its own
        // container: the form's scale size when it sits on the form itself, otherwise the
        // container's width and height.
        for (ui::Control* c : form.allControls()) {
            // Menus and controls that are not effectively shown are skipped, both here and as
            // partners in the overlap check.
            if (c->type() == ui::ControlType::Menu || !c->isEffectivelyVisible())
                continue;
            ui::Control* box = c->container();
            const int width = box == &form ? form.scaleWidth() : box->width();
            const int height = box == &form ? form.scaleHeight() : box->height();
            const QRect r = rectOf(*c);
            // right() is inclusive, so the strict compare lets a control end on the last pixel:
            // width 100 in a box 100 wide gives right() 99, which passes. The message names the
            // control with its index, such as "Lbl_Move1".
            QVERIFY2(r.left() >= 0 && r.top() >= 0 && r.right() < width && r.bottom() < height,
                     qPrintable(c->name() + QString::number(c->index())));
            // Every pair of shown siblings is compared from both sides, so a single overlap is
            // reported under each of its two controls.
            for (ui::Control* other : box->children()) {
                if (other == c || other->type() == ui::ControlType::Menu || !other->isEffectivelyVisible())
                    continue;
                // With inclusive edges, a control whose left equals a neighbour's right() plus one
                // does not intersect it, so controls may touch but not share a pixel.
                QVERIFY2(!r.intersects(rectOf(*other)),
                         qPrintable(c->name() + QString::number(c->index()) + QStringLiteral(" overlaps ") +
                                    other->name() + QString::number(other->index())));
            }
        }
    }

    // Shows the dialog, lets `check` look at it on screen, saves build/<file> and closes it.
    void shoot(ui::Form& form, const QString& file, const std::function<void(ui::Form&, FormView&)>& check = {}) {
        // Stays false if the timer never fired; the caller checks it after the show returns.
        bool ran = false;
        // The zero-delay shot is queued and runs inside the modal loop that form.show() starts
        // below.
        QTimer::singleShot(0, [&] {
            ran = true;
            // Lets the view finish creating and laying out its widgets before they are looked at
            // or grabbed.
            QApplication::processEvents();
            FormView* view = Views::instance()->viewOf(form);
            QVERIFY(view);
            checkGeometry(form);
            buttonCaptionsFit(*view, form);
            if (check)
                check(form, *view);
            // QUILLORY_BUILD_DIR is joined to "/" at compile time, so the screenshot lands in the
            // build folder under the given file name.
            QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
            // Closing ends the modal loop; without it show() below would not return.
            form.closeByUser();
        });
        form.show(ui::Modal);
        QVERIFY(ran);
        // After a user close the form must also be unloaded, not merely hidden.
        QVERIFY(!form.isLoaded());
    }

    // The label's whole caption fits its width in the font it is shown with.
    static void captionFits(FormView& view, const ui::Control& label) {
        QWidget* w = view.widgetOf(label);
        QVERIFY(w);
        // The mnemonic marker is stripped so the measured text is what the widget draws, measured
        // in the widget's own font.
        const QString text = ui::captionWithoutMnemonic(label.caption());
        QVERIFY2(QFontMetrics(w->font()).horizontalAdvance(text) <= w->width(), qPrintable(text));
    }

    // Every shown button's caption fits inside it with room for the button's frame on both sides.
    static void buttonCaptionsFit(FormView& view, ui::Form& form) {
        // A caption 60 pixels wide therefore needs a button at least 76 pixels wide.
        constexpr int kFramePadding = 8; // pixels each side
        for (ui::Control* c : form.allControls()) {
            if (c->type() != ui::ControlType::CommandButton || !c->isEffectivelyVisible())
                continue;
            QWidget* w = view.widgetOf(*c);
            QVERIFY(w);
            const QString text = ui::captionWithoutMnemonic(c->caption());
            QVERIFY2(QFontMetrics(w->font()).horizontalAdvance(text) + 2 * kFramePadding <= w->width(),
                     qPrintable(c->name() + QString::number(c->index()) + QStringLiteral(" ") + text));
        }
    }

private slots:
    // Views must be installed before any form is shown, since shoot() looks up each form's view
    // through it.
    void initTestCase() {
        Views::install();
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
    }
    void init() { resetState(); }
    void cleanup() { ui::app().resetForms(); }

    // Shows the same form twice: first in pick mode (ReadFileListMode 1) over all four names, then
    // in show mode (0) over the two rule-test names. The names mix upper and lower case and one
    // has no branch suffix.
    void readFileList() {
        State& s = state();
        for (const char* name :
             {"ORD20140224_本店.csv", "ORD20140225_本店.csv", "ord20140226_支店.CSV", "ORD20140227.csv"})
            s.ReadFileNames << QStringLiteral("/home/clerk/受信データ/") + QString::fromUtf8(name);
        s.ReadFileListMode = 1;
        auto& d = ui::Application::form<SFrm_ReadFileList>();
        shoot(d, QStringLiteral("sfrm_readfilelist-pick.png"), [&](ui::Form&, FormView& view) {
            captionFits(view, d.Lbl_ReadFile(1));
            // The label takes no mnemonic, so its caption is shown exactly as set.
            QVERIFY(!d.Lbl_ReadFile(1).useMnemonic());
            d.List1(1).userClickItem(2, true);
        });
        // Show mode lists RuleTestFileNames, here the first two of the read names.
        s.RuleTestFileNames = s.ReadFileNames.mid(0, 2);
        s.ReadFileListMode = 0;
        shoot(d, QStringLiteral("sfrm_readfilelist-show.png"));
    }

    // ファイル確認's list (show mode, no buttons) closes with Esc, pressed on the list as a clerk does, and leaves the
    // files of the read as they were.
    void readFileListShowModeClosesWithEsc() {
        State& s = state();
        s.ReadFileNames = {QStringLiteral("/home/clerk/受信データ/ORD20140224.csv")};
        s.RuleTestFileNames = {QStringLiteral("/home/clerk/受信データ/ORD20140224_本店.csv"),
                               QStringLiteral("/home/clerk/受信データ/ORD20140225_本店.csv")};
        s.ReadFileListMode = 0;
        auto& d = ui::Application::form<SFrm_ReadFileList>();
        bool ran = false;
        bool closedByEsc = false;
        // The key goes to the list widget itself after the list takes focus, as a keypress would.
        QTimer::singleShot(0, [&] {
            ran = true;
            QApplication::processEvents();
            FormView* view = Views::instance()->viewOf(d);
            QVERIFY(view);
            QWidget* list = view->widgetOf(d.List1(0));
            QVERIFY(list && list->isVisible());
            d.List1(0).setFocus();
            QTest::keyClick(list, Qt::Key_Escape);
            // Read right after the key, before any fallback close. The fallback exists only so
            // that show() returns and the test fails on closedByEsc instead of waiting.
            closedByEsc = !d.isLoaded();
            if (d.isLoaded())
                d.closeByUser();
        });
        d.show(ui::Modal);
        QVERIFY(ran);
        QVERIFY(closedByEsc);
        // Esc leaves ReadFileNames untouched and ReadFileListOk false, even though show mode
        // listed other names.
        QCOMPARE(s.ReadFileNames, QStringList{QStringLiteral("/home/clerk/受信データ/ORD20140224.csv")});
        QVERIFY(!s.ReadFileListOk);
    }

    // The folder name holds "&", which the label must show literally, not as a mnemonic. The label
    // shows the folder part of the read names, which all share one folder here.
    void readDataMove() {
        State& s = state();
        for (const char* name : {"ORD20140224_本店.csv", "ORD20140225_本店.csv", "ORD20140226_支店.csv"})
            s.ReadFileNames << QStringLiteral("/home/clerk/R&D 受信データ/") + QString::fromUtf8(name);
        s.CurrentMoveFolder = QStringLiteral("/home/clerk/読込済み");
        auto& d = ui::Application::form<SFrm_ReadDataMove>();
        shoot(d, QStringLiteral("sfrm_readdatamove.png"), [&](ui::Form&, FormView& view) {
            // qobject_cast yields null if the widget is not a QLabel, which fails the check that
            // follows.
            auto* folder = qobject_cast<QLabel*>(view.widgetOf(d.Lbl_Move(1)));
            QVERIFY(folder);
            QCOMPARE(folder->text(), QStringLiteral("/home/clerk/R&D 受信データ"));
            captionFits(view, d.Chk_Move);
            for (int i = 0; i < 4; ++i)
                captionFits(view, d.Lbl_Move(i));
        });
    }

    // A source folder whose name looks like markup (another user named it) shows as typed.
    void readDataMoveMarkupFolder() {
        State& s = state();
        // The tags must reach the screen as text; the checks require both the exact text and
        // PlainText format.
        const QString folder = QStringLiteral("/srv/受信/<h1>支払済み</h1><b>済</b>");
        s.ReadFileNames << folder + QStringLiteral("/ORD20140224.csv");
        auto& d = ui::Application::form<SFrm_ReadDataMove>();
        shoot(d, QStringLiteral("sfrm_readdatamove-markup.png"), [&](ui::Form&, FormView& view) {
            auto* label = qobject_cast<QLabel*>(view.widgetOf(d.Lbl_Move(1)));
            QVERIFY(label);
            QCOMPARE(label->text(), folder);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            captionFits(view, d.Lbl_Move(1));
        });
    }

    // A file whose name holds control characters (ESC starting a terminal command, BEL, a line break; another user
    // named it) could not be moved: the box names it escaped, as the standard-error lines do, on one line of its
    // own, and nothing of it acts on the box.
    void readDataMoveControlCharacters() {
        // Only the folders are created; the listed file never exists, so the move reports it as
        // not found.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString in = dir.filePath(QStringLiteral("受信"));
        QVERIFY(QDir().mkpath(in) && QDir().mkpath(dir.filePath(QStringLiteral("済み"))));
        // The name carries ESC, BEL and a CR LF pair.
        const QString odd = QStringLiteral("ORD\x1b[2J\x07本店\r\n済み.csv");
        State& s = state();
        s.ReadFileNames << in + u'/' + odd; // listed by the read, gone before the move
        // In the expected text the control characters appear as backslash escapes (\x1b, \x07, \r,
        // \n); the only real line break is the \r\n after the first sentence.
        const QString expected = QStringLiteral("次のファイルは移動できませんでした。\r\n"
                                                "ORD\\x1b[2J\\x07本店\\r\\n済み.csv（ファイルが見つかりません）");
        // The box must reach the screen to be photographed; NeverShow is set again once show()
        // returns.
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::AlwaysShow);
        platform::dialogs::clearShownMessages();
        std::shared_ptr<testsupport::MessageShot> shot;
        auto& d = ui::Application::form<SFrm_ReadDataMove>();
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            d.Txt_Move.setText(dir.filePath(QStringLiteral("済み")));
            d.Chk_Move.setValue(0);
            // Queued before the click so the move's confirmation question is answered Yes without
            // waiting.
            platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes); // 移動しますか
            // Armed before the click so it catches the box the click opens.
            shot = testsupport::shootNextMessageBox(QStringLiteral("sfrm_readdatamove-control-name.png"));
            d.Cmd_Ret(0).userClick();
            if (d.isLoaded())
                d.closeByUser();
        });
        d.show(ui::Modal);
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
        QVERIFY(ran);
        QVERIFY(shot && shot->saved);
        const QList<platform::dialogs::MessageRecord> records = platform::dialogs::shownMessages();
        QVERIFY(!records.isEmpty());
        QCOMPARE(records.last().text, expected);
        QVERIFY(records.last().onScreen);
        // The box breaks the text at its own line break only.
        QCOMPARE(shot->text.split(u'\n').size(), 2);
        QVERIFY(shot->text.contains(QStringLiteral("ORD\\x1b[2J\\x07本店\\r\\n済み.csv")));
    }

    // A move into a folder that already holds an archived file of the name keeps both: the box names the free name
    // the moved file took.
    void readDataMoveBesideSameName() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The program's home points into the temporary folder, as does everything else this test
        // writes.
        const testsupport::EnvGuard home("QUILLORY_HOME", QFile::encodeName(dir.filePath(QStringLiteral("program"))));
        const QString in = dir.filePath(QStringLiteral("受信"));
        const QString out = dir.filePath(QStringLiteral("済み"));
        QVERIFY(QDir().mkpath(in) && QDir().mkpath(out) && QDir().mkpath(dir.filePath(QStringLiteral("program"))));
        const QString name = QStringLiteral("ORD20140224_本店.csv");
        // Both copies share one name but hold different bytes, so the checks below can tell which
        // file ended where.
        testsupport::writeBytes(in + u'/' + name, "today");
        testsupport::writeBytes(out + u'/' + name, "archived");
        State& s = state();
        s.ReadFileNames << in + u'/' + name;
        // As the read counted it.
        const std::optional<platform::io::FileStamp> stamp =
            platform::io::stampOfName(QFile::encodeName(in + u'/' + name));
        QVERIFY(stamp);
        // Keyed by the same full path as the entry in ReadFileNames.
        s.ReadFileStamps.insert(in + u'/' + name, *stamp);
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::AlwaysShow);
        platform::dialogs::clearShownMessages();
        std::shared_ptr<testsupport::MessageShot> shot;
        auto& d = ui::Application::form<SFrm_ReadDataMove>();
        QTimer::singleShot(0, [&] {
            d.Txt_Move.setText(out);
            d.Chk_Move.setValue(0);
            platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
            shot = testsupport::shootNextMessageBox(QStringLiteral("sfrm_readdatamove-same-name.png"));
            d.Cmd_Ret(0).userClick();
            if (d.isLoaded())
                d.closeByUser();
        });
        d.show(ui::Modal);
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
        QVERIFY(shot && shot->saved);
        QCOMPARE(
            platform::dialogs::shownMessages().last().text,
            QStringLiteral("ファイルを移動しました。\r\n移動先に同じ名前のファイルがあるため、次の名前で移動しました。"
                           "\r\nORD20140224_本店.csv → ORD20140224_本店.1.csv"));
        // The archived file keeps its name and bytes; the moved one takes ".1" before its
        // extension.
        QCOMPARE(testsupport::readBytes(out + u'/' + name), QByteArray("archived"));
        QCOMPARE(testsupport::readBytes(out + QStringLiteral("/ORD20140224_本店.1.csv")), QByteArray("today"));
    }

    void batchFile() {
        auto& d = ui::Application::form<SFrm_BAT>();
        shoot(d, QStringLiteral("sfrm_bat.png"), [&](ui::Form&, FormView& view) {
            d.Text1(1).setText(QStringLiteral("/home/clerk/レイアウト/E形式 受注データ用.DLF"));
            d.Text1(2).setText(QStringLiteral("/home/clerk/受信データ"));
            d.Cmb_PP.userSelect(3);
            for (int i = 0; i < 4; ++i)
                captionFits(view, d.Label1(i));
        });
    }

    // Enter in a path box of the batch file dialog, typed on the box: the box holds one path and takes no line break
    // (作成 would refuse it); the other keys still type.
    void batchFilePathBoxTakesNoLineBreak() {
        auto& d = ui::Application::form<SFrm_BAT>();
        shoot(d, QStringLiteral("sfrm_bat-enter.png"), [&](ui::Form&, FormView& view) {
            for (int i = 1; i <= 2; ++i) {
                auto* box = qobject_cast<QPlainTextEdit*>(view.widgetOf(d.Text1(i)));
                QVERIFY(box);
                d.Text1(i).setFocus();
                QTest::keyClicks(box, QStringLiteral("/in"));
                // Both Return and Enter are typed. The text stays "/in/x" in the control and,
                // after events settle, in the widget, so neither key adds a break.
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClick(box, Qt::Key_Enter);
                QTest::keyClicks(box, QStringLiteral("/x"));
                QCOMPARE(d.Text1(i).text(), QStringLiteral("/in/x"));
                QApplication::processEvents();
                QCOMPARE(box->toPlainText(), QStringLiteral("/in/x"));
            }
        });
    }

    // A batch file name that differs from a file in the folder only in case is said before it is written (the box on
    // screen in the build folder).
    void batchFileNameDifferingInCase() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString layOut = dir.filePath(QStringLiteral("E形式.DLF"));
        testsupport::writeBytes(layOut, "layout");
        // An upper-case .BAT already sits in the target folder; the new name differs only in the
        // case of its extension.
        testsupport::writeBytes(dir.filePath(QStringLiteral("夜間印刷.BAT")), "other");
        // A data folder that is there: one that is not is asked about first.
        const QString data = dir.filePath(QStringLiteral("受信データ"));
        QVERIFY(QDir().mkpath(data));
        auto& d = ui::Application::form<SFrm_BAT>();
        platform::dialogs::clearShownMessages();
        QStringList shots;
        shoot(d, QStringLiteral("sfrm_bat-case.png"), [&](ui::Form&, FormView&) {
            d.Text1(1).setText(layOut);
            d.Text1(2).setText(data);
            // The queued folder answer is what the folder choice behind Opt_Folder(1) receives, so
            // the batch file goes into the temporary folder.
            platform::dialogs::queueFolderAnswer(dir.path());
            d.Opt_Folder(1).userClick();
            d.Txt_BatName.setText(QStringLiteral("夜間印刷.bat"));
            {
                // Each box answered with its default button: the question's is Yes.
                const testsupport::MessageShots onScreen(QStringLiteral("sfrm_bat-case-question"));
                d.Cmd_Ret(0).userClick();
                shots = onScreen.files();
            }
            // Sets NeverShow for the rest of the run.
            platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
        });
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        // Exactly two boxes: the case question and one after it, each recorded and photographed.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shots.size(), 2);
        QCOMPARE(shown.first().text,
                 QStringLiteral("大文字と小文字だけが異なるバッチファイルが存在します。\r\n夜間印刷.BAT\r\n"
                                "別のファイルとして作成します。\r\nよろしいですか？"));
        QVERIFY(shown.first().onScreen);
        // Both files remain, the new lower-case one beside the untouched upper-case one.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("夜間印刷.bat"))));
        QCOMPARE(testsupport::readBytes(dir.filePath(QStringLiteral("夜間印刷.BAT"))), QByteArray("other"));
    }

    // "デスクトップ" on an account without a desktop folder: the file goes into the home, and the box says so and
    // where.
    void batchFileWithoutDesktop() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // HOME points at a new, empty folder, so there is no desktop folder under it.
        const testsupport::EnvGuard home("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        // XDG_CONFIG_HOME also points at an empty folder, so no user-dirs settings from elsewhere
        // name a desktop location.
        const testsupport::EnvGuard config("XDG_CONFIG_HOME",
                                           QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
        const QString layOut = dir.filePath(QStringLiteral("E形式.DLF"));
        testsupport::writeBytes(layOut, "layout");
        const QString data = dir.filePath(QStringLiteral("受信データ"));
        QVERIFY(QDir().mkpath(data));
        auto& d = ui::Application::form<SFrm_BAT>();
        std::shared_ptr<testsupport::MessageShot> shot;
        shoot(d, QStringLiteral("sfrm_bat-without-desktop.png"), [&](ui::Form&, FormView&) {
            d.Text1(1).setText(layOut);
            d.Text1(2).setText(data);
            // Given without an extension, the name comes out as "夜間印刷.BAT" in the home folder, as
            // the checks below show.
            d.Txt_BatName.setText(QStringLiteral("夜間印刷"));
            platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::AlwaysShow);
            shot = testsupport::shootNextMessageBox(QStringLiteral("sfrm_bat-desktop-missing.png"));
            d.Cmd_Ret(0).userClick();
            platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::NeverShow);
        });
        QVERIFY(shot && shot->saved);
        QCOMPARE(shot->text,
                 QStringLiteral("バッチファイルを作成しました。\nデスクトップのフォルダがないため、ホームフォ"
                                "ルダに作成しました。\n") +
                     dir.filePath(QStringLiteral("home/夜間印刷.BAT")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("home/夜間印刷.BAT"))));
    }

    // The first shot has the date check on (mode 2); the second turns it off on the same buffer
    // and shows the form again.
    void fileRule() {
        state().SetFileEditBuffer = sample(QStringLiteral("受注"), 2, 0);
        auto& d = ui::Application::form<SFrm_ReadFileRule>();
        shoot(d, QStringLiteral("sfrm_readfilerule.png"), [&](ui::Form&, FormView& view) {
            for (int i = 0; i < 4; ++i)
                captionFits(view, d.Lbl_Day(i));
            captionFits(view, d.Chk_Day);
            captionFits(view, d.Lbl_Fix(1));
            captionFits(view, d.Lbl_ExeName);
        });
        // Without the date check its controls are greyed and keep their values.
        state().SetFileEditBuffer.RuleDateCheck = false;
        shoot(d, QStringLiteral("sfrm_readfilerule-nodate.png"), [&](ui::Form&, FormView& view) {
            QWidget* format = view.widgetOf(d.Cmb_Day(0));
            // The format box and the date labels grey out, while the unrelated name box stays
            // enabled.
            QVERIFY(format && !format->isEnabled());
            QVERIFY(!view.widgetOf(d.Lbl_Day(3))->isEnabled());
            QVERIFY(view.widgetOf(d.Txt_ExeName)->isEnabled());
            // The tick itself stays usable, or the date check could never be turned on again.
            QVERIFY(d.Chk_Day.enabled());
            QVERIFY(view.widgetOf(d.Chk_Day)->isEnabled());
        });
    }

    void editor() {
        // Opens an existing entry (not add mode) with read mode 2 and pattern 3.
        state().SetFileEditBuffer = sample(QStringLiteral("本店 受注データ（自動）"), 2, 3);
        state().SetFileEditAddMode = false;
        auto& d = ui::Application::form<SFrm_EDITSetFile>();
        shoot(d, QStringLiteral("sfrm_editsetfile.png"), [&](ui::Form&, FormView& view) {
            for (int i = 0; i < 4; ++i)
                captionFits(view, d.Label1(i));
            captionFits(view, d.Label2);
            captionFits(view, d.Label3);
            // The path boxes wrap a long path and show no scroll bars.
            for (int i = 1; i <= 3; ++i) {
                // The cast fails and the check fails if a path box is not a plain-text editor.
                auto* box = qobject_cast<QPlainTextEdit*>(view.widgetOf(d.Text1(i)));
                QVERIFY(box);
                QVERIFY(!box->horizontalScrollBar()->isVisible());
            }
        });
    }

    void setFileList() {
        State& s = state();
        // Three entries covering read modes 2, 1 and 0; SetFileCount must match their number.
        s.SetFileEntries = {sample(QStringLiteral("本店 受注データ（自動）"), 2, 3),
                            sample(QStringLiteral("支店 受注"), 1, 0), sample(QStringLiteral("手入力の確認用"), 0, 1)};
        s.SetFileCount = 3;
        s.StartSetFileNo = 1;
        auto& d = ui::Application::form<SFrm_SetFile>();
        shoot(d, QStringLiteral("sfrm_setfile.png"), [&](ui::Form&, FormView&) { d.ListView1.userClickItem(2); });
    }
};

// QTEST_MAIN makes a full QApplication, which the widget views and grabs need.
QTEST_MAIN(TestDataImportScreens)
#include "test_dataimport_screens.moc"

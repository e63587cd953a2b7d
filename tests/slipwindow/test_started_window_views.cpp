// The started window on screen (offscreen views) as a clerk works with it: the read commands' buttons take every
// caption of every read mode without cutting it; the page box shows the page on screen after the spinner and a
// range print, and with its count while 読込印刷 prints; the program's icon is the icon of the window, of its dialogs
// and of the application; Qt's own file and colour dialogs speak Japanese, the file dialog shows its columns whole, and
// a layout saved under a name without an extension gets ".DLF". Screenshots go to the build folder.
#include "dataimport/read/import_driver.h"
#include "dataimport/read_settings.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/qt/views.h"
#include "printcheck/layout_check.h"
#include "printing/sfrm_select_print.h"
#include "program/read_setting_commands.h"
#include "shown_window.h"
#include "slipprinters/print_job.h"
#include "slipwindow/sfrm_about.h"
#include "slipwindow/sfrm_setcolor.h"
#include "support/message_shots.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

enum Command { ReadPrint = 0, Print = 3, Read = 4, RangePrint = 5 };

QString shotPath(const QString& name) {
    return QStringLiteral(QUILLORY_BUILD_DIR "/") + name;
}

// Runs `act` on the first shown top-level widget of type W (a Qt dialog running its own loop).
template <class W>
void onDialog(std::function<void(W*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<W*>(widget);
            if (dialog != nullptr && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

// The icon a window shows, as the 32-pixel image the program draws.
QImage shownIcon(const QWidget& window) {
    return window.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True when the text holds a kana or kanji character: the label was translated, not left in English.
bool japanese(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

class TestStartedWindowViews : public QObject {
    Q_OBJECT

    ProgramHome home_;
    QTemporaryDir config_;
    RecordingPrinter* printer_ = nullptr;

    Form1& startShown() { return startedwindow::startShown(*printer_); }

    // The top bar as it shows now.
    static void shootTopBar(Form1& f, const QString& file) {
        QApplication::processEvents();
        QWidget* bar = viewOf(f).widgetOf(f.Frm1);
        QVERIFY(bar);
        QVERIFY(bar->grab().save(shotPath(file)));
    }

    // The page box as the clerk sees it: the box's shown text, the spinner's page and the slip under it.
    static void showsPage(Form1& f, int page) {
        QApplication::processEvents();
        auto* box = qobject_cast<QLineEdit*>(viewOf(f).widgetOf(f.Text1));
        QVERIFY(box);
        QCOMPARE(box->text(), QString::number(page));
        QCOMPARE(f.UpDown1.value(), page);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, page - 1);
    }

private slots:
    void initTestCase() {
        // Qt's file dialog keeps its look (the side bar's width among it) in the user's settings: a folder of the
        // test's own, so that each run starts as a new user does.
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        printer_ = useScreenAndPrinter();
    }

    void cleanupTestCase() { dropScreenAndPrinter(); }

    void init() { home_.make(); }

    void cleanup() {
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        home_.drop();
    }

    // Every caption the read commands take with the read mode of the chosen read setting fits its button in the
    // font it is shown with, and the top bar keeps its place: no button grows into its neighbour.
    void readCaptionsFit_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("one file") << 0;
        QTest::newRow("several files") << 1;
        QTest::newRow("files found by rule") << 2;
    }
    void readCaptionsFit() {
        QFETCH(int, mode);
        Form1& f = startShown();
        const double barLeft[2] = {f.Command3(ReadPrint).exactLeft(), f.Command3(Read).exactLeft()};
        dataimport::SetFileEntry e;
        e.SetName = QStringLiteral("受信%1").arg(mode);
        e.LayOutFileName = sample(QStringLiteral("e-format.DLF"));
        e.ReadMode = mode;
        dataimport::state().SetFileEntries = {e};
        dataimport::state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 0));
        f.Cmb_SetFile.userSelect(1);
        QString readPrint;
        QString read;
        QVERIFY(readCommandCaptions(mode, readPrint, read));
        QCOMPARE(f.Command3(ReadPrint).caption(), readPrint);
        QCOMPARE(f.Command3(Read).caption(), read);
        QCOMPARE(f.Command3(ReadPrint).exactLeft(), barLeft[0]);
        QCOMPARE(f.Command3(Read).exactLeft(), barLeft[1]);
        QApplication::processEvents();

        FormView& view = viewOf(f);
        constexpr int kFramePadding = 8; // pixels each side
        std::vector<QRect> buttons;
        for (int i = 0; i < f.Command3.count(); ++i) {
            auto* button = qobject_cast<QPushButton*>(view.widgetOf(f.Command3(i)));
            QVERIFY(button);
            const QString text = ui::captionWithoutMnemonic(f.Command3(i).caption());
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(text) + 2 * kFramePadding <= button->width(),
                     qPrintable(text));
            buttons.push_back(button->geometry());
        }
        // The page controls share the row with the buttons.
        for (ui::Control* c : {static_cast<ui::Control*>(&f.Lbl_Top(4)), static_cast<ui::Control*>(&f.Text1),
                               static_cast<ui::Control*>(&f.UpDown1), static_cast<ui::Control*>(&f.Lbl_Top(3))})
            buttons.push_back(view.widgetOf(*c)->geometry());
        const QRect bar = view.widgetOf(f.Frm1)->rect();
        for (size_t i = 0; i < buttons.size(); ++i) {
            QVERIFY2(bar.contains(buttons[i]), qPrintable(QString::number(i)));
            for (size_t j = i + 1; j < buttons.size(); ++j)
                QVERIFY2(!buttons[i].intersects(buttons[j]), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
        }
        shootTopBar(f, QStringLiteral("top-bar-read-mode%1.png").arg(mode));
    }

    // After the spinner and after a range print the box names the slip on screen.
    void pageBoxOnScreen() {
        Form1& f = startShown();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        showsPage(f, 1);
        // The box the read leaves the focus in shows it in the focus colour.
        QApplication::processEvents();
        QCOMPARE(ui::app().activeControl(), static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
        const ui::ColorNumber focus = ui::ColorNumber(common::state().Setting.BackColor);
        const QColor shown = viewOf(f).widgetOf(f.Txt_Head1_6(1))->palette().color(QPalette::Base);
        QCOMPARE(shown, QColor(int(focus & 0xFF), int((focus >> 8) & 0xFF), int((focus >> 16) & 0xFF)));
        QVERIFY(viewOf(f).grab().save(shotPath(QStringLiteral("window-after-read.png"))));
        f.UpDown1.userUp();
        f.UpDown1.userUp();
        showsPage(f, 3);
        shootTopBar(f, QStringLiteral("page-box-after-spinner.png"));

        f.UpDown1.userDown();
        showsPage(f, 2);
        QString offered;
        onForm<printing::SFrm_SelectPrint>([&offered](printing::SFrm_SelectPrint& d) {
            offered = d.Text1(0).text();
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        QCOMPARE(offered, QStringLiteral("2"));
        QCOMPARE(printer_->finishedJobs().size(), 2);
        showsPage(f, 3);
        f.UpDown1.userDown();
        showsPage(f, 2);
        shootTopBar(f, QStringLiteral("page-box-after-range-print.png"));
    }

    // The window after a read that stores no slip (a UTF-8 file, refused) following a read of the sample: the read
    // slips as they were, page 1 on the window as the sample's read left it, the focus back on the box it was in.
    void windowAfterRefusedRead() {
        Form1& f = startShown();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        const QString refused = home_.filePath(QStringLiteral("utf8.csv"));
        testsupport::writeBytes(refused, QByteArray("\xEF\xBB\xBF") + QStringLiteral(",見本百貨店,C001").toUtf8());
        dlg::queueFileAnswer(refused);
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.Txt_MeisaiData6(5).text(), QStringLiteral("りんご"));
        QCOMPARE(f.Txt_MeisaiData6(14 + 5).text(), QStringLiteral("みかん"));
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
        QCOMPARE(f.Text1.text(), QStringLiteral("1"));
        QApplication::processEvents();
        QCOMPARE(ui::app().activeControl(), static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
        QVERIFY(viewOf(f).grab().save(shotPath(QStringLiteral("window-after-refused-read.png"))));
    }

    // While 読込印刷 prints, the page box shows the page of the slip being printed and, beside it, the count the read
    // holds, on screen as in the model.
    void pageBoxWhileReadAndPrint() {
        Form1& f = startShown();
        QStringList shown; // "page count" as the model and the views have it, once per slip printed
        QString fault;
        ui::app().setLoopTurnInterval(0);
        ui::app().setDoEventsHook([&] {
            // From the end of the read to the last slip printed.
            if (dataimport::isReadRunning() || slipmodel::state().ReadSlipCount == 0 ||
                printer_->finishedJobs().size() >= 3)
                return;
            auto* box = qobject_cast<QLineEdit*>(viewOf(f).widgetOf(f.Text1));
            auto* count = qobject_cast<QLabel*>(viewOf(f).widgetOf(f.Lbl_Top(3)));
            if (!box || !count) {
                fault = QStringLiteral("no page box");
                return;
            }
            const QString model = f.Text1.text() + u' ' + f.Lbl_Top(3).caption();
            const QString onScreen = box->text() + u' ' + count->text();
            if (model != onScreen)
                fault = model + QStringLiteral(" shown as ") + onScreen;
            if (shown.isEmpty() || shown.last() != model)
                shown << model;
        });
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(ReadPrint).userClick();
        ui::app().setDoEventsHook(nullptr);
        QCOMPARE(printer_->finishedJobs().size(), 3);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(shown, (QStringList{QStringLiteral("1 /3"), QStringLiteral("2 /3"), QStringLiteral("3 /3")}));
    }

    // A print setting that puts an item outside the printable area (a negative left margin) prints nothing: the
    // print of the window's slip names the item as "設定確認" would, and a read and print tries the setting once, says
    // so once and stops, every slip of the run counted as not printed.
    void itemOffThePaperPrintsNothing() {
        printcheck::installSettingFitCheck();
        struct Unregister {
            ~Unregister() { slipprinters::setSettingFitCheck(nullptr); }
        } unregister;
        Form1& f = startShown();
        keySlip(f);
        printing::state().Positions.DPrintStateM_X(0, printfixture::EFormatType) = -30.0f; // millimetres
        const QString unfit = QStringLiteral("「得意先」が正常に印刷できません。");

        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        // Held apart from the test's frame: without a box, the watch outlives the test.
        struct Box {
            QString text;
            bool shot = false;
        };
        const auto box = std::make_shared<Box>();
        onDialog<QMessageBox>([box](QMessageBox* shownBox) {
            QTest::qWait(50);
            box->text = shownBox->text();
            box->shot = shownBox->grab().save(shotPath(QStringLiteral("print-item-off-the-paper.png")));
            shownBox->accept();
        });
        f.Command3(Print).userClick();
        QVERIFY(box->shot);
        QVERIFY2(box->text.contains(QStringLiteral("伝票を印刷できませんでした。")) && box->text.contains(unfit),
                 qPrintable(box->text));
        QVERIFY(printer_->finishedJobs().isEmpty());
        QCOMPARE(f.BatchPrintFailures, 1);
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);

        dlg::clearShownMessages();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        dlg::queueMessageAnswer(dlg::vbYes); // "伝票を印刷します。"
        f.Command3(ReadPrint).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QVERIFY(printer_->finishedJobs().isEmpty());
        QStringList texts;
        for (const dlg::MessageRecord& m : dlg::shownMessages())
            texts << m.text;
        QCOMPARE(texts.filter(unfit).size(), 1);
        QVERIFY2(texts.last().contains(QStringLiteral("印刷されなかった伝票は 3 件です。")),
                 qPrintable(texts.join(QStringLiteral(" | "))));
    }

    // "印刷" of the slip on the window says that it printed, when and on which printer, in the status bar, with no box
    // to click; a print that did not happen says that there as well (its box has said why), so that no line of an
    // earlier print stays to be taken for this one (screenshot in the build folder).
    void printSaysItPrintedInTheStatusBar() {
        Form1& f = startShown();
        keySlip(f);
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)));
        dlg::clearShownMessages();
        f.Command3(Print).userClick();
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QVERIFY(dlg::shownMessages().isEmpty());
        const QString printed = QStringLiteral("9:05:07 伝票を印刷しました（プリンタ：PDF）。");
        QCOMPARE(f.StatusBar1.simpleText(), printed);
        QApplication::processEvents();
        QWidget* bar = viewOf(f).widgetOf(f.StatusBar1);
        QVERIFY(bar && bar->isVisible());
        auto* label = bar->findChild<QLabel*>();
        QVERIFY(label);
        QCOMPARE(label->text(), printed);
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(viewOf(f).grab().save(shotPath(QStringLiteral("window-keyed-slip-printed.png"))));

        printer_->setRefusingJobs(QStringLiteral("PDF"), true);
        dlg::queueMessageAnswer(dlg::vbOK);
        f.Command3(Print).userClick();
        printer_->setRefusingJobs(QStringLiteral("PDF"), false);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(f.StatusBar1.simpleText(), QStringLiteral("9:05:07 伝票を印刷できませんでした。"));
    }

    // The range print's question as the clerk sees it: the range and the question on one line, not broken by the box.
    void rangePrintQuestion() {
        Form1& f = startShown();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        f.UpDown1.userUp();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        QStringList shownLines;
        QString fault;
        bool shot = false;
        onForm<printing::SFrm_SelectPrint>([&](printing::SFrm_SelectPrint& d) {
            onDialog<QMessageBox>([&](QMessageBox* box) {
                QTest::qWait(50);
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                if (!label) {
                    fault = QStringLiteral("no text");
                } else {
                    // The lines as the label breaks them: each must fit the label's width.
                    const QFontMetrics metrics(label->font());
                    shownLines = label->text().split(u'\n');
                    for (const QString& line : shownLines) {
                        if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                            fault = QStringLiteral("\"%1\" needs %2 px of %3")
                                        .arg(line)
                                        .arg(metrics.horizontalAdvance(line))
                                        .arg(label->contentsRect().width());
                    }
                }
                shot = box->grab().save(shotPath(QStringLiteral("range-print-question.png")));
                box->reject(); // "いいえ"
            });
            d.Cmd_Ret(0).userClick();
            d.Cmd_Ret(1).userClick();
        });
        f.Command3(RangePrint).userClick();
        QVERIFY(shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(shownLines, (QStringList{QStringLiteral("2 ～ 3 を印刷します。よろしいですか？")}));
        QVERIFY(printer_->finishedJobs().isEmpty());
    }

    // The program's icon on the window, on a dialog without one of its own, and as the application's.
    void programIcon() {
        Form1& f = startShown();
        const QImage icon = slipwindow::programIcon().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!f.icon().isNull());
        QCOMPARE(shownIcon(viewOf(f)), icon);
        QCOMPARE(QApplication::windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                 icon);
        QImage dialogIcon;
        onForm<SFrm_SetColor>([&dialogIcon](SFrm_SetColor& d) {
            dialogIcon = shownIcon(viewOf(d));
            d.Cmd_Cancel.userClick();
        });
        f.MENU_DISP_SUB2.userClick();
        QCOMPARE(dialogIcon, icon);
    }

    // The layout save dialog is Qt's, in Japanese, its columns whole; a name typed without an extension is saved
    // with ".DLF", so that the open dialog's filter shows it. The system speaks no Japanese here (the test runs
    // without LANG and LC_ALL): the dialog's sizes, file types and dates are Japanese all the same, and its side bar
    // shows its places' names whole.
    void layoutSaveDialog() {
        QVERIFY(qEnvironmentVariableIsEmpty("LANG") && qEnvironmentVariableIsEmpty("LC_ALL"));
        QCOMPARE(QLocale::system().language(), QLocale::C);
        Form1& f = startShown();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        const QString folder = home_.filePath(QStringLiteral("レイアウト"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/控え")));
        for (const char* name : {"E形式（本店向け）.DLF", "百貨店統一伝票_標準レイアウト.DLF", "受信.csv"})
            testsupport::writeBytes(folder + u'/' + QString::fromUtf8(name), QByteArray(2048, 'x'));
        testsupport::writeBytes(folder + QStringLiteral("/試し.DLF"), QByteArray(100, 'x'));
        layoutfiles::state().LastMenuFileName = folder + QStringLiteral("/");
        // A side bar left narrow by an earlier session: Qt keeps the dialog's look in the user's settings when it
        // closes, and shows it so the next time.
        onDialog<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
        f.MENU_DATALSAVE.userClick();
        {
            QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
            QVERIFY(settings.contains(QStringLiteral("FileDialog/sidebarWidth")));
            settings.setValue(QStringLiteral("FileDialog/sidebarWidth"), 60);
        }
        const QLocale japaneseLocale(QLocale::Japanese, QLocale::Japan);

        QStringList faults;
        QStringList labels;
        QMap<QString, QStringList> rows; // name -> size, type, date as shown
        QImage dialogIcon;
        bool shot = false;
        onDialog<QFileDialog>([&](QFileDialog* fd) {
            auto* tree = fd->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The folder's rows come in from the file system model's thread, their types and the columns follow.
            const auto typesShown = [tree] {
                const QAbstractItemModel* model = tree->model();
                const int count = model->rowCount(tree->rootIndex());
                for (int r = 0; r < count; ++r) {
                    if (model->index(r, 2, tree->rootIndex()).data().toString().isEmpty())
                        return false;
                }
                return count >= 4;
            };
            for (int i = 0; i < 1000 && tree && !typesShown(); ++i)
                QTest::qWait(10);
            QTest::qWait(100);
            for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                                     QFileDialog::Accept, QFileDialog::Reject})
                labels << fd->labelText(label);
            dialogIcon = shownIcon(*fd);
            if (!tree || !tree->isVisible()) {
                faults << QStringLiteral("no detail view");
            } else {
                // Every column is as wide as its title and its cells need (the view's own measure).
                QHeaderView* header = tree->header();
                for (int column = 0; column < header->count(); ++column) {
                    if (header->isSectionHidden(column))
                        continue;
                    const int width = header->sectionSize(column);
                    const int needed = std::max(header->sectionSizeHint(column),
                                                static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column));
                    if (needed > width)
                        faults << QStringLiteral("column %1: %2 px for %3 px").arg(column).arg(width).arg(needed);
                }
                const QAbstractItemModel* model = tree->model();
                for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
                    QStringList cells;
                    for (int column = 1; column <= 3; ++column)
                        cells << model->index(r, column, tree->rootIndex()).data().toString();
                    rows.insert(model->index(r, 0, tree->rootIndex()).data().toString(), cells);
                }
            }
            // The side bar's places whole: each as wide as it needs, inside the bar.
            auto* sidebar = fd->findChild<QListView*>(QStringLiteral("sidebar"));
            if (!sidebar || !sidebar->isVisible()) {
                faults << QStringLiteral("no side bar");
            } else {
                const QAbstractItemModel* places = sidebar->model();
                for (int r = 0; r < places->rowCount(); ++r) {
                    const QModelIndex place = places->index(r, 0);
                    const int needed = static_cast<QAbstractItemView*>(sidebar)->sizeHintForIndex(place).width();
                    if (needed > sidebar->viewport()->width())
                        faults << QStringLiteral("side bar: %1 needs %2 px of %3")
                                      .arg(place.data().toString())
                                      .arg(needed)
                                      .arg(sidebar->viewport()->width());
                }
                if (places->rowCount() == 0)
                    faults << QStringLiteral("no places in the side bar");
            }
            shot = fd->grab().save(shotPath(QStringLiteral("file-dialog-save-layout.png")));
            if (auto* list = fd->findChild<QListView*>(QStringLiteral("listView")))
                list->clearSelection();
            if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("月末用"));
            static_cast<QDialog*>(fd)->accept();
            if (fd->isVisible())
                fd->reject();
        });
        f.MENU_DATALSAVE.userClick();
        QVERIFY(shot);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(labels.size(), 5);
        for (const QString& label : labels)
            QVERIFY2(japanese(label), qPrintable(label));
        QCOMPARE(dialogIcon, slipwindow::programIcon().convertToFormat(QImage::Format_ARGB32));

        // The rows as the clerk reads them: sizes in bytes ("バイト"), folders and files by Japanese type names,
        // dates as "yyyy/MM/dd H:mm".
        QCOMPARE(rows.keys(),
                 (QStringList{QStringLiteral("E形式（本店向け）.DLF"), QStringLiteral("控え"),
                              QStringLiteral("百貨店統一伝票_標準レイアウト.DLF"), QStringLiteral("試し.DLF")}));
        QCOMPARE(rows.value(QStringLiteral("試し.DLF")).value(0), QStringLiteral("100 バイト"));
        QCOMPARE(rows.value(QStringLiteral("E形式（本店向け）.DLF")).value(0), japaneseLocale.formattedDataSize(2048));
        QCOMPARE(rows.value(QStringLiteral("控え")).value(0), QString());
        QCOMPARE(rows.value(QStringLiteral("控え")).value(1), QStringLiteral("フォルダ"));
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QVERIFY2(japanese(it.value().value(1)), qPrintable(it.key() + u' ' + it.value().value(1)));
            const QDateTime modified = QFileInfo(folder + u'/' + it.key()).lastModified();
            QCOMPARE(it.value().value(2), japaneseLocale.toString(modified, QLocale::ShortFormat));
            QCOMPARE(it.value().value(2), modified.toString(QStringLiteral("yyyy/MM/dd H:mm")));
        }

        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/月末用.DLF")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/月末用")));
        QCOMPARE(layoutfiles::state().LastMenuFileName, folder + QStringLiteral("/月末用.DLF"));
    }

    // Saved over a file that is there, the dialog on the screen asks first, over itself, in the file dialog's words,
    // with the whole path; いいえ, its default, leaves the dialog open where the clerk was and the file as it was. The
    // dialog opens in the folder of the layout last read or saved, with its name chosen (screenshot of the question).
    void layoutSaveAsksBeforeReplacing() {
        Form1& f = startShown();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        const QString folder = home_.filePath(QStringLiteral("月次"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/月次.DLF");
        const QByteArray kept("the office's monthly layout");
        testsupport::writeBytes(file, kept);
        layoutfiles::state().LastMenuFileName = file;
        dlg::clearShownMessages();

        QString shownFolder;
        QString shownName;
        bool openAfterNo = false;
        std::shared_ptr<testsupport::MessageShot> shot;
        onDialog<QFileDialog>([&](QFileDialog* fd) {
            QTest::qWait(50);
            shownFolder = fd->directory().absolutePath();
            if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                shownName = edit->text();
            shot = testsupport::shootNextMessageBox(QStringLiteral("file-dialog-replace-question.png"));
            static_cast<QDialog*>(fd)->accept();
            openAfterNo = fd->isVisible();
            fd->reject();
        });
        f.MENU_DATALSAVE.userClick();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        QCOMPARE(shownFolder, folder);
        QCOMPARE(shownName, QStringLiteral("月次.DLF"));
        QVERIFY(shot && shot->saved);
        QCOMPARE(shot->text, file + QStringLiteral(" は既に存在します。\n置き換えますか?"));
        QVERIFY(openAfterNo);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QVERIFY(dlg::shownMessages().first().onScreen);
        QCOMPARE(dlg::shownMessages().first().answer, int(dlg::vbNo));
        QCOMPARE(testsupport::readBytes(file), kept);
        QCOMPARE(layoutfiles::state().LastMenuFileName, file);
    }

    // The colour dialog of the colour settings, in Japanese.
    // The swatches of 入力テキストの色設定 show the very colours they hold: every pixel inside each swatch's frame is
    // its colour (#0000FF is (0,0,255) on screen), and so is the sample box's background (screenshot in the build
    // folder).
    void colourSwatchesShowTheirColours() {
        Form1& f = startShown();
        common::CommonSetting& setting = common::state().Setting;
        setting.BackColor = 0xFF0000;  // #0000FF
        setting.ForeColor = 0x00FFFF;  // #FFFF00
        setting.InputColor = 0x3366CC; // #CC6633
        const QList<QColor> held = {QColor(0, 0, 255), QColor(255, 255, 0), QColor(0xCC, 0x66, 0x33)};
        QList<QImage> swatches;
        bool shot = false;
        onForm<SFrm_SetColor>([&](SFrm_SetColor& d) {
            FormView& view = viewOf(d);
            for (int i = 0; i < 3; ++i)
                swatches << view.widgetOf(d.Command1(i))->grab().toImage();
            shot = view.grab().save(shotPath(QStringLiteral("colour-swatches.png")));
            d.Cmd_Cancel.userClick();
        });
        f.MENU_DISP_SUB2.userClick();
        QVERIFY(shot);
        QCOMPARE(swatches.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QImage& image = swatches[i];
            // Inside the button's frame: a quarter of the way in from each side, and the middle.
            const int w = image.width();
            const int h = image.height();
            for (const QPoint p : {QPoint(w / 2, h / 2), QPoint(w / 4, h / 4), QPoint(3 * w / 4, 3 * h / 4),
                                   QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, h / 4)}) {
                const QColor c = image.pixelColor(p);
                QVERIFY2(c.rgb() == held[i].rgb(), qPrintable(QStringLiteral("swatch %1 at %2,%3: %4,%5,%6")
                                                                  .arg(i)
                                                                  .arg(p.x())
                                                                  .arg(p.y())
                                                                  .arg(c.red())
                                                                  .arg(c.green())
                                                                  .arg(c.blue())));
            }
        }
    }

    void colourDialog() {
        Form1& f = startShown();
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        QStringList texts;
        bool shot = false;
        onForm<SFrm_SetColor>([&](SFrm_SetColor& d) {
            onDialog<QColorDialog>([&](QColorDialog* cd) {
                QTest::qWait(50);
                for (QLabel* label : cd->findChildren<QLabel*>()) {
                    if (label->isVisible() && !label->text().trimmed().isEmpty())
                        texts << label->text();
                }
                for (QPushButton* button : cd->findChildren<QPushButton*>()) {
                    if (button->isVisible() && !button->text().isEmpty())
                        texts << button->text();
                }
                shot = cd->grab().save(shotPath(QStringLiteral("colour-dialog.png")));
                cd->reject();
            });
            d.Command1(0).userClick();
            d.Cmd_Cancel.userClick();
        });
        f.MENU_DISP_SUB2.userClick();
        QVERIFY(shot);
        QVERIFY(texts.size() >= 5);
        for (const QString& text : texts) {
            const QString plain = QString(text).remove(u'&');
            // Numbers, "HTML:" and "OK" are the same in either language.
            if (plain == QStringLiteral("OK") || plain.startsWith(QStringLiteral("HTML")))
                continue;
            QVERIFY2(japanese(plain), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestStartedWindowViews)
#include "test_started_window_views.moc"

// The read commands of the main window on the real window after the real start-up, with the import driver
// registered as the program registers it: the bundled E-format layout and its CSV file of three slips read into the
// read slips ("データ読込"), read and printed ("読込印刷"), a range of them printed ("範囲印刷") on a recording
// printer, and on the built-in PDF printer into a PDF folder that cannot be written; paging through the read slips with
// the page box and the spinner keeps each slip's edits; while the read runs, the user's commands, menus and selectors
// do nothing but the stop button stops it; leaving the page box keeps a read slip shown on its page and never lets a
// cleared window be stored over a read slip; a read that stores no slip leaves the window and its read slips as they
// were, and says so.
#include "dataimport/read/import_driver.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readfilelist.h"
#include "dataimport/sfrm_setfile.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "printing/sfrm_select_print.h"
#include "program/read_setting_commands.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "started_window.h"
#include "support/print_fixture.h"
#include "support/private_mounts.h"
#include "support/test_support.h"
#include "window_state.h"

#include <QApplication>
#include <QDir>
#include <QtTest>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unistd.h>
#include <variant>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { ReadPrint = 0, NewSlip = 2, PrintSlip = 3, Read = 4, RangePrint = 5 };

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

// The goods name of the first line of each of the sample's three slips.
const QStringList kFirstGoods = {QStringLiteral("りんご"), QStringLiteral("ぶどう"), QStringLiteral("いちご")};

// The texts of a print job, all pages.
QStringList jobTexts(const RecordingPrinter::Job& job) {
    QStringList texts;
    for (const RecordingPrinter::Page& page : job.pages) {
        for (const RecordingPrinter::PlacedText& t : page.texts)
            texts << t.text;
    }
    return texts;
}

// Which of the sample's slips a job printed (by the goods name of its first line), -1 for none.
int slipOfJob(const RecordingPrinter::Job& job) {
    // The form prints character by character.
    const QString all = jobTexts(job).join(QString());
    for (int i = 0; i < kFirstGoods.size(); ++i) {
        if (all.contains(kFirstGoods[i]))
            return i + 1;
    }
    return -1;
}

QList<int> printedSlips(const RecordingPrinter& printer) {
    QList<int> slips;
    for (const RecordingPrinter::Job& job : printer.finishedJobs())
        slips << slipOfJob(job);
    return slips;
}

// The first header-1 box of the kind-6 item of that title in the layout in force.
ui::TextBox& head1Box(Form1& f, const QString& title) {
    const slipmodel::ItemDefinitionList& items = slipmodel::state().Head1ItemLists[6];
    for (qint32 i = 0; i < items.Count; ++i) {
        if (items.Items[i].ItemTitle.section(QChar(0), 0, 0).trimmed() != title)
            continue;
        qint32 first = 0;
        qint32 last = -1;
        if (!f.fields().Fnc_GetBuffNoToTextIndexNo(6, slipmodel::Head1, i, first, last, 0))
            break;
        return f.Txt_Head1_6(first);
    }
    qFatal("no header-1 item %s", qPrintable(title));
}

// The quantity item of a kind-6 detail record, in whole units (the packed amount at its place in MeisaiData).
qint64 quantityOf(const slipmodel::DenpyouMeisaiRecord& line) {
    constexpr int kMeisaiData = 119;
    constexpr int kQuantityItem = 92;
    const QByteArray bytes = line.encode().mid(kMeisaiData + kQuantityItem, 8);
    qint64 units = 0;
    std::memcpy(&units, bytes.constData(), 8); // little-endian machine
    return units / 10000;
}

// The texts of a job with their places, one per line.
QStringList placedTexts(const RecordingPrinter::Job& job) {
    QStringList texts;
    for (const RecordingPrinter::Page& page : job.pages) {
        for (const RecordingPrinter::PlacedText& t : page.texts)
            texts << QStringLiteral("%1,%2 %3").arg(t.x).arg(t.y).arg(t.text);
    }
    return texts;
}

// Runs `body` when the dialog is shown modally.
template <class Dialog>
void onModal(const std::function<void(Dialog&)>& body) {
    ui::app().setHeadlessModalHandler([body](ui::Form& shown) {
        if (Dialog* d = dynamic_cast<Dialog*>(&shown))
            body(*d);
    });
}

} // namespace

class TestReadCommands : public QObject {
    Q_OBJECT

    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;
    const int windowInterval_ = ui::app().loopTurnInterval();

    // The started window with the bundled E-format layout read through the file menu, pattern 0 of the E format
    // set to the PDF printer of the recording printer.
    Form1& startWithSampleLayout(std::initializer_list<int> kinds = {}) {
        Form1& f = start(kinds);
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        dlg::queueFileAnswer(sample(QStringLiteral("e-format.DLF")));
        f.MENU_DATALREAD.userClick();
        if (dlg::queuedCommonDialogAnswers() != 0 || !dlg::shownMessages().isEmpty())
            qFatal("the sample layout was not read");
        printer_->clearRecord();
        return f;
    }

    // "データ読込" of the sample's CSV file.
    void readSample(Form1& f) {
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
    }

    // The page a user types into the page box.
    static void typePage(Form1& f, const QString& page) {
        f.Text1.setFocus();
        f.Text1.setText(QString());
        f.typeText(page);
    }

private slots:
    void initTestCase() {
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void init() { home_.make(); }

    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().setDoEventsHook(nullptr);
        ui::app().setLoopTurnInterval(windowInterval_);
        home_.drop();
    }

    // "データ読込": the three slips are read, slip 1 is shown on page 1 of 3, nothing is printed, range printing
    // and moving the files are offered.
    void readShowsTheFirstSlip() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        QVERIFY(dlg::shownMessages().isEmpty());
        QCOMPARE(f.Text1.text(), QStringLiteral("1"));
        QVERIFY(f.Text1.enabled());
        QVERIFY(f.UpDown1.enabled());
        QCOMPARE(f.UpDown1.min(), 1);
        QCOMPARE(f.UpDown1.max(), 3);
        QCOMPARE(f.UpDown1.value(), 1);
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
        QVERIFY(f.Command3(RangePrint).enabled());
        QVERIFY(f.MENU_SELECTPRINT.enabled());
        QVERIFY(f.MENU_MOVE_FILE.enabled());
        QVERIFY(!f.Picture1.visible());
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 0);
        QCOMPARE(f.LastFileName[2], sample(QStringLiteral("data/sample-slips.csv")));
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("りんご"));
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("10"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("1,200"));
        QCOMPARE(detail(f, 1, 5).text(), QStringLiteral("みかん"));
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
        // The box with the focus shows it at once, in the focus colours.
        const common::CommonSetting& setting = common::state().Setting;
        QCOMPARE(f.Txt_Head1_6(1).backColor(), ui::ColorNumber(setting.BackColor));
        QCOMPARE(f.Txt_Head1_6(1).foreColor(), ui::ColorNumber(setting.ForeColor));
        QVERIFY(printer_->jobs().isEmpty());
    }

    // Several files chosen under a read setting of read mode 1 are read in the order of their upper-cased names,
    // each path keeping its spelling; each read slip names the file it came from.
    void severalFilesAreReadByName() {
        Form1& f = startWithSampleLayout();
        const QList<QByteArray> lines =
            testsupport::readBytes(sample(QStringLiteral("data/sample-slips.csv"))).split('\n');
        QVERIFY(lines.size() >= 6);
        const auto slipFile = [&](const QString& name, int first, int last) {
            QByteArray bytes;
            for (int i = first; i <= last; ++i)
                bytes += lines[i] + '\n';
            testsupport::writeBytes(home_.filePath(name), bytes);
            return home_.filePath(name);
        };
        const QString b = slipFile(QStringLiteral("b.csv"), 0, 1); // りんご
        const QString a = slipFile(QStringLiteral("A.csv"), 2, 4); // ぶどう
        const QString c = slipFile(QStringLiteral("c.csv"), 5, 5); // いちご
        dataimport::SetFileEntry e;
        e.SetName = QStringLiteral("複数");
        e.LayOutFileName = sample(QStringLiteral("e-format.DLF"));
        e.ReadMode = 1;
        dataimport::state().SetFileEntries = {e};
        dataimport::state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1));
        QCOMPARE(f.Command3(Read).caption(), QStringLiteral("複数データ読込(&R)"));

        dlg::queueFileAnswer(QStringList{b, a, c});
        f.Command3(Read).userClick();
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        QCOMPARE(f.ReadFileNameList, (QStringList{a, b, c}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        const QStringList goods = {QStringLiteral("ぶどう"), QStringLiteral("りんご"), QStringLiteral("いちご")};
        const QStringList names = {QStringLiteral("A.csv"), QStringLiteral("b.csv"), QStringLiteral("c.csv")};
        for (int n = 1; n <= 3; ++n) {
            typePage(f, QString::number(n));
            QCOMPARE(detail(f, 0, 5).text(), goods[n - 1]);
            QCOMPARE(f.ReadFileTitleLabel[6]->caption(), QStringLiteral("読込ファイル名(%1)").arg(n));
            QCOMPARE(f.ReadFileNameLabel[6]->caption(), names[n - 1]);
        }
    }

    // Under a read setting of read mode 2 the files the automatic search found are offered in a list: taken, they are
    // read and the move menu offers them; declined, nothing is read and the menu offers nothing.
    void foundFilesAndTheMoveMenu_data() {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("declined") << false;
    }
    void foundFilesAndTheMoveMenu() {
        QFETCH(bool, taken);
        Form1& f = startWithSampleLayout();
        const QString incoming = home_.filePath(QStringLiteral("incoming"));
        QVERIFY(QDir().mkpath(incoming));
        testsupport::writeBytes(incoming + QStringLiteral("/orders.csv"),
                                testsupport::readBytes(sample(QStringLiteral("data/sample-slips.csv"))));
        dataimport::SetFileEntry e;
        e.SetName = QStringLiteral("自動");
        e.LayOutFileName = sample(QStringLiteral("e-format.DLF"));
        e.DataFileName = incoming;
        e.ReadMode = 2;
        dataimport::state().SetFileEntries = {e};
        dataimport::state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1));
        f.MENU_MOVE_FILE.setEnabled(!taken);
        onModal<dataimport::SFrm_ReadFileList>([taken](dataimport::SFrm_ReadFileList& d) {
            if (taken)
                d.Cmd_Ret(0).userClick();
            else
                d.pressKey(ui::KeyEscape);
        });
        dlg::clearShownMessages();
        f.Command3(Read).userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(f.MENU_MOVE_FILE.enabled(), taken);
        QCOMPARE(slipmodel::state().ReadSlipCount, taken ? 3 : 0);
        if (taken)
            QCOMPARE(dataimport::state().ReadFileNames, QStringList{incoming + QStringLiteral("/orders.csv")});
        else
            QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("データファイルを指定して下さい。"));
    }

    // A file without any slip (empty, blank lines only, or every line skipped by the layout): no read slip, range
    // printing stays off, a blank slip on the window, and a box says that the file holds no slip, naming it.
    void readOfAFileWithoutSlips_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("skipLines");
        QTest::addColumn<QString>("said"); // before the file's name
        const QString noSlip = QStringLiteral("データファイルに伝票が見つかりません。");
        QTest::newRow("empty") << QByteArray() << 0 << noSlip;
        QTest::newRow("blank lines") << QByteArray("\r\n  \r\n\r\n") << 0 << noSlip;
        QTest::newRow("every line skipped")
            << testsupport::readBytes(sample(QStringLiteral("data/sample-slips.csv"))) << 100
            << noSlip +
                   QStringLiteral("読込データ設定の「先頭読み飛ばし行数」が 100 のため、ファイルの 6 行すべてを読み"
                                  "飛ばしました。");
    }
    void readOfAFileWithoutSlips() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, skipLines);
        QFETCH(QString, said);
        Form1& f = startWithSampleLayout();
        slipmodel::state().LayOutHeader.SkipLines = skipLines;
        const QString empty = home_.filePath(QStringLiteral("empty.csv"));
        testsupport::writeBytes(empty, bytes);
        dlg::clearShownMessages();
        dlg::queueFileAnswer(empty);
        f.Command3(Read).userClick();
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, said + QStringLiteral("\r\n") + empty);
        QCOMPARE(shown.first().icon, int(dlg::vbExclamation));
        QCOMPARE(slipmodel::state().ReadSlipCount, 0);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, -1);
        QVERIFY(!f.Command3(RangePrint).enabled());
        QVERIFY(!f.MENU_SELECTPRINT.enabled());
        QVERIFY(!f.MENU_MOVE_FILE.enabled());
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/0"));
        QCOMPARE(detail(f, 0, 5).text(), QString());
        QCOMPARE(f.SlipPrintBuffer.Head.DenpyouKind, quint8(6));
    }

    // The window's read shows the read's refusals as message boxes (OK, exclamation icon), each naming its file:
    // the sample with a stray inch mark in slip 1 leaves that slip out and reads the others as pages 1 and 2;
    // "読込印刷" prints them, and a slip without detail lines is named by its page and file. A file of which the
    // layout makes no slip (style-1 marks on style-0 data) is named, and no slip is read.
    void readRefusals_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("said"); // %1: the file
        QTest::addColumn<QList<int>>("printed");
        QTest::addColumn<int>("slips"); // read
        const QString openQuote = QStringLiteral("データファイルの 1 行目で引用符（\"）が閉じていません。この行を含む "
                                                 "1 件目の伝票（伝票番号 100001）は読み込みま"
                                                 "せん。");
        // Said at once, and again in the read's last message.
        const QStringList refused{openQuote + QStringLiteral("\r\n%1"),
                                  QStringLiteral("次の伝票は読み込みませんでした（1 件）。\r\n%1\r\n　") + openQuote};
        QTest::newRow("データ読込") << int(Read) << 0 << refused << QList<int>() << 2;
        // Read to be printed, the slip without detail lines is refused by the read, as the batch run refuses it, and
        // counted with the others.
        const QString withoutLines =
            QStringLiteral("データファイルの 6 行目からの 3 件目の伝票（伝票番号 100003）は読み"
                           "込みません。明細行が入力されていません。");
        QTest::newRow("読込印刷") << int(ReadPrint) << 0
                                  << QStringList{refused.first(), withoutLines + QStringLiteral("\r\n%1"),
                                                 QStringLiteral(
                                                     "次の伝票は読み込みませんでした（2 件）。\r\n%1\r\n　") +
                                                     openQuote + QStringLiteral("\r\n%1\r\n　") + withoutLines}
                                  << QList<int>{2} << 1;
        QTest::newRow("no slip in the file")
            << int(Read) << 1
            << QStringList{QStringLiteral("データファイルに伝票が見つかりません。データレイアウトがこのファイルに合って"
                                          "いるか確かめて下さい。\r\n%1")}
            << QList<int>() << 0;
    }

    void readRefusals() {
        QFETCH(int, command);
        QFETCH(int, style);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, printed);
        QFETCH(int, slips);
        Form1& f = startWithSampleLayout();
        slipmodel::state().LayOutHeader.LayOutStyle = style;
        // The sample with an inch mark typed after slip 1's first goods name, and slip 3 without detail values.
        QList<QByteArray> lines = testsupport::readBytes(sample(QStringLiteral("data/sample-slips.csv"))).split('\n');
        QVERIFY(lines.size() >= 6);
        lines[0].replace(platform::text::toCp932(QStringLiteral("りんご")),
                         platform::text::toCp932(QStringLiteral("りんご5\"")));
        QList<QByteArray> fields = lines[5].split(',');
        for (int i = 19; i <= 32; ++i)
            fields[i].clear();
        lines[5] = fields.join(',');
        const QString path = home_.filePath(QStringLiteral("quote.csv"));
        testsupport::writeBytes(path, lines.join('\n'));
        dlg::clearShownMessages();
        dlg::queueFileAnswer(path);
        if (command == ReadPrint)
            dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(command).userClick();
        QList<dlg::MessageRecord> shown = dlg::shownMessages();
        if (command == ReadPrint && !shown.isEmpty())
            shown.removeFirst(); // the question
        QStringList texts;
        for (const dlg::MessageRecord& m : shown) {
            texts << m.text;
            QCOMPARE(m.buttonSet, int(dlg::vbOKOnly));
        }
        for (QString& text : said)
            text = text.arg(path);
        QCOMPARE(texts, said);
        QCOMPARE(shown.first().icon, int(dlg::vbExclamation));
        QCOMPARE(printedSlips(*printer_), printed);
        QCOMPARE(slipmodel::state().ReadSlipCount, slips);
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/%1").arg(slips));
        if (slips == 0) {
            QVERIFY(!f.Command3(RangePrint).enabled());
            return;
        }
        QCOMPARE(f.UpDown1.max(), slips);
        for (int n = 1; n <= slips; ++n) {
            typePage(f, QString::number(n));
            QCOMPARE(detail(f, 0, 5).text(), n == 1 ? kFirstGoods[1] : QString());
            QCOMPARE(f.Txt_Head1_6(1).text(), n == 1 ? QStringLiteral("見本ストア") : QStringLiteral("見本マート"));
        }
    }

    // A read that stores no slip, after the sample's slips were read (or read and printed): the file refused
    // (UTF-8, not text) or empty, which is said, and then that the window holds what it held. Nothing is asked (the
    // read slips hold no edit). The window is then as it was before the read, every box, page and buffer, and the read
    // slips with it: page 2 shows the sample's slip 2, and the slip shown prints as it did.
    void readWithoutSlipsKeepsTheWindow_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray utf8 =
            QByteArray("\xEF\xBB\xBF") + QStringLiteral(",見本百貨店,C001,,,,,,2026/12/01").toUtf8();
        // The start of a compressed file: a double-byte lead without a trail byte of Shift-JIS.
        const QByteArray binary("PK\x03\x04\x14\x00\x08\x00\x88\x7F\x00\xE0\n\x81 ", 15);
        for (const int command : {int(Read), int(ReadPrint)}) {
            const char* name = command == Read ? "read" : "read and print";
            QTest::addRow("%s, UTF-8", name) << command << utf8;
            QTest::addRow("%s, binary", name) << command << binary;
            QTest::addRow("%s, empty", name) << command << QByteArray();
        }
    }

    void readWithoutSlipsKeepsTheWindow() {
        QFETCH(int, command);
        QFETCH(QByteArray, bytes);
        Form1& f = startWithSampleLayout();
        const QString sampleFile = sample(QStringLiteral("data/sample-slips.csv"));
        dlg::queueFileAnswer(sampleFile);
        if (command == ReadPrint)
            dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(command).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(detail(f, 0, 5).text(), command == Read ? QStringLiteral("りんご") : QStringLiteral("いちご"));
        f.Command3(PrintSlip).userClick();
        QCOMPARE(printer_->finishedJobs().size(), command == Read ? 1 : 4);
        const QStringList printedBefore = placedTexts(printer_->finishedJobs().last());
        // The status bar's line is the print's, until the focus comes back to the slip after the read and its box says
        // what it takes: all but that line.
        const auto shownNow = [&f] {
            QStringList state = windowState(f);
            state.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("status ")); });
            return state;
        };
        const QStringList beforeRead = shownNow();

        const QString file = home_.filePath(QStringLiteral("refused.csv"));
        testsupport::writeBytes(file, bytes);
        dlg::clearShownMessages();
        dlg::queueFileAnswer(file);
        if (command == ReadPrint)
            dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(command).userClick();
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        // The refusal is told, then that the window holds what it held; nothing else is asked or told.
        const int asked = command == ReadPrint ? 1 : 0;
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), asked + 2);
        QVERIFY2(shown[asked].text.endsWith(file), qPrintable(shown[asked].text));
        QCOMPARE(shown.last().text, QStringLiteral("読み込んだ伝票がないため、表示中の伝票はそのままです。"));
        QCOMPARE(shown.last().icon, int(dlg::vbInformation));
        const QStringList changed = differences(beforeRead, shownNow());
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QVERIFY(f.MENU_MOVE_FILE.enabled());
        QCOMPARE(dataimport::state().ReadFileNames, QStringList{sampleFile});

        // The slip shown prints as it printed before the read.
        printer_->clearRecord();
        f.Command3(PrintSlip).userClick();
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(placedTexts(printer_->finishedJobs().first()), printedBefore);
        // The other read slips are there to page to.
        typePage(f, QStringLiteral("2"));
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[1]);
    }

    // "読込印刷": asked first; Yes prints slips 1, 2 and 3 in that order, one job each, and leaves slip 3 on the
    // window; No reads and prints nothing.
    void readAndPrint_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(dlg::vbYes);
        QTest::newRow("no") << int(dlg::vbNo);
    }

    void readAndPrint() {
        QFETCH(int, answer);
        Form1& f = startWithSampleLayout();
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        dlg::queueMessageAnswer(answer);
        f.Command3(ReadPrint).userClick();
        // A print of more than one slip ends saying how many it printed.
        QCOMPARE(dlg::shownMessages().size(), answer == dlg::vbYes ? 2 : 1);
        if (answer == dlg::vbYes) {
            QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("伝票を 3 件印刷しました。"));
            QCOMPARE(dlg::shownMessages().last().icon, int(dlg::vbInformation));
        }
        QCOMPARE(dlg::shownMessages().first().text, QStringLiteral("伝票を印刷します。\r\nよろしいですか?"));
        QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbQuestion));
        if (answer == dlg::vbNo) {
            QCOMPARE(slipmodel::state().ReadSlipCount, 0);
            QVERIFY(printer_->jobs().isEmpty());
            QVERIFY(!f.Command3(RangePrint).enabled());
            return;
        }
        QCOMPARE(printedSlips(*printer_), (QList<int>{1, 2, 3}));
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
        QCOMPARE(f.Text1.text(), QStringLiteral("3"));
        QCOMPARE(f.UpDown1.value(), 3);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 2);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("いちご"));
        QVERIFY(f.Command3(RangePrint).enabled());
        QCOMPARE(f.LastFileName[1], sample(QStringLiteral("data/sample-slips.csv")));
        // The window still shows what was printed last, and the read slips are untouched by the printing.
        QCOMPARE(slipmodel::state().ReadSlipBuffer[0].head().MeisaiCount, 2);
        QCOMPARE(slipmodel::state().ReadSlipBuffer[1].head().MeisaiCount, 3);
        QCOMPARE(slipmodel::state().ReadSlipBuffer[2].head().MeisaiCount, 1);
    }

    // "範囲印刷": the dialog starts on the page in the page box (a text that is no number: 1; past the last slip:
    // the last), and the chosen range is printed in order, the last of it left on the window.
    void rangePrint_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("page 2") << QStringLiteral("2") << QStringLiteral("2") << QList<int>{2, 3};
        QTest::newRow("letters") << QStringLiteral("ab") << QStringLiteral("1") << QList<int>{1, 2, 3};
        QTest::newRow("past the last") << QStringLiteral("9") << QStringLiteral("3") << QList<int>{3};
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("1") << QList<int>{1, 2, 3};
    }

    void rangePrint() {
        QFETCH(QString, page);
        QFETCH(QString, from);
        QFETCH(QList<int>, printed);
        Form1& f = startWithSampleLayout();
        readSample(f);
        // The page box as the program writes it, without turning the page.
        f.PageBoxUpdateFlag = true;
        f.Text1.setText(page);
        f.PageBoxUpdateFlag = false;
        QString shownFrom;
        QString shownTo;
        onModal<printing::SFrm_SelectPrint>([&](printing::SFrm_SelectPrint& d) {
            shownFrom = d.Text1(0).text();
            shownTo = d.Text1(1).text();
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        QCOMPARE(shownFrom, from);
        QCOMPARE(shownTo, QStringLiteral("3"));
        QCOMPARE(printedSlips(*printer_), printed);
        QCOMPARE(f.UpDown1.value(), 3);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("いちご"));
        QVERIFY(!f.PageBoxUpdateFlag);
        QVERIFY(!f.PageSpinUpdateFlag);
    }

    // Printing into a PDF folder that cannot be written: the cause holds for every slip, so it is shown once, for
    // the first slip of the run; no other slip is tried, and one more message says how many slips were not printed.
    // "読込印刷" runs over all three slips, "範囲印刷" from page 2 over two.
    void unwritablePdfFolderStopsThePrinting_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("notPrinted");
        QTest::newRow("read and print") << int(ReadPrint) << 1 << 3;
        QTest::newRow("range print") << int(RangePrint) << 2 << 2;
    }

    void unwritablePdfFolderStopsThePrinting() {
        QFETCH(int, command);
        QFETCH(int, first);
        QFETCH(int, notPrinted);
        Form1& f = startWithSampleLayout();
        const QString folder = home_.filePath(QStringLiteral("PDF"));
        QVERIFY(QDir().mkpath(folder));
        struct Restore {
            QString folder;
            bool mounted = false;
            ~Restore() {
                if (mounted)
                    testsupport::unmountDisk(folder);
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        } restore{folder};
        restore.mounted = testsupport::mountReadOnly(folder);
        if (!restore.mounted &&
            (::geteuid() == 0 || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner)))
            QSKIP("a read-only folder needs a mount of the test's own or a user that permissions stop");
        const QString why =
            restore.mounted ? QStringLiteral("読み取り専用の場所です") : QStringLiteral("書き込みが許可されていません");
        // The built-in PDF printer of the program, no print server.
        const testsupport::EnvGuard noCups("CUPS_SERVER", "/nonexistent/quillory-test.sock");
        std::unique_ptr<platform::printer::Printer> recording =
            platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
        struct Back {
            std::unique_ptr<platform::printer::Printer>& recording;
            ~Back() { platform::printer::setPrinterObject(std::move(recording)); }
        } back{recording};

        if (command == RangePrint) {
            readSample(f);
            f.PageBoxUpdateFlag = true;
            f.Text1.setText(QString::number(first));
            f.PageBoxUpdateFlag = false;
            onModal<printing::SFrm_SelectPrint>([](printing::SFrm_SelectPrint& d) {
                dlg::queueMessageAnswer(dlg::vbYes);
                d.Cmd_Ret(0).userClick();
            });
        } else {
            dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
            dlg::queueMessageAnswer(dlg::vbYes);
        }
        dlg::clearShownMessages();
        f.Command3(command).userClick();

        QList<dlg::MessageRecord> shown = dlg::shownMessages();
        // The range print dialog's own question, or the read and print question, comes first.
        QVERIFY2(shown.size() == 3, qPrintable(QString::number(shown.size())));
        shown.removeFirst();
        const QString slip = QStringLiteral("伝票を印刷できませんでした。\r\n読込伝票 %1/3").arg(first);
        const QString cause = QStringLiteral("\r\nPDF ファイルを書き込めません（") + why + QStringLiteral("）: ") +
                              folder + QLatin1Char('/');
        QVERIFY2(shown[0].text.startsWith(slip), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains(cause), qPrintable(shown[0].text));
        QCOMPARE(shown[0].icon, int(dlg::vbExclamation));
        QVERIFY2(shown[1].text.startsWith(QStringLiteral("印刷を中止しました。\r\n印刷されなかった伝票は %1 件です。"
                                                         "次の伝票から印刷していません。\r\n読込伝票 %2/3")
                                              .arg(notPrinted)
                                              .arg(first)),
                 qPrintable(shown[1].text));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        // The loop ended on the slip that failed.
        QCOMPARE(f.Text1.text(), QString::number(first));
        QCOMPARE(slipmodel::state().ReadSlipNowNo, first - 1);

        // A single print afterwards is tried again: the stop was the run's.
        dlg::clearShownMessages();
        f.Command3(3).userClick(); // "印刷"
        QCOMPARE(dlg::shownMessages().size(), 1);
        QVERIFY2(dlg::shownMessages().first().text.contains(why), qPrintable(dlg::shownMessages().first().text));
    }

    void rangePrintCancelled() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        onModal<printing::SFrm_SelectPrint>([](printing::SFrm_SelectPrint& d) { d.Cmd_Ret(1).userClick(); });
        f.Command3(RangePrint).userClick();
        QVERIFY(printer_->jobs().isEmpty());
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("りんご"));
    }

    // Every page change shows its page in the page box: the spinner's, a typed page (kept as typed), the pages a
    // range print turns; after a range print the spinner pages on from the page printed last, and "範囲印刷"
    // offers the page on screen.
    void pageBoxShowsThePageOnScreen() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        const auto onPage = [&f](int page) {
            QCOMPARE(f.Text1.text(), QString::number(page));
            QCOMPARE(f.UpDown1.value(), page);
            QCOMPARE(slipmodel::state().ReadSlipNowNo, page - 1);
            QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[page - 1]);
        };
        f.UpDown1.userUp();
        onPage(2);
        f.UpDown1.userUp();
        onPage(3);
        f.UpDown1.userDown();
        onPage(2);
        typePage(f, QStringLiteral("01"));
        QCOMPARE(f.Text1.text(), QStringLiteral("01"));
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[0]);
        f.UpDown1.userUp();
        onPage(2);

        QStringList offered;
        onModal<printing::SFrm_SelectPrint>([&](printing::SFrm_SelectPrint& d) {
            offered << d.Text1(0).text() + u'-' + d.Text1(1).text();
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.Command3(RangePrint).userClick();
        QCOMPARE(printedSlips(*printer_), (QList<int>{2, 3}));
        onPage(3);
        f.UpDown1.userDown();
        onPage(2);
        f.Command3(RangePrint).userClick();
        QCOMPARE(offered, (QStringList{QStringLiteral("2-3"), QStringLiteral("2-3")}));
        onPage(3);
    }

    // Paging with the page box and the spinner: each slip's edits are stored into it when the page changes and
    // come back with it.
    void pagingKeepsTheEditsOfEachSlip() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        key(f, detail(f, 0, kQty), QStringLiteral("7"));
        typePage(f, QStringLiteral("2")); // shown at once, before the box is left
        QCOMPARE(f.UpDown1.value(), 2);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("ぶどう"));
        key(f, detail(f, 1, 5), QStringLiteral("白桃"));
        f.UpDown1.userDown();
        QCOMPARE(f.UpDown1.value(), 1);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("りんご"));
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("7"));
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("840"));
        f.UpDown1.userUp();
        QCOMPARE(detail(f, 1, 5).text(), QStringLiteral("白桃"));
        f.UpDown1.userUp();
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("いちご"));
        typePage(f, QStringLiteral("9")); // no such page: nothing changes
        QCOMPARE(f.UpDown1.value(), 3);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("いちご"));
        // The records hold the edits.
        f.UpDown1.userDown();
        f.UpDown1.userDown();
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 0);
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("840"));
        const slipmodel::SlipModelState& s = slipmodel::state();
        QVERIFY(s.ReadSlipBuffer[1].record().encode().contains(platform::text::toCp932(QStringLiteral("白桃"))));
        QVERIFY(!s.ReadSlipBuffer[2].record().encode().contains(platform::text::toCp932(QStringLiteral("白桃"))));
    }

    // The image button shows the slip on the window: a read slip edited there is stored into its read slip first,
    // so the image and the read slip both carry the edit; a keyed slip is drawn without touching the read slips.
    void imageShowsTheSlipOnTheWindow() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        typePage(f, QStringLiteral("2"));
        key(f, detail(f, 0, kQty), QStringLiteral("5"));
        f.Txt_Head1_6(1).setFocus();
        slipmodel::SlipModelState& s = slipmodel::state();
        f.Cmd_Image.userClick();
        QCOMPARE(s.ReadSlipNowNo, 1);
        QCOMPARE(quantityOf(s.ReadSlipBuffer[1].record().Meisai[0]), 5);
        QCOMPARE(quantityOf(s.DispSlipBuffer.Meisai[0]), 5);
        QCOMPARE(s.DispSlipBuffer.Head.MeisaiCount, 3);
        QCOMPARE(detail(f, 0, kAmount).text(), QStringLiteral("2,250"));
        f.UpDown1.userUp();
        f.UpDown1.userDown();
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("5"));

        // A new slip keyed by hand: the image takes it, the read slips are gone with the new slip.
        f.Fnc_InputNew();
        key(f, detail(f, 0, 5), QStringLiteral("ノート"));
        key(f, detail(f, 0, kQty), QStringLiteral("4"));
        f.Txt_Head1_6(1).setFocus();
        f.Cmd_Image.userClick();
        QCOMPARE(s.ReadSlipCount, 0);
        QCOMPARE(s.ReadSlipNowNo, -1);
        QCOMPARE(quantityOf(s.DispSlipBuffer.Meisai[0]), 4);
        QCOMPARE(s.DispSlipBuffer.Head.MeisaiCount, 1);
    }

    // Leaving the page box on the page of a read slip keeps that slip on the window as it is (edits included):
    // neither a saved slip is looked up nor the window cleared.
    void leavingOnAReadPageKeepsTheSlip() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        typePage(f, QStringLiteral("2"));
        key(f, detail(f, 0, kQty), QStringLiteral("5"));
        f.Text1.setFocus();
        f.Txt_Head1_6(1).setFocus(); // the box is left on page 2
        QCOMPARE(f.Text1.text(), QStringLiteral("2"));
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 1);
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("ぶどう"));
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("5"));
        f.UpDown1.userUp();
        f.UpDown1.userDown();
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("5"));
    }

    // A page box left with no page to go to (emptied by BackSpace, then a click elsewhere or Enter; a page that is
    // not there, such as 9 of 3, or 0) goes back to the page shown: the read slip stays on the window with its edit,
    // nothing is asked, and neither a blank slip nor a saved-slip lookup takes its place. Paging away and back, and
    // printing, show the edit.
    void pageBoxWithoutAPageGoesBackToThePageShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("shown"); // the page on the window once the box is left
        QTest::newRow("emptied, click elsewhere") << QString() << false << 2;
        QTest::newRow("emptied, Enter") << QString() << true << 2;
        QTest::newRow("9 of 3") << QStringLiteral("9") << false << 2;
        QTest::newRow("9 of 3, Enter") << QStringLiteral("9") << true << 2;
        QTest::newRow("0") << QStringLiteral("0") << false << 2;
        QTest::newRow("12: page 1 on its first digit") << QStringLiteral("12") << false << 1;
    }

    void pageBoxWithoutAPageGoesBackToThePageShown() {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, shown);
        Form1& f = startWithSampleLayout();
        readSample(f);
        typePage(f, QStringLiteral("2"));
        ui::TextBox& orderer = head1Box(f, QStringLiteral("発注者"));
        key(f, orderer, QStringLiteral("佐藤"));
        f.Txt_Head1_6(1).setFocus();
        dlg::clearShownMessages();

        f.Text1.setFocus();
        f.typeText(QStringLiteral("\b")); // BackSpace over the selected page
        QCOMPARE(f.Text1.text(), QString());
        f.typeText(typed);
        if (byEnter)
            f.typeText(QStringLiteral("\r"));
        else
            orderer.setFocus();
        QVERIFY(f.activeControl() != &f.Text1);

        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(f.Text1.text(), QString::number(shown));
        QCOMPARE(f.UpDown1.value(), shown);
        QCOMPARE(slipmodel::state().ReadSlipNowNo, shown - 1);
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[shown - 1]);
        if (shown == 2)
            QCOMPARE(orderer.text(), QStringLiteral("佐藤"));

        // The edit went with page 2 wherever the window went, and comes back with it.
        f.UpDown1.setValue(3);
        f.UpDown1.setValue(2);
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[1]);
        QCOMPARE(orderer.text(), QStringLiteral("佐藤"));
        for (int n = 1; n <= 3; ++n) {
            f.UpDown1.setValue(n);
            QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[n - 1]);
        }
        // 印刷 prints the read slip on the window, never a blank one.
        f.UpDown1.setValue(2);
        f.Command3(PrintSlip).userClick();
        QCOMPARE(printedSlips(*printer_), QList<int>{2});
        QVERIFY(jobTexts(printer_->finishedJobs().first()).join(QString()).contains(QStringLiteral("佐藤")));
    }

    // OK in 設定ファイル管理 over read slips: with the list unchanged and the start-up setting the one in use nothing
    // is applied again; applying another setting would start a new slip, which is asked first where a read slip holds
    // an edit (on the window or stored on its page). No keeps the read slips, the edit and the setting in use; Yes (and
    // read slips without an edit, which can be read again) give the new slip of the start-up setting.
    void settingListOkOverReadSlips_data() {
        QTest::addColumn<bool>("startUpInUse");
        QTest::addColumn<int>("editPage"); // 0: no edit
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("start-up setting in use") << true << 1 << false << 0 << true;
        QTest::newRow("another setting, No") << false << 1 << true << int(dlg::vbNo) << true;
        QTest::newRow("another setting, edit stored on its page, No") << false << 2 << true << int(dlg::vbNo) << true;
        QTest::newRow("another setting, Yes") << false << 1 << true << int(dlg::vbYes) << false;
        QTest::newRow("another setting, no edit") << false << 0 << false << 0 << false;
    }

    void settingListOkOverReadSlips() {
        QFETCH(bool, startUpInUse);
        QFETCH(int, editPage);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        Form1& f = startWithSampleLayout();
        dataimport::State& ds = dataimport::state();
        for (const QString& name : {QStringLiteral("朝"), QStringLiteral("夕")}) {
            dataimport::SetFileEntry e;
            e.SetName = name;
            e.LayOutFileName = sample(QStringLiteral("e-format.DLF"));
            ds.SetFileEntries << e;
        }
        ds.SetFileCount = 2;
        ds.StartSetFileNo = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1)); // as the start-up selects it
        if (!startUpInUse)
            f.Cmb_SetFile.userSelect(2);
        readSample(f);
        if (editPage > 0) {
            key(f, head1Box(f, QStringLiteral("発注者")), QStringLiteral("佐藤"));
            f.Txt_Head1_6(1).setFocus();
        }
        if (editPage == 2)
            f.UpDown1.setValue(2);
        const int page = f.UpDown1.value();
        dlg::clearShownMessages();
        if (asked)
            dlg::queueMessageAnswer(answer);
        onModal<dataimport::SFrm_SetFile>([](dataimport::SFrm_SetFile& d) { d.Cmd_Ret(0).userClick(); });
        f.MENU_PrintInfo(0).userClick();

        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(dlg::shownMessages().first().text,
                     QStringLiteral("入力中の伝票は破棄されます。\r\n新規入力状態に戻します。\r\nよろしいですか？"));
            QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        }
        QCOMPARE(ds.SetFileCount, 2);
        if (!kept) {
            QCOMPARE(slipmodel::state().ReadSlipCount, 0);
            QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/0"));
            QCOMPARE(detail(f, 0, 5).text(), QString());
            QCOMPARE(f.Cmb_SetFile.listIndex(), 1);
            return;
        }
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
        QCOMPARE(f.Cmb_SetFile.listIndex(), startUpInUse ? 1 : 2);
        QCOMPARE(f.UpDown1.value(), page);
        f.UpDown1.setValue(1);
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[0]);
        QCOMPARE(head1Box(f, QStringLiteral("発注者")).text(), QStringLiteral("佐藤"));
    }

    // A read replaces the slip on the window and the read slips: over a keyed slip, or read slips with an edit, it
    // asks first, once the file is chosen. No keeps them as they were; Yes (or nothing of the user's) reads.
    void readOverTheUsersWork_data() {
        QTest::addColumn<QString>("work"); // "keyed", "edited read", "read"
        QTest::addColumn<int>("answer");   // 0: not asked
        QTest::newRow("keyed slip, No") << QStringLiteral("keyed") << int(dlg::vbNo);
        QTest::newRow("keyed slip, Yes") << QStringLiteral("keyed") << int(dlg::vbYes);
        QTest::newRow("edited read slip, No") << QStringLiteral("edited read") << int(dlg::vbNo);
        QTest::newRow("edited read slip, Yes") << QStringLiteral("edited read") << int(dlg::vbYes);
        QTest::newRow("read slips as read") << QStringLiteral("read") << 0;
    }

    void readOverTheUsersWork() {
        QFETCH(QString, work);
        QFETCH(int, answer);
        Form1& f = startWithSampleLayout();
        if (work != QStringLiteral("keyed"))
            readSample(f);
        ui::TextBox& orderer = head1Box(f, QStringLiteral("発注者"));
        if (work != QStringLiteral("read")) {
            key(f, orderer, QStringLiteral("佐藤"));
            f.Txt_Head1_6(1).setFocus();
        }
        dlg::clearShownMessages();
        if (answer != 0)
            dlg::queueMessageAnswer(answer);
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();

        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), answer != 0 ? 1 : 0);
        if (answer != 0) {
            QCOMPARE(dlg::shownMessages().first().text,
                     QStringLiteral("表示中の伝票は、読み込む伝票に置き換わります。\r\nよろしいですか？"));
            QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        }
        if (answer == int(dlg::vbNo)) {
            QCOMPARE(orderer.text(), QStringLiteral("佐藤"));
            QCOMPARE(slipmodel::state().ReadSlipCount, work == QStringLiteral("keyed") ? 0 : 3);
            return;
        }
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.UpDown1.value(), 1);
        QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[0]);
        QVERIFY(orderer.text() != QStringLiteral("佐藤"));
    }

    // The kind shown, picked again over read slips, resets the boxes and keeps the read slips: the reset boxes are
    // none of them, and no page change stores them over the slip that was shown.
    void theKindShownPickedAgainOverReadSlips() {
        Form1& f = startWithSampleLayout();
        readSample(f);
        f.UpDown1.setValue(2);
        dlg::clearShownMessages();
        f.Cmb_DenpyouKind.userSelect(f.Cmb_DenpyouKind.listIndex());
        QCOMPARE(dlg::shownMessages().size(), 0); // nothing of the user's was on the window
        QCOMPARE(detail(f, 0, 5).text(), QString());
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        for (int n : {1, 2, 3, 2}) {
            f.UpDown1.setValue(n);
            QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[n - 1]);
        }
    }

    // While the read runs it gives the message loop a turn after every slip: the user's clicks, menus, selections
    // and page changes meanwhile do nothing, the read slips come out whole.
    void userInputWhileTheReadRunsIsIgnored() {
        ui::app().setLoopTurnInterval(0);
        Form1& f = startWithSampleLayout({0, 6});
        QCOMPARE(f.Cmb_DenpyouKind.itemData(f.Cmb_DenpyouKind.listIndex()), 6); // the layout's kind
        int turns = 0;
        ui::app().setDoEventsHook([&f, &turns] {
            ++turns;
            f.Command3(NewSlip).userClick();
            f.Command3(RangePrint).userClick();
            f.MENU_NEW.userClick();
            f.MENU_PRINT.userClick();
            f.Cmd_Image.userClick();
            f.Cmb_PrnSet.userSelect(4);
            f.Cmb_DenpyouKind.userSelect(0); // slip kind 0
            f.UpDown1.userUp();
            f.Text1.setText(QStringLiteral("1"));
        });
        readSample(f);
        ui::app().setDoEventsHook(nullptr);
        QVERIFY(turns >= 3);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QVERIFY(printer_->jobs().isEmpty());
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(0));
        QCOMPARE(f.Cmb_PrnSet.listIndex(), 0);
        QCOMPARE(f.Cmb_DenpyouKind.itemData(f.Cmb_DenpyouKind.listIndex()), 6);
        QCOMPARE(slipmodel::state().NowDenpyouKind, 6);
        QCOMPARE(f.UpDown1.value(), 1);
        const slipmodel::SlipModelState& s = slipmodel::state();
        QCOMPARE(s.ReadSlipBuffer[0].head().MeisaiCount, 2);
        QCOMPARE(s.ReadSlipBuffer[1].head().MeisaiCount, 3);
        QCOMPARE(s.ReadSlipBuffer[2].head().MeisaiCount, 1);
        for (int n = 1; n <= 3; ++n) {
            typePage(f, QString::number(n));
            QCOMPARE(detail(f, 0, 5).text(), kFirstGoods[n - 1]);
        }
        // Once the read has ended the controls act again.
        f.Cmb_PrnSet.userSelect(4);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(4));
    }

    // The stop button stays live: pressed while the slips are counted the read ends there, nothing read; pressed
    // after a slip was built, the read ends after it, keeping the slips built. The read gives the message loop a turn
    // after every slip here, its progress text naming the slip; a box then says what was kept. A stop left from one
    // read does not stop the next.
    void stopButtonEndsTheRead_data() {
        QTest::addColumn<QString>("progress");
        QTest::addColumn<int>("slips");
        QTest::newRow("counting") << QStringLiteral("(1)") << 0;
        QTest::newRow("counting, second slip") << QStringLiteral("(2)") << 0;
        QTest::newRow("after the first slip") << QStringLiteral("(1/3)") << 1;
        QTest::newRow("after the second slip") << QStringLiteral("(2/3)") << 2;
    }
    void stopButtonEndsTheRead() {
        QFETCH(QString, progress);
        QFETCH(int, slips);
        ui::app().setLoopTurnInterval(0);
        Form1& f = startWithSampleLayout();
        ui::app().setDoEventsHook([&f, progress] {
            for (const ui::DrawOp& op : f.Picture1.drawing()) {
                const auto* text = std::get_if<ui::DrawText>(&op);
                if (text && text->text == QStringLiteral("データ読み込み中") + progress)
                    f.Cmd_Stop.userClick();
            }
        });
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        ui::app().setDoEventsHook(nullptr);
        QVERIFY(f.ReadStopRequest);
        QCOMPARE(slipmodel::state().ReadSlipCount, slips);
        // The stop is said with the slips kept and, stopped among the file's slips, how far into the file.
        QString said = QStringLiteral("読み込みを中止しました。\r\n読み込んだ伝票は %1 件です。").arg(slips);
        if (progress.contains(u'/'))
            said += QStringLiteral("\r\n次のファイルは 3 件中 %1 件目まで読み込みました。\r\n%2")
                        .arg(slips)
                        .arg(sample(QStringLiteral("data/sample-slips.csv")));
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, said);
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbInformation));
        dlg::clearShownMessages();
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/%1").arg(slips));
        QCOMPARE(detail(f, 0, 5).text(), slips > 0 ? QStringLiteral("りんご") : QString());
        QCOMPARE(f.Command3(RangePrint).enabled(), slips > 0);

        // The next read, one that prints: the stop left does not stop it, and while it runs the count beside the
        // page box no longer names the slips of the read before.
        QStringList countsMeanwhile;
        ui::app().setDoEventsHook([&f, &countsMeanwhile] {
            if (dataimport::isReadRunning())
                countsMeanwhile << f.Lbl_Top(3).caption();
        });
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Command3(ReadPrint).userClick();
        ui::app().setDoEventsHook(nullptr);
        QVERIFY(!f.ReadStopRequest);
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(printedSlips(*printer_), (QList<int>{1, 2, 3}));
        QVERIFY(!countsMeanwhile.isEmpty());
        QCOMPARE(countsMeanwhile.first(), QStringLiteral("/0"));
        QCOMPARE(countsMeanwhile.last(), QStringLiteral("/0"));
        QCOMPARE(f.Lbl_Top(3).caption(), QStringLiteral("/3"));
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestReadCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_read_commands.moc"

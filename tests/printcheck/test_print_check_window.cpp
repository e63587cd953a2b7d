// The check window "印刷設定確認" over a fresh data set: its rows and ticks, the answers of "確認", the printer
// pattern it tries, its keys, its opening from "設定確認" of the print dialogs, and its look on screen.

#include "common/file_access.h"
#include "common/fkey_table.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/ui/qt/views.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "printcheck/sfrm_print_check.h"
#include "printing/print_dialog_fixture.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>

using namespace printcheck;
using namespace printdlgtest;
namespace ui = platform::ui;
namespace dialogs = platform::dialogs;

namespace {

constexpr qint32 Type = 12;
constexpr qint32 Kind = 6;
const QString AllFit = QStringLiteral("設定項目は印刷範囲内に収まります。");
const QString NothingTicked = QStringLiteral("確認項目が一つもチェックされていません。");
const QString RemarksDoNotFit = QStringLiteral("「摘要」が正常に印刷できません。");
const QString NoPartner = QStringLiteral(
    "取引先名設定に取引先名がないため、伝票の取引先名の欄には何も印刷されません。取引先名設定で取引先名を入力するか、"
    "読込データ設定の「取引先名の優先順位」を「読込データの内容を優先」にしてください。");

} // namespace

class TestPrintCheckWindow : public QObject {
    Q_OBJECT

    Fixture fx_;

    // The print setting (pattern, type 12) on the PDF printer with a custom page, written to the data set; its partner
    // lines hold `partner` as the first one.
    void writeSetting(int pattern, float width, float height, const QString& printer = QStringLiteral("PDF"),
                      const QString& partner = QStringLiteral("見本商事")) {
        slipmodel::DenpyouPrintInfoRecord& r = slipmodel::state().DenpyouPrintInfo(pattern, Type);
        r.TorihikisakiName[0] = slipmodel::fixedString(partner, slipmodel::DenpyouPrintInfoRecord::PartnerWidth);
        r.PrinterName = slipmodel::fixedString(printer, slipmodel::DenpyouPrintInfoRecord::NameWidth);
        r.FontName =
            slipmodel::fixedString(QStringLiteral("ＭＳ ゴシック"), slipmodel::DenpyouPrintInfoRecord::NameWidth);
        r.FontSize = 12.0f;
        r.UsePaperSize = -1;
        r.PaperWidth = width;
        r.PaperHeight = height;
        QVERIFY(slipmodel::Fnc_WriteDenpyouPrintInfo(fx_.dataFolder()));
    }

    // The print flags of (pattern, type 12): exactly these items, written to the data set.
    void writeFlags(int pattern, std::initializer_list<int> items) {
        printing::PrintPositionTables& t = printing::state().Positions;
        for (int i = 0; i <= 100; ++i)
            t.DPrintOk(pattern, Type, i) = 0;
        for (int i : items)
            t.DPrintOk(pattern, Type, i) = -1;
        QVERIFY(printing::Fnc_WritePrintState(fx_.dataFolder()));
    }

    // Shows the window as "設定確認" does and lets the test act on it; the window is closed afterwards.
    void runWindow(const std::function<void(SFrm_PrintCheck&)>& act) {
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            if (auto* w = dynamic_cast<SFrm_PrintCheck*>(&form))
                act(*w);
        });
        ui::Application::form<SFrm_PrintCheck>().show(ui::Modal);
        ui::app().setHeadlessModalHandler(nullptr);
    }

    static QStringList rows(const SFrm_PrintCheck& w) {
        QStringList texts;
        for (int r = 0; r < w.Lst_Item.listCount(); ++r)
            texts << w.Lst_Item.list(r);
        return texts;
    }
    static QList<int> ticked(const SFrm_PrintCheck& w) {
        QList<int> list;
        for (int r = 0; r < w.Lst_Item.listCount(); ++r) {
            if (w.Lst_Item.selected(r))
                list << r;
        }
        return list;
    }
    static QString lastMessage() {
        const QList<dialogs::MessageRecord> shown = dialogs::shownMessages();
        return shown.isEmpty() ? QString() : shown.last().text;
    }

private slots:
    void init() {
        fx_.start();
        printing::state().PrintDenpyou = Type;
        printing::state().EditPrinterPattern = 0;
        printcheck::resetState();
        writeSetting(0, 10, 5);
    }
    void cleanup() { fx_.stop(); }

    // Row r is print item r; the rows whose items print with another read "項目指定なし" and never stay ticked.
    void rowsAndTheirTicks() {
        writeFlags(0, {0, 2, 15, 26, 30});
        runWindow([&](SFrm_PrintCheck& w) {
            QCOMPARE(w.caption(), QStringLiteral("印刷設定確認"));
            const QStringList texts = rows(w);
            QCOMPARE(texts.size(), 31);
            const slipmodel::SlipModelState& model = slipmodel::state();
            QCOMPARE(texts[0], NoItemText);
            QCOMPARE(texts[1], common::Fnc_StrNullCut(model.Head1ItemLists[Kind].Items[0].ItemTitle, 1));
            QCOMPARE(texts[2], QStringLiteral("得意先"));
            QCOMPARE(texts[15], NoItemText); // 商品№
            QCOMPARE(texts[16], QStringLiteral("発注№"));
            QCOMPARE(texts[25], QStringLiteral("摘要"));
            QCOMPARE(texts[30], NoItemText); // 請求日
            QCOMPARE(ticked(w), (QList<int>{2, 26}));
            QCOMPARE(w.Lst_Item.listIndex(), 0);

            w.Lst_Item.userClickItem(15, true);
            w.Lst_Item.userClickItem(0, true);
            w.Lst_Item.userClickItem(3, true);
            w.Lst_Item.userClickItem(2, true);
            QCOMPARE(ticked(w), (QList<int>{3, 26}));
        });
        // The ticks are not kept: the next opening starts from the print flags again.
        runWindow([&](SFrm_PrintCheck& w) { QCOMPARE(ticked(w), (QList<int>{2, 26})); });
    }

    // A blank title is a row of its own that can be ticked.
    void blankTitleIsARow() {
        slipmodel::state().Head1ItemLists[Kind].Items[7].ItemTitle = QString(30, QChar(0));
        QVERIFY(slipmodel::Fnc_WriteLayOutInfo(fx_.dataFolder()));
        writeFlags(0, {8});
        runWindow([&](SFrm_PrintCheck& w) {
            QCOMPARE(w.Lst_Item.list(8), QString());
            QCOMPARE(ticked(w), (QList<int>{8}));
        });
    }

    void nothingTicked() {
        writeFlags(0, {0, 15, 30});
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) {
            QVERIFY(ticked(w).isEmpty());
            fx_.printer->clearRecord();
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), NothingTicked);
            QCOMPARE(dialogs::shownMessages().last().icon, 0);
            QVERIFY(fx_.printer->calls().isEmpty()); // no printer was set up
            QVERIFY(w.isShown());
        });
    }

    // Every ticked row inside the page: the all-fit answer; the window stays and answers again.
    void allFit() {
        writeFlags(0, {1, 2, 13, 25, 26, 27, 29});
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) {
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), AllFit);
            QVERIFY(w.isShown());
            w.OKButton.userClick();
            QCOMPARE(dialogs::shownMessages().size(), 2);
            QCOMPARE(lastMessage(), AllFit);
        });
        fx_.printer->endDoc();
        QVERIFY(fx_.printer->jobs().isEmpty());
        QCOMPARE(fx_.printer->deviceName(), QStringLiteral("PDF")); // the printer stays set up
    }

    // A page too low for the fifth line of the remarks: the check names them; unticked, the rest fits.
    void firstRowThatDoesNotFit() {
        writeSetting(0, 10, 4.8f);
        writeFlags(0, {1, 25});
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) {
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), RemarksDoNotFit);
            w.Lst_Item.userClickItem(25, true);
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), AllFit);
        });
        fx_.printer->endDoc();
        QVERIFY(fx_.printer->jobs().isEmpty());
    }

    // The pattern being edited is tried whole: its ticks, its printer and page, its offsets; the current
    // printer pattern's settings play no part.
    void patternBeingEdited() {
        writeSetting(3, 10, 4.8f);
        writeFlags(0, {1});
        writeFlags(3, {25});
        slipmodel::state().NowPrinterPattern = 0;
        printing::state().EditPrinterPattern = 3;
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) {
            QCOMPARE(w.checkPattern(), qint16(3));
            QCOMPARE(ticked(w), (QList<int>{25}));
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), RemarksDoNotFit);
            QCOMPARE(printcheck::state().PrnCheckPattern, qint16(3));
            QCOMPARE(printcheck::state().PrnCheckOk(3, Type, 25), qint16(-1));
            QCOMPARE(printcheck::state().PrnCheckOk(0, Type, 1), qint16(-1)); // pattern 0 as loaded
        });
        // With pattern 3's item offsets moving the remarks up by a line, they fit.
        printing::state().Positions.DPrintState_Y(3, Type, 25) = -4.3f;
        QVERIFY(printing::Fnc_WritePrintState(fx_.dataFolder()));
        runWindow([&](SFrm_PrintCheck& w) {
            w.OKButton.userClick();
            QCOMPARE(lastMessage(), AllFit);
        });
    }

    // A setting whose slips would print without their partner (the data layout in force takes the partner lines from
    // the print setting, and every line of it is empty) is said with the check's answer, whether the items fit or not;
    // a line of the setting, or the partner taken from the slip, prints: nothing more is said.
    void partnerLinesLeftEmpty_data() {
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("line"); // the line of the setting that holds a name, -1: none
        QTest::addColumn<float>("height");
        QTest::addColumn<QString>("said");
        QTest::newRow("every line empty") << 0 << -1 << 5.0f << AllFit + QStringLiteral("\r\n\r\n") + NoPartner;
        QTest::newRow("every line empty, an item off the page")
            << 0 << -1 << 4.8f << RemarksDoNotFit + QStringLiteral("\r\n\r\n") + NoPartner;
        QTest::newRow("the third line set") << 0 << 2 << 5.0f << AllFit;
        QTest::newRow("the partner from the slip") << 1 << -1 << 5.0f << AllFit;
    }
    void partnerLinesLeftEmpty() {
        QFETCH(int, priority);
        QFETCH(int, line);
        QFETCH(float, height);
        QFETCH(QString, said);
        writeSetting(0, 10, height, QStringLiteral("PDF"), QString());
        if (line >= 0) {
            slipmodel::state().DenpyouPrintInfo(0, Type).TorihikisakiName[std::size_t(line)] =
                slipmodel::fixedString(QStringLiteral("　見本商事"), slipmodel::DenpyouPrintInfoRecord::PartnerWidth);
            QVERIFY(slipmodel::Fnc_WriteDenpyouPrintInfo(fx_.dataFolder()));
        }
        writeFlags(0, {1, 25});
        slipmodel::state().LayOutHeader.TorihikisakiPriority = qint16(priority);
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) { w.OKButton.userClick(); });
        QCOMPARE(lastMessage(), said);
        QCOMPARE(dialogs::shownMessages().last().icon, 0);
    }

    // A setting without a printer, or one not installed: only the set-up's own message. A printer whose set-up
    // fails: the window's message.
    void printerProblems() {
        writeFlags(0, {25});
        writeSetting(0, 10, 5, QString());
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) { w.OKButton.userClick(); });
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages()[0].text,
                 QStringLiteral(
                     "印刷に使用するプリンタが選択されていません。\n印刷設定画面を開きプリンタを登録してください。"));
        QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbExclamation));

        writeSetting(0, 10, 5, kSlipPrinter);
        fx_.printer->setFailing(kSlipPrinter, true);
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) { w.OKButton.userClick(); });
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages()[0].text,
                 QStringLiteral(
                     "プリンタの初期化が出来ません。\n伝票を印刷するプリンタが設定されているかを確認してください。"));
        QCOMPARE(dialogs::shownMessages()[0].icon, 0);
    }

    // The close key (Esc by default) closes the window; other keys reach the list.
    void closeKey() {
        bool stillShown = true;
        runWindow([&](SFrm_PrintCheck& w) {
            w.Lst_Item.setFocus();
            w.pressKey(ui::KeyDown);
            QVERIFY(w.isShown());
            w.pressKey(ui::KeyEscape);
            stillShown = w.isShown();
        });
        QVERIFY(!stillShown);
        QVERIFY(!ui::Application::form<SFrm_PrintCheck>().isLoaded());
    }

    // A close key that is also the key of slot 0, 1, 2, 4, 5, 6 or 7 does nothing; shared with slot 3 it closes.
    void closeKeySharedWithAnotherSlot_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("closes");
        QTest::newRow("slot 5") << 5 << false;
        QTest::newRow("slot 0") << 0 << false;
        QTest::newRow("slot 7") << 7 << false;
        QTest::newRow("slot 3") << 3 << true;
    }

    void closeKeySharedWithAnotherSlot() {
        QFETCH(int, slot);
        QFETCH(bool, closes);
        common::FKeyRecord keys;
        QVERIFY(common::Fnc_ReadFKeyInfo(keys));
        keys.FKeyCode[slot] = ui::KeyEscape;
        keys.FKeyCode[9] = ui::KeyEscape;
        QVERIFY(common::writeSharedRecord(common::state().FileNoTable[common::KanriSlot], common::FKeyKanriRecordNo,
                                          keys.encode()));
        bool stillShown = true;
        runWindow([&](SFrm_PrintCheck& w) {
            w.pressKey(ui::KeyEscape);
            stillShown = w.isShown();
        });
        QCOMPARE(stillShown, !closes);
    }

    // "設定確認" of both print dialogs over settings as their files hold them: the window over the dialog at once, on
    // what was saved, nothing asked.
    void openedFromThePrintDialogs() {
        installPrintCheckOpener();
        writeFlags(0, {25});
        QList<ui::Form*> owners;
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            if (auto* check = dynamic_cast<SFrm_PrintCheck*>(&form)) {
                owners << check->owner();
                QCOMPARE(check->windowPrintDenpyou(), Type);
                check->OKButton.userClick();
                check->CancelButton.userClick();
            } else if (auto* print = dynamic_cast<printing::SFrm_Option_Print*>(&form)) {
                print->Cmd_Check.userClick();
                print->Cmd_Cancel.userClick();
            } else if (auto* coord = dynamic_cast<printing::SFrm_Option_PrtCoord*>(&form)) {
                coord->Cmd_Check.userClick();
                coord->Cmd_Cancel.userClick();
            }
        });
        dialogs::clearShownMessages();
        ui::Application::form<printing::SFrm_Option_Print>().show(ui::Modal);
        QCOMPARE(owners, QList<ui::Form*>{&ui::Application::form<printing::SFrm_Option_Print>()});
        QCOMPARE(lastMessage(), AllFit);
        QCOMPARE(dialogs::shownMessages().size(), 1);
        ui::Application::form<printing::SFrm_Option_PrtCoord>().show(ui::Modal);
        QCOMPARE(owners.size(), 2);
        QCOMPARE(owners[1], &ui::Application::form<printing::SFrm_Option_PrtCoord>());
        QCOMPARE(lastMessage(), AllFit);
        QCOMPARE(dialogs::shownMessages().size(), 2);
        ui::app().setHeadlessModalHandler(nullptr);
    }

    // Damaged state never reaches past the tables: a pattern or a form type outside them, an item list whose
    // count passes its items. The window opens, "確認" answers nothing it cannot know, and nothing crashes.
    void damagedIndexes() {
        writeFlags(0, {25});
        printing::state().EditPrinterPattern = 11;
        dialogs::clearShownMessages();
        runWindow([&](SFrm_PrintCheck& w) {
            w.Lst_Item.userClickItem(2, true);
            w.OKButton.userClick();
        });
        QVERIFY(dialogs::shownMessages().isEmpty());

        printing::state().EditPrinterPattern = 0;
        printing::state().PrintDenpyou = 17;
        runWindow([&](SFrm_PrintCheck& w) {
            QCOMPARE(w.Lst_Item.listCount(), 1);
            w.OKButton.userClick();
        });

        // A list that claims more items than it has: the rows up to the damage are listed.
        printing::state().PrintDenpyou = Type;
        slipmodel::state().Head2ItemLists[Kind].Count = 40;
        QVERIFY(slipmodel::Fnc_WriteLayOutInfo(fx_.dataFolder()));
        runWindow([&](SFrm_PrintCheck& w) {
            QVERIFY(w.Lst_Item.listCount() <= 31);
            w.OKButton.userClick();
        });
    }

    // On screen: every control inside the window, a screenshot in the build folder.
    void onScreen() {
        ui::qt::Views::install();
        writeFlags(0, {2, 8, 13, 25, 26});
        SFrm_PrintCheck& w = ui::Application::form<SFrm_PrintCheck>();
        w.show();
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(w);
        QVERIFY(view);
        for (ui::Control* c : w.children()) {
            QVERIFY(c->exactLeft() >= 0 && c->exactTop() >= 0);
            QVERIFY(c->exactLeft() + c->exactWidth() <= w.scaleWidth());
            QVERIFY(c->exactTop() + c->exactHeight() <= w.scaleHeight());
        }
        w.Lst_Item.setFocus();
        QApplication::processEvents();
        // The check boxes of neighbouring rows keep clear of each other.
        auto* list = qobject_cast<QListWidget*>(view->widgetOf(w.Lst_Item));
        QVERIFY(list && list->count() >= 2);
        const int pitch = list->visualItemRect(list->item(1)).top() - list->visualItemRect(list->item(0)).top();
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list);
        QVERIFY2(pitch >= box + 2, qPrintable(QStringLiteral("rows %1 px apart, boxes %2 px").arg(pitch).arg(box)));
        QVERIFY(view->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/printcheck-window.png")));
        w.unload();
    }
};

QTEST_MAIN(TestPrintCheckWindow)
#include "test_print_check_window.moc"

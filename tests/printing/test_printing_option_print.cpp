// The print settings dialog driven through the headless modal handler, on a fresh data set and a recording
// printer: what it shows, what "登録" writes into DenpyouPrintInfo.VKT, and the automatic paper search.

#include "common/text/sjis_text.h"
#include "platform/io/record_io.h"
#include "platform/printer/paper_forms.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "print_dialog_fixture.h"
#include "printing/sfrm_option_print.h"
#include "slipprinters/print_job.h"
#include "support/fake_opener.h"
#include "support/message_shots.h"
#include "support/print_fixture.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <functional>

using namespace printing;
using namespace printdlgtest;
using namespace slipprinters;
namespace dialogs = platform::dialogs;
namespace pp = platform::printer;
using platform::ui::Application;
using platform::ui::Form;

namespace {

qint16 int16At(const QByteArray& b, qsizetype offset) {
    platform::io::RecordReader r(b.mid(offset, 2));
    return r.readInt16();
}

qint32 int32At(const QByteArray& b, qsizetype offset) {
    platform::io::RecordReader r(b.mid(offset, 4));
    return r.readInt32();
}

float floatAt(const QByteArray& b, qsizetype offset) {
    platform::io::RecordReader r(b.mid(offset, 4));
    return r.readFloat();
}

QByteArray padded(const QString& text, int width) {
    QByteArray bytes = platform::text::toCp932(text);
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// A fixed-length text of the file as the program reads it: up to its first NUL, without blanks around it.
QString storedText(const QByteArray& bytes) {
    return common::Fnc_StrNullCut(platform::text::fromCp932(bytes), common::TrimBoth);
}

slipmodel::DenpyouPrintInfoRecord& live(int pattern, int type) {
    return slipmodel::state().DenpyouPrintInfo(pattern, type);
}

} // namespace

class TestPrintingOptionPrint : public QObject {
    Q_OBJECT

    Fixture fx_;

    // The stored record of (pattern, type) changed in the file and in memory, as an earlier session left it.
    void storeRecord(int pattern, int type, const std::function<void(slipmodel::DenpyouPrintInfoRecord&)>& edit) {
        edit(live(pattern, type));
        QVERIFY(slipmodel::Fnc_WriteDenpyouPrintInfo(fx_.dataFolder()));
    }

private slots:
    void init() { fx_.start(); }
    void cleanup() {
        QCOMPARE(dialogs::queuedMessageAnswers(), 0);
        fx_.stop();
    }

    // Only the E format: no form chooser, a window 660 twips shorter, the record of print form type 12.
    void compactLayoutForTheEFormat() {
        QCOMPARE(slipmodel::state().UseDenpyouGroup, 6);
        state().PrintDenpyou = 12;
        slipmodel::state().NowPrinterPattern = 3;
        runDialog([&](SFrm_Option_Print& d) {
            QVERIFY(d.loaded());
            QVERIFY(!d.Cmb_Denpyou.visible() && !d.Cmb_Denpyou.enabled());
            QVERIFY(!d.Lbl_Name.visible());
            QCOMPARE(d.Cmb_Denpyou.listCount(), 1);
            QCOMPARE(d.Cmb_Denpyou.itemData(0), 12);
            QCOMPARE(d.scaleHeight(), 5295 - 660);
            QCOMPARE(d.scaleWidth(), 9105);
            QCOMPARE(d.Cmd_OK.top(), 4710 - 660);
            QCOMPARE(d.Fram_Printer.top(), 1140 - 660);
            QCOMPARE(d.Lbl_Pattern.top(), 780 - 660);
            QCOMPARE(d.Cmd_PPropaty.top(), 240); // inside its frame
            QCOMPARE(d.Cmb_Pattern.listIndex(), 3);
            QCOMPARE(d.Cmb_Pattern.text(), QStringLiteral("ﾊﾟﾀｰﾝ3"));
            QCOMPARE(state().EditPrinterPattern, qint16(3));
            QCOMPARE(state().PrintDenpyou, 12);
            QCOMPARE(d.Cmb_FontName.text(), QStringLiteral("ＭＳ 明朝"));
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("11"));
            // The first control that takes the focus has it.
            QCOMPARE(d.activeControl(), &d.Cmb_Pattern);
            // The automatic paper target follows the form: 10 by 5 inches.
            QCOMPARE(state().AutoPaperWidth, 10.0f);
            QCOMPARE(state().AutoPaperHeight, 5.0f);
            QCOMPARE(state().AutoPaperName, QStringLiteral("ゆうパック"));
            d.Cmd_Cancel.userClick();
        });
        QVERIFY(!Application::form<SFrm_Option_Print>().isLoaded());
    }

    // "プロパティ": the PDF printer has no properties page, and the dialog says so; a queue's page goes to the
    // desktop's browser, and where none takes it the message gives its address.
    void propertiesPage() {
        const QString page = QStringLiteral("http://print-server:631/printers/Slip%20Printer");
        pp::PrinterInfo slip = slipPrinterInfo();
        slip.webPage = page;
        fx_.printer->addPrinter(slip);
        QList<QUrl> opened;
        bool taken = true;
        // An opener on the PATH (never run: the desktop the test gives takes the address or refuses it).
        const testsupport::FakeOpener desktop(testsupport::FakeOpener::Ends);
        platform::shell::setOpenHandler([&](const QUrl& url) {
            opened << url;
            return taken;
        });
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, QStringLiteral("PDF")));
            dialogs::clearShownMessages();
            d.Cmd_PPropaty.userClick();
            QVERIFY(opened.isEmpty());
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages().last().text,
                     QStringLiteral("プリンタ PDF にはプロパティの画面がありません。"));
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Cmd_PPropaty.userClick();
            QCOMPARE(opened, QList<QUrl>{QUrl(page)});
            QCOMPARE(dialogs::shownMessages().size(), 1);
            taken = false;
            d.Cmd_PPropaty.userClick();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(dialogs::shownMessages().size(), 2);
            QCOMPARE(dialogs::shownMessages().last().text,
                     QStringLiteral(
                         "プリンタ Slip Printer のプロパティの画面を開けません（ブラウザを起動できません）。\r\n") +
                         page);
            QCOMPARE(dialogs::shownMessages().last().icon, int(dialogs::vbExclamation));
            QVERIFY(d.isShown());
            d.Cmd_Cancel.userClick();
        });
        platform::shell::setOpenHandler({});
    }

    // The desktop's own opener, given the page, that ends with a failure: said as every opener's failure is, naming the
    // page and how to open it otherwise, with the opener's status.
    void propertiesPageOpenerFails() {
        const QString page = QStringLiteral("http://print-server:631/printers/Slip%20Printer");
        pp::PrinterInfo slip = slipPrinterInfo();
        slip.webPage = page;
        fx_.printer->addPrinter(slip);
        const testsupport::FakeOpener opener(testsupport::FakeOpener::Ends, 3);
        platform::shell::setOpenHandler({});
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            dialogs::clearShownMessages();
            const testsupport::MessageShots shots(QStringLiteral("opener-printer-page-3"));
            d.Cmd_PPropaty.userClick();
            QTRY_VERIFY(opener.ran());
            QCOMPARE(opener.given(), QStringLiteral("1\n") + page + u'\n');
            QTRY_COMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages().last().text,
                     QStringLiteral("プリンタ Slip Printer のプロパティの画面を開くブラウザが見つかりません。\r\n"
                                    "ブラウザで次のアドレスを開いてください。\r\n") +
                         page + QStringLiteral("\r\n（xdg-open の終了コード 3）"));
            QCOMPARE(dialogs::shownMessages().last().icon, int(dialogs::vbExclamation));
            QTRY_COMPARE(shots.files().size(), 1);
            d.Cmd_Cancel.userClick();
        });
    }

    // Every enabled kind's forms are offered, and the one of the current slip is chosen.
    void fullLayoutChoosesTheSlipsForm() {
        fx_.start({0, 6, 7});
        state().PrintDenpyou = 13;
        runDialog([&](SFrm_Option_Print& d) {
            QVERIFY(d.Cmb_Denpyou.visible());
            QCOMPARE(d.scaleHeight(), 5295);
            QCOMPARE(d.Cmb_Denpyou.listCount(), 10);
            QCOMPARE(d.Cmb_Denpyou.itemData(d.Cmb_Denpyou.listIndex()), 13);
            QCOMPARE(state().AutoPaperWidth, 12.0f);
            d.Cmb_Denpyou.userSelect(0);
            QCOMPARE(state().PrintDenpyou, 0);
            d.Cmd_Cancel.userClick();
        });
        // Cancel keeps what the dialog made current.
        QCOMPARE(state().PrintDenpyou, 0);
    }

    // "登録" writes printer, bin, paper and font into the record of the pattern and form type, exactly where the
    // file keeps them, and nothing else.
    void registerWritesTheRecord() {
        state().PrintDenpyou = 12;
        slipmodel::state().NowPrinterPattern = 3;
        const QByteArray before = testsupport::readBytes(fx_.printInfoFile());
        QCOMPARE(before.size(), 191488);
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            QCOMPARE(d.Cmb_Kyuushi.listCount(), 3);
            QVERIFY(!d.Cmb_Kyuushi.enabled());
            d.Chk_Kyuushi.userClick();
            QVERIFY(d.Cmb_Kyuushi.enabled());
            d.Cmb_Kyuushi.userSelect(1); // Lower Tray
            d.Chk_Paper.userClick();
            QVERIFY(d.Cmb_PaperSize.enabled() && d.Cmd_AutoPaper.enabled());
            d.Cmb_PaperSize.userSelect(indexOfText(d.Cmb_PaperSize, QStringLiteral("Slip 10 x 5 in")));
            d.Cmb_FontName.userSelect(1);
            d.Txt_FontSize.setFocus();
            d.typeText(QStringLiteral("10.5"));
            d.Cmd_OK.userClick();
        });
        QVERIFY(!Application::form<SFrm_Option_Print>().isLoaded());

        const QByteArray after = testsupport::readBytes(fx_.printInfoFile());
        QCOMPARE(after.size(), 191488);
        const QByteArray r = printInfoRecordBytes(after, 3, 12);
        QCOMPARE(r.mid(0, 255), padded(kSlipPrinter, 255));
        QCOMPARE(int16At(r, 255), qint16(0)); // UsePaperSize as stored
        QCOMPARE(floatAt(r, 257), 10.0f);     // PaperWidth as stored
        QCOMPARE(floatAt(r, 261), 5.0f);      // PaperHeight as stored
        QCOMPARE(r.mid(265, 255), padded(QStringLiteral("ＭＳ ゴシック"), 255));
        QCOMPARE(floatAt(r, 520), 10.5f);
        QCOMPARE(int16At(r, 524), qint16(0));
        QCOMPARE(int32At(r, 526), 0);
        QCOMPARE(int16At(r, 960), qint16(-1)); // UsePaperBin
        QCOMPARE(int16At(r, 962), qint16(-1)); // UsePaperSizeId
        QCOMPARE(int32At(r, 964), 2);          // Lower Tray
        QCOMPARE(int32At(r, 968), 300);        // Slip 10 x 5 in
        // The rest of the file is as it was: the record before and after it, partner lines included.
        const qsizetype at = qsizetype(3 + 11 * 12) * 1024;
        QCOMPARE(after.left(at), before.left(at));
        QCOMPARE(after.mid(at + 1024), before.mid(at + 1024));
        QCOMPARE(r.mid(530, 430), printInfoRecordBytes(before, 3, 12).mid(530, 430));
        // The live settings are what the file holds.
        QCOMPARE(live(3, 12).PrinterName.trimmed(), kSlipPrinter);
        QCOMPARE(live(3, 12).PaperBin, 2);
        QCOMPARE(live(3, 12).PaperSizeId, 300);
    }

    // The next slip prints on the printer, bin and paper that were registered, in the registered font.
    void nextSlipPrintsWithThem() {
        state().PrintDenpyou = 12;
        slipmodel::state().NowPrinterPattern = 3;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Chk_Kyuushi.userClick();
            d.Cmb_Kyuushi.userSelect(2); // Manual Feed
            d.Chk_Paper.userClick();
            d.Cmb_PaperSize.userSelect(indexOfText(d.Cmb_PaperSize, QStringLiteral("Slip 15 x 5 in")));
            d.Cmb_FontName.userSelect(1);
            d.Cmd_OK.userClick();
        });
        // The slip window reads the file again after the dialog has closed.
        QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(fx_.dataFolder(), 0));
        fx_.printer->clearRecord();
        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(12, 0, code, -1));
        QVERIFY(Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        QVERIFY(Fnc_PrintEnd());
        const QList<pp::RecordingPrinter::Job> jobs = fx_.printer->finishedJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, kSlipPrinter);
        QCOMPARE(jobs[0].pages.size(), 1);
        QCOMPARE(jobs[0].pages[0].setup.binKeyword, QStringLiteral("Manual"));
        QCOMPARE(jobs[0].pages[0].setup.mediaKeyword, QStringLiteral("Slip15x5"));
        QCOMPARE(jobs[0].pages[0].setup.paperSize, qint16(301));
        QVERIFY(!jobs[0].pages[0].texts.isEmpty());
        QCOMPARE(jobs[0].pages[0].texts[0].fontName, QStringLiteral("ＭＳ ゴシック"));
        // Another pattern still prints as it was set.
        slipmodel::state().NowPrinterPattern = 0;
        fx_.printer->clearRecord();
        QVERIFY(!Fnc_SetDenpyouPrinter(12, 0, code, -1)); // no printer chosen for pattern 0
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages()[0].text, missingPrinterMessage(QString()));
    }

    void cancelLeavesFileAndMemory() {
        state().PrintDenpyou = 12;
        const QByteArray before = testsupport::readBytes(fx_.printInfoFile());
        const auto liveBefore = slipmodel::state().DenpyouPrintInfo;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Chk_Kyuushi.userClick();
            d.Cmb_Pattern.userSelect(4);
            d.Cmb_FontName.userSelect(1);
            d.pressKey(platform::ui::KeyEscape);
        });
        QVERIFY(!Application::form<SFrm_Option_Print>().isLoaded());
        QCOMPARE(testsupport::readBytes(fx_.printInfoFile()), before);
        const auto& liveAfter = slipmodel::state().DenpyouPrintInfo;
        QVERIFY(std::equal(liveAfter.begin(), liveAfter.end(), liveBefore.begin(), liveBefore.end()));
        // The pattern being edited keeps the dialog's last choice.
        QCOMPARE(state().EditPrinterPattern, qint16(4));
    }

    // A pattern that names no printer shows none (no entry chosen, no bins or papers), though the list offers
    // several: Esc leaves it without one, as shown, and "登録" stores it without one; the buttons that act on the
    // chosen printer say that none is chosen. Choosing one then shows its bins and papers.
    void patternWithoutPrinter_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("Esc") << false;
        QTest::newRow("登録") << true;
    }
    void patternWithoutPrinter() {
        QFETCH(bool, save);
        storeRecord(2, 12, [](slipmodel::DenpyouPrintInfoRecord& r) {
            r.PrinterName = slipmodel::fixedString(kSlipPrinter, 255);
            r.UsePaperBin = -1;
            r.PaperBin = 2;
        });
        state().PrintDenpyou = 12;
        slipmodel::state().NowPrinterPattern = 5;
        runDialog([&](SFrm_Option_Print& d) {
            QVERIFY(d.Cmb_Printer.listCount() >= 2);
            QCOMPARE(d.Cmb_Pattern.listIndex(), 5);
            QCOMPARE(d.Cmb_Printer.listIndex(), -1);
            QCOMPARE(d.Cmb_Printer.text(), QString());
            QCOMPARE(d.Cmb_Kyuushi.listCount(), 0);
            QCOMPARE(d.Cmb_PaperSize.listCount(), 0);
            // From a pattern with a printer and back: the lists follow, and none is shown again.
            d.Cmb_Pattern.userSelect(2);
            QCOMPARE(d.Cmb_Printer.text(), kSlipPrinter);
            QCOMPARE(d.Cmb_Kyuushi.itemData(d.Cmb_Kyuushi.listIndex()), 2);
            d.Cmb_Pattern.userSelect(5);
            QCOMPARE(d.Cmb_Printer.listIndex(), -1);
            QCOMPARE(d.Cmb_Kyuushi.listCount(), 0);
            dialogs::clearShownMessages();
            d.Cmd_PPropaty.userClick();
            d.Chk_Paper.userClick();
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(dialogs::shownMessages().size(), 2);
            for (const dialogs::MessageRecord& m : dialogs::shownMessages()) {
                QCOMPARE(m.text, QStringLiteral("印刷に使用するプリンタが選択されていません。"));
                QCOMPARE(m.buttonSet, int(dialogs::vbOKOnly));
            }
            d.Chk_Paper.userClick();
            if (save)
                d.Cmd_OK.userClick();
            else
                d.pressKey(platform::ui::KeyEscape);
            QVERIFY(!d.isLoaded());
        });
        const QByteArray file = testsupport::readBytes(fx_.printInfoFile());
        QCOMPARE(storedText(printInfoRecordBytes(file, 5, 12).left(255)), QString());
        QCOMPARE(storedText(printInfoRecordBytes(file, 2, 12).left(255)), kSlipPrinter);
        QCOMPARE(common::Fnc_StrNullCut(live(5, 12).PrinterName, common::TrimBoth), QString());
        QCOMPARE(state().EditPrinterPattern, qint16(5));
        // The slip's print then says what the dialog showed: no printer chosen.
        qint16 code = 0;
        QVERIFY(!Fnc_SetDenpyouPrinter(12, 1, code, 5));
        QCOMPARE(code, qint16(1));
        QCOMPARE(dialogs::shownMessages().last().text,
                 QStringLiteral(
                     "印刷に使用するプリンタが選択されていません。\n印刷設定画面を開きプリンタを登録してください。"));
    }

    // Edits under two patterns are both kept by "登録"; the window's close box discards both.
    void twoPatterns_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("登録") << true;
        QTest::newRow("close box") << false;
    }
    void twoPatterns() {
        QFETCH(bool, save);
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            QCOMPARE(d.Cmb_Pattern.listIndex(), 0);
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Cmb_Pattern.userSelect(3);
            QCOMPARE(d.Cmb_Printer.text(), QString()); // pattern 3 names no printer: none is shown
            d.Cmb_FontName.userSelect(1);
            d.Cmb_Pattern.userSelect(0);
            QCOMPARE(d.Cmb_Printer.text(), kSlipPrinter);
            QCOMPARE(d.Cmb_FontName.text(), QStringLiteral("ＭＳ 明朝"));
            if (save)
                d.Cmd_OK.userClick();
            else
                d.closeByUser();
        });
        const QByteArray file = testsupport::readBytes(fx_.printInfoFile());
        const QString p0 = storedText(printInfoRecordBytes(file, 0, 12).left(255));
        const QString f3 = storedText(printInfoRecordBytes(file, 3, 12).mid(265, 255));
        QCOMPARE(p0, save ? kSlipPrinter : QString());
        QCOMPARE(f3, save ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ 明朝"));
    }

    // A save never zeroes the paper size of a record (the boxes that edit it are never shown), and a bin the
    // printer does not offer is stored as none.
    void saveKeepsThePaperSize() {
        storeRecord(0, 12, [](slipmodel::DenpyouPrintInfoRecord& r) {
            r.PrinterName = slipmodel::fixedString(kSlipPrinter, 255);
            r.UsePaperSize = -1;
            r.PaperWidth = 10.5f;
            r.PaperHeight = 4.5f;
            r.UsePaperBin = -1;
            r.PaperBin = 7; // not offered
            r.PaperSizeId = 301;
            r.FontSize = 12.0f;
            r.JisyaNoPosition = 1;
            r.InitPerSlip = -1;
        });
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            QCOMPARE(d.Cmb_Printer.text(), kSlipPrinter);
            QCOMPARE(d.Chk_Kyuushi.value(), 1);
            QCOMPARE(d.Cmb_Kyuushi.listIndex(), -1);
            QCOMPARE(d.Chk_Paper.value(), 0);
            QCOMPARE(d.Cmb_PaperSize.text(), QStringLiteral("Slip 15 x 5 in"));
            QVERIFY(!d.Cmb_PaperSize.enabled());
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("12"));
            QCOMPARE(d.Cmb_JisyaNo.listIndex(), 1);
            QCOMPARE(d.Chk_SetDefPerChk.value(), 1);
            d.Cmd_OK.userClick();
        });
        const slipmodel::DenpyouPrintInfoRecord& r = live(0, 12);
        QCOMPARE(r.UsePaperSize, qint16(-1));
        QCOMPARE(r.PaperWidth, 10.5f);
        QCOMPARE(r.PaperHeight, 4.5f);
        QCOMPARE(r.PaperBin, 0);
        QCOMPARE(r.PaperSizeId, 301);
        QCOMPARE(r.UsePaperSizeId, qint16(0));
        QCOMPARE(r.JisyaNoPosition, 1);
        QCOMPARE(r.InitPerSlip, qint16(-1));
        const QByteArray file = printInfoRecordBytes(testsupport::readBytes(fx_.printInfoFile()), 0, 12);
        QCOMPARE(int16At(file, 255), qint16(-1));
        QCOMPARE(floatAt(file, 257), 10.5f);
        QCOMPARE(floatAt(file, 261), 4.5f);
    }

    void fontSize_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("stored");
        QTest::newRow("too large") << "120"
                                   << "99.9" << 99.9f;
        QTest::newRow("point last") << "5."
                                    << "5.0" << 5.0f;
        QTest::newRow("one decimal") << "10.5"
                                     << "10.5" << 10.5f;
        QTest::newRow("zero") << "0.0"
                              << ".0" << 11.0f;
        QTest::newRow("two points") << "1..2"
                                    << "11" << 11.0f;
        QTest::newRow("whole") << "9"
                               << "9" << 9.0f;
        QTest::newRow("empty") << ""
                               << "11" << 11.0f;
    }
    void fontSize() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, stored);
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Txt_FontSize.setFocus();
            QCOMPARE(d.Txt_FontSize.selLength(), 2); // "11" selected
            QCOMPARE(d.Txt_FontSize.backColor(), platform::ui::ColorNumber(common::state().Setting.BackColor));
            d.typeText(QStringLiteral("\b") + typed);
            d.Cmb_FontName.setFocus();
            QCOMPARE(d.Txt_FontSize.text(), shown);
            QCOMPARE(d.Txt_FontSize.backColor(), platform::ui::ColorNumber(common::state().Setting.LostFocusColor));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live(0, 12).FontSize, stored);
    }

    void fontSizeKeys() {
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Txt_FontSize.setFocus();
            d.typeText(QStringLiteral("1a2-3.45"));
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("123."));
            d.typeText(QStringLiteral("\b"));
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("123"));
            d.typeText(QStringLiteral("45"));
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("1234"));
            // With the text selected a fifth key replaces it.
            d.Txt_FontSize.setSelStart(0);
            d.Txt_FontSize.setSelLength(4);
            d.typeText(QStringLiteral("8"));
            QCOMPARE(d.Txt_FontSize.text(), QStringLiteral("8"));
            d.Cmd_Cancel.userClick();
        });
    }

    // The hidden paper-size boxes keep their own rules, though no save stores them.
    void paperSizeBoxes() {
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            QVERIFY(!d.Txt_PaperSize(0).enabled());
            d.Fram_PaperSize.setVisible(true);
            d.Chk_PSAssign.userClick();
            QVERIFY(d.Txt_PaperSize(0).enabled() && d.Txt_PaperSize(1).enabled());
            d.Txt_PaperSize(0).setFocus();
            d.typeText(QStringLiteral("\b\b1x23"));
            QCOMPARE(d.Txt_PaperSize(0).text(), QStringLiteral("12"));
            d.Txt_PaperSize(1).setFocus();
            d.typeText(QStringLiteral("\b\b"));
            QCOMPARE(d.Txt_PaperSize(1).text(), QString());
            d.Txt_PaperSize(0).setFocus();
            QCOMPARE(d.Txt_PaperSize(1).text(), QStringLiteral("5"));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live(0, 12).UsePaperSize, qint16(0));
        QCOMPARE(live(0, 12).PaperWidth, 10.0f);
    }

    // F7 saves after the box with the focus was left, as leaving it would have; Enter moves to the next control.
    void functionKeys() {
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            QCOMPARE(d.fkeyInfo().FKeyCode[4], qint16(118));
            d.Cmb_FontName.setFocus();
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Txt_FontSize);
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Cmd_Check);
            d.Txt_FontSize.setFocus();
            d.typeText(QStringLiteral("7."));
            d.pressKey(118); // F7
        });
        QVERIFY(!Application::form<SFrm_Option_Print>().isLoaded());
        QCOMPARE(live(0, 12).FontSize, 7.0f);
    }

    // A write that fails is reported and the dialog stays open; the check is not opened after a failed save.
    void failedWrite() {
        state().PrintDenpyou = 12;
        int checks = 0;
        setPrintCheckOpener([&](Form&) { ++checks; });
        runDialog([&](SFrm_Option_Print& d) {
            // The file is replaced by a folder of its name, which no write can replace.
            QVERIFY(QFile::remove(fx_.printInfoFile()));
            QVERIFY(QDir().mkdir(fx_.printInfoFile()));
            d.Chk_SetDefPerChk.userClick(); // a change, which the check would save first
            d.Cmd_OK.userClick();
            QVERIFY(d.isShown());
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("登録に失敗しました。\r\n") +
                                                           fx_.printInfoFile() +
                                                           QStringLiteral("（同じ名前のフォルダがあります）"));
            QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbCritical));
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_Check.userClick();
            QCOMPARE(dialogs::shownMessages().last().text, QStringLiteral("データ登録ができません。"));
            QCOMPARE(dialogs::shownMessages().last().icon, 0);
            QCOMPARE(checks, 0);
            d.Cmd_Cancel.userClick();
        });
    }

    // "設定確認" over a change asks, saves and opens the fit check over the dialog, which stays open afterwards. Over
    // settings as the file holds them it opens the check without asking.
    void settingCheck() {
        state().PrintDenpyou = 12;
        slipmodel::state().NowPrinterPattern = 2;
        QList<Form*> owners;
        QByteArray fileAtCheck;
        setPrintCheckOpener([&](Form& owner) {
            owners.append(&owner);
            fileAtCheck = testsupport::readBytes(fx_.printInfoFile());
        });
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Check.userClick();
            QVERIFY(owners.isEmpty());
            QCOMPARE(dialogs::shownMessages().last().text,
                     QStringLiteral("設定の確認を行う前に、設定データを登録します。\nよろしいですか？"));
            QCOMPARE(dialogs::shownMessages().last().buttonSet, int(dialogs::vbYesNo));
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_Check.userClick();
            QCOMPARE(owners, QList<Form*>({&d}));
            QVERIFY(d.isShown());
            // Saved: nothing to ask the second time.
            const qsizetype said = dialogs::shownMessages().size();
            d.Cmd_Check.userClick();
            QCOMPARE(owners, QList<Form*>({&d, &d}));
            QCOMPARE(dialogs::shownMessages().size(), said);
            d.Cmd_Cancel.userClick();
        });
        QCOMPARE(storedText(printInfoRecordBytes(fileAtCheck, 2, 12).left(255)), kSlipPrinter);
        QCOMPARE(state().EditPrinterPattern, qint16(2));
        // Opened again and left as the file holds it: checked at once; without a registered check nothing more shows.
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmd_Check.userClick();
            QCOMPARE(owners.size(), 3);
            setPrintCheckOpener(nullptr);
            d.Cmd_Check.userClick();
            QVERIFY(d.isShown());
            d.Cmd_Cancel.userClick();
        });
        QCOMPARE(dialogs::shownMessages().size(), 2);
    }

    void noPrinter() {
        fx_.printer->removePrinter(QStringLiteral("PDF"));
        fx_.printer->removePrinter(kSlipPrinter);
        bool shown = false;
        runDialog([&](SFrm_Option_Print&) { shown = true; });
        QVERIFY(!shown);
        QVERIFY(!Application::form<SFrm_Option_Print>().isLoaded());
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages()[0].text,
                 QStringLiteral("このパソコンからプリンタを検出することができませんでした。\n"
                                "設定を行うためには、プリンタドライバのインストールが必要です。"));
        QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbCritical));
    }

    // --- the automatic paper search ---

    // Of the papers whose forms fit (5 inches high, at least 10 wide, no margins), the widest wins.
    void autoPaperPicksTheWidest() {
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Chk_Paper.userClick();
            d.Cmb_PaperSize.userSelect(0);
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(d.Cmb_PaperSize.text(), QStringLiteral("Slip 15 x 5 in"));
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("用紙を自動検索します。\nよろしいですか？"));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live(0, 12).PaperSizeId, 301);
        QVERIFY(pp::userPaperForms().isEmpty());
    }

    // A printer without such a paper gets a user form as wide as its widest paper and as high as the slip.
    void autoPaperCreatesAForm() {
        pp::PrinterInfo info = slipPrinterInfo();
        info.sizes.removeLast();
        info.sizes.removeLast();
        info.maxWidth = 330200; // 13 inches
        fx_.printer->addPrinter(info);
        // A form of the name that does not fit: the new one is numbered.
        QVERIFY(pp::addUserPaperForm(
            {pp::PaperForm::User, QStringLiteral("ゆうパック"), 254000, 101600, 0, 0, 254000, 101600}));
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Chk_Paper.userClick();
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(d.Cmb_PaperSize.text(), QStringLiteral("ゆうパック(1)"));
            QCOMPARE(state().AutoPaperName, QStringLiteral("ゆうパック(1)"));
            d.Cmd_OK.userClick();
        });
        const QList<pp::PaperForm> forms = pp::userPaperForms();
        QCOMPARE(forms.size(), 2);
        QCOMPARE(forms[1], (pp::PaperForm{pp::PaperForm::User, QStringLiteral("ゆうパック(1)"), 330200, 127000, 0, 0,
                                          330200, 127000}));
        QVERIFY(live(0, 12).PaperSizeId >= 257);
        QCOMPARE(live(0, 12).PaperSizeId, qint32(pp::printer().printerInfo(kSlipPrinter).sizes.last().id));
    }

    // A printer narrower than the slip: each search makes a form that does not fit, under the next number.
    void autoPaperNumbersEachNewForm() {
        pp::PrinterInfo info = slipPrinterInfo();
        info.sizes = {info.sizes.first()};
        info.maxWidth = 203200; // 8 inches
        fx_.printer->addPrinter(info);
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kSlipPrinter));
            d.Chk_Paper.userClick();
            for (int search = 0; search < 3; ++search) {
                dialogs::queueMessageAnswer(dialogs::vbYes);
                dialogs::queueMessageAnswer(dialogs::vbNo);
                d.Cmd_AutoPaper.userClick();
                QCOMPARE(
                    dialogs::shownMessages().last().text,
                    QStringLiteral("用紙サイズが設定できません。\n用紙を手動で作成し、用紙サイズに設定してください。"));
                QVERIFY(d.Chk_Paper.value() == 1);
            }
            QCOMPARE(dialogs::shownMessages()[1].text,
                     QStringLiteral("用紙サイズが設定できません。\n用紙サイズの指定を外します。\nよろしいですか？"));
            // Yes takes the paper size off.
            dialogs::queueMessageAnswer(dialogs::vbYes);
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(d.Chk_Paper.value(), 0);
            QVERIFY(!d.Cmb_PaperSize.enabled() && !d.Cmd_AutoPaper.enabled());
            d.Cmd_Cancel.userClick();
        });
        QStringList names;
        for (const pp::PaperForm& form : pp::userPaperForms())
            names.append(form.name);
        QCOMPARE(names, QStringList({"ゆうパック", "ゆうパック(1)", "ゆうパック(2)", "ゆうパック(3)"}));
        QCOMPARE(pp::userPaperForms().first().width, 203200);
    }

    // Nothing found while the record holds a paper: that paper stays chosen, without a message. A printer whose
    // largest paper is unknown gets no form at all, never one of no width.
    void autoPaperFindsNothing() {
        pp::PrinterInfo info = slipPrinterInfo();
        info.sizes = {info.sizes.first()};
        info.maxWidth = 0;
        fx_.printer->addPrinter(info);
        storeRecord(0, 12, [](slipmodel::DenpyouPrintInfoRecord& r) {
            r.PrinterName = slipmodel::fixedString(kSlipPrinter, 255);
            r.UsePaperSizeId = -1;
            r.PaperSizeId = 9;
        });
        state().PrintDenpyou = 12;
        runDialog([&](SFrm_Option_Print& d) {
            QCOMPARE(d.Cmb_PaperSize.text(), QStringLiteral("A4"));
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(d.Cmb_PaperSize.text(), QStringLiteral("A4"));
            // No to the question searches nothing.
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_AutoPaper.userClick();
            QCOMPARE(dialogs::shownMessages().size(), 2);
            d.Cmd_Cancel.userClick();
        });
        QVERIFY(pp::userPaperForms().isEmpty());
    }
};

QTEST_MAIN(TestPrintingOptionPrint)
#include "test_printing_option_print.moc"

// The trading-partner names dialog and the range print dialog driven through the headless modal handler.

#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "print_dialog_fixture.h"
#include "printing/sfrm_select_print.h"
#include "printing/sfrm_torihikisaki.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace printing;
using namespace printdlgtest;
using namespace slipprinters;
namespace dialogs = platform::dialogs;
using platform::ui::Application;
using platform::ui::Form;
using Record = slipmodel::DenpyouPrintInfoRecord;

namespace {

// Reads partner line n of the given pattern and form type from the in-memory settings and trims
// both ends, so the fixed-width padding drops out and a line that was never typed compares equal
// to an empty QString.
QString liveLine(int pattern, int type, int n) {
    return common::Fnc_StrNullCut(slipmodel::state().DenpyouPrintInfo(pattern, type).TorihikisakiName[n],
                                  common::TrimBoth);
}

// A partner line of the file as the program reads it back.
QString fileLine(const QByteArray& file, int pattern, int type, int n) {
    // Slices the record for this pattern and form type out of the raw file bytes. Line n's field
    // starts at byte 610 + 50·n and is 50 bytes long; for example, n = 1 covers bytes 660 to 709.
    // It is decoded from CP932 and trimmed the same way as liveLine, so memory and file can be
    // compared with the same expected string.
    const QByteArray record = printInfoRecordBytes(file, pattern, type);
    return common::Fnc_StrNullCut(platform::text::fromCp932(record.mid(610 + 50 * n, 50)), common::TrimBoth);
}

} // namespace

// Every test starts with the fixture started by init and ends with cleanup stopping it. Tests that
// need a particular set of forms call fx_.start again with an explicit list before opening a
// dialog.
class TestPrintingPartnerRange : public QObject {
    Q_OBJECT

    Fixture fx_;

    // Writes straight into the live settings and pads the text to Record::PartnerWidth, so the
    // dialog sees the value as if it had been loaded. The file on disk is left untouched.
    void setLiveLine(int pattern, int type, int n, const QString& text) {
        slipmodel::state().DenpyouPrintInfo(pattern, type).TorihikisakiName[n] =
            slipmodel::fixedString(text, Record::PartnerWidth);
    }

private slots:
    void init() { fx_.start(); }
    void cleanup() {
        // Every answer a test queues for a message box must have been used. A Yes or No queued for
        // a question the dialog never asked fails here instead of answering a message in the next
        // test.
        QCOMPARE(dialogs::queuedMessageAnswers(), 0);
        fx_.stop();
    }

    // --- trading-partner names ---

    void linesOfEachForm_data() {
        // Each row gives, for one form type, how many line boxes are offered, their width and the
        // byte limit of each line. Types 0, 2, 6, 12 and 15 share 3 lines, width 2775 and 25
        // bytes.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bytes");
        for (int t : {0, 2, 6, 12, 15})
            QTest::addRow("type %d", t) << t << 3 << 2775 << 25;
        QTest::newRow("type 7") << 7 << 2 << 2025 << 18;
        QTest::newRow("type 8") << 8 << 3 << 3375 << 31;
        QTest::newRow("type 9") << 9 << 3 << 4155 << 38;
        QTest::newRow("type 10") << 10 << 3 << 2865 << 26;
        QTest::newRow("type 11") << 11 << 5 << 3375 << 31;
        QTest::newRow("type 13") << 13 << 6 << 2865 << 26;
        QTest::newRow("type 14") << 14 << 6 << 2865 << 26;
    }
    void linesOfEachForm() {
        QFETCH(int, type);
        QFETCH(int, lines);
        QFETCH(int, width);
        QFETCH(int, bytes);
        // Restarting with a longer list gives the chooser several forms, so the test checks that
        // it preselects the item whose data equals PrintDenpyou, not just the only item.
        fx_.start({0, 1, 2, 3, 4, 5, 6, 7, 8});
        state().PrintDenpyou = type;
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            QCOMPARE(d.Combo1.itemData(d.Combo1.listIndex()), type);
            QCOMPARE(d.shownType(), type);
            // All six boxes are checked. Boxes past the offered count must be hidden and disabled;
            // for type 7, which offers 2 lines, boxes 2 to 5 are hidden.
            for (int i = 0; i < 6; ++i) {
                const bool offered = i < lines;
                QCOMPARE(d.Text1(i).visible(), offered);
                QCOMPARE(d.Text1(i).enabled(), offered);
                QCOMPARE(d.Label1(i).visible(), offered);
                if (offered) {
                    QCOMPARE(d.Text1(i).width(), width);
                    QCOMPARE(d.lineLimit(i), bytes);
                }
            }
            QCOMPARE(d.activeControl(), &d.Text1(0));
            // Command1(1) closes without registering, the same button cancelKeepsTheLiveSettings
            // uses for キャンセル.
            d.Command1(1).userClick();
        });
    }

    // The E format: three lines of 25 bytes; typed lines are trimmed, stored for all eleven patterns of the
    // form and written to the file on 登録; lines 4 to 7 keep what they held.
    void registerStoresEveryPattern() {
        // Seeds four cases. Pattern 0's line is the one shown. Pattern 4's line must be
        // overwritten. Line index 5 of pattern 2 lies beyond the three offered lines and must
        // survive. Form 3's line belongs to a form that is not shown.
        state().PrintDenpyou = 12;
        setLiveLine(0, 12, 0, QStringLiteral("旧取引先"));
        setLiveLine(4, 12, 0, QStringLiteral("パターン4だけの行"));
        setLiveLine(2, 12, 5, QStringLiteral("六行目"));
        setLiveLine(0, 3, 0, QStringLiteral("百貨店用"));
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            // With the default fixture, the chooser holds a single form.
            QCOMPARE(d.Combo1.listCount(), 1);
            QCOMPARE(d.Text1(0).text(), QStringLiteral("旧取引先"));
            // On opening, the first line's text is selected; its length of 4 is the character
            // count of 旧取引先, so typing replaces it.
            QCOMPARE(d.Text1(0).selLength(), 4);
            // The surrounding spaces are typed but are trimmed on storing, as the checks at the
            // end of the test expect.
            d.typeText(QStringLiteral("  株式会社クイラリー  "));
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Text1(1));
            d.typeText(QStringLiteral("営業部"));
            d.pressKey(platform::ui::KeyDown);
            QCOMPARE(d.activeControl(), &d.Text1(2));
            // Down on the last offered line, box 2, leaves the focus where it is.
            d.pressKey(platform::ui::KeyDown); // the last offered line: the focus stays
            QCOMPARE(d.activeControl(), &d.Text1(2));
            d.pressKey(platform::ui::KeyUp);
            QCOMPARE(d.activeControl(), &d.Text1(1));
            QCOMPARE(d.Text1(1).text(), QStringLiteral("営業部"));
            d.Command1(0).userClick();
        });
        QVERIFY(!Application::form<SFrm_Torihikisaki>().isLoaded());
        const QByteArray file = testsupport::readBytes(fx_.printInfoFile());
        // Patterns 0 to 10 are the eleven patterns that must all hold the typed lines, both in
        // memory and in the file.
        for (int p = 0; p <= 10; ++p) {
            QCOMPARE(liveLine(p, 12, 0), QStringLiteral("株式会社クイラリー"));
            QCOMPARE(liveLine(p, 12, 1), QStringLiteral("営業部"));
            QCOMPARE(liveLine(p, 12, 2), QString());
            QCOMPARE(fileLine(file, p, 12, 0), QStringLiteral("株式会社クイラリー"));
            QCOMPARE(fileLine(file, p, 12, 1), QStringLiteral("営業部"));
        }
        // Index 5 is past the three offered lines, so the seeded value survives 登録 in memory and
        // in the file.
        QCOMPARE(liveLine(2, 12, 5), QStringLiteral("六行目"));
        QCOMPARE(fileLine(file, 2, 12, 5), QStringLiteral("六行目"));
        // Forms that were not shown keep their lines, in memory and in the file.
        QCOMPARE(fileLine(file, 0, 3, 0), QStringLiteral("百貨店用"));
        // The line field in the file: Shift-JIS, blank padded to 50 bytes.
        const QByteArray field = printInfoRecordBytes(file, 7, 12).mid(610, 50);
        // 株式会社クイラリー is nine double-byte characters, 18 bytes in CP932, so 32 blanks fill the field
        // to 50.
        QCOMPARE(field, platform::text::toCp932(QStringLiteral("株式会社クイラリー")) + QByteArray(32, ' '));
    }

    // Lines are cut to their byte limit as they are typed or pasted, at whole characters.
    void byteLimit() {
        state().PrintDenpyou = 12;
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            d.Text1(0).setFocus();
            // 23 one-byte characters leave 2 bytes under the 25-byte limit. あ fits exactly; い
            // would make 27, so it is dropped whole.
            d.typeText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW")); // 23 bytes
            d.commitText(QStringLiteral("あい"));                  // the second no longer fits
            QCOMPARE(d.Text1(0).text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWあ"));
            // The caret sits after the 24 characters now in the box.
            QCOMPARE(d.Text1(0).selStart(), 24);
            d.Text1(1).setFocus();
            // Thirteen ア take 26 bytes. Only 12 (24 bytes) are kept, because keeping part of the
            // 13th character is not allowed.
            d.Text1(1).userReplaceSelection(QString(13, QChar(0x30A2))); // 26 bytes pasted
            QCOMPARE(d.Text1(1).text(), QString(12, QChar(0x30A2)));
            // A character typed in the middle keeps the caret there.
            d.Text1(2).setFocus();
            d.typeText(QStringLiteral("XY"));
            // The caret is moved between X and Y. Z goes in there, and the caret follows it to
            // position 2 instead of jumping to the end.
            d.Text1(2).setSelStart(1);
            d.typeText(QStringLiteral("Z"));
            QCOMPARE(d.Text1(2).text(), QStringLiteral("XZY"));
            QCOMPARE(d.Text1(2).selStart(), 2);
            d.Command1(0).userClick();
        });
        qint32 bytes = 0;
        // Fnc_AnsiLenB returns the byte length through its out parameter; 25 shows the stored line
        // fills the limit exactly.
        common::Fnc_AnsiLenB(liveLine(0, 12, 0), bytes);
        QCOMPARE(bytes, 25);
        // The pasted line also reaches a pattern other than 0.
        QCOMPARE(liveLine(5, 12, 1), QString(12, QChar(0x30A2)));
    }

    // Lines typed for several forms collect in the working copy; the live settings change only on 登録.
    void cancelKeepsTheLiveSettings_data() {
        // Each test row runs the same edits and closes with either 登録 or キャンセル.
        QTest::addColumn<bool>("save");
        QTest::newRow("登録") << true;
        QTest::newRow("キャンセル") << false;
    }
    void cancelKeepsTheLiveSettings() {
        QFETCH(bool, save);
        fx_.start({0, 6});
        state().PrintDenpyou = 12;
        setLiveLine(0, 3, 0, QStringLiteral("元の行"));
        // A snapshot of the file, used to prove that キャンセル writes nothing.
        const QByteArray before = testsupport::readBytes(fx_.printInfoFile());
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            d.Text1(0).setFocus();
            d.typeText(QStringLiteral("Eの行"));
            d.Combo1.setFocus();
            // Switching forms keeps the typed line in the working copy and loads form 3's lines
            // from the live settings.
            d.Combo1.userSelect(3); // form 3
            QCOMPARE(d.shownType(), 3);
            QCOMPARE(d.Text1(0).text(), QStringLiteral("元の行"));
            // Leaving form 12 changed nothing live.
            QCOMPARE(liveLine(0, 12, 0), QString());
            d.Text1(0).setFocus();
            d.typeText(QStringLiteral("百貨店の行"));
            d.Combo1.setFocus();
            // The last chooser item brings form 12 back, and the working copy still holds its
            // edited line.
            d.Combo1.userSelect(d.Combo1.listCount() - 1);
            QCOMPARE(d.shownType(), 12);
            QCOMPARE(d.Text1(0).text(), QStringLiteral("Eの行"));
            d.Command1(save ? 0 : 1).userClick();
        });
        // With 登録, both forms' lines go live in every pattern, here checked in patterns 6 and 0.
        // With キャンセル, form 12 stays empty and form 3 keeps its seeded line.
        QCOMPARE(liveLine(6, 12, 0), save ? QStringLiteral("Eの行") : QString());
        QCOMPARE(liveLine(6, 3, 0), save ? QStringLiteral("百貨店の行") : QString());
        QCOMPARE(liveLine(0, 3, 0), save ? QStringLiteral("百貨店の行") : QStringLiteral("元の行"));
        if (!save)
            QCOMPARE(testsupport::readBytes(fx_.printInfoFile()), before);
        // Reopened, the lines shown are the live ones.
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            // A reopened dialog loads its lines from the live settings, so it shows only what 登録
            // stored.
            QCOMPARE(d.Text1(0).text(), save ? QStringLiteral("Eの行") : QString());
            // Escape closes the dialog without registering.
            d.pressKey(platform::ui::KeyEscape);
        });
    }

    // The registered lines print on the E-format slip at column 68 of lines 5.2, 6.2 and 7.2, beside the
    // delivery place, when the data layout takes the partner names from the settings.
    void registeredLinesPrint() {
        state().PrintDenpyou = 12;
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            d.typeText(QStringLiteral("ABC商事"));
            d.pressKey(platform::ui::KeyReturn);
            d.pressKey(platform::ui::KeyReturn);
            d.typeText(QStringLiteral("TEL 03"));
            d.Command1(0).userClick();
        });
        // Gives pattern 0 of form 12 a printer and a font, and sets TorihikisakiPriority to 0, the
        // case the comment above describes.
        slipmodel::state().DenpyouPrintInfo(0, 12).PrinterName = slipmodel::fixedString(kSlipPrinter, 255);
        slipmodel::state().DenpyouPrintInfo(0, 12).FontName = slipmodel::fixedString(QStringLiteral("ＭＳ 明朝"), 255);
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 0;
        // Clears earlier output, so only this job's cells are collected.
        fx_.printer->clearRecord();
        qint16 code = 0;
        // Opens the job, prints the E-format fixture slip and ends the job; each step must return
        // true.
        QVERIFY(Fnc_SetDenpyouPrinter(12, 0, code, -1));
        QVERIFY(Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        QVERIFY(Fnc_PrintEnd());
        using Cell = platform::printer::RecordingPrinter::GridText;
        QList<Cell> partner;
        for (const Cell& cell : fx_.printer->gridTexts()) {
            // Keeps the cells in columns 68 to 79 of the three partner lines. Line positions are
            // compared as exact doubles.
            if (cell.column >= 68 && cell.column < 80 && (cell.line == 5.2 || cell.line == 6.2 || cell.line == 7.2))
                partner.append(cell);
        }
        // Each character is its own cell. 商 takes two columns, so 事 lands at 73. The empty second
        // line yields no cells at 6.2, and the blank in "TEL 03" is printed as a cell at 71.
        QCOMPARE(partner, (QList<Cell>{{68, 5.2, "A"},
                                       {69, 5.2, "B"},
                                       {70, 5.2, "C"},
                                       {71, 5.2, "商"},
                                       {73, 5.2, "事"},
                                       {68, 7.2, "T"},
                                       {69, 7.2, "E"},
                                       {70, 7.2, "L"},
                                       {71, 7.2, " "},
                                       {72, 7.2, "0"},
                                       {73, 7.2, "3"}}));
    }

    // The file may hold other lines under other patterns: pattern 0's are shown, and after 登録 all hold them.
    void patternZeroIsShown() {
        state().PrintDenpyou = 12;
        setLiveLine(0, 12, 1, QStringLiteral("標準の行"));
        // Pattern 9 holds a different line that 登録 must replace with pattern 0's.
        setLiveLine(9, 12, 1, QStringLiteral("パターン9の行"));
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            QCOMPARE(d.Text1(1).text(), QStringLiteral("標準の行"));
            d.Command1(0).userClick();
        });
        QCOMPARE(liveLine(9, 12, 1), QStringLiteral("標準の行"));
    }

    // 登録 without a change still writes the file; a failed write is reported and the dialog closes.
    void registerWrites() {
        state().PrintDenpyou = 12;
        // With the file removed, 登録 with no edit must still recreate it at its full 191488 bytes.
        QVERIFY(QFile::remove(fx_.printInfoFile()));
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) { d.Command1(0).userClick(); });
        QCOMPARE(testsupport::readBytes(fx_.printInfoFile()).size(), 191488);

        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            d.typeText(QStringLiteral("書けない行"));
            // Replacing the file with a folder of the same name makes the write fail while the
            // dialog is open.
            QVERIFY(QFile::remove(fx_.printInfoFile()));
            QVERIFY(QDir().mkdir(fx_.printInfoFile()));
            d.Command1(0).userClick();
        });
        // The dialog closes even though the write failed.
        QVERIFY(!Application::form<SFrm_Torihikisaki>().isLoaded());
        QCOMPARE(dialogs::shownMessages().size(), 1);
        // The message names the path and adds that a folder of that name exists.
        QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("登録に失敗しました。\r\n") + fx_.printInfoFile() +
                                                       QStringLiteral("（同じ名前のフォルダがあります）"));
        QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbCritical));
        // The live settings hold the typed line although the file was not written.
        QCOMPARE(liveLine(3, 12, 0), QStringLiteral("書けない行"));
    }

    // The image button shows the blank form of the chosen type; Enter in the form chooser goes to line 1.
    void imageAndChooser() {
        fx_.start({0, 6});
        state().PrintDenpyou = 12;
        QList<int> types;
        // The opener hook records PrintDenpyou at the moment the image form opens. It also checks
        // that the image data mode is 1 and drawing is off.
        setPrintImageOpener([&](Form&) {
            QCOMPARE(state().PrImageDataMode, qint16(1));
            QVERIFY(!state().PrImageDrawOn);
            types.append(state().PrintDenpyou);
        });
        runDialog<SFrm_Torihikisaki>([&](SFrm_Torihikisaki& d) {
            // PrintDenpyou is set back to 12 right after the selection, so the recorded 2 must
            // come from the chooser's choice and not from an earlier global value.
            d.Combo1.userSelect(2);
            state().PrintDenpyou = 12;
            d.Cmd_Image.userClick();
            d.Combo1.setFocus();
            // Enter in the chooser moves the focus to the first line box.
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Text1(0));
            d.Command1(1).userClick();
        });
        QCOMPARE(types, QList<int>({2}));
    }

    // --- range print ---

    void range_data() {
        // ReadSlipCount is 10 in range(). Rows expect a from of 0 or blank to become 1. A to of 0,
        // blank, non-numeric or past the count becomes 10. Reversed pairs are swapped; for
        // example, 25 and 4 end as 4 ～ 10. Digit strings too long for any integer are treated like
        // values past the count.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("in order") << "3"
                                  << "7"
                                  << "3 ～ 7" << 3 << 7;
        QTest::newRow("swapped") << "8"
                                 << "2"
                                 << "2 ～ 8" << 2 << 8;
        QTest::newRow("first 0") << "0"
                                 << "5"
                                 << "1 ～ 5" << 1 << 5;
        QTest::newRow("first beyond") << "25"
                                      << "4"
                                      << "4 ～ 10" << 4 << 10;
        QTest::newRow("last 0") << "2"
                                << "0"
                                << "2 ～ 10" << 2 << 10;
        QTest::newRow("last beyond") << "2"
                                     << "25"
                                     << "2 ～ 10" << 2 << 10;
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "1 ～ 10" << 1 << 10;
        QTest::newRow("pasted text") << "abc"
                                     << "x1"
                                     << "1 ～ 10" << 1 << 10;
        QTest::newRow("equal") << "4"
                               << "4"
                               << "4 ～ 4" << 4 << 4;
        QTest::newRow("longer than any number") << "99999999999999999999"
                                                << "3"
                                                << "3 ～ 10" << 3 << 10;
        QTest::newRow("last longer than any number") << "2"
                                                     << "123456789012"
                                                     << "2 ～ 10" << 2 << 10;
    }
    void range() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, question);
        QFETCH(int, first);
        QFETCH(int, last);
        // ReadSlipCount sets the upper bound, 10, used for the corrections.
        slipmodel::state().ReadSlipCount = 10;
        PrintingState& st = state();
        // These values must appear in the boxes on opening. SelectPrintOk starts false, so only
        // the Yes answer can set it.
        st.SelectPrintFrom = 5;
        st.SelectPrintTo = 10;
        st.SelectPrintOk = false;
        runDialog<SFrm_SelectPrint>([&](SFrm_SelectPrint& d) {
            QCOMPARE(d.Text1(0).text(), QStringLiteral("5"));
            QCOMPARE(d.Text1(1).text(), QStringLiteral("10"));
            d.Text1(0).setText(from);
            d.Text1(1).setText(to);
            // The confirmation is modal, so its answer is queued before the click for the headless
            // handler to consume.
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        QVERIFY(!Application::form<SFrm_SelectPrint>().isLoaded());
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages()[0].text, question + QStringLiteral(" を印刷します。よろしいですか？"));
        QCOMPARE(dialogs::shownMessages()[0].buttonSet, int(dialogs::vbYesNo));
        // Icon 0 means the question is shown without an icon.
        QCOMPARE(dialogs::shownMessages()[0].icon, 0);
        QVERIFY(st.SelectPrintOk);
        QCOMPARE(st.SelectPrintFrom, first);
        QCOMPARE(st.SelectPrintTo, last);
    }

    // No keeps the dialog open with the corrected numbers; a second OK asks again. Cancel and Esc print nothing.
    void noAndCancel() {
        slipmodel::state().ReadSlipCount = 10;
        PrintingState& st = state();
        st.SelectPrintFrom = 1;
        st.SelectPrintTo = 10;
        runDialog<SFrm_SelectPrint>([&](SFrm_SelectPrint& d) {
            d.Text1(0).setText(QStringLiteral("9"));
            d.Text1(1).setText(QStringLiteral("3"));
            // No keeps the dialog open, and the boxes are rewritten in corrected order, 3 then 9.
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Ret(0).userClick();
            QVERIFY(d.isShown());
            QCOMPARE(d.Text1(0).text(), QStringLiteral("3"));
            QCOMPARE(d.Text1(1).text(), QStringLiteral("9"));
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Ret(0).userClick();
            // The second OK asks again, making two messages in all.
            QCOMPARE(dialogs::shownMessages().size(), 2);
            // Cmd_Ret(1) cancels. SelectPrintOk stays false, and SelectPrintFrom stays 1 even
            // though the boxes showed 3.
            d.Cmd_Ret(1).userClick();
        });
        QVERIFY(!st.SelectPrintOk);
        QCOMPARE(st.SelectPrintFrom, 1);
        // Escape also closes without printing.
        runDialog<SFrm_SelectPrint>([&](SFrm_SelectPrint& d) { d.pressKey(platform::ui::KeyEscape); });
        QVERIFY(!Application::form<SFrm_SelectPrint>().isLoaded());
        QVERIFY(!st.SelectPrintOk);
    }

    // Digits only; Tab goes on to the second box, and Return, in either box, is OK (the default button).
    void rangeKeys() {
        slipmodel::state().ReadSlipCount = 50;
        state().SelectPrintFrom = 1;
        state().SelectPrintTo = 50;
        runDialog<SFrm_SelectPrint>([&](SFrm_SelectPrint& d) {
            QCOMPARE(d.defaultButton(), &d.Cmd_Ret(0));
            QCOMPARE(d.activeControl(), &d.Text1(0));
            // The first box opens with its text "1" selected, so typing replaces it.
            QCOMPARE(d.Text1(0).selLength(), 1);
            // The letter and the minus sign are rejected, leaving only the digits.
            d.typeText(QStringLiteral("1a2-"));
            QCOMPARE(d.Text1(0).text(), QStringLiteral("12"));
            d.pressKey(platform::ui::KeyTab);
            QCOMPARE(d.activeControl(), &d.Text1(1));
            QCOMPARE(d.Text1(0).text(), QStringLiteral("12"));
            d.typeText(QStringLiteral("3x0"));
            QCOMPARE(d.Text1(1).text(), QStringLiteral("30"));
            dialogs::queueMessageAnswer(dialogs::vbYes);
            // Return inside a box fires the default button. The used-up queued Yes proves the
            // question was asked.
            d.pressKey(platform::ui::KeyReturn); // in the box: OK
            QCOMPARE(dialogs::queuedMessageAnswers(), 0);
        });
        QVERIFY(state().SelectPrintOk);
        QCOMPARE(state().SelectPrintFrom, 12);
        QCOMPARE(state().SelectPrintTo, 30);
    }
};

// QTEST_MAIN supplies main(), which runs each private slot as a test, with init before and cleanup
// after each one.
QTEST_MAIN(TestPrintingPartnerRange)
#include "test_printing_partner_range.moc"

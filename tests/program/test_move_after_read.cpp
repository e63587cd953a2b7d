// ファイル > 読込データファイルの移動 after the window's データ読込 or 読込印刷 of two files, one of which its sender
// changed once the read was done with it (a slip appended, a whole new file renamed over its name, the file cut short)
// or left alone: the move takes a file only as the read counted it. The changed file stays where it is, byte for byte
// as the sender left it, and the box names it and says that what came after the read was not read; the other file
// moves, the read slips stay with the changed file still offered. Left alone, both move and a new slip starts. The
// move's question says what goes with the read slips. A file the read left something of (a slip refused or cut, the
// file refused whole) stays, named in the question with what was not printed; so does a file of a read slip that a
// print of the window refused or failed, and a file of one that a print server may have printed is left unticked and
// stays until the clerk ticks it.
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readdatamove.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "printing/sfrm_select_print.h"
#include "program/read_setting_commands.h"
#include "slipwindow/started_window.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

// A printer whose n-th job fails as it is ended: refused by the spooler, or handed to a print server that never
// answered (the job may have come out).
class FailingPrinter : public RecordingPrinter {
public:
    // The `at`-th job from now fails (0: none).
    void failAt(int at, bool unanswered) {
        failAt_ = at;
        unanswered_ = unanswered;
        ended_ = 0;
    }

protected:
    void backendEndJob() override {
        if (++ended_ == failAt_) {
            if (unanswered_)
                throw platform::printer::JobFateUnknown(platform::printer::ErrPrinterError,
                                                        u"プリンタが応答しませんでした"_s);
            platform::vb::raise(platform::printer::ErrPrinterError, u"ジョブを受け付けませんでした"_s);
        }
        RecordingPrinter::backendEndJob();
    }

private:
    int failAt_ = 0;
    bool unanswered_ = false;
    int ended_ = 0;
};

} // namespace
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

enum class Change { None, Appended, RenamedOver, Truncated };

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

// The sample's lines from `first` to `last`, each ended by CR LF.
QByteArray sampleLines(int first, int last) {
    const QList<QByteArray> lines = readBytes(sample(u"data/sample-slips.csv"_s)).split('\n');
    QByteArray bytes;
    for (int i = first; i <= last; ++i)
        bytes += lines[i].trimmed() + "\r\n";
    return bytes;
}

// The sender's change of the file at `path`.
bool change(const QString& path, Change how) {
    const QByteArray now = readBytes(path);
    // A fourth slip, 100004, as a sender appends it.
    const QByteArray more = sampleLines(5, 5).replace("100003", "100004");
    switch (how) {
    case Change::None:
        return true;
    case Change::Appended: {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(more) == more.size();
    }
    case Change::RenamedOver: {
        writeBytes(path + u".new"_s, now + more);
        return std::rename(QFile::encodeName(path + u".new"_s).constData(), QFile::encodeName(path).constData()) == 0;
    }
    case Change::Truncated:
        return QFile::resize(path, now.indexOf("\r\n") + 2);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestMoveAfterRead : public QObject {
    Q_OBJECT

    ProgramHome home_;
    FailingPrinter* printer_ = nullptr;
    std::unique_ptr<testsupport::EnvGuard> state_; // the folder of the moves' records

    // The started window under a read setting of its own where several files are chosen at once, the folders
    // "incoming" and "archive" made.
    Form1& startChoosingSeveral() {
        Form1& f = start();
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        dataimport::SetFileEntry setting;
        setting.SetName = u"複数"_s;
        setting.LayOutFileName = sample(u"e-format.DLF"_s);
        setting.ReadMode = 1;
        dataimport::state().SetFileEntries = {setting};
        dataimport::state().SetFileCount = 1;
        if (!program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1) || !QDir().mkpath(home_.filePath(u"incoming"_s)) ||
            !QDir().mkpath(home_.filePath(u"archive"_s)))
            qFatal("the read setting or its folders could not be made");
        return f;
    }

private slots:
    void initTestCase() {
        auto printer = std::make_unique<FailingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }
    void init() {
        home_.make();
        printer_->clearRecord();
        printer_->failAt(0, false);
        state_ =
            std::make_unique<testsupport::EnvGuard>("XDG_STATE_HOME", QFile::encodeName(home_.filePath(u"state"_s)));
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        state_.reset();
        home_.drop();
    }

    void moveAfterTheRead_data() {
        QTest::addColumn<bool>("print"); // 読込印刷, else データ読込
        QTest::addColumn<Change>("change");
        for (const bool print : {false, true}) {
            const char* command = print ? "読込印刷" : "データ読込";
            QTest::addRow("%s, a slip appended", command) << print << Change::Appended;
            QTest::addRow("%s, a file renamed over", command) << print << Change::RenamedOver;
            QTest::addRow("%s, the file cut short", command) << print << Change::Truncated;
            QTest::addRow("%s, left alone", command) << print << Change::None;
        }
    }

    void moveAfterTheRead() {
        QFETCH(bool, print);
        QFETCH(Change, change);
        Form1& f = startChoosingSeveral();
        const QString in = home_.filePath(u"incoming"_s);
        const QString out = home_.filePath(u"archive"_s);
        const QString a = in + u"/a.csv"_s;
        const QString b = in + u"/b.csv"_s;
        writeBytes(a, sampleLines(0, 1));
        writeBytes(b, sampleLines(2, 5));
        // Their senders were done long before the read.
        QVERIFY(testsupport::changedSecondsAgo(a, 60) && testsupport::changedSecondsAgo(b, 60));

        dlg::clearShownMessages();
        dlg::queueFileAnswer(QStringList{a, b});
        if (print)
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
        f.Command3(print ? 0 : 4).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(printer_->finishedJobs().size(), print ? 3 : 0);
        QVERIFY(f.MENU_MOVE_FILE.enabled());
        QVERIFY(::change(b, change));
        const QByteArray left = readBytes(b);

        dlg::clearShownMessages();
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = dynamic_cast<dataimport::SFrm_ReadDataMove&>(shown);
            d.Txt_Move.setText(out);
            d.Chk_Move.setValue(0);
            dlg::queueMessageAnswer(dlg::vbYes); // 読込ファイルを移動します。
            d.Cmd_Ret(0).userClick();
        });
        f.MENU_MOVE_FILE.userClick();
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 2);
        // The question says what goes with a completed move: the three read slips, printed or not.
        QCOMPARE(shown[0].text, u"読込ファイルを移動します。\r\n移動が終わると、読み込んだ伝票 3 件（%1）は画面から"_s
                                u"消え、新規入力状態に戻ります。\r\nよろしいですか？"_s.arg(
                                    print ? u"すべて印刷済みです"_s : u"そのうち 3 件は印刷していません"_s));
        // The unchanged file moved either way.
        QVERIFY(!QFile::exists(a));
        QCOMPARE(readBytes(out + u"/a.csv"_s), sampleLines(0, 1));
        if (change == Change::None) {
            QCOMPARE(shown[1].text, u"ファイルを移動しました。"_s);
            QCOMPARE(readBytes(out + u"/b.csv"_s), left);
            QVERIFY(!QFile::exists(b));
            QCOMPARE(slipmodel::state().ReadSlipCount, 0);
            QCOMPARE(f.Lbl_Top(3).caption(), u"/0"_s);
            QVERIFY(dataimport::state().ReadFileNames.isEmpty());
            return;
        }
        QCOMPARE(shown[1].text,
                 u"次のファイルは、データを読み込んだ後に変更されたため移動しませんでした（大きさか更新日時が変わった"_s
                 u"か、ほかのファイルに置き換えられています）。読み込んだ後に書き込まれた分は読み込んでいません。"_s
                 u"もう一度読み込んでください。\r\nb.csv"_s);
        QCOMPARE(shown[1].icon, int(dlg::vbExclamation));
        QCOMPARE(readBytes(b), left);
        QVERIFY(!QFile::exists(out + u"/b.csv"_s));
        // The read slips stay, the changed file still offered.
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(f.Lbl_Top(3).caption(), u"/3"_s);
        QCOMPARE(dataimport::state().ReadFileNames, QStringList{b});
        QVERIFY(f.MENU_MOVE_FILE.enabled());
    }

    // The move after a read that left something of its files unread: a slip refused (a NUL in 100002's 商品名), the
    // last slip cut by a NUL tail, two files refused whole (not Shift-JIS, NULs alone) among four chosen at once. The
    // question names each such file with what the read left of it, that is, what was not printed; No keeps every file
    // where it is. Yes moves only the files read whole; the others stay byte for byte, named once more, still offered,
    // and the read slips stay.
    void moveAfterAReadThatLeftSome_data() {
        QTest::addColumn<bool>("print");              // 読込印刷, else データ読込
        QTest::addColumn<QList<QByteArray>>("files"); // a.csv, b.csv, ... in that order
        QTest::addColumn<int>("slips");               // the slips read
        QTest::addColumn<QStringList>("left");        // the files left, each with what the read left of it
        QByteArray nulInName = sampleLines(0, 5);
        const QByteArray peach = platform::text::toCp932(u"もも"_s);
        nulInName.replace(peach, peach.left(2) + QByteArray(1, '\0'));
        const QString whole = u"このファイルからは伝票を 1 件も読み込んでいません"_s;
        for (const bool print : {true, false}) {
            const char* command = print ? "読込印刷" : "データ読込";
            QTest::addRow("%s, a slip refused", command)
                << print << QList<QByteArray>{nulInName} << 2
                << QStringList{u"a.csv\r\n　読み込んでいない伝票: 2 件目の伝票（伝票番号 100002）"_s};
            QTest::addRow("%s, the last slip cut by a NUL tail", command)
                << print << QList<QByteArray>{sampleLines(0, 5) + QByteArray(64, '\0')} << 2
                << QStringList{
                       u"a.csv\r\n　読み込んでいない伝票: 3 件目の伝票（伝票番号 100003）（ファイルがこの伝票の"_s
                       u"途中で終わっています）"_s};
            QTest::addRow("%s, two files refused whole among four", command)
                << print
                << QList<QByteArray>{sampleLines(0, 1),
                                     QByteArray("PK\x03\x04\x14\x00\x08\x00\x88\x7F\x00\xE0\n\x81 ", 15),
                                     QByteArray(4096, '\0'), sampleLines(2, 5)}
                << 3 << QStringList{u"b.csv\r\n　"_s + whole, u"c.csv\r\n　"_s + whole};
        }
    }

    void moveAfterAReadThatLeftSome() {
        QFETCH(bool, print);
        QFETCH(QList<QByteArray>, files);
        QFETCH(int, slips);
        QFETCH(QStringList, left);
        Form1& f = startChoosingSeveral();
        const QString in = home_.filePath(u"incoming"_s);
        const QString out = home_.filePath(u"archive"_s);
        QStringList paths;
        for (qsizetype i = 0; i < files.size(); ++i) {
            paths << in + u'/' + QChar(char16_t(u'a' + i)) + u".csv"_s;
            writeBytes(paths.last(), files[i]);
            QVERIFY(testsupport::changedSecondsAgo(paths.last(), 60));
        }
        dlg::queueFileAnswer(paths);
        if (print)
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
        f.Command3(print ? 0 : 4).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, slips);
        QCOMPARE(printer_->finishedJobs().size(), print ? slips : 0);
        QVERIFY(f.MENU_MOVE_FILE.enabled());

        dlg::clearShownMessages();
        bool stayed = false;
        QList<QByteArray> afterNo;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = dynamic_cast<dataimport::SFrm_ReadDataMove&>(shown);
            d.Txt_Move.setText(out);
            d.Chk_Move.setValue(0);
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Cmd_Ret(0).userClick();
            stayed = d.isShown();
            for (const QString& path : std::as_const(paths))
                afterNo << readBytes(path);
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.MENU_MOVE_FILE.userClick();
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 3);
        const QString named = left.join(u"\r\n"_s);
        QCOMPARE(shown[0].text,
                 u"読込ファイルを移動します。\r\n次のファイルには読み込んでいない（印刷していない）伝票や"_s
                 u"データがあるため、移動しません。\r\n"_s +
                     named + u"\r\nよろしいですか？"_s);
        QCOMPARE(shown[0].defaultAnswer, int(dlg::vbNo));
        // No: every file where it was, as it was.
        QVERIFY(stayed);
        QCOMPARE(afterNo, files);
        // Yes: the files read whole moved, the others named again and left as they were.
        QCOMPARE(shown[1].text, shown[0].text);
        QCOMPARE(shown[2].text,
                 u"次のファイルには読み込んでいない（印刷していない）伝票やデータがあるため、移動しません"_s
                 u"でした。\r\n"_s +
                     named);
        QCOMPARE(shown[2].icon, int(dlg::vbExclamation));
        QStringList stay;
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QString name = paths[i].section(u'/', -1);
            const bool kept = named.contains(name + u"\r\n"_s);
            QCOMPARE(QFile::exists(paths[i]), kept);
            QCOMPARE(readBytes(kept ? paths[i] : out + u'/' + name), files[i]);
            if (kept) {
                QVERIFY(!QFile::exists(out + u'/' + name));
                stay << paths[i];
            }
        }
        QCOMPARE(dataimport::state().ReadFileNames, stay);
        QCOMPARE(slipmodel::state().ReadSlipCount, slips);
        QVERIFY(f.MENU_MOVE_FILE.enabled());
    }

    // The move after prints of the read slips that did not print them all: a quantity keyed into the first slip wider
    // than its print field (範囲印刷 refuses it), a job of the second that the spooler refused or whose print server
    // did not answer (読込印刷, データ読込 then 印刷 of its page). A slip not printed keeps its file, named with it;
    // one that may have printed leaves its file unticked, named with what to check, and it stays unless the clerk ticks
    // it; then it moves. The question counts each kind of slip apart.
    void moveAfterPrintsThatLeftSome_data() {
        QTest::addColumn<int>("how"); // 0 範囲印刷 after an edit, 1 読込印刷, 2 データ読込 then 印刷 of page 2
        QTest::addColumn<bool>("unanswered"); // the second job left unanswered, else refused
        QTest::addColumn<QString>("slip");    // the slip not printed, as the move names it
        QTest::addColumn<QString>("counted"); // what the question says of the slips printed
        const QString first = u"1 件目の伝票（伝票番号 100001）"_s;
        const QString second = u"2 件目の伝票（伝票番号 100002）"_s;
        QTest::newRow("範囲印刷, an amount wider than its box")
            << 0 << false << first << u"そのうち 1 件は印刷していません"_s;
        QTest::newRow("読込印刷, a job refused") << 1 << false << second << u"そのうち 1 件は印刷していません"_s;
        QTest::newRow("印刷 of a page, a job refused") << 2 << false << second << u"そのうち 2 件は印刷していません"_s;
        // A print server that left a job unanswered gets no more of the run's: the third slip is not printed either.
        QTest::newRow("読込印刷, a job unanswered")
            << 1 << true << second << u"そのうち 1 件は印刷しておらず、1 件は印刷されたかどうか分かりません"_s;
        QTest::newRow("印刷 of a page, a job unanswered")
            << 2 << true << second << u"そのうち 2 件は印刷しておらず、1 件は印刷されたかどうか分かりません"_s;
    }

    void moveAfterPrintsThatLeftSome() {
        QFETCH(int, how);
        QFETCH(bool, unanswered);
        QFETCH(QString, slip);
        QFETCH(QString, counted);
        Form1& f = startChoosingSeveral();
        const QString in = home_.filePath(u"incoming"_s);
        const QString out = home_.filePath(u"archive"_s);
        const QString a = in + u"/a.csv"_s;
        const QString b = in + u"/b.csv"_s;
        writeBytes(a, sampleLines(0, 4));
        writeBytes(b, sampleLines(5, 5));
        QVERIFY(testsupport::changedSecondsAgo(a, 60) && testsupport::changedSecondsAgo(b, 60));
        printer_->failAt(how == 0 ? 0 : how == 1 ? 2 : 1, unanswered);
        dlg::queueFileAnswer(QStringList{a, b});
        if (how == 1)
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
        f.Command3(how == 1 ? 0 : 4).userClick();
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        if (how == 0) {
            // The first slip's first line made to cost more than its amount's box holds; then 範囲印刷 of every page.
            key(f, detail(f, 0, kQty), u"999999"_s);
            key(f, detail(f, 0, kPrice), u"9999999"_s);
            f.Txt_Head2_6(0).setFocus();
            ui::app().setHeadlessModalHandler([](ui::Form& shown) {
                auto& range = dynamic_cast<printing::SFrm_SelectPrint&>(shown);
                range.Text1(0).setText(u"1"_s);
                range.Text1(1).setText(u"3"_s);
                dlg::queueMessageAnswer(dlg::vbYes); // the range's question
                range.Cmd_Ret(0).userClick();
            });
            f.Command3(5).userClick();
            ui::app().setHeadlessModalHandler(nullptr);
        } else if (how == 2) {
            f.UpDown1.setValue(2);
            f.Command3(3).userClick(); // 印刷: slip 2
        }
        QCOMPARE(printer_->finishedJobs().size(), how == 0 ? 2 : how == 1 && !unanswered ? 2 : how == 1 ? 1 : 0);
        const QString mayHaveWords =
            u"次のファイルには、印刷されたかどうか分からない伝票（印刷を頼んだプリンタから答えがなかった伝票）があるため"_s
            u"、チェックを外してあり、移動しません。プリンタに出た用紙と印刷キューで確かめて、印刷されていればチェックを"_s
            u"付けて移動してください。印刷されていなければ、その伝票を印刷してください。\r\n"_s;
        const QString named = unanswered ? u"a.csv\r\n　印刷されたかどうか分からない伝票: "_s + slip
                                         : u"a.csv\r\n　印刷していない伝票: "_s + slip;

        dlg::clearShownMessages();
        bool ticked = true;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = dynamic_cast<dataimport::SFrm_ReadDataMove&>(shown);
            ticked = d.List1.selected(0);
            d.Txt_Move.setText(out);
            d.Chk_Move.setValue(0);
            dlg::queueMessageAnswer(dlg::vbYes); // 読込ファイルを移動します。
            d.Cmd_Ret(0).userClick();
        });
        f.MENU_MOVE_FILE.userClick();
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 2);
        // A file that may have printed its slip is left unticked; one whose slip did not print is kept ticked or not.
        QCOMPARE(ticked, !unanswered);
        QCOMPARE(shown[0].text, u"読込ファイルを移動します。\r\n"_s +
                                    (unanswered ? mayHaveWords
                                                : u"次のファイルには読み込んでいない（印刷していない）伝票やデータが"_s
                                                  u"あるため、移動しません。\r\n"_s) +
                                    named + u"\r\nよろしいですか？"_s);
        QCOMPARE(shown[1].text,
                 (unanswered ? u"次のファイルには印刷されたかどうか分からない伝票があり、チェックが外し"_s
                               u"てあるため、移動しませんでした。\r\n"_s
                             : u"次のファイルには読み込んでいない（印刷していない）伝票やデータがある"_s
                               u"ため、移動しませんでした。\r\n"_s) +
                     named);
        QCOMPARE(shown[1].icon, int(dlg::vbExclamation));
        // The file of the slip stays as it was, the other moved; the read slips stay, the file still offered.
        QCOMPARE(readBytes(a), sampleLines(0, 4));
        QVERIFY(!QFile::exists(b));
        QCOMPARE(readBytes(out + u"/b.csv"_s), sampleLines(5, 5));
        QCOMPARE(dataimport::state().ReadFileNames, QStringList{a});
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        if (!unanswered)
            return;

        // The clerk who has seen the paper ticks the file: it moves, and the read slips go with the move.
        dlg::clearShownMessages();
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = dynamic_cast<dataimport::SFrm_ReadDataMove&>(shown);
            d.List1.setSelected(0, true);
            d.Txt_Move.setText(out);
            d.Chk_Move.setValue(0);
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        f.MENU_MOVE_FILE.userClick();
        const QList<dlg::MessageRecord> again = dlg::shownMessages();
        QCOMPARE(again.size(), 2);
        QCOMPARE(again[0].text,
                 u"読込ファイルを移動します。\r\n次のファイルには印刷されたかどうか分からない伝票がありますが、"_s
                 u"チェックが付いているため移動します。\r\n"_s +
                     named + u"\r\n移動が終わると、読み込んだ伝票 3 件（"_s + counted +
                     u"）は画面から消え、新規入力状態に戻ります。\r\nよろしいですか？"_s);
        QCOMPARE(again[1].text, u"ファイルを移動しました。"_s);
        QCOMPARE(readBytes(out + u"/a.csv"_s), sampleLines(0, 4));
        QCOMPARE(slipmodel::state().ReadSlipCount, 0);
        QVERIFY(dataimport::state().ReadFileNames.isEmpty());
    }

    // The question over read slips a clerk printed in part and edited: how many were not printed, and that the edit is
    // lost with them. No, its default, keeps them.
    void questionSaysWhatGoes() {
        Form1& f = start();
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        dlg::queueFileAnswer(sample(u"e-format.DLF"_s));
        f.MENU_DATALREAD.userClick();
        const QString data = home_.filePath(u"orders.csv"_s);
        writeBytes(data, readBytes(sample(u"data/sample-slips.csv"_s)));
        QVERIFY(testsupport::changedSecondsAgo(data, 60));
        dlg::queueFileAnswer(data);
        f.Command3(4).userClick(); // データ読込
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        f.Command3(3).userClick(); // 印刷: slip 1
        QCOMPARE(printer_->finishedJobs().size(), 1);
        key(f, detail(f, 0, kQty), u"99"_s);
        f.Txt_Head2_6(0).setFocus();

        dlg::clearShownMessages();
        bool stayed = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto& d = dynamic_cast<dataimport::SFrm_ReadDataMove&>(shown);
            d.Txt_Move.setText(home_.filePath(u"archive"_s));
            dlg::queueMessageAnswer(dlg::vbNo);
            d.Cmd_Ret(0).userClick();
            stayed = d.isShown();
        });
        f.MENU_MOVE_FILE.userClick();
        QVERIFY(stayed);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(
            dlg::shownMessages().first().text,
            u"読込ファイルを移動します。\r\n移動が終わると、読み込んだ伝票 3 件（そのうち 2 件は印刷していません）"_s
            u"は画面から消え、新規入力状態に戻ります。\r\n読み込んだ伝票に入力した変更も失われます。\r\nよろしいで"_s
            u"すか？"_s);
        QVERIFY(QFile::exists(data));
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        QCOMPARE(detail(f, 0, kQty).text(), u"99"_s);
    }
};

QTEST_MAIN(TestMoveAfterRead)
#include "test_move_after_read.moc"

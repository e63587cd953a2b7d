// ファイル > 読込データファイルの移動 after the window's データ読込 or 読込印刷 of two files, one of which its sender
// changed once the read was done with it (a slip appended, a whole new file renamed over its name, the file cut short)
// or left alone: the move takes a file only as the read counted it. The changed file stays where it is, byte for byte
// as the sender left it, and the box names it and says that what came after the read was not read; the other file
// moves, the read slips stay with the changed file still offered. Left alone, both move and a new slip starts. The
// move's question says what goes with the read slips. A file the read left something of (a slip refused or cut, the
// file refused whole) stays, named in the question with what was not printed.
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readdatamove.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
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
    RecordingPrinter* printer_ = nullptr;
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
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }
    void init() {
        home_.make();
        printer_->clearRecord();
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

// The printer pattern chosen in the batch file dialog: where its print setting for the layout's form names no printer,
// or one this machine does not have, the night of the batch file would print nothing. The dialog says so, and how to
// set one (印刷設定), before it writes; the clerk decides.
#include "bat_dialog.h"
#include "dataimport/sfrm_bat.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "support/message_shots.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace dataimport;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using testsupport::EnvGuard;

class TestBatPatternPrinter : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString desktop_;
    QString layOut_; // an E-format layout (print form type 12, 「統一伝票E様式4枚,5枚 (家電NB03)」 in 印刷設定)
    QString data_;
    std::unique_ptr<EnvGuard> home_;
    std::unique_ptr<EnvGuard> config_;
    std::unique_ptr<EnvGuard> programFolder_;

    QString bat() const { return desktop_ + u"/nightly.BAT"_s; }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        home_ = std::make_unique<EnvGuard>("HOME", QFile::encodeName(dir_.filePath(u"home"_s)));
        config_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(u"config"_s)));
        programFolder_ = std::make_unique<EnvGuard>("QUILLORY_HOME");
        qunsetenv("QUILLORY_HOME");
        desktop_ = dir_.filePath(u"home/Desktop"_s);
        QVERIFY(QDir().mkpath(desktop_));
        data_ = dir_.filePath(u"in"_s);
        QVERIFY(QDir().mkpath(data_));
        slipmodel::resetState();
        slipmodel::state().EditionKinds.fill(false);
        slipmodel::state().EditionKinds[6] = true;
        slipmodel::Fnc_InitDenpyouKind();
        QVERIFY(layoutfiles::setStartUpLayOuts());
        layOut_ = dir_.filePath(u"E形式.DLF"_s);
        QVERIFY(layoutfiles::saveLayOutFile(layOut_, 6, 12));
        QCOMPARE(layoutfiles::layOutFilePrintDenpyou(layOut_), 12);
        platform::printer::setPrinterObject(std::make_unique<platform::printer::RecordingPrinter>());
        setBatchProgramPath(dir_.filePath(u"bin/quillory"_s));
    }
    void init() {
        dlg::resetDialogs();
        QFile::remove(bat());
        for (int pattern = 0; pattern <= 10; ++pattern)
            slipmodel::state().DenpyouPrintInfo(pattern, 12).PrinterName = u"PDF"_s;
    }
    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().resetForms();
    }
    void cleanupTestCase() {
        setBatchProgramPath(QString());
        platform::printer::setPrinterObject(nullptr);
        programFolder_.reset();
        config_.reset();
        home_.reset();
    }

    void asked_data() {
        QTest::addColumn<int>("pattern");      // chosen in the dialog; -1: none
        QTest::addColumn<QString>("printer");  // its print setting's printer for the E format
        QTest::addColumn<bool>("layout");      // the layout file is one the read takes
        QTest::addColumn<int>("answer");       // to the question; 0: the box on the screen, answered by its default
        QTest::addColumn<QString>("question"); // empty: none asked
        const QString form = u"「統一伝票E様式4枚,5枚 (家電NB03)」"_s;
        const QString setOne = u"\r\nこのバッチファイルでは伝票を印刷できません。\r\n「ツール」→「印刷設定」で"_s;
        const QString none = u"プリンタ設定パターン「ﾊﾟﾀｰﾝ3」には、"_s + form +
                             u"を印刷するプリンタが登録されていません。"_s + setOne + u"「ﾊﾟﾀｰﾝ3」の"_s + form +
                             u"にプリンタを登録してください。\r\nこのまま作成しますか？"_s;
        QTest::newRow("no printer, on the screen") << 3 << QString() << true << 0 << none;
        QTest::newRow("no printer, はい") << 3 << QString() << true << int(dlg::vbYes) << none;
        QTest::newRow("standard pattern chosen, no printer")
            << 0 << QString() << true << int(dlg::vbNo)
            << u"プリンタ設定パターン「標準」には、"_s + form + u"を印刷するプリンタが登録されていません。"_s + setOne +
                   u"「標準」の"_s + form + u"にプリンタを登録してください。\r\nこのまま作成しますか？"_s;
        QTest::newRow("a printer this machine does not have")
            << 3 << u"事務所のプリンタ"_s << true << int(dlg::vbNo)
            << u"プリンタ設定パターン「ﾊﾟﾀｰﾝ3」の"_s + form + u"のプリンタ 事務所のプリンタ はこのPCにありません。"_s +
                   setOne + u"「ﾊﾟﾀｰﾝ3」の"_s + form +
                   u"にプリンタを登録しなおしてください。\r\nこのまま作成しますか？"_s;
        QTest::newRow("a printer here") << 3 << u"PDF"_s << true << 0 << QString();
        // The run takes the standard pattern, which has a printer here.
        QTest::newRow("none chosen") << -1 << QString() << true << 0 << QString();
        // Which form would print is not known: the run stops at the layout, and names it.
        QTest::newRow("no layout the read takes") << 3 << QString() << false << 0 << QString();
    }
    void asked() {
        QFETCH(int, pattern);
        QFETCH(QString, printer);
        QFETCH(bool, layout);
        QFETCH(int, answer);
        QFETCH(QString, question);
        if (pattern >= 0)
            slipmodel::state().DenpyouPrintInfo(pattern, 12).PrinterName = printer;
        QString layOut = layOut_;
        if (!layout) {
            layOut = dir_.filePath(u"not-a-layout.DLF"_s);
            testsupport::writeBytes(layOut, "layout");
        }
        {
            std::unique_ptr<testsupport::MessageShots> shots;
            if (answer == 0 && !question.isEmpty())
                shots = std::make_unique<testsupport::MessageShots>(u"bat-writer-pattern-without-printer"_s);
            else if (answer != 0)
                dlg::queueMessageAnswer(answer);
            batdialog::run([&](SFrm_BAT& d) {
                batdialog::fill(d, layOut, data_, u"nightly"_s);
                if (pattern >= 0)
                    d.Cmb_PP.userSelect(pattern);
                d.Cmd_Ret(0).userClick();
                if (question.isEmpty() || answer == int(dlg::vbYes)) {
                    QVERIFY(!d.isLoaded());
                    return;
                }
                // Nothing written; the dialog stays on the pattern.
                QVERIFY(d.isShown());
                QCOMPARE(d.activeControl(), static_cast<ui::Control*>(&d.Cmb_PP));
                d.Cmd_Ret(1).userClick();
            });
            if (shots)
                QCOMPARE(shots->files().size(), 1);
        }
        const QList<dlg::MessageRecord> shown = dlg::shownMessages();
        const bool written = question.isEmpty() || answer == int(dlg::vbYes);
        QCOMPARE(QFile::exists(bat()), written);
        if (written)
            QCOMPARE(shown.last().text, u"バッチファイルを作成しました。"_s);
        if (question.isEmpty()) {
            QCOMPARE(shown.size(), 1);
            return;
        }
        QCOMPARE(shown.size(), written ? 2 : 1);
        QCOMPARE(shown.first().text, question);
        QCOMPARE(shown.first().buttonSet, int(dlg::vbYesNo));
        QCOMPARE(shown.first().icon, int(dlg::vbExclamation));
        QCOMPARE(shown.first().defaultAnswer, int(dlg::vbNo));
    }
};

QTEST_MAIN(TestBatPatternPrinter)
#include "test_bat_pattern_printer.moc"

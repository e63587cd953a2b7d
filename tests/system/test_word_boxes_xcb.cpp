// The boxes of the window's words as a clerk sees them, on a real X server (Xvfb, Qt's xcb platform): the real window
// after the real start-up in a program folder of the test's own, each box read from the screen, saved as a PNG in the
// build folder and answered with its default button. A read that refuses a slip for an amount that differs from its
// calculation is headed with what happened; "サンプルCSV出力" says where it wrote the file and, writing it again, asks
// naming the file and its folder; 計算設定 over a damaged Common.VKT says so and does not open; a batch run that the
// open window stopped is said with its printer pattern as the dialogs name it.
#include "layouteditor/sfrm_datalayout.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "slipwindow/shown_window.h"
#include "support/message_shots.h"
#include "support/test_support.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;

namespace {

constexpr int kRead = 4;

// Every message box that comes on the screen while this lives: its text as shown, saved as <name>-<n>.png in the
// build folder and answered with its default button.
class BoxWatch {
public:
    explicit BoxWatch(const QString& name)
        : name_(name) {
        dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QMessageBox* box = testsupport::takeShownMessageBox();
            if (box == nullptr)
                return;
            texts_ << box->text();
            saved_ &= testsupport::saveAndAnswer(box, name_ + u'-' + QString::number(texts_.size()) + u".png"_s);
        });
        timer_.start();
    }
    ~BoxWatch() {
        timer_.stop();
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    const QStringList& texts() const { return texts_; }
    bool saved() const { return saved_; }

private:
    QString name_;
    QStringList texts_;
    bool saved_ = true;
    QTimer timer_;
};

} // namespace

class TestWordBoxesXcb : public QObject {
    Q_OBJECT

    ProgramHome home_;
    QTemporaryDir user_;
    platform::printer::RecordingPrinter* printer_ = nullptr;
    // One window for the whole test, as a clerk's day has it: a window started again in the same process is not
    // shown on a real X server.
    Form1* f_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(user_.isValid());
        // The desktop the sample output writes to: a home of the test's own.
        qputenv("HOME", QFile::encodeName(user_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(user_.filePath(u"config"_s)));
        QVERIFY(QDir().mkpath(user_.filePath(u"Desktop"_s)));
        printer_ = useScreenAndPrinter();
        // The desktop takes every file: no program of the machine's is started.
        platform::shell::setOpenHandler([](const QUrl&) { return true; });
        home_.make();
        f_ = &startShown(*printer_);
        QVERIFY(f_->isShown());
    }

    void cleanupTestCase() {
        if (form1().isLoaded())
            form1().unload(platform::ui::UnloadFromCode);
        home_.drop();
        platform::shell::setOpenHandler({});
        dropScreenAndPrinter();
    }

    // The sample's first slip with an amount that is not quantity x price: the slip is refused, and the box says that
    // the data's values could not be read as they stand, not that they do not fit.
    void amountThatDiffersIsHeadedAsIt() {
        QByteArray data = testsupport::readBytes(sample(u"data/sample-slips.csv"_s));
        const QByteArray line = platform::text::toCp932(u"りんご,,10,120,,"_s);
        QVERIFY(data.contains(line));
        data.replace(line, platform::text::toCp932(u"りんご,,10,120,9999,"_s));
        const QString file = home_.filePath(u"orders.csv"_s);
        testsupport::writeBytes(file, data);
        Form1& f = *f_;
        const BoxWatch watch(u"refused-amount"_s);
        dlg::queueFileAnswer(file);
        f.Command3(kRead).userClick();
        QTRY_COMPARE(watch.texts().size(), 1);
        const QString said = watch.texts().first();
        QVERIFY2(
            said.startsWith(u"次の伝票は、データの値をそのとおりに読み込めないため読み込みませんでした（1 件）。\n"_s),
            qPrintable(said));
        QVERIFY2(said.contains(u"「金額」の値「9999」は、この行の計算による「1,200」"_s), qPrintable(said));
        QVERIFY(watch.saved());
    }

    // "サンプルCSV出力" once: the desktop took the file, and a box says where it is. Twice: the box before it asks
    // names the file and its folder.
    void sampleSaysWhereAndAsksNamingTheFile() {
        Form1& f = *f_;
        const QString desktop = user_.filePath(u"Desktop"_s);
        const QString written = desktop + u"/統一伝票E様式用CSVサンプルファイル.csv"_s;
        // The question's default button, いいえ, keeps the file: the second sample goes beside it.
        const QString beside = desktop + u"/統一伝票E様式用CSVサンプルファイル(1).csv"_s;
        QFile::remove(written);
        QFile::remove(beside);
        const BoxWatch watch(u"sample-output"_s);
        for (int run = 0; run < 2; ++run) {
            onForm<layouteditor::SFrm_DataLayOut>([](layouteditor::SFrm_DataLayOut& d) {
                d.Cmd_SampleOut.userClick();
                d.Cmd_Ret(1).click();
            });
            f.MENU_PrintInfo(2).userClick();
        }
        const QString where = u"サンプルファイルを作成しました。\n"_s + written;
        QTRY_COMPARE(watch.texts().size(), 3);
        QCOMPARE(watch.texts(), (QStringList{where,
                                             u"既にファイルが存在します。\nファイル名: "
                                             u"統一伝票E様式用CSVサンプルファイル.csv\nフォルダ: "_s +
                                                 desktop + u"\n上書きしますか？"_s,
                                             u"サンプルファイルを作成しました。\n"_s + beside}));
        QVERIFY(QFile::exists(written));
        QVERIFY(QFile::exists(beside));
        QVERIFY(watch.saved());
    }

    // A Common.VKT whose tax rate no dialog stores (changed by hand while the window runs): 計算設定 says that it
    // cannot open, naming the file and the cause, and shows nothing of defaults as if read.
    void calculationSettingsOverADamagedFile() {
        Form1& f = *f_;
        const QString path = home_.filePath(u"Common.VKT"_s);
        const QByteArray bytes = testsupport::readBytes(path);
        const QByteArray rate = platform::text::toCp932(u"E様式=5|0|0|0|"_s);
        QVERIFY(bytes.contains(rate));
        // As it was for the slots after this one.
        const auto restore = qScopeGuard([&] { testsupport::writeBytes(path, bytes); });
        testsupport::writeBytes(path,
                                QByteArray(bytes).replace(rate, platform::text::toCp932(u"E様式=-100|1|-1|0|"_s)));
        const BoxWatch watch(u"calculation-settings-damaged"_s);
        f.MENU_PrintInfo(3).userClick();
        QTRY_COMPARE(watch.texts().size(), 1);
        QCOMPARE(watch.texts().first(),
                 u"ファイルが壊れています（[消費税] E様式 の値「-100」は設定できる値ではありません）。"
                 u"計算設定を開けません。バックアップから戻してください。\n"_s +
                     path);
        QVERIFY(!platform::ui::Application::form<fieldengine::SFrm_SetCalc>().isLoaded());
        QVERIFY(watch.saved());
    }

    // A batch run started while the window is open ends with status 3; the window's box names the run's layout, its
    // data and its printer pattern as the batch-file dialog and the pattern list name it. A run of the nightly script
    // names its file where the night puts it back, in the drop folder (QUILLORY_NIGHT_DROP_FILE), not in the night's
    // own folder it was given.
    void stoppedRunNamesItsPattern_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("nightFile"); // what the nightly script tells the run of its file (none: no night)
        QTest::newRow("0") << u"0"_s << u"標準"_s << QString();
        QTest::newRow("3") << u"3"_s << u"ﾊﾟﾀｰﾝ3"_s << QString();
        QTest::newRow("a night's run") << u"0"_s << u"標準"_s << u"/home/clerk/drop/orders.csv"_s;
    }

    void stoppedRunNamesItsPattern() {
        QFETCH(QString, pattern);
        QFETCH(QString, named);
        QFETCH(QString, nightFile);
        Form1& f = *f_;
        QVERIFY(f.isShown());
        const BoxWatch watch(u"stopped-run"_s);
        const QString layout = sample(u"e-format.DLF"_s);
        const QString data = sample(u"data"_s);
        QProcess batch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUILLORY_NIGHT_DROP_FILE"_s);
        if (!nightFile.isEmpty())
            environment.insert(u"QUILLORY_NIGHT_DROP_FILE"_s, nightFile);
        batch.setProcessEnvironment(environment);
        batch.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                    {u"/F:"_s + layout, u"/D:"_s + data, u"/P:"_s + pattern});
        QVERIFY(batch.waitForStarted());
        // The window answers the run while the test waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(batch.state() == QProcess::NotRunning, 60000);
        QCOMPARE(batch.exitCode(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(watch.texts().size(), 1, 30000);
        QCOMPARE(watch.texts().first(),
                 u"このウィンドウが開いているため、バッチファイルからの次の実行を中止しました（何も印刷していません）。"
                 u"ウィンドウを閉じてから、もう一度実行してください。\n\nデータレイアウトファイル名: "_s +
                     layout + u"\nデータファイルまたはフォルダ: "_s + (nightFile.isEmpty() ? data : nightFile) +
                     u"\nプリンタ設定パターン: "_s + named);
        QVERIFY(watch.saved());
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestWordBoxesXcb>(argc, argv, "test_word_boxes_xcb");
}

#include "test_word_boxes_xcb.moc"

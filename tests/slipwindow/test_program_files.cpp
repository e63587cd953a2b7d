// The files the program carries for its program folder (the blank forms of the print image, PicFile.ini naming
// them, the help page, Version.INI, the sample files of the data layout editor): a start in a folder that lacks
// them writes them byte for byte as the build made them, and leaves alone whatever stands in their place;
// "イメージ" after a first run shows the slip on its blank form (a screenshot goes into the build folder), and on
// the empty window when the bitmap is gone; "サンプルCSV出力" of a first run writes the sample; "ヘルプ" hands the
// page to the desktop and names the file when it is missing or cannot be opened, the maker's page its address
// when no browser takes it.
#include "common/first_run.h"
#include "layouteditor/sfrm_datalayout.h"
#include "platform/instance/private_copy.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/qt/views.h"
#include "preview/sfrm_primage.h"
#include "program/command_line.h"
#include "slipwindow/sfrm_about.h"
#include "started_window.h"
#include "support/fake_opener.h"
#include "support/message_shots.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace program;
using namespace slipwindow;
using namespace startedwindow;
using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString built(const QString& name) {
    return QStringLiteral(QUILLORY_BUILD_DIR "/") + name;
}

} // namespace

class TestProgramFiles : public QObject {
    Q_OBJECT

    ProgramHome home_;
    QTemporaryDir user_;
    QString desktop_;
    QList<QUrl> opened_;
    bool handlerAnswer_ = true;

    // Runs `act` on the modal form of type F that `menu` opens, as the clerk would, and then closes it with
    // `close`; whether the form came.
    template <typename F>
    static bool inForm(ui::Menu& menu, const std::function<void(F&)>& act, const std::function<void(F&)>& close) {
        bool acted = false;
        QTimer shown;
        shown.setInterval(10);
        QObject::connect(&shown, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<F*>(ui::app().activeForm());
            if (d == nullptr || !d->isShown())
                return;
            shown.stop();
            act(*d);
            acted = true;
            close(*d);
        });
        shown.start();
        menu.userClick();
        return acted;
    }
    // "読込データ設定" > "サンプルCSV出力" with the layout of the window.
    static bool writeSample(Form1& f) {
        return inForm<layouteditor::SFrm_DataLayOut>(
            f.MENU_PrintInfo(2), [](auto& d) { d.Cmd_SampleOut.userClick(); }, [](auto& d) { d.Cmd_Ret(1).click(); });
    }
    QString sampleWritten() const { return desktop_ + QStringLiteral("/統一伝票E様式用CSVサンプルファイル.csv"); }
    // Where the help page's copy is written for the desktop: a folder of the user's alone.
    QString helpCopy() const {
        return platform::instance::privateCopyFolder(home_.path()) + QStringLiteral("/HELP.HTM");
    }
    // "バージョン情報" > the support address.
    static bool clickMailLink(Form1& f) {
        return inForm<SFrm_About>(
            f.MENU_HELP_SUB, [](auto& d) { d.lblDisclaimer(2).userClick(); }, [](auto& d) { d.cmdOK.userClick(); });
    }

private slots:
    void initTestCase() {
        ui::qt::Views::install();
        // The desktop the sample output writes to: a home of the test's own.
        QVERIFY(user_.isValid());
        qputenv("HOME", QFile::encodeName(user_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(user_.filePath(QStringLiteral("config"))));
        desktop_ = user_.filePath(QStringLiteral("Desktop"));
        QVERIFY(QDir().mkpath(desktop_));
    }

    void init() {
        home_.make();
        opened_.clear();
        handlerAnswer_ = true;
        platform::shell::setOpenHandler([this](const QUrl& url) {
            opened_ << url;
            return handlerAnswer_;
        });
    }

    void cleanup() {
        platform::shell::setOpenHandler({});
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    // The program carries the sixteen blank forms, their list, the help page, Version.INI and the editor's two sample
    // files, as the build folder holds them. Version.INI names the program, as a profile file of the program's is
    // written (Shift-JIS, CR LF).
    void carriedFiles() {
        QStringList expected{QStringLiteral("HELP/HELP.HTM"), QStringLiteral("PicFile.ini"),
                             QStringLiteral("Version.INI"), QStringLiteral("CSV1/E-Yoshiki.csv"),
                             QStringLiteral("CSV2/E-Yoshiki_2.csv")};
        for (int type = 0; type <= 15; ++type)
            expected << QStringLiteral("FORM/Form%1.png").arg(type);
        expected.sort();
        QCOMPARE(common::carriedProgramFiles(), expected);
        QByteArray version;
        QVERIFY(common::readCarriedProgramFile(QStringLiteral("Version.INI"), version));
        QCOMPARE(version, QByteArray("[Title]\r\nSimpPrnPgName=Quillory\r\n"));
    }

    // A first run in an empty folder writes every carried file, byte-identical to the build's program folder.
    void firstRunWritesThem() {
        start();
        for (const QString& name : common::carriedProgramFiles())
            QVERIFY2(bytesOf(home_.filePath(name)) == bytesOf(built(name)), qPrintable(name));
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // Only what is missing is written: a user's own list and form stay, and so does a link in a form's place
    // (nothing is written through it).
    void whatStandsThereStays() {
        QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("FORM")));
        testsupport::writeBytes(home_.filePath(QStringLiteral("PicFile.ini")), "[x]\r\n");
        testsupport::writeBytes(home_.filePath(QStringLiteral("FORM/Form12.png")), "own form");
        const QString elsewhere = home_.filePath(QStringLiteral("elsewhere.png"));
        QCOMPARE(::symlink(elsewhere.toLocal8Bit().constData(),
                           home_.filePath(QStringLiteral("FORM/Form3.png")).toLocal8Bit().constData()),
                 0);
        start();
        QCOMPARE(bytesOf(home_.filePath(QStringLiteral("PicFile.ini"))), QByteArray("[x]\r\n"));
        QCOMPARE(bytesOf(home_.filePath(QStringLiteral("FORM/Form12.png"))), QByteArray("own form"));
        QVERIFY(QFileInfo(home_.filePath(QStringLiteral("FORM/Form3.png"))).isSymLink());
        QVERIFY(!QFileInfo::exists(elsewhere));
        for (const QString& name : {QStringLiteral("FORM/Form11.png"), QStringLiteral("HELP/HELP.HTM")})
            QCOMPARE(bytesOf(home_.filePath(name)), bytesOf(built(name)));
    }

    void unwritableFileIsNamed_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("fifo"); // a FIFO where the folder goes, else a file
        QTest::newRow("a file at FORM") << u"FORM"_s << false;
        QTest::newRow("a FIFO at HELP") << u"HELP"_s << true;
    }

    // A file that cannot be written is named with why: a file or a FIFO where its folder goes; the window starts all
    // the same.
    void unwritableFileIsNamed() {
        QFETCH(QString, folder);
        QFETCH(bool, fifo);
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(home_.filePath(folder)).constData(), 0600), 0);
        else
            testsupport::writeBytes(home_.filePath(folder), "a file where the folder goes");
        Form1& f = start();
        QVERIFY(f.isShown());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("プログラムフォルダにファイルを作成できません。\r\n") + home_.filePath(folder) +
                     u"（フォルダではありません）"_s);
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
    }

    // "イメージ" after a first run: the slip keyed on the window, drawn on the E-format form the run wrote.
    void imageAfterFirstRun() {
        Form1& f = start();
        keySlip(f);
        QImage shown;
        bool grabbed = false;
        QTimer::singleShot(300, [&] {
            auto* w = dynamic_cast<preview::SFrm_PrImage*>(ui::app().activeForm());
            QVERIFY(w);
            shown = w->finishedImage();
            ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(*w);
            QVERIFY(view);
            QApplication::processEvents();
            grabbed = view->grab().save(built(QStringLiteral("first-run-image-window.png")));
            w->unload();
        });
        f.Cmd_Image.userClick();
        QVERIFY(grabbed);
        QCOMPARE(shown.size(), QSize(960, 479));
        // The form is under the slip: the sheet's edge, which it draws in ink and no field reaches.
        const QImage form(home_.filePath(QStringLiteral("FORM/Form12.png")));
        QVERIFY(!form.isNull());
        for (const QPoint& edge : {QPoint(1, 240), QPoint(958, 240), QPoint(480, 1), QPoint(480, 477)}) {
            QVERIFY(form.pixelColor(edge) != QColor(Qt::white));
            QCOMPARE(shown.pixelColor(edge), form.pixelColor(edge));
        }
        QVERIFY(dlg::shownMessages().isEmpty());
    }

    // A bitmap removed while the program runs: "イメージ" still opens, on the empty window.
    void missingBitmapOpensTheEmptyWindow() {
        Form1& f = start();
        QVERIFY(QFile::remove(home_.filePath(QStringLiteral("FORM/Form12.png"))));
        bool opened = false;
        bool empty = false;
        QTimer::singleShot(300, [&] {
            auto* w = dynamic_cast<preview::SFrm_PrImage*>(ui::app().activeForm());
            opened = w && w->isShown();
            empty = w && w->finishedImage().isNull();
            if (w)
                w->unload();
        });
        f.Cmd_Image.userClick();
        QVERIFY(opened);
        QVERIFY(empty);
    }

    // "読込データ設定" > "サンプルCSV出力" in a folder of a first run: the sample the start wrote, rearranged into the
    // layout's columns (the standard layout: the sample itself), goes to the desktop and is handed to the desktop's
    // opener; once that has taken it, a box says where the file is, which the spreadsheet does not show. Written again,
    // the sample asks before it replaces the file, naming the file and its folder.
    void sampleOutputAfterFirstRun() {
        const testsupport::FakeOpener opener(testsupport::FakeOpener::Ends, 0);
        platform::shell::setOpenHandler({}); // the desktop's own road
        Form1& f = start();
        QCOMPARE(bytesOf(home_.filePath(QStringLiteral("CSV1/E-Yoshiki.csv"))),
                 bytesOf(built(QStringLiteral("CSV1/E-Yoshiki.csv"))));
        const QString written = sampleWritten();
        QFile::remove(written); // (written by an earlier case)
        const testsupport::MessageShots shots(u"sample-written"_s);
        QVERIFY(writeSample(f));
        QTRY_COMPARE(dlg::shownMessages().size(), 1);
        const QString where = u"サンプルファイルを作成しました。\n"_s + written;
        QCOMPARE(dlg::shownMessages()[0].text, where);
        QCOMPARE(dlg::shownMessages()[0].icon, int(dlg::vbInformation));
        QCOMPARE(bytesOf(written), bytesOf(built(QStringLiteral("CSV1/E-Yoshiki.csv"))));
        QCOMPARE(opener.given(), u"1\n"_s + written + u'\n');

        // The question answered with its default button, いいえ: the file stays, and the sample goes beside it.
        QVERIFY(writeSample(f));
        QTRY_COMPARE(dlg::shownMessages().size(), 3);
        QCOMPARE(dlg::shownMessages()[1].text,
                 u"既にファイルが存在します。\nファイル名: 統一伝票E様式用CSVサンプルファイル.csv\n"_s
                 u"フォルダ: "_s +
                     desktop_ + u"\n上書きしますか？"_s);
        QCOMPARE(dlg::shownMessages()[1].answer, int(dlg::vbNo));
        const QString beside = desktop_ + QStringLiteral("/統一伝票E様式用CSVサンプルファイル(1).csv");
        QCOMPARE(dlg::shownMessages()[2].text, u"サンプルファイルを作成しました。\n"_s + beside);
        QCOMPARE(bytesOf(beside), bytesOf(built(QStringLiteral("CSV1/E-Yoshiki.csv"))));
        QVERIFY(QFile::remove(beside));
        QTRY_COMPARE(shots.files().size(), 3);
    }

    // The maker's page goes to the desktop's browser; where none takes it, the message gives the address.
    void makersPage() {
        const testsupport::FakeOpener desktop(testsupport::FakeOpener::Ends); // there, but the desktop refuses
        Form1& f = start();
        f.MENU_HELP2.userClick();
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(opened_.first().scheme(), QStringLiteral("https"));
        QVERIFY(dlg::shownMessages().isEmpty());
        handlerAnswer_ = false;
        f.MENU_HELP2.userClick();
        QCOMPARE(opened_.size(), 2);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("ホームページを開けません（ブラウザを起動できません）。\r\n") +
                     opened_.last().toString());
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
    }

    void helpMenu_data() {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("opener"); // xdg-open on the PATH
        QTest::addColumn<QString>("message");
        QTest::newRow("there") << false << true << true << QString();
        QTest::newRow("missing") << true << true << true << QStringLiteral("ヘルプファイルが見つかりません。\r\n");
        QTest::newRow("refused by the desktop")
            << false << false << true << QStringLiteral("ヘルプファイルを開けません。\r\n");
        // The page is there: what is missing is the program to open it, and the message names the command.
        QTest::newRow("no program for HTML files")
            << false << false << false
            << QStringLiteral("HTML ファイルを開くプログラムが見つかりません（xdg-open がありません）。"
                              "ブラウザで次のファイルを開いてください。\r\n");
    }
    // "ヘルプ" hands a copy of the page of the program folder, made in a folder of the clerk's alone, to the desktop;
    // a page that is not there, or that the desktop does not take, is named in a message.
    void helpMenu() {
        QFETCH(bool, missing);
        QFETCH(bool, taken);
        QFETCH(bool, opener);
        QFETCH(QString, message);
        // A PATH of the case's own, with or without an xdg-open (never run: the test takes what the desktop gets).
        const testsupport::FakeOpener desktop(opener ? testsupport::FakeOpener::Ends
                                                     : testsupport::FakeOpener::Missing);
        Form1& f = start();
        const QString page = home_.filePath(QStringLiteral("HELP/HELP.HTM"));
        if (missing)
            QVERIFY(QFile::remove(page));
        handlerAnswer_ = taken;
        f.MENU_HELP1.userClick();
        QCOMPARE(opened_, missing ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(helpCopy())});
        if (!missing)
            QCOMPARE(bytesOf(helpCopy()), bytesOf(page));
        if (message.isEmpty()) {
            QVERIFY(dlg::shownMessages().isEmpty());
            return;
        }
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, message + page);
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
    }

    void helpPageNotAFile_data() {
        QTest::addColumn<QString>("placed"); // what stands at HELP/HELP.HTM
        QTest::addColumn<int>("folderMode"); // HELP's
        QTest::addColumn<QString>("cause");  // empty: the page is opened
        QTest::newRow("a link, in a HELP the group may write") << u"link"_s << 02770 << u"シンボリックリンクです"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << 0700 << u"通常のファイルではありません"_s;
        QTest::newRow("a link of the clerk's, in a HELP only the clerk may write") << u"link"_s << 0700 << QString();
        // At HELP itself, said of HELP as what it is, not as a page missing.
        QTest::newRow("a FIFO at HELP") << u"fifo at HELP"_s << 0700 << u"フォルダではありません"_s;
    }
    // In a shared program folder the help page is the group's to change: a link or a FIFO that a member puts at its
    // name is named, and nothing is handed to the desktop (which would follow the link to any file of the clerk's, or
    // hang on the FIFO). In a folder that only the clerk may write, a link of the clerk's is the clerk's choice.
    void helpPageNotAFile() {
        QFETCH(QString, placed);
        QFETCH(int, folderMode);
        QFETCH(QString, cause);
        Form1& f = start();
        const QString page = home_.filePath(QStringLiteral("HELP/HELP.HTM"));
        const QString real = home_.filePath(QStringLiteral("HELP/real.htm"));
        const QString help = home_.filePath(QStringLiteral("HELP"));
        QVERIFY(QFile::rename(page, real));
        if (placed == u"link"_s)
            QVERIFY(QFile::link(real, page));
        else if (placed == u"fifo"_s)
            QVERIFY(::mkfifo(QFile::encodeName(page).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(help).constData(), mode_t(folderMode)) == 0);
        if (placed == u"fifo at HELP"_s) {
            QVERIFY(QFile::rename(help, help + u".old"_s));
            QVERIFY(::mkfifo(QFile::encodeName(help).constData(), 0600) == 0);
        }
        f.MENU_HELP1.userClick();
        if (cause.isEmpty()) {
            QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(helpCopy())});
            QCOMPARE(bytesOf(helpCopy()), bytesOf(real));
            QVERIFY(dlg::shownMessages().isEmpty());
            return;
        }
        QCOMPARE(opened_, QList<QUrl>());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, u"ヘルプファイルを開けません。\r\n"_s +
                                                        (placed == u"fifo at HELP"_s ? help : page) + u"（"_s + cause +
                                                        u"）"_s);
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
    }

    // A page far larger than the one the program delivers (a member of a shared folder's group may put one there) is
    // named and not copied: nothing of it goes into the clerk's runtime folder.
    void helpPageFarLarger() {
        Form1& f = start();
        const QString page = home_.filePath(QStringLiteral("HELP/HELP.HTM"));
        testsupport::writeBytes(page, "<html>" + QByteArray(4 * 1024 * 1024, 'x') + "</html>\n");
        f.MENU_HELP1.userClick();
        QCOMPARE(opened_, QList<QUrl>());
        QVERIFY(!QFileInfo::exists(helpCopy()));
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 u"ヘルプファイルを開けません。\r\n"_s + page +
                     u"（ファイルが大きすぎます：4194318 バイト。ヘルプファイルは 4194304 バイトまでです）"_s);
    }

    // Without a runtime folder of the session's, the copy goes into "quillory-<uid>" of the temporary folder: where
    // another user has made that folder, the help menu says whose it is, as the window's start does.
    void helpCopyOverAStrangersFolder() {
        if (::geteuid() != 0)
            QSKIP("another user's folder needs the superuser");
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
        const QString stranger = temp.filePath(u"quillory-%1"_s.arg(::geteuid()));
        QVERIFY(QDir().mkdir(stranger));
        QVERIFY(::chown(QFile::encodeName(stranger).constData(), 4272, 4272) == 0);
        QVERIFY(::chmod(QFile::encodeName(stranger).constData(), 0700) == 0);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
            tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
        });
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        Form1& f = start();
        dlg::clearShownMessages(); // the start's own word on the window that cannot be brought up
        f.MENU_HELP1.userClick();
        QCOMPARE(opened_, QList<QUrl>());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 u"ヘルプファイルをブラウザに渡すためのコピーを作れません。\r\n"_s +
                     home_.filePath(QStringLiteral("HELP/HELP.HTM")) + u"\r\n"_s + stranger +
                     u" はほかのユーザー（UID 4272）のものです"_s);
        QCOMPARE(QDir(stranger).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The desktop's own opener, xdg-open, taken from the PATH and given the page's copy as its one argument: one that
    // ends with a failure is said, naming the page, after the menu has returned (it may end only later); with status 3
    // (no program for HTML files: xdg-utils without a browser) as that. One that ends well says nothing.
    void helpOpenerFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // <page>: the help page
        QTest::newRow("no browser") << 3
                                    << QStringLiteral("HTML ファイルを開くプログラムが見つかりません。\r\n"
                                                      "ブラウザで次のファイルを開いてください。\r\n<page>\r\n"
                                                      "（xdg-open の終了コード 3）");
        QTest::newRow("failed") << 4
                                << QStringLiteral(
                                       "ヘルプファイルを開けません。\r\nブラウザで次のファイルを開いてください。"
                                       "\r\n<page>\r\n（xdg-open の終了コード 4）");
        QTest::newRow("opened") << 0 << QString();
    }
    void helpOpenerFails() {
        QFETCH(int, status);
        QFETCH(QString, message);
        const testsupport::FakeOpener opener(testsupport::FakeOpener::Ends, status);
        platform::shell::setOpenHandler({}); // the desktop's own road
        Form1& f = start();
        const QString page = home_.filePath(QStringLiteral("HELP/HELP.HTM"));
        std::unique_ptr<testsupport::MessageShots> shots;
        if (status == 3)
            shots = std::make_unique<testsupport::MessageShots>(QStringLiteral("help-no-browser"));
        f.MENU_HELP1.userClick();
        QTRY_VERIFY(opener.ran());
        QCOMPARE(opener.given(), QStringLiteral("1\n") + helpCopy() + u'\n');
        if (message.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(dlg::shownMessages().isEmpty());
            return;
        }
        QTRY_COMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, message.replace(QStringLiteral("<page>"), page));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
        if (shots)
            QTRY_COMPARE(shots->files().size(), 1);
    }

    // Every other opening the clerk asks for goes the same road as ヘルプ: the opener that ends with a failure is said
    // in the same form, naming what it was to open (the sample file written, the support address, the maker's page)
    // and how to open it otherwise, with the opener's status.
    void openerFailsNamingTheTarget_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // <target>: what is named
        QTest::newRow("sample CSV, no program")
            << u"sample"_s << 3
            << u"サンプルファイルを作成しましたが、CSV ファイルを開くプログラムが見つかりません。\r\n"
               "表計算ソフトなどで次のファイルを開いてください。\r\n<target>\r\n（xdg-open の終了コード 3）"_s;
        QTest::newRow("sample CSV, failed")
            << u"sample"_s << 4
            << u"サンプルファイルを作成しましたが、開くプログラムを起動できません。\r\n"
               "表計算ソフトなどで次のファイルを開いてください。\r\n<target>\r\n（xdg-open の終了コード 4）"_s;
        QTest::newRow("mail link, no program")
            << u"mail"_s << 3
            << u"メールを作成するプログラムが見つかりません。\r\nメールソフトで次のアドレスにご連絡ください。\r\n"
               "<target>\r\n（xdg-open の終了コード 3）"_s;
        QTest::newRow("mail link, failed")
            << u"mail"_s << 4
            << u"メールソフトを起動できません。\r\nメールソフトで次のアドレスにご連絡ください。\r\n<target>\r\n"
               "（xdg-open の終了コード 4）"_s;
        QTest::newRow("maker's page, no browser") << u"maker"_s << 3
                                                  << u"ホームページを開くブラウザが見つかりません。\r\nブラウザで次のア"
                                                     u"ドレスを開いてください。\r\n<target>\r\n"
                                                     "（xdg-open の終了コード 3）"_s;
    }
    void openerFailsNamingTheTarget() {
        QFETCH(QString, road);
        QFETCH(int, status);
        QFETCH(QString, message);
        const testsupport::FakeOpener opener(testsupport::FakeOpener::Ends, status);
        platform::shell::setOpenHandler({}); // the desktop's own road
        Form1& f = start();
        const testsupport::MessageShots shots(u"opener-"_s + road + u'-' + QString::number(status));
        QString given;  // the opener's argument
        QString target; // what the message names
        if (road == u"sample"_s) {
            QFile::remove(sampleWritten()); // (written by an earlier case: replacing it would be asked first)
            QVERIFY(writeSample(f));
            given = target = sampleWritten();
            QVERIFY(QFile::exists(target));
        } else if (road == u"mail"_s) {
            QVERIFY(clickMailLink(f));
            given = u"mailto:"_s + kSupportMailAddress;
            target = kSupportMailAddress;
        } else {
            f.MENU_HELP2.userClick();
            given = target = u"https://www.brannock.example/"_s;
        }
        QTRY_VERIFY(opener.ran());
        QCOMPARE(opener.given(), u"1\n"_s + given + u'\n');
        QTRY_COMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, message.replace(u"<target>"_s, target));
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
        QTRY_COMPARE(shots.files().size(), 1);
    }

    // While the opener searches (xdg-open looks for a program for some seconds where none is installed), the pointer
    // says that the program is busy; it is the clerk's again when the opener has ended, and its failure is said.
    void busyWhileTheOpenerSearches() {
        const testsupport::FakeOpener opener(testsupport::FakeOpener::WaitsForRelease, 3);
        platform::shell::setOpenHandler({});
        Form1& f = start();
        QCOMPARE(ui::app().mousePointer(), int(ui::PointerDefault));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        f.MENU_HELP1.userClick();
        QTRY_VERIFY(opener.ran());
        QCOMPARE(ui::app().mousePointer(), int(ui::PointerArrowHourglass));
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        QTest::qWait(300);
        QVERIFY(dlg::shownMessages().isEmpty());
        QCOMPARE(ui::app().mousePointer(), int(ui::PointerArrowHourglass));
        opener.release();
        QTRY_COMPARE(dlg::shownMessages().size(), 1);
        QVERIFY(dlg::shownMessages().first().text.startsWith(u"HTML ファイルを開くプログラムが見つかりません。"_s));
        QCOMPARE(ui::app().mousePointer(), int(ui::PointerDefault));
        QTRY_VERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    // The help page gives the command line as the usage message does, and every exit status.
    void helpPageTellsTheCommandLine() {
        const QString page = QString::fromUtf8(bytesOf(built(QStringLiteral("HELP/HELP.HTM"))));
        QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        const QString usage = usageMessage(QStringLiteral("quillory")).section(QStringLiteral("\r\n"), 2);
        QVERIFY2(page.contains(usage), qPrintable(usage));
        for (int status = 0; status <= 3; ++status)
            QVERIFY(page.contains(QStringLiteral("<tr><th>%1</th>").arg(status)));
    }
};

QTEST_MAIN(TestProgramFiles)
#include "test_program_files.moc"

// The data layouts and blank forms of a shared program folder, placed or exchanged by a member of its group and met by
// the clerk's program: the batch run's "/F:" layout, the layout of the last run (DefData.Lay) and a read setting's
// layout at the window's start, and the blank form of the print image. A link to a private file of the clerk's at
// such a name, and a PicFile.ini that names a picture outside FORM, are refused by name and nothing of the clerk's is
// read; a FIFO standing there is named as no regular file; a FIFO that the member exchanges with the file in a loop,
// while the program's open of the name waits a moment after its look at it (a tracer holds the open back), holds no
// run up: every run ends within seconds, having read the file or said what stood there. The batch runs are the built
// program's; the window's start, its print image and its close run in this executable, started again as the clerk with
// "--scenario" (what its boxes say is on standard error: the offscreen platform shows none).
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "platform/ui/application.h"
#include "preview/sfrm_primage.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipmodel/slipmodel_state.h"
#include "support/swap_loop.h"
#include "system/sample_layout.h"
#include "system/shared_machine.h"

#include <QApplication>
#include <QImage>
#include <QStandardPaths>
#include <cstring>

using namespace sharedmachine;

namespace {

// A line on standard error between the window's start and its close.
constexpr char StartedMark[] = "window started";
// What the print image had as its blank form, on standard error: "form <width>x<height>" (0x0: none).
constexpr char FormMark[] = "form";
// The lines skipped before the data of the layout in force once the window has started, on standard error: "skip <n>".
constexpr char SkipMark[] = "skip";
// Those of the clerk's private layout, which no other layout of the case has.
constexpr qint32 SecretSkipLines = 7;

// The window's start in the program folder (QUILLORY_HOME), what the scenario asks of it, then its close button; a
// start that ends by itself gives its status. "window": nothing more; "image": the print image of the slip on the
// window; "list <layout>": writes a read-setting list of one setting, selected at the start, that reads <layout>
// (before any start, nothing else).
int scenario(const QString& what, const QString& layOut) {
    if (what == u"list"_s) {
        dataimport::SetFileEntry setting;
        setting.SetName = u"夜間"_s;
        setting.LayOutFileName = layOut;
        dataimport::state().SetFileEntries = {setting};
        dataimport::state().SetFileCount = 1;
        dataimport::state().StartSetFileNo = 1;
        return dataimport::Fnc_WriteSetFileList() ? 0 : 1;
    }
    if (const int ended = program::startProgram({}, u"quillory"_s); ended != -1)
        return ended;
    std::fprintf(stderr, "%s\n%s %d\n", StartedMark, SkipMark, int(slipmodel::state().LayOutHeader.SkipLines));
    std::fflush(stderr);
    if (what == u"image"_s) {
        platform::ui::app().setHeadlessModalHandler([](platform::ui::Form& form) {
            if (auto* image = dynamic_cast<preview::SFrm_PrImage*>(&form)) {
                const QImage bitmap = image->Pic1.picture().bitmap();
                std::fprintf(stderr, "%s %dx%d\n", FormMark, bitmap.width(), bitmap.height());
                std::fflush(stderr);
            }
        });
        program::commands().Cmd_Image_Click();
    }
    program::commands().Command3_Click(1);
    return program::programExitStatus();
}

// The clerk's private picture, of a size no blank form has.
constexpr int SecretWidth = 37;
constexpr int SecretHeight = 23;

// How long a run may take before it counts as held up (a batch run of the sample takes a few seconds).
constexpr int HeldUpMs = 60000;

} // namespace

class TestMemberLayoutsForms : public QObject, protected SharedMachineCase {
    Q_OBJECT

    QString secretLayOut_;
    QString secretPicture_;

    void sharedSampleHome() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        // The clerk's private layout and picture, in the clerk's folder that nobody else may enter.
        secretLayOut_ = clerkHome_ + u"/private/orders.DLF"_s;
        secretPicture_ = clerkHome_ + u"/private/picture.png"_s;
        QVERIFY(!secretLayOutBytes().isEmpty());
        writeBytes(secretLayOut_, secretLayOutBytes());
        QImage picture(SecretWidth, SecretHeight, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(secretPicture_, "PNG"));
        for (const QString& path : {secretLayOut_, secretPicture_}) {
            QVERIFY(::chown(bytesOf(path).constData(), ClerkId, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(path).constData(), 0600) == 0);
        }
    }

    // The clerk's private layout: the sample's, but for the lines it skips before the data.
    static QByteArray secretLayOutBytes() { return samplelayout::sampleLayoutSkipping(samples(), SecretSkipLines); }

    // The run that the row's road takes, as the clerk: the batch run of the sample's data through the layout at
    // `layOut`, the window's start and close, or the print image. With `delayed`, the run's opens of `held` wait a
    // tenth of a second after they are asked for (a tracer holds them back), so that whatever the program looked at
    // before, the name has been exchanged many times when it is opened. A run not ended within HeldUpMs is killed with
    // every process of its own, and has the status -1.
    Outcome runOf(const QString& road, const QString& held, bool delayed) {
        QString program = QCoreApplication::applicationFilePath();
        QStringList arguments{u"--scenario"_s, road == u"image"_s ? u"image"_s : u"window"_s};
        QProcessEnvironment environment = environmentOf(Clerk, home_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (road == u"batch"_s) {
            program = QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
            arguments = QStringList{u"/F:"_s + held, u"/D:"_s + samples() + u"/data/sample-slips.csv"_s};
        }
        if (delayed) {
            arguments = QStringList{u"-f"_s,
                                    u"-qq"_s,
                                    u"-o"_s,
                                    u"/dev/null"_s,
                                    u"-P"_s,
                                    held,
                                    u"-e"_s,
                                    u"trace=open,openat"_s,
                                    u"-e"_s,
                                    u"inject=open,openat:delay_enter=100000"_s,
                                    program} +
                        arguments;
            program = u"strace"_s;
            // The sanitized tree's leak check cannot run under a tracer.
            environment.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment.value(u"ASAN_OPTIONS"_s)));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setpgid(0, 0) != 0 || ::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 ||
                ::setuid(ClerkId) != 0)
                ::_exit(126);
            ::umask(022);
        });
        process.start(program, arguments);
        Outcome run;
        if (!process.waitForFinished(HeldUpMs)) {
            if (process.processId() > 0)
                ::kill(-pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
            run.errors = QString::fromUtf8(process.readAllStandardError());
            return run;
        }
        run.errors = QString::fromUtf8(process.readAllStandardError());
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    // The file whose name the row's road opens: the "/F:" layout, the layout of the last run, a read setting's layout
    // (the list that names it written first) or the E-format slip's blank form.
    QString nameOf(const QString& road) {
        if (road == u"batch"_s)
            return home_ + u"/orders.DLF"_s;
        if (road == u"window"_s)
            return home_ + u"/DefData.Lay"_s;
        if (road == u"image"_s)
            return home_ + u"/FORM/Form12.png"_s;
        const QString layOut = home_ + u"/CSV1/orders.DLF"_s;
        [&] {
            const Outcome listed = scenarioAs(Clerk, {u"list"_s, layOut});
            QVERIFY2(listed.status == 0, qPrintable(listed.errors));
        }();
        return layOut;
    }

    // The file at `path` as the member of the group puts it there (the member's own: 0660).
    void placeAsMember(const QString& path, const QByteArray& bytes) { QVERIFY(placedByMember(path, bytes)); }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() {
        checkClerksFilesKept();
        if (!secretLayOut_.isEmpty()) {
            QCOMPARE(readBytes(secretLayOut_), secretLayOutBytes());
            QCOMPARE(statOf(secretLayOut_).st_mode & 07777, mode_t(0600));
        }
    }

    void placedByAMember_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("placed");
        QTest::addColumn<QString>("cause");
        const QString link = u"シンボリックリンクです"_s;
        const QString fifo = u"通常のファイルではありません"_s;
        for (const QString& road : {u"batch"_s, u"window"_s, u"list"_s, u"image"_s}) {
            const QByteArray tag = road.toUtf8();
            QTest::newRow(tag + ", a link to the clerk's private file") << road << u"link"_s << link;
            QTest::newRow(tag + ", a FIFO") << road << u"fifo"_s << fifo;
        }
        QTest::newRow("image, PicFile.ini naming the clerk's picture")
            << u"image"_s << u"PicFile.ini"_s << u"PicFile.ini の指すファイルが FORM フォルダの外にあります"_s;
    }

    // A member of the group puts at the name a run opens (the "/F:" layout, DefData.Lay, a read setting's layout, the
    // blank form) a link to the clerk's private layout or picture, or a FIFO; or makes PicFile.ini name the clerk's
    // private picture: the clerk's run names the file and what stands there, reads nothing of the clerk's (no slip
    // printed through the private layout, no private picture as the form), and ends within seconds.
    void placedByAMember() {
        QFETCH(QString, road);
        QFETCH(QString, placed);
        QFETCH(QString, cause);
        sharedSampleHome();
        const QString name = nameOf(road);
        QString named = name;
        if (placed == u"PicFile.ini"_s) {
            named = secretPicture_;
            placeAsMember(home_ + u"/PicFile.ini"_s,
                          platform::text::toCp932(u"[伝票イメージ]\r\nFile12="_s + secretPicture_ + u"\r\n"_s));
        } else {
            const QString target = road == u"image"_s ? secretPicture_ : secretLayOut_;
            QCOMPARE(doneBy(SecondClerk,
                            [&] {
                                const QByteArray at = bytesOf(name);
                                ::unlink(at.constData());
                                if (placed == u"link"_s)
                                    return ::symlink(bytesOf(target).constData(), at.constData()) == 0 ? 'y' : 'n';
                                return ::mkfifo(at.constData(), 0660) == 0 ? 'y' : 'n';
                            }),
                     'y');
        }
        const Outcome run = runOf(road, name, false);
        QVERIFY2(run.status == (road == u"batch"_s ? 1 : 0), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(named) && run.errors.contains(cause), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        QVERIFY2(!run.errors.contains(u"%1 %2\n"_s.arg(QLatin1String(SkipMark)).arg(SecretSkipLines)),
                 qPrintable(run.errors));
        if (road == u"image"_s) {
            QVERIFY2(!run.errors.contains(u"%1 %2x%3"_s.arg(QLatin1String(FormMark)).arg(SecretWidth).arg(SecretHeight)),
                     qPrintable(run.errors));
        } else if (road != u"batch"_s) {
            // The layout of the last run is not written over what the start could not read.
            QVERIFY(placed == u"link"_s ? S_ISLNK(statOf(name).st_mode) : S_ISFIFO(statOf(name).st_mode));
        }
    }

    void exchangedWithAFifo_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("the batch run's layout") << u"batch"_s;
        QTest::newRow("the layout of the last run at the window's start") << u"window"_s;
        QTest::newRow("a read setting's layout at the window's start") << u"list"_s;
        QTest::newRow("the print image's blank form") << u"image"_s;
    }

    // A member exchanges the file at the name with a FIFO of theirs as fast as the kernel lets them, while the clerk's
    // runs one after another open the name a moment after they looked at it: no run is held up, each reads the file or
    // says what stood there (naming the file), and the runs meet the FIFO. Before each run the file and the FIFO stand
    // as they did at first (a window's end writes the layout of the last run over whatever it finds at its name).
    void exchangedWithAFifo() {
        QFETCH(QString, road);
        if (QStandardPaths::findExecutable(u"strace"_s).isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        sharedSampleHome();
        const QString name = nameOf(road);
        if (road == u"batch"_s || road == u"list"_s)
            writeBytes(name, readBytes(samples() + u"/e-format.DLF"_s));
        const QByteArray bytes = readBytes(name);
        QVERIFY(!bytes.isEmpty());
        const QString folder = QFileInfo(name).path();
        const QByteArray entry = bytesOf(QFileInfo(name).fileName());
        const QByteArray fifo = entry + ".fifo";
        const QString said = u"通常のファイルではありません"_s;
        int heldUp = 0;
        int met = 0;
        for (int i = 0; i < 12; ++i) {
            for (const QByteArray& at : {entry, fifo})
                ::unlink((bytesOf(folder) + '/' + at).constData());
            QCOMPARE(doneBy(Clerk,
                            [&] {
                                return makeFileOwn(name, bytes) && ::chmod(bytesOf(name).constData(), 0660) == 0 ? 'y'
                                                                                                                  : 'n';
                            }),
                     'y');
            QCOMPARE(doneBy(SecondClerk,
                            [&] {
                                return ::mkfifo((bytesOf(folder) + '/' + fifo).constData(), 0660) == 0 ? 'y' : 'n';
                            }),
                     'y');
            testsupport::SwapLoop loop(folder, entry, fifo, SecondClerkId, OfficeGroup);
            QVERIFY(loop.ok());
            loop.awaitNextSwap();
            const Outcome run = runOf(road, name, true);
            if (run.status == -1) {
                ++heldUp;
                break; // one is enough
            }
            QVERIFY2(run.status == 0 || (road == u"batch"_s && run.status == 1), qPrintable(run.errors));
            if (run.errors.contains(said)) {
                ++met;
                QVERIFY2(run.errors.contains(name), qPrintable(run.errors));
            } else {
                QVERIFY2(road != u"batch"_s || run.status == 0, qPrintable(run.errors));
            }
        }
        qInfo("the FIFO was met in %d runs, %d held up", met, heldUp);
        QCOMPARE(heldUp, 0);
        QVERIFY(met > 0);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) {
        QApplication app(argc, argv);
        return scenario(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    }
    QCoreApplication app(argc, argv);
    TestMemberLayoutsForms test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_member_layouts_forms.moc"

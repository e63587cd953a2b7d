// The clerk's window started on a shared program folder while a member of its group exchanges DATA with another folder
// of it (Data2, or a folder of the clerk's own): what the start says of a data set it could not read is said as a
// folder replaced, never as files to put back from a back-up, never as missing, damaged or of another version, and
// never with the code of a replaced folder as a system error; each folder keeps what it held. The window's start and
// close run in this executable, started again as the clerk with "--scenario"; what its boxes say is on standard error
// (the offscreen platform shows none).
#include "support/swap_loop.h"
#include "system/shared_machine.h"
#include "system/window_scenario.h"

#include <QApplication>
#include <QMap>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>

using namespace sharedmachine;
using windowscenario::StartedMark;

namespace {

// A member of the group who exchanges the program folder's DATA with another folder of it as the clerk's start reads
// the data set: away at the start's read of the partner file DenpyouCustomer1Info.VKT (the data set was found in place
// before), back at its read of the common settings file of the program folder (before the management file is opened).
// Where the member is quick enough, the start reads some of the data set's files and not the others, and then finds
// its data set in place. A child process run as that user, armed by the test before each start and disarmed after it.
class ExchangeWhileRead {
public:
    ExchangeWhileRead(const QString& home, const QByteArray& other, const User& user) {
        int orders[2];
        int answers[2];
        if (::pipe(orders) != 0 || ::pipe(answers) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(orders[1]);
            ::close(answers[0]);
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(user.group) != 0 || ::setuid(user.uid) != 0)
                ::_exit(126);
            ::_exit(serve(home, other, orders[0], answers[1]));
        }
        ::close(orders[0]);
        ::close(answers[1]);
        orders_ = orders[1];
        answers_ = answers[0];
        ok_ = pid_ > 0 && answer() == 'y';
    }
    ~ExchangeWhileRead() {
        if (orders_ >= 0)
            ::close(orders_);
        if (answers_ >= 0)
            ::close(answers_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ExchangeWhileRead(const ExchangeWhileRead&) = delete;
    ExchangeWhileRead& operator=(const ExchangeWhileRead&) = delete;

    // The member watches the two folders (its watches follow DATA's folder wherever it is renamed).
    bool ok() const { return ok_; }
    // Before a start: the member waits for its reads, once.
    bool arm() { return order('a'); }
    // After it: the member stops waiting, and puts DATA back where the start ended before its second read.
    bool disarm() { return order('d'); }

private:
    bool order(char what) { return ::write(orders_, &what, 1) == 1 && answer() == 'y'; }
    char answer() {
        char said = 0;
        return ::read(answers_, &said, 1) == 1 ? said : 0;
    }

    static int serve(const QString& home, const QByteArray& other, int orders, int answers) {
        const int folder = ::open(bytesOf(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int events = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        const int data = ::inotify_add_watch(events, bytesOf(home + u"/DATA"_s).constData(), IN_ACCESS);
        const int program = ::inotify_add_watch(events, bytesOf(home).constData(), IN_ACCESS);
        if (folder < 0 || events < 0 || data < 0 || program < 0)
            return 1;
        const auto exchange = [&] {
            return ::renameat2(folder, "DATA", folder, other.constData(), RENAME_EXCHANGE) == 0;
        };
        const auto say = [&](char what) { return ::write(answers, &what, 1) == 1; };
        bool armed = false;
        bool away = false;
        if (!say('y'))
            return 1;
        for (;;) {
            struct pollfd waits[] = {{orders, POLLIN, 0}, {events, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0)
                return 1;
            // Every read reported so far before the next order: none of a start is taken for the next one's.
            alignas(struct inotify_event) char buffer[4096];
            for (ssize_t got; (got = ::read(events, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                    at += ssize_t(sizeof(struct inotify_event) + event->len);
                    const QByteArray name = event->len > 0 ? QByteArray(event->name) : QByteArray();
                    if (armed && !away && event->wd == data && name == "DenpyouCustomer1Info.VKT") {
                        away = exchange();
                    } else if (armed && away && event->wd == program && name == "Common.VKT") {
                        armed = false;
                        away = !exchange();
                    }
                }
            }
            if (waits[0].revents & (POLLIN | POLLHUP)) {
                char order = 0;
                if (::read(orders, &order, 1) != 1)
                    return 0;
                armed = order == 'a';
                if (!armed && away)
                    away = !exchange();
                if (!say(away ? 'n' : 'y'))
                    return 1;
            }
        }
    }

    pid_t pid_ = -1;
    int orders_ = -1;
    int answers_ = -1;
    bool ok_ = false;
};

} // namespace

class TestSharedWindowStart : public QObject, protected SharedMachineCase {
    Q_OBJECT

    Outcome windowOf(const User& user) { return scenarioAs(user, {u"window"_s}); }

    // What the start said: no words that send the clerk to a back-up or call the data set missing, damaged or of
    // another version, and every line it said (a start that ends by itself says one) says that the folder was replaced.
    // Whether it said anything.
    bool checkSaidAsReplaced(const Outcome& run) {
        bool said = false;
        [&] {
            QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
            const QStringList refused{u"バックアップ"_s, u"見つかりません"_s, u"壊れています"_s,
                                      u"バージョン"_s,   u"Unknown error"_s,  u"100003"_s};
            for (const QString& words : refused)
                QVERIFY2(!run.errors.contains(words), qPrintable(run.errors));
            said = run.status == 1;
            QVERIFY2(said != run.errors.contains(QLatin1String(StartedMark)), qPrintable(run.errors));
            for (const QString& line : run.errors.split(u'\n', Qt::SkipEmptyParts)) {
                if (line == QLatin1String(StartedMark))
                    continue;
                said = true;
                QVERIFY2(line.contains(u"処理中にほかのフォルダと置き換えられました"_s), qPrintable(run.errors));
            }
        }();
        return said;
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void startedWhileExchanged_data() { addExchangedFolderRows(); }

    // Starts one after another while the member exchanges the folders, first as each start reads the data set, then in
    // a loop as fast as the kernel lets them: every start shows the window without a word or says that the folder was
    // replaced, and nothing else (the words of a damaged data set would send the clerk to a back-up that puts old files
    // over good ones); a start that read some of the data set's files and not the others goes on to its window, saying
    // so; each of the two folders holds what it held.
    void startedWhileExchanged() {
        QFETCH(QString, other);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        makeExchangedFolder(other);
        // Undisturbed, the window starts and closes without a word (its first start makes the common settings file).
        const Outcome quiet = windowOf(Clerk);
        QCOMPARE(quiet.status, 0);
        QCOMPARE(quiet.errors, QString::fromLatin1(StartedMark) + u'\n');
        const QMap<ino_t, QStringList> held = exchangedFoldersHeld(other);

        int readInPart = 0;
        {
            ExchangeWhileRead member(home_, bytesOf(other), SecondClerk);
            QVERIFY(member.ok());
            // Until a few starts went on to their window (how many do depends on how soon the member is scheduled).
            for (int i = 0; i < 24 && readInPart < 4; ++i) {
                QVERIFY(member.arm());
                const Outcome run = windowOf(Clerk);
                QVERIFY(member.disarm());
                const bool said = checkSaidAsReplaced(run);
                if (QTest::currentTestFailed())
                    return;
                // The start that went on to its window tells the clerk what to do instead.
                if (said && run.status == 0) {
                    ++readInPart;
                    QVERIFY2(run.errors.contains(u"プログラムを終了して起動し直してください"_s),
                             qPrintable(run.errors));
                }
            }
        }
        QVERIFY(readInPart > 0);

        int said = 0;
        {
            testsupport::SwapLoop loop(home_, "DATA", bytesOf(other), SecondClerkId, OfficeGroup);
            QVERIFY(loop.ok());
            for (int i = 0; i < 12; ++i) {
                loop.awaitNextSwap();
                said += checkSaidAsReplaced(windowOf(Clerk)) ? 1 : 0;
                if (QTest::currentTestFailed())
                    return;
            }
        }
        QVERIFY(said > 0);
        checkExchangedFoldersKept(held, other);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0 && std::strcmp(argv[2], "window") == 0) {
        QApplication app(argc, argv);
        return windowscenario::startAndClose();
    }
    QCoreApplication app(argc, argv);
    TestSharedWindowStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_window_start.moc"

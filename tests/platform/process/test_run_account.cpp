// The account an unattended run keeps for its starter, which the night's helper reads to tell what printed: the
// descriptor the run is given (taken once, only one open for writing above standard error, never handed on), each fact
// as the line its form gives, in the order the facts came, every line on its way at once (a run killed half way leaves
// every line of what it did before), whole lines from two threads, an account that could not be written said as such,
// and the reader's side: what it takes, what it refuses, a last line cut short left out. Each run side in a process of
// its own, as the program runs it.
#include "platform/process/run_account.h"
#include "support/self_child.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace process = platform::process;

using namespace Qt::StringLiterals;

namespace {

// The descriptor number the child takes its account at.
constexpr int AccountFd = 9;

void say(const QByteArray& line) {
    const QByteArray bytes = line + '\n';
    [[maybe_unused]] const ssize_t wrote = ::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

const char* takenWord(process::AccountTaken taken) {
    switch (taken) {
    case process::AccountTaken::NotAsked:
        return "not-asked";
    case process::AccountTaken::Taken:
        return "taken";
    case process::AccountTaken::Refused:
        return "refused";
    }
    return "?";
}

const QString FileA = u"/data/a.csv"_s;
const QString FileB = u"/data/伝票\nb.csv"_s;
const QString FileC = u"/data/c.csv"_s;

// The facts of a short run over three files, and the account they make.
void writeFacts() {
    process::accountCounted(FileA, 3);
    process::accountSlip(FileA, 1, process::SlipFate::Printing, u"0001"_s);
    process::accountSlip(FileA, 1, process::SlipFate::Printed, u"0001"_s);
    process::accountSlip(FileA, 2, process::SlipFate::Printing, u"0002"_s);
    const process::AccountSoFar soFar = process::accountSoFar();
    say("so-far " + QByteArray::number(soFar.printed) + ' ' + soFar.file.toUtf8() + ' ' +
        QByteArray::number(soFar.printing) + ' ' + soFar.number.toUtf8());
    process::accountSlip(FileA, 2, process::SlipFate::Refused, u"0002"_s);
    process::accountSlip(FileA, 3, process::SlipFate::Cut, u"0003"_s);
    process::accountCounted(FileB, 2);
    process::accountSlip(FileB, 1, process::SlipFate::NotPrinted, u"X\r1"_s);
    process::accountSlip(FileB, 2, process::SlipFate::Printing, u"X2"_s);
    process::accountSlip(FileB, 2, process::SlipFate::MayHavePrinted, u"X2"_s);
    process::accountUnread(FileA, 4, process::UnreadCause::Stopped, true);
    process::accountRecordRefused(FileA, true, 12);
    process::accountFileRefused(FileC);
    process::accountRecordRefused(FileC, false, 3);
    process::accountNotDone("links-left-out");
    process::accountNotDone("stopped", 15);
    process::accountEnd(3);
}

const QByteArray FactsAccount = "quillory-account 1\n"
                                "file /data/a.csv\n"
                                "counted 3\n"
                                "slip 1 printing 0001\n"
                                "slip 1 printed 0001\n"
                                "slip 2 printing 0002\n"
                                "slip 2 refused 0002\n"
                                "slip 3 cut 0003\n"
                                "file /data/伝票 b.csv\n"
                                "counted 2\n"
                                "slip 1 not-printed X 1\n"
                                "slip 2 printing X2\n"
                                "slip 2 may-have-printed X2\n"
                                "file /data/a.csv\n"
                                "unread 4 stopped open\n"
                                "record line 12\n"
                                "file /data/c.csv\n"
                                "refused\n"
                                "record record 3\n"
                                "not-done links-left-out\n"
                                "not-done stopped 15\n"
                                "end 3\n";

// The lines a run writes before the test kills it: a slip printed, the next on its way to the printer.
const QByteArray KilledAccount = "quillory-account 1\n"
                                 "file /data/a.csv\n"
                                 "counted 3\n"
                                 "slip 1 printing 0001\n"
                                 "slip 1 printed 0001\n"
                                 "slip 2 printing 0002\n";

constexpr int SlipsOfEachThread = 400;

int childMain(const QByteArray& scenario) {
    const process::AccountTaken taken = process::takeAccount();
    if (scenario == "take") {
        const int flags = ::fcntl(AccountFd, F_GETFD);
        say(QByteArray(takenWord(taken)) + ' ' +
            (qEnvironmentVariableIsSet(process::AccountVariable) ? "set" : "unset") + ' ' +
            (flags < 0              ? "closed"
             : (flags & FD_CLOEXEC) ? "close-on-exec"
                                    : "inherited") +
            " [" + process::accountVariableValue().toUtf8() + ']');
        return 0;
    }
    if (taken != process::AccountTaken::Taken) {
        say(QByteArray("not taken: ") + takenWord(taken));
        return 1;
    }
    if (scenario == "facts") {
        writeFacts();
        say(process::accountWhole() ? "whole" : "not whole");
        return 0;
    }
    if (scenario == "killed") {
        process::accountCounted(FileA, 3);
        process::accountSlip(FileA, 1, process::SlipFate::Printing, u"0001"_s);
        process::accountSlip(FileA, 1, process::SlipFate::Printed, u"0001"_s);
        process::accountSlip(FileA, 2, process::SlipFate::Printing, u"0002"_s);
        say("written");
        for (;;)
            ::pause();
    }
    if (scenario == "threads") {
        // The stop thread writes its lines while the run's own thread writes its: each fact stays under its file.
        const auto slips = [](const QString& file, char letter) {
            for (qint32 n = 1; n <= SlipsOfEachThread; ++n)
                process::accountSlip(file, n, process::SlipFate::Printed, QChar(letter) + QString::number(n));
        };
        std::thread a(slips, FileA, 'a');
        std::thread c(slips, FileC, 'c');
        a.join();
        c.join();
        process::accountEnd(0);
        say(process::accountWhole() ? "whole" : "not whole");
        return 0;
    }
    if (scenario == "unwritable") {
        process::accountCounted(FileA, 1);
        process::accountSlip(FileA, 1, process::SlipFate::Printed, u"0001"_s);
        say(process::accountWhole() ? "whole" : "not whole");
        return 0;
    }
    return 2;
}

} // namespace

class TestRunAccount : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString accountPath() const { return dir_.filePath(u"account"_s); }

    // A file for the account, open as the starter opens it (for writing; also for reading where asked).
    int openAccount(int flags = O_WRONLY) const {
        return ::open(QFile::encodeName(accountPath()).constData(), flags | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }

    QByteArray accountBytes() const {
        QFile file(accountPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unread>");
    }

    // The child's run with its account at AccountFd: its lines on standard output, and its exit status.
    static QByteArray run(const QByteArray& scenario, int accountFd, int* exitStatus, QList<int> ignored = {}) {
        selfchild::Start start{scenario, {}, std::move(ignored), {"QUILLORY_ACCOUNT_FD=9"}};
        if (accountFd >= 0)
            start.fds.append({accountFd, AccountFd});
        selfchild::Child child(start);
        if (!child.started())
            return "<not started>";
        QByteArray out;
        const int status = child.wait(&out);
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // What the variable names, what stands at that number, and what the run makes of it: the account taken (its form
    // line written, the descriptor closed on exec), or refused, or none asked; the variable is gone from the run's
    // environment either way, and its text kept for the line that says it was refused.
    void takeAccount_data() {
        QTest::addColumn<QByteArray>("variable"); // null: not set
        QTest::addColumn<int>("open");            // how the descriptor at 9 is open: -1 not at all
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QByteArray>("account");
        const QByteArray form = "quillory-account 1\n";
        QTest::newRow("none asked") << QByteArray() << O_WRONLY << QByteArray("not-asked unset inherited []")
                                    << QByteArray();
        QTest::newRow("open for writing")
            << QByteArray("9") << O_WRONLY << QByteArray("taken unset close-on-exec [9]") << form;
        QTest::newRow("open for reading and writing")
            << QByteArray("9") << O_RDWR << QByteArray("taken unset close-on-exec [9]") << form;
        QTest::newRow("open for reading only")
            << QByteArray("9") << O_RDONLY << QByteArray("refused unset inherited [9]") << QByteArray();
        QTest::newRow("not open") << QByteArray("9") << -1 << QByteArray("refused unset closed [9]") << QByteArray();
        QTest::newRow("standard error") << QByteArray("2") << O_WRONLY << QByteArray("refused unset inherited [2]")
                                        << QByteArray();
        QTest::newRow("a leading zero") << QByteArray("09") << O_WRONLY << QByteArray("refused unset inherited [09]")
                                        << QByteArray();
        QTest::newRow("a sign") << QByteArray("+9") << O_WRONLY << QByteArray("refused unset inherited [+9]")
                                << QByteArray();
        QTest::newRow("letters after it")
            << QByteArray("9x") << O_WRONLY << QByteArray("refused unset inherited [9x]") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << O_WRONLY << QByteArray("refused unset inherited []")
                               << QByteArray();
    }
    void takeAccount() {
        QFETCH(QByteArray, variable);
        QFETCH(int, open);
        QFETCH(QByteArray, said);
        QFETCH(QByteArray, account);
        const int fd = openAccount(open < 0 ? O_WRONLY : open);
        QVERIFY(fd >= 0);
        selfchild::Start start{"take", {}, {}, {}};
        if (!variable.isNull())
            start.environment << "QUILLORY_ACCOUNT_FD=" + variable;
        if (open >= 0)
            start.fds.append({fd, AccountFd});
        QByteArray out;
        int status = -1;
        {
            selfchild::Child child(start);
            QVERIFY(child.started());
            status = child.wait(&out);
        }
        ::close(fd);
        QCOMPARE(status, 0);
        QCOMPARE(out, said + '\n');
        QCOMPARE(accountBytes(), account);
    }

    // Each fact a line as its form gives it, in the order they came; a file's line before the first fact of each file
    // and again where the facts come back to it; a name's line breaks turned to blanks. The account so far names the
    // slip on its way to the printer. The reader finds every fact under its file.
    void factsAsLines() {
        const int fd = openAccount();
        QVERIFY(fd >= 0);
        int status = -1;
        const QByteArray out = run("facts", fd, &status);
        ::close(fd);
        QCOMPARE(status, 0);
        QCOMPARE(out, QByteArray("so-far 1 /data/a.csv 2 0002\nwhole\n"));
        QCOMPARE(accountBytes(), FactsAccount);

        const std::optional<process::Account> account = process::readAccount(FactsAccount);
        QVERIFY(account);
        QVERIFY(account->ended);
        QCOMPARE(account->status, 3);
        QCOMPARE(account->files.size(), 4);
        const process::AccountedFile& a = account->files[0];
        QCOMPARE(a.path, FileA);
        QCOMPARE(a.counted, 3);
        QCOMPARE(a.slips.size(), 3);
        QCOMPARE(a.slips[0].fate, process::SlipFate::Printed);
        QCOMPARE(a.slips[1].fate, process::SlipFate::Refused);
        QCOMPARE(a.slips[2].fate, process::SlipFate::Cut);
        QCOMPARE(a.slips[2].number, u"0003"_s);
        QCOMPARE(account->files[1].path, u"/data/伝票 b.csv"_s);
        QCOMPARE(account->files[1].slips.size(), 2);
        QCOMPARE(account->files[1].slips[0].fate, process::SlipFate::NotPrinted);
        QCOMPARE(account->files[1].slips[0].number, u"X 1"_s);
        QCOMPARE(account->files[1].slips[1].fate, process::SlipFate::MayHavePrinted);
        const process::AccountedFile& again = account->files[2];
        QCOMPARE(again.path, FileA);
        QCOMPARE(again.unreadFrom, 4);
        QCOMPARE(again.unreadCause, process::UnreadCause::Stopped);
        QVERIFY(again.unreadOpen);
        QCOMPARE(again.records, (QList<std::pair<bool, qint64>>{{true, 12}}));
        QVERIFY(account->files[3].refused);
        QCOMPARE(account->files[3].records, (QList<std::pair<bool, qint64>>{{false, 3}}));
        QCOMPARE(account->notDone,
                 (QList<std::pair<QByteArray, int>>{{QByteArray("links-left-out"), -1}, {QByteArray("stopped"), 15}}));
    }

    // A run killed where it stands (as the night's cut, or the system's kill) leaves every line of what it did: each
    // is on its way to the file as the fact happens, never kept back in the run.
    void killedRunLeavesEveryLine() {
        const int fd = openAccount();
        QVERIFY(fd >= 0);
        selfchild::Child child(selfchild::Start{"killed", {{fd, AccountFd}}, {}, {"QUILLORY_ACCOUNT_FD=9"}});
        ::close(fd);
        QVERIFY(child.started());
        QCOMPARE(child.line(), QByteArray("written"));
        QCOMPARE(::kill(child.pid(), SIGKILL), 0);
        const int status = child.wait();
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(accountBytes(), KilledAccount);
        const std::optional<process::Account> account = process::readAccount(accountBytes());
        QVERIFY(account);
        QVERIFY(!account->ended);
        QCOMPARE(account->files.size(), 1);
        QCOMPARE(account->files[0].slips.size(), 2);
        QCOMPARE(account->files[0].slips[0].fate, process::SlipFate::Printed);
        QCOMPARE(account->files[0].slips[1].fate, process::SlipFate::Printing);
    }

    // Two threads writing facts of two files at once: every line whole, every fact under its own file's line.
    void twoThreadsKeepLinesWhole() {
        const int fd = openAccount();
        QVERIFY(fd >= 0);
        int status = -1;
        const QByteArray out = run("threads", fd, &status);
        ::close(fd);
        QCOMPARE(status, 0);
        QCOMPARE(out, QByteArray("whole\n"));
        const std::optional<process::Account> account = process::readAccount(accountBytes());
        QVERIFY(account);
        QVERIFY(account->ended);
        QHash<QString, qsizetype> slips;
        for (const process::AccountedFile& file : account->files) {
            const QChar letter = file.path == FileA ? u'a' : u'c';
            for (const process::AccountedSlip& slip : file.slips) {
                QCOMPARE(slip.number, letter + QString::number(slip.slip));
                ++slips[file.path];
            }
        }
        QCOMPARE(slips.value(FileA), qsizetype(SlipsOfEachThread));
        QCOMPARE(slips.value(FileC), qsizetype(SlipsOfEachThread));
    }

    // An account whose lines cannot be written (its reader gone, its disk full) is no account the starter can judge
    // by: the run learns it, to say so and to end with a failure.
    void unwritableAccountIsSaid_data() {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("its reader gone") << true;
        QTest::newRow("its disk full") << false;
    }
    void unwritableAccountIsSaid() {
        QFETCH(bool, pipe);
        int fd = -1;
        if (pipe) {
            int ends[2];
            QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
            ::close(ends[0]);
            fd = ends[1];
        } else {
            fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                QSKIP("no /dev/full on this machine");
        }
        int status = -1;
        const QByteArray out = run("unwritable", fd, &status, {SIGPIPE});
        ::close(fd);
        QCOMPARE(status, 0);
        QCOMPARE(out, QByteArray("not whole\n"));
    }

    // What the reader takes and what it refuses: an account of another form, a line of no known shape, a fact before
    // any file, numbers out of range, anything after the end. A last line without its line end was cut short by the
    // run's end and is left out.
    void readAccount_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("slips"); // of the last file
        QTest::addColumn<bool>("ended");
        const QByteArray head = "quillory-account 1\n";
        QTest::newRow("an account of the form") << FactsAccount << true << 0 << true;
        QTest::newRow("a last line cut short") << head + "file a\nslip 1 printed 1\nslip 2 pri" << true << 1 << false;
        QTest::newRow("only the form line") << head << true << 0 << false;
        QTest::newRow("nothing") << QByteArray() << false << 0 << false;
        QTest::newRow("another form") << QByteArray("quillory-account 2\nend 0\n") << false << 0 << false;
        QTest::newRow("a fact before any file") << head + "slip 1 printed 1\n" << false << 0 << false;
        QTest::newRow("a line of no known shape") << head + "file a\nprinted 1\n" << false << 0 << false;
        QTest::newRow("slip 0") << head + "file a\nslip 0 printed 1\n" << false << 0 << false;
        QTest::newRow("an unknown fate") << head + "file a\nslip 1 burnt 1\n" << false << 0 << false;
        QTest::newRow("a status past 255") << head + "end 256\n" << false << 0 << false;
        QTest::newRow("a signal past 255") << head + "not-done stopped 300\n" << false << 0 << false;
        QTest::newRow("a sign in a count") << head + "file a\ncounted +3\n" << false << 0 << false;
        QTest::newRow("unread closed") << head + "file a\nunread 2 failed closed\n" << false << 0 << false;
        QTest::newRow("a line after the end") << head + "end 0\nnot-done failed\n" << false << 0 << false;
        QTest::newRow("a slip's later fate") << head + "file a\nslip 1 printing 1\nslip 1 printed 1\n"
                                             << true << 1 << false;
    }
    void readAccount() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QFETCH(int, slips);
        QFETCH(bool, ended);
        const std::optional<process::Account> account = process::readAccount(bytes);
        QCOMPARE(bool(account), read);
        if (!account)
            return;
        QCOMPARE(account->ended, ended);
        QCOMPARE(account->files.isEmpty() ? 0 : int(account->files.last().slips.size()), slips);
        if (!account->files.isEmpty() && !account->files.last().slips.isEmpty())
            QCOMPARE(account->files.last().slips.last().fate, process::SlipFate::Printed);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "child")
        return childMain(QByteArray(argv[2]));
    TestRunAccount test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_run_account.moc"

#include "nightly/night_hold.h"

#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/fd.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/system_fault.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace nightly {

namespace {

using platform::fs::FileHandle;

constexpr char LockName[] = ".quillory-nightly.lock";
constexpr int NotRun = 2;
// Far more than any crontab holds: a file larger than this is no crontab that cron would read.
constexpr qint64 LargestCrontab = qint64(1) << 20;

void say(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    (void)platform::fs::writeAll(STDERR_FILENO, bytes.constData(), bytes.size());
}

// A character that may continue a command's name or a path: what follows "quillory-nightly" in quillory-nightly.log,
// quillory-nightly-helper or quillory-nightly/done.
bool continuesName(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == '/';
}

// A user whose crontab runs the night, and the process that holds the user's lock.
struct Clerk {
    QByteArray name;
    uid_t uid = 0;
    gid_t group = 0;
    QByteArray lock; // the home's .quillory-nightly.lock
    pid_t holder = -1;
    int report = -1; // what the holder says, one Report each
    int go = -1;     // a byte: take the lock; closed: let it go
    bool held = false;
    bool waitingSaid = false;
};

// What a holder says of the clerk's lock, with an errno where it failed.
enum class Step : char {
    Open = 'o',    // open as the clerk, a regular file: waiting for the word to take it
    Waiting = 'w', // another holds it (a night that prints, a back-up): waiting for it
    Held = 'h',    // held until the word to let go
    Failed = 'f',  // the errno says why
    Link = 'l',    // a symbolic link stands at its name
    Fifo = 'p',    // a FIFO
    Folder = 'd',  // a folder
    Socket = 's',  // a socket
    Device = 'c',  // a device
};
struct Report {
    Step step = Step::Failed;
    int error = 0;
};

void tell(int fd, Step step, int error = 0) {
    char bytes[1 + sizeof(int)];
    bytes[0] = char(step);
    std::memcpy(bytes + 1, &error, sizeof(int));
    (void)platform::fs::writeAll(fd, bytes, sizeof bytes);
}

Step kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return Step::Link;
    if (S_ISFIFO(mode))
        return Step::Fifo;
    if (S_ISDIR(mode))
        return Step::Folder;
    if (S_ISSOCK(mode))
        return Step::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Step::Device;
    return Step::Open;
}

// The holder, in the child: becomes the clerk, with no terminal and nothing of the superuser's open, and holds the
// clerk's lock as the clerk's own night would take it. It says each step on `report` and takes its words on `go`.
[[noreturn]] void holdAsClerk(const Clerk& clerk, int report, int go, pid_t parent) {
    const int told = ::fcntl(report, F_DUPFD, 10);
    const int word = ::fcntl(go, F_DUPFD, 10);
    if (told < 0 || word < 0 || ::dup2(told, 3) != 3 || ::dup2(word, 4) != 4)
        ::_exit(1);
    report = 3;
    go = 4;
    // A session of its own: no terminal that a process of the clerk's could reach through it. Its standard streams
    // are nothing of the superuser's.
    const int null = ::open("/dev/null", O_RDWR);
    if (::setsid() < 0 || null < 0 || ::dup2(null, 0) != 0 || ::dup2(null, 1) != 1 || ::dup2(null, 2) != 2 ||
        ::close_range(5, ~0U, 0) != 0 || ::chdir("/") != 0) {
        tell(report, Step::Failed, errno);
        ::_exit(1);
    }
    ::umask(077);
    if (::initgroups(clerk.name.constData(), clerk.group) != 0 || ::setgid(clerk.group) != 0 ||
        ::setuid(clerk.uid) != 0) {
        tell(report, Step::Failed, errno);
        ::_exit(1);
    }
    if (::getuid() != clerk.uid || ::geteuid() != clerk.uid || ::getgid() != clerk.group ||
        ::getegid() != clerk.group || (clerk.uid != 0 && ::setuid(0) == 0)) {
        tell(report, Step::Failed, EPERM);
        ::_exit(1);
    }
    // Nothing of the clerk's may look into it, and it goes with the hold however the hold ends.
    if (::prctl(PR_SET_DUMPABLE, 0) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(1);

    // As the night's flock opens it, but never through a link and never waiting for a FIFO's writer.
    const int fd =
        ::open(clerk.lock.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0) {
        const int error = errno;
        if (::lstat(clerk.lock.constData(), &st) == 0 && kindOf(st.st_mode) != Step::Open)
            tell(report, kindOf(st.st_mode));
        else
            tell(report, Step::Failed, error);
        ::_exit(1);
    }
    if (::fstat(fd, &st) != 0) {
        tell(report, Step::Failed, errno);
        ::_exit(1);
    }
    if (!S_ISREG(st.st_mode)) {
        const Step kind = kindOf(st.st_mode);
        tell(report, kind == Step::Open ? Step::Failed : kind, platform::fs::NotRegularFile);
        ::_exit(1);
    }
    tell(report, Step::Open);
    char byte;
    ssize_t n;
    while ((n = ::read(go, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1)
        ::_exit(0);
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0 && errno == EWOULDBLOCK) {
        tell(report, Step::Waiting);
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
    }
    if (locked != 0) {
        tell(report, Step::Failed, errno);
        ::_exit(1);
    }
    tell(report, Step::Held);
    while ((n = ::read(go, &byte, 1)) != 0 && (n > 0 || errno == EINTR)) {
    }
    ::_exit(0);
}

// The clerks' holders: each lock let go, and every holder ended, when this goes.
class Holders {
public:
    Holders() = default;
    Holders(const Holders&) = delete;
    Holders& operator=(const Holders&) = delete;
    ~Holders() { letGo(); }

    std::vector<Clerk> clerks;

    // Starts the holder of `clerk`; the errno where it could not.
    int start(Clerk& clerk) {
        int reports[2];
        int words[2];
        if (::pipe2(reports, O_CLOEXEC) != 0)
            return errno;
        if (::pipe2(words, O_CLOEXEC) != 0) {
            const int error = errno;
            ::close(reports[0]);
            ::close(reports[1]);
            return error;
        }
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0)
            holdAsClerk(clerk, reports[1], words[0], parent);
        const int error = errno;
        ::close(reports[1]);
        ::close(words[0]);
        clerk.report = reports[0];
        clerk.go = words[1];
        clerk.holder = pid;
        return pid < 0 ? error : 0;
    }

    // Every lock let go: the holders' words closed, and each holder ended (one waiting for a night that prints too).
    void letGo() {
        for (Clerk& clerk : clerks) {
            if (clerk.go >= 0)
                ::close(clerk.go);
            clerk.go = -1;
            if (clerk.holder > 0) {
                ::kill(clerk.holder, SIGKILL);
                while (::waitpid(clerk.holder, nullptr, 0) < 0 && errno == EINTR) {
                }
            }
            clerk.holder = -1;
            if (clerk.report >= 0)
                ::close(clerk.report);
            clerk.report = -1;
        }
    }
};

// The next report of the clerk's holder; a failure with no errno where it ended without one.
Report nextReport(const Clerk& clerk) {
    char bytes[1 + sizeof(int)];
    qsizetype got = 0;
    while (got < qsizetype(sizeof bytes)) {
        const ssize_t n = ::read(clerk.report, bytes + got, sizeof bytes - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Report{Step::Failed, 0};
        got += n;
    }
    Report report{Step(bytes[0]), 0};
    std::memcpy(&report.error, bytes + 1, sizeof(int));
    return report;
}

QString userOf(const Clerk& clerk) {
    return shownName(clerk.name);
}

// Says why the clerk's night cannot be held, as the holder reported it.
void sayRefused(const Clerk& clerk, const Report& report) {
    const QString lock = shownName(clerk.lock);
    static constexpr std::pair<Step, const char*> Kinds[] = {{Step::Link, "kind-link"},
                                                             {Step::Fifo, "kind-fifo"},
                                                             {Step::Folder, "kind-folder"},
                                                             {Step::Socket, "kind-socket"},
                                                             {Step::Device, "kind-device"}};
    const char* kind = nullptr;
    for (const auto& [step, key] : Kinds) {
        if (step == report.step)
            kind = key;
    }
    if (kind)
        say(nightText("hold-lock-kind", {userOf(clerk), lock, nightText(kind)}));
    else if (report.error != 0)
        say(nightText("hold-lock-unheld", {userOf(clerk), lock, platform::fs::systemFaultText(report.error)}));
    else
        say(nightText("hold-holder-ended", {userOf(clerk), lock}));
}

// The users whose crontab in `folder` runs the night, by their crontab's name (cron's own rule: a regular file named by
// its user, none whose name begins with a dot, and a user of the system's accounts). False where the hold is not to
// run (said).
bool nightsOfCrontabs(const QByteArray& folder, std::vector<Clerk>& clerks) {
    const FileHandle spool(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<platform::fs::RawEntry> entries;
    if (spool.get() < 0 && errno == ENOENT) {
        say(nightText("hold-no-crontabs", {shownName(folder)}));
        return true;
    }
    if (spool.get() < 0 || !platform::fs::listOpenFolder(spool.get(), entries)) {
        say(nightText("hold-crontabs-unread", {shownName(folder), platform::fs::systemFaultText(errno)}));
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const platform::fs::RawEntry& a, const platform::fs::RawEntry& b) { return a.name < b.name; });
    bool unlocked = false;
    for (const platform::fs::RawEntry& entry : entries) {
        struct stat st;
        if (entry.name.startsWith('.') ||
            ::fstatat(spool.get(), entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QByteArray path = folder + '/' + entry.name;
        const FileHandle file(
            ::openat(spool.get(), entry.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        int error = file.get() < 0                  ? errno
                    : ::fstat(file.get(), &st) != 0 ? errno
                    : !S_ISREG(st.st_mode)          ? platform::fs::NotRegularFile
                                                    : 0;
        if (error == 0) {
            const platform::fs::Result<QByteArray> text =
                platform::fs::readToEnd(file.get(), platform::fs::decodeName(path), st.st_size, LargestCrontab);
            if (text) {
                NightLine night;
                for (const QByteArray& line : text.value().split('\n')) {
                    const NightLine of = nightLineOf(line);
                    night.runsNight = night.runsNight || of.runsNight;
                    if (of.runsNight && !of.locked) {
                        say(nightText("hold-unlocked", {shownName(entry.name), shownName(path), shownName(line)}));
                        unlocked = true;
                    }
                }
                const struct passwd* account = night.runsNight ? ::getpwnam(entry.name.constData()) : nullptr;
                if (account) {
                    Clerk clerk;
                    clerk.name = entry.name;
                    clerk.uid = account->pw_uid;
                    clerk.group = account->pw_gid;
                    clerk.lock = QByteArray(account->pw_dir) + '/' + LockName;
                    clerks.push_back(clerk);
                }
                continue;
            }
            error = text.fault().error;
        }
        say(nightText("hold-crontab-unread",
                      {shownName(entry.name), shownName(path), platform::fs::systemFaultText(error)}));
        return false;
    }
    return !unlocked;
}

QString shownCommand(const QList<QByteArray>& command) {
    QStringList words;
    for (const QByteArray& word : command)
        words << shownName(word);
    return words.join(u' ');
}

// Runs the command as this process's user and waits for it: its exit status, or 128 and the signal's number. An
// interrupt from the terminal goes to the command, as system() lets it, not to the hold, which lets go only once the
// command has ended.
int run(const QList<QByteArray>& command) {
    std::vector<char*> argv;
    for (const QByteArray& word : command)
        argv.push_back(const_cast<char*>(word.constData()));
    argv.push_back(nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction interrupt {};
    struct sigaction quit {};
    ::sigaction(SIGINT, &ignore, &interrupt);
    ::sigaction(SIGQUIT, &ignore, &quit);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::sigaction(SIGINT, &interrupt, nullptr);
        ::sigaction(SIGQUIT, &quit, nullptr);
        ::execvp(argv[0], argv.data());
        say(nightText("hold-unrun", {shownCommand(command), platform::fs::systemFaultText(errno)}));
        ::_exit(127);
    }
    int status = 0;
    int waited = pid;
    if (pid < 0)
        say(nightText("hold-unrun", {shownCommand(command), platform::fs::systemFaultText(errno)}));
    else
        while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGQUIT, &quit, nullptr);
    if (pid < 0 || waited < 0)
        return 127;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

QByteArray crontabsFolder() {
    const QByteArray set = qgetenv("CRONTABS");
    return set.isEmpty() ? QByteArrayLiteral("/var/spool/cron/crontabs") : set;
}

NightLine nightLineOf(QByteArrayView line) {
    qsizetype at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    const QByteArrayView job = line.sliced(at);
    if (job.isEmpty() || job.front() == '#')
        return {};
    // A setting (MAILTO=clerk, QUEUE=office), which runs nothing.
    qsizetype name = 0;
    while (name < job.size() && continuesName(job[name]) && job[name] != '.' && job[name] != '-' && job[name] != '/')
        ++name;
    qsizetype equals = name;
    while (equals < job.size() && (job[equals] == ' ' || job[equals] == '\t'))
        ++equals;
    if (name > 0 && equals < job.size() && job[equals] == '=')
        return {};
    static constexpr QByteArrayView Command("quillory-nightly");
    NightLine night;
    for (qsizetype found = job.indexOf(Command); found >= 0; found = job.indexOf(Command, found + 1)) {
        const qsizetype after = found + Command.size();
        const bool starts = found == 0 || !continuesName(job[found - 1]) || job[found - 1] == '/';
        if (starts && (after == job.size() || !continuesName(job[after])))
            night.runsNight = true;
    }
    night.locked = night.runsNight && job.contains(QByteArrayView(LockName));
    return night;
}

int holdNightsFor(const QList<QByteArray>& command) {
    if (command.isEmpty()) {
        say(nightText("hold-no-command"));
        return NotRun;
    }
    if (::geteuid() != 0) {
        say(nightText("hold-not-root"));
        return NotRun;
    }
    Holders holders;
    if (!nightsOfCrontabs(crontabsFolder(), holders.clerks))
        return NotRun;
    for (Clerk& clerk : holders.clerks) {
        if (!clerk.lock.startsWith('/')) {
            sayRefused(clerk, Report{Step::Failed, ENOENT});
            return NotRun;
        }
        if (const int error = holders.start(clerk); error != 0) {
            say(nightText("hold-unstarted", {userOf(clerk), platform::fs::systemFaultText(error)}));
            return NotRun;
        }
    }
    // Each lock looked at as its clerk before any is taken.
    bool refused = false;
    for (const Clerk& clerk : holders.clerks) {
        const Report report = nextReport(clerk);
        if (report.step != Step::Open) {
            sayRefused(clerk, report);
            refused = true;
        }
    }
    if (refused)
        return NotRun;
    for (const Clerk& clerk : holders.clerks) {
        if (!platform::fs::writeAll(clerk.go, "h", 1)) {
            sayRefused(clerk, Report{Step::Failed, 0});
            return NotRun;
        }
    }
    // Each held, or the night it waits for named.
    for (;;) {
        std::vector<pollfd> waits;
        std::vector<Clerk*> of;
        for (Clerk& clerk : holders.clerks) {
            if (!clerk.held) {
                waits.push_back(pollfd{clerk.report, POLLIN, 0});
                of.push_back(&clerk);
            }
        }
        if (waits.empty())
            break;
        if (::poll(waits.data(), nfds_t(waits.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            say(nightText("hold-holder-ended", {userOf(*of.front()), shownName(of.front()->lock)}));
            return NotRun;
        }
        for (size_t i = 0; i < waits.size(); ++i) {
            if (waits[i].revents == 0)
                continue;
            Clerk& clerk = *of[i];
            const Report report = nextReport(clerk);
            if (report.step == Step::Held) {
                clerk.held = true;
            } else if (report.step == Step::Waiting && !clerk.waitingSaid) {
                say(nightText("hold-waiting", {userOf(clerk), shownName(clerk.lock)}));
                clerk.waitingSaid = true;
            } else {
                sayRefused(clerk, report);
                return NotRun;
            }
        }
    }
    const QString shown = shownCommand(command);
    if (holders.clerks.empty()) {
        say(nightText("hold-none", {shownName(crontabsFolder()), shown}));
    } else {
        QStringList users;
        for (const Clerk& clerk : holders.clerks)
            users << userOf(clerk);
        say(nightText("hold-held", {users.join(QStringLiteral("、")), shown}));
    }
    const int status = run(command);
    holders.letGo();
    say(nightText("hold-released", {shown, QString::number(status)}));
    return status;
}

} // namespace nightly

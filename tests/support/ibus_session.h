#pragma once

// A Japanese input method of one test run: a D-Bus session bus and an ibus daemon of the test's own on the test's
// X server, with the anthy engine chosen, and the environment that makes the test's Qt application an ibus client.
// Start it after the X server (DISPLAY set) and before the QApplication is made. Everything it starts ends with
// it, and with the test when the test dies. Its folders (configuration, cache, home) are a temporary folder of its
// own, so nothing of the machine's own input method settings is read or written.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class IbusSession {
public:
    IbusSession() = default;
    IbusSession(const IbusSession&) = delete;
    IbusSession& operator=(const IbusSession&) = delete;
    ~IbusSession() {
        // The daemon first: its engine and helpers end when its bus goes; then the session bus.
        stop(ibus_);
        stop(dbus_);
        reapOrphans();
    }

    // Starts the session bus and the daemon with the engine `engine` as the one every input context uses, and sets
    // this process up as a client (QT_IM_MODULE=ibus and the daemon's address). An empty text when it runs, else what
    // failed.
    QString start(const QString& engine = QStringLiteral("anthy")) {
        if (!home_.isValid())
            return QStringLiteral("no temporary folder");
        const QString config = home_.filePath(QStringLiteral("config"));
        const QString cache = home_.filePath(QStringLiteral("cache"));
        const QString runtime = home_.filePath(QStringLiteral("runtime"));
        for (const QString& folder : {config, cache, runtime}) {
            if (!QDir().mkpath(folder))
                return QStringLiteral("cannot make ") + folder;
        }
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The daemon's helpers outlive it by a moment: orphaned, they come to this process, which waits for them,
        // instead of staying behind as zombies of a parent that does not reap.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The engine is a Python program of the system's Python (python3-gi): a Python of the user's own earlier on
        // the path lacks its modules.
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:") + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The engines' settings are their defaults, kept in memory: no settings service, nothing of the machine's.
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("IBUS_ADDRESS"));

        // A session bus of its own: the daemon registers there, and finds no other session's.
        dbus_.setProcessEnvironment(env);
        dbus_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        dbus_.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!dbus_.waitForStarted(WaitMs))
            return QStringLiteral("dbus-daemon cannot be started: ") + dbus_.errorString();
        QByteArray address;
        const QDeadlineTimer busUp(WaitMs);
        while (!address.contains('\n') && dbus_.state() == QProcess::Running && !busUp.hasExpired()) {
            dbus_.waitForReadyRead(200);
            address += dbus_.readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty())
            return QStringLiteral("dbus-daemon gave no address");
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address));

        // -x: the XIM server too, as a desktop starts it; no panel and no emoji window on a bare X server. The daemon
        // would name its socket after the cache folder, cut to what a socket's address holds where that folder is
        // deep (a long TMPDIR), and no client would find it: its socket goes by a short name of its own.
        ibus_.setProcessEnvironment(env);
        ibus_.setProcessChannelMode(QProcess::MergedChannels);
        ibus_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        ibus_.start(QStringLiteral("ibus-daemon"),
                    {QStringLiteral("-x"), QStringLiteral("-r"), QStringLiteral("--panel=disable"),
                     QStringLiteral("--emoji-extension=disable"), QStringLiteral("--address=unix:tmpdir=/tmp")});
        if (!ibus_.waitForStarted(WaitMs))
            return QStringLiteral("ibus-daemon cannot be started (scripts/install-deps --tests installs it): ") +
                   ibus_.errorString();

        // The daemon writes its address into a file named after the display once it listens.
        QString addressFile;
        const QDeadlineTimer daemonUp(WaitMs);
        while (addressFile.isEmpty() && ibus_.state() == QProcess::Running && !daemonUp.hasExpired()) {
            const QStringList files =
                QDir(config + QStringLiteral("/ibus/bus")).entryList(QDir::Files | QDir::NoDotAndDotDot);
            if (!files.isEmpty())
                addressFile = config + QStringLiteral("/ibus/bus/") + files.first();
            else
                QThread::msleep(100);
        }
        if (addressFile.isEmpty())
            return QStringLiteral("ibus-daemon did not come up: ") + QString::fromLocal8Bit(ibus_.readAll());

        // The engine chosen for every input context, through the daemon's own client library (python3-gi,
        // gir1.2-ibus-1.0); its first start builds the engine list, which takes a while.
        QProcess choose;
        choose.setProcessEnvironment(env);
        choose.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral("import sys, gi\n"
                                              "gi.require_version('IBus', '1.0')\n"
                                              "from gi.repository import IBus\n"
                                              "IBus.init()\n"
                                              "bus = IBus.Bus()\n"
                                              "if not bus.is_connected(): sys.exit('not connected')\n"
                                              "if not bus.set_global_engine(sys.argv[1]): sys.exit('no engine')\n"
                                              "e = bus.get_global_engine()\n"
                                              "sys.exit(0 if e and e.get_name() == sys.argv[1] else 'not chosen')\n");
        choose.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, engine});
        if (!choose.waitForFinished(WaitMs) || choose.exitStatus() != QProcess::NormalExit || choose.exitCode() != 0)
            return QStringLiteral("the engine %1 cannot be chosen: %2")
                .arg(engine, QString::fromLocal8Bit(choose.readAll()).trimmed());

        // This process: Qt's ibus client finds the daemon through the same configuration folder.
        qputenv("QT_IM_MODULE", "ibus");
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return QString();
    }

    // What the daemon said on its way (for a failure's message).
    QString daemonOutput() { return QString::fromLocal8Bit(ibus_.readAll()); }

    static constexpr int WaitMs = 60000;

private:
    static void stop(QProcess& process) {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // The daemon's helpers (XIM server, settings and portal services), ended with the daemon's bus and left to this
    // process: waited for, and ended if they linger.
    static void reapOrphans() {
        const QDeadlineTimer deadline(10000);
        for (int round = 0;; ++round) {
            const std::vector<pid_t> orphans = orphanedHelpers();
            if (orphans.empty())
                return;
            for (pid_t pid : orphans) {
                if (::waitpid(pid, nullptr, WNOHANG) == 0 && round == 30)
                    ::kill(pid, SIGKILL);
            }
            if (deadline.hasExpired())
                return;
            QThread::msleep(100);
        }
    }

    // This process's children that ibus started (their command names them), whatever their state.
    static std::vector<pid_t> orphanedHelpers() {
        std::vector<pid_t> found;
        const QString self = QString::number(::getpid());
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks and brackets, the fields after its last ")"
            // do not.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 2 || fields[1] != self.toLatin1())
                continue;
            const QByteArray name = line.mid(line.indexOf('(') + 1, line.lastIndexOf(')') - line.indexOf('(') - 1);
            const QByteArray args = command.open(QIODevice::ReadOnly) ? command.readAll() : QByteArray();
            if (name.startsWith("ibus") || args.contains("ibus"))
                found.push_back(pid);
        }
        return found;
    }

    QTemporaryDir home_;
    QProcess dbus_;
    QProcess ibus_;
};

} // namespace testsupport

#pragma once

// A CUPS scheduler of the test's own: its folders in a temporary root, listening on a free local port, with
// no browsing and no authentication. Tests that use it set RESOURCE_LOCK cupsd.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cups/cups.h>
#include <sys/prctl.h>

namespace printertest {

class PrivateCupsd {
public:
    // The folder of the scheduler's configuration templates and test PPDs.
    static QString testData() { return QStringLiteral(QUILLORY_TEST_DATA "/../platform/printer"); }

    PrivateCupsd() = default;
    // `configuration`: lines for the scheduler's cupsd.conf beside the test's own ("MaxJobs 5"), set before start().
    explicit PrivateCupsd(const QString& configuration)
        : configuration_(configuration) {}
    ~PrivateCupsd() { stop(); }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // How long a wait for the scheduler may take: generous, because filters and the scheduler share the
    // machine with whatever else runs (a whole test suite in parallel, other builds).
    static constexpr int WaitMs = 180000;

    // Starts the scheduler and points this process's CUPS client at it. False with the reason to skip when
    // there is no scheduler to start; a scheduler that is there but does not come up fails the running test.
    bool start(QString& reason) {
        const QString cupsdPath = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsdPath.isEmpty()) {
            reason = QStringLiteral("cupsd is not installed");
            return false;
        }
        QString problem;
        if (!root_.isValid())
            problem = QStringLiteral("no temporary folder");
        else if (!makeFolders())
            problem = QStringLiteral("cannot make the scheduler's folders");
        // The port is free when it is chosen but may be taken before the scheduler binds it (by another
        // scheduler of a test run beside this one): then the scheduler cannot listen and a new port is tried.
        for (int attempt = 0; problem.isEmpty() && attempt < 5; ++attempt) {
            const Launch launched = launch(cupsdPath);
            if (launched.up) {
                // For the tools this process runs, and for its own CUPS client, which keeps the server it first
                // used (the requests that waited for this one set it).
                qputenv("CUPS_SERVER", listenAddress().toLocal8Bit());
                cupsSetServer(listenAddress().toUtf8().constData());
                // The user's own choice of default printer would hide the server's.
                qunsetenv("LPDEST");
                qunsetenv("PRINTER");
                return true;
            }
            if (!launched.tryAnotherPort || attempt == 4)
                problem = launched.problem;
        }
        reason = QStringLiteral("cupsd did not start: ") + problem;
        QTest::qFail(qPrintable(reason), __FILE__, __LINE__);
        return false;
    }

    void stop() {
        if (cupsd_.state() != QProcess::NotRunning) {
            // A stopped scheduler would not hear the request to end.
            resume();
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(WaitMs)) {
                cupsd_.kill();
                cupsd_.waitForFinished(WaitMs);
            }
        }
    }

    QString root() const { return root_.path(); }
    int port() const { return port_; }
    // Where its clients reach it ("127.0.0.1:port").
    QString address() const { return listenAddress(); }
    // The requests it answered so far, a line each ("... Print-Job successful-ok").
    QString requestsAnswered() const { return QString::fromUtf8(readFile(accessLog())); }

    // Stops the scheduler as SIGSTOP does (it keeps taking connections into its backlog but answers nothing), and
    // lets it go on again. Whoever pauses it resumes it, whatever happens: stop() does too.
    void pause() {
        if (cupsd_.state() == QProcess::Running)
            ::kill(pid_t(cupsd_.processId()), SIGSTOP);
    }
    void resume() {
        if (cupsd_.state() == QProcess::Running)
            ::kill(pid_t(cupsd_.processId()), SIGCONT);
    }

    // Runs lpadmin against the scheduler; false with its error output.
    static bool lpadmin(const QStringList& arguments, QString& error) {
        QProcess process;
        process.start(QStringLiteral("lpadmin"), arguments);
        if (!process.waitForFinished(WaitMs)) {
            process.kill();
            process.waitForFinished();
            error = QStringLiteral("lpadmin did not finish within %1 s").arg(WaitMs / 1000);
            return false;
        }
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Adds a queue printing into a file: PDF arrives at the device when the PPD's filter passes it on.
    bool addFileQueue(const QString& name, const QString& outputFile, const QString& ppd, QString& error) {
        return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("file://") + outputFile, QStringLiteral("-P"), ppd},
                       error);
    }

    // The sample LaserJet driver of CUPS (no custom page sizes, 300 dpi by default) with its raster filter
    // replaced, so that the PDF the queue makes of a job reaches the device file and can be read back.
    bool writeLaserJetPdfPpd(const QString& path, QString& error) const {
        const QString folder = root_.path() + QStringLiteral("/ppdc");
        QDir().mkpath(folder);
        QProcess ppdc;
        ppdc.start(QStringLiteral("ppdc"),
                   {QStringLiteral("-d"), folder, QStringLiteral("/usr/share/cups/drv/sample.drv")});
        ppdc.waitForFinished(WaitMs);
        QFile source(folder + QStringLiteral("/laserjet.ppd"));
        if (!source.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("ppdc made no laserjet.ppd: ") + QString::fromLocal8Bit(ppdc.readAllStandardError());
            return false;
        }
        QByteArray text = source.readAll();
        static const QRegularExpression filter(QStringLiteral(R"(\*cupsFilter2?:[^\n]*\n)"));
        QString latin = QString::fromLatin1(text);
        latin.replace(filter, QString());
        latin.replace(QStringLiteral("*cupsModelNumber:"),
                      QStringLiteral("*cupsFilter: \"application/vnd.cups-pdf 0 -\"\n*cupsModelNumber:"));
        return writeBytes(path, latin.toLatin1());
    }

    // Waits until the scheduler has finished the job; its state (9 completed, 7 canceled, 8 aborted).
    static int waitForJob(int jobId) {
        const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
        int state = 0;
        for (const QDeadlineTimer deadline(WaitMs); !deadline.hasExpired();) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
            ipp_attribute_t* attribute = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
            state = attribute ? ippGetInteger(attribute, 0) : 0;
            ippDelete(response);
            if (state >= IPP_JSTATE_CANCELED)
                return state;
            QThread::msleep(100);
        }
        return state;
    }

    // One attribute of a job as the scheduler holds it, as text; empty when it has none.
    static QString jobAttribute(int jobId, const char* name) {
        const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
        QString value;
        if (ipp_attribute_t* attribute = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
            char text[256] = {};
            ippAttributeString(attribute, text, sizeof text);
            value = QString::fromUtf8(text);
        }
        ippDelete(response);
        return value;
    }

    // Waits for a file that a device writes, until it stays the same size for a moment; its bytes.
    static QByteArray waitForOutput(const QString& path) {
        qint64 lastSize = -1;
        for (const QDeadlineTimer deadline(WaitMs); !deadline.hasExpired();) {
            const QFileInfo info(path);
            if (info.exists() && info.size() > 0 && info.size() == lastSize) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    return file.readAll();
            }
            lastSize = info.exists() ? info.size() : -1;
            QThread::msleep(100);
        }
        return {};
    }

private:
    bool makeFolders() {
        const QString root = root_.path();
        for (const char* folder : {"etc/ppd", "spool", "tmp", "cache", "state", "log"}) {
            if (!QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)))
                return false;
        }
        // Filters run as the scheduler's unprivileged user and need to write their temporary files.
        QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(root, QFileDevice::Permissions(0x7755));
        return true;
    }

    QString listenAddress() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString errorLog() const { return root_.path() + QStringLiteral("/log/error_log"); }
    // The scheduler logs every request it answers here: a request that another scheduler answered is not in it.
    QString accessLog() const { return root_.path() + QStringLiteral("/log/access_log"); }

    struct Launch {
        bool up = false;
        bool tryAnotherPort = false;
        QString problem;
    };

    // One start of the scheduler on a newly chosen port; up once it answers requests there.
    Launch launch(const QString& cupsdPath) {
        stop();
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return {false, false, QStringLiteral("no free port")};
        port_ = probe.serverPort();
        probe.close();
        const QString root = root_.path();
        QFile::remove(errorLog());
        QFile::remove(accessLog());
        if (!writeText(root + QStringLiteral("/etc/cupsd.conf"),
                       fromTemplate(QStringLiteral("cupsd.conf.in"), QStringLiteral("@SOCKET@"), listenAddress()) +
                           configuration_) ||
            !writeText(root + QStringLiteral("/etc/cups-files.conf"),
                       fromTemplate(QStringLiteral("cups-files.conf.in"), QStringLiteral("@ROOT@"), root))) {
            return {false, false, QStringLiteral("cannot write the scheduler's configuration")};
        }

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // A test that dies takes its scheduler with it, stopped or not.
        cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        cupsd_.start(cupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                                 QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!cupsd_.waitForStarted(WaitMs))
            return {false, false, QStringLiteral("cupsd cannot be started: ") + cupsd_.errorString()};
        // Up means answering a request, not only accepting a connection: and answering as this scheduler, not
        // as another one that holds the port.
        const QDeadlineTimer deadline(WaitMs);
        while (cupsd_.state() == QProcess::Running && !listenFailed()) {
            if (answers() && readFile(accessLog()).contains("CUPS-Get-Printers"))
                return {true, false, QString()};
            if (deadline.hasExpired()) {
                stop();
                return {false, false,
                        QStringLiteral("no answer on %1 within %2 s").arg(listenAddress()).arg(WaitMs / 1000)};
            }
            QThread::msleep(50);
        }
        // It ended, or it cannot listen: the port may have been taken meanwhile.
        stop();
        return {false, true,
                QStringLiteral("no scheduler on %1: %2 %3")
                    .arg(listenAddress(), QString::fromLocal8Bit(cupsd_.readAll()), readLog())};
    }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString readLog() const { return QString::fromLocal8Bit(readFile(errorLog())); }

    bool listenFailed() const { return readFile(errorLog()).contains("Unable to open listen socket"); }

    // Whether an IPP request to the chosen port gets a response (any status: a scheduler without queues says
    // it has none).
    bool answers() const {
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
        if (!http)
            return false;
        httpSetTimeout(http, 10.0, nullptr, nullptr);
        ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
        const bool answered = response != nullptr;
        ippDelete(response);
        httpClose(http);
        return answered;
    }

    static QString fromTemplate(const QString& name, const QString& placeholder, const QString& value) {
        QFile file(testData() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).replace(placeholder, value);
    }

    static bool writeText(const QString& path, const QString& text) { return writeBytes(path, text.toUtf8()); }

    static bool writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    QString configuration_;
    QTemporaryDir root_{QStringLiteral("/tmp/qcupsXXXXXX")};
    QProcess cupsd_;
    int port_ = 0;
};

} // namespace printertest

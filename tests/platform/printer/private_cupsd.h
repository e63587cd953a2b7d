#pragma once

// A CUPS scheduler of the test's own: its folders in a temporary root, listening on a free local port, with
// no browsing and no authentication. Tests that use it set RESOURCE_LOCK cupsd.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>

namespace printertest {

class PrivateCupsd {
public:
    // The folder of the scheduler's configuration templates and test PPDs.
    static QString testData() { return QStringLiteral(QUILLORY_TEST_DATA "/../platform/printer"); }

    PrivateCupsd() = default;
    ~PrivateCupsd() { stop(); }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the scheduler and points this process's CUPS client at it. False with the reason when there is
    // no scheduler to start (the caller skips) or it does not come up.
    bool start(QString& reason) {
        if (!root_.isValid()) {
            reason = QStringLiteral("no temporary folder");
            return false;
        }
        const QString cupsdPath = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsdPath.isEmpty()) {
            reason = QStringLiteral("cupsd is not installed");
            return false;
        }
        const QString root = root_.path();
        for (const char* folder : {"etc/ppd", "spool", "tmp", "cache", "state", "log"}) {
            if (!QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder))) {
                reason = QStringLiteral("cannot make the scheduler's folders");
                return false;
            }
        }
        // Filters run as the scheduler's unprivileged user and need to write their temporary files.
        QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(root, QFileDevice::Permissions(0x7755));

        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            reason = QStringLiteral("no free port");
            return false;
        }
        port_ = probe.serverPort();
        probe.close();
        const QString listen = QStringLiteral("127.0.0.1:%1").arg(port_);
        if (!writeText(root + QStringLiteral("/etc/cupsd.conf"),
                       fromTemplate(QStringLiteral("cupsd.conf.in"), QStringLiteral("@SOCKET@"), listen)) ||
            !writeText(root + QStringLiteral("/etc/cups-files.conf"),
                       fromTemplate(QStringLiteral("cups-files.conf.in"), QStringLiteral("@ROOT@"), root))) {
            reason = QStringLiteral("cannot write the scheduler's configuration");
            return false;
        }

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(cupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                                 QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!cupsd_.waitForStarted(10000)) {
            reason = QStringLiteral("cupsd cannot be started: ") + cupsd_.errorString();
            return false;
        }
        bool up = false;
        for (int attempt = 0; attempt < 200 && !up; ++attempt) {
            if (cupsd_.state() != QProcess::Running)
                break;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
            up = socket.waitForConnected(100);
            if (!up)
                QThread::msleep(50);
        }
        if (!up) {
            cupsd_.waitForFinished(1000);
            reason = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(cupsd_.readAll());
            return false;
        }
        qputenv("CUPS_SERVER", listen.toLocal8Bit());
        // The user's own choice of default printer would hide the server's.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        return true;
    }

    void stop() {
        if (cupsd_.state() == QProcess::Running) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
        }
    }

    QString root() const { return root_.path(); }
    int port() const { return port_; }

    // Runs lpadmin against the scheduler; false with its error output.
    static bool lpadmin(const QStringList& arguments, QString& error) {
        QProcess process;
        process.start(QStringLiteral("lpadmin"), arguments);
        process.waitForFinished(60000);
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
        ppdc.waitForFinished(60000);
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
        for (int attempt = 0; attempt < 600; ++attempt) {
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
        for (int attempt = 0; attempt < 600; ++attempt) {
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

    QTemporaryDir root_{QStringLiteral("/tmp/qcupsXXXXXX")};
    QProcess cupsd_;
    int port_ = 0;
};

} // namespace printertest

#pragma once

// A print server of the test's own that is late with its answer to a job, or never answers it: the proxy
// quillory_late_ipp_proxy in front of a test's own scheduler (printertest::PrivateCupsd), started as a child process.
// Its address is what a client names as its server (CUPS_SERVER); every request but a job's goes through unchanged.
// A test that uses it adds `add_dependencies(test_<topic> quillory_late_ipp_proxy)` and
// `QUILLORY_LATE_IPP_PROXY="$<TARGET_FILE:quillory_late_ipp_proxy>"`.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

class LatePrintServer {
public:
    LatePrintServer() = default;
    ~LatePrintServer() { stop(); }
    LatePrintServer(const LatePrintServer&) = delete;
    LatePrintServer& operator=(const LatePrintServer&) = delete;

    // Starts in front of the scheduler on `upstreamPort`: with `lateSeconds` >= 0 a job's answer comes that much later
    // (the job itself reaches the scheduler at once); with -1 a job's request is dropped and never answered. False
    // with the reason when it does not start.
    bool start(int upstreamPort, int lateSeconds, QString& error) {
        stop();
        QStringList arguments{QString::number(upstreamPort)};
        if (lateSeconds >= 0)
            arguments << QStringLiteral("late") << QString::number(lateSeconds);
        else
            arguments << QStringLiteral("drop");
        // What it says goes to a file: a test may not run an event loop while the proxy speaks.
        if (!said_.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        proxy_.setStandardErrorFile(said_.filePath(QStringLiteral("proxy.log")), QIODevice::Append);
        // A test that dies takes its proxy with it.
        proxy_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        proxy_.start(QStringLiteral(QUILLORY_LATE_IPP_PROXY), arguments);
        if (!proxy_.waitForStarted(30000)) {
            error = QStringLiteral("the proxy did not start: ") + proxy_.errorString();
            return false;
        }
        for (const QDeadlineTimer deadline(30000); !proxy_.canReadLine() && !deadline.hasExpired();) {
            if (!proxy_.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
                break;
        }
        bool ok = false;
        port_ = QString::fromLatin1(proxy_.readLine()).trimmed().toInt(&ok);
        if (!ok || port_ <= 0) {
            error = QStringLiteral("the proxy named no port: ") + jobsMet();
            stop();
            return false;
        }
        return true;
    }

    void stop() {
        if (proxy_.state() != QProcess::NotRunning) {
            proxy_.kill();
            proxy_.waitForFinished(30000);
        }
    }

    // Where its clients reach it ("127.0.0.1:port").
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The jobs it met so far, a line each ("print-job late", "print-job dropped").
    QString jobsMet() const {
        QFile log(said_.filePath(QStringLiteral("proxy.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    }

private:
    QProcess proxy_;
    int port_ = 0;
    QTemporaryDir said_;
};

} // namespace testsupport

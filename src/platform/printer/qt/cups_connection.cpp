#include "platform/printer/qt/cups_connection.h"

#include "platform/printer/printer.h"
#include "platform/printer/qt/cups_library.h"
#include "platform/printer/qt/qt_printer_texts.h"

#include <cerrno>
#include <sys/socket.h>

namespace platform::printer::qt {

CupsConnection::CupsConnection(int answerSeconds)
    : answerSeconds_(answerSeconds) {
    const CupsLibrary* cups = cupsLibrary();
    if (!cups) {
        fault_ = Fault::NoLibrary;
        return;
    }
    errno = 0;
    http_ = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC, cups->cupsEncryption(), 1,
                               answerSeconds_ * 1000, nullptr);
    if (!http_) {
        // A connection that is neither taken nor refused in time is a server that does not answer.
        fault_ = errno == ETIMEDOUT || errno == EINPROGRESS || errno == EAGAIN ? Fault::NoAnswer : Fault::Down;
        return;
    }
    cups->httpSetTimeout(http_, answerSeconds_, &CupsConnection::giveUp, this);
}

CupsConnection::~CupsConnection() {
    if (http_)
        cupsLibrary()->httpClose(http_);
}

int CupsConnection::giveUp(http_t* http, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    connection->fault_ = Fault::NoAnswer;
    // The library would wait once more for every step left of the request (the rest of a document, the cancel of
    // the job): with the socket shut they fail at once.
    ::shutdown(cupsLibrary()->httpGetFd(http), SHUT_RDWR);
    return 0;
}

bool CupsConnection::noteFailedRequest() {
    if (fault_ == Fault::None && http_ && cupsLibrary()->httpError(http_) != 0)
        fault_ = Fault::Down;
    return serverFailed();
}

QString CupsConnection::serverName() const {
    const CupsLibrary* cups = cupsLibrary();
    if (!cups)
        return QString();
    const QString server = QString::fromUtf8(cups->cupsServer());
    if (server.startsWith(QLatin1Char('/')))
        return server;
    return server + QLatin1Char(':') + QString::number(cups->ippPort());
}

QString CupsConnection::serverFaultText(const QString& printerName) const {
    const QString server = serverName();
    if (fault_ == Fault::NoAnswer)
        return texts::serverNoAnswer(printerName, server, answerSeconds_);
    return texts::serverUnreachable(printerName, server);
}

void CupsConnection::raiseServerFault(int number, const QString& printerName) const {
    raiseLasting(number, serverFaultText(printerName));
}

} // namespace platform::printer::qt

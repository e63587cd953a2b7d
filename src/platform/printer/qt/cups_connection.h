#pragma once

#include <QString>
#include <cups/cups.h>

namespace platform::printer::qt {

// How long a request to the print server waits for the server to answer, in seconds. A server that accepts the
// connection but answers nothing (stopped, hung) fails the request after that; one that is down fails it at once.
inline constexpr int CupsAnswerSeconds = 5;

// A connection of this program's own to the CUPS server (CUPS_SERVER or the client configuration), on which no
// request waits longer than CupsAnswerSeconds for an answer. The library's shared connection waits for minutes and
// retries, so every request of this program goes through one of these. A request the server did not answer leaves
// the connection failed: the requests after it on the same connection fail at once.
class CupsConnection {
public:
    // Connects; without the library there is no connection and no server fault either. A request waits for the
    // server's answer `answerSeconds` at most.
    explicit CupsConnection(int answerSeconds = CupsAnswerSeconds);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    enum class Fault {
        None,
        NoLibrary, // libcups cannot be loaded: there is no print server to ask
        Down,      // nothing takes the connection, or it was lost
        NoAnswer,  // the server took the connection but did not answer in time
    };

    // The connection for the library's calls; null when none was made (fault() says why). Never hand the library a
    // null connection: it would take its shared one. After a failure it stays this connection, which fails at once.
    http_t* http() const { return http_; }
    // Whether a request may be sent: connected, and nothing failed yet.
    bool usable() const { return http_ && fault_ == Fault::None; }
    Fault fault() const { return fault_; }
    // Whether the server failed (down or not answering); the library missing is no server fault.
    bool serverFailed() const { return fault_ == Fault::Down || fault_ == Fault::NoAnswer; }

    // Takes note of a request that came back without a response: a server that did not answer or a lost
    // connection fails the connection. True when the server failed.
    bool noteFailedRequest();

    // The server as the user knows it: host and port, or the local socket.
    QString serverName() const;
    // That the server of the printer does not answer or cannot be reached, in the user's words.
    QString serverFaultText(const QString& printerName) const;
    // Raises LastingPrintFault (number) with serverFaultText.
    [[noreturn]] void raiseServerFault(int number, const QString& printerName) const;

private:
    static int giveUp(http_t* http, void* self);

    http_t* http_ = nullptr;
    Fault fault_ = Fault::None;
    int answerSeconds_ = CupsAnswerSeconds;
};

} // namespace platform::printer::qt

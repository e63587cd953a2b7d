// A print server of the tests' own that is late with its answers: a TCP proxy in front of a real CUPS scheduler, which
// passes every request and answer through as it comes, except the answer to a job (an IPP Print-Job request).
//
//   quillory_late_ipp_proxy UPSTREAM-PORT late SECONDS   the job goes to the scheduler at once (which makes and prints
//                                                       it); its answer reaches the client SECONDS later
//   quillory_late_ipp_proxy UPSTREAM-PORT drop           the job's request never reaches the scheduler and is never
//                                                       answered (the connection stays open until the client leaves)
//
// It listens on a free port of 127.0.0.1, writes that port as a line on standard output, and serves until it is ended.
// Each job it meets is written as a line on standard error ("print-job late" or "print-job dropped").
#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Mode { Late, Drop };

struct Settings {
    int upstreamPort = 0;
    Mode mode = Mode::Late;
    int seconds = 0;
};

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

int connectUpstream(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the first request of a connection is, once its head and the first bytes of its body are in: an IPP request
// begins with its version (two bytes) and its operation (two bytes, 0x0002 for Print-Job).
enum class Request { Unknown, PrintJob, Other };

Request requestOf(const std::string& bytes) {
    const size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return Request::Unknown;
    size_t body = headEnd + 4;
    std::string head = bytes.substr(0, headEnd);
    for (char& c : head)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (head.find("transfer-encoding: chunked") != std::string::npos) {
        // The first chunk's size line comes before its data.
        const size_t line = bytes.find("\r\n", body);
        if (line == std::string::npos)
            return Request::Unknown;
        body = line + 2;
    }
    if (bytes.size() < body + 4)
        return Request::Unknown;
    const unsigned operation = (unsigned(static_cast<unsigned char>(bytes[body + 2])) << 8) |
                               unsigned(static_cast<unsigned char>(bytes[body + 3]));
    return operation == 0x0002 ? Request::PrintJob : Request::Other;
}

void serve(int client, Settings settings) {
    const int upstream = connectUpstream(settings.upstreamPort);
    if (upstream < 0) {
        ::close(client);
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::string first; // the first request's bytes, until it is known what it is
    Request request = Request::Unknown;
    // A job's answer is held from its first byte on for the seconds given, while the job's request goes on to the
    // scheduler as it comes.
    std::string held;
    bool holding = false;
    bool released = false;
    Clock::time_point releaseAt;
    char buffer[65536];
    for (;;) {
        int timeout = -1;
        if (holding) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(releaseAt - Clock::now()).count();
            timeout = int(std::max<long long>(left, 0));
        }
        pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (holding && Clock::now() >= releaseAt) {
            holding = false;
            released = true;
            if (!sendAll(client, held.data(), held.size()))
                break;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            if (request == Request::Unknown) {
                first.append(buffer, size_t(got));
                request = requestOf(first);
                if (request == Request::Unknown)
                    continue;
                if (request == Request::PrintJob) {
                    std::fprintf(stderr, settings.mode == Mode::Drop ? "print-job dropped\n" : "print-job late\n");
                    std::fflush(stderr);
                }
                if (request == Request::PrintJob && settings.mode == Mode::Drop)
                    continue;
                if (!sendAll(upstream, first.data(), first.size()))
                    break;
                continue;
            }
            if (request == Request::PrintJob && settings.mode == Mode::Drop)
                continue;
            if (!sendAll(upstream, buffer, size_t(got)))
                break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(upstream, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            if (request == Request::PrintJob && !released) {
                if (!holding) {
                    holding = true;
                    releaseAt = Clock::now() + std::chrono::seconds(settings.seconds);
                }
                held.append(buffer, size_t(got));
                continue;
            }
            if (!sendAll(client, buffer, size_t(got)))
                break;
        }
    }
    ::close(upstream);
    ::close(client);
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (argc < 3 || (std::strcmp(argv[2], "late") == 0 && argc != 4) ||
        (std::strcmp(argv[2], "drop") == 0 && argc != 3) ||
        (std::strcmp(argv[2], "late") != 0 && std::strcmp(argv[2], "drop") != 0)) {
        std::fprintf(stderr, "usage: %s UPSTREAM-PORT late SECONDS | UPSTREAM-PORT drop\n", argv[0]);
        return 2;
    }
    settings.upstreamPort = std::atoi(argv[1]);
    settings.mode = std::strcmp(argv[2], "drop") == 0 ? Mode::Drop : Mode::Late;
    settings.seconds = argc == 4 ? std::atoi(argv[3]) : 0;
    if (settings.upstreamPort <= 0 || settings.upstreamPort > 65535 || settings.seconds < 0) {
        std::fprintf(stderr, "%s: bad port or seconds\n", argv[0]);
        return 2;
    }
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen");
        return 1;
    }
    std::printf("%d\n", int(ntohs(address.sin_port)));
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            std::perror("accept");
            return 1;
        }
        std::thread(serve, client, settings).detach();
    }
}

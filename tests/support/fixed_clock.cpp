// The date of a program started by a test, for the tests of what it does on a given day: preloaded into the program
// (LD_PRELOAD) with QUILLORY_CLOCK_AT set to a moment in seconds since the epoch, the program's wall clock starts at
// that moment and runs on from it, as the in-process tests fix platform::datetime::Clock. The monotonic clocks, which
// time waits and timeouts, are the machine's own. Without QUILLORY_CLOCK_AT the wall clock is the machine's too.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

int realClock(clockid_t id, timespec* ts) {
    return int(::syscall(SYS_clock_gettime, id, ts));
}

// Seconds to add to the machine's wall clock: the moment asked for less the machine's time at the first reading.
long long offset() {
    static std::once_flag once;
    static long long seconds = 0;
    std::call_once(once, [] {
        const char* at = std::getenv("QUILLORY_CLOCK_AT");
        if (!at || !*at)
            return;
        char* end = nullptr;
        errno = 0;
        const long long moment = std::strtoll(at, &end, 10);
        timespec now{};
        if (errno != 0 || *end != '\0' || realClock(CLOCK_REALTIME, &now) != 0)
            std::abort(); // a test that asked for a day and would run on another proves nothing
        seconds = moment - now.tv_sec;
    });
    return seconds;
}

bool wallClock(clockid_t id) {
    return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE;
}

} // namespace

extern "C" {

int clock_gettime(clockid_t id, timespec* ts) {
    const int result = realClock(id, ts);
    if (result == 0 && wallClock(id))
        ts->tv_sec += offset();
    return result;
}

int gettimeofday(timeval* tv, void* zone) {
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return -1;
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = now.tv_nsec / 1000;
    if (zone)
        *static_cast<struct timezone*>(zone) = {};
    return 0;
}

time_t time(time_t* out) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}

} // extern "C"

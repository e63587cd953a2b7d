// A member of a shared folder who exchanges two of its entries (renameat2 with RENAME_EXCHANGE) at the very moment the
// program opens one of them: preloaded into the program (LD_PRELOAD), it counts the program's opens of a name and, just
// before the open numbered QUILLORY_EXCHANGE_AT (from 1), exchanges QUILLORY_EXCHANGE_NAME and QUILLORY_EXCHANGE_WITH
// in the folder QUILLORY_EXCHANGE_FOLDER, then lets the open go on: whatever the program looked at before that open
// is not what the open finds. QUILLORY_EXCHANGE_AT 0 exchanges nothing, and only counts. Each open of the name, and
// the exchange, is a line of QUILLORY_EXCHANGE_REPORT ("open 2", "exchanged before open 2"), so that a test knows how
// many opens there were to place the exchange at. With QUILLORY_EXCHANGE_PLACE_AS, the member instead puts the file
// QUILLORY_EXCHANGE_WITH at that name of the folder (a rename that replaces nothing: "placed before open 2", or "place
// failed before open 2" where something stands there), at the open of QUILLORY_EXCHANGE_NAME numbered
// QUILLORY_EXCHANGE_AT: a file put at a name the program found free a moment before. With QUILLORY_EXCHANGE_WATCH, the
// opens counted are those of that name instead (a step that comes between two steps on the exchanged name).
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::mutex& guard() {
    static std::mutex m;
    return m;
}

int opensSeen = 0;

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Whether `path` names the watched entry: its last part is the name.
bool isWatched(const char* path) {
    const char* watch = setting("QUILLORY_EXCHANGE_WATCH");
    const char* name = watch ? watch : setting("QUILLORY_EXCHANGE_NAME");
    if (!name || !path)
        return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, name) == 0;
}

void report(const std::string& line) {
    const char* file = setting("QUILLORY_EXCHANGE_REPORT");
    if (!file)
        return;
    // The raw call: this library's own open is not one of the program's.
    const int fd = int(::syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (fd < 0)
        return;
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
}

// Counts an open of `path`, and exchanges the two entries before the open the test placed the exchange at.
void beforeOpen(const char* path) {
    if (!isWatched(path))
        return;
    const std::lock_guard<std::mutex> lock(guard());
    const int number = ++opensSeen;
    const char* at = setting("QUILLORY_EXCHANGE_AT");
    const char* folder = setting("QUILLORY_EXCHANGE_FOLDER");
    const char* with = setting("QUILLORY_EXCHANGE_WITH");
    if (at && folder && with && std::atoi(at) == number) {
        const int folderFd = int(::syscall(SYS_openat, AT_FDCWD, folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
        if (const char* placeAs = setting("QUILLORY_EXCHANGE_PLACE_AS")) {
            const bool placed = folderFd >= 0 && ::renameat2(folderFd, with, folderFd, placeAs, RENAME_NOREPLACE) == 0;
            report((placed ? "placed before open " : "place failed before open ") + std::to_string(number));
        } else {
            const bool exchanged = folderFd >= 0 && ::renameat2(folderFd, setting("QUILLORY_EXCHANGE_NAME"), folderFd,
                                                                with, RENAME_EXCHANGE) == 0;
            report((exchanged ? "exchanged before open " : "exchange failed before open ") + std::to_string(number));
        }
        if (folderFd >= 0)
            ::close(folderFd);
    }
    report("open " + std::to_string(number));
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, va_list& more) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(more, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    beforeOpen(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    beforeOpen(path);
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    beforeOpen(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list more;
    va_start(more, flags);
    const mode_t mode = modeOf(flags, more);
    va_end(more);
    beforeOpen(path);
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

int __open_2(const char* path, int flags) {
    beforeOpen(path);
    static const auto real = next<int (*)(const char*, int)>("__open_2");
    return real(path, flags);
}

int __openat_2(int folder, const char* path, int flags) {
    beforeOpen(path);
    static const auto real = next<int (*)(int, const char*, int)>("__openat_2");
    return real(folder, path, flags);
}
}

// quillory-nightly-helper: the program's own rules for the nightly script (quillory-nightly), which runs it from the
// folder it is installed in, so that the script writes none of them a second time in shell:
//
//   quillory-nightly-helper shown TEXT
//       TEXT (a name or a path) as the program shows names, on one line.
//   quillory-nightly-helper trust own|way FOLDER
//       Why others than the runner could change FOLDER or the way to it, in words; nothing when nobody can
//       (nightly/folder_trust.h).
//   quillory-nightly-helper move [--always] PATH FOLDER
//       Renames the entry PATH into FOLDER under the first free name of the program's moves, with --always beyond
//       them under a shorter or a unique one (nightly/filing.h), and writes the new path followed by a "/" (which
//       no name holds, so that a name ending in a line break keeps it in a shell's command substitution).
//
// Exit status: 0 done; for move, 1 not moved and 2 moved but not synced; 64 a wrong command line. Any other (the
// helper missing or killed) is a check that could not run, which the script takes as a refusal.
#include "nightly/filing.h"
#include "nightly/folder_trust.h"
#include "nightly/shown_name.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int WrongCommandLine = 64;

bool written(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

int usage() {
    std::fputs("usage: quillory-nightly-helper shown TEXT\n"
               "       quillory-nightly-helper trust own|way FOLDER\n"
               "       quillory-nightly-helper move [--always] PATH FOLDER\n",
               stderr);
    return WrongCommandLine;
}

int move(const QByteArray& path, const QByteArray& folder, nightly::FilingNames names) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray from = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    QByteArray placed;
    const nightly::FilingResult result = nightly::fileEntry(from, path.mid(slash + 1), folder, names, placed);
    if (result == nightly::FilingResult::NotMoved) {
        std::fprintf(stderr, "quillory-nightly-helper: not moved: %s\n", std::strerror(errno));
        return 1;
    }
    const QByteArray moved = (folder.endsWith('/') ? folder : folder + '/') + placed + '/';
    if (!written(moved))
        return 1;
    return result == nightly::FilingResult::Moved ? 0 : 2;
}

} // namespace

int main(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    if (arguments.size() == 2 && arguments[0] == "shown")
        return written(nightly::shownName(arguments[1]).toUtf8() + '\n') ? 0 : 1;
    if (arguments.size() == 3 && arguments[0] == "trust" && (arguments[1] == "own" || arguments[1] == "way")) {
        const QString why = nightly::whyOthersMayChange(arguments[2], arguments[1] == "own" ? nightly::TrustRule::Own
                                                                                            : nightly::TrustRule::Way);
        return written(why.isEmpty() ? QByteArray() : why.toUtf8() + '\n') ? 0 : 1;
    }
    if (arguments.size() == 3 && arguments[0] == "move")
        return move(arguments[1], arguments[2], nightly::FilingNames::Numbered);
    if (arguments.size() == 4 && arguments[0] == "move" && arguments[1] == "--always")
        return move(arguments[2], arguments[3], nightly::FilingNames::Always);
    return usage();
}

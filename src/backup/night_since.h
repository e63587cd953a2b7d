#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>
#include <sys/types.h>

// What the night did since a back-up, as the home shows it now: for a restore, which must not put back into the drop
// folder a file that the night has taken out of it since (the next night would print it again), nor write the
// archive's log over the lines of the nights since.
namespace backup {

class NightSince {
public:
    // The night's folders and log in the home open as `homeFd` (at `home`): ~/quillory-nightly/ and
    // ~/quillory-nightly.log, where the back-up takes them. `archivedLog` is the log the archive holds (nothing where
    // it holds none): the lines of the home's log that it lacks are the nights since.
    NightSince(int homeFd, const QByteArray& home, const std::optional<QByteArray>& archivedLog);

    struct Taken {
        QByteArray place;  // where the night's copy is (its path), or, by the log alone, where the night put it
        QByteArray folder; // by the log alone: the night's folder that the line names (its name in quillory-nightly/)
    };
    // Whether the night has taken the file of the drop folder that the archive holds as `name` (open as `fd`, `size`
    // bytes) out of it since the back-up: a file of the night's folders (done, failed, refused, a run's folder in
    // printing) of that name, or one of the numbered names the night files it under, with the same bytes; else a line
    // of a night since that filed a file of that name into one of the night's folders.
    std::optional<Taken> taken(const QByteArray& name, int fd, qint64 size) const;

    // The home's log is there, and what it holds begins with the archive's: the archive's log adds nothing to it.
    bool logHoldsArchived() const { return logHoldsArchived_; }
    bool logThere() const { return log_.has_value(); }

private:
    std::optional<Taken> byContent(const QByteArray& name, int fd, qint64 size) const;
    std::optional<Taken> byLog(const QByteArray& name) const;

    int homeFd_;
    QByteArray home_;
    std::optional<QByteArray> log_;
    QList<QByteArray> linesSince_;
    bool logHoldsArchived_ = false;
};

// Takes out of what a restore unpacked into the folder open as `stagingFd` (the home's tree) what would undo the
// nights since its back-up, with a line each in `notes`: a file of the drop folder that the night has taken since is
// not put back there (where the night's copy is gone, the archive's goes where the night's line says it went, under a
// free name); the archive's log goes beside the home's, never over it, where the home's does not hold it whole
// already. Folders made in the new folder go into `made`. The fault where that could not be done (the place it was
// about: the archive's file then cannot be put where it belongs).
platform::fs::Result<void> keepTheNight(int homeFd, const QByteArray& home, int stagingFd, QStringList& notes,
                                        QList<ino_t>& made);

} // namespace backup

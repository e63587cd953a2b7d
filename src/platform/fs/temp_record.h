#pragma once

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <vector>

// The record of the temporary files that this user's runs make in folders that others may write (a program folder
// that its group may write, its DATA and PDF): the start's sweep removes there only what the record says a run left,
// never a file of the user's that someone else renamed to a leftover's name (a private file of the clerk's from a
// folder the group may write). In folders that nobody else may write nobody else can have put anything, and the sweep
// goes by the names of temporary files alone.
//
// The record is kept where only the user can write: in the journal folder of the program folder
// (move_journal_folder.h), as "temporary-files", one line for each file: its device and inode and its name. It is
// appended to as each file is made, and emptied by the start once it has swept. Where it cannot be kept (no HOME, a
// journal folder that others could change), nothing is noted, and the leftovers of a run killed there stay.
namespace platform::fs {

// Notes the temporary file just made, open as `fd`, at the path `name` (system bytes; its folder may be a held one's
// /proc/self/fd name), where others may write its folder. Quiet: a file not noted is one the sweep leaves.
void noteTemporaryFile(int fd, const QByteArray& name);

// The files of the record, as the start reads it before it sweeps.
class TemporaryRecord {
public:
    // The record of the program folder of this run; empty where there is none.
    static TemporaryRecord read();
    // Whether the record lists the file `st` at the name `name` (its last component).
    bool lists(const struct stat& st, const QByteArray& name) const;

private:
    struct Entry {
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray name;
    };
    std::vector<Entry> entries_;
};

// Empties the record of the program folder of this run, once the start has swept what it lists.
void clearTemporaryRecord();

} // namespace platform::fs

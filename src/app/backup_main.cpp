// quillory-backup: the clerk's data into an archive of the clerk's alone (backup/backup.h; its manual page,
// quillory-backup.1).
#include "backup/backup.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return backup::runBackup(QCoreApplication::arguments().mid(1));
}

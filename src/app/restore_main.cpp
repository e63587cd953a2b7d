// quillory-restore: an archive of quillory-backup put back whole (backup/restore.h; its manual page,
// quillory-restore.1).
#include "backup/restore.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return backup::runRestore(QCoreApplication::arguments().mid(1));
}

#pragma once

#include <QByteArray>

// The control of the failing syncs of fail_sync.cpp, for a test linked with the quillory_fail_sync library.
extern "C" {
// Fails every fsync and fdatasync of a path that contains `text` (or ends with it, when it ends with "$"), with EIO,
// from now on; nullptr or "" lets every sync through again.
void quilloryFailSyncFor(const char* text);
// How many syncs have been failed since the text was last set.
int quilloryFailedSyncs();
}

namespace testsupport {

// Fails the syncs of the paths that contain `text` while it lives.
class FailingSync {
public:
    explicit FailingSync(const QByteArray& text) { quilloryFailSyncFor(text.constData()); }
    ~FailingSync() { quilloryFailSyncFor(nullptr); }
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
    int failed() const { return quilloryFailedSyncs(); }
};

} // namespace testsupport

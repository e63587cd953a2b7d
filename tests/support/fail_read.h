#pragma once

#include <QByteArray>

// The control of the failing reads of fail_read.cpp, for a test linked with the quillory_fail_sync library.
extern "C" {
// Fails every read and pread of a descriptor whose path contains `text` (or ends with it, when it ends with "$"),
// with EIO, from now on; nullptr or "" lets every read through again.
void quilloryFailReadFor(const char* text);
// How many reads have been failed since the text was last set.
int quilloryFailedReads();
}

namespace testsupport {

// Fails the reads of the paths that contain `text` while it lives, as a disk with a bad block fails them.
class FailingRead {
public:
    explicit FailingRead(const QByteArray& text) { quilloryFailReadFor(text.constData()); }
    ~FailingRead() { quilloryFailReadFor(nullptr); }
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;
    int failed() const { return quilloryFailedReads(); }
};

} // namespace testsupport

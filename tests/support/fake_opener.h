#pragma once

// The desktop's opener as a test gives it: a PATH of the test's own, with or without an xdg-open. The xdg-open writes
// what it was given into the file "given" beside itself (the count of its arguments, then each on a line), waits until
// release() when told to, and ends with the status it was made with.

#include "support/test_support.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace testsupport {

class FakeOpener {
public:
    enum Mode { Missing, Ends, WaitsForRelease };

    // Missing: a PATH without any xdg-open; otherwise one that ends with `status` (at once, or once released).
    explicit FakeOpener(Mode mode, int status = 0) {
        QVERIFY(bin_.isValid());
        QByteArray path = QFile::encodeName(bin_.path());
        if (mode != Missing) {
            const QString opener = bin_.filePath(QStringLiteral("xdg-open"));
            QByteArray script =
                "#!/bin/sh\nhere=$(dirname \"$0\")\nprintf '%s\\n' \"$#\" \"$@\" > \"$here/given.tmp\"\n"
                "mv \"$here/given.tmp\" \"$here/given\"\n";
            if (mode == WaitsForRelease)
                script += "while [ -d \"$here\" ] && [ ! -e \"$here/release\" ]; do sleep 0.05; done\n";
            writeBytes(opener, script + "exit " + QByteArray::number(status) + "\n");
            QVERIFY(QFile::setPermissions(opener, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // The tools the script uses; the opener of the test's own comes first.
            path += ":/usr/bin:/bin";
        }
        path_ = std::make_unique<EnvGuard>("PATH", path);
    }

    // A waiting opener ends with the test, whatever became of it: left running, it would hold the test's output open.
    ~FakeOpener() { release(); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // Whether the opener has run, and what it was given: "1\n<argument>\n".
    bool ran() const { return QFile::exists(bin_.filePath(QStringLiteral("given"))); }
    QString given() const { return QString::fromUtf8(readBytes(bin_.filePath(QStringLiteral("given")))); }
    // Lets a waiting opener end.
    void release() const { writeBytes(bin_.filePath(QStringLiteral("release")), ""); }

private:
    QTemporaryDir bin_;
    std::unique_ptr<EnvGuard> path_;
};

} // namespace testsupport

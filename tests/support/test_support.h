#pragma once

// Small helpers shared by the test executables.

#include "platform/vb/runtime_error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QtGlobal>
#include <functional>

namespace testsupport {

// The run-time error number a call raises, 0 when it returns normally.
inline int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Writes a whole file; a failure fails the running test.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The bytes of a whole file, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Makes the file `size` bytes long without writing the bytes (a sparse file: a damaged size that costs no disk).
inline void growSparse(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(file.resize(size));
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name)) {}
    EnvGuard(const char* name, const QByteArray& value)
        : EnvGuard(name) {
        qputenv(name, value);
    }
    ~EnvGuard() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace testsupport

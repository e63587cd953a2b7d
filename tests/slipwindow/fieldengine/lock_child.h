#pragma once

// A second process that holds locks on command: the test executable runs itself with the argument
// "lock-child" and sends it one command per line ("open <record length> <path>", "lock <from> <to>",
// "unlock <from> <to>", "deny-read <path>" (opens the file for reading, denying every other open the reading),
// "close", "quit"); it answers "ok" or "err <number>". Byte ranges are 1-based and inclusive.

#include "platform/io/files.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <iostream>
#include <string>

namespace testsupport {

inline int lockChildMain() {
    namespace io = platform::io;
    const int fileNumber = 1;
    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QStringList words = line.split(u' ');
        const QString command = words.value(0);
        if (command == u"quit")
            break;
        const int error = errorOf([&] {
            if (command == u"open")
                io::Open(line.section(u' ', 2), io::OpenMode::Binary, fileNumber, io::Access::ReadWrite,
                         io::Share::Shared);
            else if (command == u"lock")
                io::Lock(fileNumber, words.value(1).toLongLong(), words.value(2).toLongLong());
            else if (command == u"unlock")
                io::Unlock(fileNumber, words.value(1).toLongLong(), words.value(2).toLongLong());
            else if (command == u"deny-read")
                io::Open(line.section(u' ', 1), io::OpenMode::Binary, fileNumber, io::Access::Read,
                         io::Share::LockRead);
            else if (command == u"close")
                io::Close(fileNumber);
            else
                throw platform::vb::RuntimeError(5);
        });
        std::cout << (error == 0 ? std::string("ok") : "err " + std::to_string(error)) << std::endl;
    }
    return 0;
}

class LockChild {
public:
    LockChild() {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("lock-child")});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted(30000);
    }
    ~LockChild() {
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            if (!process_.waitForFinished(30000))
                process_.kill();
        }
    }
    LockChild(const LockChild&) = delete;
    LockChild& operator=(const LockChild&) = delete;

    QString send(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30000))
                return QString();
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    QProcess process_;
};

// main() of a test that uses the child: runs the child when asked, the test object otherwise.
#define QUILLORY_TEST_MAIN_WITH_LOCK_CHILD(AppClass, TestObject)                                                       \
    int main(int argc, char** argv) {                                                                                  \
        if (argc > 1 && QByteArray(argv[1]) == "lock-child") {                                                         \
            QCoreApplication app(argc, argv);                                                                          \
            return testsupport::lockChildMain();                                                                       \
        }                                                                                                              \
        AppClass app(argc, argv);                                                                                      \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

} // namespace testsupport

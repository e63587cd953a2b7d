// What a later copy asks of the running one over its socket: to come to the front, and, from a run without windows
// that ended for it, what that run was to do. Lines that are neither are passed over. (The checks of the peer, another
// user's listener and another user's request, are with the instance's other tests, which run children as others.)
#include "platform/instance/single_instance.h"

#include <QByteArray>
#include <QList>
#include <QLocalSocket>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

using platform::instance::Role;
using platform::instance::SingleInstance;
using platform::instance::StartResult;

namespace {

// The running copy of a folder, counting the requests that reach it.
struct RunningCopy {
    explicit RunningCopy(const QString& folder)
        : instance(folder) {
        instance.setActivationHandler([this]() { ++activations; });
    }
    SingleInstance instance;
    int activations = 0;
};

} // namespace

class TestInstanceRequests : public QObject {
    Q_OBJECT

private slots:
    // Lines that are no request of ours are passed over: nothing comes to the front and no values of a stopped run are
    // taken; the server still serves the copies.
    void strangerOnTheSocketIsIgnored_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a greeting and a line without its end") << QByteArray("hello\n") + QByteArray(200, 'x');
        const QByteArray value = QByteArray("/xy").toBase64(); // an odd number of bytes: no UTF-16 text
        const QByteArray text = QByteArray("/\0x\0", 4).toBase64();
        QTest::newRow("no values") << QByteArray("quillory-stopped-run\n");
        QTest::newRow("not base64") << QByteArray("quillory-stopped-run L3g*\n");
        QTest::newRow("no UTF-16 text") << QByteArray("quillory-stopped-run ") + value + '\n';
        QTest::newRow("another word") << QByteArray("quillory-stopped-runs ") + text + '\n';
        QTest::newRow("nine values") << QByteArray("quillory-stopped-run") + QByteArray(" ").append(text).repeated(9) +
                                            '\n';
        QTest::newRow("a request with more after it") << QByteArray("quillory-activate ") + text + '\n';
    }

    void strangerOnTheSocketIsIgnored() {
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RunningCopy running(dir.path());
        SingleInstance& first = running.instance;
        QCOMPARE(first.start(), StartResult::FirstCopy);

        QLocalSocket socket;
        socket.connectToServer(first.address());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(line);
        socket.flush();
        QTest::qWait(100);
        QCOMPARE(running.activations, 0);
        QVERIFY(first.takeStoppedRuns().isEmpty());
        socket.abort();

        // The server still serves well-behaved copies.
        SingleInstance second(dir.path());
        QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
        QTRY_COMPARE(running.activations, 1);
    }

    // A copy without windows that ends for the running one sends what it was to do with its request; the running copy
    // takes the values as they were sent (blanks, line breaks, a name's undecodable bytes, an empty value), once. A
    // copy that sends none adds none.
    void stoppedRunTravelsWithTheRequest() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RunningCopy running(dir.path());
        SingleInstance& first = running.instance;
        QCOMPARE(first.start(), StartResult::FirstCopy);

        const QStringList values{QStringLiteral("/home/clerk/My Layouts/注文.DLF"), QStringLiteral("/srv/夜の\nデータ"),
                                 QStringLiteral("7") + QChar(0xDC9B), QString()};
        {
            SingleInstance second(dir.path(), Role::Windowless);
            second.setStoppedRun(values);
            QCOMPARE(second.start(), StartResult::AnotherCopyRunning);
            QVERIFY(second.askedRunningCopy());
        }
        QTRY_COMPARE(running.activations, 1);
        QCOMPARE(first.takeStoppedRuns(), QList<QStringList>{values});
        QVERIFY(first.takeStoppedRuns().isEmpty());

        {
            SingleInstance third(dir.path());
            QCOMPARE(third.start(), StartResult::AnotherCopyRunning);
        }
        QTRY_COMPARE(running.activations, 2);
        QVERIFY(first.takeStoppedRuns().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstanceRequests)
#include "test_instance_requests.moc"

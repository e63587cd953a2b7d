// Data files in a shared incoming folder that another user may write to (group-writable, as such folders are made),
// the other user ("nobody", run by the test as the superuser) swapping a data file and a link to the clerk's private
// file as fast as the kernel lets them: the reader reads the entry it checked or nothing, in hundreds of tries; the
// batch run of the built program over the folder never prints the private file (read back from its PDFs); a file
// named directly that the other user replaced with their link is refused, status and line; a link of the clerk's own
// is followed; the incoming folder itself replaced by the other user's link is refused as such a link is.
#include "datafiles/data_reader.h"
#include "dataimport/dataimport_state.h"
#include "platform/printer/pdf_words.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "support/swap_loop.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

QString samples() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));
}

struct Run {
    int status = -1;
    QString errors;
};

Run run(const QString& program, const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, home);
    environment.remove(u"DISPLAY"_s);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run r;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.errors = QString::fromUtf8(process.readAllStandardError());
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return r;
}

// The reader of the data files the tests open.
datafiles::DataFileReader& dataReader() {
    static datafiles::DataFileReader reader;
    return reader;
}

// Every record of the open data file.
QList<QByteArray> readRecords() {
    QList<QByteArray> records;
    for (;;) {
        bool eof = false;
        QByteArray record;
        if (!dataReader().read(eof, record) || eof)
            return records;
        records << record;
    }
}

} // namespace

class TestSharedFolder : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QTemporaryDir home_;
    QString incoming_;
    QString secret_;
    // The sample's slips, and the same slips of the clerk's private customer instead of the sample's first one.
    QByteArray orders_ = readBytes(samples() + u"/data/sample-slips.csv"_s);
    QByteArray secretOrders_ =
        QByteArray(orders_).replace(platform::text::toCp932(u"見本百貨店"_s), platform::text::toCp932(u"極秘得意先"_s));

    QString pdfFolder() const { return home_.filePath(u"PDF"_s); }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
    void clearPdfs() {
        for (const QString& name : pdfs())
            QFile::remove(pdfFolder() + u'/' + name);
    }
    // The text of every PDF of the run, one entry a PDF.
    QStringList pdfTexts() const {
        QStringList texts;
        for (const QString& name : pdfs())
            texts << printertest::runTool(u"pdftotext"_s, {pdfFolder() + u'/' + name, u"-"_s});
        return texts;
    }
    Run batch(const QString& data) {
        return run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                   {u"/F:"_s + samples() + u"/e-format.DLF"_s, u"/D:"_s + data}, home_.path());
    }

    // The other user's entry at the name in the incoming folder: a data file, or a link to the clerk's private file.
    void putOthers(const QString& name, bool link) {
        const QString path = incoming_ + u'/' + name;
        QFile::remove(path);
        if (link)
            QVERIFY(QFile::link(secret_, path));
        else
            writeBytes(path, orders_);
        QVERIFY(::lchown(bytesOf(path).constData(), kNobody, kNoGroup) == 0);
    }

    // The other user renames the incoming folder away and puts their link to the clerk's private folder in its place.
    void swapIncomingForALink() {
        QVERIFY(QDir().rename(incoming_, incoming_ + u".real"_s));
        QVERIFY(QFile::link(dir_.filePath(u"private"_s), incoming_));
        QVERIFY(::lchown(bytesOf(incoming_).constData(), kNobody, kNoGroup) == 0);
    }
    void restoreIncoming() {
        if (!QFileInfo(incoming_).isSymLink())
            return;
        QVERIFY(QFile::remove(incoming_));
        QVERIFY(QDir().rename(incoming_ + u".real"_s, incoming_));
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("another user's part needs the superuser");
        QVERIFY(dir_.isValid() && home_.isValid());
        QVERIFY(secretOrders_ != orders_);
        // The clerk's private file: only the clerk may enter its folder or read it.
        QVERIFY(QDir(dir_.path()).mkdir(u"private"_s));
        QVERIFY(::chmod(bytesOf(dir_.filePath(u"private"_s)).constData(), 0700) == 0);
        secret_ = dir_.filePath(u"private/customers.csv"_s);
        writeBytes(secret_, secretOrders_);
        QVERIFY(::chmod(bytesOf(secret_).constData(), 0600) == 0);
        // The incoming folder, shared with the other user's group.
        incoming_ = dir_.filePath(u"incoming"_s);
        QVERIFY(QDir().mkdir(incoming_));
        QVERIFY(::chown(bytesOf(incoming_).constData(), 0, kNoGroup) == 0);
        QVERIFY(::chmod(bytesOf(incoming_).constData(), 0775) == 0);
        QCOMPARE(run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                     {home_.path(), samples() + u"/e-format.DLF"_s}, home_.path())
                     .status,
                 0);
    }
    void init() {
        for (const QString& name : QDir(incoming_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(incoming_ + u'/' + name);
        clearPdfs();
        dataReader().close();
    }
    void cleanup() {
        restoreIncoming();
        dataReader().close();
        datafiles::releaseReadFolder();
        QCOMPARE(readBytes(secret_), secretOrders_);
    }

    // The other user, who may read the program folder, tries to hold each lock the program takes: the program folder's
    // lock file and the profile writers' lock file (left open to others by an older copy, then put right by the
    // clerk's first run) and the folder itself. Neither file opens for them, and the clerk's run starts and prints
    // without waiting.
    void locksOfTheProgramFolderTriedByAnother() {
        const QByteArray home = bytesOf(home_.path());
        QVERIFY(::chmod(home.constData(), 0755) == 0);
        const QString guard = home_.filePath(u".quillory.lock"_s);
        const QString profiles = home_.filePath(u".quillory-ini.lock"_s);
        for (const QString& lock : {guard, profiles}) {
            if (!QFile::exists(lock))
                writeBytes(lock, QByteArray());
            QVERIFY(::chmod(bytesOf(lock).constData(), 0644) == 0);
        }
        const QString data = samples() + u"/data/sample-slips.csv"_s;
        Run r = batch(data);
        QVERIFY2(r.status == 0, qPrintable(r.errors));
        // The program folder is not shared with a group: its lock files are the clerk's alone.
        for (const QString& lock : {guard, profiles}) {
            struct stat st {};
            QVERIFY(::lstat(bytesOf(lock).constData(), &st) == 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0600));
        }
        clearPdfs();

        // As the other user: 'h' for a lock held, 'n' for a file that does not open, 'b' for a lock another holds.
        int report[2];
        QVERIFY(::pipe(report) == 0);
        const pid_t other = ::fork();
        if (other == 0) {
            ::close(report[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)
                ::_exit(126);
            const QByteArray names[] = {bytesOf(guard), bytesOf(profiles), home};
            char said[3];
            for (int i = 0; i < 3; ++i) {
                const int fd = ::open(names[i].constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
                said[i] = fd < 0 ? 'n' : (::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'h' : 'b');
            }
            if (::write(report[1], said, sizeof said) != ssize_t(sizeof said))
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        QVERIFY(other > 0);
        char said[4] = {};
        const bool reported = ::read(report[0], said, 3) == 3;
        ::close(report[0]);
        if (reported && QByteArray(said) == "nnh") {
            QElapsedTimer time;
            time.start();
            r = batch(data);
            qInfo("the clerk's run beside the other user's locks took %lld ms", qint64(time.elapsed()));
        }
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        QVERIFY(::chmod(home.constData(), 0700) == 0);
        QCOMPARE(QByteArray(said), QByteArray("nnh"));
        QVERIFY2(r.status == 0, qPrintable(r.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    void linkAtTheManagementFile_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a file of the clerk's") << true;
        QTest::newRow("a missing name") << false;
    }

    // A group member plants a link at the data set's management file in a DATA folder the group may write: the clerk's
    // run opens nothing through it (status 1, the line names the file and the link), and the file it points to stays
    // as it was, or is not made. Run by the superuser (as the chown here needs), the run uses no such folder at all:
    // its line names the folder, which others may change.
    void linkAtTheManagementFile() {
        QFETCH(bool, targetExists);
        const QString folder = home_.filePath(u"DATA"_s);
        const QString kanri = folder + u"/KANRI.VKT"_s;
        const QByteArray kept = readBytes(kanri);
        QVERIFY(!kept.isEmpty());
        struct stat before {};
        QVERIFY(::stat(bytesOf(folder).constData(), &before) == 0);
        QVERIFY(::chown(bytesOf(folder).constData(), 0, kNoGroup) == 0);
        QVERIFY(::chmod(bytesOf(folder).constData(), 0775) == 0);
        const QString target = dir_.filePath(u"private/notes.txt"_s);
        QFile::remove(target);
        if (targetExists)
            writeBytes(target, "clerk notes\n");
        QVERIFY(QFile::remove(kanri));
        QVERIFY(QFile::link(target, kanri));
        QVERIFY(::lchown(bytesOf(kanri).constData(), kNobody, kNoGroup) == 0);

        const Run r = batch(samples() + u"/data/sample-slips.csv"_s);

        const bool linkKept = QFileInfo(kanri).isSymLink();
        QFile::remove(kanri);
        writeBytes(kanri, kept);
        QVERIFY(::chown(bytesOf(folder).constData(), before.st_uid, before.st_gid) == 0);
        QVERIFY(::chmod(bytesOf(folder).constData(), before.st_mode & 07777) == 0);
        QVERIFY(linkKept);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.errors.contains(folder + u" は管理者以外のユーザーが変更できるため"_s), qPrintable(r.errors));
        QVERIFY(pdfs().isEmpty());
        if (targetExists)
            QCOMPARE(readBytes(target), QByteArray("clerk notes\n"));
        else
            QVERIFY(!QFileInfo::exists(target));
        QFile::remove(target);
    }

    // The start's sweep of temporary files in the PDF folder, shared with the other user: a file of theirs whose name
    // looks like one of the program's temporaries is theirs, and stays; the clerk's own leftover goes.
    void sweepKeepsAnotherUsersTemporaries() {
        QVERIFY(QDir().mkpath(pdfFolder()));
        const QString others = pdfFolder() + u"/.納品書.pdf.tmp-a1B2c3"_s;
        const QString own = pdfFolder() + u"/.見本.pdf.tmp-Z9y8X7"_s;
        writeBytes(others, "the other user's\n");
        QVERIFY(::chown(bytesOf(others).constData(), kNobody, kNoGroup) == 0);
        writeBytes(own, "left by a killed run\n");
        const Run r = batch(samples() + u"/data/sample-slips.csv"_s);
        QVERIFY2(r.status == 0, qPrintable(r.errors));
        QCOMPARE(readBytes(others), QByteArray("the other user's\n"));
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(QFile::remove(others));
    }

    // Hundreds of opens of a name that the other user swaps with their link: each reads the data file from its
    // first to its last record or is refused as a link; the private file is never read. A file found by a listing
    // and a file named are both read so.
    void readerUnderASwapLoop_data() {
        QTest::addColumn<bool>("listed");
        QTest::newRow("found by a listing") << true;
        QTest::newRow("named") << false;
    }
    void readerUnderASwapLoop() {
        QFETCH(bool, listed);
        putOthers(u"orders.csv"_s, false);
        putOthers(u"swap.csv"_s, true);
        const QList<QByteArray> expected = [&] {
            QList<QByteArray> lines = orders_.split('\n');
            for (QByteArray& line : lines)
                line = line.trimmed();
            lines.removeAll(QByteArray());
            return lines;
        }();
        testsupport::SwapLoop loop(incoming_, "orders.csv", "swap.csv", kNobody, kNoGroup);
        QVERIFY(loop.ok());
        int read = 0;
        int refused = 0;
        QElapsedTimer time;
        time.start();
        for (int i = 0; i < 400 && time.elapsed() < 60000; ++i) {
            loop.awaitNextSwap();
            if (dataReader().open(datafiles::ReadLayout(), incoming_ + u"/orders.csv"_s, listed)) {
                QCOMPARE(readRecords(), expected);
                ++read;
            } else {
                QVERIFY(dataReader().openRefusedLink());
                QCOMPARE(dataReader().openError(), int(platform::vb::ErrPathFileAccess));
                ++refused;
            }
            dataReader().close();
        }
        QVERIFY(loop.swaps() > 0);
        QVERIFY(read > 0 && refused > 0);
        qInfo("%d read, %d refused as links, %ld swaps", read, refused, loop.swaps());
    }

    // A link at a named file's name is followed only when it is the clerk's own in a folder that nobody else may write
    // (in the shared folder anyone may have renamed the clerk's own link there); a listed file's name follows no link
    // at all.
    void linksAtANamedFile_data() {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("folderMode"); // "shared": the incoming folder; "own": a folder only the clerk writes
        QTest::addColumn<uid_t>("linkOwner");
        QTest::addColumn<QString>("target"); // "private", or "other link": another user's link to the private file
        QTest::addColumn<bool>("reads");
        QTest::newRow("clerk's link in the shared folder") << false << "shared" << uid_t(0) << "private" << false;
        QTest::newRow("clerk's link in the clerk's folder") << false << "own" << uid_t(0) << "private" << true;
        QTest::newRow("other user's link in the shared folder") << false << "shared" << kNobody << "private" << false;
        QTest::newRow("other user's link in the clerk's folder") << false << "own" << kNobody << "private" << false;
        QTest::newRow("clerk's link to another user's link") << false << "own" << uid_t(0) << "other link" << false;
        QTest::newRow("clerk's link, found by a listing") << true << "own" << uid_t(0) << "private" << false;
    }
    void linksAtANamedFile() {
        QFETCH(bool, listed);
        QFETCH(QString, folderMode);
        QFETCH(uid_t, linkOwner);
        QFETCH(QString, target);
        QFETCH(bool, reads);
        const QString own = dir_.filePath(u"own"_s);
        QDir().mkpath(own);
        QVERIFY(::chmod(bytesOf(own).constData(), 0755) == 0);
        const QString folder = folderMode == u"shared" ? incoming_ : own;
        const QString link = folder + u"/orders.csv"_s;
        QFile::remove(link);
        if (target == u"other link") {
            putOthers(u"other.csv"_s, true);
            QVERIFY(QFile::link(incoming_ + u"/other.csv"_s, link));
        } else {
            QVERIFY(QFile::link(secret_, link));
        }
        QVERIFY(::lchown(bytesOf(link).constData(), linkOwner, linkOwner) == 0);

        QCOMPARE(dataReader().open(datafiles::ReadLayout(), link, listed), reads);
        QCOMPARE(dataReader().openRefusedLink(), !reads);
        if (reads)
            QCOMPARE(readRecords().join("\r\n") + "\r\n", secretOrders_);
        QFile::remove(link);
    }

    // The batch run over the incoming folder while the other user swaps: the listing names the link it leaves out,
    // or the open refuses the link swapped in after the listing, or the run finds another file at the name when it is
    // done with the file (status 1 then); the data file is printed whole or not at all (twice when the listing met it
    // under both names), and no PDF ever holds the private file's customer.
    // The same private file named by the clerk prints it (so the check would see it).
    void batchRunUnderASwapLoop() {
        putOthers(u"orders.csv"_s, false);
        putOthers(u"swap.csv"_s, true);
        QCOMPARE(batch(secret_).status, 0);
        QCOMPARE(pdfs().size(), 3);
        QVERIFY(pdfTexts().first().contains(u"極秘得意先"_s));
        clearPdfs();

        testsupport::SwapLoop loop(incoming_, "orders.csv", "swap.csv", kNobody, kNoGroup);
        QVERIFY(loop.ok());
        int printed = 0;
        int linksSaid = 0;
        QElapsedTimer time;
        time.start();
        for (int i = 0; i < 50 && time.elapsed() < 240000; ++i) {
            loop.awaitNextSwap();
            const Run r = batch(incoming_);
            const bool linkSaid = r.errors.contains(u"リンクのため読み込みません: "_s + incoming_ + u'/');
            // A run that finds another file at the data file's name once it is done with it says so too.
            const bool swapSaid = r.errors.contains(u"伝票を数えた後に変更されました"_s);
            QVERIFY2(r.status == (linkSaid || swapSaid ? 1 : 0), qPrintable(r.errors));
            const QStringList texts = pdfTexts();
            QVERIFY2(texts.size() % 3 == 0, qPrintable(r.errors));
            for (const QString& text : texts) {
                QVERIFY2(!text.contains(u"極秘得意先"_s), qPrintable(text));
                QVERIFY(text.contains(u"見本"_s));
            }
            printed += texts.isEmpty() ? 0 : 1;
            linksSaid += linkSaid ? 1 : 0;
            clearPdfs();
        }
        QVERIFY(loop.swaps() > 0);
        QVERIFY(printed > 0 && linksSaid > 0);
        qInfo("%d of the runs printed the data file, %d named a link, %ld swaps", printed, linksSaid, loop.swaps());
    }

    // The incoming folder replaced by the other user's link to the clerk's private folder after the listing found
    // customers.csv in it: the read of the listed file, the read of the file named under it, and the batch run over
    // the folder or over the file named in it refuse the link with its message; nothing of the private file is read
    // or printed.
    void incomingFolderReplacedByAnotherUsersLink_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("listed file read") << u"listed"_s;
        QTest::newRow("named file read") << u"named"_s;
        QTest::newRow("batch run over the folder") << u"batch folder"_s;
        QTest::newRow("batch run over a named file") << u"batch file"_s;
    }
    void incomingFolderReplacedByAnotherUsersLink() {
        QFETCH(QString, how);
        writeBytes(incoming_ + u"/customers.csv"_s, orders_);
        swapIncomingForALink();
        const QString file = incoming_ + u"/customers.csv"_s;
        if (how == u"listed" || how == u"named") {
            QVERIFY(!dataReader().open(datafiles::ReadLayout(), file, how == u"listed"));
            QVERIFY(dataReader().openRefusedLink());
            QCOMPARE(dataReader().openError(), int(platform::vb::ErrPathFileAccess));
            return;
        }
        const Run r = batch(how == u"batch folder" ? incoming_ : file);
        QCOMPARE(r.status, 1);
        // The folder's listing goes the way a read goes: the link in the folder's place is named there.
        const QString said = how == u"batch folder"
                                 ? u"データフォルダの中を読めません: "_s + incoming_ + u"（シンボリックリンクです）"_s
                                 : u"リンクのため読み込みません: "_s + file;
        QVERIFY2(r.errors.contains(said), qPrintable(r.errors));
        QVERIFY(pdfs().isEmpty());
    }

    // A scheduled run names a data file that the other user has replaced with their link to the clerk's file: it is
    // refused with the line the listing gives a link, status 1, nothing printed. So is the clerk's own link there (the
    // other user may have renamed it in); in a folder only the clerk may write, the clerk's own link is read.
    void namedFileReplacedByAnotherUsersLink() {
        putOthers(u"orders.csv"_s, true);
        Run r = batch(incoming_ + u"/orders.csv"_s);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.errors.contains(u"リンクのため読み込みません: "_s + incoming_ + u"/orders.csv"_s),
                 qPrintable(r.errors));
        QVERIFY(pdfs().isEmpty());

        QVERIFY(::lchown(bytesOf(incoming_ + u"/orders.csv"_s).constData(), 0, 0) == 0);
        r = batch(incoming_ + u"/orders.csv"_s);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.errors.contains(u"リンクのため読み込みません: "_s + incoming_ + u"/orders.csv"_s),
                 qPrintable(r.errors));
        QVERIFY(pdfs().isEmpty());

        const QString own = dir_.filePath(u"own-named"_s);
        QVERIFY(QDir().mkpath(own));
        QVERIFY(::chmod(bytesOf(own).constData(), 0755) == 0);
        QVERIFY(::rename(bytesOf(incoming_ + u"/orders.csv"_s).constData(),
                         bytesOf(own + u"/orders.csv"_s).constData()) == 0);
        r = batch(own + u"/orders.csv"_s);
        QVERIFY2(r.status == 0, qPrintable(r.errors));
        QCOMPARE(pdfs().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "test_shared_folder.moc"

// File names that are not UTF-8 (Shift-JIS names from a Windows share or an archive) through every file
// operation of the platform layer: each is listed, shown and opened as itself.
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
namespace io = platform::io;
using testsupport::rawExists;
using testsupport::writeRaw;

namespace {

// "データ" and "伝票.csv" as a Windows machine writes them.
const QByteArray SjisFolder = QByteArray::fromHex("8366815b835e");
const QByteArray SjisFile = QByteArray::fromHex("9360955b") + ".csv";

bool makeRawFolder(const QByteArray& path) {
    return ::mkdir(path.constData(), 0777) == 0;
}

QByteArray readRaw(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    return bytes.left(n < 0 ? 0 : n);
}

QStringList names(const QString& folder) {
    QStringList out;
    for (const fs::FolderEntry& e : fs::listFolder(folder))
        out << e.name;
    return out;
}

} // namespace

class TestFsNames : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray root_; // the bytes of the temporary folder (ASCII)

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        root_ = dir_->path().toLatin1();
    }

    void cleanup() {
        testsupport::removeTree(root_);
        dir_.reset();
    }

    void decodingRules_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("KANRI.VKT") << "KANRI.VKT";
        QTest::newRow("UTF-8") << QStringLiteral("伝票.csv").toUtf8() << QStringLiteral("伝票.csv");
        QTest::newRow("Shift-JIS") << SjisFile << QStringLiteral("伝票.csv");
        QTest::newRow("half-width kana in Shift-JIS") << QByteArray("\xb1\xb2.txt") << QStringLiteral("ｱｲ.txt");
        // 0xFF is no byte of either encoding: kept as an escape, shown as no letter of the name.
        QTest::newRow("neither") << QByteArray("a\xff"
                                               "b.txt")
                                 << QStringLiteral("a") + QChar(0xDCFF) + "b.txt";
        // A byte-order mark is a character of the name: without it the name is another file's.
        QTest::newRow("byte-order mark first") << QStringLiteral("\uFEFForders.csv").toUtf8()
                                               << QStringLiteral("\uFEFForders.csv");
        QTest::newRow("byte-order mark inside damage")
            << QByteArray("\xff") + QStringLiteral("\uFEFFx").toUtf8() << QString(QChar(0xDCFF)) + QStringLiteral("\uFEFFx");
        QTest::newRow("UTF-8 inside damage")
            << QByteArray("\xff") + QStringLiteral("é").toUtf8() << QString(QChar(0xDCFF)) + QStringLiteral("é");
    }

    void decodingRules() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QVERIFY(writeRaw(root_ + '/' + name, "x"));
        QCOMPARE(names(dir_->path()), QStringList{shown});
        QCOMPARE(fs::decodeName(root_ + '/' + name), dir_->path() + u'/' + shown);
        QCOMPARE(fs::encodeName(dir_->path() + u'/' + shown), root_ + '/' + name);
        QCOMPARE(fs::pathKind(dir_->path() + u'/' + shown), fs::PathKind::File);
    }

    // A Shift-JIS name beside a UTF-8 name of the same text: both are listed, and each opens as itself.
    void twinsStayApart() {
        QVERIFY(writeRaw(root_ + '/' + SjisFile, "shift-jis"));
        QVERIFY(writeRaw(root_ + '/' + QStringLiteral("伝票.csv").toUtf8(), "utf-8"));
        const QStringList listed = names(dir_->path());
        QCOMPARE(listed.size(), 2);
        QVERIFY(listed.contains(QStringLiteral("伝票.csv")));
        QByteArray contents;
        for (const QString& name : listed)
            contents += io::readFileWhole(dir_->path() + u'/' + name, 100) + ' ';
        QVERIFY(contents == "shift-jis utf-8 " || contents == "utf-8 shift-jis ");
    }

    // A file in a Shift-JIS folder: found, opened by number, read whole, copied, replaced, deleted.
    void everyOperation() {
        const QByteArray rawFolder = root_ + '/' + SjisFolder;
        const QByteArray rawFile = rawFolder + '/' + SjisFile;
        QVERIFY(makeRawFolder(rawFolder));
        QVERIFY(writeRaw(rawFile, "line one\r\nline two\r\n"));

        const QString folder = dir_->path() + QStringLiteral("/データ");
        const QString file = folder + QStringLiteral("/伝票.csv");
        QCOMPARE(names(dir_->path()), QStringList{QStringLiteral("データ")});
        QCOMPARE(names(folder), QStringList{QStringLiteral("伝票.csv")});
        QVERIFY(fs::isFolderExist(folder + u'/'));
        QVERIFY(fs::isFileExist(file));
        QCOMPARE(fs::fileSize(file), qint64(20));
        QCOMPARE(fs::canonicalPath(folder + QStringLiteral("/./伝票.csv")), file);
        QVERIFY(fs::isSameFile(file, QString::fromLatin1(rawFile)) == false); // the Latin-1 reading names nothing
        QVERIFY(fs::isSameFile(file, fs::decodeName(rawFile)));

        const int n = io::FreeFile();
        io::Open(file, io::OpenMode::Input, n);
        QCOMPARE(io::LineInput(n), QStringLiteral("line one"));
        io::Close(n);
        QCOMPARE(io::readFileWhole(file, 100), QByteArray("line one\r\nline two\r\n"));

        // A copy into a folder keeps the name's bytes; a copy next to it under a new name is UTF-8.
        const QString target = dir_->path() + QStringLiteral("/out");
        QVERIFY(fs::makeFolder(target) == fs::MakeFolderResult::Created);
        QVERIFY(fs::copyFile(file, target, true));
        QVERIFY(rawExists(root_ + "/out/" + SjisFile));
        QVERIFY(fs::copyFile(file, folder + QStringLiteral("/写し.csv"), true));
        QVERIFY(rawExists(rawFolder + '/' + QStringLiteral("写し.csv").toUtf8()));
        QCOMPARE(fs::makeFolder(folder + QStringLiteral("/新規/下")), fs::MakeFolderResult::Created);
        QVERIFY(rawExists(rawFolder + '/' + QStringLiteral("新規/下").toUtf8()));

        // Rewritten whole, alone and as a set: the same names, no new ones.
        io::writeFileAtomically(file, "new");
        io::writeFileSetAtomically({{file, "set 1"}, {folder + QStringLiteral("/写し.csv"), "set 2"}});
        QCOMPARE(readRaw(rawFile), QByteArray("set 1"));
        QCOMPARE(names(folder),
                 (QStringList{QStringLiteral("伝票.csv"), QStringLiteral("写し.csv"), QStringLiteral("新規")}));

        // A profile of that folder.
        const QString profile = folder + QStringLiteral("/設定.ini");
        QVERIFY(platform::ini::WritePrivateProfileString("a", "k", "v", profile));
        QCOMPARE(platform::ini::readProfileString(profile, "a", "k"), std::optional<QString>(QStringLiteral("v")));
        QVERIFY(rawExists(rawFolder + '/' + QStringLiteral("設定.ini").toUtf8()));

        fs::Kill(file);
        QVERIFY(!rawExists(rawFile));
    }

    // A name that is neither UTF-8 nor Shift-JIS is still the same file through its escapes.
    void damagedNameRoundTrips() {
        const QByteArray raw = root_ + "/\x80\xff\xfe.dat";
        QVERIFY(writeRaw(raw, "abc"));
        const QStringList listed = names(dir_->path());
        QCOMPARE(listed.size(), 1);
        const QString file = dir_->path() + u'/' + listed.front();
        QCOMPARE(fs::encodeName(file), raw);
        QCOMPARE(io::readFileWhole(file, 10), QByteArray("abc"));
        io::writeFileAtomically(file, "def");
        QCOMPARE(readRaw(raw), QByteArray("def"));
        QCOMPARE(names(dir_->path()), listed);
    }
};

QTEST_GUILESS_MAIN(TestFsNames)
#include "test_fs_names.moc"

/*
 * Tests the file and path helpers: existence checks, folder creation with result codes, copying
 * into folders, deletion, full and long path resolution, path string helpers, byte and string
 * array bounds, INI reads and writes, and the common dialogs. Every test works inside one shared
 * temporary directory, using its own names. The dialog tests queue answers through
 * platform::dialogs, so no window opens and shownCommonDialogs counts the calls. The printer test
 * installs a RecordingPrinter and removes it again through a local struct's destructor, even when
 * a check ends the test early.
 */
#include "common/file_ops.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/fs/paths.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace common;
using platform::vb::Array;

namespace {

// "/tmp/x" in the server form "\\tmp\x".
QString serverForm(const QString& path) {
    // One backslash is added to a path that already starts with '/', so "/tmp/x" gets two leading
    // backslashes and reads as server "tmp" and share "x".
    return QStringLiteral("\\") + QString(path).replace(u'/', u'\\');
}

} // namespace

class TestFileOps : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString p(const QString& name) const { return dir_.filePath(name); }

private slots:
    void pathExist() {
        testsupport::writeBytes(p(QStringLiteral("f.txt")), "x");
        QDir(dir_.path()).mkdir(QStringLiteral("sub"));
        bool isFile = false;
        // Fnc_IsPathExist trims surrounding spaces and a trailing separator, and reports through
        // isFile whether the path is a file.
        QVERIFY(Fnc_IsPathExist(p(QStringLiteral("f.txt")), isFile));
        QVERIFY(isFile);
        QVERIFY(Fnc_IsPathExist(QStringLiteral("  ") + p(QStringLiteral("sub")) + QStringLiteral("\\ "), isFile));
        QVERIFY(!isFile);
        QVERIFY(Fnc_IsPathExist(p(QStringLiteral("sub/")), isFile));
        isFile = true;
        // A missing path returns false and leaves isFile as it was.
        QVERIFY(!Fnc_IsPathExist(p(QStringLiteral("none")), isFile));
        QVERIFY(isFile); // untouched
        // taken literally: a wildcard matches nothing, a name holding one is found
        QVERIFY(!Fnc_IsPathExist(p(QStringLiteral("*.txt")), isFile));
        QVERIFY(!Fnc_IsPathExist(p(QStringLiteral("f.tx?")), isFile));
        testsupport::writeBytes(p(QStringLiteral("a*b")), "");
        QVERIFY(Fnc_IsPathExist(p(QStringLiteral("a*b")), isFile));
        QVERIFY(!Fnc_IsPathExist(QString(), isFile));

        QVERIFY(Fnc_IsFileExist(p(QStringLiteral("f.txt"))));
        QVERIFY(!Fnc_IsFileExist(p(QStringLiteral("sub"))));
        bool isFolder = false;
        // Fnc_IsFolderExist returns true even for a missing path; only isFolder says whether a
        // folder is there.
        QVERIFY(Fnc_IsFolderExist(p(QStringLiteral("sub\\")), isFolder));
        QVERIFY(isFolder);
        QVERIFY(Fnc_IsFolderExist(p(QStringLiteral("f.txt")), isFolder));
        QVERIFY(!isFolder);
        isFolder = true;
        QVERIFY(Fnc_IsFolderExist(p(QStringLiteral("none")), isFolder));
        QVERIFY(!isFolder);
    }

    void makeFolder() {
        qint32 code = -1;
        // Result codes seen here: 0 created, 1 a path form that is refused, 2 a file in the way, 3
        // the folder already exists.
        QVERIFY(Fnc_MakeFolder(dir_.path(), code));
        QCOMPARE(code, 3);
        QVERIFY(!Fnc_MakeFolder(QStringLiteral("relative_name"), code));
        QCOMPARE(code, 1);
        QVERIFY(!Fnc_MakeFolder(QStringLiteral("\\single_lead"), code));
        QCOMPARE(code, 1);
        // Checks that the single-backslash form was not read as a path from the root.
        QVERIFY(!QDir(QStringLiteral("/single_lead")).exists());

        const QString deep = p(QStringLiteral("m1/m2/m3"));
        QVERIFY(Fnc_MakeFolder(deep, code));
        QCOMPARE(code, 0);
        QVERIFY(QDir(deep).exists());

        // drive letter: a path from the root
        const QString viaDrive = QStringLiteral("C:") + QString(p(QStringLiteral("d1\\d2"))).replace(u'/', u'\\');
        QVERIFY(Fnc_MakeFolder(viaDrive, code));
        QCOMPARE(code, 0);
        QVERIFY(QDir(p(QStringLiteral("d1/d2"))).exists());

        // server and share: the first two names are the root, a and a\b below it are created
        QVERIFY(Fnc_MakeFolder(serverForm(dir_.path()) + QStringLiteral("\\a\\b"), code));
        QCOMPARE(code, 0);
        QVERIFY(QDir(p(QStringLiteral("a/b"))).exists());
        // A server and share with nothing below, an empty server name and an empty share name are
        // all refused with code 1.
        QVERIFY(!Fnc_MakeFolder(QStringLiteral("\\\\server\\share"), code));
        QCOMPARE(code, 1);
        QVERIFY(!Fnc_MakeFolder(QStringLiteral("\\\\\\share\\a"), code));
        QCOMPARE(code, 1);
        QVERIFY(!Fnc_MakeFolder(QStringLiteral("\\\\server\\\\a"), code));
        QCOMPARE(code, 1);

        // a parent that is a file stops the walk
        testsupport::writeBytes(p(QStringLiteral("plain")), "x");
        QVERIFY(!Fnc_MakeFolder(p(QStringLiteral("plain/x/y")), code));
        QCOMPARE(code, 2);
        QVERIFY(!Fnc_MakeFolder(p(QStringLiteral("plain")), code));
        QCOMPARE(code, 2);
    }

    void copyFile() {
        const QString src = p(QStringLiteral("src.csv"));
        testsupport::writeBytes(src, "data");
        QDir(dir_.path()).mkdir(QStringLiteral("to"));
        // The folder is accepted with or without a trailing backslash, and the file keeps its own
        // name inside it.
        QVERIFY(Fnc_CopyFileToFolder(src, p(QStringLiteral("to")), true));
        QCOMPARE(testsupport::readBytes(p(QStringLiteral("to/src.csv"))), QByteArray("data"));
        QFile::remove(p(QStringLiteral("to/src.csv")));
        QVERIFY(Fnc_CopyFileToFolder(src, p(QStringLiteral("to\\")), true));
        QCOMPARE(testsupport::readBytes(p(QStringLiteral("to/src.csv"))), QByteArray("data"));
        // fail-if-exists
        testsupport::writeBytes(src, "new");
        // With true an existing target is not overwritten and keeps its old content; false
        // overwrites it.
        QVERIFY(!Fnc_CopyFileToFolder(src, p(QStringLiteral("to")), true));
        QCOMPARE(testsupport::readBytes(p(QStringLiteral("to/src.csv"))), QByteArray("data"));
        QVERIFY(Fnc_CopyFileToFolder(src, p(QStringLiteral("to")), false));
        QCOMPARE(testsupport::readBytes(p(QStringLiteral("to/src.csv"))), QByteArray("new"));
        // a folder as source
        QVERIFY(!Fnc_CopyFileToFolder(p(QStringLiteral("to")), p(QStringLiteral("x")), false));
        QVERIFY(!Fnc_CopyFileToFolder(p(QStringLiteral("none")), p(QStringLiteral("x")), false));
        // the same file through a link: nothing to copy, True
        QVERIFY(QFile::link(src, p(QStringLiteral("link.csv"))));
        // When the destination is not a folder it names the target file; here it is a link back to
        // src, so nothing is copied and the result is still true.
        QVERIFY(Fnc_CopyFileToFolder(src, p(QStringLiteral("link.csv")), true));
        // names that differ only in case are different files here: copied
        QVERIFY(Fnc_CopyFileToFolder(src, p(QStringLiteral("SRC.CSV")), true));
        QCOMPARE(testsupport::readBytes(p(QStringLiteral("SRC.CSV"))), QByteArray("new"));
    }

    void killFile() {
        testsupport::writeBytes(p(QStringLiteral("k")), "x");
        // Deleting a missing file also succeeds; only a folder fails.
        QVERIFY(Fnc_KillFile(p(QStringLiteral("k"))));
        QVERIFY(!QFile::exists(p(QStringLiteral("k"))));
        QVERIFY(Fnc_KillFile(p(QStringLiteral("k"))));
        QDir(dir_.path()).mkdir(QStringLiteral("kd"));
        QVERIFY(!Fnc_KillFile(p(QStringLiteral("kd"))));
    }

    void fullPath() {
        testsupport::writeBytes(p(QStringLiteral("full.txt")), "x");
        QString out = QStringLiteral("before");
        // The input is cut at its first NUL and ".." is resolved even through the missing "sub".
        QVERIFY(Fnc_GetFullPath(p(QStringLiteral("sub/../full.txt")) + QChar(u'\0') + QStringLiteral("junk"), out));
        QCOMPARE(out, p(QStringLiteral("full.txt")));
        QVERIFY(!Fnc_GetFullPath(p(QStringLiteral("nothing")), out));
        // A missing target fails and clears out rather than keeping "before".
        QCOMPARE(out, QString());
        QString longPath;
        // The long path comes from the normalized form and does not need the file to exist.
        QVERIFY(Fnc_GetLongPath(QStringLiteral("C:\\DATA\\x.csv"), longPath));
        QCOMPARE(longPath, QStringLiteral("/DATA/x.csv"));
    }

    void textPaths() {
        // Everything from the last '.' is removed even when that dot is in a folder name, so
        // "C:\DATA.OLD\FILE" becomes "C:\DATA".
        QCOMPARE(Fnc_DelExtension(QStringLiteral("C:\\DATA.OLD\\FILE")), QStringLiteral("C:\\DATA"));
        QCOMPARE(Fnc_DelExtension(QStringLiteral("FILE")), QStringLiteral("FILE"));
        QCOMPARE(Fnc_DelExtension(QStringLiteral("/a/b.c.csv")), QStringLiteral("/a/b.c"));
        // Fnc_JoinPath keeps exactly one separator, of the kind the first part uses; an empty
        // first part gives "/B".
        QCOMPARE(Fnc_JoinPath(QStringLiteral("/A/"), QStringLiteral("/B")), QStringLiteral("/A/B"));
        QCOMPARE(Fnc_JoinPath(QStringLiteral("C:\\A\\"), QStringLiteral("\\B")), QStringLiteral("C:\\A\\B"));
        QCOMPARE(Fnc_JoinPath(QStringLiteral("/A"), QStringLiteral("B")), QStringLiteral("/A/B"));
        QCOMPARE(Fnc_JoinPath(QStringLiteral("/A/"), QStringLiteral("B")), QStringLiteral("/A/B"));
        QCOMPARE(Fnc_JoinPath(QString(), QStringLiteral("B")), QStringLiteral("/B"));
        QCOMPARE(Fnc_CutAtNull(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")), QStringLiteral("ab"));
        QCOMPARE(Fnc_CutAtNull(QStringLiteral("abc")), QStringLiteral("abc"));
        // normalizePath drops the drive letter, turns a server path into a path from the root and
        // changes backslashes to '/'.
        QCOMPARE(platform::fs::normalizePath(QStringLiteral("C:\\DATA\\x.csv")), QStringLiteral("/DATA/x.csv"));
        QCOMPARE(platform::fs::normalizePath(QStringLiteral("\\\\srv\\share\\a")), QStringLiteral("/srv/share/a"));
    }

    void byteArrays() {
        Array<quint8> bytes;
        qint32 lo = 7, hi = 7;
        // An unallocated array gives false, with both bounds set to 0.
        QVERIFY(!Fnc_GetByteArrayBounds(bytes, lo, hi));
        QCOMPARE(lo, 0);
        QCOMPARE(hi, 0);
        bytes.redim(0, 5);
        const quint8 ab[6] = {'A', 0, 'B', 0, 0, 0};
        for (int i = 0; i < 6; ++i)
            bytes[i] = ab[i];
        QVERIFY(Fnc_GetByteArrayBounds(bytes, lo, hi));
        QCOMPARE(hi, 5);
        // The bytes are cut before the first zero pair at an even offset: "A\0B\0\0\0" keeps 4
        // bytes, "A\0B\0".
        Array<quint8> trimmed = Fnc_TrimNullBytes(bytes);
        QCOMPARE(trimmed.count(), 4);
        QCOMPARE(int(trimmed[2]), int('B'));
        // a zero pair at an odd offset does not count
        const quint8 odd[5] = {'A', 0, 0, 'B', 0};
        bytes.redim(0, 4);
        for (int i = 0; i < 5; ++i)
            bytes[i] = odd[i];
        // In "A\0\0B\0" the only zero pair starts at offset 1, so none is found and the result is
        // unallocated.
        QVERIFY(!Fnc_TrimNullBytes(bytes).isAllocated());
        bytes.redim(0, 1);
        QVERIFY(!Fnc_TrimNullBytes(bytes).isAllocated());
        Array<QString> strings;
        QVERIFY(!Fnc_GetStrArrayBounds(strings, lo, hi));
        // Lower bounds need not be zero and may be negative.
        strings.redim(-1, 3);
        QVERIFY(Fnc_GetStrArrayBounds(strings, lo, hi));
        QCOMPARE(lo, -1);
        QCOMPARE(hi, 3);
    }

    void iniValues() {
        const QString ini = p(QStringLiteral("t.ini"));
        QString value = QStringLiteral("x");
        // A missing INI file reads as an empty value and still returns true.
        QVERIFY(Fnc_GetIniString(ini, QStringLiteral("S"), QStringLiteral("K"), value));
        QCOMPARE(value, QString());
        // A blank key is refused and no file is created.
        QVERIFY(!Fnc_PutIniString(ini, QStringLiteral("S"), QStringLiteral("   "), QStringLiteral("v")));
        QVERIFY(!QFile::exists(ini));
        QVERIFY(Fnc_PutIniString(ini, QStringLiteral("新しい"), QStringLiteral("K"), QStringLiteral("値")));
        // A new section is written in CP932 with CRLF line ends, and keys match without regard to
        // case.
        QCOMPARE(testsupport::readBytes(ini), platform::text::toCp932(QStringLiteral("[新しい]\r\nK=値\r\n")));
        QVERIFY(Fnc_GetIniString(ini, QStringLiteral("新しい"), QStringLiteral("k"), value));
        QCOMPARE(value, QStringLiteral("値"));
        testsupport::writeBytes(ini, "[S]\r\nK=\"a  \"\r\nT=b\r\n");
        QVERIFY(Fnc_GetIniString(ini, QStringLiteral("S"), QStringLiteral("K"), value));
        // Surrounding quotes are removed, and so are the trailing spaces inside them.
        QCOMPARE(value, QStringLiteral("a"));
        QVERIFY(Fnc_GetIniString(ini, QStringLiteral("S"), QStringLiteral("none"), value));
        QCOMPARE(value, QString());

        // A section whose first entry is longer than the section buffer is not empty: writing another key
        // keeps it (taking it for an empty section and writing that would drop the entry).
        const QByteArray longEntry = "L=" + QByteArray(40000, 'v') + "\r\n";
        testsupport::writeBytes(ini, "[S]\r\n" + longEntry);
        QVERIFY(Fnc_PutIniString(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
        QCOMPARE(testsupport::readBytes(ini), "[S]\r\n" + longEntry + "K=1\r\n");
    }

    void commonDialog() {
        namespace dlg = platform::dialogs;
        dlg::resetDialogs();
        dlg::CommonDialog cd;
        dlg::queueColorAnswer(0x0000FF);
        // Answers queued before each call are taken in order; a cancel makes the call return
        // false.
        QVERIFY(Fnc_ShowCommonDialog(DialogColor, cd));
        QCOMPARE(cd.Color, 0x0000FF);
        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Open);
        QVERIFY(!Fnc_ShowCommonDialog(DialogOpen, cd));
        dlg::queueFileAnswer(p(QStringLiteral("chosen.csv")));
        QVERIFY(Fnc_ShowCommonDialog(DialogOpen, cd));
        QCOMPARE(cd.FileName, p(QStringLiteral("chosen.csv")));
        // Kind 9 shows nothing and still returns true, so only 3 of the 4 calls are counted.
        QVERIFY(Fnc_ShowCommonDialog(9, cd)); // nothing shown
        QCOMPARE(dlg::shownCommonDialogs().size(), 3);
    }

    void printerDialog() {
        namespace dlg = platform::dialogs;
        namespace prn = platform::printer;
        dlg::resetDialogs();
        testsupport::EnvGuard home("QUILLORY_HOME", dir_.path().toLocal8Bit());
        auto object = std::make_unique<prn::RecordingPrinter>();
        prn::PrinterInfo slip = prn::pdfPrinterInfo();
        slip.name = QStringLiteral("Slip");
        object->addPrinter(slip);
        prn::RecordingPrinter* recording = object.get();
        prn::setPrinterObject(std::move(object));
        // Its destructor removes the printer object on every exit from the test, including an
        // early return from a failed check.
        struct Uninstall {
            ~Uninstall() { platform::printer::setPrinterObject(nullptr); }
        } uninstall;

        dlg::CommonDialog cd;
        dlg::queuePrinterAnswer(QStringLiteral("Slip"), 2);
        QVERIFY(Fnc_ShowCommonDialog(DialogPrinter, cd));
        QCOMPARE(cd.PrinterName, QStringLiteral("Slip"));
        QCOMPARE(cd.Copies, 2);
        // Choosing a printer also sets the device name of the installed printer object.
        QCOMPARE(recording->deviceName(), QStringLiteral("Slip"));

        dlg::queueCommonDialogCancel(dlg::CommonDialogKind::Printer);
        QVERIFY(!Fnc_ShowCommonDialog(DialogPrinter, cd));
        QCOMPARE(cd.PrinterName, QStringLiteral("Slip"));
        dlg::queuePrinterAnswer(QStringLiteral("Removed"), 1);
        // A printer that is not installed fails like a cancel and keeps the earlier choice, both
        // in cd and on the printer object.
        QVERIFY(!Fnc_ShowCommonDialog(DialogPrinter, cd));
        QCOMPARE(cd.PrinterName, QStringLiteral("Slip"));
        QCOMPARE(recording->deviceName(), QStringLiteral("Slip"));
        // Without a display and without an answer: cancelled.
        QVERIFY(!Fnc_ShowCommonDialog(DialogPrinter, cd));
        // All four calls count as shown, including the failed ones.
        QCOMPARE(dlg::shownCommonDialogs().size(), 4);
    }

    void desktopFolder() {
        // HOME and XDG_CONFIG_HOME point at empty folders so the result does not depend on the
        // user's real settings.
        QTemporaryDir home;
        QTemporaryDir config; // no user-dirs file: the desktop is "Desktop" in the home folder
        testsupport::EnvGuard homeGuard("HOME", home.path().toLocal8Bit());
        testsupport::EnvGuard configGuard("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Named before it exists: the caller that writes there says that it is missing.
        QCOMPARE(Fnc_GetDesktopFolder(), home.path() + QStringLiteral("/Desktop"));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
        QCOMPARE(Fnc_GetDesktopFolder(), home.path() + QStringLiteral("/Desktop"));
    }
};

// Runs without a GUI application; dialogs get their answers only from the queues.
QTEST_GUILESS_MAIN(TestFileOps)
#include "test_file_ops.moc"

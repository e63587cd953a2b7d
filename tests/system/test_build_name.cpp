// Which build a program is: the step of every build that names the commit the sources are at, run on sources in git
// (the commit, and whether the tree held changes not committed), outside git (no commit), and in a folder of another
// repository (outside git too: its commit is not theirs); its header is written again only when what it says changes.
// The built program says the commit of its own sources on the line under its version, as the About box does.
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using readme::Ran;

Ran run(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
    Ran ran = readme::run(QStringList{program} + arguments, QProcessEnvironment::systemEnvironment(), folder, 120000);
    ran.output = ran.output.trimmed();
    return ran;
}

Ran git(const QString& folder, const QStringList& arguments) {
    return run(u"git"_s,
               QStringList{u"-C"_s, folder, u"-c"_s, u"user.name=clerk"_s, u"-c"_s, u"user.email=clerk@example.org"_s} +
                   arguments);
}

// The header the build step writes for the sources in `folder`.
QString nameBuild(const QString& folder, const QString& header) {
    const Ran ran =
        run(QStringLiteral(QUILLORY_CMAKE_COMMAND), {u"-DSOURCE_DIR="_s + folder, u"-DOUTPUT="_s + header, u"-P"_s,
                                                     readme::sourceRoot() + u"/src/app/install/build_commit.cmake"_s});
    return ran.status == 0 ? QString::fromUtf8(testsupport::readBytes(header)) : u"<failed>"_s;
}

QString headerOf(const QString& commit, bool changed) {
    return u"// Written by src/app/install/build_commit.cmake at each build.\n"
           u"#define QUILLORY_BUILD_COMMIT \"%1\"\n#define QUILLORY_BUILD_CHANGED %2\n"_s.arg(commit)
               .arg(changed ? 1 : 0);
}

} // namespace

class TestBuildName : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(u"git"_s).isEmpty(), "git is missing (scripts/install-deps)");
    }

    void sourcesInGit() {
        const QString sources = root_.filePath(u"in-git"_s);
        QVERIFY(QDir().mkpath(sources));
        QCOMPARE(git(sources, {u"init"_s, u"-q"_s}).status, 0);
        testsupport::writeBytes(sources + u"/main.cpp"_s, "int main() {}\n");
        QCOMPARE(git(sources, {u"add"_s, u"main.cpp"_s}).status, 0);
        QCOMPARE(git(sources, {u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}).status, 0);
        const QString commit = git(sources, {u"rev-parse"_s, u"HEAD"_s}).output.left(12);
        QCOMPARE(commit.size(), 12);
        const QString header = root_.filePath(u"in-git.h"_s);

        QCOMPARE(nameBuild(sources, header), headerOf(commit, false));
        // A file git does not track is no change of the commit's sources.
        testsupport::writeBytes(sources + u"/notes.txt"_s, "mine\n");
        QCOMPARE(nameBuild(sources, header), headerOf(commit, false));
        // Unchanged, the header is not written again: nothing that includes it is compiled again.
        QVERIFY(testsupport::changedSecondsAgo(header, 3600));
        const QDateTime written = QFileInfo(header).lastModified();
        QCOMPARE(nameBuild(sources, header), headerOf(commit, false));
        QCOMPARE(QFileInfo(header).lastModified(), written);
        // A tracked file changed and not committed: the build is the commit with changes.
        testsupport::writeBytes(sources + u"/main.cpp"_s, "int main() { return 1; }\n");
        QCOMPARE(nameBuild(sources, header), headerOf(commit, true));
        // Committed, it is the new commit's.
        QCOMPARE(git(sources, {u"commit"_s, u"-q"_s, u"-a"_s, u"-m"_s, u"second"_s}).status, 0);
        const QString second = git(sources, {u"rev-parse"_s, u"HEAD"_s}).output.left(12);
        QVERIFY(second != commit);
        QCOMPARE(nameBuild(sources, header), headerOf(second, false));

        // Sources unpacked into a folder of that repository are not its commit.
        const QString unpacked = sources + u"/vendor/quillory"_s;
        QVERIFY(QDir().mkpath(unpacked));
        QCOMPARE(nameBuild(unpacked, root_.filePath(u"unpacked.h"_s)), headerOf(QString(), false));
    }

    void sourcesOutsideGit() {
        const QString sources = root_.filePath(u"outside"_s);
        QVERIFY(QDir().mkpath(sources));
        QCOMPARE(nameBuild(sources, root_.filePath(u"outside.h"_s)), headerOf(QString(), false));
    }

    // The built program names the commit of the sources it was built from, under its version.
    void programNamesItsBuild() {
        const Ran version = run(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"--version"_s});
        QCOMPARE(version.status, 0);
        const QStringList lines = version.output.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"Quillory 3.1.0"_s);
        const Ran top = git(readme::sourceRoot(), {u"rev-parse"_s, u"--show-toplevel"_s});
        // Git answers only the owner of a checkout (and those its safe.directory names): to anyone else the sources
        // are neither in git nor outside it, and the build's commit cannot be compared with theirs.
        if (top.status != 0 && top.errors.contains(u"dubious ownership"_s))
            QSKIP(qPrintable(u"git tells the commit of the sources only to the owner of the checkout: "_s +
                             top.errors.trimmed().section(u'\n', 0, 0)));
        // A commit made since the build: the program names the one it was built from, and the build is out of date.
        const QString header = QStringLiteral(QUILLORY_BUILD_DIR "/src/app/generated/quillory_build_commit.h");
        const QString now = nameBuild(readme::sourceRoot(), root_.filePath(u"now.h"_s));
        const QString built = QString::fromUtf8(testsupport::readBytes(header));
        if (now.section(u'\n', 1, 1) != built.section(u'\n', 1, 1))
            QSKIP(qPrintable(u"the build is older than the sources' commit (built: %1; now: %2): build again"_s.arg(
                built.section(u'\n', 1, 1), now.section(u'\n', 1, 1))));
        if (top.status != 0 ||
            QFileInfo(top.output).canonicalFilePath() != QFileInfo(readme::sourceRoot()).canonicalFilePath()) {
            QCOMPARE(lines[1], u"ビルド: 不明（git の外のソースからビルド）"_s);
            return;
        }
        const QString commit = git(readme::sourceRoot(), {u"rev-parse"_s, u"--short=12"_s, u"HEAD"_s}).output;
        static const QRegularExpression named(
            u"^ビルド: コミット ([0-9a-f]{12})(（コミットしていない変更を含む）)?$"_s);
        const QRegularExpressionMatch m = named.match(lines[1]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[1]));
        QCOMPARE(m.captured(1), commit);
    }
};

QTEST_GUILESS_MAIN(TestBuildName)
#include "test_build_name.moc"

// The texts' checker (scripts/check-texts) run on the sources as they are, which keep every sentence with a value in a
// texts file, and on a copy of them with one file added: a Japanese literal with a value outside a *_texts.cpp file
// fails the check, named by its file and line, in every form a literal takes and every way it holds a value (a
// placeholder of .arg, localised too, a printf conversion of any call that formats so, glued to a value with + or +=,
// bare or through a call or construction: QStringLiteral, QString{}, std::string); one in a texts file, a comment, a
// literal without Japanese or without a value, and a unit beside a value do not.
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

struct Checked {
    int status = -1;
    QString output;
};

Checked runChecker(const QString& script, const QString& top) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(script, {top});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromUtf8(process.readAll())};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

} // namespace

class TestCheckTexts : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString top() const { return dir_.filePath(u"tree"_s); }

private slots:
    // The sources the checker reads (the headers and sources of src/) and the checker itself, copied as they are.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString root = sourceRoot();
        QStringList files{u"scripts/check-texts"_s};
        QDirIterator it(root + u"/src"_s, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        for (const QString& file : std::as_const(files)) {
            const QString to = top() + u'/' + file;
            QVERIFY(QDir().mkpath(QFileInfo(to).path()));
            QVERIFY2(QFile::copy(root + u'/' + file, to), qPrintable(file));
        }
        QVERIFY(QFile::setPermissions(top() + u"/scripts/check-texts"_s,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The sources as they stand pass.
    void sourcesPass() {
        const Checked checked = runChecker(sourceRoot() + u"/scripts/check-texts"_s, sourceRoot());
        QVERIFY2(checked.status == 0, qPrintable(checked.output));
    }

    void addedFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line"); // the line the checker names; 0: the check passes
        const QString source = u"src/common/added_sentence.cpp"_s;
        QTest::newRow("QStringLiteral in a source")
            << source
            << u"namespace common {\nQString f() {\n    return QStringLiteral(\"ファイル %1 を読めません\");\n}\n}\n"_s
            << 3;
        QTest::newRow("a string literal of Qt's in a header")
            << u"src/printing/added_sentence.h"_s << u"inline QString g() { return u\"%1 行目\"_s; }\n"_s << 1;
        QTest::newRow("a narrow literal")
            << source << u"const char* const text =\n    \"データ %2 がありません\";\n"_s << 2;
        QTest::newRow("one sentence in two literals, its value in the first")
            << source << u"\n\nconst QString s = u\"%1 \"\n                  u\"のファイル\"_s;\n"_s << 3;
        QTest::newRow("a raw literal") << source << u"auto r = uR\"x(印刷します %1)x\"_s;\n"_s << 1;
        QTest::newRow("after a character literal that is a quote")
            << source << u"const char q = '\"';\nconst auto t = u\"「%1」です\"_s;\n"_s << 2;
        QTest::newRow("a template in a texts file")
            << u"src/common/added_texts.cpp"_s << u"QString h(const QString& a) { return u\"%1 です\"_s.arg(a); }\n"_s
            << 0;
        QTest::newRow("a comment") << source << u"// 「%1」を読めません\n/* %2 行目 */\nint x = 1'000;\n"_s << 0;
        QTest::newRow("Japanese without a value") << source << u"auto a = u\"ファイルを読めません\"_s;\n"_s << 0;
        QTest::newRow("a value without Japanese") << source << u"auto b = u\"Path not found: %1\"_s;\n"_s << 0;
        QTest::newRow("a localised placeholder") << source << u"auto c = u\"%L1 件の伝票\"_s.arg(n);\n"_s << 1;
        QTest::newRow("the format of asprintf")
            << source
            << u"QString m(const char* name) {\n    return QString::asprintf(\"ファイル %s を読めません\", name);\n}\n"_s
            << 2;
        QTest::newRow("a sentence glued with +")
            << source
            << u"QString m(const QString& name) {\n    return u\"ファイル \"_s + name + u\" を読めません\"_s;\n}\n"_s
            << 2;
        QTest::newRow("a sentence glued with += through QStringLiteral")
            << source << u"void m(QString& s) {\n    s += QStringLiteral(\"行目が読めません\");\n}\n"_s << 2;
        QTest::newRow("a sentence glued with + through a construction in braces")
            << source << u"QString m(int n) {\n    return QString{u\"合計 \"} + QString::number(n);\n}\n"_s << 2;
        QTest::newRow("a sentence glued with + through std::string")
            << source << u"std::string m(int n) {\n    return std::string(\"合計 \") + std::to_string(n);\n}\n"_s << 2;
        QTest::newRow("the format of a call that formats as printf does")
            << source << u"void m(int n) {\n    qWarning(\"合計 %d 件\", n);\n}\n"_s << 2;
        QTest::newRow("a unit beside a value")
            << source << u"QString d(const QString& s) { return s + u\"1日\"_s; }\n"_s << 0;
        QTest::newRow("a printf format without a conversion")
            << source << u"auto p = QString::asprintf(\"100%% 読みました\");\n"_s << 0;
    }

    void addedFile() {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(int, line);
        const QString path = top() + u'/' + file;
        testsupport::writeBytes(path, text.toUtf8());
        const Checked checked = runChecker(top() + u"/scripts/check-texts"_s, top());
        QVERIFY(QFile::remove(path));
        if (line == 0) {
            QVERIFY2(checked.status == 0, qPrintable(checked.output));
            return;
        }
        QVERIFY2(checked.status == 1, qPrintable(checked.output));
        QVERIFY2(checked.output.contains(file + u':' + QString::number(line) + u": "_s), qPrintable(checked.output));
        // Only the added file is named (a sentence of several literals, once for each).
        static const QRegularExpression named(u"^(\\S+):\\d+: "_s, QRegularExpression::MultilineOption);
        for (auto it = named.globalMatch(checked.output); it.hasNext();)
            QCOMPARE(it.next().captured(1), file);
    }

    // A tree the checker cannot read is no tree that passes.
    void missingSources() {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const Checked checked = runChecker(top() + u"/scripts/check-texts"_s, empty.path());
        QCOMPARE(checked.status, 2);
    }
};

QTEST_GUILESS_MAIN(TestCheckTexts)
#include "test_check_texts.moc"

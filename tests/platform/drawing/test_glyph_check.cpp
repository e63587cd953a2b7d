// The glyph check against the fonts a machine really has: each case runs in a child process that sees only the fonts
// of one folder of this test's own (a fontconfig file naming it), as if no other were installed, and answers with the
// first character the stored font cannot draw (with Qt's fallback fonts) and the line that would tell the user.

#include "platform/drawing/glyph_check.h"
#include "support/own_fonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The child: "--glyph-child <gui|core> <font name> <text>"; prints the line, or "none".
int childMain(int argc, char** argv) {
    const bool gui = std::strcmp(argv[2], "gui") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (gui)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QString fontName = QString::fromUtf8(argv[3]);
    const QString text = QString::fromUtf8(argv[4]);
    const auto missing = platform::drawing::firstMissingGlyph(fontName, text);
    // Asked twice: the second answer comes from what the first one kept.
    const auto again = platform::drawing::firstMissingGlyph(fontName, text);
    if (missing != again)
        return 3;
    const QString line = missing ? platform::drawing::missingGlyphText(*missing) : u"none"_s;
    std::fputs(line.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

class TestGlyphCheck : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QMap<QString, QString> configs_; // font set -> fontconfig file

    void makeFontSet(const QString& name, const QStringList& files) {
        const QString config = testsupport::ownFontConfig(root_.filePath(name), files);
        QVERIFY(!config.isEmpty());
        configs_.insert(name, config);
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        makeFontSet(u"ipa"_s, {testsupport::IpaGothicFile, testsupport::IpaMinchoFile, testsupport::DejaVuSansFile});
        makeFontSet(u"gothic"_s, {testsupport::IpaGothicFile});
        makeFontSet(u"dejavu"_s, {testsupport::DejaVuSansFile});
        makeFontSet(u"none"_s, {});
    }

    void firstMissing_data() {
        QTest::addColumn<QString>("fonts");
        QTest::addColumn<bool>("gui");
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");

        const QString none = u"none"_s;
        QTest::newRow("Japanese with the IPA fonts")
            << u"ipa"_s << true << u"ＭＳ 明朝"_s << u"見本百貨店　新宿店 ABC 123 ①"_s << none;
        QTest::newRow("Japanese in Gothic with the IPA fonts")
            << u"ipa"_s << true << u"ＭＳ Ｐゴシック"_s << u"東京都千代田区"_s << none;
        QTest::newRow("Japanese with only DejaVu")
            << u"dejavu"_s << true << u"ＭＳ 明朝"_s << u"No. 12 見本百貨店"_s
            << u"フォント「ＭＳ 明朝」（IPAMincho がないため DejaVu Sans で印刷）では文字「見」（U+898B）を印刷できま"
               "せん。"_s;
        QTest::newRow("half-width katakana with the IPA fonts")
            << u"ipa"_s << true << u"ＭＳ ゴシック"_s << u"ﾐﾎﾝ ｼｮｳｼﾞ"_s << none;
        QTest::newRow("half-width katakana with only DejaVu")
            << u"dejavu"_s << true << u"ＭＳ ゴシック"_s << u"AB ﾐﾎﾝ"_s
            << u"フォント「ＭＳ ゴシック」（IPAGothic がないため DejaVu Sans で印刷）では文字「ﾐ」（U+FF90）を印刷"
               "できません。"_s;
        // IPAMincho is missing: the Japanese characters are drawn in IPAGothic, Qt's fallback for the script.
        QTest::newRow("Mincho drawn in Gothic") << u"gothic"_s << true << u"ＭＳ 明朝"_s << u"見本ｱｲｳ"_s << none;
        QTest::newRow("a name of no substitute, Japanese through the fallback")
            << u"ipa"_s << true << u"DejaVu Sans"_s << u"見本"_s << none;
        QTest::newRow("a character outside every font")
            << u"ipa"_s << true << u"ＭＳ 明朝"_s << u"見本ꀀ"_s
            << u"フォント「ＭＳ 明朝」（IPAMincho で印刷）では文字「ꀀ」（U+A000）を印刷できません。"_s;
        QTest::newRow("a user-defined character") << u"ipa"_s << true << u"ＭＳ 明朝"_s << u"A\uE000"_s
                                                  << u"フォント「ＭＳ 明朝」（IPAMincho で印刷）では文字「\uE000」"
                                                     "（U+E000）を印刷できません。"_s;
        // The printers place a text one 16-bit unit at a time.
        QTest::newRow("a character beyond 16 bits")
            << u"ipa"_s << true << u"ＭＳ 明朝"_s << u"見𠮷"_s
            << u"フォント「ＭＳ 明朝」（IPAMincho で印刷）では文字「𠮷」（U+20BB7）を印刷できません。"_s;
        QTest::newRow("no fonts at all") << u"none"_s << true << u"ＭＳ 明朝"_s << u"  12"_s
                                         << u"フォント「ＭＳ 明朝」（IPAMincho もほかのフォントもこのPCにありません）"
                                            "では文字「1」（U+0031）を印刷できません。"_s;
        QTest::newRow("no fonts, a name of no substitute")
            << u"none"_s << true << u"Courier"_s << u"x"_s
            << u"フォント「Courier」（このPCには印刷に使えるフォントがありません）では文字「x」（U+0078）を印刷でき"
               "ません。"_s;
        QTest::newRow("blanks and controls, no fonts")
            << u"none"_s << true << u"ＭＳ 明朝"_s << u" \u3000\t\r\n\u0001"_s << none;
        QTest::newRow("no GUI application, no fonts") << u"none"_s << false << u"ＭＳ 明朝"_s << u"見本"_s << none;
    }

    void firstMissing() {
        QFETCH(QString, fonts);
        QFETCH(bool, gui);
        QFETCH(QString, fontName);
        QFETCH(QString, text);
        QFETCH(QString, said);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"FONTCONFIG_FILE"_s, configs_.value(fonts));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, root_.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--glyph-child"_s, gui ? u"gui"_s : u"core"_s, fontName, text});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), said);
    }
};

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--glyph-child") == 0)
        return childMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestGlyphCheck test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_glyph_check.moc"

// The blank forms the program draws for the print image: each at its catalogue size, named in PicFile.ini, and
// every character of every layout's samples inside a field box of its form, so that the image's characters sit
// in the form's cells. The build's step that draws them, run where the session names no runtime folder, writes
// nothing but the forms: no line of Qt's about that folder, and no folder left in the temporary folder.

#include "platform/ini/profile.h"
#include "preview/blank_forms.h"
#include "preview/preview_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace previewtest;

class TestPreviewBlankForms : public QObject {
    Q_OBJECT

private slots:
    void init() { setUpAllKinds(); }

    void writtenAndNamed() {
        QTemporaryDir home;
        QVERIFY(preview::writeBlankForms(home.path()));
        const QString ini = home.filePath(QStringLiteral("PicFile.ini"));
        for (qint32 type = 0; type <= 15; ++type) {
            const std::optional<QString> name = platform::ini::readProfileString(ini, QStringLiteral("伝票イメージ"),
                                                                                 QStringLiteral("File%1").arg(type));
            QVERIFY(name.has_value());
            QCOMPARE(*name, QStringLiteral("FORM/Form%1.png").arg(type));
            const QImage image(home.filePath(*name));
            QCOMPARE(image.size(),
                     QSize(slipmodel::denpyouImagePixelWidth(type), slipmodel::denpyouImagePixelHeight(type)));
        }
        QVERIFY(preview::drawBlankForm(16).isNull());
        QVERIFY(preview::blankFormFields(16).isEmpty());
    }

    void buildStepWithoutRuntimeFolder() {
        QTemporaryDir home;
        QTemporaryDir temporary;
        QVERIFY(home.isValid() && temporary.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        QProcess step;
        step.setProcessEnvironment(environment);
        step.start(QStringLiteral(QUILLORY_BUILD_DIR "/src/preview/make_blank_forms"), {home.path()});
        QVERIFY(step.waitForFinished(120000));
        QCOMPARE(step.exitStatus(), QProcess::NormalExit);
        QCOMPARE(step.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(step.readAllStandardError()), QString());
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("FORM/Form15.png"))));
        QCOMPARE(
            QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
    }

    void samplesSitInTheBoxes_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dateStyle");
        for (int type = 0; type <= 15; ++type) {
            for (int style : {0, 2}) {
                QTest::addRow("type %d, date style %d", type, style) << type << style;
            }
        }
    }
    void samplesSitInTheBoxes() {
        QFETCH(int, type);
        QFETCH(int, dateStyle);
        printing::state().Positions.DPrintYmdKind(0, type) = qint16(dateStyle);
        const QList<QRectF> boxes = preview::blankFormFields(type);
        QVERIFY(!boxes.isEmpty());
        const QList<Cell> drawn = draw(printfixture::blankSlip(qint16(type)), type, false);
        QVERIFY(!drawn.isEmpty());
        for (const Cell& c : drawn) {
            const double width = platform::text::lenB(c.ch);
            const QRectF cell(c.column, c.line, width, 1.0);
            bool inside = false;
            for (const QRectF& box : boxes)
                inside = inside || box.adjusted(-1e-4, -1e-4, 1e-4, 1e-4).contains(cell);
            QVERIFY2(inside, qPrintable(QStringLiteral("%1 at %2, %3").arg(c.ch).arg(c.column).arg(c.line)));
        }
    }
};

QTEST_MAIN(TestPreviewBlankForms)
#include "test_preview_blank_forms.moc"

// The README's paper for the E slip, on a CUPS queue of a print server of the test's own: a PPD made as the README
// says (its four lines for the 10 x 5 inch size added next to each kind of line the file already has), loaded into
// the queue, and the E slip with every item ticked checked as 設定確認 checks it, with ツール > レイアウト設定's 上
// and 左 set as the README says. The README's claim beside it holds too: on a paper that keeps a quarter inch all
// round, no 上 lets the E slip pass.

#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/qt_printer.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "slipmodel/slip_catalogue.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"
#include "support/readme_blocks.h"

#include <QRegularExpression>
#include <QtTest>

using printertest::PrivateCupsd;
using namespace Qt::StringLiterals;

namespace {

constexpr qint32 Type = printfixture::EFormatType;

// The README's lines of the paper: the block that gives the 10 x 5 inch size's *ImageableArea.
QStringList readmePaperLines() {
    for (const readme::Block& block : readme::blocks(readme::text(readme::Office))) {
        if (block.text.contains(u"*ImageableArea 10x5in"_s))
            return block.text.split(u'\n', Qt::SkipEmptyParts);
    }
    return {};
}

// A PPD with the lines added as the README says: each after the last line of its own kind.
QByteArray withLines(const QByteArray& ppd, const QStringList& added) {
    QList<QByteArray> lines = ppd.split('\n');
    for (const QString& line : added) {
        const QByteArray kind = line.section(u' ', 0, 0).toLatin1() + ' ';
        qsizetype last = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith(kind))
                last = i;
        }
        if (last < 0)
            return QByteArray();
        lines.insert(last + 1, line.toLatin1());
    }
    return lines.join('\n');
}

} // namespace

class TestReadmePaper : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    PrivateCupsd cupsd_;
    QString skipReason_;
    platform::printer::qt::QtPrinter* printer_ = nullptr;

    QString output() const { return cupsd_.root() + u"/fit-check.pdf"_s; }

    // The check as 設定確認 runs it, every item ticked, with the layout's 上 and 左 in millimetres.
    bool check(const QString& queue, float top, float left, QString& message) {
        printfixture::setUpSlipModel();
        printfixture::setUpPrintPositions();
        printcheck::resetState();
        printfixture::setPrintSetting(0, Type, queue, u"ＭＳ ゴシック"_s, 11.0f);
        slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(0, Type);
        setting.UsePaperSizeId = -1;
        setting.PaperSizeId = 0;
        for (const platform::printer::PaperSize& size : printer_->printerInfo(queue).sizes) {
            if (size.keyword == u"10x5in"_s)
                setting.PaperSizeId = size.id;
        }
        if (setting.PaperSizeId == 0) {
            message = u"the queue has no paper 10x5in"_s;
            return false;
        }
        printing::PrintPositionTables& positions = printing::state().Positions;
        positions.DPrintStateM_Y(0, Type) = top;
        positions.DPrintStateM_X(0, Type) = left;
        for (int item = 0; item <= 100; ++item)
            printcheck::state().PrnCheckOk(0, Type, item) = -1;
        printcheck::Fnc_SetPrnCheckDenpyou(Type);
        qint16 code = 0;
        if (!slipprinters::Fnc_SetDenpyouPrinter(Type, 1, code, 0)) {
            message = u"set-up failed: %1"_s.arg(code);
            return false;
        }
        const bool fits = printcheck::Fnc_CheckDenpyouData_12(Type, message, 0);
        printer_->endDoc();
        return fits;
    }

    // A queue whose PPD is the test device's with the lines added.
    void addQueue(const QString& name, const QStringList& lines) {
        QVERIFY(lines.size() == 4);
        const QByteArray ppd =
            withLines(testsupport::readBytes(PrivateCupsd::testData() + u"/quillory-test.ppd"_s), lines);
        QVERIFY(!ppd.isEmpty());
        const QString path = home_.filePath(name + u".ppd"_s);
        testsupport::writeBytes(path, ppd);
        QString error;
        QVERIFY2(cupsd_.addFileQueue(name, output(), path, error), qPrintable(error));
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        if (cupsd_.start(skipReason_)) {
            addQueue(u"ReadmePaper"_s, readmePaperLines());
            QStringList quarterInch = readmePaperLines();
            for (QString& line : quarterInch) {
                if (line.startsWith(u"*ImageableArea "_s))
                    line = line.section(u':', 0, 0) + u": \"18 18 702 342\""_s;
            }
            addQueue(u"QuarterInch"_s, quarterInch);
            QStringList onePointMore = readmePaperLines();
            for (QString& line : onePointMore) {
                if (line.startsWith(u"*ImageableArea "_s))
                    line.replace(u" 9 "_s, u" 10 "_s);
            }
            addQueue(u"OnePointMore"_s, onePointMore);
        }
        auto printer = std::make_unique<platform::printer::qt::QtPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        cupsd_.stop();
        slipmodel::resetState();
        printing::resetState();
    }

    // The README's paper, with 上 and 左 at minus its margins as the README gives them: every item of the E slip is
    // printed whole, and no job is made.
    void readmePaperHoldsTheSlip() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        const QString office = readme::text(readme::Office);
        static const QRegularExpression shift(u"set 上 and 左 to minus its top and left margins in millimetres \\(here "
                                              u"`(-?[0-9.]+)` each"_s);
        const QRegularExpressionMatch m = shift.match(QString(office).replace(u'\n', u' '));
        QVERIFY2(m.hasMatch(), "the README gives no 上 and 左");
        const float margin = m.captured(1).toFloat();
        const int jobsBefore = printer_->lastCupsJobId();
        QString message;
        QVERIFY2(check(u"ReadmePaper"_s, margin, margin, message), qPrintable(message));
        QCOMPARE(message, QString());
        QCOMPARE(printer_->lastCupsJobId(), jobsBefore);
        QVERIFY(!QFile::exists(output()));
    }

    // The README gives the most that the printer may keep at the bottom: one point more cuts 摘要.
    void onePointMoreCutsTheRemarks() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        QVERIFY(readme::text(readme::Office).replace(u'\n', u' ').contains(u"at most 9 points at the bottom"_s));
        QString message;
        QVERIFY(!check(u"OnePointMore"_s, -4.23f, -4.23f, message));
        QCOMPARE(message, u"「摘要」が正常に印刷できません。"_s);
    }

    // A quarter inch all round: 摘要 or 得意先 is cut whatever 上 says.
    void quarterInchCannotHoldTheSlip() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        for (int tenths = -80; tenths <= 80; tenths += 5) {
            QString message;
            QVERIFY2(!check(u"QuarterInch"_s, float(tenths) / 10.0f, -6.35f, message),
                     qPrintable(QString::number(tenths)));
            QVERIFY2(message == u"「摘要」が正常に印刷できません。"_s ||
                         message == u"「得意先」が正常に印刷できません。"_s,
                     qPrintable(message));
        }
    }
};

QTEST_MAIN(TestReadmePaper)
#include "test_readme_paper.moc"

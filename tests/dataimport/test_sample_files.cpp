// The bundled sample (samples/): an E-format data layout file as this program writes it, and a CSV file of three
// slips that it reads line by line into 42 columns.
#include "datafiles/csv_columns.h"
#include "datafiles/data_reader.h"
#include "layoutfiles/layout_file.h"
#include "layoutfiles/layout_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipwindow/slipwindow_state.h"
#include "support/test_support.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

} // namespace

class TestSampleFiles : public QObject {
    Q_OBJECT

private slots:
    void init() {
        slipmodel::resetState();
        slipwindow::resetState();
        slipmodel::state().EditionKinds.fill(false);
        slipmodel::state().EditionKinds[6] = true;
        slipmodel::Fnc_InitDenpyouKind();
        QVERIFY(layoutfiles::setStartUpLayOuts());
    }

    // The standard E-format layout for CSV lines, one line per detail line, slips told by the slip number, the partner
    // lines from the data.
    void layoutFileIsTheWritersOwn() {
        slipmodel::DataLayOutHeader& h = slipmodel::state().LayOutHeader;
        h.DataFileKind = 0;
        h.LayOutStyle = 0;
        h.DenpyouNoCheck = 1;
        h.TorihikisakiPriority = 1; // the partner's name from the data
        const QByteArray expected = layoutfiles::layOutFileOf(6, 12);
        QCOMPARE(testsupport::readBytes(sample(u"e-format.DLF"_s)), expected);
    }

    void csvLines() {
        datafiles::DataFileReader reader;
        QVERIFY(reader.open(datafiles::ReadLayout(), sample(u"data/sample-slips.csv"_s)));
        QStringList slipNumbers;
        for (;;) {
            bool eof = false;
            QByteArray line;
            QVERIFY(reader.read(eof, line));
            if (eof)
                break;
            QCOMPARE(line.count(','), 41);
            slipNumbers << datafiles::csvFieldsOf(line).value(18);
        }
        QCOMPARE(slipNumbers,
                 (QStringList{u"100001"_s, u"100001"_s, u"100002"_s, u"100002"_s, u"100002"_s, u"100003"_s}));
    }
};

QTEST_GUILESS_MAIN(TestSampleFiles)
#include "test_sample_files.moc"

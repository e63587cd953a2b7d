// Opening and removing detail lines of the slip on screen.
#include "form1_fixture.h"
#include "slipmodel/calc_item_map.h"
#include "slipwindow/fieldengine/field_engine.h"

#include <QtTest>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;
namespace vb = platform::vb;

// Checks that inserting and deleting a detail line of kind 6 shifts the visible texts and the kept
// per-line values of all six lines together, empties the line that is opened or freed, and turns
// away lines outside the slip. Every test starts from init, which resets the program with kind 6,
// loads the definitions and the standard calculation map, records the fourteen texts an empty line
// shows, then keys six lines that can be told apart. assertFresh compares a line against those
// recorded texts and zeroed arrays. cleanup discards the window, so the next test builds a new
// one.
class TestForm1Lines : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        // The home variable is set before the program is reset, so each test's window works under
        // its own temporary directory.
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        resetProgram({6});
        loadDefinitions(home_->path());
        // The automatic calculation of the change processing works from the calculation map.
        QVERIFY(slipmodel::Fnc_SetStdCalcItemMap());
        Form1& form = startWindow();
        prepareInputStates(form);
        form.resetLineValues(6);
        QVERIFY(form.fields().Fnc_SetMeisai_InitData(-1, false));
        // The texts a fresh line shows.
        for (int f = 0; f < 14; ++f)
            fresh_ << form.Txt_MeisaiData6(f).text();
        // Six keyed lines: goods name "品名n", quantity n + 1, kept values marked by the line.
        for (int line = 0; line < 6; ++line) {
            form.Txt_MeisaiData6(line * 14 + 5).setText(QStringLiteral("品名%1").arg(line));
            form.Txt_MeisaiData6(line * 14 + 7).setText(QString::number(line + 1));
            form.DispSyouhinRecNo[line] = 100 + line;
            form.LineFlag[line] = static_cast<qint16>(line + 1);
            form.LineTax[line] = vb::Currency::fromInt(10 * (line + 1));
        }
    }
    void cleanup() {
        fresh_.clear();
        resetForm1();
    }

    void insertAtTheTop() {
        Form1& form = form1();
        QVERIFY(form.Fnc_MeisaiInsert(0));
        assertFresh(form, 0);
        for (int line = 1; line < 6; ++line) {
            QCOMPARE(name(form, line), QStringLiteral("品名%1").arg(line - 1));
            QCOMPARE(form.DispSyouhinRecNo[line], 100 + line - 1);
            QCOMPARE(form.LineFlag[line], line);
            QCOMPARE(form.LineTax[line], vb::Currency::fromInt(10 * line));
        }
        // The former last line is gone; the total quantity follows: 1 + 2 + 3 + 4 + 5.
        QCOMPARE(form.Txt_Head2_6(5).text().trimmed(), QStringLiteral("15"));
    }

    void insertAtTheLastLine() {
        Form1& form = form1();
        QVERIFY(form.Fnc_MeisaiInsert(5));
        assertFresh(form, 5);
        for (int line = 0; line < 5; ++line)
            QCOMPARE(name(form, line), QStringLiteral("品名%1").arg(line));
    }

    void deleteAtTheTop() {
        Form1& form = form1();
        QVERIFY(form.Fnc_MeisaiDelete(0));
        for (int line = 0; line < 5; ++line) {
            QCOMPARE(name(form, line), QStringLiteral("品名%1").arg(line + 1));
            QCOMPARE(form.DispSyouhinRecNo[line], 100 + line + 1);
            QCOMPARE(form.LineTax[line], vb::Currency::fromInt(10 * (line + 2)));
        }
        // The freed last line is emptied like a fresh one.
        assertFresh(form, 5);
        QCOMPARE(form.Txt_Head2_6(5).text().trimmed(), QStringLiteral("20")); // 2 + 3 + 4 + 5 + 6
    }

    void deleteTheLastLine() {
        Form1& form = form1();
        QVERIFY(form.Fnc_MeisaiDelete(5));
        assertFresh(form, 5);
        QCOMPARE(name(form, 4), QStringLiteral("品名4"));
    }

    // A line outside the slip: False, and no line moved or emptied.
    void lineOutsideTheSlip_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("line");
        QTest::newRow("insert before the first") << true << -1;
        QTest::newRow("insert after the last") << true << 6;
        QTest::newRow("delete before the first") << false << -1;
        QTest::newRow("delete after the last") << false << 6;
    }
    void lineOutsideTheSlip() {
        QFETCH(bool, insert);
        QFETCH(int, line);
        Form1& form = form1();
        // The insert column picks which call is tried with the same out-of-range line.
        QVERIFY(!(insert ? form.Fnc_MeisaiInsert(line) : form.Fnc_MeisaiDelete(line)));
        for (int l = 0; l < 6; ++l) {
            QCOMPARE(name(form, l), QStringLiteral("品名%1").arg(l));
            QCOMPARE(form.DispSyouhinRecNo[l], 100 + l);
        }
    }

private:
    static QString name(Form1& form, int line) { return form.Txt_MeisaiData6(line * 14 + 5).text(); }
    // Compares all fourteen boxes with the texts recorded in init, and requires each kept array to
    // hold zero or an empty currency at that line.
    void assertFresh(Form1& form, int line) {
        for (int f = 0; f < 14; ++f)
            QCOMPARE(form.Txt_MeisaiData6(line * 14 + f).text(), fresh_.at(f));
        QCOMPARE(form.DispSyouhinRecNo[line], 0);
        QCOMPARE(form.LineFlag[line], 0);
        QCOMPARE(form.Quantity[line], vb::Currency());
        QCOMPARE(form.LineTax[line], vb::Currency());
        QCOMPARE(form.LineNetAmount[line], vb::Currency());
    }

    std::unique_ptr<QTemporaryDir> home_;
    QStringList fresh_;
};

QTEST_GUILESS_MAIN(TestForm1Lines)
#include "test_form1_lines.moc"

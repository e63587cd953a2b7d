// Keying a quantity into a detail box of the slip window (kind 6), each keystroke running the change
// processing with the line's amount, its tax and the footer totals:
//   model   keystrokes given to the control model (Form::typeText), no views;
//   view    the same keystrokes as Qt key events on the box's widget (offscreen), through the views;
//   bare    bare Qt: a QLineEdit whose textChanged handler multiplies quantity and price, works out the tax
//           and adds six lines, writing the results into three more QLineEdits.
// The model takes its keystrokes before the views are installed, in turns with bare Qt (A B A B ...); then the
// views take theirs, again in turns with bare Qt. Prints the minimum and median microseconds per keystroke of each
// and of the ratios to bare Qt, over the rounds.
// Usage: bench_keystroke [keystrokes per round] [rounds]   (default 6000 and 5)

#include "bench_rounds.h"
#include "platform/ui/qt/views.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/slip_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <cstdio>

namespace {

// One round: three digits, then three backspaces, so the box keeps a short quantity.
const int kRound[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
const QString kRoundText[] = {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
                              QStringLiteral("\b"), QStringLiteral("\b"), QStringLiteral("\b")};

double usPerKey(qint64 ns, int keys) {
    return double(ns) / 1000.0 / keys;
}

// Bare Qt: six quantity and price boxes, an amount per line and two totals.
struct BareLines {
    QWidget window;
    QLineEdit* qty[6];
    QLineEdit* price[6];
    QLineEdit* amount[6];
    QLineEdit* totalQty;
    QLineEdit* totalAmount;
    double tax[6] = {};

    BareLines() {
        for (int g = 0; g < 6; ++g) {
            qty[g] = new QLineEdit(QStringLiteral("0"), &window);
            price[g] = new QLineEdit(QStringLiteral("1,500.00"), &window);
            amount[g] = new QLineEdit(QStringLiteral("0"), &window);
            qty[g]->setGeometry(10, 10 + 25 * g, 80, 22);
            price[g]->setGeometry(100, 10 + 25 * g, 80, 22);
            amount[g]->setGeometry(190, 10 + 25 * g, 80, 22);
            QObject::connect(qty[g], &QLineEdit::textChanged, &window, [this, g] { recalc(g); });
        }
        totalQty = new QLineEdit(&window);
        totalAmount = new QLineEdit(&window);
        totalQty->setGeometry(10, 170, 80, 22);
        totalAmount->setGeometry(190, 170, 80, 22);
        window.show();
    }
    void recalc(int g) {
        const QLocale c = QLocale::c();
        const double q = c.toDouble(qty[g]->text());
        const double p = c.toDouble(QString(price[g]->text()).remove(u','));
        const double m = q * p;
        tax[g] = m / 105.0 * 5.0;
        amount[g]->setText(QLocale::system().toString(m, 'f', 0));
        double tq = 0;
        double ta = 0;
        for (int i = 0; i < 6; ++i) {
            tq += c.toDouble(qty[i]->text());
            ta += c.toDouble(QString(amount[i]->text()).remove(u','));
        }
        totalQty->setText(QLocale::system().toString(tq, 'f', 0));
        totalAmount->setText(QLocale::system().toString(ta, 'f', 0));
    }
};

// Keystrokes on the bare line edits: microseconds per keystroke.
double bareRound(BareLines& bare, int rounds) {
    bare.qty[2]->setFocus();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < rounds; ++r) {
        for (int k : kRound)
            QTest::keyClick(bare.qty[2], Qt::Key(k));
    }
    QApplication::processEvents();
    return usPerKey(t.nsecsElapsed(), rounds * 6);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int keyRounds = std::max(1, (argc > 1 ? QByteArray(argv[1]).toInt() : 6000) / 6);
    const int keys = keyRounds * 6;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;

    fieldtest::SlipWindow window;
    slipwindow::Form1& form = window.start();
    platform::ui::TextBox& qty = form.Txt_MeisaiData6(2 * 14 + 7);
    form.fields().Fnc_SetMeisaiText(2 * 14 + 8, QStringLiteral("1,500.00"), -1, false, true);
    qty.setFocus();
    qty.setText(QString());

    BareLines bare;
    QApplication::processEvents();
    bare.qty[2]->clear();

    // The model alone: no views exist yet.
    benchrounds::Pairs model;
    benchrounds::interleave(
        rounds, model,
        [&] {
            QElapsedTimer t;
            t.start();
            for (int r = 0; r < keyRounds; ++r) {
                for (const QString& k : kRoundText)
                    form.typeText(k);
            }
            return usPerKey(t.nsecsElapsed(), keys);
        },
        [&] { return bareRound(bare, keyRounds); });
    const QString modelCheck = form.Txt_Head2_6(6).text();

    platform::ui::qt::Views::install();
    form.hide();
    form.show();
    QApplication::processEvents();
    QWidget* widget = platform::ui::qt::Views::instance()->viewOf(form)->widgetOf(qty);
    benchrounds::Pairs view;
    benchrounds::interleave(
        rounds, view,
        [&] {
            qty.setFocus();
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            for (int r = 0; r < keyRounds; ++r) {
                for (int k : kRound)
                    QTest::keyClick(widget, Qt::Key(k));
            }
            QApplication::processEvents();
            return usPerKey(t.nsecsElapsed(), keys);
        },
        [&] { return bareRound(bare, keyRounds); });

    std::printf("bench_keystroke: %d keystrokes per round (footer after the model's rounds: %s)\n", keys,
                qPrintable(modelCheck));
    benchrounds::printHeading(rounds);
    std::printf("the model, before the views exist\n");
    benchrounds::printPairs("model", "bare Qt", model, "us per keystroke");
    std::printf("the views\n");
    benchrounds::printPairs("view", "bare Qt", view, "us per keystroke");
    return 0;
}

// The control model and its Qt views with a window of the slip window's size: nine slip kinds, each with a
// header frame of caption labels and boxes, a detail frame of line frames and a footer frame (about 1,850
// controls). Measures, against the same widgets made and changed with bare Qt calls in the same run:
//   build   the model loads and the views are made and shown;
//   resize  a display-size change: every control gets a new place, size and font;
//   focus   the focus enlargement of one box (font, size, stacking, colour) and its restore;
//   tabs    the tab order numbered control by control;
//   lists   a lookup dialog filling a list view (key and two sub-items per row) and a list box row by row;
//   close   the window unloaded and destroyed.
// Every round makes, works and closes both windows, each step of the program before the same step bare (A B A B
// ...); prints the minimum and median time of each step of each and of their ratio.
// Usage: bench_ui_form [focus changes] [flat|framed] [rounds]   (default 200, framed, 5; flat: every control
// straight on the form, no frames)

#include "bench_rounds.h"
#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <vector>

using namespace platform::ui;

namespace {

constexpr int Kinds = 9;
constexpr int HeadItems = 40;
constexpr int Lines = 6;
constexpr int LineBoxes = 15;
constexpr int FootItems = 10;

struct Place {
    double left, top, width, height;
};

// One row of the layout: a control, its container (-1: the form) and its design place.
struct Row {
    ControlType type;
    int container;
    Place place;
};

// flat: every control straight on the form (the worst case for stacking), else in frames as the slip
// window has them.
std::vector<Row> slipRows(bool flat) {
    std::vector<Row> rows;
    auto add = [&rows, flat](ControlType type, int container, Place place) {
        rows.push_back({type, flat ? -1 : container, place});
        return static_cast<int>(rows.size()) - 1;
    };
    add(ControlType::ComboBox, -1, {120, 60, 2400, 300});
    add(ControlType::ComboBox, -1, {2640, 60, 2400, 300});
    add(ControlType::ComboBox, -1, {5160, 60, 1800, 300});
    for (int b = 0; b < 6; ++b)
        add(ControlType::CommandButton, -1, {7200.0 + b * 1000, 30, 960, 360});
    for (int kind = 0; kind < Kinds; ++kind) {
        const int head = add(ControlType::Frame, -1, {60, 480, 15000, 3000});
        for (int i = 0; i < HeadItems; ++i) {
            const double x = 120 + (i % 8) * 1860;
            const double y = 180 + (i / 8) * 540;
            add(ControlType::Label, head, {x, y, 1800, 195});
            add(ControlType::TextBox, head, {x, y + 195, 1800, 300});
        }
        const int detail = add(ControlType::Frame, -1, {60, 3540, 15000, 3300});
        for (int line = 0; line < Lines; ++line) {
            const int lineFrame = add(ControlType::Frame, detail, {60, 120.0 + line * 540, 14880, 540});
            add(ControlType::Label, lineFrame, {0, 120, 300, 195});
            for (int b = 0; b < LineBoxes; ++b)
                add(ControlType::TextBox, lineFrame, {330.0 + b * 960, 60, 960, 300});
        }
        const int foot = add(ControlType::Frame, -1, {60, 6900, 15000, 1200});
        for (int i = 0; i < FootItems; ++i) {
            add(ControlType::Label, foot, {120.0 + i * 1480, 180, 1400, 195});
            add(ControlType::TextBox, foot, {120.0 + i * 1480, 400, 1400, 300});
        }
    }
    add(ControlType::StatusBar, -1, {0, 8300, 15300, 345});
    return rows;
}

class SlipLikeForm : public Form {
public:
    explicit SlipLikeForm(bool flat)
        : Form(QStringLiteral("Form1"))
        , rows(slipRows(flat)) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            Control* container = row.container < 0 ? static_cast<Control*>(this) : controls[row.container].get();
            const QString name = QStringLiteral("C%1").arg(i);
            switch (row.type) {
            case ControlType::ComboBox:
                controls.push_back(std::make_unique<ComboBox>(container, name));
                break;
            case ControlType::CommandButton:
                controls.push_back(std::make_unique<CommandButton>(container, name));
                break;
            case ControlType::Frame:
                controls.push_back(std::make_unique<Frame>(container, name));
                break;
            case ControlType::Label:
                controls.push_back(std::make_unique<Label>(container, name));
                break;
            case ControlType::StatusBar:
                controls.push_back(std::make_unique<StatusBar>(container, name));
                break;
            default:
                controls.push_back(std::make_unique<TextBox>(container, name));
                break;
            }
        }
    }
    ~SlipLikeForm() override {
        // Children before their containers.
        while (!controls.empty())
            controls.pop_back();
    }

    std::vector<Row> rows;
    std::vector<std::unique_ptr<Control>> controls;

    // Frames of kinds other than the first stay hidden, as the slip window shows one kind at a time.
    void applySize(double factor, double fontSize) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const Place& p = rows[i].place;
            Control& c = *controls[i];
            c.move(p.left * factor, p.top * factor, p.width * factor, p.height * factor);
            c.setFontSize(fontSize);
        }
    }

protected:
    void design() override {
        setCaption(QStringLiteral("伝票"));
        setClientSize(15300, 8645);
        Font f;
        f.name = QStringLiteral("ＭＳ ゴシック");
        f.size = 9.75f;
        setFont(f);
        applySize(1.0, 9.75);
        int frameNo = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].type == ControlType::Frame && rows[i].container < 0) {
                controls[i]->setVisible(frameNo < 3); // the first kind's three frames
                ++frameNo;
            }
            if (rows[i].type == ControlType::Label)
                controls[i]->setCaption(QStringLiteral("項目%1").arg(i));
        }
    }
};

// The same widgets made with bare Qt calls.
struct BareWindow {
    std::unique_ptr<QWidget> window;
    std::vector<QWidget*> widgets;

    explicit BareWindow(const std::vector<Row>& rows) {
        window = std::make_unique<QWidget>();
        window->resize(1020, 576);
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPointSizeF(9.75);
        int frameNo = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            QWidget* parent = row.container < 0 ? window.get() : widgets[row.container];
            QWidget* w = nullptr;
            switch (row.type) {
            case ControlType::Frame:
                w = new QFrame(parent);
                break;
            case ControlType::Label:
                w = new QLabel(QStringLiteral("項目%1").arg(i), parent);
                break;
            default:
                w = new QLineEdit(parent);
                break;
            }
            w->setGeometry(qRound(row.place.left / 15), qRound(row.place.top / 15), qRound(row.place.width / 15),
                           qRound(row.place.height / 15));
            w->setFont(font);
            QPalette pal = w->palette();
            pal.setColor(QPalette::Base, Qt::white);
            w->setPalette(pal);
            if (row.type == ControlType::Frame && row.container < 0)
                w->setVisible(frameNo++ < 3);
            widgets.push_back(w);
        }
        window->show();
    }
    void applySize(const std::vector<Row>& rows, double factor, double fontSize) {
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPointSizeF(fontSize);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Place& p = rows[i].place;
            widgets[i]->setGeometry(qRound(p.left * factor / 15), qRound(p.top * factor / 15),
                                    qRound(p.width * factor / 15), qRound(p.height * factor / 15));
            widgets[i]->setFont(font);
        }
    }
};

double msSince(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The steps of a round, each with the program's time and the bare time of its rounds.
struct Steps {
    benchrounds::Pairs build, resize, focus, tabs, lists, close;
};

// One round of both windows.
void round(bool flat, int focusChanges, Steps& steps, bool first) {
    QElapsedTimer t;
    t.start();
    auto form = std::make_unique<SlipLikeForm>(flat);
    form->show();
    QApplication::processEvents();
    const double buildProgram = msSince(t);
    if (first)
        std::printf("controls: %zu\n", form->allControls().size());

    t.restart();
    BareWindow bare(form->rows);
    QApplication::processEvents();
    steps.build.add(buildProgram, msSince(t));

    t.restart();
    form->applySize(1.29, 13);
    form->applySize(1.0, 9.75);
    QApplication::processEvents();
    const double resizeProgram = msSince(t);
    t.restart();
    bare.applySize(form->rows, 1.29, 13);
    bare.applySize(form->rows, 1.0, 9.75);
    QApplication::processEvents();
    steps.resize.add(resizeProgram, msSince(t));

    // The focus enlargement: the box grows to a larger font in front of its neighbours, then shrinks back.
    std::vector<size_t> boxes;
    for (size_t i = 0; i < form->rows.size(); ++i) {
        if (form->rows[i].type == ControlType::TextBox)
            boxes.push_back(i);
    }
    t.restart();
    for (int r = 0; r < focusChanges; ++r) {
        Control& box = *form->controls[boxes[static_cast<size_t>(r) % boxes.size()]];
        const double w = box.exactWidth();
        const double h = box.exactHeight();
        box.setFontSize(14);
        box.move(box.exactLeft(), box.exactTop(), w * 1.5, h * 1.4);
        box.zOrder(0);
        box.setBackColor(0x00C0FFFFu);
        box.setFontSize(9.75);
        box.move(box.exactLeft(), box.exactTop(), w, h);
        box.setBackColor(ColorWindowBackground);
        QApplication::processEvents();
    }
    const double focusProgram = msSince(t);
    t.restart();
    QFont big(QStringLiteral("ＭＳ ゴシック"));
    big.setPointSizeF(14);
    QFont normal(QStringLiteral("ＭＳ ゴシック"));
    normal.setPointSizeF(9.75);
    for (int r = 0; r < focusChanges; ++r) {
        QWidget* w = bare.widgets[boxes[static_cast<size_t>(r) % boxes.size()]];
        const QSize size = w->size();
        w->setFont(big);
        w->resize(size.width() * 3 / 2, size.height() * 7 / 5);
        w->raise();
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
        w->setPalette(pal);
        w->setFont(normal);
        w->resize(size);
        pal.setColor(QPalette::Base, Qt::white);
        w->setPalette(pal);
        QApplication::processEvents();
    }
    steps.focus.add(focusProgram, msSince(t));

    t.restart();
    int k = 0;
    for (const auto& c : form->controls) {
        if (c->hasTabIndex())
            c->setTabIndex(k++);
    }
    const double tabsProgram = msSince(t);
    t.restart();
    std::vector<Control*> chain;
    for (const auto& c : form->controls) {
        if (c->hasTabIndex())
            chain.push_back(c.get());
    }
    steps.tabs.add(tabsProgram, msSince(t));

    // A lookup dialog fills its lists row by row, as the master lookups do.
    constexpr int ListRows = 3000;
    {
        Form lookup(QStringLiteral("SFrm_Lookup"));
        ListView rows(&lookup, QStringLiteral("ListView1"));
        ListBox names(&lookup, QStringLiteral("List1"));
        lookup.show();
        rows.move(120, 120, 9000, 4000);
        names.move(120, 4200, 9000, 2000);
        rows.addColumn(QStringLiteral("コード"), 1500);
        rows.addColumn(QStringLiteral("名称"), 4000);
        rows.addColumn(QStringLiteral("住所"), 3000);
        QApplication::processEvents();
        t.restart();
        for (int i = 1; i <= ListRows; ++i) {
            const int at =
                rows.addItem(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("K%1").arg(i));
            rows.setSubItem(at, 1, QStringLiteral("得意先%1").arg(i));
            rows.setSubItem(at, 2, QStringLiteral("東京都%1").arg(i));
            names.addItem(QStringLiteral("得意先%1").arg(i));
        }
        QApplication::processEvents();
        const double listsProgram = msSince(t);
        QWidget window;
        auto* tree = new QTreeWidget(&window);
        auto* list = new QListWidget(&window);
        tree->setColumnCount(3);
        window.show();
        QApplication::processEvents();
        t.restart();
        for (int i = 1; i <= ListRows; ++i) {
            auto* item = new QTreeWidgetItem(tree);
            item->setText(0, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            item->setText(1, QStringLiteral("得意先%1").arg(i));
            item->setText(2, QStringLiteral("東京都%1").arg(i));
            list->addItem(QStringLiteral("得意先%1").arg(i));
        }
        QApplication::processEvents();
        steps.lists.add(listsProgram, msSince(t));
        lookup.unload();
    }

    t.restart();
    form->unload();
    form.reset();
    QApplication::processEvents();
    const double closeProgram = msSince(t);
    t.restart();
    bare.window.reset();
    QApplication::processEvents();
    steps.close.add(closeProgram, msSince(t));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int focusChanges = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const bool flat = argc > 2 && QByteArray(argv[2]) == "flat";
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 5;
    qt::Views::install();

    Steps steps;
    for (int r = 0; r < rounds; ++r)
        round(flat, focusChanges, steps, r == 0);
    std::printf("bench_ui_form: %s window, %d focus changes a round\n", flat ? "flat" : "framed", focusChanges);
    benchrounds::printHeading(rounds);
    const std::pair<const char*, const benchrounds::Pairs*> parts[] = {
        {"build", &steps.build}, {"resize", &steps.resize}, {"focus", &steps.focus},
        {"tabs", &steps.tabs},   {"lists", &steps.lists},   {"close", &steps.close}};
    for (const auto& [name, pairs] : parts) {
        std::printf("%s\n", name);
        benchrounds::printPairs("program", "bare Qt", *pairs, "ms");
    }
    return 0;
}

// The bare reference of bench_startup: a Qt program that shows one plain top-level window and waits, started
// and ended exactly as the program is.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}

// The bare references of bench_startup: a Qt program that shows one plain top-level window and waits, started
// and ended exactly as the program is. With "--text" the window holds one line edit showing a Japanese text:
// the font set-up (fontconfig, the font database, the fallback for Japanese) that any window drawing such a
// text pays before its first frame, and the plain window does not.

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(1000, 700);
    if (text) {
        auto* edit = new QLineEdit(QStringLiteral("得意先 見本百貨店"), &window);
        edit->setGeometry(10, 10, 300, 24);
    }
    window.show();
    return QApplication::exec();
}

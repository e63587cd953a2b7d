/*
 * Converts the model's values to Qt's and back: pictures to icons, alignment and pointer numbers,
 * twips to pixels, and colour numbers through a palette. It also turns Qt key events into Windows
 * key codes and Shift masks, and maps caret positions between CR LF text and its LF-only shown
 * form. The pixel and icon conversions read the twips per pixel from app() on each call, so they
 * follow any change to it. installJapanese sets the default locale and installs Qt's Japanese
 * translations, plus a second translator that answers the file icon provider's lookups from them.
 */
#include "platform/ui/qt/view_support.h"

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QTextDocument>
#include <QTranslator>
#include <cmath>

namespace platform::ui::qt {

// A null picture gives an empty icon; a picture with no drawing steps and a bitmap uses that
// bitmap as it is; anything else is rendered at the X twips per pixel.
QIcon iconOf(const Picture& picture) {
    if (picture.isNull())
        return {};
    if (picture.ops().empty() && !picture.bitmap().isNull())
        return QIcon(QPixmap::fromImage(picture.bitmap()));
    return QIcon(QPixmap::fromImage(picture.render(app().twipsPerPixelX())));
}

namespace {

// Texts that Qt's Japanese translations lack where Qt asks for them, though they translate the same words in the
// file dialog's own context: the types of folders, files and drives in the file dialog's detail view.
class FileTypeTranslator final : public QTranslator {
public:
    FileTypeTranslator(const QTranslator& qt, QObject* parent)
        : QTranslator(parent)
        , qt_(qt) {}

    // An empty string means it has no translation here, so Qt goes on to the next installed
    // translator. Only the file icon provider's context is answered, by looking the same text up
    // under the file dialog's context.
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return qt_.translate("QFileDialog", sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    // This is the translator loaded in installJapanese. It is this translator's parent, so this
    // one is deleted with it.
    const QTranslator& qt_;
};

} // namespace

void installJapanese() {
    // Dates, sizes and numbers that Qt's widgets write are Japanese whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Owned by the application, so gone with it: a later application loads its own.
    static QPointer<QTranslator> installed;
    // The QPointer turns null once the application deletes the translator. A later application
    // therefore installs again, while a second call in the same application only sets the locale
    // again.
    if (installed)
        return;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // If loading fails, the translator is deleted and nothing is installed. installed stays null,
    // so a later call tries again.
    if (!translator->load(QStringLiteral("qtbase_ja"), folder)) {
        qWarning("Qt's Japanese translations (qtbase_ja.qm) are missing in %s: the standard dialogs speak English",
                 qPrintable(folder));
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new FileTypeTranslator(*translator, translator));
    installed = translator;
}

// Text is always centred vertically; any value other than right or centre aligns left.
Qt::Alignment alignmentOf(int alignment) {
    switch (alignment) {
    case AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Qt::CursorShape cursorOf(int pointer, int iconId) {
    switch (pointer) {
    case PointerArrow:
        return Qt::ArrowCursor;
    case PointerCross:
        return Qt::CrossCursor;
    case PointerIBeam:
        return Qt::IBeamCursor;
    case PointerSizeNS:
        return Qt::SizeVerCursor;
    case PointerSizeWE:
        return Qt::SizeHorCursor;
    case PointerHourglass:
        return Qt::WaitCursor;
    case PointerNoDrop:
        return Qt::ForbiddenCursor;
    case PointerArrowHourglass:
        return Qt::BusyCursor;
    case PointerHand:
        // Only iconId 32649 gives the pointing hand; every other id shows the arrow.
        return iconId == 32649 ? Qt::PointingHandCursor : Qt::ArrowCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Only CR LF pairs become LF; a lone CR stays. For example, "a\r\nb\rc" becomes "a\nb\rc".
QString lineText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // The line ends are turned to LF before escaping, so each CR LF makes a single line break.
    return Qt::convertFromPlainText(lineText(text), Qt::WhiteSpaceNormal);
}

// For example, in "ab\r\ncd": position 3 (between the CR and the LF) stops at the CR, since i + 1
// >= 3, and gives 2; position 4 steps over the pair and gives 3. Positions past the end count only
// up to the text's size.
int shownPosition(const QString& text, int position) {
    const int size = static_cast<int>(text.size());
    int shown = 0;
    for (int i = 0; i < position && i < size; ++i) {
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            if (i + 1 >= position)
                break;
            ++i;
        }
        ++shown;
    }
    return shown;
}

// This is the inverse of shownPosition: a shown position never lands between a CR and its LF. For
// example, shown 3 in "ab\r\ncd" gives 4 (1, 2, then the pair adds 2).
int modelPosition(const QString& text, int shown) {
    const int size = static_cast<int>(text.size());
    int i = 0;
    for (int s = 0; s < shown && i < size; ++s)
        i += text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? 2 : 1;
    return i;
}

int toPixelsX(double twips) {
    // For example, 1440 twips at 15 twips per pixel gives 96 pixels; 337.5 twips gives 22.5, which
    // lround rounds away from zero to 23.
    return static_cast<int>(std::lround(twips / app().twipsPerPixelX()));
}

int toPixelsY(double twips) {
    return static_cast<int>(std::lround(twips / app().twipsPerPixelY()));
}

QColor resolveColor(ColorNumber color, const QPalette& palette) {
    if (!(color & SystemColor))
        return colorOf(color);
    // The low byte picks a palette role. A system number not listed here falls back to colorOf
    // with the flag still set.
    switch (color & 0xFFu) {
    case 4:  // menu
    case 15: // button face
    case 22:
        return palette.color(QPalette::Button);
    case 5: // window background
        return palette.color(QPalette::Base);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 13:
        return palette.color(QPalette::Highlight);
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 16:
        return palette.color(QPalette::Mid);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 23:
        return palette.color(QPalette::ToolTipText);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return colorOf(color);
    }
}

// Meta and the keypad flag add nothing to the mask.
int shiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftKey;
    if (modifiers & Qt::ControlModifier)
        mask |= CtrlKey;
    if (modifiers & Qt::AltModifier)
        mask |= AltKey;
    return mask;
}

int windowsKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Keypad digits share Qt::Key_0..Key_9 with the top row, so the keypad flag is tested before
    // the plain digits.
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return KeyNumpad0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Key0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return KeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return KeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyReturn;
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Space:
        return KeySpace;
    case Qt::Key_PageUp:
        return KeyPageUp;
    case Qt::Key_PageDown:
        return KeyPageDown;
    case Qt::Key_End:
        return KeyEnd;
    case Qt::Key_Home:
        return KeyHome;
    case Qt::Key_Left:
        return KeyLeft;
    case Qt::Key_Up:
        return KeyUp;
    case Qt::Key_Right:
        return KeyRight;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Insert:
        return KeyInsert;
    case Qt::Key_Delete:
        return KeyDelete;
    case Qt::Key_Pause:
        return KeyPause;
    case Qt::Key_yen:
        return KeyOemYen;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // A modifier pressed on its own has no code here; its state reaches the model through
        // shiftMask.
        return 0;
    default:
        break;
    }
    // Operator keys map to the keypad codes only when the keypad flag is set; otherwise they fall
    // through to their text.
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return KeyMultiply;
        case Qt::Key_Plus:
            return KeyAdd;
        case Qt::Key_Minus:
            return KeySubtract;
        case Qt::Key_Period:
            return KeyDecimal;
        case Qt::Key_Slash:
            return KeyDivide;
        default:
            break;
        }
    }
    const QString text = event.text();
    if (text.size() == 1) {
        int code = 0;
        int shift = 0;
        // The last resort is a key known only by the single character it types. keystrokeOf's
        // shift is dropped; the mask comes from the event's modifiers.
        if (keystrokeOf(text[0].unicode(), code, shift))
            return code;
    }
    return 0;
}

} // namespace platform::ui::qt

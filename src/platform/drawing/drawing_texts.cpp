/*
 * Fills the drawing layer's printing messages: the two sentences about a character that cannot be
 * printed, and the phrases that go inside glyphMissing's brackets.
 */
#include "platform/drawing/drawing_texts.h"

namespace platform::drawing::texts {

using namespace Qt::StringLiterals;

QString fontNotOpened(const QString& font, const QString& character, const QString& code, const QString& cause) {
    return u"フォント「%1」を開けないため文字「%2」（%3）を印刷できません（%4）。"_s.arg(font, character, code, cause);
}

// how takes one of the four phrases below, already filled in before this call.
QString glyphMissing(const QString& font, const QString& how, const QString& character, const QString& code) {
    return u"フォント「%1」（%2）では文字「%3」（%4）を印刷できません。"_s.arg(font, how, character, code);
}

QString noFontAtAll(const QString& substitute) {
    return u"%1 もほかのフォントもこのPCにありません"_s.arg(substitute);
}

QString noFontToPrint() {
    return u"このPCには印刷に使えるフォントがありません"_s;
}

QString printedInsteadOf(const QString& substitute, const QString& family) {
    return u"%1 がないため %2 で印刷"_s.arg(substitute, family);
}

QString printedIn(const QString& family) {
    return u"%1 で印刷"_s.arg(family);
}

} // namespace platform::drawing::texts

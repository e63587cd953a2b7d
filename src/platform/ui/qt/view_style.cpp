#include "platform/ui/qt/view_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

namespace platform::ui::qt {

namespace {

// An icon that asks the style for its image when something first needs it: its sizes, a pixmap, or drawing.
class StandardIconOnFirstUse : public QIconEngine {
public:
    StandardIconOnFirstUse(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style)
        , which_(which)
        , widget_(widget) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, icon().pixmap(rect.size() * ratio, 1.0, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("StandardIconOnFirstUse"); }
    QIconEngine* clone() const override {
        auto* copy = new StandardIconOnFirstUse(style_, which_, widget_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!icon_) {
            // The style outlives the views; a copy of the icon made after it went would draw nothing.
            icon_ = std::make_shared<QIcon>(style_ ? style_->standardIcon(which_, nullptr, widget_) : QIcon());
        }
        return *icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    std::shared_ptr<QIcon> icon_;
};

class ViewStyle : public QProxyStyle {
public:
    explicit ViewStyle(QStyle* base)
        : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // The menu bar asks without an option; an asker with one gets the arrow at once.
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new StandardIconOnFirstUse(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

QStyle* makeViewStyle(QStyle* chosen) {
    // A fresh copy of the chosen style becomes the base: the chosen one stays the application's until it is
    // replaced, and Qt deletes it then.
    QStyle* base = chosen ? QStyleFactory::create(chosen->name()) : nullptr;
    if (!base)
        return nullptr;
    return new ViewStyle(base);
}

} // namespace platform::ui::qt

#pragma once

// A message box as the user sees it: the next one that appears on screen (the dialogs forced onto the offscreen
// platform with platform::dialogs::DisplayMode::AlwaysShow) is saved as a PNG in the build folder, to be looked at,
// and closed with its default button.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace testsupport {

struct MessageShot {
    QString text;       // the box's text as shown
    bool saved = false; // the PNG was written
};

// Watches for the next visible message box; the result is filled in when it has appeared.
inline std::shared_ptr<MessageShot> shootNextMessageBox(const QString& file) {
    auto shot = std::make_shared<MessageShot>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, shot, file] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            QApplication::processEvents();
            shot->text = box->text();
            shot->saved = box->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file);
            if (QPushButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
            return;
        }
    });
    timer->start();
    return shot;
}

} // namespace testsupport

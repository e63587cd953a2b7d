#pragma once

// The message boxes of a test shown on the screen (the offscreen platform's) as the clerk would see them, each saved
// as a PNG in the build folder and answered with its default button. Needs a QApplication.

#include "platform/dialogs/dialog_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace testsupport {

// The first message box on the screen that no watch has taken yet, marked as taken; null when there is none.
inline QMessageBox* takeShownMessageBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible() || box->property("shot").toBool())
            continue;
        box->setProperty("shot", true);
        return box;
    }
    return nullptr;
}

// Saves the box as QUILLORY_BUILD_DIR/<file> and answers it with its default button; whether the PNG was written.
inline bool saveAndAnswer(QMessageBox* box, const QString& file) {
    QApplication::processEvents();
    const bool saved = box->grab().save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file);
    if (QPushButton* button = box->defaultButton())
        button->click();
    else
        box->reject();
    return saved;
}

class MessageShots {
public:
    // The boxes shown while this lives go to QUILLORY_BUILD_DIR/<name>.png, then <name>-2.png, ...
    explicit MessageShots(const QString& name)
        : name_(name) {
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::AlwaysShow);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShownBox(); });
        timer_.start();
    }
    ~MessageShots() {
        timer_.stop();
        platform::dialogs::setDisplayMode(platform::dialogs::DisplayMode::Automatic);
    }
    MessageShots(const MessageShots&) = delete;
    MessageShots& operator=(const MessageShots&) = delete;

    // The files saved, in the order the boxes came.
    const QStringList& files() const { return files_; }

private:
    void answerShownBox() {
        QMessageBox* box = takeShownMessageBox();
        if (box == nullptr)
            return;
        const QString file =
            name_ + (files_.isEmpty() ? QString() : u'-' + QString::number(files_.size() + 1)) + QStringLiteral(".png");
        if (saveAndAnswer(box, file))
            files_ << QStringLiteral(QUILLORY_BUILD_DIR "/") + file;
    }

    QString name_;
    QStringList files_;
    QTimer timer_;
};

struct MessageShot {
    QString text;       // the box's text as shown
    bool saved = false; // the PNG was written
};

// Watches for the next message box on the screen (the dialogs forced onto the offscreen platform with
// platform::dialogs::DisplayMode::AlwaysShow); the result is filled in when it has appeared.
inline std::shared_ptr<MessageShot> shootNextMessageBox(const QString& file) {
    auto shot = std::make_shared<MessageShot>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, shot, file] {
        QMessageBox* box = takeShownMessageBox();
        if (box == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        shot->text = box->text();
        shot->saved = saveAndAnswer(box, file);
    });
    timer->start();
    return shot;
}

} // namespace testsupport

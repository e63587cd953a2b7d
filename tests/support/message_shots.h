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

namespace testsupport {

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
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible() || box->property("shot").toBool())
                continue;
            box->setProperty("shot", true);
            const QString file = QStringLiteral(QUILLORY_BUILD_DIR "/") + name_ +
                                 (files_.isEmpty() ? QString() : u'-' + QString::number(files_.size() + 1)) +
                                 QStringLiteral(".png");
            if (box->grab().save(file))
                files_ << file;
            if (QPushButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
            return;
        }
    }

    QString name_;
    QStringList files_;
    QTimer timer_;
};

} // namespace testsupport

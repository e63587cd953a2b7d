#include "common/single_copy.h"

#include "platform/fs/paths.h"
#include "platform/instance/single_instance.h"
#include "platform/ui/application.h"

#include <QFileInfo>
#include <exception>
#include <memory>

namespace common {

namespace {

using platform::instance::SingleInstance;
using platform::instance::StartResult;

struct Guard {
    std::unique_ptr<SingleInstance> instance;
    std::function<void()> handler;
    QString problem;
    bool asked = false;
};

Guard& guard() {
    static Guard g;
    return g;
}

QString lockProblem(const QString& why, const QString& lockFile) {
    return QStringLiteral("二重起動を確認するファイルを使用できないため終了します（") + why + QStringLiteral("）: ") +
           lockFile;
}

} // namespace

bool Fnc_ActivatePrevInstance(const QString& strPara_ExePath, qintptr lngPara_hWnd) {
    Q_UNUSED(lngPara_hWnd);
    Guard& g = guard();
    g.instance.reset(); // a new start in this process takes the guard anew
    g.problem.clear();
    g.asked = false;
    QString folder = QFileInfo(platform::fs::normalizePath(strPara_ExePath)).path();
    if (folder.isEmpty() || folder == u".")
        folder = platform::fs::programFolder();
    try {
        // A run without windows (the batch run) has nothing to bring to the front when a later copy asks: it does not
        // listen, and makes no folder for a socket outside the program folder.
        auto instance = std::make_unique<SingleInstance>(folder, platform::ui::app().isWindowless()
                                                                     ? platform::instance::Role::Windowless
                                                                     : platform::instance::Role::Window);
        switch (instance->start()) {
        case StartResult::AnotherCopyRunning:
            g.asked = instance->askedRunningCopy();
            return true;
        case StartResult::CannotCheck:
            g.problem = lockProblem(instance->problem(), instance->lockFilePath());
            return true;
        case StartResult::FirstCopy:
            break;
        }
        if (g.handler)
            instance->setActivationHandler(g.handler);
        g.instance = std::move(instance);
        return false;
    } catch (const std::exception& e) {
        // A check that did not run is no guard: this copy does not run beside one it could not see.
        g.problem =
            lockProblem(QString::fromLocal8Bit(e.what()), folder + QLatin1Char('/') + SingleInstance::lockFileName());
        return true;
    }
}

void setPrevInstanceActivationHandler(std::function<void()> handler) {
    guard().handler = handler;
    if (guard().instance)
        guard().instance->setActivationHandler(std::move(handler));
}

void stopAnsweringLaterCopies() {
    if (guard().instance)
        guard().instance->stopListening();
    guard().handler = nullptr;
}

void releaseSingleCopyGuard() {
    guard().instance.reset();
    guard().handler = nullptr;
    guard().problem.clear();
}

bool prevInstanceAsked() {
    return guard().asked;
}

QString singleCopyGuardProblem() {
    return guard().problem;
}

namespace {

QString anotherCopyRunning() {
    return QStringLiteral("このプログラムフォルダのプログラムが既に実行中のため終了します");
}

} // namespace

QString anotherCopyRunningMessage(const QString& strPara_ProgramFolder) {
    return anotherCopyRunning() + QStringLiteral(": ") + strPara_ProgramFolder;
}

QString anotherCopyRunningBoxText(const QString& strPara_ProgramFolder) {
    return anotherCopyRunning() + QStringLiteral("。\r\n") + strPara_ProgramFolder;
}

} // namespace common

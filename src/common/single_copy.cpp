#include "common/single_copy.h"

#include "platform/fs/paths.h"
#include "platform/instance/single_instance.h"

#include <QFileInfo>
#include <exception>
#include <memory>

namespace common {

namespace {

struct Guard {
    std::unique_ptr<platform::instance::SingleInstance> instance;
    std::function<void()> handler;
    QString refusedFolder;
};

Guard& guard() {
    static Guard g;
    return g;
}

} // namespace

bool Fnc_ActivatePrevInstance(const QString& strPara_ExePath, qintptr lngPara_hWnd) {
    Q_UNUSED(lngPara_hWnd);
    try {
        QString folder = QFileInfo(platform::fs::normalizePath(strPara_ExePath)).path();
        if (folder.isEmpty() || folder == u".")
            folder = platform::fs::programFolder();
        auto instance = std::make_unique<platform::instance::SingleInstance>(folder);
        guard().refusedFolder.clear();
        if (instance->start() == platform::instance::StartResult::AnotherCopyRunning)
            return true;
        guard().refusedFolder = instance->refusedFolder();
        if (guard().handler)
            instance->setActivationHandler(guard().handler);
        guard().instance = std::move(instance);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void setPrevInstanceActivationHandler(std::function<void()> handler) {
    guard().handler = handler;
    if (guard().instance)
        guard().instance->setActivationHandler(std::move(handler));
}

void releaseSingleCopyGuard() {
    guard().instance.reset();
    guard().handler = nullptr;
    guard().refusedFolder.clear();
}

QString singleCopyGuardProblem() {
    const QString& folder = guard().refusedFolder;
    if (folder.isEmpty())
        return QString();
    return QStringLiteral("二重起動を確認するフォルダが他のユーザーのものか、他のユーザーも使用できるため、"
                          "確認せずに起動します: ") +
           folder;
}

QString anotherCopyRunningMessage(const QString& strPara_ProgramFolder) {
    return QStringLiteral("このプログラムフォルダのプログラムが既に実行中のため終了します: ") + strPara_ProgramFolder;
}

} // namespace common

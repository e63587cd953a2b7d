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
        if (instance->start() == platform::instance::StartResult::AnotherCopyRunning)
            return true;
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
}

} // namespace common

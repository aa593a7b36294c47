#include "platform/headless/MemoryServices.h"

#include "engine/core/Log.h"
#include "platform/headless/Locale.h"
#include "platform/headless/UrlCheck.h"

#ifndef DL_APP_VERSION
#define DL_APP_VERSION "0.0.0"
#endif

namespace plat {

std::string BuildVersion() { return DL_APP_VERSION; }

MemoryServices::MemoryServices() : language_(ProcessLanguage()), version_(BuildVersion()) {}

bool MemoryServices::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        eng::Log::Warning("refused to open \"" + std::string(url) + "\": only http, https and mailto links are opened");
        return false;
    }
    // A headless run has no browser: the address is kept for whoever asks.
    openedUrls_.emplace_back(url);
    eng::Log::Info("open URL (headless, recorded): " + std::string(url));
    return true;
}

} // namespace plat

#pragma once
// MemoryServices — the platform services of a headless run.
//
//   plat::MemoryServices services;              // language from the locale
//   eng::ServiceScope in({.platform = &services}); // the host does this for you
//   services.OpenURL("https://x");  services.OpenedUrls()  // {"https://x"}
//
// The clipboard lives in memory, opened web addresses are recorded (tests
// and the automation driver can read them back), the language comes from
// the process locale unless overridden, the version from the build.
// Addresses other than http, https and mailto are refused (UrlCheck.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Platform.h"

namespace plat {

// The version text of this build (the CMake project version).
std::string BuildVersion();

class MemoryServices : public eng::PlatformServices {
public:
    MemoryServices();

    std::string GetClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
    bool OpenURL(std::string_view url) override;
    std::string Language() override { return language_; }
    std::string Version() override { return version_; }

    void SetLanguage(std::string language) { language_ = std::move(language); }
    void SetVersion(std::string version) { version_ = std::move(version); }
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

private:
    std::string clipboard_;
    std::string language_;
    std::string version_;
    std::vector<std::string> openedUrls_;
};

} // namespace plat

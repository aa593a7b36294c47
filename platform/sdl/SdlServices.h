#pragma once
// SdlServices — clipboard and web links through SDL, language and version
// as in headless.
#include "engine/services/Platform.h"

namespace plat {

class SdlServices final : public eng::PlatformServices {
public:
    SdlServices();
    std::string GetClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    bool OpenURL(std::string_view url) override;
    std::string Language() override { return language_; }
    std::string Version() override { return version_; }

private:
    std::string language_;
    std::string version_;
};

} // namespace plat

#pragma once
// PlatformServices — the small things the game asks of the device.
//
//   eng::PlatformServices& p = eng::Services::platform();   // engine/services/Services.h
//   p.SetClipboardText(playerId);            // "copy ID" buttons
//   p.OpenURL("https://example.org/privacy"); // links in the settings
//   std::string lang = p.Language();          // "ru", "en", ... (two letters)
//   std::string v = p.Version();              // "0.1.0", the app's version text
//
// The platform adapter (platform/sdl or platform/headless) creates the real
// implementation and installs it in the service registry while a world is
// attached to it. Until then Services::platform() is NullPlatformServices,
// which keeps the clipboard in memory, records nothing, says "en" and
// "0.0.0", so game code never has to test for a missing service.
#include <string>
#include <string_view>

namespace eng {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Clipboard text (UTF-8). An empty string when the clipboard holds none.
    virtual std::string GetClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;

    // Opens a web address in the user's browser. False when the platform
    // could not hand it over (the game carries on either way).
    virtual bool OpenURL(std::string_view url) = 0;

    // The phone's language as a lower-case two-letter code ("ru", "en").
    // Taken from the process locale; "en" when it names no language.
    virtual std::string Language() = 0;

    // The app's version text, from the build ("0.1.0").
    virtual std::string Version() = 0;
};

// The fallback used before an adapter is installed: an in-memory clipboard,
// URLs dropped, language "en", version "0.0.0".
class NullPlatformServices final : public PlatformServices {
public:
    std::string GetClipboardText() override { return clipboard_; }
    void SetClipboardText(std::string_view text) override { clipboard_ = std::string(text); }
    bool OpenURL(std::string_view) override { return false; }
    std::string Language() override { return "en"; }
    std::string Version() override { return "0.0.0"; }

private:
    std::string clipboard_;
};

} // namespace eng

/*
 * Connects the engine's clipboard and link calls to SDL, and reads language and version once, at
 * construction. Failures become logged warnings, and OpenURL also returns false.
 */
#include "platform/sdl/SdlServices.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "platform/headless/Locale.h"
#include "platform/headless/MemoryServices.h"
#include "platform/headless/UrlCheck.h"

namespace plat {

SdlServices::SdlServices() : language_(ProcessLanguage()), version_(BuildVersion()) {}

std::string SdlServices::GetClipboardText() {
    // SDL allocates this string and the caller must release it with SDL_free, so it is copied into
    // out first.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlServices::SetClipboardText(std::string_view text) {
    // A string_view need not end in a null character, which SDL expects, hence the temporary
    // string.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
        eng::Log::Warning(std::string("clipboard not set: ") + SDL_GetError());
}

bool SdlServices::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        eng::Log::Warning("refused to open \"" + std::string(url) + "\": only http, https and mailto links are opened");
        return false;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        eng::Log::Warning("could not open " + std::string(url) + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace plat

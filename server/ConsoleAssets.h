#pragma once
// ConsoleAssets — the console's page, script and style, built into the binary
// from server/console/ (EmbedAssets.cmake), so the console works offline and
// with nothing installed beside the server.
#include <string_view>

namespace dls {

struct ConsoleAsset {
    std::string_view name; // "index.html", "console.js", ...
    std::string_view contentType;
    std::string_view body;
};

// The asset of that name, or null.
const ConsoleAsset* FindConsoleAsset(std::string_view name);

} // namespace dls

/*
 * Builds an ordered list of font folders from the environment and walks them until a file name
 * matches, so a user's folders win over the system's. The environment is read again on each call
 * and nothing is cached. File system errors go to error codes, so a folder that can't be walked to
 * its end is given up and the next one is tried.
 */
#include "platform/sdl/FontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace plat {
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // Unset and empty variables look the same to callers, and both lead to the defaults.
    return v ? std::string(v) : std::string();
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // Empty entries are dropped: "/a::/b" gives "/a" and "/b". Kept, an empty one would turn
        // into "/fonts" at the file system root.
        if (end > start) parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<std::string> FontSearchFolders() {
    std::vector<std::string> folders;
    const std::string home = Env("HOME");
    std::string dataHome = Env("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty()) dataHome = home + "/.local/share";
    if (!dataHome.empty()) folders.push_back(dataHome + "/fonts");
    if (!home.empty()) folders.push_back(home + "/.fonts");
    std::string dataDirs = Env("XDG_DATA_DIRS");
    if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";  // the XDG default
    for (const std::string& dir : Split(dataDirs)) folders.push_back(dir + "/fonts");
    return folders;
}

std::string FindFontFile(std::string_view fileName, std::string* error) {
    const std::string override = Env("DRAGONLANES_FONT");
    if (!override.empty()) {
        std::error_code ec;
        // The override is taken whatever its file name; if it is not a regular file, the normal
        // search goes on.
        if (fs::is_regular_file(override, ec)) return override;
    }
    std::vector<std::string> folders = FontSearchFolders();
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
    }
    if (error) {
        std::string message = "font " + std::string(fileName) + " not found in";
        for (const std::string& folder : folders) message += " " + folder;
        message += " (install the fonts-dejavu-core package or set DRAGONLANES_FONT)";
        *error = message;
    }
    return {};
}

} // namespace plat

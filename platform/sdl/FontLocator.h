#pragma once
// FontLocator — finds a font file by name in the standard font folders.
//
//   std::string error;
//   std::string path = plat::FindFontFile("DejaVuSans.ttf", &error);
//   if (path.empty()) { eng::Log::Error(error); ... }
//
// Searched, in order: the file named by $DRAGONLANES_FONT (when it has the
// wanted file name or the name is empty), $XDG_DATA_HOME/fonts (default
// ~/.local/share/fonts), ~/.fonts, and <dir>/fonts for each entry of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share), each recursively.
// The text comes from the fonts-dejavu-core package on Debian.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The folders searched, in order (existing or not).
std::vector<std::string> FontSearchFolders();

// Full path of the first file called `fileName` in the search folders; an
// empty string and a message naming the folders searched when none is found.
std::string FindFontFile(std::string_view fileName, std::string* error = nullptr);

} // namespace plat

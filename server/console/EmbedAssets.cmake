# Writes OUTPUT, a C++ file defining dls::FindConsoleAsset over the files
# given in ASSETS (paths separated by |), each as a raw string literal.
# Run as: cmake -DOUTPUT=... -DASSETS=... -P EmbedAssets.cmake
set(delimiter "dlasset")
string(REPLACE "|" ";" ASSETS "${ASSETS}")
set(table "")
set(bodies "")
set(index 0)
foreach(path IN LISTS ASSETS)
  get_filename_component(name ${path} NAME)
  get_filename_component(ext ${path} LAST_EXT)
  if(ext STREQUAL ".html")
    set(type "text/html; charset=utf-8")
  elseif(ext STREQUAL ".js")
    set(type "text/javascript; charset=utf-8")
  elseif(ext STREQUAL ".css")
    set(type "text/css; charset=utf-8")
  else()
    message(FATAL_ERROR "no content type for ${name}")
  endif()
  file(READ ${path} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the literal's delimiter")
  endif()
  string(APPEND bodies "const char kAsset${index}[] = R\"${delimiter}(${text})${delimiter}\";\n")
  string(APPEND table "    {\"${name}\", \"${type}\", {kAsset${index}, sizeof kAsset${index} - 1}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Made by server/console/EmbedAssets.cmake from server/console/; do not edit.
#include \"server/ConsoleAssets.h\"

namespace dls {
namespace {
${bodies}
const ConsoleAsset kAssets[] = {
${table}};
} // namespace

const ConsoleAsset* FindConsoleAsset(std::string_view name) {
    for (const ConsoleAsset& a : kAssets)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace dls
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

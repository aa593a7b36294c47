/*
 * Turns a PNG file into a PngStats by running the script through a shell pipe and collecting all
 * it prints. Callers check ok first: if the pipe, the exit code or the parsing fails, the counts
 * stay 0, regions stays empty and error holds the message or the printed text.
 */
#pragma once
// Runs png_stats.py (Python's zlib decodes the file, independent of libpng
// which writes it) and parses its one JSON line.
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PngStats {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, colours = 0;
    std::vector<int> regions;
};

inline PngStats ReadPngStats(const std::string& path, const std::vector<std::string>& regions = {}) {
    PngStats s;
    std::string cmd = "python3 \"" DL_SOURCE_DIR "/tests/platform/png_stats.py\" \"" + path + "\"";
    // Regions are appended unquoted, so they must hold no spaces or shell characters.
    for (const std::string& r : regions) cmd += " " + r;
    // With stderr merged in, a Python traceback ends up in error.
    cmd += " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        s.error = "cannot run python3";
        return s;
    }
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int rc = pclose(p);
    if (rc != 0) {
        s.error = out;
        return s;
    }
    // The false turns exceptions off, so text that isn't JSON gives a discarded value.
    auto j = nlohmann::json::parse(out, nullptr, false);
    if (j.is_discarded()) {
        s.error = out;
        return s;
    }
    s.ok = true;
    s.width = j["width"];
    s.height = j["height"];
    s.colours = j["colours"];
    s.regions = j["regions"].get<std::vector<int>>();
    return s;
}

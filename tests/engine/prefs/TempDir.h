/*
 * Ties a scratch folder to the lifetime of one object, so a test can write real files and have
 * them deleted when it leaves its scope.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed afterwards.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testutil {

class TempDir {
public:
    explicit TempDir(const std::string& tag = "dl-test") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, remove_all reports a failed removal without throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace testutil

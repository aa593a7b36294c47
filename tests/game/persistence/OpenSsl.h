#pragma once
// The openssl command line as an independent implementation of SHA-1 and
// AES-256-CBC, for checking the save cipher against something that is not it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testutil {

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary);
    out << data;
}

// Runs a shell command; throws with the command when it fails.
inline void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

inline std::string Hex(const std::string& bytes) {
    static constexpr char d[] = "0123456789abcdef";
    std::string h;
    for (unsigned char c : bytes) {
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

class OpenSsl {
public:
    explicit OpenSsl(std::filesystem::path workDir) : dir_(std::move(workDir)) {}

    std::string Sha1(const std::string& data) const {
        WriteAll(dir_ / "sha-in", data);
        Run("openssl dgst -sha1 -binary -out '" + (dir_ / "sha-out").string() + "' '" + (dir_ / "sha-in").string() +
            "'");
        return ReadAll(dir_ / "sha-out");
    }

    // The save key as written out in words: B = SHA1(password || salt),
    // block0 = SHA1(B), block1 = SHA1("1" || B), key = block0 || block1[0..12).
    std::string DeriveKeyHex(const std::string& password, const std::string& salt) const {
        const std::string b = Sha1(password + salt);
        const std::string key = Sha1(b) + Sha1("1" + b).substr(0, 12);
        return Hex(key);
    }

    // Base64 text of the AES-256-CBC cipher of plain (PKCS #7 padding).
    std::string EncryptBase64(const std::string& plain, const std::string& keyHex, const std::string& iv) const {
        WriteAll(dir_ / "enc-in", plain);
        Run("openssl enc -aes-256-cbc -base64 -A -K " + keyHex + " -iv " + Hex(iv) + " -in '" +
            (dir_ / "enc-in").string() + "' -out '" + (dir_ / "enc-out").string() + "'");
        return ReadAll(dir_ / "enc-out");
    }

    std::string DecryptBase64(const std::string& base64, const std::string& keyHex, const std::string& iv) const {
        WriteAll(dir_ / "dec-in", base64);
        Run("openssl enc -d -aes-256-cbc -base64 -A -K " + keyHex + " -iv " + Hex(iv) + " -in '" +
            (dir_ / "dec-in").string() + "' -out '" + (dir_ / "dec-out").string() + "'");
        return ReadAll(dir_ / "dec-out");
    }

private:
    std::filesystem::path dir_;
};

} // namespace testutil

#pragma once
// CloudSaveManeger — the cloud copy of the save (the platform's saved game
// "manifest"). Every local save hands its bytes to WriteSaveData.
//
//   dl::CloudSaveManeger::WriteSaveData(saveBytes);   // called by SaveLib::WriteSave
//
// Until the platform saved games are wired in, WriteSaveData commits nothing:
// empty input is ignored, and otherwise the bytes go to `pendingWrite` when
// one is set (a seam for the sign-in code and for tests), else nowhere. The
// local save never depends on what happens here.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace dl {

class CloudSaveManeger {
public:
    static void WriteSaveData(const std::vector<std::uint8_t>& date);

    // Receives each non-empty write; empty function = writes are dropped.
    static std::function<void(std::span<const std::uint8_t>)> pendingWrite;
};

} // namespace dl

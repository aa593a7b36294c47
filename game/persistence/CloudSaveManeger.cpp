#include "game/persistence/CloudSaveManeger.h"

namespace dl {

std::function<void(std::span<const std::uint8_t>)> CloudSaveManeger::pendingWrite;

void CloudSaveManeger::WriteSaveData(const std::vector<std::uint8_t>& date) {
    if (date.empty()) return; // an empty save is never committed
    if (pendingWrite) pendingWrite(date);
}

} // namespace dl

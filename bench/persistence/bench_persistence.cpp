// The save on a large record (ten cards, 200 eggs, 20 missions, 9
// achievements), key derivation included in every call.
//
//   build/release/bin/bench_persistence
//
// BM_WriteSave is the whole WriteSave: serialise, encrypt, hex, store, and the
// store's atomic, fsync'ed file write. BM_WriteSaveNoFlush is the same
// without the file write (the part that costs CPU, whatever the disk);
// BM_PrefsFlush is the file write alone.
#include "game/record/DataPlayerJson.h"
#include "game/persistence/Cryptography.h"
#include "game/persistence/SaveLib.h"
#include "tests/game/persistence/SampleRecord.h"

#include "engine/prefs/Prefs.h"
#include "engine/services/Services.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <optional>

namespace {

class Scratch {
public:
    Scratch() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("dl-bench-save-" + std::to_string(rd()));
        prefs_ = std::make_unique<eng::Prefs>(dir_);
        installed_.emplace(eng::ServiceSlots{.prefs = prefs_.get()});
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>(testutil::SampleRecord());
        dl::SaveLib::KEY_VALUE_JSON.clear();
        dl::SaveLib::WriteSave();
    }
    ~Scratch() {
        installed_.reset();
        prefs_.reset(); // writes what is pending before the folder goes
        dl::DataPlayer::dataPlayer.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    eng::Prefs& prefs() { return *prefs_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::Prefs> prefs_;
    std::optional<eng::ServiceScope> installed_;
};

void BM_WriteSave(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) dl::SaveLib::WriteSave();
    state.SetLabel(std::to_string(s.prefs().GetString("manifest").size()) + " hex characters");
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

// The whole save including the writer thread's flush to disk (what a save
// costs the machine, not the frame).
void BM_WriteSaveAndFlush(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) {
        dl::SaveLib::WriteSave();
        s.prefs().Flush();
    }
}
BENCHMARK(BM_WriteSaveAndFlush)->Unit(benchmark::kMicrosecond);

void BM_WriteSaveNoFlush(benchmark::State& state) {
    Scratch s;
    const auto& rec = *dl::DataPlayer::dataPlayer;
    for (auto _ : state) {
        s.prefs().SetString("manifest", dl::SaveLib::EncodeEntry(rec, dl::SaveLib::KEY_VALUE_JSON));
    }
}
BENCHMARK(BM_WriteSaveNoFlush)->Unit(benchmark::kMicrosecond);

void BM_ReadSave(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) {
        auto rec = dl::SaveLib::ReadSave();
        benchmark::DoNotOptimize(rec);
    }
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMicrosecond);

void BM_PrefsFlush(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) s.prefs().Save();
}
BENCHMARK(BM_PrefsFlush)->Unit(benchmark::kMicrosecond);

void BM_ToSaveJson(benchmark::State& state) {
    const dl::DataPlayer rec = testutil::SampleRecord();
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = dl::ToSaveJson(rec);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ToSaveJson)->Unit(benchmark::kMicrosecond);

void BM_FromSaveJson(benchmark::State& state) {
    const std::string text = dl::ToSaveJson(testutil::SampleRecord());
    for (auto _ : state) {
        auto rec = dl::FromSaveJson(text);
        benchmark::DoNotOptimize(rec);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FromSaveJson)->Unit(benchmark::kMicrosecond);

void BM_DeriveKey(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(dl::Cryptography::DeriveKey("Qm9vb3N0ZXIh12", dl::Cryptography::Salt()));
}
BENCHMARK(BM_DeriveKey);

} // namespace

BENCHMARK_MAIN();

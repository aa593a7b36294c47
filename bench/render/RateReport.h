#pragma once
// RateReport — how the render benches time a stretch of frames and say so.
//
//   benchrender::RateTimer timer;                // wall clock and CPU from here
//   host->Run(world, frames);
//   timer.Print(frames, *host, graphics);        // "frames N, seconds T, fps F, cpu C s (all threads) (...)"
//   timer.PrintThreads();                        // "cpu by thread: main 0.9 s llvmpipe-0 10.1 s ..."
//   PrintHost();                                 // "host: AMD EPYC (family 23, model 1), 15 cores, LP_NUM_THREADS=2"
//
// The CPU seconds count Mesa's rasteriser threads too: on a busy machine the
// wall-clock rate falls while the CPU time per frame stays what it costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "engine/render/Graphics.h"
#include "platform/headless/Host.h"

namespace benchrender {

// The processor the figures came from: the same build runs at very
// different rates on different hosts, so a figure carries its host.
inline void PrintHost() {
    std::ifstream in("/proc/cpuinfo");
    std::string line, name = "unknown processor", family, model;
    auto value = [&line] { const auto c = line.find(':'); return c == std::string::npos ? std::string() : line.substr(c + 2); };
    // The first processor's block is enough: it ends at the first blank line.
    while (std::getline(in, line) && line.find_first_not_of(" \t") != std::string::npos) {
        if (line.rfind("model name", 0) == 0) name = value();
        else if (line.rfind("cpu family", 0) == 0) family = value();
        else if (line.rfind("model\t", 0) == 0) model = value();
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("host: %s (family %s, model %s), %u cores, LP_NUM_THREADS=%s\n", name.c_str(),
                family.empty() ? "?" : family.c_str(), model.empty() ? "?" : model.c_str(),
                std::thread::hardware_concurrency(), threads ? threads : "unset");
}

// CPU seconds of the whole process, every thread.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of each thread by name, from /proc (the process's first thread as "main").
inline std::map<std::string, double> ThreadCpuSeconds() {
    std::map<std::string, double> out;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(e.path() / "stat");
        std::string line;
        std::getline(in, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double ut = 0, st = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {  // utime and stime are the 14th and 15th fields
            if (i == 14) ut = std::atof(field.c_str());
            if (i == 15) st = std::atof(field.c_str());
        }
        std::string name = line.substr(open + 1, close - open - 1);
        if (e.path().filename() == std::to_string(getpid())) name = "main";
        out[name] += (ut + st) / tick;
    }
    return out;
}

class RateTimer {
public:
    void Print(int frames, const plat::Host& host, const eng::Graphics& g) const {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double cpu = ProcessCpuSeconds() - cpu_;
        std::printf("frames %d, seconds %.3f, fps %.1f, cpu %.3f s (all threads) (%dx%d, target %dx%d, quality %s, "
                    "%d meshes, %d particles)\n",
                    frames, seconds, frames / seconds, cpu, host.width(), host.height(), host.lastFrame().targetWidth,
                    host.lastFrame().targetHeight, g.quality.current().name.c_str(), host.lastFrame().meshDraws,
                    host.lastFrame().particles);
    }
    // Which threads the time went to: the rasterisers near the wall-clock
    // time mean the pixels set the pace.
    void PrintThreads() const {
        std::printf("cpu by thread:");
        for (const auto& [name, sec] : ThreadCpuSeconds()) {
            const auto was = threads_.find(name);
            const double d = sec - (was == threads_.end() ? 0.0 : was->second);
            if (d >= 0.01) std::printf(" %s %.3f s", name.c_str(), d);
        }
        std::printf("\n");
    }

private:
    double cpu_ = ProcessCpuSeconds();
    std::map<std::string, double> threads_ = ThreadCpuSeconds();
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace benchrender

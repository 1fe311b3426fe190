// Peak resident memory and thread count of the console program's two-radio
// session (README's first session: virtualsdr1 prints what it receives,
// virtualsdr0 sends five frames on the same frequency, the program quits after
// two seconds), with the receiver's bandwidth equal to the frames'. The
// program runs as a child process; its /proc status is read every 20 ms, and
// the figures are the largest seen (VmHWM is the kernel's own peak).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Footprint {
    long peakKB = 0;
    long threads = 0;
};

// The value of one "Name:   value kB" line of /proc/<pid>/status, or -1.
long statusField(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

Footprint runSession(int cbw, const char* format) {
    const std::string bandwidth = std::to_string(cbw);
    std::vector<std::string> args = {ZUV_CONSOLE_PROGRAM, "--plugin-dir", ZUV_PLUGIN_DIR, "-d", "info",
                                     ";", "-i", "virtualsdr1", "--freq", "5200", "--rx-cbw", bandwidth,
                                     "--print-frames", ";", "-i", "virtualsdr0", "--freq", "5200", "--format",
                                     format, "--cbw", bandwidth, "--mcs", "0", "--coding", "LDPC",
                                     "--send-frames", "5", ";", "--quit", "2"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Footprint f;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        f.peakKB = std::max(f.peakKB, statusField(child, "VmHWM"));
        f.threads = std::max(f.threads, statusField(child, "Threads"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return f;
}

void BM_TwoRadioSession(benchmark::State& state, const char* format) {
    const int cbw = static_cast<int>(state.range(0));
    Footprint worst;
    for (auto _ : state) {
        const Footprint f = runSession(cbw, format);
        worst.peakKB = std::max(worst.peakKB, f.peakKB);
        worst.threads = std::max(worst.threads, f.threads);
    }
    state.counters["peak_resident_MB"] = static_cast<double>(worst.peakKB) / 1024.0;
    state.counters["threads"] = static_cast<double>(worst.threads);
}

BENCHMARK_CAPTURE(BM_TwoRadioSession, HT, "HT")->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoRadioSession, VHT, "VHT")->Arg(160)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_TwoRadioSession, EHTSU, "EHTSU")->Arg(160)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

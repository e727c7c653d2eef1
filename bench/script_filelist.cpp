// GETATTR FILELIST of a shown list of 1,000,000 entries, through the
// scripting port to vorlixctl, the way a script asks for it: the wall time
// from the request to vorlixctl's exit, the program's peak resident memory
// while it answers (and what it held before, the list included), and
// vorlixctl's peak. The lines vorlixctl prints are counted as a check.
// Run by hand from a release build:
//   bench_script_filelist VORLIXCTL [entries] [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arexx/ScriptPort.h"
#include "listing/DirList.h"
#include "listing/FileListView.h"
#include "platform/Wait.h"

extern char** environ;

using namespace vorlix;

namespace {

// A figure of /proc/self/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key + ":")) return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
    return 0;
}

// The peak resident memory of process `pid` in MiB; 0 once it is gone.
// Its own figure: wait4's would count the memory of the spawning program.
double PeakMiBOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Forgets the peak so far: the next VmHWM is the peak from now on.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5\n"; }

std::unique_ptr<DirList> MakeList(size_t entries) {
    auto list = std::make_unique<DirList>();
    list->rows.reserve(entries);
    char name[32];
    for (size_t i = 0; i < entries; ++i) {
        std::snprintf(name, sizeof name, "file-%07zu.lha", i);
        const uint32_t mode = i % 10 == 0 ? MODE_DIRECTORY : MODE_FILE;
        list->Append(MakeDirEntry(name, "Jan  5 12:34", std::string_view("ftp"),
                                                     std::string_view("ftp"), mode,
                                                     static_cast<int64_t>(i * 1237 % 100000000)));
    }
    return list;
}

struct Run {
    double seconds = 0;
    double programPeakMiB = 0;
    double clientPeakMiB = 0;
    double programCpu = 0;  // seconds of processor time, user and system
    double clientCpu = 0;
    size_t lines = 0;
    int status = -1;
};

Run AskOnce(const char* vorlixctl) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) std::exit(3);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(vorlixctl), const_cast<char*>("--port"), const_cast<char*>("BENCHFL"),
                    const_cast<char*>("GETATTR"),  const_cast<char*>("s"),      const_cast<char*>("FILELIST"),
                    nullptr};
    ResetPeak();
    Run run;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    const double cpuBefore = CpuSeconds(self);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    if (posix_spawn(&child, vorlixctl, &actions, nullptr, argv, environ) != 0) std::exit(3);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::vector<char> buffer(1 << 16);
    bool outputOpen = true;
    for (;;) {
        WaitFd output{.fd = out[0], .wantRead = outputOpen};
        const WaitResult woke = Wait(SIG_SCRIPT, std::span(&output, outputOpen ? 1 : 0), 50);
        if (woke.signals & SIG_SCRIPT) HandleScriptPort();
        run.clientPeakMiB = std::max(run.clientPeakMiB, PeakMiBOf(child));
        if (outputOpen && (output.readable || output.exceptional)) {
            const ssize_t n = read(out[0], buffer.data(), buffer.size());
            if (n <= 0) outputOpen = false;
            for (ssize_t i = 0; i < n; ++i) run.lines += buffer[static_cast<size_t>(i)] == '\n';
        }
        if (outputOpen) continue;
        rusage usage{};
        if (wait4(child, &run.status, 0, &usage) == child) {
            run.clientCpu = CpuSeconds(usage);
            break;
        }
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.programPeakMiB = StatusMiB("VmHWM");
    getrusage(RUSAGE_SELF, &self);
    run.programCpu = CpuSeconds(self) - cpuBefore;
    close(out[0]);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s VORLIXCTL [entries] [runs]\n", argv[0]);
        return 2;
    }
    const size_t entries = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    char runtime[] = "/tmp/vorlix-bench-XXXXXX";
    if (mkdtemp(runtime) == nullptr) return 3;
    setenv("XDG_RUNTIME_DIR", runtime, 1);

    const double empty = StatusMiB("VmRSS");
    std::unique_ptr<DirList> list = MakeList(entries);
    fileList = list.get();
    const double withList = StatusMiB("VmRSS");
    std::string name = "BENCHFL";
    if (!CreateScriptPort(name) || name != "BENCHFL") return 3;

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) results.push_back(AskOnce(argv[1]));
    CloseScriptPort();
    fileList = nullptr;
    rmdir((std::string(runtime) + "/vorlix").c_str());
    rmdir(runtime);

    std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    const Run& median = results[results.size() / 2];
    std::printf("entries %zu: the list holds %.0f MiB\n", entries, withList - empty);
    for (const Run& r : results)
        std::printf("  %.2f s (processor: program %.2f s, vorlixctl %.2f s), program peak %.0f MiB, vorlixctl peak "
                    "%.0f MiB, %zu lines, exit %d\n",
                    r.seconds, r.programCpu, r.clientCpu, r.programPeakMiB, r.clientPeakMiB, r.lines,
                    WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1);
    std::printf("median %.2f s; program peak %.0f MiB (before the request %.0f MiB); vorlixctl peak %.0f MiB\n",
                median.seconds, median.programPeakMiB, withList, median.clientPeakMiB);
    const size_t expected = 13 + 3 * entries + 1;
    if (median.lines != expected) {
        std::printf("wrong output: %zu lines, expected %zu\n", median.lines, expected);
        return 1;
    }
    return 0;
}

// The mutation driver: seeds from code and from a folder, a deterministic random sequence of
// mutations, and every input written to <work>/current.bin before it runs, so that a crash keeps it.
//
//   harness [--runs N] [--seconds S] [--seed N] [--seeds DIR] [--work DIR] [--max-len N]
//           [--timeout S] [--replay FILE]
// SIGTERM or SIGINT ends a run after the running input, with how far it got (exit status 3).
#include "fuzz/FuzzDriver.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// Each harness's name and folders, defined beside it by the build.
extern const char* const kFuzzName;
extern const char* const kFuzzWorkDir;
extern const char* const kFuzzSeedDir;

namespace {

std::string g_work; // folder of current.bin and the kept findings
int g_current = -1; // open current.bin
const char* g_name = kFuzzName;
volatile std::sig_atomic_t g_stop = 0; // SIGTERM or SIGINT: end after the running input

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the input to current.bin; only the file's first `size` bytes count.
void KeepCurrent(const std::string& input)
{
    if (g_current < 0)
        return;
    if (pwrite(g_current, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size()) ||
        ftruncate(g_current, static_cast<off_t>(input.size())) != 0) {
        std::fprintf(stderr, "%s: cannot write %s/current.bin\n", g_name, g_work.c_str());
        std::exit(2);
    }
}

// After a finding: current.bin copied to finding.bin, and how to replay it. Async-signal-safe
// calls only, as a sanitizer or the processor-time limit may call it.
void ReportFinding()
{
    if (g_current < 0)
        return;
    const std::string kept = g_work + "/finding.bin";
    int out = open(kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[4096];
    off_t at = 0;
    for (ssize_t n; out >= 0 && (n = pread(g_current, buffer, sizeof buffer, at)) > 0; at += n)
        if (write(out, buffer, static_cast<std::size_t>(n)) != n)
            break;
    if (out >= 0)
        close(out);
    const char* parts[] = {"fuzz finding of ", g_name,         ": input kept in ",
                           kept.c_str(),       "\n  replay: ", g_name,
                           " --replay ",       kept.c_str(),   "\n"};
    for (const char* part : parts)
        if (write(2, part, std::strlen(part)) < 0)
            break;
}

void OnCpuLimit(int)
{
    const char text[] = "fuzz: an input ran past its processor-time limit (hang)\n";
    if (write(2, text, sizeof text - 1) < 0) {
    }
    ReportFinding();
    _exit(1);
}

void OnStop(int)
{
    g_stop = 1;
}

// The limit counts the process's own processor time, so a busy machine cannot make a slow
// input look like a hang.
void SetCpuLimit(unsigned seconds)
{
    itimerval limit{};
    limit.it_value.tv_sec = static_cast<time_t>(seconds);
    setitimer(ITIMER_PROF, &limit, nullptr);
}

void RunOne(const std::string& input, unsigned timeout)
{
    if (timeout)
        SetCpuLimit(timeout);
    try {
        // An exact-size copy, so that the sanitizers see any read past the end.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[std::max<std::size_t>(input.size(), 1)]);
        std::memcpy(exact.get(), input.data(), input.size());
        Fuzz(exact.get(), input.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: unexpected exception: %s\n", e.what());
        ReportFinding();
        std::exit(1);
    } catch (...) {
        std::fprintf(stderr, "fuzz: unexpected exception of unknown type\n");
        ReportFinding();
        std::exit(1);
    }
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<std::string> seeds, std::size_t maxLen)
        : rng_(seed), seeds_(std::move(seeds)), maxLen_(maxLen)
    {
    }

    // One of the seeds, under 1 to 8 stacked mutations.
    std::string Next()
    {
        std::string data = seeds_[Below(seeds_.size())];
        const std::size_t count = 1 + Below(8);
        for (std::size_t i = 0; i < count; ++i)
            Mutate(data);
        if (data.size() > maxLen_)
            data.resize(maxLen_);
        return data;
    }

private:
    std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(rng_() % n) : 0; }

    void Put(std::string& data, std::size_t at, std::uint64_t value, int width, bool bigEndian)
    {
        for (int i = 0; i < width && at + i < data.size(); ++i)
            data[at + i] = static_cast<char>(value >> (8 * (bigEndian ? width - 1 - i : i)));
    }

    void Mutate(std::string& data)
    {
        static const std::uint8_t bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x20, 0x0A, 0x0D, 0x40, 0x10};
        static const std::uint16_t words[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF, 0x00FF, 0x0100, 0xFFFE};
        static const std::uint32_t dwords[] = {0,          1,          0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                               0xFFFFFFFE, 0x0000FFFF, 0x00010000, 0x7FFF,     0x8000};
        static const char* const tokens[] = {
            "\r\n", "\n", "=", "[", "]", " ", "0", "-1", "4294967295", "2147483648", "99999999999999999999",
            "0x",   "$",  "*", ".", "%"};
        const std::size_t at = Below(data.size() + 1);
        const bool inside = at < data.size();
        switch (Below(13)) {
        case 0: // bit flip
            if (inside)
                data[at] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:
            if (inside)
                data[at] = static_cast<char>(bytes[Below(std::size(bytes))]);
            break;
        case 2:
            if (inside)
                data[at] = static_cast<char>(rng_());
            break;
        case 3:
            Put(data, at, words[Below(std::size(words))], 2, rng_() & 1);
            break;
        case 4:
            Put(data, at, dwords[Below(std::size(dwords))], 4, rng_() & 1);
            break;
        case 5: // a small step up or down
            if (inside)
                data[at] = static_cast<char>(data[at] + static_cast<int>(Below(33)) - 16);
            break;
        case 6: { // insert random bytes
            std::string chunk(1 + Below(16), '\0');
            for (char& c : chunk)
                c = static_cast<char>(rng_());
            data.insert(at, chunk);
            break;
        }
        case 7: // delete a chunk
            if (inside)
                data.erase(at, 1 + Below(std::min<std::size_t>(64, data.size() - at)));
            break;
        case 8: // duplicate a chunk
            if (inside)
                data.insert(at, data.substr(at, 1 + Below(std::min<std::size_t>(64, data.size() - at))));
            break;
        case 9: { // splice: this input's head, another seed's tail
            const std::string& other = seeds_[Below(seeds_.size())];
            data = data.substr(0, at) + other.substr(Below(other.size() + 1));
            break;
        }
        case 10: // truncate
            data.resize(Below(data.size() + 1));
            break;
        case 11:
            data.insert(at, tokens[Below(std::size(tokens))]);
            break;
        default: { // copy a chunk over another place
            if (!inside)
                break;
            const std::size_t from = Below(data.size());
            const std::size_t length = 1 + Below(std::min<std::size_t>(32, data.size() - std::max(at, from)));
            data.replace(at, length, data.substr(from, length));
            break;
        }
        }
    }

    std::mt19937_64 rng_;
    std::vector<std::string> seeds_;
    std::size_t maxLen_;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--seconds S] [--seed N] [--seeds DIR] [--work DIR] [--max-len N]\n"
                 "          [--timeout S] [--replay FILE]\n",
                 g_name);
    std::exit(2);
}

} // namespace

void FuzzFail(const char* message)
{
    std::fprintf(stderr, "fuzz: %s\n", message);
    std::abort();
}

int main(int argc, char** argv)
{
    std::uint64_t runs = 0, seed = 1;
    double seconds = 0;
    unsigned timeout = 10;
    std::size_t maxLen = 1 << 16;
    std::string seedDir = kFuzzSeedDir, replay;
    g_work = kFuzzWorkDir;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            Usage();
        const char* value = argv[++i];
        if (option == "--runs")
            runs = std::strtoull(value, nullptr, 10);
        else if (option == "--seconds")
            seconds = std::strtod(value, nullptr);
        else if (option == "--seed")
            seed = std::strtoull(value, nullptr, 10);
        else if (option == "--seeds")
            seedDir = value;
        else if (option == "--work")
            g_work = value;
        else if (option == "--max-len")
            maxLen = std::strtoull(value, nullptr, 10);
        else if (option == "--timeout")
            timeout = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (option == "--replay")
            replay = value;
        else
            Usage();
    }
    std::signal(SIGPROF, OnCpuLimit);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);

    if (!replay.empty()) {
        if (!fs::is_regular_file(replay)) {
            std::fprintf(stderr, "%s: no file %s\n", g_name, replay.c_str());
            return 2;
        }
        RunOne(ReadFile(replay), timeout);
        std::printf("%s: replayed %s: ok\n", g_name, replay.c_str());
        return 0;
    }
    if (runs == 0 && seconds == 0)
        runs = 1000;

    fs::create_directories(g_work);
    g_current = open((g_work + "/current.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (g_current < 0) {
        std::fprintf(stderr, "%s: cannot create %s/current.bin\n", g_name, g_work.c_str());
        return 2;
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(ReportFinding);
    std::signal(SIGABRT, [](int) {
        ReportFinding();
        std::signal(SIGABRT, SIG_DFL);
        std::raise(SIGABRT);
    });

    std::vector<std::string> seeds = FuzzSeeds();
    if (!seedDir.empty() && fs::is_directory(seedDir)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(seedDir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end()); // the same order on every run
        for (const auto& file : files)
            seeds.push_back(ReadFile(file));
    }
    seeds.push_back({});

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::uint64_t done = 0;
    for (const std::string& input : seeds) { // each seed as it is first
        KeepCurrent(input);
        RunOne(input, timeout);
        ++done;
    }
    Mutator mutator(seed, seeds, maxLen);
    for (; !g_stop && (runs == 0 || done < runs) && (seconds == 0 || elapsed() < seconds); ++done) {
        const std::string input = mutator.Next();
        KeepCurrent(input);
        RunOne(input, timeout);
    }
    SetCpuLimit(0);
    if (g_stop) { // stopped before its budget: how far it got
        std::printf("%s: stopped after %llu inputs, %.1f s, seed %llu: no finding\n", g_name,
                    static_cast<unsigned long long>(done), elapsed(), static_cast<unsigned long long>(seed));
        return 3;
    }
    std::printf("%s: %llu inputs, %.1f s, seed %llu: ok\n", g_name, static_cast<unsigned long long>(done),
                elapsed(), static_cast<unsigned long long>(seed));
    return 0;
}

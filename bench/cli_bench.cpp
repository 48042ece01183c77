// SPDX-License-Identifier: GPL-3.0-or-later
// calvorex-cli fed 1,000,000 keys on standard input, ten keys a line, against a tenth of that
// input in the same run: the time must grow with the lines (ratio about 10) and the peak memory
// must not (ratio about 1). Prints the time, the peak resident memory and both ratios.
// Then single long lines: 10^7 keys, and a 4 MiB number whose digits beyond the range are each
// refused: the memory must grow by at most twice the line's bytes, and the repeated refusal must
// be one message.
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
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// Ten single-key tokens a line; each line leaves the calculator bounded (C or a result), and one
// in four reports errors, as a long script would.
constexpr const char* kLines[] = {
    "1 + 2 * 3 - 4 / 5 =",
    "7 M+ MR x^2 sqrt + 3 = +/- C",
    "Deg 3 0 sin + 1 = 1/x ln C",
    "9 / 0 = C 4 n! lg Exp C",
};

struct Measure {
    double Seconds = 0;
    long PeakKiB = 0;
    long OutputLines = 0;
    long ErrorLines = 0;
};

std::string WriteInput(const std::string& dir, long lines) {
    const std::string path = dir + "/calvorex_cli_bench_" + std::to_string(getpid()) + "_" + std::to_string(lines) + ".in";
    std::ofstream out(path, std::ios::binary);
    for (long i = 0; i < lines; ++i) out << kLines[i % 4] << '\n';
    return path;
}

long CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

Measure Run(const char* cli, const std::string& input, const std::string& output, int expected = 3) {
    const std::string errors = output + ".err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(cli), nullptr};
    Measure m;
    pid_t pid;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, cli, &fa, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&fa);
    m.PeakKiB = usage.ru_maxrss;
    m.OutputLines = CountLines(output);
    m.ErrorLines = CountLines(errors);
    std::remove(errors.c_str());
    // 3: the lines with errors reported them; anything else is a failure of the run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
        std::fprintf(stderr, "calvorex-cli ended with status %d\n", status);
        std::exit(2);
    }
    return m;
}

// The fastest of a few runs: the least disturbed by the rest of the machine.
Measure Best(const char* cli, const std::string& input, const std::string& output, int runs) {
    Measure best;
    for (int i = 0; i < runs; ++i) {
        const Measure m = Run(cli, input, output);
        if (i == 0 || m.Seconds < best.Seconds) best = m;
    }
    return best;
}

// One line: the token repeated until the line holds bytes bytes.
std::string WriteLine(const std::string& dir, const char* name, std::string_view token, std::size_t bytes) {
    const std::string path = dir + "/calvorex_cli_bench_" + std::to_string(getpid()) + "_" + name + ".in";
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    while (chunk.size() < (1u << 20)) chunk += token;
    for (std::size_t written = 0; written < bytes; written += chunk.size())
        out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), bytes - written)));
    out << '\n';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const char* cli = argc > 1 ? argv[1] : CALVOREX_CLI;
    const long lines = 100000;  // ten keys each
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    const std::string large = WriteInput(dir, lines), small = WriteInput(dir, lines / 10);
    const std::string output = dir + "/calvorex_cli_bench_" + std::to_string(getpid()) + ".out";

    const Measure s = Best(cli, small, output, 5);
    const Measure l = Best(cli, large, output, 3);
    for (const std::string& f : {large, small, output}) std::remove(f.c_str());
    if (s.OutputLines != lines / 10 || l.OutputLines != lines) {
        std::fprintf(stderr, "expected one result a line, got %ld and %ld lines\n", s.OutputLines, l.OutputLines);
        return 2;
    }
    std::printf("calvorex-cli, keys on standard input, 10 keys a line, a result printed and flushed a line\n");
    std::printf("%9ld keys: %8.3f s  %6.2f us/line  peak %6ld KiB\n", lines, s.Seconds, s.Seconds * 1e6 / (lines / 10.0) , s.PeakKiB);
    std::printf("%9ld keys: %8.3f s  %6.2f us/line  peak %6ld KiB\n", lines * 10, l.Seconds, l.Seconds * 1e6 / lines, l.PeakKiB);
    std::printf("time ratio %.2f for 10x the lines (10 is linear); memory ratio %.3f (1 is flat)\n", l.Seconds / s.Seconds,
                static_cast<double>(l.PeakKiB) / static_cast<double>(s.PeakKiB));

    // Long lines: what a line costs beyond a constant (the undo steps are one, whatever the line)
    // is the growth of the peak from a line to one four times as long.
    struct LongLine {
        const char* Name;
        std::string_view Token;
        std::size_t Bytes;  // of the longer line
        int Status;
        long MaxErrorLines;
    };
    const LongLine longLines[] = {
        {"keys", "1 + ", 20'000'000, 0, 0},          // 10^7 keys
        {"digits", "1", std::size_t{4} << 20, 3, 1},  // each digit past the range refused, about 3 us each
    };
    bool within = true;
    std::printf("one long line: peak memory, and its growth per byte of the line (at most 2)\n");
    for (const LongLine& ll : longLines) {
        Measure m[2];
        const std::size_t bytes[2] = {ll.Bytes / 4, ll.Bytes};
        for (int i = 0; i < 2; ++i) {
            const std::string in = WriteLine(dir, ll.Name, ll.Token, bytes[i]);
            m[i] = Run(cli, in, output, ll.Status);
            std::remove(in.c_str());
            std::printf("%-7s %10zu bytes: %8.3f s  peak %7ld KiB  %ld error lines\n", ll.Name, bytes[i], m[i].Seconds,
                        m[i].PeakKiB, m[i].ErrorLines);
            within = within && m[i].ErrorLines <= ll.MaxErrorLines;
        }
        const double perByte =
            static_cast<double>(m[1].PeakKiB - m[0].PeakKiB) * 1024.0 / static_cast<double>(bytes[1] - bytes[0]);
        std::printf("%-7s memory ratio %.3f bytes per byte of the line\n", ll.Name, perByte);
        within = within && perByte <= 2.0;
    }
    std::remove(output.c_str());
    if (!within) {
        std::fprintf(stderr, "a long line costs more than twice its bytes, or a repeated message was not merged\n");
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of calvorex against a bare Qt program with a menu bar, under an X server (Xvfb is
// started when DISPLAY is not set). Measures what the start-up targets name:
//   paint   time from fork to the first frame of the main window that holds more than its
//           background (the window's pixels read back until they are not all one colour);
//   PSS/USS proportional and unique set size once the first paint has settled;
//   first   the same paint time with an empty home folder (nothing stored yet);
//   idle    wake-ups per second of all the program's threads while it sits idle;
//   tape    calvorex with a 1,000-entry tape kept, against calvorex without one (time and instructions);
//   instructions  run until the first frame, counted by callgrind when valgrind is installed.
// The two programs alternate run by run so drifts of the machine hit both alike; medians. A bare
// window started first holds Qt's libraries throughout, and the pointer rests outside both
// windows (see main).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Memory {
    long PssKb = 0;
    long UssKb = 0;
};

struct Sample {
    double PaintMs = 0;
    Memory Mem;
};

long FieldKb(const std::string& line, const char* name) {
    const std::string key = std::string(name) + ":";
    if (line.rfind(key, 0) != 0) return -1;
    return std::strtol(line.c_str() + key.size(), nullptr, 10);
}

Memory MemoryOf(pid_t pid) {
    Memory m;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (long v = FieldKb(line, "Pss"); v >= 0) m.PssKb = v;
        if (long v = FieldKb(line, "Private_Clean"); v >= 0) m.UssKb += v;
        if (long v = FieldKb(line, "Private_Dirty"); v >= 0) m.UssKb += v;
    }
    return m;
}

// Voluntary and involuntary context switches of every thread, by thread: each is a wake-up.
std::map<std::string, long long> SwitchesOf(pid_t pid) {
    std::map<std::string, long long> byThread;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        long long n = 0;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                n += std::strtoll(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        byThread[task.path().filename().string()] = n;
    }
    return byThread;
}

// Wake-ups between two readings: a thread that ended meanwhile takes its count with it, so only
// what each thread added is summed (a new thread from zero).
long long WakeupsBetween(const std::map<std::string, long long>& before, const std::map<std::string, long long>& after) {
    long long total = 0;
    for (const auto& [tid, n] : after) {
        const auto was = before.find(tid);
        total += n - (was == before.end() ? 0 : was->second);
    }
    return total;
}

// True when the window's pixels are not all one colour: something beyond the background is drawn.
bool Painted(Display* dpy, Window w, int width, int height) {
    XImage* img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
    if (!img) return false;
    const unsigned long first = XGetPixel(img, 0, 0);
    bool painted = false;
    for (int y = 0; y < height && !painted; y += 2)
        for (int x = 0; x < width; x += 2)
            if (XGetPixel(img, x, y) != first) {
                painted = true;
                break;
            }
    XDestroyImage(img);
    return painted;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // a window may vanish while it is read

struct Home {
    std::string Dir;
};

// A folder that stands for the user's home: config, data and runtime folders inside it.
Home MakeHome() {
    char dir[] = "/tmp/calvorex-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    return Home{dir};
}

void RemoveHome(const Home& h) {
    std::error_code ec;
    if (!h.Dir.empty()) std::filesystem::remove_all(h.Dir, ec);
}

// A kept tape of 1,000 entries where calvorex keeps it (the data folder of the home).
void StoreTape(const Home& h) {
    std::error_code ec;
    std::filesystem::create_directories(h.Dir + "/data/Calvorex", ec);
    std::ofstream tape(h.Dir + "/data/Calvorex/tape.txt");
    for (int i = 0; i < 1000; ++i) tape << "123456.789 \u00D7 " << i << " = " << 123456.789 * i << "\n";
}

void EnterHome(const Home& h) {
    setenv("HOME", h.Dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (h.Dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (h.Dir + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (h.Dir + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", h.Dir.c_str(), 1);  // mkdtemp made it 0700
}

// The core that serves the fewest device interrupts (a disk's or a network card's completions
// would stall whichever program runs there), among those this process may use; the last on a tie.
int QuietCpu() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::ifstream table("/proc/interrupts");
    std::string line;
    std::vector<int> cpus;  // column -> cpu number
    if (std::getline(table, line)) {
        std::istringstream head(line);
        std::string name;
        while (head >> name)
            if (name.rfind("CPU", 0) == 0) cpus.push_back(std::atoi(name.c_str() + 3));
    }
    std::vector<long long> load(cpus.size(), 0);
    while (std::getline(table, line)) {
        std::istringstream row(line);
        std::string irq;
        row >> irq;
        // Numbered lines are devices; the named ones (timer, IPIs) reach every core alike.
        if (irq.empty() || !std::isdigit(static_cast<unsigned char>(irq[0]))) continue;
        for (long long& n : load) {
            long long v = 0;
            if (!(row >> v)) break;
            n += v;
        }
    }
    int best = -1;
    for (std::size_t i = 0; i < cpus.size(); ++i)
        if (CPU_ISSET(cpus[i], &allowed) && (best < 0 || load[i] <= load[static_cast<std::size_t>(best)]))
            best = static_cast<int>(i);
    return best < 0 ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - 1 : cpus[static_cast<std::size_t>(best)];
}

// The core chosen once for the whole run: every start is pinned there, and the report names it.
int PinnedCpu() {
    static const int cpu = QuietCpu();
    return cpu;
}

// Runs program until its main window shows its first painted frame. With idleSeconds > 0 it
// then counts the wake-ups over that time. Leaves the program stopped.
bool RunOnce(Display* dpy, const char* program, Sample& out, double idleSeconds = 0, double* wakeups = nullptr) {
    const int cpu = PinnedCpu();
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Both programs on the same core, so neither gains from where the scheduler puts it.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    Window shown = 0;
    int width = 0, height = 0;
    bool painted = false;
    while (!painted) {
        if (Clock::now() - start > std::chrono::seconds(20)) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;
        while (!shown && XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != MapNotify) continue;
            XWindowAttributes attrs;
            if (XGetWindowAttributes(dpy, ev.xmap.window, &attrs) && attrs.width >= 100 && attrs.height >= 20) {
                shown = ev.xmap.window;
                width = attrs.width;
                height = attrs.height;
            }
        }
        if (shown && Painted(dpy, shown, width, height)) {
            painted = true;
            break;
        }
        usleep(250);
    }
    out.PaintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    usleep(300000);  // let the first paint settle before memory is read
    out.Mem = MemoryOf(pid);
    if (painted && idleSeconds > 0 && wakeups) {
        usleep(1000000);
        const auto before = SwitchesOf(pid);
        usleep(static_cast<useconds_t>(idleSeconds * 1e6));
        *wakeups = static_cast<double>(WakeupsBetween(before, SwitchesOf(pid))) / idleSeconds;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSelectInput(dpy, root, NoEventMask);
    // The server tears the client's windows down after it exits: let it finish before the next start.
    XSync(dpy, False);
    usleep(150000);
    return painted;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Xvfb picks a free display itself and writes its number to the pipe.
pid_t StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

// Instructions the program runs until its first frame has been flushed, counted by callgrind in
// a home of its own: a figure that does not drift with the machine. 0 when valgrind is missing
// or the program paints nothing within a minute.
double InstructionsToFirstFrame(const char* program, const Home& home) {
    EnterHome(home);
    const std::string out = home.Dir + "/callgrind.out";
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        const std::string file = "--callgrind-out-file=" + out;
        execlp("valgrind", "valgrind", "--tool=callgrind", "--dump-after=*paintAndFlush*", file.c_str(), program,
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first dump, written once the first frame is out, ends with its totals.
    double total = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (total == 0 && Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return 0;
        std::ifstream dump(out + ".1");
        std::string line;
        while (std::getline(dump, line))
            if (line.rfind("totals:", 0) == 0) total = std::strtod(line.c_str() + 7, nullptr);
        if (total == 0) usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return total;
}

struct Row {
    const char* Name;
    double App, Bare, Target;
    const char* Unit;
};

bool Report(const Row& r) {
    const double ratio = r.App / r.Bare;
    const bool ok = ratio <= r.Target;
    std::printf("  %-22s %10.1f %10.1f %-3s %7.3f  (target <= %.2f) %s\n", r.Name, r.App, r.Bare, r.Unit, ratio,
                r.Target, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <calvorex> <bare window> [runs] [idle seconds]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    const double idleSeconds = argc > 4 ? std::atof(argv[4]) : 10.0;
    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY")) xvfb = StartXvfb();
    // The server this run started goes with it, on every way out.
    // A server that has not ended 5 s after SIGTERM (seen once, after a whole run) is killed.
    const auto stopXvfb = [&xvfb] {
        if (xvfb <= 0) return;
        kill(xvfb, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (waitpid(xvfb, nullptr, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(xvfb, SIGKILL);
                waitpid(xvfb, nullptr, 0);
                break;
            }
            usleep(50000);
        }
        xvfb = 0;
    };
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        stopXvfb();
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors);
    // The pointer rests in a corner that neither window covers: a program whose window opened
    // under it would handle an enter event, a hover and a cursor the other is spared.
    {
        const Window root = DefaultRootWindow(dpy);
        XWindowAttributes screen;
        XGetWindowAttributes(dpy, root, &screen);
        XWarpPointer(dpy, None, root, 0, 0, 0, 0, screen.width - 1, screen.height - 1);
        XSync(dpy, False);
    }
    // Qt's libraries stay mapped by one more process for the whole run, as on a desktop where
    // another Qt program runs: pages they share then count alike in every run of either program,
    // whatever else the machine starts meanwhile, and USS is what each program adds of its own.
    const Home holderHome = MakeHome();
    EnterHome(holderHome);
    const pid_t holder = fork();
    if (holder == 0) {
        execl(argv[2], argv[2], static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(500000);

    // Runs a and b in turn, each in its own kept home, runs + 1 times; the first pair warms the
    // file cache and stores the defaults, and is not counted.
    struct Series {
        std::vector<Sample> A, B;
    };
    bool ok = true;
    const auto alternate = [&](const char* a, const Home& homeA, const char* b, const Home& homeB) {
        Series s;
        for (int i = 0; i < runs + 1 && ok; ++i) {
            Sample x, y;
            EnterHome(homeA);
            ok = RunOnce(dpy, a, x);
            EnterHome(homeB);
            ok = ok && RunOnce(dpy, b, y);
            if (i == 0) continue;
            s.A.push_back(x);
            s.B.push_back(y);
        }
        return s;
    };
    const auto paint = [](const std::vector<Sample>& v) {
        std::vector<double> out;
        for (const Sample& x : v) out.push_back(x.PaintMs);
        return out;
    };
    const auto memory = [](const std::vector<Sample>& v, long Memory::*field) {
        std::vector<double> out;
        for (const Sample& x : v) out.push_back(static_cast<double>(x.Mem.*field));
        return out;
    };

    // Steady state: one home per program, kept across its runs.
    const Home appHome = MakeHome(), bareHome = MakeHome();
    const Series steady = alternate(argv[1], appHome, argv[2], bareHome);
    const std::vector<double> appMs = paint(steady.A), bareMs = paint(steady.B);
    const std::vector<double> appPss = memory(steady.A, &Memory::PssKb), barePss = memory(steady.B, &Memory::PssKb);
    const std::vector<double> appUss = memory(steady.A, &Memory::UssKb), bareUss = memory(steady.B, &Memory::UssKb);
    // The same program with a kept tape, against itself without one.
    const Home tapeHome = MakeHome();
    StoreTape(tapeHome);
    const Series tape = alternate(argv[1], tapeHome, argv[1], appHome);
    const std::vector<double> tapeMs = paint(tape.A), plainMs = paint(tape.B);
    std::vector<double> appFirst, bareFirst;
    // First run: a new, empty home for every run of either program.
    for (int i = 0; i < runs && ok; ++i) {
        Sample a, b;
        const Home h1 = MakeHome();
        EnterHome(h1);
        ok = RunOnce(dpy, argv[1], a);
        RemoveHome(h1);
        const Home h2 = MakeHome();
        EnterHome(h2);
        ok = ok && RunOnce(dpy, argv[2], b);
        RemoveHome(h2);
        appFirst.push_back(a.PaintMs);
        bareFirst.push_back(b.PaintMs);
    }
    double appWake = 0, bareWake = 0;
    if (ok && idleSeconds > 0) {
        Sample s;
        EnterHome(appHome);
        ok = RunOnce(dpy, argv[1], s, idleSeconds, &appWake);
        EnterHome(bareHome);
        ok = ok && RunOnce(dpy, argv[2], s, idleSeconds, &bareWake);
    }
    // Instructions: each program in its kept home, and both in new ones.
    double appInstr = 0, bareInstr = 0, appFirstInstr = 0, bareFirstInstr = 0, tapeInstr = 0;
    if (ok) {
        appInstr = InstructionsToFirstFrame(argv[1], appHome);
        tapeInstr = InstructionsToFirstFrame(argv[1], tapeHome);
        bareInstr = InstructionsToFirstFrame(argv[2], bareHome);
        const Home h1 = MakeHome(), h2 = MakeHome();
        appFirstInstr = InstructionsToFirstFrame(argv[1], h1);
        bareFirstInstr = InstructionsToFirstFrame(argv[2], h2);
        RemoveHome(h1);
        RemoveHome(h2);
    }
    RemoveHome(tapeHome);
    RemoveHome(appHome);
    RemoveHome(bareHome);
    kill(holder, SIGTERM);
    waitpid(holder, nullptr, 0);
    RemoveHome(holderHome);
    XCloseDisplay(dpy);
    stopXvfb();
    if (!ok) {
        std::fprintf(stderr, "a program did not paint its window\n");
        return 1;
    }

    // The targets: time and instructions against the bare window, memory above it, a first run
    // against the bare window's first run, nothing woken while idle.
    std::printf("start-up on core %d, medians of %d runs  calvorex     bare        ratio\n", PinnedCpu(), runs);
    bool met = true;
    met &= Report({"first paint", Median(appMs), Median(bareMs), 1.20, "ms"});
    met &= Report({"PSS", Median(appPss), Median(barePss), 1.15, "kB"});
    {
        // USS: what calvorex allocates and maps of its own, at most 2 MiB more than the bare window.
        const double app = Median(appUss), bare = Median(bareUss), above = app - bare;
        const bool within = above <= 2048;
        std::printf("  %-22s %10.1f %10.1f kB  %7.3f  (%+.0f kB; target <= +2048 kB) %s\n", "USS", app, bare,
                    app / bare, above, within ? "ok" : "MISSED");
        met &= within;
    }
    met &= Report({"first run, empty home", Median(appFirst), Median(bareFirst), 1.20, "ms"});
    // The tape's target is finer than the drift of the times: it is judged on instructions below.
    std::printf("  %-22s %10.1f %10.1f ms  %7.3f  (calvorex against itself; judged on instructions)\n",
                "with a 1,000-entry tape", Median(tapeMs), Median(plainMs), Median(tapeMs) / Median(plainMs));
    if (idleSeconds > 0) {
        const bool idleOk = appWake == 0;
        std::printf("  %-22s %10.2f %10.2f /s  over %.0f s (target: 0) %s\n", "idle wake-ups", appWake, bareWake,
                    idleSeconds, idleOk ? "ok" : "MISSED");
        met &= idleOk;
    }
    const bool counted = appInstr > 0 && bareInstr > 0 && appFirstInstr > 0 && bareFirstInstr > 0 && tapeInstr > 0;
    if (counted) {
        // The times above drift with the machine by about 0.05 from run to run; these counts do not.
        std::printf("  (instructions to the first frame, callgrind)\n");
        met &= Report({"first paint", appInstr / 1e6, bareInstr / 1e6, 1.25, "M"});
        std::printf("  %-22s %10.1f %10.1f M   %7.3f  (no target of its own)\n", "first run, empty home",
                    appFirstInstr / 1e6, bareFirstInstr / 1e6, appFirstInstr / bareFirstInstr);
        std::printf("  (calvorex against itself)\n");
        met &= Report({"with a 1,000-entry tape", tapeInstr / 1e6, appInstr / 1e6, 1.02, "M"});
    } else {
        std::printf("  (no instruction counts: valgrind is not installed)\n");
    }
    if (!counted) {
        // A target left unmeasured is not met.
        std::printf("verdict: %s; the instruction target not judged\n", met ? "the timed targets met" : "targets missed");
        return 1;
    }
    std::printf("verdict: %s\n", met ? "all targets met" : "targets missed");
    return met ? 0 : 1;
}

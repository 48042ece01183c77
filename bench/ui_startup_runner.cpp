// Start-up time and resident memory of calvorex against the bare Qt program, under an X server
// (Xvfb is started when DISPLAY is not set). Each run ends when the program's main window is
// mapped; the two programs alternate so drifts of the machine hit both alike.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double Ms = 0;
    long RssKb = 0;
};

long RssOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Runs program until a top-level window of at least 100 by 20 is mapped.
bool RunOnce(Display* dpy, const char* program, Sample& out) {
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    bool shown = false;
    while (!shown) {
        if (Clock::now() - start > std::chrono::seconds(20)) break;
        if (!XPending(dpy)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return false;
            usleep(200);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != MapNotify) continue;
        XWindowAttributes attrs;
        if (XGetWindowAttributes(dpy, ev.xmap.window, &attrs) && attrs.width >= 100 && attrs.height >= 20)
            shown = true;
    }
    out.Ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Memory once the first paint has settled.
    usleep(300000);
    out.RssKb = RssOf(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSelectInput(dpy, root, NoEventMask);
    return shown;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <calvorex> <bare window> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    pid_t xvfb = 0;
    if (!std::getenv("DISPLAY")) xvfb = StartXvfb();
    // The server this run started goes with it, on every way out.
    const auto stopXvfb = [&xvfb] {
        if (xvfb <= 0) return;
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = 0;
    };
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display\n");
        stopXvfb();
        return 2;
    }
    // The program's settings go to a folder of this run, never the user's.
    char dir[] = "/tmp/calvorex-bench-XXXXXX";
    if (mkdtemp(dir)) {
        setenv("XDG_CONFIG_HOME", dir, 1);
        if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", dir, 1);  // mkdtemp made it 0700
    }

    std::vector<double> appMs, bareMs, appRss, bareRss;
    for (int i = 0; i < runs + 1; ++i) {
        Sample a, b;
        if (!RunOnce(dpy, argv[1], a) || !RunOnce(dpy, argv[2], b)) {
            std::fprintf(stderr, "a program did not show its window\n");
            XCloseDisplay(dpy);
            stopXvfb();
            return 1;
        }
        if (i == 0) continue;  // the first pair warms the file cache
        appMs.push_back(a.Ms);
        bareMs.push_back(b.Ms);
        appRss.push_back(static_cast<double>(a.RssKb));
        bareRss.push_back(static_cast<double>(b.RssKb));
    }
    XCloseDisplay(dpy);
    stopXvfb();
    const double timeRatio = Median(appMs) / Median(bareMs);
    const double rssRatio = Median(appRss) / Median(bareRss);
    std::printf("start-up, median of %d runs\n", runs);
    std::printf("  calvorex      %8.1f ms %8.0f kB\n", Median(appMs), Median(appRss));
    std::printf("  bare window   %8.1f ms %8.0f kB\n", Median(bareMs), Median(bareRss));
    std::printf("  time ratio    %8.3f (target <= 1.20) %s\n", timeRatio, timeRatio <= 1.2 ? "ok" : "MISSED");
    std::printf("  memory ratio  %8.3f (target <= 1.20) %s\n", rssRatio, rssRatio <= 1.2 ? "ok" : "MISSED");
    return timeRatio <= 1.2 && rssRatio <= 1.2 ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// calvorex-cli: drives the calculator engine key by key from the command line or standard input.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "windows_console.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that went away makes a write fail (EPIPE), which ends the run with status 1.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    calvorex::UseUtf8Console(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return calvorex::RunConsole(args, stdin, stdout, stderr);
}

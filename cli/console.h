// SPDX-License-Identifier: GPL-3.0-or-later
// calvorex-cli as a function of its arguments and three streams, so that main() stays a thin
// shell (platform set-up only) and the program can be run in-process.
#pragma once
#include <cstdio>
#include <span>
#include <string>

namespace calvorex {

enum ExitStatus : int {
    ExitOk = 0,
    ExitOutputFailed = 1,  // the output could not be written, or the input could not be read
    ExitUsage = 2,         // a bad option or an unknown key: nothing was run (on standard input: that line)
    ExitKeyError = 3,      // at least one key reported an error
};

// args: the arguments after the program name, UTF-8.
int RunConsole(std::span<const std::string> args, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace calvorex

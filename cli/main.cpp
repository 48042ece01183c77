// calvorex-cli: drives the calculator engine key by key from the command line or standard input.
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "windows_console.h"

int main(int argc, char** argv) {
    calvorex::UseUtf8Console(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return calvorex::RunConsole(args, stdin, stdout, stderr);
}

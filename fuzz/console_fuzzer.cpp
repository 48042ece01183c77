// SPDX-License-Identifier: GPL-3.0-or-later
// The console program run in-process: arguments and standard input from the input, its output
// and diagnostics to memory; whatever it is given, it ends with one of its exit statuses.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Up to the first NUL: the arguments, one a line; after it: standard input.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    const std::string_view argText = bytes.substr(0, nul);
    const std::string input(nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1));
    std::vector<std::string> args;
    for (std::size_t start = 0; start <= argText.size() && !argText.empty();) {
        std::size_t end = argText.find('\n', start);
        if (end == std::string_view::npos) end = argText.size();
        args.emplace_back(argText.substr(start, end - start));
        start = end + 1;
    }

    std::FILE* in = input.empty() ? std::fopen("/dev/null", "r") : fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    char* outText = nullptr;
    char* errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE* out = open_memstream(&outText, &outSize);
    std::FILE* err = open_memstream(&errText, &errSize);
    const int status = calvorex::RunConsole(args, in, out, err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    const std::string shownOut(outText, outSize), shownErr(errText, errSize);
    std::free(outText);
    std::free(errText);
    FUZZ_CHECK(status >= calvorex::ExitOk && status <= calvorex::ExitKeyError, "status " + std::to_string(status));
    // What it prints comes from the engine and its tables, or is an escaped echo.
    FUZZ_CHECK(calvorex::fuzz::IsUtf8(shownOut), calvorex::fuzz::Shown(shownOut));
    FUZZ_CHECK(calvorex::fuzz::IsUtf8(shownErr), calvorex::fuzz::Shown(shownErr));
    return 0;
}

#include "windows_console.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace calvorex {

namespace {

UINT savedOutput = 0, savedInput = 0;

void RestoreCodePages() {
    SetConsoleOutputCP(savedOutput);
    SetConsoleCP(savedInput);
}

std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();  // the terminating NUL
    return text;
}

}  // namespace

void UseUtf8Console(int& argc, char**& argv) {
    // Both are 0 when there is no console (output to a file or a pipe): nothing to switch then.
    savedOutput = GetConsoleOutputCP();
    savedInput = GetConsoleCP();
    if (savedOutput != 0 && savedInput != 0) {
        SetConsoleOutputCP(CP_UTF8);
        SetConsoleCP(CP_UTF8);
        std::atexit(RestoreCodePages);
    }

    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;  // keep the runtime's argv
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    args.clear();
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    pointers.clear();
    for (std::string& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

}  // namespace calvorex

#else

namespace calvorex {

void UseUtf8Console(int&, char**&) {}

}  // namespace calvorex

#endif

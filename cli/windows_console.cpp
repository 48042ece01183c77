// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_console.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace calvorex {

namespace {

std::string Utf8(std::wstring_view wide) {
    // The conversion call treats a length of zero as an error, so empty text is answered before
    // it.
    if (wide.empty()) return {};
    const int length = static_cast<int>(wide.size());
    // The first call only measures and the second fills the string. The length is passed
    // explicitly, so no terminating NUL is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}

// The console behind stream, or nullptr when it is a file, a pipe or nothing.
HANDLE ConsoleOf(std::FILE* stream) {
    const int fd = _fileno(stream);
    if (fd < 0) return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which makes it the test here; the mode
    // itself is not used.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void UseUtf8Console(int& argc, char**& argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;  // keep the runtime's argv
    // Static, because argv points into these strings long after this function has returned.
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    args.clear();
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    pointers.clear();
    // Pointers are taken only once all strings are in place: a growing vector moves its strings,
    // and a short string's characters move with it.
    for (std::string& a : args) pointers.push_back(a.data());
    // Keeps the C rule that argv[argc] is a null pointer.
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

bool IsConsole(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

bool ReadConsoleLine(std::FILE* stream, std::string& line, int& readError) {
    // One console read can bring several lines or only part of one. From "ab\r\ncd\r\n" this call
    // returns "ab" and "cd\r\n" waits here for the next.
    static std::wstring pending;  // read from the console, not handed on yet
    static bool ended = false;
    const HANDLE console = ConsoleOf(stream);
    while (true) {
        const std::size_t end = pending.find_first_of(L"\n\x1a");
        if (end != std::wstring::npos || ended) {
            // Without a line feed or Ctrl+Z this point is reached only after the input has ended,
            // so the remaining text is the last line.
            const bool last = end == std::wstring::npos || pending[end] == L'\x1a';
            std::wstring_view text(pending.data(), end == std::wstring::npos ? pending.size() : end);
            if (!text.empty() && text.back() == L'\r') text.remove_suffix(1);
            line = Utf8(text);
            if (last) {
                // Ctrl+Z ends the input, as it does for the C runtime; a last line without its
                // line end still counts.
                ended = true;
                pending.clear();
                // "ab" followed by Ctrl+Z returns true with "ab", and the next call returns false
                // without reading the console again.
                return !line.empty();
            }
            pending.erase(0, end + 1);
            return true;
        }
        wchar_t buffer[4096];
        DWORD got = 0;
        if (!console || !ReadConsoleW(console, buffer, 4096, &got, nullptr)) {
            line.clear();
            readError = EIO;
            return false;
        }
        // A read of no characters ends the input; the loop then goes round once more to hand over
        // what is still pending.
        if (got == 0) ended = true;
        pending.append(buffer, got);
    }
}

bool WriteText(std::FILE* stream, std::string_view text) {
    if (text.empty()) return true;
    const HANDLE console = ConsoleOf(stream);
    if (!console) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    if (std::fflush(stream) != 0) return false;  // what went through the stream before
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    // In pieces a console takes at once, never between the two halves of a surrogate pair.
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t piece = std::min<std::size_t>(wide.size() - at, 8192);
        // If the 8192nd unit is a high surrogate, 8191 units are written and the pair opens the
        // next piece. A piece of one unit is not shortened, as it would become empty.
        if (piece > 1 && at + piece < wide.size() && IS_HIGH_SURROGATE(wide[at + piece - 1])) --piece;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(piece), &written, nullptr) || written == 0)
            return false;
        // Advances by what the console took, which may be less than the piece; a write of nothing
        // counts as failure, so the loop cannot spin.
        at += written;
    }
    return true;
}

}  // namespace calvorex

#else

namespace calvorex {

void UseUtf8Console(int&, char**&) {}

bool WriteText(std::FILE* stream, std::string_view text) {
    return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool IsConsole(std::FILE*) { return false; }

// Gives the same answer as the end of the input and leaves line and readError as they were.
bool ReadConsoleLine(std::FILE*, std::string&, int&) { return false; }

}  // namespace calvorex

#endif

// The Windows console and command line in UTF-8, the encoding the rest of the program speaks.
#pragma once
#include <cstdio>
#include <string_view>

namespace calvorex {

// On Windows: the console's input code page becomes UTF-8 for the run (the previous one comes
// back at exit), and argv is replaced by the command line as the user typed it, converted from
// UTF-16 to UTF-8 (the C runtime's argv is in the ANSI code page, which turns Cyrillic into '?'
// on a Western system). Elsewhere it does nothing.
void UseUtf8Console(int& argc, char**& argv);

// Writes UTF-8 text to stream; true when all of it was written. A Windows console gets it as
// UTF-16 (WriteConsoleW), which it shows whatever its code page, and whatever the C runtime does
// with text-mode bytes on a console (some translate them through the locale's code page, some
// write them a byte at a time, which splits a character); files and pipes get the bytes.
bool WriteText(std::FILE* stream, std::string_view text);

}  // namespace calvorex

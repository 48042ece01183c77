// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows console and command line in UTF-8, the encoding the rest of the program speaks.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace calvorex {

// On Windows: argv is replaced by the command line as the user typed it, converted from UTF-16
// to UTF-8 (the C runtime's argv is in the ANSI code page, which turns Cyrillic into '?' on a
// Western system). Elsewhere it does nothing.
void UseUtf8Console(int& argc, char**& argv);

// Writes UTF-8 text to stream; true when all of it was written. A Windows console gets it as
// UTF-16 (WriteConsoleW), which it shows whatever its code page, and whatever the C runtime does
// with text-mode bytes on a console (some translate them through the locale's code page, some
// write them a byte at a time, which splits a character); files and pipes get the bytes.
bool WriteText(std::FILE* stream, std::string_view text);

// True when stream is a Windows console (always false elsewhere).
bool IsConsole(std::FILE* stream);

// Reads one line of a Windows console, without its line end, as UTF-8; false at the end of the
// input (Ctrl+Z at the start of a line, as the C runtime has it) or on an error, whose errno goes
// to readError. The console is read as UTF-16 (ReadConsoleW): byte reads in the UTF-8 code page
// give NUL for every non-ASCII character on older consoles.
bool ReadConsoleLine(std::FILE* stream, std::string& line, int& readError);

}  // namespace calvorex

// The Windows console and command line in UTF-8, the encoding the rest of the program speaks.
#pragma once

namespace calvorex {

// On Windows: the console's input and output code pages become UTF-8 for the run (the previous
// ones come back at exit), and argv is replaced by the command line as the user typed it,
// converted from UTF-16 to UTF-8 (the C runtime's argv is in the ANSI code page, which turns
// Cyrillic into '?' on a Western system). Elsewhere it does nothing.
void UseUtf8Console(int& argc, char**& argv);

}  // namespace calvorex

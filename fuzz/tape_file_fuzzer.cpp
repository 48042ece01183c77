// SPDX-License-Identifier: GPL-3.0-or-later
// The tape's stored text, arbitrary bytes: every line kept is text a step could have written,
// the last entries are kept and no more, and the text the kept lines make reads back as the same
// lines without damage, cut or loss.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "tape.h"
#include "tape_file.h"

using namespace calvorex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const StoredTape stored = ReadTapeText(bytes);
    const Tape& kept = stored.Kept;
    const std::size_t expected = stored.Entries < Tape::kKept ? stored.Entries : Tape::kKept;
    FUZZ_CHECK(kept.Entries() == expected, std::to_string(kept.Entries()) + " kept of " + std::to_string(stored.Entries));
    std::size_t entries = 0;
    for (const std::string& line : kept.Lines) {
        FUZZ_CHECK(!line.empty() && line.size() <= 4096, line);
        FUZZ_CHECK(fuzz::IsUtf8(line), line);
        for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, line);
        if (!IsRunHeader(line)) ++entries;
    }
    FUZZ_CHECK(entries == kept.Entries(), std::to_string(entries));
    // What the file is rewritten with reads back whole.
    const std::string text = TapeFileText(kept);
    const StoredTape again = ReadTapeText(text);
    FUZZ_CHECK(again.Damaged == 0 && !again.Torn, text);
    FUZZ_CHECK(again.Entries == kept.Entries(), text);
    FUZZ_CHECK(again.Kept.Lines == kept.Lines, text);
    return 0;
}

// The one way into the calculator: every action of the window, the console program and the
// tests is a Command run by Perform, which clears the report once before the action's steps.
#pragma once
#include <cstdint>
#include <string_view>

#include "Convert.h"
#include "calculator.h"

namespace calvorex {

struct Command {
    enum class Kind : std::uint8_t { Press, Paste, StatLine, ConvertUp, ConvertDown };
    Kind Type = Kind::Press;
    Key K = Key::D0;        // Press
    std::string_view Text;  // Paste and StatLine; read during Perform only

    static constexpr Command Press(Key k) { return {Kind::Press, k, {}}; }
    static constexpr Command Paste(std::string_view text) { return {Kind::Paste, Key::D0, text}; }
    // A line added to the end of the statistics list, as typed into it.
    static constexpr Command StatLine(std::string_view text) { return {Kind::StatLine, Key::D0, text}; }
    // The arrows of the conversion panel: up from cb2's unit to cb1's, down the other way.
    static constexpr Command ConvertUp() { return {Kind::ConvertUp, Key::D0, {}}; }
    static constexpr Command ConvertDown() { return {Kind::ConvertDown, Key::D0, {}}; }
};

// Runs one command; afterwards c.Report holds what it asks of the window. False only for a
// pasted text that is no number (nothing changed then).
bool Perform(Calculator& c, ConvState& conv, const Command& cmd);

}  // namespace calvorex

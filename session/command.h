// SPDX-License-Identifier: GPL-3.0-or-later
// The one way into the calculator: every action of the window, the console program and the
// tests is a Command run by Perform, which clears the report once before the action's steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Convert.h"
#include "press.h"

namespace calvorex {

struct Command {
    enum class Kind : std::uint8_t { Press, Paste, StatLine, StatEdit, ConvertUp, ConvertDown, Undo, Redo, ListLineEnd };
    Kind Type = Kind::Press;
    Key K = Key::D0;        // Press
    bool SideView = false;  // Press: the window shows a side view (scientific or statistics)
    std::string_view Text{};  // Paste and StatLine; read during Perform only
    std::size_t First = 0, Count = 0;          // StatEdit: the paragraphs of the list replaced
    std::span<const std::string> Paragraphs{};  // StatEdit: what replaces them; read during Perform only

    static constexpr Command Press(Key k, bool sideView = false) { return {.Type = Kind::Press, .K = k, .SideView = sideView}; }
    static constexpr Command Paste(std::string_view text) { return {.Type = Kind::Paste, .Text = text}; }
    // A line added to the end of the statistics list, as typed into it.
    static constexpr Command StatLine(std::string_view text) { return {.Type = Kind::StatLine, .Text = text}; }
    // An edit made in the list control: its paragraphs [first, first + count) now read
    // paragraphs, a soft break within one as '\n'. The window shows it already.
    static constexpr Command StatEdit(std::size_t first, std::size_t count, std::span<const std::string> paragraphs) {
        return {.Type = Kind::StatEdit, .First = first, .Count = count, .Paragraphs = paragraphs};
    }
    // The arrows of the conversion panel: up from cb2's unit to cb1's, down the other way.
    static constexpr Command ConvertUp() { return {.Type = Kind::ConvertUp}; }
    static constexpr Command ConvertDown() { return {.Type = Kind::ConvertDown}; }
    // The last step back, and forward again (history.h); without a history they do nothing.
    static constexpr Command Undo() { return {.Type = Kind::Undo}; }
    static constexpr Command Redo() { return {.Type = Kind::Redo}; }
    // Enter typed into the statistics list, which broke the line itself (EndListLine).
    static constexpr Command ListLineEnd() { return {.Type = Kind::ListLineEnd}; }
};

// Runs one command; afterwards c.Report holds what it asks of the window. False only for a
// pasted text that is no number and for a list edit outside the list (nothing changed then),
// and for Undo and Redo, which need a history (history.h).
bool Perform(Calculator& c, ConvState& conv, const Command& cmd);

}  // namespace calvorex

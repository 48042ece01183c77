// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard way to every key of the side panels and the conversion panel, where the design's
// keyboard map leaves the keyboard free. One scheme in every language and layout: a key is
// named by its place (the native key code), never by the character the layout gives it.
//   Alt + letter           a scientific function (S sin, O cos, T tg, K ctg, Q sec, W cosec, ...)
//   Alt + Shift + letter   its inverse (arcsin for S, log_x y for the x^y key Y, ...)
//   Ctrl + Shift + letter  the hyperbolic twin of a circular function (S sh, O ch, ...)
//   Ctrl + Alt + Shift     the inverse of that (S Arsh, ...)
//   Alt + 1 ... 9, 0       memory cells M1 ... M10
//   Alt + Shift + 1 ... 4  angle units Rad, Deg, Grad, Cycle
//   Ctrl + Shift + 1 ... 7 statistics keys from the top
//   Ctrl + Shift + Up/Down the conversion arrows; + Home, PageUp, PageDown its three lists
// Alt alone leaves free the letters of the menus' access keys (E, V, H in English; the keys of
// П, В, С, which are G, D, C, in Russian) and R, which is 1/x with any modifier.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "keys.h"

namespace calvorex {

enum class ShortcutMods : std::uint8_t { Alt, AltShift, CtrlShift, CtrlAltShift };

// A keyboard key without a character of its own, for the conversion panel.
enum class ShortcutKey : std::uint8_t { None, Up, Down, Home, PageUp, PageDown };

// What a shortcut reaches besides the keys of Key: the conversion panel's controls.
enum class PanelControl : std::uint8_t { None, ConvertUp, ConvertDown, Categories, UpperUnit, LowerUnit };

struct Shortcut {
    ShortcutMods Mods = ShortcutMods::Alt;
    char Char = 0;  // 'A'..'Z' or '0'..'9', by the key's place; 0 when Named is given
    ShortcutKey Named = ShortcutKey::None;
    friend constexpr bool operator==(const Shortcut&, const Shortcut&) = default;
};

struct ShortcutRow {
    Shortcut S;
    std::optional<Key> K;                     // a key of a panel
    PanelControl Control = PanelControl::None;  // or a control of the conversion panel
};

std::span<const ShortcutRow> ShortcutRows();
std::optional<Shortcut> ShortcutOf(Key k);
std::optional<Shortcut> ShortcutOf(PanelControl c);
// The row a pressed key combination is, if any.
const ShortcutRow* FindShortcut(const Shortcut& pressed);

// "Alt+Shift+S", "Ctrl+Shift+PgUp": the same in both languages, as the keys are labelled.
std::string ShortcutText(const Shortcut& s);

}  // namespace calvorex

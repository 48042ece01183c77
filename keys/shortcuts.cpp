// SPDX-License-Identifier: GPL-3.0-or-later
#include "shortcuts.h"

namespace calvorex {

namespace {

using M = ShortcutMods;
using N = ShortcutKey;
using P = PanelControl;

constexpr ShortcutRow Of(M m, char c, Key k) { return {{m, c, N::None}, k, P::None}; }
constexpr ShortcutRow Of(M m, N n, P p) { return {{m, 0, n}, std::nullopt, p}; }

constexpr ShortcutRow kRows[] = {
    // Circular functions; Shift adds the inverse; Ctrl+Shift the hyperbolic twin, Alt its inverse.
    Of(M::Alt, 'S', Key::Sin), Of(M::AltShift, 'S', Key::Arcsin), Of(M::CtrlShift, 'S', Key::Sh),
    Of(M::CtrlAltShift, 'S', Key::Arsh),
    Of(M::Alt, 'O', Key::Cos), Of(M::AltShift, 'O', Key::Arccos), Of(M::CtrlShift, 'O', Key::Ch),
    Of(M::CtrlAltShift, 'O', Key::Arch),
    Of(M::Alt, 'T', Key::Tg), Of(M::AltShift, 'T', Key::Arctg), Of(M::CtrlShift, 'T', Key::Th),
    Of(M::CtrlAltShift, 'T', Key::Arth),
    Of(M::Alt, 'K', Key::Ctg), Of(M::AltShift, 'K', Key::Arcctg), Of(M::CtrlShift, 'K', Key::Cth),
    Of(M::CtrlAltShift, 'K', Key::Arcth),
    Of(M::Alt, 'Q', Key::Sec), Of(M::CtrlShift, 'Q', Key::Sech),
    Of(M::Alt, 'W', Key::Cosec), Of(M::CtrlShift, 'W', Key::Cosech),
    // The other functions, each with its inverse where the panel has one.
    Of(M::Alt, 'L', Key::Ln), Of(M::AltShift, 'L', Key::Exp),
    Of(M::Alt, 'B', Key::Lg),
    Of(M::Alt, 'Y', Key::XY), Of(M::AltShift, 'Y', Key::LogXY),
    Of(M::Alt, 'U', Key::X2),
    Of(M::Alt, 'I', Key::X3), Of(M::AltShift, 'I', Key::Cbrt),
    Of(M::Alt, 'F', Key::Factorial),
    Of(M::Alt, 'P', Key::Pi),
    // Rows of keys by their order.
    Of(M::Alt, '1', Key::M1), Of(M::Alt, '2', Key::M2), Of(M::Alt, '3', Key::M3), Of(M::Alt, '4', Key::M4),
    Of(M::Alt, '5', Key::M5), Of(M::Alt, '6', Key::M6), Of(M::Alt, '7', Key::M7), Of(M::Alt, '8', Key::M8),
    Of(M::Alt, '9', Key::M9), Of(M::Alt, '0', Key::M10),
    Of(M::AltShift, '1', Key::Rad), Of(M::AltShift, '2', Key::Deg), Of(M::AltShift, '3', Key::Grad),
    Of(M::AltShift, '4', Key::Cycle),
    Of(M::CtrlShift, '1', Key::StatEnter), Of(M::CtrlShift, '2', Key::StatCount), Of(M::CtrlShift, '3', Key::StatMean),
    Of(M::CtrlShift, '4', Key::StatSum), Of(M::CtrlShift, '5', Key::StatSum2), Of(M::CtrlShift, '6', Key::StatSigmaN),
    Of(M::CtrlShift, '7', Key::StatSigmaN1),
    // The conversion panel.
    Of(M::CtrlShift, N::Up, P::ConvertUp), Of(M::CtrlShift, N::Down, P::ConvertDown),
    Of(M::CtrlShift, N::Home, P::Categories), Of(M::CtrlShift, N::PageUp, P::UpperUnit),
    Of(M::CtrlShift, N::PageDown, P::LowerUnit),
};

}  // namespace

std::span<const ShortcutRow> ShortcutRows() { return kRows; }

std::optional<Shortcut> ShortcutOf(Key k) {
    for (const ShortcutRow& r : kRows)
        if (r.K == k) return r.S;
    return std::nullopt;
}

std::optional<Shortcut> ShortcutOf(PanelControl c) {
    for (const ShortcutRow& r : kRows)
        if (c != P::None && r.Control == c) return r.S;
    return std::nullopt;
}

const ShortcutRow* FindShortcut(const Shortcut& pressed) {
    for (const ShortcutRow& r : kRows)
        if (r.S == pressed) return &r;
    return nullptr;
}

std::string ShortcutText(const Shortcut& s) {
    std::string out;
    switch (s.Mods) {
        case M::Alt: out = "Alt+"; break;
        case M::AltShift: out = "Alt+Shift+"; break;
        case M::CtrlShift: out = "Ctrl+Shift+"; break;
        case M::CtrlAltShift: out = "Ctrl+Alt+Shift+"; break;
    }
    switch (s.Named) {
        case N::None: out += s.Char; break;
        case N::Up: out += "Up"; break;
        case N::Down: out += "Down"; break;
        case N::Home: out += "Home"; break;
        case N::PageUp: out += "PgUp"; break;
        case N::PageDown: out += "PgDown"; break;
    }
    return out;
}

}  // namespace calvorex

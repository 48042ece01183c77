// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard scheme of the panels: every key of them reachable, no combination used twice or
// taken from the design's own keys or the menus' access keys.
#include "shortcuts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "key_table.h"

using namespace calvorex;

namespace {

TEST(Shortcuts, EveryPanelKeyHasOneAndNoneIsUsedTwice) {
    for (const KeyRow& row : KeyRows()) {
        const bool panel = row.Panel != KeyPanel::Keypad;
        EXPECT_EQ(ShortcutOf(row.K).has_value(), panel) << row.Name;
    }
    for (PanelControl c : {PanelControl::ConvertUp, PanelControl::ConvertDown, PanelControl::Categories,
                           PanelControl::UpperUnit, PanelControl::LowerUnit})
        EXPECT_TRUE(ShortcutOf(c)) << static_cast<int>(c);
    std::set<std::string> seen;
    for (const ShortcutRow& r : ShortcutRows()) {
        EXPECT_TRUE(seen.insert(ShortcutText(r.S)).second) << ShortcutText(r.S);
        EXPECT_EQ(FindShortcut(r.S), &r);
        EXPECT_NE(r.K.has_value(), r.Control != PanelControl::None) << ShortcutText(r.S);
        EXPECT_NE(r.S.Char != 0, r.S.Named != ShortcutKey::None) << ShortcutText(r.S);
    }
}

// Alt and a letter opens a menu when the letter is an access key: E, V, H of the English menus
// and the keys of the Russian ones' П, В, С. R is 1/x with any modifier, the Ctrl letters the
// memory keys and undo, Ctrl+Shift+Z redo.
TEST(Shortcuts, LeaveTheDesignsKeysAndTheMenusFree) {
    for (const ShortcutRow& r : ShortcutRows()) {
        if (r.S.Mods == ShortcutMods::Alt) {
            EXPECT_EQ(std::string("EVHGDC").find(r.S.Char), std::string::npos) << r.S.Char;
        }
        EXPECT_NE(r.S.Char, 'R');
        if (r.S.Char >= 'A' && r.S.Char <= 'Z') {
            EXPECT_FALSE(KeyFromLetter(r.S.Char, false)) << r.S.Char;
        }
    }
    EXPECT_FALSE(FindShortcut({ShortcutMods::CtrlShift, 'Z'}));  // redo
}

TEST(Shortcuts, ReadAsTheKeysAreLabelled) {
    EXPECT_EQ(ShortcutText(*ShortcutOf(Key::Sin)), "Alt+S");
    EXPECT_EQ(ShortcutText(*ShortcutOf(Key::Arcsin)), "Alt+Shift+S");
    EXPECT_EQ(ShortcutText(*ShortcutOf(Key::Sh)), "Ctrl+Shift+S");
    EXPECT_EQ(ShortcutText(*ShortcutOf(Key::Arsh)), "Ctrl+Alt+Shift+S");
    EXPECT_EQ(ShortcutText(*ShortcutOf(Key::M10)), "Alt+0");
    EXPECT_EQ(ShortcutText(*ShortcutOf(PanelControl::UpperUnit)), "Ctrl+Shift+PgUp");
}

}  // namespace

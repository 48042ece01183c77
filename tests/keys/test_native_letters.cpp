// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C, M, P and R are told by the key, not by the layout's character: X11 key codes and Windows
// virtual keys are different numbers, and one platform's letter codes are other keys on the other.
#include "native_letters.h"

#include <string>

#include <gtest/gtest.h>

using calvorex::LetterOfNativeKey;
using calvorex::NativeKeyCodes;

namespace {

struct Case {
    NativeKeyCodes Codes;
    std::uint32_t Native;
    char Letter;
    const char* Key;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.Codes == NativeKeyCodes::X11 ? "X11 " : "Windows ") << c.Native << " (" << c.Key << ")";
}

class KeyLetters : public ::testing::TestWithParam<Case> {};

TEST_P(KeyLetters, GivesTheLetterOfTheKey) {
    EXPECT_EQ(LetterOfNativeKey(GetParam().Codes, GetParam().Native), GetParam().Letter);
}

constexpr Case kCases[] = {
    // X11 key codes (evdev + 8) of the shortcut letters and of each row's ends.
    {NativeKeyCodes::X11, 54, 'C', "C"},
    {NativeKeyCodes::X11, 58, 'M', "M"},
    {NativeKeyCodes::X11, 33, 'P', "P"},
    {NativeKeyCodes::X11, 27, 'R', "R"},
    {NativeKeyCodes::X11, 24, 'Q', "Q"},
    {NativeKeyCodes::X11, 38, 'A', "A"},
    {NativeKeyCodes::X11, 46, 'L', "L"},
    {NativeKeyCodes::X11, 52, 'Z', "Z"},
    {NativeKeyCodes::X11, 23, 0, "Tab"},
    {NativeKeyCodes::X11, 34, 0, "["},
    {NativeKeyCodes::X11, 47, 0, ";"},
    {NativeKeyCodes::X11, 59, 0, ","},
    {NativeKeyCodes::X11, 0x43, 0, "F1"},
    // Windows virtual keys: the Latin letter itself, in a Cyrillic layout too.
    {NativeKeyCodes::Windows, 'C', 'C', "C"},
    {NativeKeyCodes::Windows, 'M', 'M', "M"},
    {NativeKeyCodes::Windows, 'P', 'P', "P"},
    {NativeKeyCodes::Windows, 'R', 'R', "R"},
    {NativeKeyCodes::Windows, 'A', 'A', "A"},
    {NativeKeyCodes::Windows, 'Z', 'Z', "Z"},
    // The X11 codes of C, M, P and R as Windows virtual keys: 6, an unassigned code, Page Up, Escape.
    {NativeKeyCodes::Windows, 54, 0, "6"},
    {NativeKeyCodes::Windows, 58, 0, "VK 0x3A"},
    {NativeKeyCodes::Windows, 33, 0, "Page Up"},
    {NativeKeyCodes::Windows, 27, 0, "Escape"},
    {NativeKeyCodes::Windows, 0x70, 0, "F1"},
    {NativeKeyCodes::Windows, 'a', 0, "numpad 1"},
    {NativeKeyCodes::Windows, '@', 0, "VK 0x40"},
    {NativeKeyCodes::Windows, '[', 0, "left Windows key"},
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, KeyLetters, ::testing::ValuesIn(kCases));

class KeyDigits : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDigits, GivesTheDigitOfTheKey) {
    EXPECT_EQ(calvorex::DigitOfNativeKey(GetParam().Codes, GetParam().Native), GetParam().Letter);
}

// The digit row's ends and its neighbours; the numeric keypad is no digit row.
constexpr Case kDigitCases[] = {
    {NativeKeyCodes::X11, 10, '1', "1"},
    {NativeKeyCodes::X11, 19, '0', "0"},
    {NativeKeyCodes::X11, 9, 0, "Escape"},
    {NativeKeyCodes::X11, 20, 0, "-"},
    {NativeKeyCodes::X11, 87, 0, "numpad 1"},
    {NativeKeyCodes::Windows, '0', '0', "0"},
    {NativeKeyCodes::Windows, '9', '9', "9"},
    {NativeKeyCodes::Windows, 0x61, 0, "numpad 1"},
    {NativeKeyCodes::Windows, 'A', 0, "A"},
};

INSTANTIATE_TEST_SUITE_P(BothPlatforms, KeyDigits, ::testing::ValuesIn(kDigitCases));

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The letter of a pressed key from the platform's own key code, so that Ctrl+letter shortcuts
// work whatever the keyboard layout (a Cyrillic layout gives Qt no Latin key). Plain C++: tested
// with both platforms' codes on every platform.
#pragma once
#include <cstdint>

namespace calvorex {

enum class NativeKeyCodes : std::uint8_t {
    X11,      // QKeyEvent::nativeScanCode(): the X key code (evdev + 8), fixed by the key's place
    Windows,  // QKeyEvent::nativeVirtualKey(): 'A'..'Z' for the letter keys, Latin in every layout
};

// 'A'..'Z', or 0 for a key that is no letter.
char LetterOfNativeKey(NativeKeyCodes codes, std::uint32_t native);
// '0'..'9' for a key of the digit row above the letters (not the numeric keypad's), or 0.
char DigitOfNativeKey(NativeKeyCodes codes, std::uint32_t native);

}  // namespace calvorex

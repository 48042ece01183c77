// SPDX-License-Identifier: GPL-3.0-or-later
#include "native_letters.h"

namespace calvorex {

namespace {

// X key codes of the letter keys by row, as on a US keyboard.
constexpr char kRowQ[] = "QWERTYUIOP";  // 24 ..
constexpr char kRowA[] = "ASDFGHJKL";   // 38 ..
constexpr char kRowZ[] = "ZXCVBNM";     // 52 ..

char InRow(const char* row, std::uint32_t first, std::uint32_t code) {
    for (std::uint32_t i = 0; row[i] != '\0'; ++i)
        if (code == first + i) return row[i];
    return 0;
}

}  // namespace

char LetterOfNativeKey(NativeKeyCodes codes, std::uint32_t native) {
    switch (codes) {
        case NativeKeyCodes::Windows:
            return native >= 'A' && native <= 'Z' ? static_cast<char>(native) : 0;
        case NativeKeyCodes::X11:
            if (const char c = InRow(kRowQ, 24, native)) return c;
            if (const char c = InRow(kRowA, 38, native)) return c;
            return InRow(kRowZ, 52, native);
    }
    return 0;
}

char DigitOfNativeKey(NativeKeyCodes codes, std::uint32_t native) {
    switch (codes) {
        case NativeKeyCodes::Windows:
            return native >= '0' && native <= '9' ? static_cast<char>(native) : 0;
        case NativeKeyCodes::X11:
            return InRow("1234567890", 10, native);
    }
    return 0;
}

}  // namespace calvorex

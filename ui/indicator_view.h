// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows of the calculator after each command: the indicator and its sign
// in their colours, the memory indicator and cells, the keys let up, the error hint; and the
// colours and fonts the preferences dialog applies to these displays.
#pragma once
#include <QEvent>
#include <cstdint>
#include <functional>
#include <string_view>

#include "calculator.h"
#include "texts.h"

namespace calvorex {

struct WindowControls;

class IndicatorView {
public:
    IndicatorView(const WindowControls& controls, const Calculator& calc);

    // The displays as the calculator left them, and the keys the report lets up.
    void Show(const KeyReport& report);
    // The report's error hint under the indicator, next to the key press input if there is one.
    void ShowHint(const KeyReport& report, Lang lang, const QEvent* input);
    // The digit colour once a red result is gone; none until the store is open.
    std::function<std::uint32_t()> StoredDigitColour;

    // Colours are 0x00BBGGRR; they also reach the panels built later (ApplyToPanels).
    void ApplyIndColor(std::uint32_t colour);
    void ApplyIndFontColor(std::uint32_t colour);
    void ApplyFontSize(int points);
    void ApplyFontStyle(bool bold, bool italic);
    void ApplyFontName(std::string_view name);
    // Gives a panel built just now the displays' colours.
    void ApplyToPanels();
    std::uint32_t Background() const { return background_; }
    std::uint32_t TextColour() const { return digits_; }

private:
    void PaintIndicatorColours();

    const WindowControls& controls_;
    const Calculator& calc_;
    std::uint32_t background_ = 0x00FFFFFF;  // designed colours until the settings apply
    std::uint32_t digits_ = 0x00800000;
    bool wasRed_ = false;
};

}  // namespace calvorex

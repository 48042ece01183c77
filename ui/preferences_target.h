// SPDX-License-Identifier: GPL-3.0-or-later
// What the preferences dialog needs of the main window. The window implements it; tests use a
// recording fake, so the dialog builds and runs without the window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace calvorex {

class PreferencesTarget {
public:
    virtual ~PreferencesTarget() = default;

    // Colours are 0x00BBGGRR and already snapped to the sixteen.
    // Background of pnOut, pnSSS, cb1, cb2, cbVibor, pnMHist, Panel15 and mmStat.
    virtual void ApplyIndColor(std::uint32_t colour) = 0;
    // Text colour of pnOut, pnSSS, cb1, cb2, cbVibor, rl1, pnMHist, Panel15 and mmStat.
    virtual void ApplyIndFontColor(std::uint32_t colour) = 0;

    // Fonts of pnOut, pnMHist and mmStat.
    virtual void ApplyFontSize(int points) = 0;
    virtual void ApplyFontStyle(bool bold, bool italic) = 0;
    virtual void ApplyFontName(std::string_view name) = 0;

    // ThouSepOn has changed: re-format CurValue onto pnOut and the memory indicator onto pnMHist.
    virtual void Reformat() = 0;

    // Shows or removes the notification-area icon.
    virtual void SetTrayIconVisible(bool visible) = 0;
    // Whether the desktop has a notification area to minimize to now.
    virtual bool NotificationAreaAvailable() const = 0;

    // The main window's language routine, with LangName.
    virtual void SetLang(std::string_view langName) = 0;

    // Applies StayOnTop to the window style.
    virtual void SetTopMost() = 0;

    // The colours the main indicator shows now; the dialog's preview starts from them.
    virtual std::uint32_t IndicatorBackground() const = 0;
    virtual std::uint32_t IndicatorTextColour() const = 0;

    // A sample number as the indicator would show it with the grouping on or off, with the
    // window's separators: the preview of the grouping.
    virtual std::string PreviewNumber(bool grouped) const = 0;
};

}  // namespace calvorex

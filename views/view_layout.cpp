// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_layout.h"

#include <algorithm>

#include "key_grid.h"

namespace calvorex::view {

namespace {

constexpr int SidePanelOffset = 244;  // from the keypad's left to the side panels'

// Window sizes of the designed platform (outer, title and menu bars included). A side view is
// 476 wide, 643 with the conversion panel too; both follow the side panels' sizes (below).
constexpr int BasicWidth = 248;
constexpr int ConversionWidthAdded = 167;  // 415 with the conversion panel
constexpr int FullHeight = 218;
constexpr int MemoryRowHeight = 249;
constexpr int CompactHeight = 75;

// The conversion panel opens on the left: the keypad and the memory row move right inside the
// window while the window moves left, so the keypad stays where it was on the screen.
constexpr int ConversionKeypadLeft = 166;
constexpr int ConversionMemoryLeft = 168;
constexpr int ConversionWindowShift = -168;

// Widths that follow the view.
constexpr int IndicatorBasicWidth = 209;
constexpr int IndicatorAfterConversionWidth = 210;
constexpr int IndicatorWideWidth = 240;
constexpr int BevelBasicWidth = 237;
constexpr int BevelSideWidth = 463;

// Places inside the client area (the indicator row's size button inside that row).
constexpr Rect IndicatorRow{0, 0, 241, 29};
constexpr Rect SizeButtonPlace{212, 2, 26, 24};
constexpr Rect KeypadPlace{0, 30, 241, 141};
constexpr Rect BevelPlace{0, 174, 0, 2};
constexpr Rect MemoryRowPlace{0, 179, 237, 23};
constexpr Rect ConversionPlace{0, 2, 163, 168};
constexpr Rect UpperUnitsPlace{4, 64, 155, 21};
constexpr Rect LowerUnitsPlace{4, 143, 155, 21};
constexpr int ScienceTop = 0, StatisticsTop = 2, CellsTop = MemoryRowPlace.Y;

Rect At(Rect r, int left) {
    r.X = left;
    return r;
}

// Touching an edge is not enough: a panel at Y 179 needs an area at least 180 high to count as
// visible.
bool Overlaps(const Rect& r, Size area) {
    return r.Width > 0 && r.Height > 0 && r.X < area.Width && r.Y < area.Height && r.X + r.Width > 0 &&
           r.Y + r.Height > 0;
}

ViewState Unfold(ViewState s, bool memoryInUse) {
    s.Compact = false;
    s.MemoryRow = memoryInUse;
    return s;
}

}  // namespace

// With the conversion panel open, folding is possible only after a side panel was closed beside
// it, which sets SizingInConversion; opening the conversion panel anew clears that flag.
bool SizingEnabled(const ViewState& s) {
    return s.SideView == Side::None && (!s.Conversion || s.SizingInConversion);
}

ViewState Apply(ViewState s, Command command, bool memoryInUse) {
    switch (command) {
        case Command::Conversion:
            if (!s.Conversion) {
                if (s.Compact) s = Unfold(s, memoryInUse);
                s.Conversion = true;
                s.SizingInConversion = false;
            } else {
                s.Conversion = false;
                // Lets LayoutOf give the indicator 210 instead of 209. With a side panel open the
                // flag is left alone, and closing that panel clears it.
                if (s.SideView == Side::None) s.ClosedFromConversion = true;
            }
            return s;
        case Command::Science:
        case Command::Statistics: {
            const Side own = command == Command::Science ? Side::Science : Side::Statistics;
            if (s.SideView == own) {
                s.SideView = Side::None;
                s.ClosedFromConversion = false;
                if (s.Conversion) s.SizingInConversion = true;
                s.MemoryRow = false;
            } else {
                const bool swap = s.SideView != Side::None;  // the other side panel gives way
                s.SideView = own;
                // Opening the first side panel unfolds the window and shows the memory row even if
                // the memory is empty, so the row is set after Unfold, which would overwrite it. A
                // swap leaves the row alone: if it was closed under Science, it stays closed under
                // Statistics.
                if (!swap) {
                    if (s.Compact) s = Unfold(s, memoryInUse);
                    s.MemoryRow = true;
                }
            }
            return s;
        }
        case Command::CompactOrFull:
            if (!SizingEnabled(s)) return s;
            if (s.Compact) return Unfold(s, memoryInUse);
            // MemoryRow may stay set, since LayoutOf looks at Compact first and Unfold sets the
            // row afresh.
            s.Compact = true;
            return s;
        case Command::MemoryRowOpen:
        case Command::MemoryRowClose:
            // Folded, the window keeps its height; unfolding asks the memory again.
            if (!s.Compact) s.MemoryRow = command == Command::MemoryRowOpen;
            return s;
    }
    return s;
}

ViewLayout LayoutOf(const ViewState& s) {
    static constexpr CellPanels kKeyRows = PanelsOfKeyRows();
    return LayoutOf(s, kKeyRows);
}

ViewLayout LayoutOf(const ViewState& s, const CellPanels& panels) {
    const bool side = s.SideView != Side::None;
    // A side panel ends at the client area's right edge; the wider of the two sets it, so a new
    // column of keys widens the window.
    const int sideWidthAdded = SidePanelOffset + std::max(panels.Science.Width, panels.Statistics.Width) +
                               DesignFrame.Width - BasicWidth;
    // In a side view the line above the memory row lies under the taller side panel, and the
    // memory row, the cells and the window's bottom move down with it: a new row of side keys
    // makes the window taller by the row.
    const int sideBottom =
        std::max(ScienceTop + panels.Science.Height, StatisticsTop + panels.Statistics.Height);
    const int drop = side ? std::max(0, sideBottom + 1 - BevelPlace.Y) : 0;

    ViewLayout l{};
    l.Window.Width = BasicWidth + (s.Conversion ? ConversionWidthAdded : 0) + (side ? sideWidthAdded : 0);
    l.Window.Height = s.Compact ? CompactHeight : (s.MemoryRow ? MemoryRowHeight : FullHeight) + drop;
    const Size client{l.Window.Width - DesignFrame.Width, l.Window.Height - DesignFrame.Height};

    const int keypadLeft = s.Conversion ? ConversionKeypadLeft : 0;
    const int memoryLeft = s.Conversion ? ConversionMemoryLeft : 0;
    const int sideLeft = keypadLeft + SidePanelOffset;
    const bool basic = !s.Conversion && !side;
    const auto place = [&](Rect r, bool wanted) { return Placed{r, wanted && Overlaps(r, client)}; };

    l.Indicator = place(At(IndicatorRow, keypadLeft), true);
    l.IndicatorWidth = !basic ? IndicatorWideWidth
                       : s.ClosedFromConversion ? IndicatorAfterConversionWidth
                                                : IndicatorBasicWidth;
    l.SizeButton = Placed{SizeButtonPlace, basic};
    l.Keypad = place(At(KeypadPlace, keypadLeft), true);
    const auto below = [drop](Rect r) {
        r.Y += drop;
        return r;
    };
    Rect bevel = below(At(BevelPlace, memoryLeft));
    bevel.Width = side ? BevelSideWidth : BevelBasicWidth;
    l.Bevel = place(bevel, true);
    l.MemoryRow = place(below(At(MemoryRowPlace, memoryLeft)), true);
    l.Conversion = place(ConversionPlace, s.Conversion);
    l.UpperUnits = place(UpperUnitsPlace, s.Conversion);
    l.LowerUnits = place(LowerUnitsPlace, s.Conversion);
    const auto panelAt = [sideLeft](int top, Size size) { return Rect{sideLeft, top, size.Width, size.Height}; };
    l.Science = place(panelAt(ScienceTop, panels.Science), s.SideView == Side::Science);
    l.Statistics = place(panelAt(StatisticsTop, panels.Statistics), s.SideView == Side::Statistics);
    l.Cells = place(below(panelAt(CellsTop, panels.Cells)), side);
    l.WindowShiftX = s.Conversion ? ConversionWindowShift : 0;
    return l;
}

// Right and bottom are corrected first, so that left and top win if the frame is larger than the
// desktop: 900 wide on 0 to 800 gives -100, then 0.
Point KeepOnDesktop(Point p, Size frame, const Rect& desk) {
    if (p.X + frame.Width > desk.X + desk.Width) p.X = desk.X + desk.Width - frame.Width;
    if (p.Y + frame.Height > desk.Y + desk.Height) p.Y = desk.Y + desk.Height - frame.Height;
    if (p.X < desk.X) p.X = desk.X;
    if (p.Y < desk.Y) p.Y = desk.Y;
    return p;
}

Point PlaceBeside(const Rect& owner, Size frame, int gap, const Rect& desk) {
    Point p{owner.X + owner.Width + gap, owner.Y};
    const int left = owner.X - gap - frame.Width;
    const bool rightFits = p.X + frame.Width <= desk.X + desk.Width;
    if (!rightFits && left >= desk.X) {
        p.X = left;
    } else if (!rightFits) {
        // A wide window leaves no room at its sides: below it, or above, rather than over its panels.
        const int below = owner.Y + owner.Height + gap, above = owner.Y - gap - frame.Height;
        if (below + frame.Height <= desk.Y + desk.Height) {
            p = {owner.X, below};
        } else if (above >= desk.Y) {
            p = {owner.X, above};
        }
    }
    return KeepOnDesktop(p, frame, desk);
}

// Undoes an earlier push by the desktop's edge. On a desktop starting at 0, a window at 100 with a
// shift from 0 to -168 is meant for -68, is placed at 0, and 68 is remembered. Shifting back takes
// 0 - 68 + 168 and returns to 100. If the window was moved in between, its position no longer
// equals Placed and the old push is ignored. The same memory must be passed at each change.
Point PlaceAfterViewChange(Point frame, int shiftBefore, int shiftAfter, Size frameSize, const Rect& desktop,
                           PlacementMemory& memory) {
    Point meant = frame;
    if (memory.Valid && frame == memory.Placed) {
        meant.X -= memory.Pushed.X;
        meant.Y -= memory.Pushed.Y;
    }
    meant.X += shiftAfter - shiftBefore;
    const Point placed = KeepOnDesktop(meant, frameSize, desktop);
    memory = {placed, {placed.X - meant.X, placed.Y - meant.Y}, true};
    return placed;
}

}  // namespace calvorex::view

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's views as plain data: which panels are open, the commands that open and
// close them, and the sizes and places each view gives the window and its panels. The window
// applies what LayoutOf says; where the window goes after a change is PlaceAfterViewChange.
#pragma once

namespace calvorex::view {

enum class Side { None, Science, Statistics };

struct ViewState {
    bool Conversion = false;  // the conversion panel on the left
    Side SideView = Side::None;
    bool Compact = false;     // folded to the indicator row
    bool MemoryRow = false;   // the full height makes room for the memory row
    // Two marks of the road taken, which the design's sizes depend on: the indicator is one pixel
    // wider once the conversion view closed in the basic view, and F4 works in the conversion
    // view again once a side view was opened and closed in it.
    bool ClosedFromConversion = false;
    bool SizingInConversion = false;
};

enum class Command {
    Conversion,      // F5: opens or closes the conversion view
    Science,         // F6
    Statistics,      // F7
    CompactOrFull,   // F4, the size button, Max and Min
    MemoryRowOpen,   // the memory came into use (M+, M-, MR)
    MemoryRowClose,  // MC
};

// memoryInUse: the memory row is wanted, for the height when the window unfolds. A command the
// view does not allow (F4 in a side view) leaves the state as it was.
ViewState Apply(ViewState state, Command command, bool memoryInUse);
bool SizingEnabled(const ViewState& state);  // F4, Max, Min and the size button work

struct Size {
    int Width = 0, Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
struct Point {
    int X = 0, Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct Rect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A control's place in the client area and whether it is shown; one that the window's size
// leaves wholly outside is hidden, so neither the focus nor a screen reader finds it there.
struct Placed {
    Rect Place;
    bool Shown = false;
};

// The window's outer size on the designed platform takes its borders, title and menu bar too.
inline constexpr Size DesignFrame{7, 46};

struct ViewLayout {
    Size Window;         // outer size on the designed platform
    Placed Indicator;    // pnInd: the indicator row
    int IndicatorWidth;  // pnOut inside it
    Placed SizeButton;   // pnSize, inside the indicator row
    Placed Keypad;       // pnSimple
    Placed Bevel;        // Bevel2, the line above the memory row
    Placed MemoryRow;    // pnMHist
    Placed Conversion;   // pnConvert
    Placed UpperUnits;   // cb1
    Placed LowerUnits;   // cb2
    Placed Science;      // pnScience
    Placed Statistics;   // pnStatist
    Placed Cells;        // pnMemory: the ten cell keys
    int WindowShiftX;    // the window's left against the basic view's: the conversion panel opens leftwards
};

// The sizes of the panels laid out by key cells; the side views' sizes follow them.
struct CellPanels {
    Size Science, Statistics, Cells;
};

// The layout with the panels the key rows' cells make, or with the panels given.
ViewLayout LayoutOf(const ViewState& state);
ViewLayout LayoutOf(const ViewState& state, const CellPanels& panels);

// What the last view change did to the window's place, so the next one can take it back.
struct PlacementMemory {
    Point Placed;  // where it put the frame
    Point Pushed;  // how far the desktop's edges moved it from where the views meant it to go
    bool Valid = false;
};

// The least move that keeps a frame on the desktop; a frame larger than the desktop keeps its
// top left corner (the title and the menu bar) on it.
Point KeepOnDesktop(Point frame, Size frameSize, const Rect& desktop);

// Where a window of the given frame size goes beside the owner's frame: on its right, on its left
// where the right has no room, below or above where neither side has, and kept on the desktop
// whatever the room.
Point PlaceBeside(const Rect& owner, Size frameSize, int gap, const Rect& desktop);

// Where the frame goes after a view change that took the views' shift from shiftBefore to
// shiftAfter. A push by the desktop's edges is taken back when the window has not moved since,
// so a cycle of view changes brings the window back to where it was.
Point PlaceAfterViewChange(Point frame, int shiftBefore, int shiftAfter, Size frameSize, const Rect& desktop,
                           PlacementMemory& memory);

}  // namespace calvorex::view

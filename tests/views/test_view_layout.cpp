// SPDX-License-Identifier: GPL-3.0-or-later
// The view rules as a table: a road of commands, then the sizes, places and shown panels; where
// the window goes on a desktop of a given size; and the panels laid out from the key cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_grid.h"
#include "view_layout.h"

namespace calvorex::view {
namespace {

// Applies a road of keys: F4 to F7 as the menu gives them, M+ and MC for the memory row (M+
// puts the memory in use, MC ends it).
ViewState Road(const std::string& keys, ViewState s = {}) {
    // Keys are split on whitespace, so an empty road runs no loop and returns the starting state.
    std::istringstream in(keys);
    // Lives for one call. M+ and MC change it inside the argument of Apply, so the new value goes
    // with that command and with the keys after it: in "M+ F4 MC F4" the last F4 unfolds without
    // the memory row.
    bool inUse = false;
    // An unknown key records a non-fatal failure and leaves the state alone, and the rest of the
    // road still runs.
    for (std::string k; in >> k;) {
        if (k == "F4") s = Apply(s, Command::CompactOrFull, inUse);
        else if (k == "F5") s = Apply(s, Command::Conversion, inUse);
        else if (k == "F6") s = Apply(s, Command::Science, inUse);
        else if (k == "F7") s = Apply(s, Command::Statistics, inUse);
        else if (k == "M+") s = Apply(s, Command::MemoryRowOpen, inUse = true);
        else if (k == "MC") s = Apply(s, Command::MemoryRowClose, inUse = false);
        else ADD_FAILURE() << "no key " << k;
    }
    return s;
}

// Collects the names of the parts marked as shown. The result is a set, so the table rows can list
// panels in whatever order reads best. The indicator is checked here and left out of the names.
std::set<std::string> ShownOf(const ViewLayout& l) {
    std::set<std::string> shown;
    // Pointers into l, so no part is copied; the names are the ones the table's Shown sets use.
    const std::pair<const char*, const Placed*> parts[] = {
        {"size", &l.SizeButton}, {"keypad", &l.Keypad},         {"bevel", &l.Bevel},
        {"memory", &l.MemoryRow}, {"conversion", &l.Conversion}, {"cb1", &l.UpperUnits},
        {"cb2", &l.LowerUnits},  {"science", &l.Science},       {"statistics", &l.Statistics},
        {"cells", &l.Cells}};
    for (const auto& [name, part] : parts)
        if (part->Shown) shown.insert(name);
    EXPECT_TRUE(l.Indicator.Shown);  // the indicator row shows in every view
    return shown;
}

// One row: the road, then what its last view must look like. KeypadLeft is 166 while the
// conversion panel is open and 0 otherwise, and most other left edges are worked out from it.
struct ViewCase {
    const char* Keys;
    Size Window;
    int KeypadLeft;
    int IndicatorWidth;
    int BevelWidth;
    bool Sizing;
    std::set<std::string> Shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ViewCase. A failing row is then reported by its keys.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << '"' << c.Keys << '"'; }

class Views : public ::testing::TestWithParam<ViewCase> {};

// Uses only EXPECT checks, so one run reports every wrong value of a row. With the keypad at 166
// the memory row must be at 168 and the side panels at 410.
TEST_P(Views, SizesPlacesAndShownPanels) {
    const ViewCase& c = GetParam();
    const ViewState s = Road(c.Keys);
    const ViewLayout l = LayoutOf(s);
    EXPECT_EQ(l.Window, c.Window);
    EXPECT_EQ(l.Keypad.Place.X, c.KeypadLeft);
    EXPECT_EQ(l.Indicator.Place.X, c.KeypadLeft);
    // The memory row and its line lie two pixels right of the keypad in the conversion view.
    EXPECT_EQ(l.MemoryRow.Place.X, c.KeypadLeft ? c.KeypadLeft + 2 : 0);
    EXPECT_EQ(l.Bevel.Place.X, l.MemoryRow.Place.X);
    EXPECT_EQ(l.Science.Place.X, c.KeypadLeft + 244);
    EXPECT_EQ(l.Statistics.Place.X, c.KeypadLeft + 244);
    EXPECT_EQ(l.Cells.Place.X, c.KeypadLeft + 244);
    // The conversion view adds 167 pixels of width (248 to 415) but shifts the window by 168, so
    // its right edge ends one pixel further left.
    EXPECT_EQ(l.WindowShiftX, s.Conversion ? -168 : 0);
    // A value apart from Indicator.Place.Width: after F5 F6 it is 240, while the place is 241
    // wide.
    EXPECT_EQ(l.IndicatorWidth, c.IndicatorWidth);
    EXPECT_EQ(l.Bevel.Place.Width, c.BevelWidth);
    // Depends on the road and not just on the visible panels: F5 and F5 F6 F6 show the same panels
    // in the same window size, but only the second allows sizing.
    EXPECT_EQ(SizingEnabled(s), c.Sizing);
    EXPECT_EQ(ShownOf(l), c.Shown);
}

using S = std::set<std::string>;
// The plain unfolded view, which many roads must come back to.
const S Basic{"size", "keypad"};
const S Side{"keypad", "bevel", "memory", "cells"};

// Many rows check that the road matters, not just the last key. F5 F5 leaves an indicator width of
// 210, where F5 F5 F6 F6 leaves 209. F4 changes nothing while sizing is off, as in F6 F4, but
// folds the window after F5 F6 F6. The memory row accounts for 31 pixels of height, 218 against
// 249, and a side view opens it too.
INSTANTIATE_TEST_SUITE_P(
    Table, Views,
    ::testing::Values(
        ViewCase{"", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"F4", {248, 75}, 0, 209, 237, true, {"size"}},
        ViewCase{"F4 F4", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"F6", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}},
        ViewCase{"F6 F4", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}},
        ViewCase{"F5", {415, 218}, 166, 240, 237, false, {"keypad", "conversion", "cb1", "cb2"}},
        ViewCase{"F5 F4", {415, 218}, 166, 240, 237, false, {"keypad", "conversion", "cb1", "cb2"}},
        ViewCase{"F5 F6 F6", {415, 218}, 166, 240, 237, true, {"keypad", "conversion", "cb1", "cb2"}},
        // Folded in the conversion view: the title and the category list's top stay in sight.
        ViewCase{"F5 F6 F6 F4", {415, 75}, 166, 240, 237, true, {"conversion"}},
        ViewCase{"F4 F6", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}},
        ViewCase{"F5 F6", {643, 249}, 166, 240, 463, false,
                 {"keypad", "bevel", "memory", "conversion", "cb1", "cb2", "science", "cells"}},
        ViewCase{"F5 F6 F5", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}},
        ViewCase{"F5 F6 F5 F6", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"F5 F5", {248, 218}, 0, 210, 237, true, Basic},
        ViewCase{"F5 F5 F6 F6", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"F6 F7", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "statistics", "cells"}},
        ViewCase{"F7 F7 F6", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}},
        // The memory row: opened by the memory keys, kept folded, asked again when unfolding.
        ViewCase{"M+", {248, 249}, 0, 209, 237, true, {"size", "keypad", "bevel", "memory"}},
        ViewCase{"M+ F4", {248, 75}, 0, 209, 237, true, {"size"}},
        ViewCase{"M+ F4 F4", {248, 249}, 0, 209, 237, true, {"size", "keypad", "bevel", "memory"}},
        ViewCase{"M+ F4 MC F4", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"M+ MC", {248, 218}, 0, 209, 237, true, Basic},
        // Closing a side view drops the row whether the memory is in use or not.
        ViewCase{"M+ F6 F6", {248, 218}, 0, 209, 237, true, Basic},
        ViewCase{"F6 MC", {476, 218}, 0, 240, 463, false, {"keypad", "science"}},
        ViewCase{"M+ F4 F6", {476, 249}, 0, 240, 463, false, {"keypad", "bevel", "memory", "science", "cells"}}));

// Checks whole rectangles with the conversion and science panels open. The size button and the
// statistics panel are hidden in this view, yet their places are still laid out and tested.
TEST(Views, PanelsKeepTheirDesignedPlaces) {
    const ViewLayout l = LayoutOf(Road("F5 F6"));
    EXPECT_EQ(l.Indicator.Place, (Rect{166, 0, 241, 29}));
    EXPECT_EQ(l.SizeButton.Place, (Rect{212, 2, 26, 24}));
    EXPECT_EQ(l.Keypad.Place, (Rect{166, 30, 241, 141}));
    EXPECT_EQ(l.Bevel.Place, (Rect{168, 174, 463, 2}));
    EXPECT_EQ(l.MemoryRow.Place, (Rect{168, 179, 237, 23}));
    EXPECT_EQ(l.Conversion.Place, (Rect{0, 2, 163, 168}));
    EXPECT_EQ(l.UpperUnits.Place, (Rect{4, 64, 155, 21}));
    EXPECT_EQ(l.LowerUnits.Place, (Rect{4, 143, 155, 21}));
    EXPECT_EQ(l.Science.Place, (Rect{410, 0, 225, 173}));
    EXPECT_EQ(l.Statistics.Place, (Rect{410, 2, 225, 170}));
    EXPECT_EQ(l.Cells.Place, (Rect{410, 179, 223, 23}));
}

// Where the window is after each key of a road, starting at a place on a desktop.
Point Walk(const std::string& keys, Point start, const Rect& desk, PlacementMemory& memory,
           std::vector<Point>* steps = nullptr) {
    // Feeds Road one key at a time, because the window has to be placed after each view change and
    // not just after the last.
    std::istringstream in(keys);
    ViewState s;
    Point at = start;
    for (std::string k; in >> k;) {
        const ViewState before = s;
        s = Road(k, s);
        // Takes the shifts of the old and the new view, so opening the conversion moves by -168
        // and closing it by +168. The memory is passed through all steps, which lets a later step
        // undo a push from the desktop's edge.
        at = PlaceAfterViewChange(at, LayoutOf(before).WindowShiftX, LayoutOf(s).WindowShiftX, LayoutOf(s).Window,
                                  desk, memory);
        if (steps) steps->push_back(at);
    }
    return at;
}

// Steps holds one expected place per key, the starting place not included.
struct PlaceCase {
    const char* Name;
    const char* Keys;
    Rect Desk;
    Point Start;
    std::vector<Point> Steps;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, EveryStepStaysOnTheDesktopAndCyclesComeBack) {
    const PlaceCase& c = GetParam();
    // Fresh for each row, so no push is carried from one row to the next.
    PlacementMemory memory;
    std::vector<Point> steps;
    Walk(c.Keys, c.Start, c.Desk, memory, &steps);
    EXPECT_EQ(steps, c.Steps);
}

// Places are the window's top left corner, so a 248 pixel wide window can start at 776 at most.
const Rect Desk{0, 0, 1024, 768};
const Rect RightScreen{1280, 24, 800, 576};  // a second screen beside the first, a panel on top

// In the row pushed from both sides, F5 moves 700 to 532. F6 then needs 643 pixels, so the window
// goes to 1024 - 643 = 381. Closing the conversion gives 548, the furthest right that 476 pixels
// allow, and closing the side view returns to 700.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        PlaceCase{"conversion opens leftwards and closes back", "F5 F5", Desk, {400, 300}, {{232, 300}, {400, 300}}},
        PlaceCase{"closing the conversion under a side view moves back too", "F5 F6 F5 F6", Desk, {400, 300},
                  {{232, 300}, {232, 300}, {400, 300}, {400, 300}}},
        PlaceCase{"the cycle the other way round", "F6 F5 F6 F5", Desk, {400, 300},
                  {{400, 300}, {232, 300}, {232, 300}, {400, 300}}},
        PlaceCase{"near the left edge the conversion panel stays on the desktop", "F5 F5", Desk, {50, 300},
                  {{0, 300}, {50, 300}}},
        PlaceCase{"near the right edge a side view pushes left, and back", "F6 F6", Desk, {700, 300},
                  {{548, 300}, {700, 300}}},
        PlaceCase{"pushed from both sides, back to the start", "F5 F6 F5 F6", Desk, {700, 300},
                  {{532, 300}, {381, 300}, {548, 300}, {700, 300}}},
        PlaceCase{"the memory row near the bottom edge", "M+ MC", Desk, {400, 540}, {{400, 519}, {400, 540}}},
        PlaceCase{"folding and unfolding near the bottom", "M+ F4 F4", Desk, {400, 519},
                  {{400, 519}, {400, 519}, {400, 519}}},
        PlaceCase{"a screen to the right, its own left edge", "F5 F5", RightScreen, {1300, 100},
                  {{1280, 100}, {1300, 100}}},
        PlaceCase{"a window wider than the screen keeps its left on it", "F5 F6", {0, 0, 600, 480}, {100, 100},
                  {{0, 100}, {0, 100}}}));

// F5 would move 50 to -118, so the window is held at 0. From the dragged place 100 the result is
// 100 + 168 = 268, with nothing of the earlier push added.
TEST(Placement, AWindowTheUserMovedIsNotPushedBack) {
    PlacementMemory memory;
    Point at = Walk("F5", {50, 300}, Desk, memory);
    EXPECT_EQ(at, (Point{0, 300}));
    // The user drags it; closing then moves it back by the conversion shift alone.
    at = PlaceAfterViewChange({100, 100}, -168, 0, {248, 218}, Desk, memory);
    EXPECT_EQ(at, (Point{268, 100}));
}

// Each axis is handled by itself: 900 becomes 1024 - 248 = 776 and 700 becomes 768 - 218 = 550. A
// window larger than the desktop keeps its top left corner in view.
TEST(Placement, KeepOnDesktopMovesTheLeastNeeded) {
    EXPECT_EQ(KeepOnDesktop({10, 10}, {248, 218}, Desk), (Point{10, 10}));
    EXPECT_EQ(KeepOnDesktop({-30, 10}, {248, 218}, Desk), (Point{0, 10}));
    EXPECT_EQ(KeepOnDesktop({900, 700}, {248, 218}, Desk), (Point{776, 550}));
    EXPECT_EQ(KeepOnDesktop({-5, -5}, {2000, 2000}, Desk), (Point{0, 0}));
    EXPECT_EQ(KeepOnDesktop({0, 0}, {248, 218}, RightScreen), (Point{1280, 24}));
}

TEST(Placement, BesideTheOwnerOnTheDesktop) {
    struct Case {
        const char* Name;
        Rect Owner;
        Rect Desk;
        Point Expected;
    };
    const Size tape{262, 346};
    for (const Case& c : {
             Case{"room on the right", {400, 300, 248, 218}, Desk, {652, 300}},
             Case{"at the right edge it goes on the left", {776, 300, 248, 218}, Desk, {510, 300}},
             Case{"no room on either side: on the desktop, over the owner", {100, 300, 800, 218}, Desk, {762, 300}},
             Case{"no room on either side: below it", {100, 100, 800, 218}, Desk, {100, 322}},
             Case{"no room at the sides nor below: above it", {100, 420, 800, 218}, Desk, {100, 70}},
             Case{"near the bottom it rises", {400, 600, 248, 218}, Desk, {652, 422}},
             Case{"a screen to the right, its own edges", {1800, 100, 248, 218}, RightScreen, {1534, 100}},
         })
        EXPECT_EQ(PlaceBeside(c.Owner, tape, 4, c.Desk), c.Expected) << c.Name;
}

// Each key lies inside its panel, clear of the others and of the statistics list; the panel is no
// larger than its last cell and margins need.
TEST(KeyGrid, KeysLieInsideTheirPanelApart) {
    const auto inside = [](const Rect& r, Size s) {
        return r.X >= 0 && r.Y >= 0 && r.X + r.Width <= s.Width && r.Y + r.Height <= s.Height;
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    };
    const Rect keypad = LayoutOf({}).Keypad.Place;
    for (const KeyPanel panel : {KeyPanel::Keypad, KeyPanel::Scientific, KeyPanel::Statistics, KeyPanel::MemoryStrip}) {
        const Size size = panel == KeyPanel::Keypad ? Size{keypad.Width, keypad.Height} : PanelSize(panel);
        std::vector<Rect> places;
        int right = 0, bottom = 0;
        for (const KeyRow& row : KeyRows()) {
            if (row.Panel != panel) continue;
            const Rect r = KeyPlace(panel, row.Cell);
            EXPECT_GT(r.Width * r.Height, 0) << row.Name;
            EXPECT_TRUE(inside(r, size)) << row.Name;
            for (const Rect& other : places) EXPECT_FALSE(overlap(r, other)) << row.Name;
            if (panel == KeyPanel::Statistics) {
                EXPECT_FALSE(overlap(r, StatisticsListPlace())) << row.Name;
            }
            places.push_back(r);
            right = std::max(right, r.X + r.Width);
            bottom = std::max(bottom, r.Y + r.Height);
        }
        ASSERT_FALSE(places.empty());
        EXPECT_LE(size.Height - bottom, 3);
        if (panel != KeyPanel::Statistics) {
            EXPECT_LE(size.Width - right, 4);  // the list fills the rest
        }
    }
    EXPECT_TRUE(inside(StatisticsListPlace(), PanelSize(KeyPanel::Statistics)));
}

// A grid with rows the key rows do not have yet: each side view grows by the rows, the line, the
// memory row and the cells move down under the taller panel, no two parts overlap, and the other
// views keep their sizes and places.
TEST(KeyGrid, MoreRowsMakeTheSideViewsTaller) {
    struct Case {
        const char* Name;
        int ScienceRows, StatisticsRows;  // rows added
        int Growth;
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
    };
    const auto grown = [](KeyPanel panel, int rows) {
        GridShape g = ShapeOf(panel);
        g.Rows += rows;
        const Size size = PanelSize(panel, g);
        // The new bottom row's keys lie inside the grown panel, as the margins ask.
        const Rect last = KeyPlace(panel, {static_cast<std::int8_t>(g.Rows - 1), 0});
        EXPECT_EQ(size.Height - (last.Y + last.Height), 3);
        return size;
    };
    for (const Case& c : {
             Case{"a row of scientific keys", 1, 0, 23},
             Case{"two rows of scientific keys", 2, 0, 46},
             // The statistics panel starts two pixels lower but ends a pixel above the other.
             Case{"a row of statistics keys", 0, 1, 22},
             Case{"a row on both", 1, 1, 23},
         }) {
        const CellPanels panels{grown(KeyPanel::Scientific, c.ScienceRows),
                                grown(KeyPanel::Statistics, c.StatisticsRows), PanelSize(KeyPanel::MemoryStrip)};
        for (const char* keys : {"", "M+", "F4", "F5", "M+ F5", "F6", "F7", "F6 MC", "F5 F6", "F5 F7", "F6 F7",
                                 "M+ F6 F6"}) {
            SCOPED_TRACE(std::string(c.Name) + ", road \"" + keys + '"');
            const ViewState s = Road(keys);
            const bool side = s.SideView != Side::None;
            const int drop = side ? c.Growth : 0;
            const ViewLayout was = LayoutOf(s), now = LayoutOf(s, panels);
            EXPECT_EQ(now.Window, (Size{was.Window.Width, was.Window.Height + drop}));
            EXPECT_EQ(ShownOf(now), ShownOf(was));
            const auto moved = [](Placed p, int dy) {
                p.Place.Y += dy;
                return p.Place;
            };
            EXPECT_EQ(now.Bevel.Place, moved(was.Bevel, drop));
            EXPECT_EQ(now.MemoryRow.Place, moved(was.MemoryRow, drop));
            EXPECT_EQ(now.Cells.Place, moved(was.Cells, drop));
            EXPECT_EQ(now.Keypad.Place, was.Keypad.Place);
            EXPECT_EQ(now.Science.Place.Height, was.Science.Place.Height + 23 * c.ScienceRows);
            EXPECT_EQ(now.Statistics.Place.Height, was.Statistics.Place.Height + 23 * c.StatisticsRows);

            const std::pair<const char*, const Placed*> parts[] = {
                {"indicator", &now.Indicator}, {"keypad", &now.Keypad},         {"bevel", &now.Bevel},
                {"memory", &now.MemoryRow},    {"conversion", &now.Conversion}, {"science", &now.Science},
                {"statistics", &now.Statistics}, {"cells", &now.Cells}};
            const Size client{now.Window.Width - DesignFrame.Width, now.Window.Height - DesignFrame.Height};
            for (const auto& [name, part] : parts) {
                if (!part->Shown) continue;
                const Rect& r = part->Place;
                // With the memory row open the window holds every part whole.
                if (s.MemoryRow) {
                    EXPECT_LE(r.X + r.Width, client.Width) << name;
                    EXPECT_LE(r.Y + r.Height, client.Height) << name;
                }
                for (const auto& [otherName, other] : parts)
                    if (part != other && other->Shown) {
                        EXPECT_FALSE(overlap(r, other->Place)) << name << " over " << otherName;
                    }
            }
        }
    }
}

}  // namespace
}  // namespace calvorex::view

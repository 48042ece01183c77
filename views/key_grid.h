// SPDX-License-Identifier: GPL-3.0-or-later
// The panels laid out by key cells: where a cell's key goes inside its panel and how large the
// panel is, both from the cells of the key rows. A new key given a new cell widens or lengthens
// its panel, and the window's sizes follow.
#pragma once
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "key_table.h"
#include "view_layout.h"

namespace calvorex::view {

// Rows and columns a panel's cells span.
struct GridShape {
    int Rows = 0, Columns = 0;
};

constexpr GridShape ShapeOf(KeyPanel panel) {
    GridShape g;
    for (const KeyRow& r : KeyRows()) {
        if (r.Panel != panel || !r.Cell.Placed()) continue;
        g.Rows = std::max(g.Rows, r.Cell.Row + r.Cell.Rows);
        g.Columns = std::max(g.Columns, r.Cell.Column + r.Cell.Columns);
    }
    return g;
}

namespace grid {

// The keypad: rows of 28; two columns of 47 for the clearing, memory and one-number keys, then
// past a gap four columns of 34 for the digits and the operators.
constexpr int kKeypadRowHeight = 28;
constexpr int kKeypadColumnLefts[] = {1, 48, 102, 136, 170, 204};
constexpr int kKeypadColumnWidths[] = {47, 47, 34, 34, 34, 34};
static_assert(ShapeOf(KeyPanel::Keypad).Columns <= static_cast<int>(std::size(kKeypadColumnLefts)),
              "every keypad column needs a place");

// The scientific panel: the angle units in a framed bar on top (row 0), the function keys
// below it, 44 by 23 each.
constexpr int kFunctionWidth = 44, kFunctionHeight = 23, kFunctionsTop = 32, kFunctionsLeft = 1;
constexpr Rect kUnitBarFrame{2, 2, 219, 25};
// The design spaces the four unit buttons by hand: the last is narrower, to stay in the frame.
constexpr Rect kUnitPlaces[] = {{6, 6, 54, 17}, {60, 6, 54, 17}, {114, 6, 54, 17}, {170, 6, 50, 17}};

constexpr int CellsInRow(KeyPanel panel, int row) {
    int n = 0;
    for (const KeyRow& r : KeyRows()) n += r.Panel == panel && r.Cell.Row == row;
    return n;
}
static_assert(CellsInRow(KeyPanel::Scientific, 0) <= static_cast<int>(std::size(kUnitPlaces)),
              "every angle unit needs a place on the unit bar");

// The statistics panel: one column of keys, the entry key on top a little apart, and the list
// beside them.
constexpr int kStatisticWidth = 34, kStatisticHeight = 23, kStatisticsGap = 4, kListLeft = 38, kListWidth = 183;

// The memory strip: the cells side by side.
constexpr int kCellSide = 22;

constexpr int kBottomMargin = 3;

}  // namespace grid

// A key's place inside its panel. Only the keypad's keys span more than one cell.
constexpr Rect KeyPlace(KeyPanel panel, KeyCell cell) {
    using namespace grid;
    const int row = cell.Row, col = cell.Column;
    switch (panel) {
        case KeyPanel::Keypad: {
            const int last = col + cell.Columns - 1;
            return {kKeypadColumnLefts[col], row * kKeypadRowHeight,
                    kKeypadColumnLefts[last] + kKeypadColumnWidths[last] - kKeypadColumnLefts[col],
                    cell.Rows * kKeypadRowHeight};
        }
        case KeyPanel::Scientific:
            if (row == 0) return kUnitPlaces[col];
            return {kFunctionsLeft + col * kFunctionWidth, kFunctionsTop + (row - 1) * kFunctionHeight, kFunctionWidth,
                    kFunctionHeight};
        case KeyPanel::Statistics:
            return {0, 2 + row * kStatisticHeight + (row > 0 ? kStatisticsGap : 0), kStatisticWidth, kStatisticHeight};
        case KeyPanel::MemoryStrip: return {col * kCellSide, 0, kCellSide, kCellSide};
    }
    return {};
}

// A panel's size for a grid of the given shape: its cells and the margins around them.
constexpr Size PanelSize(KeyPanel panel, GridShape g) {
    using namespace grid;
    switch (panel) {
        case KeyPanel::Scientific: {
            const Rect last = KeyPlace(panel, {static_cast<std::int8_t>(g.Rows - 1), static_cast<std::int8_t>(g.Columns - 1)});
            return {last.X + last.Width + 4, last.Y + last.Height + kBottomMargin};
        }
        case KeyPanel::Statistics: {
            const Rect last = KeyPlace(panel, {static_cast<std::int8_t>(g.Rows - 1), 0});
            return {kListLeft + kListWidth + 4, last.Y + last.Height + kBottomMargin};
        }
        case KeyPanel::MemoryStrip: return {g.Columns * kCellSide + kBottomMargin, kCellSide + 1};
        case KeyPanel::Keypad: break;
    }
    return {};
}

// A panel's size for the cells of the key rows.
constexpr Size PanelSize(KeyPanel panel) { return PanelSize(panel, ShapeOf(panel)); }

constexpr CellPanels PanelsOfKeyRows() {
    return {PanelSize(KeyPanel::Scientific), PanelSize(KeyPanel::Statistics), PanelSize(KeyPanel::MemoryStrip)};
}

// A panel's keys row by row from their cells, as the panel reads: the order their controls are
// made in, so that the focus and a screen reader go through them that way.
inline std::vector<const KeyRow*> KeysInReadingOrder(KeyPanel panel) {
    std::vector<const KeyRow*> rows;
    for (const KeyRow& row : KeyRows())
        if (row.Panel == panel) rows.push_back(&row);
    std::ranges::stable_sort(rows, {}, [](const KeyRow* r) { return std::pair(r->Cell.Row, r->Cell.Column); });
    return rows;
}

// mmStat beside the statistics keys, as tall as they are.
constexpr Rect StatisticsListPlace() {
    const Size s = PanelSize(KeyPanel::Statistics);
    return {grid::kListLeft, 2, grid::kListWidth, s.Height - 2 - grid::kBottomMargin};
}

}  // namespace calvorex::view

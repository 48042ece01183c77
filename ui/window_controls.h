// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and menu items by their design names: built by TCalculator, read by
// its parts, by the tests and by the screen-reader support.
#pragma once
#include "keypad.h"

class QAction;
class QFrame;
class QLabel;
class QSystemTrayIcon;
class QWidget;

namespace calvorex {

class ConversionPanel;
class MemoryIndicator;
class MemoryStrip;
class ScientificPanel;
class StatisticsPanel;
class TButtonPanel;
class TErrorHintWindow;
class UnitList;

struct WindowControls {
    QWidget* content = nullptr;              // the client area below the menu bar
    QWidget* pnInd = nullptr;                // the indicator row: pnOut and pnSize
    QLabel* pnOut = nullptr;                 // the indicator
    QLabel* pnSSS = nullptr;                 // the operation sign, at the indicator's left end
    TButtonPanel* pnSize = nullptr;          // compact / full size, at the indicator's right end
    QWidget* pnSimple = nullptr;             // the keypad
    KeypadKeys Keys{};                       // the keypad's keys, by Key
    QFrame* Bevel2 = nullptr;                // the rule above the memory indicator
    MemoryIndicator* pnMHist = nullptr;      // the memory indicator: Panel15 "M1=" and the value
    MemoryStrip* pnMemory = nullptr;         // the ten memory-cell keys
    ConversionPanel* pnConvert = nullptr;    // built with cb1 and cb2 when the view first opens
    UnitList* cb1 = nullptr;                 // the upper unit
    UnitList* cb2 = nullptr;                 // the lower unit
    ScientificPanel* pnScience = nullptr;    // the scientific panel, built when a side view first opens
    StatisticsPanel* pnStatist = nullptr;    // the statistics panel, built with it
    TErrorHintWindow* ErrorHint = nullptr;   // the red hint under the indicator
    QSystemTrayIcon* RxTrayIcon1 = nullptr;  // the notification-area icon, once the desktop has one

    QAction *miEdit = nullptr, *miUndo = nullptr, *miRedo = nullptr;
    QAction *miCopy = nullptr, *miPaste = nullptr, *miPrefer = nullptr;
    QAction *miView = nullptr, *miConvert = nullptr, *miScience = nullptr, *miStatist = nullptr;
    QAction *miMax = nullptr, *miMin = nullptr, *miTape = nullptr;
    QAction *miHelp = nullptr, *miContens = nullptr, *miPage = nullptr, *miAbout = nullptr;

    QWidget* Vibor() const;     // cbVibor, once the conversion panel is built
    QWidget* StatList() const;  // mmStat, once the side panels are built
};

}  // namespace calvorex

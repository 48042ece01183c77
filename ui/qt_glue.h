// SPDX-License-Identifier: GPL-3.0-or-later
// What every window class needs between the plain C++ layers and Qt: texts, colours, the
// designed frame sizes and the designed fonts.
#pragma once
#include <cstdint>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>

#include "texts.h"

class QComboBox;
class QWidget;

namespace calvorex {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A path as the file writer takes it: UTF-8 on Windows, the file system's bytes elsewhere.
std::string FileName(const QString& path);

// A text of the tables in lang.
inline QString Tr(TextId id, Lang lang) { return Q(Text(id, lang)); }

// A hover hint with the keyboard way to its control after it: "  Sine (Alt+S)".
inline QString WithShortcut(const QString& hint, const QString& shortcut) {
    return shortcut.isEmpty() ? hint : hint + " (" + shortcut + ")";
}

// Colours are 0x00BBGGRR, as the settings keep them.
inline QColor ToQColor(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline std::uint32_t FromQColor(const QColor& c) {
    return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

// The designed sizes are outer sizes; the borders and title bar of the designed platform took
// this much of them (the main window's, menu bar included, is view::DesignFrame).
inline constexpr QSize DialogFrame{7, 27};

enum class FontFace { SansSerif, TimesNewRoman, Arial };

// pixelSize is in logical pixels; Qt scales it on dense screens.
QFont DesignFont(FontFace face, int pixelSize, bool bold = false, bool italic = false);

// A font named by the user (the settings' font name) with installed fall-backs for the
// designed names.
QFont NamedFont(const QString& name);

// The dialogs were laid out for an 11-pixel sans serif; larger desktop fonts would not fit them.
void UseDialogFont(QWidget* dialog);

// The light surfaces the windows were designed on: their fixed text colours (navy titles, red and
// blue key captions) are readable only there, so the windows keep them under any desktop colour
// scheme. The indicator's colours are the user's preferences and are set apart.
QPalette DesignPalette();
void UseDesignPalette(QWidget* window);
// A drop-down's open list is a window of its own, and a style that draws it as a menu fills every
// colour the list does not set itself from the desktop's menu colours.
void UseDesignPaletteInPopup(QComboBox* list);

// Sets a palette the design chose for w (a window's surfaces, a key's caption colour, the
// indicator's colours) and keeps it with w: a theme that changes the desktop's palette, style or
// font while the program runs may replace the palettes widgets were given, and the keeper puts
// every kept one back (KeepDesignedPalettes).
void SetDesignedPalette(QWidget* w, const QPalette& palette);
// The hover hints' palette, kept the same way.
void SetDesignedHintPalette(const QPalette& palette);
// Answers every palette, style, font or theme change of the running application by putting the
// kept palettes back once the change is done. Once per application; later calls do nothing.
void KeepDesignedPalettes();

// Whether the window should go through XWayland: a Wayland session that has it (WAYLAND_DISPLAY
// and DISPLAY set), and neither QT_QPA_PLATFORM nor a -platform argument choosing for the user.
bool PreferXWayland(int argc, const char* const* argv);

// Whether the program runs on a Wayland compositor itself rather than through XWayland: there
// no window can keep itself on top or place itself.
bool NativeWayland();

// The style's focus frame inside a control that draws itself, so the keyboard's place shows.
void DrawFocusFrame(QWidget& control);

}  // namespace calvorex

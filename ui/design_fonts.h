// The fonts the window was designed with, mapped onto fonts a Linux desktop has.
#pragma once
#include <QFont>
#include <QString>

namespace calvorex {

enum class FontFace { SansSerif, TimesNewRoman, Arial };

// pixelSize is in logical pixels; Qt scales it on dense screens.
QFont DesignFont(FontFace face, int pixelSize, bool bold = false, bool italic = false);

// A font named by the user (the settings' font name) with installed fall-backs for the
// designed names.
QFont NamedFont(const QString& name);

}  // namespace calvorex

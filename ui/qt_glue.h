// Conversions between the plain C++ layers and Qt, used by every window class.
#pragma once
#include <QString>
#include <string_view>

#include "texts.h"

namespace calvorex {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A text of the tables in lang.
inline QString Tr(TextId id, Lang lang) { return Q(Text(id, lang)); }

}  // namespace calvorex

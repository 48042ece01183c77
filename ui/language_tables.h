// Every user-visible text of Calvorex in Russian and English. Plain C++ so the console front
// end shares it with the window.
#pragma once
#include <string_view>

#include "messages.h"

namespace calvorex {

enum class Lang { English, Russian };

// Exactly "Russian" is Russian; every other name is English.
Lang LangFromName(std::string_view name);

std::string_view MessageText(Msg m, Lang lang);

}  // namespace calvorex

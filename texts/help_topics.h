// SPDX-License-Identifier: GPL-3.0-or-later
// Which help page a help file name and a context stand for. Plain C++, beside the texts because
// the file names follow the language.
#pragma once
#include <string_view>

#include "texts.h"

namespace calvorex {

// The help menu's file: chosen by the language alone.
std::string_view ContentsHelpFile(Lang lang);

// Help contexts: the main window, the tape, the preferences dialog, and the dialog's Help button.
enum HelpContext : int { HelpMainWindow = 30, HelpTape = 40, HelpPreferences = 80, HelpPrefButton = 1 };

// Which language's pages an application help file name stands for: the Russian names end
// in "R.hlp"; every other name is English.
Lang HelpFileLang(std::string_view helpFile);

// A help page inside the language folder, with the anchor of a context's section.
struct HelpTopic {
    std::string_view Page;
    std::string_view Anchor;  // empty: the top of the page
};
// Context 0 (no context) and unknown contexts give the contents page.
HelpTopic HelpTopicFor(int context);

// Folder of a language's pages under the help folder: "en" or "ru".
std::string_view HelpLangFolder(Lang lang);

}  // namespace calvorex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_topics.h"

namespace calvorex {

std::string_view ContentsHelpFile(Lang lang) { return Text(TextId::WindowHelpFile, lang); }

// The match is case-sensitive: "KXHelpR.hlp" gives Russian, "KXHelp.hlp" English.
Lang HelpFileLang(std::string_view helpFile) { return helpFile.ends_with("R.hlp") ? Lang::Russian : Lang::English; }

HelpTopic HelpTopicFor(int context) {
    switch (context) {
        case HelpMainWindow: return {"window.html", ""};
        case HelpTape: return {"tape.html", ""};
        case HelpPreferences: return {"preferences.html", ""};
        case HelpPrefButton: return {"preferences.html", "buttons"};
        default: return {"index.html", ""};
    }
}

std::string_view HelpLangFolder(Lang lang) { return lang == Lang::Russian ? "ru" : "en"; }

}  // namespace calvorex

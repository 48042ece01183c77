// Every user-visible text of Calvorex in Russian and English. Plain C++ so the console front
// end shares it with the window.
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "messages.h"

namespace calvorex {

enum class Lang { English, Russian };

// Exactly "Russian" is Russian; every other name is English.
Lang LangFromName(std::string_view name);

std::string_view MessageText(Msg m, Lang lang);

// The nine messages the main window's language routine sets, in the order it sets them.
inline constexpr std::array<Msg, 9> LanguageMessages = {
    Msg::DivZero,        Msg::NegRoot,     Msg::TempCelsius, Msg::TempKelvin, Msg::TempFahrenheit,
    Msg::TempReaumur,    Msg::TempRankine, Msg::NotAboveOne, Msg::NotZero,
};

// A text for the control with this object name.
struct NamedText {
    std::string_view Control;
    std::string_view Text;
};

// What SetLang puts on the main window; the members are in the order it assigns them
// (help file, messages from LanguageMessages, menus, titles, category names, hints).
// The category names come from the conversion catalogue, which owns them.
struct MainWindowTexts {
    std::string_view HelpFile;
    std::span<const NamedText> Menus;   // the twelve menu captions; "&" marks the access key
    std::string_view Title;             // window title and application title
    std::string_view ConvTitle;         // rl1
    std::span<const NamedText> Hints;   // cb2 repeats cb1; pnM1..pnM10 share one text
};
const MainWindowTexts& MainTexts(Lang lang);

// What SetLangPref puts on the preferences dialog, in its order.
struct PrefDialogTexts {
    std::string_view Title;
    std::span<const NamedText> Captions;
    std::span<const NamedText> Hints;
    std::string_view HelpFile;
};
const PrefDialogTexts& PrefTexts(Lang lang);

// The About box: its title and the four credit lines, set at each showing.
struct AboutBoxTexts {
    std::string_view Title;
    std::array<std::string_view, 4> Credits;
};
const AboutBoxTexts& AboutTexts(Lang lang);

// The spoken name of the preferences dialog's colour swatch at index, in the order of the
// sixteen standard colours; empty past them.
std::string_view ColourName(std::size_t index, Lang lang);

// Texts no language routine touches: the same in both languages.
namespace fixed_text {
inline constexpr std::string_view AppTitle = "Calvorex";  // until the language is first applied
inline constexpr std::string_view Max = "Max";
inline constexpr std::string_view Min = "Min";
inline constexpr std::string_view TrayHint = "Кальворекс";
inline constexpr std::string_view Ok = "OK";
inline constexpr std::string_view Russian = "Russian";
inline constexpr std::string_view English = "English";
inline constexpr std::string_view Bold = "B";
inline constexpr std::string_view Italic = "I";
inline constexpr std::string_view PreviewSignHint = "Знак текущей операции";
inline constexpr std::string_view PreviewGrouped = "123 456 789.0123";
inline constexpr std::string_view PreviewPlain = "123456789.0123";
inline constexpr std::string_view AboutDesignTitle = "О Кальворексе";
inline constexpr std::string_view Version = "2.00";
inline constexpr std::string_view StartHelpFile = "KVHelp.hlp";  // before any language is applied
}  // namespace fixed_text

// The help menu's file: chosen by the language alone.
std::string_view ContentsHelpFile(Lang lang);

// Help contexts: the main window, the preferences dialog, and the dialog's Help button.
enum HelpContext : int { HelpMainWindow = 30, HelpPreferences = 80, HelpPrefButton = 1 };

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

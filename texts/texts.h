// SPDX-License-Identifier: GPL-3.0-or-later
// Every user-visible text of Calvorex in English and Russian, one row per text, looked up by id.
// Plain C++: the console program shares it with the window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messages.h"

namespace calvorex {

enum class Lang { English, Russian };

// The store's names of the two languages; exactly "Russian" is Russian, every other name English.
inline constexpr std::string_view RussianName = "Russian";
inline constexpr std::string_view EnglishName = "English";
Lang LangFromName(std::string_view name);
std::string_view NameOfLang(Lang lang);

// Texts without a language of their own (keyboard keys, "OK", "Max", the version) have one row
// holding the same text for both.
enum class TextId : std::uint16_t {
    None,  // no text: the empty string in both languages

    // Messages of the error hint.
    MsgDivZero, MsgNegRoot, MsgTempCelsius, MsgTempKelvin, MsgTempFahrenheit, MsgTempReaumur, MsgTempRankine,
    MsgNotAboveOne, MsgNotZero, MsgFloatOverflow,
    MsgInvalidOperation,  // a key its fault guard abandoned
    MsgListLineNotNumber,  // "%1" stands for the line's number
    MsgListEmpty, MsgNoNumberPasted,
    ConsoleRepeated,  // after a message repeated by consecutive keys; "%1" stands for the count

    // The main window.
    WindowTitle,     // the window's and the application's title
    WindowHelpFile,  // the application help file the language names
    StartHelpFile,   // the help file before any language is applied
    TrayHint,
    ConversionTitle,  // rl1
    MenuEdit, MenuUndo, MenuRedo, MenuCopy, MenuPaste, MenuPrefer, MenuView, MenuConvert, MenuScience, MenuStatist, MenuMax, MenuMin,
    MenuHelp, MenuContents, MenuHomePage, MenuAbout,

    // The tape: its menu item, its window and the window's context menu.
    MenuTape, TapeTitle, TapeCopy, TapeCopyAll, TapeSaveAs, TapeClear, TapeKeep, TapeSaveFailed,

    // Hover hints of the window's controls.
    HintIndicator, HintOperationSign, HintSize, HintCategories, HintUnits, HintMemoryIndicator, HintStatList,
    // Keys, by Key: the keypad's are its keyboard keys, the same in both languages.
    HintC, HintCE, HintSign, HintDiv, HintMul, HintMinus, HintMC, HintBack, HintD7, HintD8, HintD9, HintPlus,
    HintMR, HintPercent, HintD4, HintD5, HintD6, HintMMinus, HintInv, HintD1, HintD2, HintD3, HintEq, HintMPlus,
    HintSqrt, HintD0, HintSep,
    HintMemoryCell,  // all ten cells
    HintRad, HintDeg, HintGrad, HintCycle,
    HintSin, HintCos, HintTg, HintCtg, HintSec, HintCosec, HintArcsin, HintArccos, HintArctg, HintArcctg,
    HintSh, HintCh, HintTh, HintCth, HintSech, HintCosech, HintArsh, HintArch, HintArth, HintArcth,
    HintCbrt, HintXY, HintX2, HintX3, HintLn, HintLg, HintLogXY, HintFactorial, HintPi, HintExp,
    HintStatEnter, HintStatCount, HintStatMean, HintStatSum, HintStatSum2, HintStatSigmaN, HintStatSigmaN1,

    // What a screen reader says for keys whose caption is a sign or a picture.
    NameC, NameCE, NameSign, NameDiv, NameMul, NameMinus, NamePlus, NameEq, NamePercent, NameBack, NameMPlus,
    NameMMinus, NameInv, NameSqrt, NameSep, NameConvertUp, NameConvertDown,

    // The preferences dialog.
    PrefTitle, PrefHelpFile,
    PrefLanguage, PrefDigits1, PrefDigits2, PrefDigits3, PrefBackground1, PrefBackground2, PrefThousands,
    PrefMinToTray, PrefStayOnTop, PrefOk, PrefCancel, PrefApply, PrefHelp, PrefBold, PrefItalic,
    PrefHintHelp, PrefHintPreview, PrefHintPreviewSign, PrefHintDigitColour, PrefHintFont, PrefHintSize,
    PrefHintBold, PrefHintItalic, PrefHintBackground, PrefHintLanguage, PrefHintOk, PrefHintCancel,
    PrefHintApply,
    PrefHintStayOnTopNotOffered,  // on a compositor that lets no window keep itself on top
    PrefNotKept,  // the store cannot keep the preferences past this run

    // The About box.
    AboutDesignTitle,  // until its first showing
    AboutTitle, AboutCredit1, AboutVersion, AboutCredit3, AboutCredit4,

    // The help window, and the message for an address no program opens.
    HelpTitle, HelpBack, HelpForward, HelpContents, HelpClose,
    HelpOtherLanguage,  // the button that shows the page in the other language
    HelpPagesMissing,   // "%1": the folders searched
    AddressNotOpened, AddressCopy, AddressMailTitle,

    // Why a file could not be written, as the file writer says it (its English is the key).
    FileNoSpace, FileQuota, FileAccess, FileReadOnly, FileFolderInPlace, FileNotFolder, FileIo, FileNameLong,
    FileMissing, FileNotPlain, FileLinkToNothing,

    // The sixteen standard colours, in their order.
    ColourBlack, ColourMaroon, ColourGreen, ColourOlive, ColourNavy, ColourPurple, ColourTeal, ColourGrey,
    ColourSilver, ColourRed, ColourLime, ColourYellow, ColourBlue, ColourFuchsia, ColourAqua, ColourWhite,

    Count_
};

inline constexpr std::size_t TextCount = static_cast<std::size_t>(TextId::Count_);

std::string_view Text(TextId id, Lang lang);

// The text of an engine message; empty for Msg::None.
TextId MessageTextId(Msg m);
std::string_view MessageText(Msg m, Lang lang);
// The same with its number put in: the list line of Msg::ListLineNotNumber (1 for the first).
std::string MessageText(Msg m, std::uint32_t line, Lang lang);
// A text with "%1" replaced by value.
std::string WithNumber(std::string_view text, std::uint64_t value);

// A reason the file writer gave, in lang; a reason it has no text for stays as it is.
std::string_view FileReasonText(std::string_view reason, Lang lang);

// The spoken name of the standard colour at index; empty past the sixteen.
std::string_view ColourName(std::size_t index, Lang lang);

}  // namespace calvorex

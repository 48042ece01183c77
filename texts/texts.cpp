// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts.h"

#include <array>

namespace calvorex {

// The comparison is exact and case-sensitive, so "russian", an empty name or an unknown language
// all give English.
Lang LangFromName(std::string_view name) { return name == RussianName ? Lang::Russian : Lang::English; }

// The way back from LangFromName. Both languages survive the round trip, but an unknown name does
// not: "German" is read as English and comes back as "English".
std::string_view NameOfLang(Lang lang) { return lang == Lang::Russian ? RussianName : EnglishName; }

namespace {

// Id is there for the order check alone; Text never reads it. The two texts have the same type, so
// a row with English and Russian swapped would still compile and pass the checks.
struct TextRow {
    TextId Id;
    std::string_view English;
    std::string_view Russian;
};

// One text for both languages.
constexpr TextRow Both(TextId id, std::string_view text) { return {id, text, text}; }

using T = TextId;

// In the order of TextId; checked below.
constexpr TextRow Rows[] = {
    Both(T::None, ""),

    {T::MsgDivZero, "It is impossible to divide into a zero!", "Нельзя делить на ноль!"},
    {T::MsgNegRoot, "It is impossible to take a square root from a negative number!",
     "Нельзя извлекать корень из отрицательного числа!"},
    {T::MsgTempCelsius, "The temperature in Celsius' degrees can not be lower than  -273.15 !",
     "Температура в градусах Цельсия не может быть ниже  -273.15 !"},
    {T::MsgTempKelvin, "The temperature in Kelvin's degrees can not be lower than  0 !",
     "Температура в градусах Кельвина не может быть ниже  0 !"},
    {T::MsgTempFahrenheit, "The temperature in Fahrenheit's degrees can not be lower than  -459.67 !",
     "Температура в градусах Фаренгейта не может быть ниже  -459.67 !"},
    {T::MsgTempReaumur, "The temperature in Reaumur's degrees can not be lower than  -218.52 !",
     "Температура в градусах Реамюра не может быть ниже  -218.52 !"},
    {T::MsgTempRankine, "The temperature in Rankin's degrees can not be lower than  0 !",
     "Температура в градусах Ренкина не может быть ниже  0 !"},
    {T::MsgNotAboveOne, "The value of variable must be <= 1 !", "Значение переменной не должно превышать единицы !"},
    {T::MsgNotZero, "The value of variable must not be 0 !", "Значение переменной не должно быть равно 0 !"},
    {T::MsgFloatOverflow, "Floating point overflow", "Переполнение при вычислениях с плавающей точкой"},
    {T::MsgInvalidOperation, "The function is not defined for this number!", "Функция не определена для этого числа!"},
    {T::MsgListLineNotNumber, "Line %1 of the list is not a number!", "Строка %1 списка — не число!"},
    {T::MsgListEmpty, "The list is empty!", "Список пуст!"},
    {T::MsgNoNumberPasted, "The clipboard holds no number!", "В буфере обмена нет числа!"},
    {T::ConsoleRepeated, "(%1 times)", "(сообщений: %1)"},

    {T::WindowTitle, "Calvorex", "Кальворекс (KX)"},
    {T::WindowHelpFile, "KXHelp.hlp", "KXHelpR.hlp"},
    Both(T::StartHelpFile, "KVHelp.hlp"),
    Both(T::TrayHint, "Кальворекс"),
    {T::ConversionTitle, "     Conversion of units", "Преобразование величин"},
    {T::MenuEdit, "&Edit", "&Правка"},
    {T::MenuUndo, "&Undo", "&Отменить"},
    {T::MenuRedo, "&Redo", "&Вернуть"},
    {T::MenuCopy, "Copy", "Копировать"},
    {T::MenuPaste, "Paste", "Вставить"},
    {T::MenuPrefer, "Preferences", "&Настройка"},
    {T::MenuView, "&View", "&Вид"},
    {T::MenuConvert, "Converting", "Перевод величин"},
    {T::MenuScience, "Scientific", "Научный"},
    {T::MenuStatist, "Statistic", "Статистический"},
    Both(T::MenuMax, "Max"),
    Both(T::MenuMin, "Min"),
    {T::MenuHelp, "&Help", "&Справка"},
    {T::MenuContents, "Contents", "Вызов справки"},
    {T::MenuHomePage, "Home Page", "Домашняя страница"},
    {T::MenuAbout, "&About", "&О программе"},

    {T::MenuTape, "Tape", "Лента"},
    {T::TapeTitle, "Tape", "Лента"},
    {T::TapeCopy, "Copy", "Копировать"},
    {T::TapeCopyAll, "Copy all", "Копировать всё"},
    {T::TapeSaveAs, "Save as\u2026", "Сохранить как\u2026"},
    {T::TapeClear, "Clear", "Очистить"},
    {T::TapeKeep, "Keep between runs", "Хранить между запусками"},
    {T::TapeSaveFailed, "Cannot save the tape to %1: %2", "Не удалось сохранить ленту в %1: %2"},

    {T::HintIndicator, "Indicator", "Цифровой дисплей"},
    {T::HintOperationSign, "Sign of operetion", "Знак текущей операции"},
    {T::HintSize, "Min - Max", "Изменение размеров"},
    {T::HintCategories, "Kind of units", "Список групп физических величин"},
    {T::HintUnits, "List of units", "Список физических величин"},
    {T::HintMemoryIndicator, "Memory indicator", "Индикатор памяти"},
    {T::HintStatList, "  Statistical display", "  Статистический дисплей"},
    Both(T::HintC, "   Esc "),
    Both(T::HintCE, "   Del "),
    Both(T::HintSign, "   S "),
    Both(T::HintDiv, "   / "),
    Both(T::HintMul, "   * "),
    Both(T::HintMinus, "   - "),
    Both(T::HintMC, "   Ctrl + \u0421 "),
    Both(T::HintBack, " Back Space "),
    Both(T::HintD7, "   7 "),
    Both(T::HintD8, "   8 "),
    Both(T::HintD9, "   9 "),
    Both(T::HintPlus, "   + "),
    Both(T::HintMR, "   Ctrl + R "),
    Both(T::HintPercent, "   % "),
    Both(T::HintD4, "   4 "),
    Both(T::HintD5, "   5 "),
    Both(T::HintD6, "   6 "),
    Both(T::HintMMinus, "   Ctrl + M "),
    Both(T::HintInv, "   R "),
    Both(T::HintD1, "   1 "),
    Both(T::HintD2, "   2 "),
    Both(T::HintD3, "   3 "),
    Both(T::HintEq, " Enter "),
    Both(T::HintMPlus, "   Ctrl + P "),
    Both(T::HintSqrt, "  @"),
    Both(T::HintD0, " 0 "),
    Both(T::HintSep, " \",\"  \u0438\u043B\u0438 \".\""),
    {T::HintMemoryCell, "  Cell of memory", "  Ячейка памяти"},
    {T::HintRad, "Angular measure: radians", "Угловая мера: радианы"},
    {T::HintDeg, "Angular measure: degrees", "Угловая мера: градусы"},
    {T::HintGrad, "Angular measure: grads", "Угловая мера: грады"},
    {T::HintCycle, "Angular measure: cycles", "Угловая мера: окружности"},
    {T::HintSin, "  Sine", "  Синус"},
    {T::HintCos, "  Cosine", "  Косинус"},
    {T::HintTg, "  Tangent", "  Тангенс"},
    {T::HintCtg, "  Cotangent", "  Котангенс"},
    {T::HintSec, "  Secant", "  Секанс"},
    {T::HintCosec, "  Cosecant", "  Косеканс"},
    {T::HintArcsin, "  Arc sine", "  Арксинус"},
    {T::HintArccos, "  Arc cosine", "  Арккосинус"},
    {T::HintArctg, "  Arc tangent", "  Арктангенс"},
    {T::HintArcctg, "  Arc cotangent", "  Арккотангенс"},
    {T::HintSh, "  Hyperbolic sine", "  Гиперболический синус"},
    {T::HintCh, "  Hyperbolic cosine", "  Гиперболический косинус"},
    {T::HintTh, "  Hyperbolic tangent", "  Гиперболический тангенс"},
    {T::HintCth, "  Hyperbolic cotangent", "  Гиперболический котангенс"},
    {T::HintSech, "  Hyperbolic secant", "  Гиперболический секанс"},
    {T::HintCosech, "  Hyperbolic cosecant", "  Гиперболический косеканс"},
    {T::HintArsh, "  Inverse hyperbolic sine", "  Ареасинус"},
    {T::HintArch, "  Inverse hyperbolic cosine", "  Ареакосинус"},
    {T::HintArth, "  Inverse hyperbolic tangent", "  Ареатангенс"},
    {T::HintArcth, "  Inverse hyperbolic cotangent", "  Ареакотангенс"},
    {T::HintCbrt, "  Cube root", "  Кубический корень"},
    {T::HintXY, "  Raising X to Y power", "  Возведение X в степень Y"},
    {T::HintX2, "  Square", "  Квадрат"},
    {T::HintX3, "  Third power", "  Куб"},
    {T::HintLn, "  Natural logarithm", "  Натуральный логарифм"},
    {T::HintLg, "  Common logarithm", "  Десятичный логарифм"},
    {T::HintLogXY, "  Logarithm of X to Y base", "  Логарифм X по основанию Y"},
    {T::HintFactorial, "  Factorial", "  Факториал"},
    {T::HintPi, "  Pi", "  Число Пи"},
    {T::HintExp, "  Exponent", "  Экспонента"},
    {T::HintStatEnter, "  Input of numbers", "  Ввод чисел"},
    {T::HintStatCount, "  Quantity of the entered numbers", "  Количество введенных чисел"},
    {T::HintStatMean, "  Average arithmetic", "  Среднее арифметическое"},
    {T::HintStatSum, "  The sum of numbers", "  Сумма чисел"},
    {T::HintStatSum2, "  The sum of squares of numbers", "  Сумма квадратов чисел"},
    {T::HintStatSigmaN, "  Displacement root-mean-square of a deviation",
     "  Смещение среднеквадратического отклонения"},
    {T::HintStatSigmaN1, "  Root-mean-square of a deviation", "  Среднеквадратичное отклонение"},

    {T::NameC, "Clear", "Сброс"},
    {T::NameCE, "Clear entry", "Сброс ввода"},
    {T::NameSign, "Change sign", "Смена знака"},
    {T::NameDiv, "Divide", "Деление"},
    {T::NameMul, "Multiply", "Умножение"},
    {T::NameMinus, "Minus", "Минус"},
    {T::NamePlus, "Plus", "Плюс"},
    {T::NameEq, "Equals", "Равно"},
    {T::NamePercent, "Percent", "Процент"},
    {T::NameBack, "Backspace", "Забой"},
    {T::NameMPlus, "M plus", "M плюс"},
    {T::NameMMinus, "M minus", "M минус"},
    {T::NameInv, "Reciprocal", "Обратная величина"},
    {T::NameSqrt, "Square root", "Квадратный корень"},
    {T::NameSep, "Decimal separator", "Десятичный разделитель"},
    {T::NameConvertUp, "Convert to the upper unit", "Перевести в верхнюю величину"},
    {T::NameConvertDown, "Convert to the lower unit", "Перевести в нижнюю величину"},

    {T::PrefTitle, "Preferences", "Настройка"},
    {T::PrefHelpFile, "Help/KVHelp.hlp", "Help/KVHelpR.hlp"},
    {T::PrefLanguage, "Language", "Язык"},
    {T::PrefDigits1, "Numbers ", "Цифры"},
    {T::PrefDigits2, "on ", "на"},
    {T::PrefDigits3, "indicator", "индикаторе"},
    {T::PrefBackground1, "Color of", "Цвет фона"},
    {T::PrefBackground2, "indicator", "индикатора"},
    {T::PrefThousands, "Thousand separator", "Разделитель групп разрядов"},
    {T::PrefMinToTray, "Minimize to tray", "Сворачиваться в системную панель"},
    {T::PrefStayOnTop, "Stay on top", "Поверх всех окон"},
    Both(T::PrefOk, "OK"),
    {T::PrefCancel, "Cancel", "Отмена"},
    {T::PrefApply, "Apply", "Применить"},
    {T::PrefHelp, "Help", "Справка"},
    Both(T::PrefBold, "B"),
    Both(T::PrefItalic, "I"),
    {T::PrefHintHelp, "Help", "Справка"},
    {T::PrefHintPreview, "Preview", "Предварительный просмотр"},
    Both(T::PrefHintPreviewSign, "Знак текущей операции"),
    {T::PrefHintDigitColour, "Color of numbers ", "Цвет цифр на индикаторах"},
    {T::PrefHintFont, "Font of numbers", "Шрифт цифр на индикаторах"},
    {T::PrefHintSize, "Size of numbers", "Размер цифр"},
    {T::PrefHintBold, "Bold numbers", "Полужирные цифры"},
    {T::PrefHintItalic, "Italic numbers", "Цифры курсивом"},
    {T::PrefHintBackground, "Color of indicators", "Цвет индикаторов"},
    {T::PrefHintLanguage, "Setting of laguage", "Установка языка"},
    {T::PrefHintOk, "Closes a window and save settings", "Закрывает окно с сохранением изменений"},
    {T::PrefHintCancel, "Closes a window without saving settings", "Закрывает окно без сохранения изменений"},
    {T::PrefHintApply, "Saves settings", "Сохраняет изменения"},
    {T::PrefHintStayOnTopNotOffered, "Not offered in this Wayland session: the compositor decides which window stays on top",
     "Недоступно в этом сеансе Wayland: какое окно будет поверх других, решает композитор"},
    {T::PrefNotKept, "Changes last only until the program ends: the settings cannot be saved.",
     "Изменения действуют только до выхода из программы: настройки не сохраняются."},

    Both(T::AboutDesignTitle, "О Кальворексе"),
    {T::AboutTitle, "About", "О программе"},
    {T::AboutCredit1, "CALVOREX", "КАЛЬВОРЕКС (KV)"},
    Both(T::AboutVersion, "2.00"),
    {T::AboutCredit3, "Author: the KV team", "Автор: команда KV"},
    {T::AboutCredit4, "Thanks to the testers!", "Спасибо тестерам!"},

    {T::HelpTitle, "Calvorex Help", "Справка Кальворекса"},
    {T::HelpBack, "Back", "Назад"},
    {T::HelpForward, "Forward", "Вперёд"},
    {T::HelpContents, "Contents", "Содержание"},
    {T::HelpClose, "Close", "Закрыть"},
    {T::HelpOtherLanguage, "Русский", "English"},
    {T::HelpPagesMissing, "The help pages are not installed. They were looked for in:\n%1",
     "Страницы справки не установлены. Они искались в папках:\n%1"},
    {T::AddressNotOpened, "No program on this computer opens this address. You can select and copy it:",
     "На этом компьютере нет программы, которая открывает этот адрес. Его можно выделить и скопировать:"},
    {T::AddressCopy, "Copy", "Копировать"},
    {T::AddressMailTitle, "E-mail", "Электронная почта"},
    {T::FileNoSpace, "no space left on the device", "на устройстве не осталось места"},
    {T::FileQuota, "the disk quota is used up", "дисковая квота исчерпана"},
    {T::FileAccess, "access denied", "доступ запрещён"},
    {T::FileReadOnly, "the file system is read-only", "файловая система доступна только для чтения"},
    {T::FileFolderInPlace, "a folder stands in its place", "на его месте стоит папка"},
    {T::FileNotFolder, "a file stands where a folder of its path should be", "в его пути вместо папки стоит файл"},
    {T::FileIo, "an input/output error", "ошибка ввода-вывода"},
    {T::FileNameLong, "the name is too long", "слишком длинное имя"},
    {T::FileMissing, "no such file or folder", "нет такого файла или папки"},
    {T::FileNotPlain, "it is not a plain file", "это не обычный файл"},
    {T::FileLinkToNothing, "a link to nothing stands in its place", "на его месте стоит ссылка в никуда"},

    {T::ColourBlack, "black", "чёрный"},
    {T::ColourMaroon, "maroon", "тёмно-бордовый"},
    {T::ColourGreen, "green", "зелёный"},
    {T::ColourOlive, "olive", "оливковый"},
    {T::ColourNavy, "navy", "тёмно-синий"},
    {T::ColourPurple, "purple", "пурпурный"},
    {T::ColourTeal, "teal", "сине-зелёный"},
    {T::ColourGrey, "grey", "серый"},
    {T::ColourSilver, "silver", "серебристый"},
    {T::ColourRed, "red", "красный"},
    {T::ColourLime, "lime", "ярко-зелёный"},
    {T::ColourYellow, "yellow", "жёлтый"},
    {T::ColourBlue, "blue", "синий"},
    {T::ColourFuchsia, "fuchsia", "фуксия"},
    {T::ColourAqua, "aqua", "морская волна"},
    {T::ColourWhite, "white", "белый"},
};

// Runs at compile time. It proves that the row at index i carries the TextId with value i, which
// is what lets Text index the table without searching.
constexpr bool RowsInIdOrder() {
    // The size of Rows comes from its initialiser, so a forgotten or extra row shows up here.
    // Without this test a missing last row would pass the loop and leave Text reading past the end
    // of the table.
    if (std::size(Rows) != TextCount) return false;
    // Catches two swapped rows, or one row repeated in place of another, where the count alone
    // would still be right.
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (static_cast<std::size_t>(Rows[i].Id) != i) return false;
    return true;
}
// To add a text, put its id in the enum and its row at the same position here; doing only one of
// the two stops the build.
static_assert(RowsInIdOrder(), "one row per TextId, in the enum's order");

// The bound for ColourName. It is written out as a number and tied to the enum by the check below
// it.
constexpr std::size_t ColourCount = 16;
// Counts the ids from black to white, both included. An id inserted between them would make 17 and
// stop the build; two colours that changed places in both the enum and the table would not be
// noticed.
static_assert(static_cast<std::size_t>(T::ColourWhite) - static_cast<std::size_t>(T::ColourBlack) + 1 == ColourCount);

}  // namespace

// The one place that reads the table. It returns a view and copies nothing.
std::string_view Text(TextId id, Lang lang) {
    const auto i = static_cast<std::size_t>(id);
    // Count_ and anything above it have no row and give an empty view, the same text as
    // TextId::None. The index is unsigned, so one comparison covers the whole range.
    if (i >= TextCount) return {};
    // Any value other than Russian falls to English, in line with LangFromName.
    return lang == Lang::Russian ? Rows[i].Russian : Rows[i].English;
}

TextId MessageTextId(Msg m) {
    switch (m) {
        case Msg::None: return T::None;
        case Msg::DivZero: return T::MsgDivZero;
        case Msg::NegRoot: return T::MsgNegRoot;
        case Msg::TempCelsius: return T::MsgTempCelsius;
        case Msg::TempKelvin: return T::MsgTempKelvin;
        case Msg::TempFahrenheit: return T::MsgTempFahrenheit;
        case Msg::TempReaumur: return T::MsgTempReaumur;
        case Msg::TempRankine: return T::MsgTempRankine;
        case Msg::NotAboveOne: return T::MsgNotAboveOne;
        case Msg::NotZero: return T::MsgNotZero;
        case Msg::FloatOverflow: return T::MsgFloatOverflow;
        case Msg::InvalidOperation: return T::MsgInvalidOperation;
        case Msg::ListLineNotNumber: return T::MsgListLineNotNumber;
        case Msg::ListEmpty: return T::MsgListEmpty;
        case Msg::NoNumberPasted: return T::MsgNoNumberPasted;
    }
    return T::None;
}

std::string WithNumber(std::string_view text, std::uint64_t value) {
    std::string out(text);
    if (const auto at = out.find("%1"); at != std::string::npos) out.replace(at, 2, std::to_string(value));
    return out;
}

std::string MessageText(Msg m, std::uint32_t line, Lang lang) {
    return m == Msg::ListLineNotNumber ? WithNumber(MessageText(m, lang), line) : std::string(MessageText(m, lang));
}

// Msg::None goes through the same path as the others: it maps to TextId::None, whose row is empty
// in both languages.
std::string_view MessageText(Msg m, Lang lang) { return Text(MessageTextId(m), lang); }

std::string_view FileReasonText(std::string_view reason, Lang lang) {
    for (auto id = static_cast<std::size_t>(T::FileNoSpace); id <= static_cast<std::size_t>(T::FileLinkToNothing); ++id)
        if (Text(static_cast<TextId>(id), Lang::English) == reason) return Text(static_cast<TextId>(id), lang);
    return reason;
}

// The index is the colour's position in the enum, from 0 for black to 15 for white.
std::string_view ColourName(std::size_t index, Lang lang) {
    // Has to come before the cast below. TextId is 16 bits wide, so a huge index would wrap
    // around: 65536 would come out as black instead of an empty name.
    if (index >= ColourCount) return {};
    // Index 3 is three ids after ColourBlack, past maroon and green, and gives olive. This relies
    // on the colour ids standing next to each other in the enum.
    return Text(static_cast<TextId>(static_cast<std::size_t>(T::ColourBlack) + index), lang);
}

}  // namespace calvorex

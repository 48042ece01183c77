/*
 * Maps a language, together with a message, colour index or help context, to constant text.
 * Window, dialog and About texts are gathered into one constant structure per language, whose
 * spans point at tables keyed by control name, and an accessor picks the structure. Help goes the
 * other way as well: a help file name is turned back into a language by its ending, so the names
 * in the tables and the test in HelpFileLang have to agree. Nothing here is changed at run time,
 * so the views and references given out stay valid for the whole run.
 */
#include "language_tables.h"

namespace calvorex {

// The comparison is case-sensitive: "russian" and an empty name both give English.
Lang LangFromName(std::string_view name) { return name == "Russian" ? Lang::Russian : Lang::English; }

std::string_view MessageText(Msg m, Lang lang) {
    const bool ru = lang == Lang::Russian;
    // There is no default case, so a compiler with switch warnings on can point out a message
    // added to Msg without a text. The return after the switch covers values outside the
    // enumeration.
    switch (m) {
        case Msg::None: return {};
        case Msg::DivZero: return ru ? "Нельзя делить на ноль!" : "It is impossible to divide into a zero!";
        case Msg::NegRoot:
            return ru ? "Нельзя извлекать корень из отрицательного числа!"
                      : "It is impossible to take a square root from a negative number!";
        // The limits are written into the texts, in both languages, and are not taken from the
        // code that checks the temperature. A changed limit has to be changed here as well.
        case Msg::TempCelsius:
            return ru ? "Температура в градусах Цельсия не может быть ниже  -273.15 !"
                      : "The temperature in Celsius' degrees can not be lower than  -273.15 !";
        case Msg::TempKelvin:
            return ru ? "Температура в градусах Кельвина не может быть ниже  0 !"
                      : "The temperature in Kelvin's degrees can not be lower than  0 !";
        // Absolute zero carried over from Celsius: -273.15 * 1.8 + 32 = -459.67.
        case Msg::TempFahrenheit:
            return ru ? "Температура в градусах Фаренгейта не может быть ниже  -459.67 !"
                      : "The temperature in Fahrenheit's degrees can not be lower than  -459.67 !";
        // A Reaumur degree is 1.25 Celsius degrees, with the same zero point: -273.15 * 0.8 =
        // -218.52.
        case Msg::TempReaumur:
            return ru ? "Температура в градусах Реамюра не может быть ниже  -218.52 !"
                      : "The temperature in Reaumur's degrees can not be lower than  -218.52 !";
        // This scale starts at absolute zero as Kelvin does, so its limit is also 0.
        case Msg::TempRankine:
            return ru ? "Температура в градусах Ренкина не может быть ниже  0 !"
                      : "The temperature in Rankin's degrees can not be lower than  0 !";
        case Msg::NotAboveOne:
            return ru ? "Значение переменной не должно превышать единицы !" : "The value of variable must be <= 1 !";
        case Msg::NotZero:
            return ru ? "Значение переменной не должно быть равно 0 !" : "The value of variable must not be 0 !";
        case Msg::FloatOverflow:
            return ru ? "Переполнение при вычислениях с плавающей точкой" : "Floating point overflow";
    }
    return {};
}

namespace {

// Rows are found by the control's object name, so the names must match the window's exactly, odd
// spellings included. Both menu tables list the same controls; one left out of a table would have
// no caption in that language.
constexpr NamedText MenusRu[] = {
    {"miEdit", "&Правка"},          {"miCopy", "Копировать"},     {"miPaste", "Вставить"},
    {"miPrefer", "&Настройка"},     {"miView", "&Вид"},           {"miConvert", "Перевод величин"},
    {"miScience", "Научный"},       {"miStatist", "Статистический"}, {"miHelp", "&Справка"},
    {"miContens", "Вызов справки"}, {"miPage", "Домашняя страница"}, {"miAbout", "&О программе"},
};
// The access letters are chosen per language: E, V, H and A here, five Cyrillic ones above. A new
// "&" should not reuse a letter already taken in the same menu.
constexpr NamedText MenusEn[] = {
    {"miEdit", "&Edit"},         {"miCopy", "Copy"},           {"miPaste", "Paste"},
    {"miPrefer", "Preferences"}, {"miView", "&View"},          {"miConvert", "Converting"},
    {"miScience", "Scientific"}, {"miStatist", "Statistic"},   {"miHelp", "&Help"},
    {"miContens", "Contents"},   {"miPage", "Home Page"},      {"miAbout", "&About"},
};

// The table has no patterns or fallbacks, so controls sharing a text, such as the ten memory
// cells, each need their own row. The two leading spaces in many hints belong to the text and are
// handed out with it.
constexpr NamedText HintsRu[] = {
    {"pnOut", "Цифровой дисплей"},
    {"pnSSS", "Знак текущей операции"},
    {"pnSize", "Изменение размеров"},
    {"cbVibor", "Список групп физических величин"},
    {"cb1", "Список физических величин"},
    {"cb2", "Список физических величин"},
    {"pnMHist", "Индикатор памяти"},
    {"rbRad", "Угловая мера: радианы"},
    {"rbDegr", "Угловая мера: градусы"},
    {"rbGrad", "Угловая мера: грады"},
    {"rbCycle", "Угловая мера: окружности"},
    {"bpSin", "  Синус"},
    {"bpCos", "  Косинус"},
    {"bpTg", "  Тангенс"},
    {"bpCtg", "  Котангенс"},
    {"bpSec", "  Секанс"},
    {"bpCosec", "  Косеканс"},
    {"bpArcsin", "  Арксинус"},
    {"bpArccos", "  Арккосинус"},
    {"bpArctg", "  Арктангенс"},
    {"bpArcctg", "  Арккотангенс"},
    {"bpSh", "  Гиперболический синус"},
    {"bpCh", "  Гиперболический косинус"},
    {"bpTh", "  Гиперболический тангенс"},
    {"bpCth", "  Гиперболический котангенс"},
    {"bpSech", "  Гиперболический секанс"},
    {"bpCosech", "  Гиперболический косеканс"},
    {"bpArsh", "  Ареасинус"},
    {"bpArch", "  Ареакосинус"},
    {"bpArth", "  Ареатангенс"},
    {"bpArcth", "  Ареакотангенс"},
    {"bp3Root", "  Кубический корень"},
    {"bpXY", "  Возведение X в степень Y"},
    {"bpX2", "  Квадрат"},
    {"bpX3", "  Куб"},
    {"bpLn", "  Натуральный логарифм"},
    {"bpLog", "  Десятичный логарифм"},
    {"bpLogXY", "  Логарифм X по основанию Y"},
    {"bpFactorial", "  Факториал"},
    {"bpPI", "  Число Пи"},
    {"bpExp", "  Экспонента"},
    {"pnM1", "  Ячейка памяти"},
    {"pnM2", "  Ячейка памяти"},
    {"pnM3", "  Ячейка памяти"},
    {"pnM4", "  Ячейка памяти"},
    {"pnM5", "  Ячейка памяти"},
    {"pnM6", "  Ячейка памяти"},
    {"pnM7", "  Ячейка памяти"},
    {"pnM8", "  Ячейка памяти"},
    {"pnM9", "  Ячейка памяти"},
    {"pnM10", "  Ячейка памяти"},
    {"bpStatEnter", "  Ввод чисел"},
    {"bpStatCount", "  Количество введенных чисел"},
    {"bpStatSrednee", "  Среднее арифметическое"},
    {"bpStatSumma", "  Сумма чисел"},
    {"bpStatSumma2", "  Сумма квадратов чисел"},
    {"bpStatSigmaN", "  Смещение среднеквадратического отклонения"},
    {"bpStatSigmaNm1", "  Среднеквадратичное отклонение"},
    {"mmStat", "  Статистический дисплей"},
};
// Holds the same controls in the same order as HintsRu, so the two can be compared row by row when
// a control is added or renamed.
constexpr NamedText HintsEn[] = {
    {"pnOut", "Indicator"},
    {"pnSSS", "Sign of operetion"},
    {"pnSize", "Min - Max"},
    {"cbVibor", "Kind of units"},
    {"cb1", "List of units"},
    {"cb2", "List of units"},
    {"pnMHist", "Memory indicator"},
    {"rbRad", "Angular measure: radians"},
    {"rbDegr", "Angular measure: degrees"},
    {"rbGrad", "Angular measure: grads"},
    {"rbCycle", "Angular measure: cycles"},
    {"bpSin", "  Sine"},
    {"bpCos", "  Cosine"},
    {"bpTg", "  Tangent"},
    {"bpCtg", "  Cotangent"},
    {"bpSec", "  Secant"},
    {"bpCosec", "  Cosecant"},
    {"bpArcsin", "  Arc sine"},
    {"bpArccos", "  Arc cosine"},
    {"bpArctg", "  Arc tangent"},
    {"bpArcctg", "  Arc cotangent"},
    {"bpSh", "  Hyperbolic sine"},
    {"bpCh", "  Hyperbolic cosine"},
    {"bpTh", "  Hyperbolic tangent"},
    {"bpCth", "  Hyperbolic cotangent"},
    {"bpSech", "  Hyperbolic secant"},
    {"bpCosech", "  Hyperbolic cosecant"},
    {"bpArsh", "  Inverse hyperbolic sine"},
    {"bpArch", "  Inverse hyperbolic cosine"},
    {"bpArth", "  Inverse hyperbolic tangent"},
    {"bpArcth", "  Inverse hyperbolic cotangent"},
    {"bp3Root", "  Cube root"},
    {"bpXY", "  Raising X to Y power"},
    {"bpX2", "  Square"},
    {"bpX3", "  Third power"},
    {"bpLn", "  Natural logarithm"},
    {"bpLog", "  Common logarithm"},
    {"bpLogXY", "  Logarithm of X to Y base"},
    {"bpFactorial", "  Factorial"},
    {"bpPI", "  Pi"},
    {"bpExp", "  Exponent"},
    {"pnM1", "  Cell of memory"},
    {"pnM2", "  Cell of memory"},
    {"pnM3", "  Cell of memory"},
    {"pnM4", "  Cell of memory"},
    {"pnM5", "  Cell of memory"},
    {"pnM6", "  Cell of memory"},
    {"pnM7", "  Cell of memory"},
    {"pnM8", "  Cell of memory"},
    {"pnM9", "  Cell of memory"},
    {"pnM10", "  Cell of memory"},
    {"bpStatEnter", "  Input of numbers"},
    {"bpStatCount", "  Quantity of the entered numbers"},
    {"bpStatSrednee", "  Average arithmetic"},
    {"bpStatSumma", "  The sum of numbers"},
    {"bpStatSumma2", "  The sum of squares of numbers"},
    {"bpStatSigmaN", "  Displacement root-mean-square of a deviation"},
    {"bpStatSigmaNm1", "  Root-mean-square of a deviation"},
    {"mmStat", "  Statistical display"},
};

// The values are matched to the members by position. Most are plain strings, so swapping the two
// titles would still compile and show each in the other's place. The tables must be defined above,
// as the spans refer to their storage.
constexpr MainWindowTexts MainRu{"KXHelpR.hlp", MenusRu, "Кальворекс (KX)", "Преобразование величин", HintsRu};
constexpr MainWindowTexts MainEn{"KXHelp.hlp", MenusEn, "Calvorex", "     Conversion of units", HintsEn};

// Some phrases are split over several labels: lbFont1 to lbFont3 read as one, and so do
// lbIndColor1 and lbIndColor2. A translation has to be cut to fit the same labels in the same
// order. bbOk has no row here; its "OK" is in fixed_text.
constexpr NamedText PrefCaptionsRu[] = {
    {"lbLang", "Язык"},
    {"lbFont1", "Цифры"},
    {"lbFont2", "на"},
    {"lbFont3", "индикаторе"},
    {"lbIndColor1", "Цвет фона"},
    {"lbIndColor2", "индикатора"},
    {"ckbThou", "Разделитель групп разрядов"},
    {"cbMinToTray", "Сворачиваться в системную панель"},
    {"cbkStayOnTop", "Поверх всех окон"},
    {"bbNo", "Отмена"},
    {"bbApply", "Применить"},
    {"bbHelp", "Справка"},
};
// The spaces ending "Numbers " and "on " are part of the captions; the Russian pieces have none.
constexpr NamedText PrefCaptionsEn[] = {
    {"lbLang", "Language"},
    {"lbFont1", "Numbers "},
    {"lbFont2", "on "},
    {"lbFont3", "indicator"},
    {"lbIndColor1", "Color of"},
    {"lbIndColor2", "indicator"},
    {"ckbThou", "Thousand separator"},
    {"cbMinToTray", "Minimize to tray"},
    {"cbkStayOnTop", "Stay on top"},
    {"bbNo", "Cancel"},
    {"bbApply", "Apply"},
    {"bbHelp", "Help"},
};
// Captions and hints are separate tables because their controls differ: bbHelp, bbNo and bbApply
// are in both, the labels only in the captions, and bbOk only here.
constexpr NamedText PrefHintsRu[] = {
    {"bbHelp", "Справка"},
    {"pnOutPref", "Предварительный просмотр"},
    {"cbIndFontColor", "Цвет цифр на индикаторах"},
    {"cbIndFontName", "Шрифт цифр на индикаторах"},
    {"spFontSize", "Размер цифр"},
    {"bB", "Полужирные цифры"},
    {"bI", "Цифры курсивом"},
    {"cbIndColor", "Цвет индикаторов"},
    {"cbLang", "Установка языка"},
    {"bbOk", "Закрывает окно с сохранением изменений"},
    {"bbNo", "Закрывает окно без сохранения изменений"},
    {"bbApply", "Сохраняет изменения"},
};
constexpr NamedText PrefHintsEn[] = {
    {"bbHelp", "Help"},
    {"pnOutPref", "Preview"},
    {"cbIndFontColor", "Color of numbers "},
    {"cbIndFontName", "Font of numbers"},
    {"spFontSize", "Size of numbers"},
    {"bB", "Bold numbers"},
    {"bI", "Italic numbers"},
    {"cbIndColor", "Color of indicators"},
    {"cbLang", "Setting of laguage"},
    {"bbOk", "Closes a window and save settings"},
    {"bbNo", "Closes a window without saving settings"},
    {"bbApply", "Saves settings"},
};

// The folder in front of the file name does not affect HelpFileLang, which looks only at the
// ending: "Help/KVHelpR.hlp" is still Russian.
constexpr PrefDialogTexts PrefRu{"Настройка", PrefCaptionsRu, PrefHintsRu, "Help/KVHelpR.hlp"};
constexpr PrefDialogTexts PrefEn{"Preferences", PrefCaptionsEn, PrefHintsEn, "Help/KVHelp.hlp"};

// The credits fill an array of exactly four. A fifth would not compile, while a missing one would
// silently become an empty line. The version comes from fixed_text, so both languages show the
// same one.
constexpr AboutBoxTexts AboutRu{"О программе",
                                {"КАЛЬВОРЕКС (KV)", fixed_text::Version, "Автор: команда KV",
                                 "Спасибо тестерам!"}};
constexpr AboutBoxTexts AboutEn{"About",
                                {"CALVOREX", fixed_text::Version, "Author: the KV team",
                                 "Thanks to the testers!"}};

}  // namespace

// Gives a reference to a constant, so callers may keep it, but must ask again after a language
// change.
const MainWindowTexts& MainTexts(Lang lang) { return lang == Lang::Russian ? MainRu : MainEn; }

const PrefDialogTexts& PrefTexts(Lang lang) { return lang == Lang::Russian ? PrefRu : PrefEn; }

const AboutBoxTexts& AboutTexts(Lang lang) { return lang == Lang::Russian ? AboutRu : AboutEn; }

std::string_view ColourName(std::size_t index, Lang lang) {
    static constexpr std::array<std::string_view, 16> En{
        "black", "maroon", "green", "olive", "navy", "purple", "teal", "grey",
        "silver", "red", "lime", "yellow", "blue", "fuchsia", "aqua", "white"};
    static constexpr std::array<std::string_view, 16> Ru{
        "чёрный", "тёмно-бордовый", "зелёный", "оливковый", "тёмно-синий", "пурпурный", "сине-зелёный", "серый",
        "серебристый", "красный", "ярко-зелёный", "жёлтый", "синий", "фуксия", "морская волна", "белый"};
    // Both arrays have 16 entries by type, so this one test covers either language. Index 7 gives
    // "grey" and 16 gives an empty view.
    if (index >= En.size()) return {};
    return lang == Lang::Russian ? Ru[index] : En[index];
}

// Reads the name from the main window's texts, so the menu and the window cannot name different
// files. HelpDesk::ContentsUrl passes the result to HelpFileLang, which gives back the same
// language.
std::string_view ContentsHelpFile(Lang lang) { return MainTexts(lang).HelpFile; }

Lang HelpFileLang(std::string_view helpFile) {
    // "KXHelpR.hlp" gives Russian and "KXHelp.hlp" English. The test is case-sensitive, and an
    // empty name gives English.
    return helpFile.ends_with("R.hlp") ? Lang::Russian : Lang::English;
}

HelpTopic HelpTopicFor(int context) {
    // Page names are the same for both languages, so each page has to exist in both folders. A new
    // context needs a case here, or it opens the contents page. The last two contexts share a page
    // and differ only by the anchor.
    switch (context) {
        case HelpMainWindow: return {"window.html", ""};
        case HelpPreferences: return {"preferences.html", ""};
        case HelpPrefButton: return {"preferences.html", "buttons"};
        default: return {"index.html", ""};
    }
}

// These names must match the folders FindHelpFolder tests for; otherwise the search would succeed
// and the page URLs would point elsewhere.
std::string_view HelpLangFolder(Lang lang) { return lang == Lang::Russian ? "ru" : "en"; }

}  // namespace calvorex

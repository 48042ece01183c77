#include "language_tables.h"

namespace calvorex {

Lang LangFromName(std::string_view name) { return name == "Russian" ? Lang::Russian : Lang::English; }

std::string_view MessageText(Msg m, Lang lang) {
    const bool ru = lang == Lang::Russian;
    switch (m) {
        case Msg::None: return {};
        case Msg::DivZero: return ru ? "Нельзя делить на ноль!" : "It is impossible to divide into a zero!";
        case Msg::NegRoot:
            return ru ? "Нельзя извлекать корень из отрицательного числа!"
                      : "It is impossible to take a square root from a negative number!";
        case Msg::TempCelsius:
            return ru ? "Температура в градусах Цельсия не может быть ниже  -273.15 !"
                      : "The temperature in Celsius' degrees can not be lower than  -273.15 !";
        case Msg::TempKelvin:
            return ru ? "Температура в градусах Кельвина не может быть ниже  0 !"
                      : "The temperature in Kelvin's degrees can not be lower than  0 !";
        case Msg::TempFahrenheit:
            return ru ? "Температура в градусах Фаренгейта не может быть ниже  -459.67 !"
                      : "The temperature in Fahrenheit's degrees can not be lower than  -459.67 !";
        case Msg::TempReaumur:
            return ru ? "Температура в градусах Реамюра не может быть ниже  -218.52 !"
                      : "The temperature in Reaumur's degrees can not be lower than  -218.52 !";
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

}  // namespace calvorex

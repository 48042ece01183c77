// SPDX-License-Identifier: GPL-3.0-or-later
// The indicator's text conversions: general form, exponent form, fixed form, Indicate.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace calvorex {

// The indicator shows a magnitude strictly between these two in the fixed form and any other
// (zero aside) in the exponent form.
inline constexpr long double kFixedFormMin = 1e-15L;
inline constexpr long double kFixedFormMax = 1e15L;
constexpr bool InFixedFormRange(long double magnitude) {
    return magnitude > kFixedFormMin && magnitude < kFixedFormMax;
}

// What the texts depend on besides the value: the separators and the grouping. The calculator
// keeps one; the general and exponent forms read only Sep.
struct FormatOptions {
    char Sep = '.';              // decimal separator
    std::string GroupSep = ",";  // thousands separator (UTF-8, may be several bytes)
    bool ThouSepOn = false;      // group the integer part in threes
    bool operator==(const FormatOptions&) const = default;
};

// 0.d1d2...dn x 10^E; Digits empty for zero.
struct DecimalRecord {
    char Digits[19];  // only the first Count are set
    int Count = 0;
    std::int16_t E = 0;
    bool Negative = false;
};

DecimalRecord DecimalConvert(const long double& x, int precision, int decimals);

std::string FormatGeneral(long double x, char sep);
std::string ExponentForm(long double x, char sep);
std::string FixedForm(long double x, int precision, int decimals, const FormatOptions& opt);

// The indicator text for x, taking the number of decimals from entryText.
std::string Indicate(long double x, std::string_view entryText, bool pointEntered, const FormatOptions& opt);

// 123456789.0123 typed, as the indicator shows it with opt: the preferences' preview of the
// separators and the grouping.
std::string IndicatorSample(const FormatOptions& opt);

// The key path: the same, written into an existing string so its buffer is reused. The value
// is taken by reference: copying an extended value through memory again costs a stall.
void IndicateInto(std::string& out, const long double& x, std::string_view entryText, bool pointEntered,
                  const FormatOptions& opt);

// A computed value's general form into entry and its indicator text into display: the texts
// of FormatGeneral then Indicate, from one conversion of the value.
void FormatResultInto(std::string& entry, std::string& display, const long double& x, bool pointEntered,
                      const FormatOptions& opt);

// The indicator text of a computed value, as FormatResultInto writes it: the texts of the last
// few values it wrote are found again without a conversion. Lasts until the next call of either.
std::string_view ResultText(const long double& x, const FormatOptions& opt);

// True when |x| is at most the smallest positive subnormal (both zeros count).
bool IsZero(long double x);

}  // namespace calvorex

#include "number_format.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "pow10_table.h"

namespace calvorex {

namespace {

constexpr long double kSmallPow10[] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                       1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
constexpr int kMaxStep = 308;  // last entry of the 10^(16 j) table

// y * 10^k in extended arithmetic, for |k| up to about 4970, without an intermediate
// overflow or a subnormal step.
long double ScaleByPow10(long double y, int k) {
    const bool up = k >= 0;
    int q = (up ? k : -k) / 16;
    const int r = (up ? k : -k) % 16;
    while (q > 0) {
        const int step = q > kMaxStep ? kMaxStep : q;
        y = up ? y * detail::kPow10Step16[step] : y / detail::kPow10Step16[step];
        q -= step;
    }
    return up ? y * kSmallPow10[r] : y / kSmallPow10[r];
}

int FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

void AppendExponent(std::string& s, int e) {
    if (e < 0) { s += '-'; e = -e; }
    char buf[8];
    int n = 0;
    do { buf[n++] = static_cast<char>('0' + e % 10); e /= 10; } while (e > 0);
    while (n > 0) s += buf[--n];
}

// The general form's layout with a given precision.
std::string GeneralLayout(const DecimalRecord& d, int precision, char sep) {
    std::string s;
    if (d.Negative) s += '-';
    if (d.Count == 0) { s += '0'; return s; }
    if (d.E > precision || d.E < -3) {
        s += d.Digits[0];
        if (d.Count > 1) { s += sep; s.append(d.Digits + 1, static_cast<std::size_t>(d.Count - 1)); }
        s += 'E';
        AppendExponent(s, d.E - 1);
    } else if (d.E <= 0) {
        s += '0';
        s += sep;
        s.append(static_cast<std::size_t>(-d.E), '0');
        s.append(d.Digits, static_cast<std::size_t>(d.Count));
    } else {
        const int e = d.E;
        for (int i = 0; i < e; ++i) s += i < d.Count ? d.Digits[i] : '0';
        if (d.Count > e) { s += sep; s.append(d.Digits + e, static_cast<std::size_t>(d.Count - e)); }
    }
    return s;
}

}  // namespace

bool IsZero(long double x) { return std::fabs(x) <= LDBL_TRUE_MIN; }

DecimalRecord DecimalConvert(long double x, int precision, int decimals) {
    DecimalRecord d;
    const long double ax = std::fabs(x);
    if (!(ax >= LDBL_MIN) || std::isinf(ax)) return d;  // zero, subnormal (and non-finite)

    int bin = 0;
    std::frexp(ax, &bin);  // ax = m * 2^bin, m in [0.5, 1)
    const long long e = bin - 1;
    int E = FloorDiv(e * 19728, 65536) + 1;

    long double n = std::nearbyint(ScaleByPow10(ax, 18 - E));
    if (n >= 1e18L) {
        n = std::nearbyint(n / 10);
        ++E;
        if (n >= 1e18L) { n /= 10; ++E; }  // 999...95 rounding up to 10^18
    }
    auto N = static_cast<std::uint64_t>(n);
    char all[18];
    for (int i = 17; i >= 0; --i) { all[i] = static_cast<char>('0' + N % 10); N /= 10; }

    long long keep = static_cast<long long>(E) + decimals;
    if (keep < 0) return d;
    if (keep > precision) keep = precision;
    if (keep > 18) keep = 18;
    int k = static_cast<int>(keep);

    if (k < 18 && all[k] >= '5') {
        int i = k - 1;
        while (i >= 0 && all[i] == '9') { all[i] = '0'; --i; }
        if (i < 0) {
            all[0] = '1';
            k = 1;
            ++E;
        } else {
            ++all[i];
        }
    }
    while (k > 0 && all[k - 1] == '0') --k;
    d.E = static_cast<std::int16_t>(E);
    if (k == 0) return d;
    for (int i = 0; i < k; ++i) d.Digits[i] = all[i];
    d.Count = k;
    d.Negative = std::signbit(x);
    return d;
}

std::string FormatGeneral(long double x, char sep) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    return GeneralLayout(DecimalConvert(x, 15, 9999), 15, sep);
}

std::string ExponentForm(long double x, char sep) {
    const DecimalRecord d = DecimalConvert(x, 13, 9999);
    std::string s;
    if (d.Count == 0) {
        s = "0";
        s += sep;
        s.append(12, '0');
        s += "E+0";
        return s;
    }
    if (d.Negative) s += '-';
    s += d.Digits[0];
    s += sep;
    for (int i = 1; i <= 12; ++i) s += i < d.Count ? d.Digits[i] : '0';
    s += 'E';
    const int e = d.E - 1;
    s += e < 0 ? '-' : '+';
    AppendExponent(s, e < 0 ? -e : e);
    return s;
}

std::string FixedForm(long double x, int precision, int decimals, bool grouping, const FormatOptions& opt) {
    if (precision < 2) precision = 2;
    if (precision > 18) precision = 18;
    if (decimals < 0) decimals = 0;  // only a pasted text can ask for fewer
    if (decimals > 18) decimals = 18;
    const DecimalRecord d = DecimalConvert(x, precision, decimals);
    if (d.E > precision) return GeneralLayout(d, precision, opt.Sep);

    std::string s;
    if (d.Negative) s += '-';
    int used = 0;  // digits consumed by the integer part
    if (d.E <= 0 || d.Count == 0) {
        s += '0';
    } else {
        const int e = d.E;
        for (int i = 0; i < e; ++i) {
            if (grouping && i > 0 && (e - i) % 3 == 0) s += opt.GroupSep;
            s += i < d.Count ? d.Digits[i] : '0';
        }
        used = e;
    }
    if (decimals > 0) {
        s += opt.Sep;
        int written = 0;
        if (d.Count > 0 && d.E < 0) {
            const int zeros = -d.E < decimals ? -d.E : decimals;
            s.append(static_cast<std::size_t>(zeros), '0');
            written = zeros;
        }
        for (int i = used; i < d.Count && written < decimals; ++i, ++written) s += d.Digits[i];
        s.append(static_cast<std::size_t>(decimals - written), '0');
    }
    return s;
}

std::string Indicate(long double x, std::string_view entry, bool pointEntered, const FormatOptions& opt) {
    if (x == 0) return pointEntered ? std::string(entry.substr(0, 19)) : std::string("0");
    const long double ax = std::fabs(x);
    if (ax <= 1e-15L || ax >= 1e15L) return ExponentForm(x, opt.Sep);
    if (entry.find_first_of("Ee") != std::string_view::npos) return std::string(entry);

    const int len = static_cast<int>(entry.size());
    const std::size_t p = entry.find(opt.Sep);
    const int pos = p == std::string_view::npos ? len : static_cast<int>(p) + 1;
    const int digits = len < 18 ? len : 18;
    return FixedForm(x, digits, digits - pos, opt.ThouSepOn, opt);
}

}  // namespace calvorex

// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_format.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "number_parse.h"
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

static_assert(LDBL_MANT_DIG == 64, "values are 80-bit extended");

// Eight decimal digits of v (below 10^8) as eight characters in one word, most significant
// first in memory: the lanes are split 4+4, 2+2, 1+1 by multiplications instead of divisions.
std::uint64_t EightDigits(std::uint64_t v) {
    std::uint64_t x = (v / 10000) | ((v % 10000) << 32);
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Full;  // /100 in each 32-bit lane
    x = q | ((x - q * 100) << 16);
    q = ((x * 103) >> 10) & 0x000F000F000F000Full;  // /10 in each 16-bit lane
    x = q | ((x - q * 10) << 8);
    return x + 0x3030303030303030ull;
}

// The 18 digits of n (10^17 <= n < 10^18).
void EighteenDigits(std::uint64_t n, char* out) {
    static_assert(std::endian::native == std::endian::little, "the digit words are laid out little-endian");
    const auto top = static_cast<unsigned>(n / 10000000000000000ull);
    out[0] = static_cast<char>('0' + top / 10);
    out[1] = static_cast<char>('0' + top % 10);
    const std::uint64_t b = EightDigits((n / 100000000) % 100000000), c = EightDigits(n % 100000000);
    std::memcpy(out + 2, &b, 8);
    std::memcpy(out + 10, &c, 8);
}

// y (0 <= y < 2^64) rounded to the nearest integer, ties to even. Adding 2^63 makes the unit
// in the last place 1, so the addition itself rounds; the significand then holds the integer.
std::uint64_t RoundToInteger(long double y) {
    const bool whole = y >= 0x1p63L;  // the unit in the last place is already 1
    if (!whole) y += 0x1p63L;
    std::uint64_t mant;
    std::memcpy(&mant, &y, sizeof mant);  // the 64-bit significand comes first
    if (whole) return mant;
    if (y == 0x1p64L) return 0x8000000000000000ull;  // rounded up to 2^64
    return mant - 0x8000000000000000ull;
}

int FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return static_cast<int>(q);
}

// A small fixed buffer for building indicator texts without a heap allocation per character.
class TextBuf {
public:
    void Put(char ch) { s_[n_++] = ch; }
    void Put(const char* p, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(p[i]);
    }
    void Put(std::string_view v) { Put(v.data(), v.size()); }
    void Repeat(char ch, int count) {
        for (int i = 0; i < count; ++i) Put(ch);
    }
    void PutInt(int e) {
        if (e < 0) { Put('-'); e = -e; }
        char buf[8];
        int k = 0;
        do { buf[k++] = static_cast<char>('0' + e % 10); e /= 10; } while (e > 0);
        while (k > 0) Put(buf[--k]);
    }
    void To(std::string& out) const { out.assign(s_, static_cast<std::size_t>(n_)); }

private:
    // The longest text: sign, 18 integer digits with 5 group separators of up to 4 bytes
    // (a longer separator is cut to 4), separator, 18 decimals; or an exponent form.
    static constexpr int kCap = 96;
    char s_[kCap];
    int n_ = 0;
};

// The general form's layout with a given precision.
void GeneralLayout(const DecimalRecord& d, int precision, char sep, TextBuf& b) {
    if (d.Negative) b.Put('-');
    if (d.Count == 0) {
        b.Put('0');
    } else if (d.E > precision || d.E < -3) {
        b.Put(d.Digits[0]);
        if (d.Count > 1) { b.Put(sep); b.Put(d.Digits + 1, static_cast<std::size_t>(d.Count - 1)); }
        b.Put('E');
        b.PutInt(d.E - 1);
    } else if (d.E <= 0) {
        b.Put('0');
        b.Put(sep);
        b.Repeat('0', -d.E);
        b.Put(d.Digits, static_cast<std::size_t>(d.Count));
    } else {
        const int e = d.E;
        for (int i = 0; i < e; ++i) b.Put(i < d.Count ? d.Digits[i] : '0');
        if (d.Count > e) { b.Put(sep); b.Put(d.Digits + e, static_cast<std::size_t>(d.Count - e)); }
    }
}

// Steps 1 to 3 of the decimal conversion: 18 digits (as one integer) and the exponent,
// independent of the precision and decimals asked for.
struct Raw18 {
    std::uint64_t N;  // 10^17 <= N < 10^18
    int E;
    // Which way N was rounded from the exact digits: +1 up, -1 down, 0 exact. A later rounding
    // to fewer digits needs it where N ends in 5 and zeros. Known is false where N came from
    // extended arithmetic (far from 1): it may then also be one unit off.
    int Dir = 0;
    bool Known = true;
};

__extension__ typedef unsigned __int128 U128;  // GCC and Clang, also MinGW

constexpr auto kPow10U128 = [] {
    std::array<U128, 39> t{};
    U128 v = 1;
    for (auto& x : t) { x = v; v *= 10; }
    return t;
}();

// round(mant * 10^k / 2^sh), ties to even, exactly, for 0 <= k <= 38 and 0 <= sh <= 127 when the
// result fits 64 bits.
std::uint64_t ScaledRound(std::uint64_t mant, int k, int sh, int& dir) {
    const U128 t = kPow10U128[static_cast<std::size_t>(k)];
    const U128 lo = static_cast<U128>(mant) * static_cast<std::uint64_t>(t);
    const U128 hi = static_cast<U128>(mant) * static_cast<std::uint64_t>(t >> 64);
    const auto p0 = static_cast<std::uint64_t>(lo);
    const U128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
    const auto p1 = static_cast<std::uint64_t>(mid);
    const auto p2 = static_cast<std::uint64_t>(mid >> 64) + static_cast<std::uint64_t>(hi >> 64);
    std::uint64_t q;
    bool above, tie, inexact;
    dir = 0;
    if (sh == 0) return p0;
    if (sh < 64) {
        q = (p0 >> sh) | (p1 << (64 - sh));
        const std::uint64_t rem = p0 & ((std::uint64_t{1} << sh) - 1), half = std::uint64_t{1} << (sh - 1);
        above = rem > half;
        tie = rem == half;
        inexact = rem != 0;
    } else if (sh == 64) {
        q = p1;
        above = p0 > (std::uint64_t{1} << 63);
        tie = p0 == (std::uint64_t{1} << 63);
        inexact = p0 != 0;
    } else {
        const int s2 = sh - 64;
        q = (p1 >> s2) | (p2 << (64 - s2));
        const std::uint64_t remHi = p1 & ((std::uint64_t{1} << s2) - 1), halfHi = std::uint64_t{1} << (s2 - 1);
        above = remHi > halfHi || (remHi == halfHi && p0 != 0);
        tie = remHi == halfHi && p0 == 0;
        inexact = remHi != 0 || p0 != 0;
    }
    if (above || (tie && (q & 1))) {
        ++q;
        dir = 1;
    } else if (inexact) {
        dir = -1;
    }
    return q;
}

// e is the unbiased binary exponent of ax and mant its significand, passed in because reading
// them back from the value costs a trip through memory.
// |x| x 10^(18 - E) rounded to an integer (nearest, ties to even). For ordinary magnitudes the
// product is formed exactly in integers, which is also faster than the extended arithmetic.
std::uint64_t Scaled18(long double ax, long long e, std::uint64_t mant, int E, int& dir, bool& known) {
    const int k = 18 - E, sh = 63 - static_cast<int>(e);
    dir = 0;
    known = true;
    if (k >= 0 && k <= 38 && sh >= 0 && sh <= 127) return ScaledRound(mant, k, sh, dir);
    // Above 10^18 and below 2^127: mant 2^-sh / 10^-k as one exact division of 128-bit integers.
    if (k < 0 && k >= -38 && sh >= -63 && sh <= 8) {
        const U128 num = sh <= 0 ? static_cast<U128>(mant) << -sh : static_cast<U128>(mant);
        const U128 den = sh <= 0 ? kPow10U128[static_cast<std::size_t>(-k)] : kPow10U128[static_cast<std::size_t>(-k)] << sh;
        if (sh <= 0 || den >> sh == kPow10U128[static_cast<std::size_t>(-k)]) {
            auto q = static_cast<std::uint64_t>(num / den);
            const U128 rem = num % den, twice = rem * 2;
            if (twice > den || (twice == den && (q & 1))) {
                ++q;
                dir = 1;
            } else if (rem != 0) {
                dir = -1;
            }
            return q;
        }
    }
    known = false;
    return RoundToInteger(ScaleByPow10(ax, k));
}

Raw18 Convert18(long double ax, long long e, std::uint64_t mant) {
    Raw18 r;
    int E = FloorDiv(e * 19728, 65536) + 1;
    int dir = 0;
    bool known = true;
    std::uint64_t N = Scaled18(ax, e, mant, E, dir, known);
    // The estimate of log10 2 is a little low, so far below 1 the estimate of E can be one too
    // large; N then has 17 digits and would lead with a zero.
    if (N < 100000000000000000ull) N = Scaled18(ax, e, mant, --E, dir, known);
    // One short (far above 1, or rounded up to 10^18): divide by ten, rounded the same way; a
    // last digit 5 is a tie only if N itself was exact.
    if (N >= 1000000000000000000ull) {
        std::uint64_t q = N / 10;
        const unsigned rem = static_cast<unsigned>(N % 10);
        if (rem > 5 || (rem == 5 && (dir < 0 || (dir == 0 && (q & 1))))) {
            ++q;
            dir = 1;
        } else if (rem != 0) {
            dir = -1;
        }
        N = q;
        ++E;
        if (N >= 1000000000000000000ull) { N /= 10; ++E; }  // 999...95 rounding up to 10^18
    }
    r.N = N;
    r.E = E;
    r.Dir = dir;
    r.Known = known;
    return r;
}

// The bits of an extended value: significand, then sign and biased exponent.
struct Bits {
    std::uint64_t Mant;
    std::uint16_t SignExp;
};

Bits BitsOf(const long double& x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    Bits b;
    std::memcpy(&b.Mant, bytes, sizeof b.Mant);
    b.SignExp = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    return b;
}

// Every key formats the same value twice (its general form, then the indicator text), so
// the last conversion is kept.
const Raw18& CachedConvert18(long double ax, const Bits& bits) {
    thread_local Bits lastBits{0, 0};  // zero is never converted, so it marks "nothing kept"
    thread_local Raw18 last{};
    if (bits.Mant != lastBits.Mant || (bits.SignExp & 0x7FFF) != lastBits.SignExp) {
        last = Convert18(ax, static_cast<long long>(bits.SignExp & 0x7FFF) - 16383, bits.Mant);
        lastBits = {bits.Mant, static_cast<std::uint16_t>(bits.SignExp & 0x7FFF)};
    }
    return last;
}

}  // namespace

bool IsZero(long double x) { return std::fabs(x) <= LDBL_TRUE_MIN; }

namespace {

// A nonnegative integer of any size, for the rare exact comparison below.
struct BigNat {
    std::vector<std::uint32_t> W;  // least significant first
    explicit BigNat(std::uint64_t v) : W{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)} {}
    void Mul(std::uint32_t f) {
        std::uint64_t carry = 0;
        for (std::uint32_t& w : W) {
            const std::uint64_t t = std::uint64_t{w} * f + carry;
            w = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) W.push_back(static_cast<std::uint32_t>(carry));
    }
    void MulPow5(int n) {
        for (; n >= 13; n -= 13) Mul(1220703125u);  // 5^13
        std::uint32_t f = 1;
        for (; n > 0; --n) f *= 5;
        Mul(f);
    }
    void Shl(int bits) {
        W.insert(W.begin(), static_cast<std::size_t>(bits / 32), 0u);
        if (const int r = bits % 32) {
            std::uint32_t carry = 0;
            for (std::uint32_t& w : W) {
                const std::uint32_t next = w >> (32 - r);
                w = (w << r) | carry;
                carry = next;
            }
            if (carry) W.push_back(carry);
        }
    }
    friend int Compare(BigNat a, BigNat b) {
        while (!a.W.empty() && a.W.back() == 0) a.W.pop_back();
        while (!b.W.empty() && b.W.back() == 0) b.W.pop_back();
        if (a.W.size() != b.W.size()) return a.W.size() < b.W.size() ? -1 : 1;
        for (std::size_t i = a.W.size(); i-- > 0;)
            if (a.W[i] != b.W[i]) return a.W[i] < b.W[i] ? -1 : 1;
        return 0;
    }
};

// The sign of |x| - (P + 1/2) 10^m, exactly, for |x| = mant 2^b: mant 2^(b - m + 1) against
// (2P + 1) 5^m 2^m... with the powers of five and two moved to whichever side keeps them whole.
int SideOfHalf(std::uint64_t mant, int b, std::uint64_t p, int m) {
    BigNat lhs(mant), rhs(2 * p + 1);
    if (m < 0) lhs.MulPow5(-m);
    else rhs.MulPow5(m);
    const int s = b - m + 1;
    if (s >= 0) lhs.Shl(s);
    else rhs.Shl(-s);
    return Compare(lhs, rhs);
}

}  // namespace

DecimalRecord DecimalConvert(const long double& x, int precision, int decimals) {
    DecimalRecord d;
    const Bits bits = BitsOf(x);
    const unsigned biased = bits.SignExp & 0x7FFFu;
    if (biased == 0 || biased == 0x7FFFu) return d;  // zero, subnormal (and non-finite)

    const Raw18& raw = CachedConvert18(std::fabs(x), bits);
    // The digits are written where they stay and rounded in place: copying freshly written
    // bytes with wide loads stalls.
    char* all = d.Digits;
    EighteenDigits(raw.N, all);
    int E = raw.E;

    long long keep = static_cast<long long>(E) + decimals;
    if (keep < 0) return d;
    if (keep > precision) keep = precision;
    if (keep > 18) keep = 18;
    int k = static_cast<int>(keep);

    // Half up, on the exact digits: where the 18 end in 5 and zeros, the way they were rounded
    // tells on which side of the half the value lies (no second rounding at the half). Where
    // that way is not known and the digits lie within a unit of the half, the value itself is
    // compared with the half.
    bool up = k < 18 && all[k] >= '5';
    if (k < 18) {
        std::uint64_t tail = 0, half = 5, p = 0;
        for (int i = k; i < 18; ++i) tail = tail * 10 + static_cast<std::uint64_t>(all[i] - '0');
        for (int i = k + 1; i < 18; ++i) half *= 10;
        if (raw.Known) {
            if (tail == half && raw.Dir > 0) up = false;
        } else if (tail + 1 >= half && tail <= half + 1) {
            for (int i = 0; i < k; ++i) p = p * 10 + static_cast<std::uint64_t>(all[i] - '0');
            const int b = static_cast<int>(bits.SignExp & 0x7FFF) - 16383 - 63;
            up = SideOfHalf(bits.Mant, b, p, E - k) >= 0;
        }
    }
    if (up) {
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
    d.Count = k;
    d.Negative = (bits.SignExp & 0x8000u) != 0;
    return d;
}

namespace {

// The texts written into an existing string so its buffer is reused; the value is taken by
// reference, as copying an extended value through memory again costs a stall.
void FormatGeneralInto(std::string& out, const long double& x, char sep) {
    if (std::isnan(x)) { out = "NAN"; return; }
    if (std::isinf(x)) { out = x < 0 ? "-INF" : "INF"; return; }
    TextBuf b;
    GeneralLayout(DecimalConvert(x, 15, 9999), 15, sep, b);
    b.To(out);
}

void ExponentFormInto(std::string& out, const long double& x, char sep) {
    const DecimalRecord d = DecimalConvert(x, 13, 9999);
    TextBuf b;
    if (d.Count == 0) {
        b.Put('0');
        b.Put(sep);
        b.Repeat('0', 12);
        b.Put("E+0");
    } else {
        if (d.Negative) b.Put('-');
        b.Put(d.Digits[0]);
        b.Put(sep);
        for (int i = 1; i <= 12; ++i) b.Put(i < d.Count ? d.Digits[i] : '0');
        b.Put('E');
        const int e = d.E - 1;
        b.Put(e < 0 ? '-' : '+');
        b.PutInt(e < 0 ? -e : e);
    }
    b.To(out);
}

// The fixed form's layout of a converted record.
void FixedLayout(const DecimalRecord& d, int precision, int decimals, const FormatOptions& opt, TextBuf& b) {
    const bool grouping = opt.ThouSepOn;
    if (d.E > precision) {
        GeneralLayout(d, precision, opt.Sep, b);
        return;
    }
    if (d.Negative) b.Put('-');
    int used = 0;  // digits consumed by the integer part
    if (d.E <= 0 || d.Count == 0) {
        b.Put('0');
    } else {
        const int e = d.E;
        for (int i = 0; i < e; ++i) {
            if (grouping && i > 0 && (e - i) % 3 == 0) b.Put(std::string_view(opt.GroupSep).substr(0, 4));
            b.Put(i < d.Count ? d.Digits[i] : '0');
        }
        used = e;
    }
    if (decimals > 0) {
        b.Put(opt.Sep);
        int written = 0;
        if (d.Count > 0 && d.E < 0) {
            written = -d.E < decimals ? -d.E : decimals;
            b.Repeat('0', written);
        }
        for (int i = used; i < d.Count && written < decimals; ++i, ++written) b.Put(d.Digits[i]);
        b.Repeat('0', decimals - written);
    }
}

void FixedFormInto(std::string& out, const long double& x, int precision, int decimals, const FormatOptions& opt) {
    if (precision < 2) precision = 2;
    if (precision > 18) precision = 18;
    if (decimals < 0) decimals = 0;  // only a pasted text can ask for fewer
    if (decimals > 18) decimals = 18;
    TextBuf b;
    FixedLayout(DecimalConvert(x, precision, decimals), precision, decimals, opt, b);
    b.To(out);
}

// The indicator texts of the last few computed values and of the number being typed, all under
// one format: a tape line writes the result the indicator has just shown, its first operand is
// mostly the result before it and its second the number typed. Found by the value's bits (so by
// value and sign, for the two zeros); a NaN is never kept. The typed number has a place of its
// own, so its digits as they come do not push the results out.
// Plain arrays: keeping a text costs the key path a copy of a few bytes, with no heap and no
// guard on first use.
class KeptResults {
public:
    std::string_view Find(const long double& x, const FormatOptions& opt) const {
        if (!SameFormat(opt)) return {};
        const Bits b = BitsOf(x);
        for (const Slot& k : slots_)
            if (k.Holds(b)) return k.View();
        if (typed_.Holds(b)) return typed_.View();
        return {};
    }
    void Keep(const long double& x, const FormatOptions& opt, std::string_view text) {
        if (Use(opt)) slots_[next_++ % kSlots].Set(x, text);
    }
    void KeepTyped(const long double& x, const FormatOptions& opt, std::string_view text) {
        if (Use(opt)) typed_.Set(x, text);
    }

private:
    static constexpr std::size_t kText = 62, kGroup = 8;
    struct Slot {
        Bits Value;
        char Text[kText];
        std::uint8_t Size;  // 0: nothing kept (no result text is empty)
        std::string_view View() const { return {Text, Size}; }
        bool Holds(const Bits& b) const { return Size != 0 && Value.Mant == b.Mant && Value.SignExp == b.SignExp; }
        void Set(const long double& x, std::string_view text) {
            if (text.empty() || text.size() > kText) {
                Size = 0;
                return;
            }
            Value = BitsOf(x);
            std::memcpy(Text, text.data(), text.size());
            Size = static_cast<std::uint8_t>(text.size());
        }
    };
    bool SameFormat(const FormatOptions& opt) const {
        if (opt.Sep != sep_ || opt.ThouSepOn != grouped_ || opt.GroupSep.size() != groupSize_) return false;
        for (std::size_t i = 0; i < groupSize_; ++i)
            if (opt.GroupSep[i] != group_[i]) return false;
        return true;
    }
    // Whether texts of opt can be kept; a new format drops the texts of the last.
    bool Use(const FormatOptions& opt) {
        if (SameFormat(opt)) return true;
        for (Slot& k : slots_) k.Size = 0;
        typed_.Size = 0;
        sep_ = 0;  // none kept until the format is in place
        if (opt.GroupSep.size() > kGroup) return false;
        std::memcpy(group_, opt.GroupSep.data(), opt.GroupSep.size());
        groupSize_ = opt.GroupSep.size();
        grouped_ = opt.ThouSepOn;
        sep_ = opt.Sep;
        return true;
    }
    static constexpr unsigned kSlots = 4;
    Slot slots_[kSlots];
    Slot typed_;
    unsigned next_;
    char sep_;  // 0 until a format is in place
    bool grouped_;
    char group_[kGroup];
    std::size_t groupSize_;
};
static_assert(std::is_trivially_destructible_v<KeptResults>);

// The record of a nonzero integer below 10^15 (the usual operand and result), read from its
// digits: DecimalConvert with 15 digits gives the same, all of them exact.
bool IntegerRecord(const long double& x, DecimalRecord& d) {
    const long double ax = std::fabs(x);
    if (!(ax >= 1 && ax < 1e15L)) return false;
    const auto n = static_cast<std::uint64_t>(ax);
    if (static_cast<long double>(n) != ax) return false;
    char digits[16] = {};
    int count = 0;
    for (std::uint64_t u = n; u != 0; u /= 10) digits[count++] = static_cast<char>('0' + u % 10);
    d.E = static_cast<std::int16_t>(count);
    int first = 0;
    while (digits[first] == '0') ++first;  // trailing zeros are carried by E
    d.Count = count - first;
    for (int i = 0; i < d.Count; ++i) d.Digits[i] = digits[count - 1 - i];
    d.Negative = std::signbit(x);
    return true;
}

constinit thread_local KeptResults kept{};

// Whether entry is how the general form writes x: an integer of at most 15 digits with no
// leading zero, and x that integer. Its indicator text is then its text as a result.
bool IsGeneralInteger(std::string_view entry, const long double& x) {
    std::size_t i = !entry.empty() && entry[0] == '-' ? 1 : 0;
    if (entry.size() <= i || entry.size() - i > 15 || entry[i] == '0') return false;
    std::int64_t n = 0;
    for (; i < entry.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(entry[i]) - unsigned{'0'};
        if (digit > 9) return false;
        n = n * 10 + digit;
    }
    return x == static_cast<long double>(entry[0] == '-' ? -n : n);
}


void FormatResultUnkept(std::string& entry, std::string& display, const long double& x, bool pointEntered,
                        const FormatOptions& opt);

}  // namespace

void FormatResultInto(std::string& entry, std::string& display, const long double& x, bool pointEntered,
                      const FormatOptions& opt) {
    FormatResultUnkept(entry, display, x, pointEntered, opt);
    if (!pointEntered && !std::isnan(x)) kept.Keep(x, opt, display);
}

std::string_view ResultText(const long double& x, const FormatOptions& opt) {
    if (const std::string_view text = kept.Find(x, opt); !text.empty()) return text;
    thread_local std::string entry, display;
    FormatResultInto(entry, display, x, false, opt);
    return display;
}

namespace {

void FormatResultUnkept(std::string& entry, std::string& display, const long double& x, bool pointEntered,
                        const FormatOptions& opt) {
    if (!std::isfinite(x)) {
        FormatGeneralInto(entry, x, opt.Sep);
        IndicateInto(display, x, entry, pointEntered, opt);
        return;
    }
    DecimalRecord d;
    if (!IntegerRecord(x, d)) d = DecimalConvert(x, 15, 9999);
    TextBuf general;
    GeneralLayout(d, 15, opt.Sep, general);
    general.To(entry);
    const long double ax = std::fabs(x);
    if (!InFixedFormRange(ax) || entry.size() > 18) {
        IndicateInto(display, x, entry, pointEntered, opt);
        return;
    }
    // Between the exponent-form bounds a general form of at most 18 characters keeps all its
    // digits on the indicator: the fixed form it asks for keeps the same digits, so the record
    // serves again. Its scientific texts (E-5 .. E-15) are shown as they are. Where the separator
    // stands follows from the record too.
    if (d.E > 15 || d.E < -3) {
        display = entry;
        return;
    }
    const int sign = d.Negative ? 1 : 0;
    const int len = static_cast<int>(entry.size());
    const int pos = d.E <= 0 ? sign + 2 : (d.Count > d.E ? sign + d.E + 1 : len);
    TextBuf b;
    FixedLayout(d, len < 2 ? 2 : len, len - pos, opt, b);
    b.To(display);
}

}  // namespace

void IndicateInto(std::string& out, const long double& x, std::string_view entry, bool pointEntered,
                  const FormatOptions& opt) {
    if (x == 0) {
        if (pointEntered) out.assign(entry.substr(0, 19));
        else out.assign(1, '0');
        return;
    }
    const long double ax = std::fabs(x);
    if (ax <= kFixedFormMin || ax >= kFixedFormMax) {  // NaN goes on to the fixed form
        ExponentFormInto(out, x, opt.Sep);
        return;
    }
    int pos = -1;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char ch = entry[i];
        if (ch == 'E' || ch == 'e') {
            out.assign(entry);
            return;
        }
        if (ch == opt.Sep && pos < 0) pos = static_cast<int>(i) + 1;
    }
    const int len = static_cast<int>(entry.size());
    if (pos < 0) pos = len;
    const int digits = len < 18 ? len : 18;
    FixedFormInto(out, x, digits, digits - pos, opt);
    if (pos == len && IsGeneralInteger(entry, x)) kept.KeepTyped(x, opt, out);
}

std::string FormatGeneral(long double x, char sep) {
    std::string s;
    FormatGeneralInto(s, x, sep);
    return s;
}

std::string ExponentForm(long double x, char sep) {
    std::string s;
    ExponentFormInto(s, x, sep);
    return s;
}

std::string FixedForm(long double x, int precision, int decimals, const FormatOptions& opt) {
    std::string s;
    FixedFormInto(s, x, precision, decimals, opt);
    return s;
}

std::string Indicate(long double x, std::string_view entry, bool pointEntered, const FormatOptions& opt) {
    std::string s;
    IndicateInto(s, x, entry, pointEntered, opt);
    return s;
}

std::string IndicatorSample(const FormatOptions& opt) {
    const std::string typed = std::string("123456789") + opt.Sep + "0123";
    return Indicate(ParseNumber(typed, opt.Sep).Value, typed, true, opt);
}

}  // namespace calvorex

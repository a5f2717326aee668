// SPDX-License-Identifier: MIT
#include "engine/json/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>

namespace engine {
namespace {

// ---- an unsigned integer of up to 1280 bits, as much as the digits of a double need ---------

class BigNumber {
public:
    explicit BigNumber(std::uint64_t value = 0) {
        while (value != 0) {
            words_[size_++] = static_cast<std::uint32_t>(value);
            value >>= 32;
        }
    }
    // Only the words in use are copied: the numbers of everyday values fill one or two.
    BigNumber(const BigNumber& other) : size_(other.size_) {
        std::memcpy(words_, other.words_, sizeof(std::uint32_t) * static_cast<std::size_t>(size_));
    }
    BigNumber& operator=(const BigNumber& other) {
        size_ = other.size_;
        std::memmove(words_, other.words_, sizeof(std::uint32_t) * static_cast<std::size_t>(size_));
        return *this;
    }

    void ShiftLeft(int bits) {
        if (size_ == 0 || bits == 0) return;
        const int whole = bits / 32;
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                const std::uint32_t word = words_[i];
                words_[i] = (word << part) | carry;
                carry = word >> (32 - part);
            }
            if (carry != 0) words_[size_++] = carry;
        }
        if (whole != 0) {
            for (int i = size_ - 1; i >= 0; --i) words_[i + whole] = words_[i];
            for (int i = 0; i < whole; ++i) words_[i] = 0;
            size_ += whole;
        }
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = static_cast<std::uint64_t>(words_[i]) * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void MultiplyPow10(int exponent) {
        for (; exponent >= 9; exponent -= 9) Multiply(1000000000u);
        static constexpr std::uint32_t kSmall[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (exponent > 0) Multiply(kSmall[exponent]);
    }

    void Add(const BigNumber& other) {
        const int size = size_ > other.size_ ? size_ : other.size_;
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t sum = static_cast<std::uint64_t>(i < size_ ? words_[i] : 0) +
                                      (i < other.size_ ? other.words_[i] : 0) + carry;
            words_[i] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        size_ = size;
        if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
    }

    // this -= other; `other` is not larger.
    void Subtract(const BigNumber& other) {
        std::int64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            std::int64_t difference = static_cast<std::int64_t>(words_[i]) - borrow -
                                      (i < other.size_ ? static_cast<std::int64_t>(other.words_[i]) : 0);
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0) difference += std::int64_t{1} << 32;
            words_[i] = static_cast<std::uint32_t>(difference);
        }
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    }

    // this /= divisor; gives the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = size_ - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | words_[i];
            words_[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
        return static_cast<std::uint32_t>(remainder);
    }

    bool IsZero() const { return size_ == 0; }

    friend int Compare(const BigNumber& a, const BigNumber& b) {
        if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
        for (int i = a.size_ - 1; i >= 0; --i)
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
        return 0;
    }

private:
    static constexpr int kWords = 40;
    std::uint32_t words_[kWords];  // words_[size_] and above are not kept
    int size_ = 0;
};

// The same operations on one 64-bit word, for the everyday values whose numbers all fit in one.
class SmallNumber {
public:
    explicit SmallNumber(std::uint64_t value = 0) : value_(value) {}
    void ShiftLeft(int bits) { value_ <<= bits; }
    void Multiply(std::uint32_t factor) { value_ *= factor; }
    void MultiplyPow10(int exponent) {
        for (; exponent > 0; --exponent) value_ *= 10;
    }
    void Add(const SmallNumber& other) { value_ += other.value_; }
    void Subtract(const SmallNumber& other) { value_ -= other.value_; }
    friend int Compare(const SmallNumber& a, const SmallNumber& b) {
        return a.value_ < b.value_ ? -1 : a.value_ > b.value_ ? 1 : 0;
    }
    // r / s, a digit; r keeps the remainder.
    friend int TakeDigit(SmallNumber& r, const SmallNumber& s) {
        const auto digit = static_cast<int>(r.value_ / s.value_);
        r.value_ %= s.value_;
        return digit;
    }

private:
    std::uint64_t value_;
};

int TakeDigit(BigNumber& r, const BigNumber& s) {
    int digit = 0;
    while (Compare(r, s) >= 0) {
        r.Subtract(s);
        ++digit;
    }
    return digit;
}

template <class Number>
int CompareSum(const Number& a, const Number& b, const Number& c) {
    Number sum = a;
    sum.Add(b);
    return Compare(sum, c);
}

// ---- the shortest digits ----------------------------------------------------------------------

struct Digits {
    char digits[24];
    int count = 0;
    int exponent = 0;  // the value is 0.d1d2...dn times 10^exponent
};

// The shortest digits of mantissa * 2^exponent that read back to it, the nearest of them when
// several have that length (Steele and White's free-format method, as Burger and Dybvig give it).
// `precision` is the mantissa width of the type and `minExponent` its exponent of subnormals;
// `k` is an estimate of the decimal exponent, one off at most.
template <class Number>
Digits ShortestDigitsIn(std::uint64_t mantissa, int exponent, int precision, int minExponent, int k) {
    // Values v = r / s; the neighbours lie at (r - mMinus) / s and (r + mPlus) / s, halfway
    // between v and the next value below and above. A text exactly halfway reads back to the
    // even mantissa, so the bounds count as inside when the mantissa is even.
    const bool boundsInside = (mantissa & 1u) == 0;
    const bool atPowerOfTwo = mantissa == (std::uint64_t{1} << (precision - 1)) && exponent > minExponent;
    Number r(mantissa);
    Number s(1);
    Number mPlus(1);
    Number mMinus(1);
    if (exponent >= 0) {
        r.ShiftLeft(exponent + (atPowerOfTwo ? 2 : 1));
        s.ShiftLeft(atPowerOfTwo ? 2 : 1);
        mPlus.ShiftLeft(exponent + (atPowerOfTwo ? 1 : 0));
        mMinus.ShiftLeft(exponent);
    } else {
        r.ShiftLeft(atPowerOfTwo ? 2 : 1);
        s.ShiftLeft(-exponent + (atPowerOfTwo ? 2 : 1));
        mPlus.ShiftLeft(atPowerOfTwo ? 1 : 0);
    }

    // The decimal exponent k: the least with (r + mPlus) / s below 10^k (at most, when the upper
    // bound is outside), the estimate corrected either way.
    if (k >= 0) {
        s.MultiplyPow10(k);
    } else {
        r.MultiplyPow10(-k);
        mPlus.MultiplyPow10(-k);
        mMinus.MultiplyPow10(-k);
    }
    auto aboveHigh = [&](const Number& top) {  // the upper bound reaches 1 (times s)
        const int c = CompareSum(r, top, s);
        return boundsInside ? c >= 0 : c > 0;
    };
    while (aboveHigh(mPlus)) {
        s.Multiply(10);
        ++k;
    }
    for (;;) {
        Number r10 = r;
        Number m10 = mPlus;
        r10.Multiply(10);
        m10.Multiply(10);
        const int c = CompareSum(r10, m10, s);
        if (boundsInside ? c >= 0 : c > 0) break;
        r = r10;
        mPlus = m10;
        mMinus.Multiply(10);
        --k;
    }

    Digits out;
    out.exponent = k;
    for (;;) {
        r.Multiply(10);
        mPlus.Multiply(10);
        mMinus.Multiply(10);
        int digit = TakeDigit(r, s);
        const int low = Compare(r, mMinus);
        const bool belowLow = boundsInside ? low <= 0 : low < 0;  // rounding down stays inside
        const bool aboveHighNow = aboveHigh(mPlus);               // rounding up stays inside
        if (!belowLow && !aboveHighNow) {
            out.digits[out.count++] = static_cast<char>('0' + digit);
            continue;
        }
        if (belowLow && aboveHighNow) {
            // Both stay inside: the nearer, the even digit when exactly halfway.
            Number twice = r;
            twice.ShiftLeft(1);
            const int half = Compare(twice, s);
            if (half > 0 || (half == 0 && digit % 2 == 1)) ++digit;
        } else if (aboveHighNow) {
            ++digit;
        }
        out.digits[out.count++] = static_cast<char>('0' + digit);
        return out;
    }
}

Digits ShortestDigits(std::uint64_t mantissa, int exponent, int precision, int minExponent) {
    const double value = std::ldexp(static_cast<double>(mantissa), exponent);
    const int k = static_cast<int>(std::ceil(std::log10(value) - 1e-10));
    // s is 2^(1 or 2, and -exponent when that is positive) times 10^k when k is positive; every
    // number stays below 100 s. With s below 2^56 one word holds them all.
    const int powerOfTwo = 2 + (exponent < 0 ? -exponent : 0);
    const int sBits = powerOfTwo + (k >= 0 ? (k + 1) * 10 / 3 + 1 : 0);
    if (sBits <= 56) return ShortestDigitsIn<SmallNumber>(mantissa, exponent, precision, minExponent, k);
    return ShortestDigitsIn<BigNumber>(mantissa, exponent, precision, minExponent, k);
}

// The decimal digits of mantissa * 2^exponent, an integer (exponent >= 0) of at most 24 digits.
Digits IntegerDigits(std::uint64_t mantissa, int exponent) {
    BigNumber value(mantissa);
    value.ShiftLeft(exponent);
    char reversed[sizeof(Digits::digits)];
    int count = 0;
    while (!value.IsZero() && count < static_cast<int>(sizeof reversed)) reversed[count++] = static_cast<char>('0' + value.Divide(10));
    Digits out;
    out.count = count;
    out.exponent = count;
    for (int i = 0; i < count; ++i) out.digits[i] = reversed[count - 1 - i];
    return out;
}

// Whether %f is the shorter layout of the digits (or as short as %e).
bool FixedIsShorter(const Digits& d) {
    const int n = d.count;
    const int e = d.exponent - 1;  // of the first digit
    const int magnitude = e < 0 ? -e : e;
    const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    const int fixedLength = e >= 0 ? (n <= e + 1 ? e + 1 : n + 1) : n + 1 - e;
    return fixedLength <= scientificLength;
}

// printf's %f or %e layout of the digits, whichever is shorter (%f on a tie).
char* Layout(char* out, bool negative, const Digits& d) {
    if (negative) *out++ = '-';
    const int n = d.count;
    const int e = d.exponent - 1;
    const int magnitude = e < 0 ? -e : e;
    if (FixedIsShorter(d)) {
        if (e < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -e - 1; ++i) *out++ = '0';
            std::memcpy(out, d.digits, static_cast<std::size_t>(n));
            return out + n;
        }
        for (int i = 0; i <= e || i < n; ++i) {
            if (i == e + 1) *out++ = '.';
            *out++ = i < n ? d.digits[i] : '0';
        }
        return out;
    }
    *out++ = d.digits[0];
    if (n > 1) {
        *out++ = '.';
        std::memcpy(out, d.digits + 1, static_cast<std::size_t>(n - 1));
        out += n - 1;
    }
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// ---- reading ---------------------------------------------------------------------------------

// The process locale may want a ',' where JSON has a '.'; the standard parser runs in "C".
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Exact powers of ten as doubles.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPow10 = 22;
constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;

// Whether JSON's number grammar covers all of `text`; also gathers the first 19 significant
// digits as an integer, the power of ten that goes with them, and whether digits were left out.
struct Scanned {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int significant = 0;   // digits in mantissa (leading zeros not counted)
    bool truncated = false;
    long long exponent = 0;
};

bool Scan(std::string_view text, Scanned& out) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };
    auto take = [&](char c, bool afterPoint) {
        if (out.significant == 0 && c == '0') {
            if (afterPoint) --out.exponent;
            return;
        }
        if (out.significant < 19) {
            out.mantissa = out.mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++out.significant;
            if (afterPoint) --out.exponent;
        } else {
            if (c != '0') out.truncated = true;
            if (!afterPoint) ++out.exponent;
        }
    };
    if (i < n && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    if (!isDigit(i)) return false;
    if (text[i] == '0') {
        ++i;
    } else {
        while (isDigit(i)) take(text[i++], false);
    }
    if (i < n && text[i] == '.') {
        ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i)) take(text[i++], true);
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        if (!isDigit(i)) return false;
        long long written = 0;
        while (isDigit(i)) {
            if (written < 100000) written = written * 10 + (text[i] - '0');  // beyond any double either way
            ++i;
        }
        out.exponent += negativeExponent ? -written : written;
    }
    return i == n;
}

// mantissa * 10^exponent in one correctly rounded operation, when both factors are exact.
std::optional<double> ExactProduct(std::uint64_t mantissa, long long exponent) {
    if (mantissa > kMaxExactInteger) return std::nullopt;
    if (mantissa == 0) return 0.0;
    if (exponent < 0) {
        if (exponent < -kMaxExactPow10) return std::nullopt;
        return static_cast<double>(mantissa) / kExactPow10[-exponent];
    }
    // 123e25 is 1230000e20: move what fits of the power into the integer first.
    while (exponent > kMaxExactPow10) {
        if (mantissa > kMaxExactInteger / 10) return std::nullopt;
        mantissa *= 10;
        --exponent;
    }
    return static_cast<double>(mantissa) * kExactPow10[exponent];
}

std::optional<double> ReadWithCLocale(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, CLocale());
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The double nearest to digits * 10^exponent (digits read as an integer).
double DigitsValue(const Digits& d) {
    std::uint64_t mantissa = 0;
    for (int i = 0; i < d.count; ++i) mantissa = mantissa * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
    const long long exponent = d.exponent - d.count;
    if (const std::optional<double> exact = ExactProduct(mantissa, exponent)) return *exact;
    std::string text(d.digits, static_cast<std::size_t>(d.count));
    text += 'e';
    text += std::to_string(exponent);
    return ReadWithCLocale(text).value_or(std::numeric_limits<double>::infinity());
}

template <class Float, class Bits>
void Decompose(Float value, std::uint64_t& mantissa, int& exponent, bool& negative) {
    constexpr int precision = std::numeric_limits<Float>::digits;  // with the hidden bit
    constexpr int exponentBias = std::numeric_limits<Float>::max_exponent - 1 + precision - 1;
    constexpr int bits = static_cast<int>(sizeof(Bits) * 8);
    Bits raw;
    std::memcpy(&raw, &value, sizeof raw);
    negative = (raw >> (bits - 1)) != 0;
    const Bits fraction = raw & ((Bits{1} << (precision - 1)) - 1);
    const int field = static_cast<int>((raw >> (precision - 1)) & ((Bits{1} << (bits - precision)) - 1));
    if (field == 0) {
        mantissa = fraction;
        exponent = 1 - exponentBias;
    } else {
        mantissa = fraction | (Bits{1} << (precision - 1));
        exponent = field - exponentBias;
    }
}

// A large integer (one with no fraction bits: exponent > 0) that is written in full, with zeros
// after its shortest digits, shows its own digits there instead, as %f prints them: as long, and
// the text std::to_chars gives.
Digits FullInteger(const Digits& shortest, std::uint64_t mantissa, int exponent) {
    if (exponent <= 0 || shortest.exponent <= shortest.count || !FixedIsShorter(shortest)) return shortest;
    return IntegerDigits(mantissa, exponent);
}

char* WriteZero(char* out, bool negative) {
    if (negative) *out++ = '-';
    *out++ = '0';
    return out;
}

}  // namespace

char* WriteShortest(char* out, double value) {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
    Decompose<double, std::uint64_t>(value, mantissa, exponent, negative);
    if (mantissa == 0) return WriteZero(out, negative);
    constexpr int precision = std::numeric_limits<double>::digits;
    constexpr int minExponent = std::numeric_limits<double>::min_exponent - precision;
    return Layout(out, negative, FullInteger(ShortestDigits(mantissa, exponent, precision, minExponent), mantissa, exponent));
}

char* WriteShortest(char* out, float value) {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool negative = false;
    Decompose<float, std::uint32_t>(value, mantissa, exponent, negative);
    if (mantissa == 0) return WriteZero(out, negative);
    constexpr int precision = std::numeric_limits<float>::digits;
    constexpr int minExponent = std::numeric_limits<float>::min_exponent - precision;
    const Digits digits = ShortestDigits(mantissa, exponent, precision, minExponent);
    // Readers take a number as the nearest double and narrow that to a float. In the rare case in
    // which rounding twice lands on a neighbour, the float is written as the double it is.
    if (static_cast<float>(DigitsValue(digits)) != std::fabs(value))
        return WriteShortest(out, static_cast<double>(value));
    return Layout(out, negative, FullInteger(digits, mantissa, exponent));
}

void AppendShortest(std::string& out, float value) {
    char text[kNumberTextCapacity];
    out.append(text, WriteShortest(text, value));
}

void AppendShortest(std::string& out, double value) {
    char text[kNumberTextCapacity];
    out.append(text, WriteShortest(text, value));
}

std::optional<double> ParseNumber(std::string_view text) {
    Scanned scanned;
    if (!Scan(text, scanned)) return std::nullopt;
    if (!scanned.truncated) {
        if (const std::optional<double> exact = ExactProduct(scanned.mantissa, scanned.exponent))
            return scanned.negative ? -*exact : *exact;
    }
    return ReadWithCLocale(text);
}

std::optional<float> NarrowToFloat(double value) {
    // Halfway between the largest float and 2^128 rounds up (to the even mantissa): infinity.
    constexpr double kFirstBeyond = 0x1.ffffffp+127;
    if (!std::isfinite(value) || std::fabs(value) >= kFirstBeyond) return std::nullopt;
    return static_cast<float>(value);
}

}  // namespace engine

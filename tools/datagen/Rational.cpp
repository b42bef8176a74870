#include "Rational.h"

#include <algorithm>
#include <cmath>

namespace crvn::datagen
{

BigUInt::BigUInt(std::uint64_t value)
{
    while (value != 0) {
        m_limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigUInt::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

int BigUInt::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    // Every limb below the top one counts 32 bits, and the loop adds the top limb's used bits:
    // limbs {x, 5} give 32 + 3 = 35.
    int bits = int(m_limbs.size() - 1) * 32;
    for (std::uint32_t top = m_limbs.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

bool BigUInt::bit(int index) const
{
    const std::size_t limb = std::size_t(index) / 32;
    // An index past the top limb reads as a 0 bit.
    return limb < m_limbs.size() && ((m_limbs[limb] >> (index % 32)) & 1u);
}

BigUInt BigUInt::shiftedLeft(int bits) const
{
    if (isZero() || bits == 0)
        return *this;
    BigUInt r;
    const int limbs = bits / 32;
    const int rest = bits % 32;
    // Whole 32-bit steps become zero limbs placed below the shifted value.
    r.m_limbs.assign(std::size_t(limbs), 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : m_limbs) {
        // rest == 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
        r.m_limbs.push_back(rest == 0 ? limb : (limb << rest) | carry);
        // The high bits that leave this limb are carried into the next one.
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    if (carry != 0)
        r.m_limbs.push_back(carry);
    return r;
}

BigUInt BigUInt::shiftedRight(int bits) const
{
    const std::size_t limbs = std::size_t(bits) / 32;
    const int rest = bits % 32;
    if (limbs >= m_limbs.size())
        return {};
    BigUInt r;
    for (std::size_t i = limbs; i < m_limbs.size(); ++i) {
        std::uint32_t limb = m_limbs[i] >> rest;
        // The low bits of the next limb fill the top of this one; rest == 0 is guarded for the
        // same 32-bit shift reason.
        if (rest != 0 && i + 1 < m_limbs.size())
            limb |= m_limbs[i + 1] << (32 - rest);
        r.m_limbs.push_back(limb);
    }
    r.trim();
    return r;
}

int compare(const BigUInt& a, const BigUInt& b)
{
    // Limb count decides first, which holds only because both values are trimmed.
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size() ? -1 : 1;
    for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

BigUInt operator+(const BigUInt& a, const BigUInt& b)
{
    BigUInt r;
    const std::size_t n = std::max(a.m_limbs.size(), b.m_limbs.size());
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t sum = carry;
        if (i < a.m_limbs.size())
            sum += a.m_limbs[i];
        if (i < b.m_limbs.size())
            sum += b.m_limbs[i];
        r.m_limbs.push_back(static_cast<std::uint32_t>(sum));
        carry = sum >> 32;
    }
    if (carry != 0)
        r.m_limbs.push_back(static_cast<std::uint32_t>(carry));
    return r;
}

BigUInt operator-(const BigUInt& a, const BigUInt& b)
{
    BigUInt r;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::int64_t diff = std::int64_t(a.m_limbs[i]) - borrow;
        if (i < b.m_limbs.size())
            diff -= b.m_limbs[i];
        // A negative difference borrows: 2^32 is added back and 1 is taken from the next limb.
        // Limbs of b above a's length are never read, so a must be at least b.
        borrow = diff < 0 ? 1 : 0;
        r.m_limbs.push_back(static_cast<std::uint32_t>(diff + (borrow << 32)));
    }
    r.trim();
    return r;
}

BigUInt operator*(const BigUInt& a, const BigUInt& b)
{
    if (a.isZero() || b.isZero())
        return {};
    BigUInt r;
    r.m_limbs.assign(a.m_limbs.size() + b.m_limbs.size(), 0);
    for (std::size_t i = 0; i < a.m_limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.m_limbs.size(); ++j) {
            // At most (2^32-1)^2 + 2*(2^32-1) = 2^64-1, so the sum fits in 64 bits.
            const std::uint64_t cur =
                std::uint64_t(a.m_limbs[i]) * b.m_limbs[j] + r.m_limbs[i + j] + carry;
            r.m_limbs[i + j] = static_cast<std::uint32_t>(cur);
            carry = cur >> 32;
        }
        // Row i - 1 wrote only up to index i + |b| - 1, so this slot is still zero and can be
        // assigned rather than added to.
        r.m_limbs[i + b.m_limbs.size()] = static_cast<std::uint32_t>(carry);
    }
    r.trim();
    return r;
}

BigUInt::DivMod BigUInt::divMod(const BigUInt& a, const BigUInt& b)
{
    // Schoolbook binary long division: the numbers here are a few hundred bits at most.
    DivMod result;
    if (compare(a, b) < 0) {
        result.remainder = a;
        return result;
    }
    const int bits = a.bitLength();
    result.quotient.m_limbs.assign(std::size_t(bits + 31) / 32, 0);
    BigUInt& r = result.remainder;
    // Bits of a go into the remainder from the top down, and b is subtracted whenever it fits. For
    // 13 / 4 (1101): r = 1, 3, 6 - 4 = 2, 5 - 4 = 1, setting quotient bits 1 and 0, which gives 3
    // remainder 1.
    for (int i = bits - 1; i >= 0; --i) {
        r = r.shiftedLeft(1);
        if (a.bit(i)) {
            // Shifting zero leaves no limbs, so one is added before the new bit is set.
            if (r.m_limbs.empty())
                r.m_limbs.push_back(0);
            r.m_limbs[0] |= 1u;
        }
        if (compare(r, b) >= 0) {
            r = r - b;
            result.quotient.m_limbs[std::size_t(i) / 32] |= 1u << (i % 32);
        }
    }
    result.quotient.trim();
    return result;
}

// Euclid's algorithm: the loop ends when b is zero, and gcd(x, 0) is x.
BigUInt BigUInt::gcd(BigUInt a, BigUInt b)
{
    while (!b.isZero()) {
        BigUInt r = divMod(a, b).remainder;
        a = std::move(b);
        b = std::move(r);
    }
    return a;
}

// Only the two lowest limbs are read; higher limbs are dropped.
std::uint64_t BigUInt::low64() const
{
    std::uint64_t v = 0;
    if (!m_limbs.empty())
        v = m_limbs[0];
    if (m_limbs.size() > 1)
        v |= std::uint64_t(m_limbs[1]) << 32;
    return v;
}

std::string BigUInt::toDecimal() const
{
    if (isZero())
        return "0";
    std::string digits;
    BigUInt v = *this;
    const BigUInt ten(10);
    while (!v.isZero()) {
        DivMod d = divMod(v, ten);
        // The remainder of a division by ten is below 10, so its low 64 bits are the whole digit.
        digits.push_back(char('0' + d.remainder.low64()));
        v = std::move(d.quotient);
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Negating in unsigned arithmetic also gives the magnitude 2^63 for the most negative int64.
Rational::Rational(std::int64_t value)
    : m_negative(value < 0),
      m_num(value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value)), m_den(1)
{
}

Rational::Rational(BigUInt numerator, BigUInt denominator, bool negative)
    : m_negative(negative), m_num(std::move(numerator)), m_den(std::move(denominator))
{
    normalize();
}

void Rational::normalize()
{
    // Zero has one form, non-negative over 1, so == matches it whatever sign or denominator it
    // came with.
    if (m_num.isZero()) {
        m_negative = false;
        m_den = BigUInt(1);
        return;
    }
    const BigUInt g = BigUInt::gcd(m_num, m_den);
    if (!(g == BigUInt(1))) {
        m_num = BigUInt::divMod(m_num, g).quotient;
        m_den = BigUInt::divMod(m_den, g).quotient;
    }
}

std::optional<Rational> Rational::fromDecimal(std::string_view text)
{
    std::size_t i = 0;
    BigUInt mantissa;
    // "0.0254" gives mantissa 254 and scale -4, which normalize reduces to 127/5000.
    int scale = 0; // value = mantissa * 10^scale
    int digits = 0;
    const BigUInt ten(10);
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        mantissa = mantissa * ten + BigUInt(std::uint64_t(text[i] - '0'));
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            mantissa = mantissa * ten + BigUInt(std::uint64_t(text[i] - '0'));
            ++i;
            ++digits;
            --scale;
        }
    }
    // At least one digit must come before or after the point: "5." and ".5" are read, "." and any
    // leading sign are not.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negative = text[i++] == '-';
        int exponent = 0;
        int expDigits = 0;
        // The bound stops the int from overflowing: no digit is read once the exponent reaches
        // 10000, so "1e123456" keeps the digit 6 unread and fails the end check below.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && exponent < 10000) {
            exponent = exponent * 10 + (text[i++] - '0');
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        scale += negative ? -exponent : exponent;
    }
    if (i != text.size())
        return std::nullopt;
    // 10^|scale| multiplies the mantissa for a non-negative scale and becomes the denominator
    // otherwise.
    BigUInt power(1);
    for (int k = 0; k < std::abs(scale); ++k)
        power = power * ten;
    return scale >= 0 ? Rational(mantissa * power, BigUInt(1)) : Rational(mantissa, power);
}

std::optional<Rational> Rational::reciprocal() const
{
    if (isZero())
        return std::nullopt;
    return Rational(m_den, m_num, m_negative);
}

// A negative exponent raises the reciprocal, so only zero fails; exponent 0 gives 1 by the loop
// running zero times.
std::optional<Rational> Rational::power(int exponent) const
{
    Rational base = *this;
    if (exponent < 0) {
        auto r = reciprocal();
        if (!r)
            return std::nullopt;
        base = *r;
        exponent = -exponent;
    }
    Rational result(1);
    for (int k = 0; k < exponent; ++k)
        result = result * base;
    return result;
}

Rational operator-(const Rational& a)
{
    Rational r = a;
    // Zero keeps its non-negative sign so the normal form holds.
    if (!r.isZero())
        r.m_negative = !r.m_negative;
    return r;
}

Rational operator+(const Rational& a, const Rational& b)
{
    // a/b + c/d is computed as (ad + cb) / bd on magnitudes, and the constructor reduces the sum.
    const BigUInt x = a.m_num * b.m_den;
    const BigUInt y = b.m_num * a.m_den;
    const BigUInt den = a.m_den * b.m_den;
    if (a.m_negative == b.m_negative)
        return Rational(x + y, den, a.m_negative);
    // Signs differ: subtract the smaller magnitude from the larger.
    if (compare(x, y) >= 0)
        return Rational(x - y, den, a.m_negative);
    // Here y > x, so the result takes b's sign.
    return Rational(y - x, den, b.m_negative);
}

Rational operator-(const Rational& a, const Rational& b)
{
    return a + (-b);
}

Rational operator*(const Rational& a, const Rational& b)
{
    // The sign is negative when exactly one factor is; a zero product is made non-negative by
    // normalize.
    return Rational(a.m_num * b.m_num, a.m_den * b.m_den, a.m_negative != b.m_negative);
}

std::optional<Rational> divide(const Rational& a, const Rational& b)
{
    const auto inverse = b.reciprocal();
    if (!inverse)
        return std::nullopt;
    return a * *inverse;
}

std::optional<double> Rational::toDouble() const
{
    if (isZero())
        return 0.0;
    // Find the scale s for which m = floor(num * 2^s / den) has exactly 53 bits; the bits
    // beyond m (the remainder) decide the rounding.
    int s = 53 - (m_num.bitLength() - m_den.bitLength());
    BigUInt::DivMod d;
    BigUInt divisor;
    for (;;) {
        // The numerator is shifted for s >= 0 and the denominator otherwise, so both stay whole
        // numbers.
        const BigUInt a = s >= 0 ? m_num.shiftedLeft(s) : m_num;
        divisor = s >= 0 ? m_den : m_den.shiftedLeft(-s);
        d = BigUInt::divMod(a, divisor);
        const int bits = d.quotient.bitLength();
        if (bits == 53)
            break;
        // The first guess from the bit lengths leaves a quotient of 53 or 54 bits, so at most one
        // step down follows.
        s += bits < 53 ? 1 : -1;
    }
    BigUInt m = d.quotient;
    // Twice the remainder against the divisor tells whether the dropped part is below, at or above
    // one half; at exactly one half, m is rounded to even.
    const int half = compare(d.remainder.shiftedLeft(1), divisor);
    if (half > 0 || (half == 0 && m.isOdd()))
        m = m + BigUInt(1);
    // Rounding 2^53 - 1 up gives 2^53, 54 bits with a zero low bit, so halving it and lowering s
    // keeps the value exact.
    if (m.bitLength() == 54) {
        m = m.shiftedRight(1);
        --s;
    }
    // The value is m * 2^-s with 2^52 <= m < 2^53; keep to normal doubles.
    const int exponent = 52 - s; // value lies in [2^exponent, 2^(exponent+1))
    // The value 1 gives m = 2^52 and s = 52, so exponent 0; an exponent outside -1022..1023 leaves
    // the normal doubles.
    if (exponent < -1022 || exponent > 1023)
        return std::nullopt;
    // m is below 2^53, so converting it to double and scaling by a power of two are both exact.
    const double value = std::ldexp(double(m.low64()), -s);
    return m_negative ? -value : value;
}

} // namespace crvn::datagen

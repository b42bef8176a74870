#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crvn::datagen
{

// A non-negative integer of any size, as little-endian 32-bit limbs. It offers just what exact
// fractions need: the four operations, shifts, comparison and the greatest common divisor.
class BigUInt
{
public:
    BigUInt() = default;
    explicit BigUInt(std::uint64_t value);

    bool isZero() const { return m_limbs.empty(); }
    bool isOdd() const { return !m_limbs.empty() && (m_limbs.front() & 1u); }
    int bitLength() const;
    bool bit(int index) const;

    BigUInt shiftedLeft(int bits) const;
    BigUInt shiftedRight(int bits) const;

    // Quotient and remainder of a / b; b must not be zero.
    struct DivMod;
    static DivMod divMod(const BigUInt& a, const BigUInt& b);
    static BigUInt gcd(BigUInt a, BigUInt b);

    std::uint64_t low64() const;
    std::string toDecimal() const;

    friend int compare(const BigUInt& a, const BigUInt& b);
    friend bool operator==(const BigUInt& a, const BigUInt& b) { return a.m_limbs == b.m_limbs; }
    friend BigUInt operator+(const BigUInt& a, const BigUInt& b);
    friend BigUInt operator-(const BigUInt& a, const BigUInt& b); // requires a >= b
    friend BigUInt operator*(const BigUInt& a, const BigUInt& b);

private:
    void trim();
    std::vector<std::uint32_t> m_limbs;
};

struct BigUInt::DivMod {
    BigUInt quotient;
    BigUInt remainder;
};

// An exact fraction, always in lowest terms with a positive denominator.
class Rational
{
public:
    Rational() : m_den(1) {}
    Rational(std::int64_t value);
    Rational(BigUInt numerator, BigUInt denominator, bool negative = false);

    // Reads a decimal number such as "0.0254", "1.602176634e-19" or "42" exactly.
    static std::optional<Rational> fromDecimal(std::string_view text);

    bool isZero() const { return m_num.isZero(); }
    bool isNegative() const { return m_negative; }
    const BigUInt& numerator() const { return m_num; }
    const BigUInt& denominator() const { return m_den; }

    // This raised to an integer power; nothing when zero is raised to a negative power.
    std::optional<Rational> power(int exponent) const;
    std::optional<Rational> reciprocal() const;

    // The double nearest to this value, ties to even: the one correctly rounded result.
    // Nothing when the value lies outside the range of normal doubles (zero gives 0).
    std::optional<double> toDouble() const;

    friend Rational operator-(const Rational& a);
    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator-(const Rational& a, const Rational& b);
    friend Rational operator*(const Rational& a, const Rational& b);
    // Division by zero gives nothing.
    friend std::optional<Rational> divide(const Rational& a, const Rational& b);
    friend bool operator==(const Rational& a, const Rational& b) = default;

private:
    void normalize();
    bool m_negative = false;
    BigUInt m_num;
    BigUInt m_den;
};

} // namespace crvn::datagen

/*
 * Evaluates an arithmetic expression exactly over Rational values, with names looked up in a
 * Definitions map. Parser reads the text in one pass by recursive descent, with one method per
 * precedence level: sum calls product, which calls unary, which calls power, which calls primary
 * for parentheses, numbers and names. Each level returns an empty optional on failure, and the
 * first message given to fail is kept with its column. run turns the result into an Evaluation
 * that holds either the value or that error.
 */
#include "Expression.h"

#include <cctype>

namespace crvn::datagen
{

namespace
{

// A recursive-descent reader over the expression text. The first error stops it.
class Parser
{
public:
    Parser(std::string_view text, const Definitions& definitions)
        : m_text(text), m_definitions(definitions)
    {
    }

    Evaluation run()
    {
        // After a full sum, any text left over (e.g. the "3" in "2 3") is an error at its first
        // non-blank character.
        std::optional<Rational> value = sum();
        skipBlanks();
        if (value && m_pos != m_text.size())
            fail("unexpected '" + std::string(m_text.substr(m_pos, 1)) + "'");
        if (!m_error.empty())
            return {std::nullopt, m_error};
        return {value, {}};
    }

private:
    void fail(const std::string& message)
    {
        // Later failures while the calls unwind leave the first message as it is; columns count
        // from 1, so an error at m_pos 0 reports column 1.
        if (m_error.empty())
            m_error = message + " at column " + std::to_string(m_pos + 1);
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    // Blanks are skipped before the comparison, so "2 + 3" and "2+3" read the same; when nothing
    // matches, m_pos stays just past the blanks.
    bool take(char c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<Rational> sum()
    {
        std::optional<Rational> left = product();
        // The loop folds to the left: "8-3-2" becomes (8-3)-2 = 3.
        while (left) {
            if (take('+')) {
                const auto right = product();
                if (!right)
                    return std::nullopt;
                left = *left + *right;
            } else if (take('-')) {
                const auto right = product();
                if (!right)
                    return std::nullopt;
                left = *left - *right;
            } else {
                break;
            }
        }
        return left;
    }

    std::optional<Rational> product()
    {
        std::optional<Rational> left = unary();
        while (left) {
            if (take('*')) {
                const auto right = unary();
                if (!right)
                    return std::nullopt;
                left = *left * *right;
            } else if (take('/')) {
                const auto right = unary();
                if (!right)
                    return std::nullopt;
                // divide gives an empty value for a zero divisor; the loop then ends and the empty
                // value is returned.
                left = divide(*left, *right);
                if (!left)
                    fail("division by zero");
            } else {
                break;
            }
        }
        return left;
    }

    std::optional<Rational> unary()
    {
        // Unary minus takes its operand from power, so "-2^2" reads as -(2^2) = -4.
        if (take('-')) {
            const auto v = unary();
            return v ? std::optional(-*v) : std::nullopt;
        }
        if (take('+'))
            return unary();
        return power();
    }

    std::optional<Rational> power()
    {
        std::optional<Rational> base = primary();
        // Only one '^' is read, because the exponent is an integer literal and not a recursive
        // call: "2^3^2" gives 8 and leaves "^2" for run to report as unexpected.
        if (!base || !take('^'))
            return base;
        skipBlanks();
        bool negative = false;
        // The sign is read directly, with no blank allowed after it, so "2^- 3" fails with "an
        // integer power is expected".
        if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
            negative = m_text[m_pos++] == '-';
        int exponent = 0;
        const std::size_t start = m_pos;
        // Reading stops once the exponent reaches 1000, which keeps it within int: "2^12345" reads
        // 1234 and leaves "5" as unexpected trailing text.
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])) &&
               exponent < 1000)
            exponent = exponent * 10 + (m_text[m_pos++] - '0');
        if (m_pos == start) {
            fail("an integer power is expected");
            return std::nullopt;
        }
        // power gives an empty value when zero is raised to a negative power.
        auto result = base->power(negative ? -exponent : exponent);
        if (!result)
            fail("zero raised to a negative power");
        return result;
    }

    std::optional<Rational> primary()
    {
        skipBlanks();
        if (m_pos >= m_text.size()) {
            fail("the expression ends too early");
            return std::nullopt;
        }
        const char c = m_text[m_pos];
        if (take('(')) {
            auto inner = sum();
            // When the inner sum has failed, its error already stands and the missing-')' message
            // is not added.
            if (inner && !take(')')) {
                fail("')' is missing");
                return std::nullopt;
            }
            return inner;
        }
        // A leading '.' also starts a number, so ".5" is read as a number.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return name();
        fail("unexpected '" + std::string(1, c) + "'");
        return std::nullopt;
    }

    std::optional<Rational> number()
    {
        const std::size_t start = m_pos;
        auto isDigit = [this](std::size_t i) {
            return i < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[i]));
        };
        // Digits and dots are gathered greedily, however many dots there are;
        // Rational::fromDecimal judges the gathered text.
        while (isDigit(m_pos) || (m_pos < m_text.size() && m_text[m_pos] == '.'))
            ++m_pos;
        // An exponent belongs to the number only when digits follow it: "2e3", "1.6e-19".
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            std::size_t p = m_pos + 1;
            if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-'))
                ++p;
            // With no digit after it, the 'e' stays unread: "2e" reads 2, and run then reports the
            // 'e' as unexpected.
            if (isDigit(p)) {
                m_pos = p;
                while (isDigit(m_pos))
                    ++m_pos;
            }
        }
        auto value = Rational::fromDecimal(m_text.substr(start, m_pos - start));
        if (!value)
            fail("malformed number");
        return value;
    }

    std::optional<Rational> name()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        const std::string_view word = m_text.substr(start, m_pos - start);
        const auto it = m_definitions.find(word);
        if (it == m_definitions.end()) {
            // m_pos goes back to the start of the word, so the reported column points at the
            // unknown name's first letter.
            m_pos = start;
            fail("unknown name '" + std::string(word) + "'");
            return std::nullopt;
        }
        return it->second;
    }

    std::string_view m_text;
    const Definitions& m_definitions;
    std::size_t m_pos = 0;
    std::string m_error;
};

} // namespace

// Each call builds a fresh Parser, so no state carries over between evaluations, and the
// definitions are only read.
Evaluation evaluate(std::string_view expression, const Definitions& definitions)
{
    return Parser(expression, definitions).run();
}

} // namespace crvn::datagen

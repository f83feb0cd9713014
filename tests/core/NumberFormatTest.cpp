/*
 * Checks the texts made from floats against tables of expected strings, and the shortest forms
 * against std::to_chars. Table rows pair a formatter with a value and run through ExpectTexts. The
 * decimal separator and the environment variables are state shared by the whole process, so the
 * tests that change them put them back: one by hand, the other through ScopedEnv.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <optional>
#include <random>
#include <string>

#include "platform/core/NumberFormat.h"

namespace rs {
namespace {

using Format = void (*)(float, std::string&);
// One table row: the formatter to call, its input and the exact text expected.
struct Case {
    Format format;
    float value;
    const char* text;
};

// One string serves all the rows, so a formatter that appended to it instead of replacing its text
// would fail from the second row on.
void ExpectTexts(std::initializer_list<Case> cases) {
    std::string out;
    for (const auto& c : cases) {
        c.format(c.value, out);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// Three income purchases in a row: the float sum is 1.3000001, not 1.3.
const float kIncomeAfterThreePurchases = 1.0f + 0.1f + 0.1f + 0.1f;

// The rows fix the rounding and the trimming: -0.2 rounds to zero and loses its sign, 2.0 keeps
// its ".0" with one decimal but not as a power, and 3.25, a tie that a float holds exactly, goes
// up to 3.3.
TEST(NumberFormatTest, FormatsAsTheScreensShowThem) {
    ExpectTexts({
        {FormatWhole, 12.6f, "13"},
        {FormatWhole, 12.4f, "12"},
        {FormatWhole, 0.0f, "0"},
        {FormatWhole, -0.2f, "0"},
        {FormatWhole, 1500.f, "1500"},
        {FormatOneDecimal, 1.5f, "1.5"},
        {FormatOneDecimal, 2.0f, "2.0"},
        {FormatOneDecimal, 2.26f, "2.3"},
        {FormatGeneral, 10.0f, "10"},
        {FormatGeneral, 15.0f, "15"},
        {FormatGeneral, 2.5f, "2.5"},
        {FormatGeneral, 0.1f, "0.1"},
        {FormatPower, 2.0f, "2"},
        {FormatPower, 2.5f, "2.5"},
        {FormatPower, 3.25f, "3.3"},
    });
}

// Seven significant digits are kept: 1.3000001 has eight, so it rounds to 1.300000 and its
// trailing zeros go, leaving 1.3.
TEST(NumberFormatTest, GeneralShowsTheDigitsAFloatHoldsAndNeverAnExponent) {
    ExpectTexts({
        {FormatGeneral, kIncomeAfterThreePurchases, "1.3"},
        {FormatGeneral, 10.0f * kIncomeAfterThreePurchases, "13"},  // a money reward, not 13.000001
        {FormatGeneral, 1234.567f, "1234.567"},
        {FormatGeneral, 0.3333333f, "0.3333333"},
        {FormatGeneral, 10000000.0f, "10000000"},    // a coin balance, not 1e+07
        {FormatGeneral, 123456792.0f, "123456800"},  // seven digits and the zeros that place them
        {FormatGeneral, 0.00001f, "0.00001"},
        {FormatGeneral, -2.5f, "-2.5"},
        {FormatGeneral, -0.0f, "0"},
    });
}

// Sets an environment variable for one scope (unset when `value` is nullptr).
class ScopedEnv {
  public:
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer getenv returned. old_ stays empty when the variable was not set, which differs from
    // set to an empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NumberFormatTest, TheSystemLocaleGivesTheSeparatorAndDotWhereNoneIsSet) {
    struct LocaleCase {
        const char* all;
        const char* numeric;
        const char* lang;
        char separator;
    };
    for (const LocaleCase& c : {
             LocaleCase{nullptr, nullptr, nullptr, '.'},               // nothing set
             LocaleCase{"C.UTF-8", nullptr, nullptr, '.'},             // installed everywhere
             LocaleCase{nullptr, nullptr, "xx_NOWHERE.UTF-8", '.'},    // not installed
             LocaleCase{"POSIX", "xx_NOWHERE.UTF-8", "C.UTF-8", '.'},  // LC_ALL wins
         }) {
        // All three variables are set or unset in every row, so the machine's own settings cannot
        // decide the result.
        ScopedEnv all("LC_ALL", c.all), numeric("LC_NUMERIC", c.numeric), lang("LANG", c.lang);
        EXPECT_EQ(SystemDecimalSeparator(), c.separator)
            << (c.all ? c.all : "-") << " " << (c.numeric ? c.numeric : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    // A locale with a decimal comma, where the machine has one installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE.utf8"}) {
        // std::locale throws for a name that is not installed, and the next name is tried. With
        // none installed, the comma goes unchecked and the test still passes.
        try {
            std::locale probe(name);
        } catch (const std::runtime_error&) {
            continue;
        }
        // LC_ALL is unset because it would override LC_NUMERIC. LANG names a locale with a dot, so
        // a comma shows that LC_NUMERIC was preferred to it.
        ScopedEnv all("LC_ALL", nullptr), numeric("LC_NUMERIC", name), lang("LANG", "C.UTF-8");
        EXPECT_EQ(SystemDecimalSeparator(), ',') << name;
        break;
    }
}

TEST(NumberFormatTest, DecimalTextsUseTheSeparatorInForce) {
    // The separator outlives the test. The checks in ExpectTexts do not return early, so the line
    // that restores it is reached even when a row fails.
    const char before = DecimalSeparator();
    SetDecimalSeparator(',');
    ExpectTexts({
        {FormatOneDecimal, 1.5f, "1,5"},
        {FormatPower, 2.5f, "2,5"},
        {FormatPower, 3.0f, "3"},
        {FormatGeneral, kIncomeAfterThreePurchases, "1,3"},
        {FormatGeneral, -0.00001f, "-0,00001"},
        {FormatWhole, 1500.0f, "1500"},  // whole numbers have no separators at all
        {FormatGeneral, 10000000.0f, "10000000"},
    });
    SetDecimalSeparator(before);
}

// The shortest texts match what std::to_chars writes for floats (the browser's library has no
// floating to_chars, so the game writes them itself): a table of the awkward ones, then a sweep of
// bit patterns across every exponent.
TEST(NumberFormatTest, ShortestTextsMatchTheStandardLibrarys) {
    // Compares both notations for one value. 64 characters are enough: in fixed form the largest
    // float takes 39 digits, and the smallest, 1e-45, takes 47 characters. The texts are built
    // from the returned lengths, as to_chars writes no terminator.
    const auto expectSame = [](float value) {
        char mine[64], theirs[64];
        for (const auto format : {std::chars_format::scientific, std::chars_format::fixed}) {
            const std::size_t n = format == std::chars_format::scientific
                                      ? ShortestScientific(value, mine, sizeof mine)
                                      : ShortestFixed(value, mine, sizeof mine);
            const auto r = std::to_chars(theirs, theirs + sizeof theirs, value, format);
            ASSERT_EQ(std::string(mine, n), std::string(theirs, r.ptr)) << "for the float " << value;
        }
    };
    for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.3f, 2.5f, 1e-5f, 1.5e-6f, 123456.79f, 1e15f,
                    16777217.0f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 0.70710677f, 100.0f, 9.999999e9f})
        expectSame(v);
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t pattern = bits();
        float v;
        std::memcpy(&v, &pattern, sizeof v);
        // Random bits also make infinities and NaNs, about one in 256, which are left out.
        if (std::isfinite(v)) expectSame(v);
    }
}

// Zero is the answer when the text does not fit. "123456" needs six characters and "1.5e+00"
// seven, while "1.5" and its terminator fill the four bytes exactly.
TEST(NumberFormatTest, ShortestTextsRefuseABufferTooSmall) {
    char out[4];
    EXPECT_EQ(ShortestFixed(123456.0f, out, sizeof out), 0u);
    EXPECT_EQ(ShortestScientific(1.5f, out, sizeof out), 0u);
    EXPECT_EQ(ShortestFixed(1.5f, out, sizeof out), 3u);
    EXPECT_STREQ(out, "1.5");
}

}  // namespace
}  // namespace rs

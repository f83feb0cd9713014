#include <gtest/gtest.h>

#include "platform/core/NumberFormat.h"

namespace rs {
namespace {

TEST(NumberFormatTest, FormatsAsTheScreensShowThem) {
    struct Case {
        void (*format)(float, std::string&);
        float value;
        const char* text;
    };
    const Case cases[] = {
        {FormatWhole, 12.6f, "13"},      {FormatWhole, 12.4f, "12"},       {FormatWhole, 0.0f, "0"},
        {FormatWhole, -0.2f, "0"},       {FormatWhole, 1500.f, "1500"},    {FormatOneDecimal, 1.5f, "1.5"},
        {FormatOneDecimal, 2.0f, "2.0"}, {FormatOneDecimal, 2.26f, "2.3"}, {FormatGeneral, 10.0f, "10"},
        {FormatGeneral, 15.0f, "15"},    {FormatGeneral, 2.5f, "2.5"},     {FormatGeneral, 0.1f, "0.1"},
        {FormatPower, 2.0f, "2"},        {FormatPower, 2.5f, "2.5"},       {FormatPower, 3.25f, "3.3"},
    };
    std::string out;
    for (const auto& c : cases) {
        c.format(c.value, out);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

}  // namespace
}  // namespace rs

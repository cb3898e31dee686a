// The number fields' reading: blanks around and one sign are taken, anything else is no number.

#include <gtest/gtest.h>

#include "devtools/ApiTestSceneScript.h"

namespace Vesk {
namespace {

// Runs a table of texts through `ParseDecimal32` and compares each result with the number or
// `nullopt` expected; a number one past the 32-bit maximum gives `nullopt`, not a wrapped value.
// `ParseDecimal64` is then tried on two large values.
TEST(ParseDecimalTest, TakesBlanksAndOneSignAndNothingElse) {
    const struct {
        std::string_view text;
        std::optional<int32_t> value;
    } cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"+42", 42},
        {"-42", -42},
        {"\t7\n", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"++1", std::nullopt},
        {"1 2", std::nullopt},
        {"12x", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDecimal32(c.text), c.value) << "'" << c.text << "'";
    }
    // 2^53 + 1: a reading by way of a double would give 9007199254740992.
    EXPECT_EQ(ParseDecimal64(" 9007199254740993 "), 9007199254740993LL);
    EXPECT_EQ(ParseDecimal64("9223372036854775808"), std::nullopt);
}

}  // namespace
}  // namespace Vesk

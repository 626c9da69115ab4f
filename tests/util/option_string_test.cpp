/*
 * Checks how an option's value is cut out of a string of options separated by spaces, in narrow
 * and wide form.
 */
#include "util/option_string.h"

#include <gtest/gtest.h>

namespace qxdsp {
namespace {

TEST(OptionString, FindsTheValueOfAKey) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view Options, Value;
    } cases[] = {
        {"oepid:abc ohid:x", "abc"},   {"ohid:x oepid:abc", "abc"}, {"ohid:x", ""},
        {"ohid:x oepid:", ""},         {"oepid:1 oepid:2", "1"},    {"xoepid:inside", "inside"},
        {"oepid:a\tb ohid:x", "a\tb"}, {"OEPID:abc", ""},           {"oepid:a\0b"sv, "a"},
    };
    // The first match wins, even inside a longer word, and case matters. A tab belongs to the
    // value, but a zero byte ends it.
    for (const auto& c : cases) EXPECT_EQ(GetOptionValueA(c.Options, "oepid:"), c.Value) << c.Options;
    EXPECT_EQ(GetOptionValueW(L"oepid:abc ohid:x", L"ohid:"), L"x");
}

}  // namespace
}  // namespace qxdsp

// Runs the example host as a program of its own, against the shipped library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/host.h"

namespace qxdsp::test {
namespace {

int Enhance(const std::string& arguments) {
    return std::system(
        ('"' + std::filesystem::absolute(ENHANCE).make_preferred().string() + "\" " + arguments).c_str());
}

void WriteFile(const char* name, const Stereo& signal) {
    std::ofstream file(name, std::ios::binary);
    for (size_t i = 0; i < signal[0].size(); ++i) {
        for (const Samples& channel : signal)
            file.write(reinterpret_cast<const char*>(&channel[i]), sizeof channel[i]);
    }
}

Samples ReadFile(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return Unpack<int32_t>({std::istreambuf_iterator<char>(file), {}});
}

TEST(Enhance, GivesTheSameLimitedSoundOnBothPaths) {
    WriteFile("in.raw", Programme(48001));
    ASSERT_EQ(Enhance("in.raw host.raw"), 0);
    ASSERT_EQ(Enhance("--simulate in.raw simulated.raw"), 0);

    const Samples in = ReadFile("in.raw"), out = ReadFile("host.raw");
    EXPECT_EQ(out.size(), in.size());
    EXPECT_NE(out, in);
    EXPECT_GT(Db(Peak(out)), -6);
    EXPECT_LT(Db(Peak(out)), -0.9);
    EXPECT_EQ(ReadFile("simulated.raw"), out);
}

TEST(Enhance, FailsWithoutHarmingItsInput) {
    WriteFile("only.raw", Programme(10));
    for (const char* arguments :
         {"", "missing.raw out.raw", "only.raw only.raw", "only.raw missing/out.raw"}) {
        EXPECT_NE(Enhance(arguments), 0) << arguments;
    }
    EXPECT_EQ(ReadFile("only.raw").size(), 20u);
}

}  // namespace
}  // namespace qxdsp::test

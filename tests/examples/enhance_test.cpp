// Runs the example host as a program of its own, against the shipped library.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/host.h"

namespace qxdsp::test {
namespace {

// What the host says lands in said.txt, so that a refusal the test asks for stays out of the log.
int Enhance(const std::string& arguments) {
    const std::string program = std::filesystem::absolute(ENHANCE).make_preferred().string();
    return std::system(('"' + program + "\" " + arguments + " 2>said.txt").c_str());
}

std::string Said() {
    std::ifstream file("said.txt");
    return {std::istreambuf_iterator<char>(file), {}};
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
    ASSERT_EQ(Enhance("in.raw host.raw"), 0) << Said();
    ASSERT_EQ(Enhance("--simulate in.raw simulated.raw"), 0) << Said();

    const Samples in = ReadFile("in.raw"), out = ReadFile("host.raw");
    EXPECT_EQ(out.size(), in.size());
    EXPECT_NE(out, in);
    EXPECT_GT(Db(Peak(out)), -6);
    EXPECT_LT(Db(Peak(out)), -0.9);
    EXPECT_EQ(ReadFile("simulated.raw"), out);
}

TEST(Enhance, FailsWithoutHarmingItsInput) {
    WriteFile("only.raw", Programme(10));
    std::ofstream("odd.raw", std::ios::binary) << "7 bytes";
    const struct {
        const char* Arguments;
        const char* Says;
    } refusals[] = {
        {"", "usage: enhance [--simulate] IN OUT"},
        {"missing.raw out.raw", "cannot read missing.raw"},
        {"only.raw only.raw", "the output is the input"},
        {"only.raw missing/out.raw", "cannot write missing/out.raw"},
        {"odd.raw odd-out.raw", "odd.raw does not hold whole frames: a frame is 8 bytes, left then right"},
    };
    for (const auto& refusal : refusals) {
        EXPECT_NE(Enhance(refusal.Arguments), 0) << refusal.Arguments;
        EXPECT_THAT(Said(), testing::StartsWith("enhance: " + std::string(refusal.Says)))
            << refusal.Arguments;
    }
    EXPECT_EQ(ReadFile("only.raw").size(), 20u);
    EXPECT_FALSE(std::filesystem::exists("odd-out.raw"));
}

}  // namespace
}  // namespace qxdsp::test

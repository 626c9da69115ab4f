/*
 * Checks where the progress text written to an AudioDspCommLogger ends up, which depends on the
 * host type. With HostType_TraceLog a flush hands the text gathered so far to the current trace
 * target as one debugger message. With HostType_Default it goes to the file named on the first
 * line of iSST_log_file_name.txt. The fake debugger has to exist before the flush, since it
 * collects the messages.
 */
#include "transport/comm/logger.h"

#include <gmock/gmock.h>
#include <qxdsp/qxdsp.h>

#include <filesystem>
#include <fstream>

#include "fakes/fake_debugger.h"

namespace qxdsp {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TraceTargetPtr EnabledTarget(const wchar_t* source) {
    const TraceTargetPtr target = MakeTraceTarget();
    DBG_TRACE_SetSource(*target.GetTrace(), source);
    target.GetTrace()->Enabled = true;
    return target;
}

TEST(TraceSink, EachFlushIsOneVerbatimLine) {
    const fakes::FakeDebugger debugger;
    AudioDspCommLogger logger(EnabledTarget(L"A"), HostType_TraceLog);
    logger.GetSink() << "100%s of " << 7 << " \xC3\xA9" << std::endl;
    // The byte 0xFF can't occur in UTF-8, so it arrives as the replacement character, EF BF BD,
    // while the valid C3 A9 above passes unchanged.
    logger.GetSink() << "not UTF-8: \xFF" << std::endl;
    logger.GetSink() << "two\nlines" << std::endl;
    EXPECT_THAT(debugger.Messages(),
                ElementsAre("100%s of 7 \xC3\xA9\n", "not UTF-8: \xEF\xBF\xBD\n", "two\nlines\n"));
}

TEST(TraceSink, TextGoesToTheTargetOfTheMomentOfItsFlush) {
    const fakes::FakeDebugger debugger;
    {
        AudioDspCommLogger logger(MakeTraceTarget(), HostType_TraceLog);
        logger.GetSink() << "dropped while tracing is off" << std::endl;
        logger.SetTraceTarget({});
        // The first flush drops its text for want of a target. "early, " stays in the buffer, so
        // it joins "late" in one message for B.
        logger.GetSink() << "dropped without a target" << std::endl << "early, ";
        logger.SetTraceTarget(EnabledTarget(L"B"));
        // "last words" is never flushed here. The logger's destructor sends it, without a newline,
        // which is why the block ends before the messages are read.
        logger.GetSink() << "late" << std::endl << "last words";
    }
    EXPECT_THAT(debugger.Messages(), ElementsAre("early, late\n", "last words"));
    EXPECT_THAT(debugger.Lines(), testing::Each(StartsWith("B[")));
}

// In a directory of its own, where no other test program finds the name file.
class FileSink : public testing::Test {
protected:
    FileSink() {
        std::filesystem::remove_all(Directory);
        std::filesystem::create_directory(Directory);
        std::filesystem::current_path(Directory);
    }
    ~FileSink() override {
        // Step out first, because Windows does not remove a directory that is some process's
        // current one.
        std::filesystem::current_path(Directory.parent_path());
        std::filesystem::remove_all(Directory);
    }

    static std::string Contents(const char* name) {
        std::ifstream file(name);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // Initialized before the constructor body runs, so it is based on the directory the program
    // was in before the fixture changes it.
    const std::filesystem::path Directory = std::filesystem::current_path() / "file_sink";
};

TEST_F(FileSink, EmptiesAndFillsTheFileThatTheFirstLineNames) {
    for (const char* names : {"progress.txt", "progress.txt\n", "progress.txt\nother.txt\n"}) {
        std::ofstream("iSST_log_file_name.txt") << names;
        std::ofstream("progress.txt") << "from an earlier transport\n";

        // A logger for the trace log must leave the named file as it was.
        AudioDspCommLogger tracing({}, HostType_TraceLog);
        EXPECT_EQ(Contents("progress.txt"), "from an earlier transport\n");

        AudioDspCommLogger logger({}, HostType_Default);
        logger.GetSink() << "next device" << std::endl;
        // Read while the logger is still alive, so std::endl alone must have brought the text to
        // the disk.
        EXPECT_EQ(Contents("progress.txt"), "next device\n") << names;
    }
}

TEST_F(FileSink, DiscardsEverythingWithoutAUsableName) {
    const fakes::FakeDebugger debugger;
    const auto write = [] {
        AudioDspCommLogger logger(EnabledTarget(L"A"), HostType_PresetManager);
        logger.SetTraceTarget(EnabledTarget(L"B"));
        logger.GetSink() << "next device" << std::endl;
    };
    // The first run has no name file at all; the loop then tries an empty one, a missing folder
    // and a name of 600 characters.
    write();
    for (const std::string& name : {std::string(), std::string("no/such/folder"), std::string(600, 'x')}) {
        std::ofstream("iSST_log_file_name.txt") << name;
        write();
    }
    // Once the test's own file is gone, an empty directory proves that the logger created none.
    std::filesystem::remove("iSST_log_file_name.txt");
    EXPECT_TRUE(std::filesystem::is_empty(Directory));
    EXPECT_THAT(debugger.Lines(), IsEmpty());
}

}  // namespace
}  // namespace qxdsp

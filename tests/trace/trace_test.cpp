#include "trace/trace.h"

#include <gmock/gmock.h>

#include <thread>

#include "fakes/fake_debugger.h"
#include "platform/thread.h"

namespace qxdsp {
namespace {

using testing::ElementsAre;

class Tracing : public testing::Test {
protected:
    Tracing() {
        DBG_TRACE_SetSource(State, L"SRC");
        State.Enabled = true;
    }

    std::string Prefix() const {
        return "SRC[" + std::to_string(State.InstanceId) + ":" + std::to_string(platform::CurrentThreadId()) +
               "]: ";
    }

    fakes::FakeDebugger Debugger;
    TraceTargetPtr Target = MakeTraceTarget();
    DBG_TRACE& State = *Target.GetTrace();
};

TEST_F(Tracing, ScopesIndentTheLinesBetweenTheirEnds) {
    {
        const CTraceFuncScope outer(Target, L"Outer");
        const CTraceFuncScope inner(Target, L"Inner", L"Share = 5%i");
        Trace(Target, L"%i\n", 7);
    }
    const std::string p = Prefix();
    EXPECT_THAT(Debugger.Lines(),
                ElementsAre(p + "{ Outer()\n", p + "  { Inner(Share = 5%i)\n", p + "    7\n",
                            p + "  } Inner(Share = 5%i)\n", p + "} Outer()\n"));
}

TEST_F(Tracing, TheSwitchIsTestedForEachLine) {
    State.Enabled = false;
    {
        const CTraceFuncScope nowhere(TraceTargetPtr(), L"Nowhere");
        const CTraceFuncScope scope(Target, L"Late", L"forgotten");
        Trace(Target, L"off\n");
        Trace(TraceTargetPtr(), L"no target\n");
        State.Enabled = true;
    }
    EXPECT_THAT(Debugger.Lines(), ElementsAre(Prefix() + "} Late()\n"));
}

TEST_F(Tracing, ALineOf4096CharactersIsCut) {
    const size_t room = 4095 - Prefix().size();
    for (const size_t length : {room, room + 1, room * 3}) Trace(Target, L"%s", std::wstring(length, L'x'));
    const std::string cut = Prefix() + std::string(room - 4, 'x') + " ...";
    EXPECT_THAT(Debugger.Lines(), ElementsAre(Prefix() + std::string(room, 'x'), cut, cut));
}

TEST_F(Tracing, IndentationStopsAt1023) {
    State.Indent = 1020;
    EXPECT_EQ(DBG_TRACE_Indent(State), 1022);
    EXPECT_EQ(DBG_TRACE_Indent(State), 1023);
    EXPECT_EQ(DBG_TRACE_Unindent(State), 1021);
}

TEST_F(Tracing, AStreamKeepsItsOwnNumberWhenRenamed) {
    const uint32_t id = State.InstanceId;
    DBG_TRACE other;
    DBG_TRACE_SetSource(other, L"SRC");
    DBG_TRACE_SetSource(State, std::wstring(300, L'n'));
    EXPECT_EQ(State.InstanceId, id);
    EXPECT_EQ(other.InstanceId, id + 1);
    EXPECT_EQ(State.SourceName, std::wstring(255, L'n'));
}

TEST_F(Tracing, LinesStayWholeWhileAnotherThreadIndents) {
    constexpr int kRounds = 500;
    std::thread printer([target = Target] {
        for (int i = 0; i < kRounds; ++i) Trace(target, L"line\n");
    });
    for (int i = 0; i < kRounds; ++i) const CTraceFuncScope scope(Target, L"F");
    printer.join();
    EXPECT_THAT(Debugger.Messages(),
                testing::AllOf(testing::SizeIs(3 * kRounds),
                               testing::Each(testing::AnyOf("line\n", "{ F()\n", "} F()\n"))));
}

TEST(TraceTargetPtr, HoldsExactlyOneReference) {
    struct Counted : ITraceFuncCallTarget {
        uint32_t AddRef() override { return ++Count; }
        uint32_t Release() override { return --Count; }
        DBG_TRACE* GetTrace() override { return nullptr; }
        uint32_t Count = 0;
    } first, second;
    {
        TraceTargetPtr holder(&first);
        const TraceTargetPtr copy = holder;
        holder = copy;
        EXPECT_EQ(first.Count, 2u);
        holder = &second;
        EXPECT_EQ(first.Count, 1u);
        EXPECT_EQ(second.Count, 1u);
    }
    EXPECT_EQ(first.Count + second.Count, 0u);
}

}  // namespace
}  // namespace qxdsp

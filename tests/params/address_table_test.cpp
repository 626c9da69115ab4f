/*
 * Checks how a module version decides which parameters get an address, which are reported as
 * deprecated or unsupported, and with what priority they are sent. Init selects the version and is
 * enough for priorities; addresses exist only after GenerateAddresses has run for that version.
 */
#include "params/address_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_debugger.h"

namespace qxdsp {
namespace {

constexpr auto V = DspModuleVersion::Of;

TEST(ParamAddressTable, GivesAddressesToWhatTheVersionSupportsAndReportsTheRest) {
    // The three counts of a row add up to 489, for example 296 + 193 + 0, so no parameter is
    // dropped without a report.
    const struct {
        DspModuleVersion Version;
        uint32_t Addresses;
        long Deprecated, Unsupported;
    } cases[] = {
        {V(1, 1, 22, 1), 296, 193, 0},  {V(1, 1, 16, 0), 197, 0, 292}, {V(1, 1, 19, 5), 474, 0, 15},
        {V(1, 1, 19, 6), 281, 193, 15}, {V(1, 1, 22, 2), 0, 489, 0},   {V(0, 0, 0, 0), 0, 0, 489},
    };
    DBG_TRACE log;
    log.Enabled = true;
    ParamAddressTable table;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version.Packed);
        const fakes::FakeDebugger debugger;
        table.Init(c.Version);
        EXPECT_EQ(table.GenerateAddresses(&log, L""), c.Addresses);
        // Addresses are handed out in steps of 0x10000, so 296 of them end at 0x1280000. The table
        // is reused from row to row, and an address left over from a larger version would show up
        // as a maximum that is too high.
        EXPECT_EQ(*std::max_element(table.Address.begin(), table.Address.end()), c.Addresses * 0x10000);

        const auto lines = debugger.Messages();
        const auto count = [&](const char* end) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.ends_with(end); });
        };
        EXPECT_EQ(count(" is deprecated.\n"), c.Deprecated);
        EXPECT_EQ(count(" is not supported.\n"), c.Unsupported);
    }
}

TEST(ParamAddressTable, OldModulesGetTheirSwitchesFirst) {
    ParamAddressTable table;
    for (const auto& [version, priority] :
         {std::pair{V(1, 1, 19, 5), 3000u}, {V(1, 1, 19, 6), 950u}, {V(0, 0, 0, 0), 950u}}) {
        table.Init(version);
        EXPECT_EQ(table.PriorityOf(ParamId_BassEnable), priority);
        EXPECT_EQ(table.PriorityOf(ParamId_AutoLevelEnable), 950u);
    }
}

TEST(ParamAddressTable, CurveFitFiltersShareTheirRow) {
    ParamAddressTable table;
    table.Init(V(1, 1, 21, 1));
    table.GenerateAddresses(nullptr, L"");
    // One table entry serves a channel's filters, which lie 64 apart: the last is at the entry's
    // address + 1472, well below the next step of 0x10000.
    EXPECT_EQ(table.AddressOf(ParamId_SCalCurveFitFiltL + 23), table.Address[487] + 23 * 64);
    EXPECT_EQ(table.AddressOf(ParamId_SCalCurveFitFiltR + 1), table.Address[511] + 64);
    EXPECT_EQ(table.PriorityOf(ParamId_SCalCurveFitFiltR + 23), 1100u);

    table.Init(V(1, 1, 21, 0));
    table.GenerateAddresses(nullptr, L"");
    // Without an address for the entry the result must stay 0, which the queue drops, and not
    // become the bare offset of 64.
    EXPECT_EQ(table.AddressOf(ParamId_SCalCurveFitFiltL + 1), 0u);
}

}  // namespace
}  // namespace qxdsp

// The file that is shipped, loaded by name.
#include "support/shipped_library.h"

#include <gtest/gtest.h>

#include "support/tunings.h"

namespace qxdsp::test {
namespace {

TEST(ShippedLibrary, SoundsLikeTheCodeUnderTestOnBothPaths) {
    // The first host runs the code linked into the test, the others the exports of the shipped
    // library. The samples must be equal without tolerance, on the host path and in the
    // simulation.
    Host linked, hostPath({}, ShippedExports()), simulation(HostOptions::Simulation(), ShippedExports());
    for (Host* host : {&linked, &hostPath, &simulation}) ApplyFullLoad(*host);
    simulation.AwaitDsp();
    const Stereo expected = linked.Process(Programme(3000));
    EXPECT_EQ(hostPath.Process(Programme(3000)), expected);
    EXPECT_EQ(simulation.Process(Programme(3000)), expected);
}

}  // namespace
}  // namespace qxdsp::test

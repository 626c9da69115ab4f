/*
 * Takes the place of FindDspKsControl for transports under test. The search finds the living
 * TestFilter through a file-level pointer, opens a control on it and runs the real ProbePins, so
 * requests end in the fake driver.
 */
#include "transport/comm/test_filter.h"

#include <gtest/gtest.h>

#include "transport/comm/device_search.h"

namespace qxdsp {
namespace {

// Null unless a TestFilter lives. The search uses it unchecked, so a filter must exist before a
// transport is built.
TestFilter* Current = nullptr;

std::span<uint8_t> AsOctets(std::span<std::byte> bytes) {
    return {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()};
}

class Control final : public IDriverControl {
public:
    explicit Control(TestFilter& filter) : Filter(filter) { ++Filter.OpenControls; }
    ~Control() override { --Filter.OpenControls; }

    const void* Address() const override { return &Filter; }

private:
    KsReply KsProperty(std::span<std::byte> request, std::span<std::byte> data) override {
        KsReply reply{};
        reply.Result = Filter.Driver.KsProperty(AsOctets(request), AsOctets(data), reply.BytesReturned);
        return reply;
    }

    TestFilter& Filter;
};

}  // namespace

TestFilter::TestFilter() {
    Current = this;
    Driver.PpPins[kPin] = {{{fakes::kIntelModule}}};
    Driver.AcpModules = {fakes::kAmdModule};
}

TestFilter::~TestFilter() {
    // A control that outlived the filter would hold a dangling reference.
    EXPECT_EQ(OpenControls, 0);
    Current = nullptr;
}

std::unique_ptr<IDriverControl> TestFilter::OpenControl() { return std::make_unique<Control>(*this); }

DspLocation FindDspKsControl(const DspQuery& query, std::ostream& log) {
    const uint32_t flow = Current->Driver.Capture ? EndpointFlow_Capture : EndpointFlow_Render;
    // A verdict of Found comes with a null control.
    if (Current->Verdict) return {*Current->Verdict, flow};

    auto control = Current->OpenControl();
    const auto pin = ProbePins(*control, Current->Pins, query, log);
    if (!pin) return {SearchStatus::NotFound, flow};
    // Ownership moves to the caller; when no pin matches, the control closes on return.
    return {SearchStatus::Found, flow, std::move(control), pin->PinId, pin->ModuleType};
}

}  // namespace qxdsp

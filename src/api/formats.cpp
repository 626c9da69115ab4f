// The exports that settle the stream formats.
#include <cstring>

#include "api/instance.h"
#include "api/io_format.h"

namespace qxdsp {
namespace {

void TraceFormat(const Instance& instance, const wchar_t* direction, const IoFormat& format) {
    Trace(instance.Trace, L"%sChannelCount = %i, %sChannelMask = %i, %sSampleRate = %i", direction,
          format.ChannelCount, direction, format.ChannelMask, direction, format.SampleRate);
}

// Serves both directions. A format with another channel count is changed in the host's own record,
// and the result tells the host so. Six channels with mask 0x60F become kChannels with mask 0x3,
// which is accepted when the host asks again.
int32_t AcceptOrRewrite(const Instance& instance, const wchar_t* function, const wchar_t* direction,
                        IoFormat& format, FormatResult rewritten) {
    const CTraceFuncScope scope(instance.Trace, function);
    TraceFormat(instance, direction, format);
    // The count alone decides: the mask, sample rate and frame count are not checked.
    if (format.ChannelCount == kChannels) return FormatResult_Accepted;
    format.ChannelCount = kChannels;
    // Rebuilds the slot and speaker maps too; setting the mask alone would leave them describing
    // the old layout.
    IoFormat_SetChannelMask(format, kStereoMask);
    return rewritten;
}

// The fields fill all 32 bytes, so no padding can make equal formats differ.
bool IsSame(const IoFormat& a, const IoFormat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace
}  // namespace qxdsp

using namespace qxdsp;

int32_t QXDSPAPI_IsInputFormatSupported(DspApiContext* handle, IoFormat* format) {
    return RunExport(handle, [&](const Instance& instance) {
        return AcceptOrRewrite(instance, L"QXDSPAPI_IsInputFormatSupported", L"In", *format,
                               FormatResult_InputRewritten);
    });
}

int32_t QXDSPAPI_IsOutputFormatSupported(DspApiContext* handle, IoFormat* format) {
    return RunExport(handle, [&](const Instance& instance) {
        return AcceptOrRewrite(instance, L"QXDSPAPI_IsOutputFormatSupported", L"Out", *format,
                               FormatResult_OutputRewritten);
    });
}

int32_t QXDSPAPI_SetIOFormat(DspApiContext* handle, const IoFormat* in, const IoFormat* out) {
    RunExport(handle, [&](Instance& instance) {
        const CTraceFuncScope scope(instance.Trace, L"QXDSPAPI_SetIOFormat");
        TraceFormat(instance, L"In", *in);
        TraceFormat(instance, L"Out", *out);
        // Load returns the frame count of the latest block, so a repeated format counts as changed
        // if that block had another length.
        if (IsSame(*in, instance.InputFormat.Load()) && IsSame(*out, instance.OutputFormat.Load())) {
            Trace(instance.Trace, L"Format hasn't changed\n");
        } else {
            instance.InputFormat.Store(*in);
            instance.OutputFormat.Store(*out);
        }
    });
    return 0;
}

/*
 * Runs the audio of an instance, either through the effects on the host or through the board's
 * transport in simulation. QXDSPAPI_Process notes the frame counts, raises the busy flag, looks at
 * the stop flag and picks a path. ProcessInPieces then hands that path at most kMaxBlockFrames
 * frames at a time, because the interleaving buffers in the instance hold no more. The samples are
 * changed in place, in the host's own planes.
 */
#include "api/audio_graph.h"

#include "dsp/gain_mix.h"

namespace qxdsp {
namespace {

constexpr int32_t kAddOnSlots = 4;
// The end of the id range, not a count of the in-place slots.
constexpr int32_t kProcessedSlots = 6;

void AudioGraph_ProcessComponentOnCopy(Instance& instance, int32_t id, ChannelBuffers& live,
                                       const IoFormat& in, const IoFormat& out, ChannelBuffers& scratch) {
    EffectComponent* const effect = instance.ComponentAt(id);
    if (effect) RunEffectOnCopy(effect->Process, *effect, live, in, out, scratch, !instance.IsEnabled);
}

void AudioGraph_ProcessComponentInPlace(Instance& instance, int32_t id, ChannelBuffers& live,
                                        const IoFormat& in, const IoFormat& out) {
    EffectComponent* const effect = instance.ComponentAt(id);
    if (effect) RunEffectInPlace(effect->Process, *effect, live, in, out, !instance.IsEnabled);
}

void ProcessOnHost(Instance& instance, ChannelBuffers& live, const IoFormat& in, const IoFormat& out) {
    const StereoBlock block = BlockOf(live, out).WithChannels(kChannels);
    // An empty block still arrives as one empty piece and ends here, before any gain or effect
    // runs.
    if (block.Frames == 0) return;

    if (instance.IsEnabled) {
        // The copy keeps the other fields of the live block but points at the instance's own
        // planes.
        ChannelBuffers scratch = live;
        scratch.Planes = instance.ScratchPlanes.data();
        GainBlock(block, instance.InputGain);
        AudioGraph_Process(instance, live, scratch, in, out);
        GainBlock(block, instance.OutputGain);
    } else {
        // The input gain includes the headroom and isn't applied on this branch, so the headroom
        // is added separately. The removal below then suits both branches.
        if (!instance.NoBulkCut) GainBlock(block, instance.BulkCut);
        AddHeadroom(block);
    }
    for (Q23Word* plane : block.Planes) RemoveHeadroom(plane, block.Frames);
}

void ProcessInSimulation(Instance& instance, ChannelBuffers& live, const IoFormat&, const IoFormat& out) {
    const StereoBlock block = BlockOf(live, out);
    Interleave(block, instance.InterleavedIn.data());
    instance.Board.Transport->Process(instance.InterleavedIn.data(), instance.InterleavedOut.data(),
                                      block.Frames);
    Deinterleave(instance.InterleavedOut.data(), block);
}

// Cuts the host's block into pieces that the effects can take. An empty block is one empty piece.
void ProcessInPieces(decltype(ProcessOnHost)* process, Instance& instance, ChannelBuffers& buffers,
                     IoFormat in, IoFormat out) {
    const auto framesOf = [](const IoFormat& format) {
        // A count above INT32_MAX turns negative in the cast and is taken as 0.
        return std::max(0, static_cast<int32_t>(format.FrameCount));
    };
    const int32_t inFrames = framesOf(in), frames = framesOf(out);
    int32_t done = 0;
    do {
        const int32_t length = std::min(frames - done, kMaxBlockFrames);
        // The input may be shorter than the output. With a limit of 100 frames, 105 in and 210 out
        // give pieces of 100, 5 and 0 in against 100, 100 and 10 out. Input beyond the output's
        // length is not passed on.
        in.FrameCount = std::clamp(inFrames - done, 0, length);
        out.FrameCount = length;

        PerChannel<Q23Word*> planes{buffers.Planes[0] + done, buffers.Planes[1] + done};
        ChannelBuffers piece = buffers;
        piece.Planes = planes.data();
        process(instance, piece, in, out);
        // A piece starts with the status that the one before it left, so the last change wins. The
        // host's record is written only on a change.
        if (piece.Status != buffers.Status) buffers.Status = piece.Status;
        done += length;
    } while (done < frames);
}

bool IsSimulating(const HiFi2BoardData& board) {
    // ProcessInSimulation uses the transport without a test, so a missing one must be ruled out
    // here.
    return board.Simulate && board.Platform == HiFi2Platform_iSST && board.Transport;
}

}  // namespace

void AudioGraph_Process(Instance& instance, ChannelBuffers& live, ChannelBuffers& scratch, const IoFormat& in,
                        const IoFormat& out) {
    for (int32_t id = 0; id < kAddOnSlots; ++id)
        AudioGraph_ProcessComponentOnCopy(instance, id, live, in, out, scratch);
    for (int32_t id = kAddOnSlots; id < kProcessedSlots; ++id)
        AudioGraph_ProcessComponentInPlace(instance, id, live, in, out);
}

void AudioGraph_CallComponentHooks(Instance& instance, void* first, void* second, uint32_t third) {
    // Busy goes up before the stop flag is read. The other way round, a slot exchange could start
    // between the two steps, find nobody busy and free a component that the loop is about to
    // visit.
    const RaisedFlag busy(instance.HookBusy);
    if (instance.HookStop) return;
    instance.ForEachComponent([&](EffectComponent& component) {
        if (component.Hook) component.Hook(component, first, second, third);
    });
}

}  // namespace qxdsp

using namespace qxdsp;

void QXDSPAPI_Process(DspApiContext* handle, ChannelBuffers* buffers, const IoFormat* in,
                      const IoFormat* out) {
    RunExport(handle, [&](Instance& instance) {
        // Noted even for a block that is then skipped. QXDSPAPI_SetIOFormat compares these counts
        // too when it looks for a change.
        instance.InputFormat.FrameCount = in->FrameCount;
        instance.OutputFormat.FrameCount = out->FrameCount;
        const RaisedFlag busy(instance.ProcessBusy);
        if (instance.ProcessStop) return;

        if (IsSimulating(instance.Board)) {
            ProcessInPieces(ProcessInSimulation, instance, *buffers, *in, *out);
        } else if (!instance.BypassAll && !instance.Hardware) {
            ProcessInPieces(ProcessOnHost, instance, *buffers, *in, *out);
        }
    });
}

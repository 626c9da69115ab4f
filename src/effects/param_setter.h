// The one way to make a setting: read the payload, convert it for the module's version, store it for the
// host path, and queue the stored words for the DSP.
#pragma once

#include <initializer_list>
#include <span>

#include "dsp/biquad.h"
#include "dsp/biquad_fidelity.h"
#include "dsp/compressor.h"
#include "dsp/design/biquad_design.h"
#include "effects/component.h"
#include "params/param_id.h"

namespace qxdsp {

// The DSP parameters that receive one value, in order: none, one, or one and its duplicates.
// It only refers to them, and is meant to be made in the call that takes it.
struct ParamIds : std::span<const ParamId> {
    ParamIds(const ParamId& id) : span(&id, 1) {}
    ParamIds(std::initializer_list<ParamId> ids) : span(ids) {}
    template <size_t N>
    ParamIds(const std::array<ParamId, N>& ids) : span(ids) {}
};

// The setting has no counterpart on the DSP.
inline constexpr std::array<ParamId, 0> kHostOnly{};

// A left-channel parameter, and the right-channel duplicate that follows it in the map.
constexpr std::array<ParamId, 2> WithDuplicate(ParamId left) { return {left, left + 1}; }

// The payload of a peaking filter or a shelf.
struct BellSettings {
    static BellSettings Read(ByteCursor& in) {
        return {in.Read<float>(), in.Read<float>(), in.Read<float>()};
    }

    float Frequency;
    float Q;  // a high shelf's slope
    float GainDb;
};

class ParamSetter {
public:
    ParamSetter(HiFi2BoardData& board, ByteCursor& payload, uint32_t sampleRate)
        : Payload(payload), SampleRate(sampleRate), Board(board) {}
    ParamSetter(const EffectComponent& component, ByteCursor& payload)
        : ParamSetter(*component.Board, payload, component.SampleRate) {}

    // Whole settings.
    void Switch(Setting<uint32_t>& field, ParamIds ids);
    void Gain(Setting<Q23Word>& field, ParamIds ids);
    void GainDb(Setting<Q23Word>& field, ParamIds ids);
    void LegacyGain(Setting<Q23Word>& field, ParamIds ids);  // read, but ignored by all except old modules

    // The "switched" forms end in a byte that turns the filter into the identity.
    void Filter(BiquadCoeffBlock& block, PassDesign* design, ParamIds ids);
    void Filter(BiquadCoeffBlock& block, BellDesign* design, ParamIds ids);
    void SwitchedFilter(BiquadCoeffBlock& block, PassDesign* design, ParamIds ids);
    void SwitchedFilter(BiquadCoeffBlock& block, BellDesign* design, ParamIds ids);

    void Target(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.Target, &ParamSetter::TargetPair, ids);
    }
    void EnvDecay(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.EnvDecay, &ParamSetter::DecayPair, ids);
    }
    void Attack(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.Attack, &ParamSetter::DecayPair, ids);
    }
    void Release(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.Release, &ParamSetter::ReleasePair, ids);
    }
    void MinGain(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.MinGain, &ParamSetter::GainPair, ids);
    }
    void MaxGain(PeakCompressorParams& params, ParamIds ids) {
        Pair(params.MaxGain, &ParamSetter::GainPair, ids);
    }

    // The pieces, for the settings that are one of a kind.
    template <class Handler>
    void Take(const Handler& handler) {
        Payload.Take(handler);
    }

    DspModuleVersion Version() const;
    int32_t SignedRate() const { return static_cast<int32_t>(SampleRate); }
    Q23Word GainWord(float gain) const { return ToGainWord(gain, Version().Format()); }
    PackedPair TargetPair(float db) const;
    PackedPair DecayPair(float ms) const;
    PackedPair ReleasePair(float ms) const;
    PackedPair GainPair(float db) const;
    BiquadDesign Design(BellDesign* design, const BellSettings& bell, bool enable = true) const;

    template <class T>
    void Store(Setting<T>& field, std::type_identity_t<T> value, ParamIds ids) {
        field = value;
        Queue(field, ids);
    }
    void Store(SharedPair& field, PackedPair value, ParamIds ids);
    void Store(BiquadCoeffBlock& block, const BiquadDesign& design, ParamIds ids);

    // Every design goes into its block through here: its stand-in takes its place where its words would not
    // run it.
    void Convert(BiquadCoeffBlock& block, const BiquadDesign& design) const {
        Convert(block, design, Version().Format());
    }
    void Convert(BiquadCoeffBlock& block, const BiquadDesign& design, WordFormat format) const {
        FromDesign(block, design, format, SampleRate);
    }

    // Queues as many words from the start of the field as each parameter has.
    template <class Field>
    void Queue(const Field& field, ParamIds ids) {
        static_assert(sizeof(Field) <= sizeof(FieldWords));
        QueueField({WordsAt(&field), sizeof(Field) / sizeof(uint32_t)}, ids);
    }
    void QueueWords(std::span<const uint32_t> words, ParamId id);
    bool IsAvailable(ParamId id) const;

    ByteCursor& Payload;
    const uint32_t SampleRate;

private:
    using FieldWords = std::array<uint32_t, sizeof(BiquadCoeffBlock) / sizeof(uint32_t)>;

    void Pair(SharedPair& field, PackedPair (ParamSetter::*convert)(float) const, ParamIds ids);
    void QueueField(std::span<const Setting<uint32_t>> field, ParamIds ids);

    HiFi2BoardData& Board;
};

// Answers a request for filters with their five design values each.
void WriteDesigns(std::span<const BiquadCoeffBlock> blocks, ReplyCursor& reply);
inline void WriteDesign(const BiquadCoeffBlock& block, ReplyCursor& reply) {
    WriteDesigns({&block, 1}, reply);
}

// Answers a request for the present gains of compressors or limiters.
template <class Dynamics>
void WriteGains(const PerChannel<Dynamics>& channels, ReplyCursor& reply) {
    for (const Dynamics& channel : channels) ByteCursor_WriteF32(channel.CurrentGain(), reply);
}

}  // namespace qxdsp

/*
 * Carries a setting from its payload to the record and on to the DSP. Take reads the arguments, a
 * conversion turns them into words, partly by the module's version, and Store writes the field
 * before Queue sends the same words to each listed parameter. An empty id list, such as kHostOnly,
 * changes the record alone. Board.AddressTable must be set before a conversion that asks for the
 * version, as gains and filters do.
 */
#include "effects/param_setter.h"

#include "dsp/time_constants.h"
#include "params/param_queue.h"

namespace qxdsp {

void ParamSetter::Switch(Setting<uint32_t>& field, ParamIds ids) {
    Take([&](bool on) { Store(field, on, ids); });
}

void ParamSetter::Gain(Setting<Q23Word>& field, ParamIds ids) {
    Take([&](float gain) { Store(field, GainWord(gain), ids); });
}

void ParamSetter::GainDb(Setting<Q23Word>& field, ParamIds ids) {
    Take([&](float db) { Store(field, GainWord(DbToLinear(db)), ids); });
}

void ParamSetter::LegacyGain(Setting<Q23Word>& field, ParamIds ids) {
    Take([&](float gain) {
        // The version is checked inside the handler, so the payload is consumed even when the
        // value is ignored.
        if (Version().Format() == WordFormat::Old) Store(field, GainWord(gain), ids);
    });
}

void ParamSetter::Filter(BiquadCoeffBlock& block, PassDesign* design, ParamIds ids) {
    Take([&](float frequency, float q) {
        // The last argument keeps the filter switched on; SwitchedFilter passes the payload's flag
        // there instead.
        Store(block, Designed(design, frequency, q, SampleRate, true), ids);
    });
}

void ParamSetter::Filter(BiquadCoeffBlock& block, BellDesign* design, ParamIds ids) {
    Take([&](BellSettings bell) { Store(block, Design(design, bell), ids); });
}

void ParamSetter::SwitchedFilter(BiquadCoeffBlock& block, PassDesign* design, ParamIds ids) {
    Take([&](float frequency, float q, bool on) {
        Store(block, Designed(design, frequency, q, SampleRate, on), ids);
    });
}

void ParamSetter::SwitchedFilter(BiquadCoeffBlock& block, BellDesign* design, ParamIds ids) {
    Take([&](BellSettings bell, bool on) { Store(block, Design(design, bell, on), ids); });
}

void ParamSetter::Pair(SharedPair& field, PackedPair (ParamSetter::*convert)(float) const, ParamIds ids) {
    // The conversion is a member pointer because compressor settings share this path and differ
    // only in how one float becomes a pair.
    Take([&](float value) { Store(field, (this->*convert)(value), ids); });
}

DspModuleVersion ParamSetter::Version() const { return Board.AddressTable->Version; }

PackedPair ParamSetter::TargetPair(float db) const {
    // The headroom depends on the module's version, so the same target in dB can give different
    // words on different modules.
    return ToPackedPairShifted(DbToLinear(db), Version().HeadroomBits());
}

PackedPair ParamSetter::DecayPair(float ms) const {
    return ToPackedPair(CompressorTimeConstant(ms, SignedRate()));
}

PackedPair ParamSetter::ReleasePair(float ms) const {
    return ToPackedPairQuarter(CompressorReleaseConstant(ms, SignedRate()));
}

PackedPair ParamSetter::GainPair(float db) const { return ToPackedPairQuarter(DbToLinear(db)); }

BiquadDesign ParamSetter::Design(BellDesign* design, const BellSettings& bell, bool enable) const {
    return Designed(design, bell.Frequency, bell.Q, bell.GainDb, SampleRate, enable);
}

void ParamSetter::Store(SharedPair& field, PackedPair value, ParamIds ids) {
    field.Store(value);
    Queue(field, ids);
}

void ParamSetter::Store(BiquadCoeffBlock& block, const BiquadDesign& design, ParamIds ids) {
    Convert(block, design);
    Queue(block, ids);
}

void ParamSetter::QueueField(std::span<const Setting<uint32_t>> field, ParamIds ids) {
    // One plain copy of the shared field serves every id, so left and right get equal words. Each
    // id takes as many words as it has in the map, from the start of the field; places beyond the
    // field's end are zero.
    FieldWords words{};
    std::copy(field.begin(), field.end(), words.begin());
    for (const ParamId id : ids) QueueWords(std::span(words).first(WordsOf(id)), id);
}

void ParamSetter::QueueWords(std::span<const uint32_t> words, ParamId id) {
    HiFi2_Board_QueueParameterArray(Board, id, words);
}

// Address 0 means that this module's map does not have the parameter.
bool ParamSetter::IsAvailable(ParamId id) const { return Board.AddressTable->AddressOf(id) != 0; }

void WriteDesigns(std::span<const BiquadCoeffBlock> blocks, ReplyCursor& reply) {
    for (const BiquadCoeffBlock& block : blocks) {
        const BiquadCoeffs& c = block.Design;
        // The order is part of the reply format. Each filter takes five floats, 20 bytes, so two
        // filters give 40.
        for (const float value : {c.B0, c.B1, c.B2, c.A1, c.A2}) ByteCursor_WriteF32(value, reply);
    }
}

}  // namespace qxdsp

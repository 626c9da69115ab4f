// The numbered parameters of the DSP module.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "params/module_version.h"

namespace qxdsp {

inline constexpr int32_t kParamCount = 535;

enum ParamId : int32_t {
#define ROW(id, name, ...) name = (id),
#define ROW_AS ROW
#include "params/param_map.inc"
#undef ROW_AS
#undef ROW
};

// The n-th parameter after `first`, in the runs of bands, splits and channels.
template <std::integral Offset>
constexpr ParamId operator+(ParamId first, Offset n) {
    return static_cast<ParamId>(static_cast<int32_t>(first) + static_cast<int32_t>(n));
}

struct ParamMapRow {
    const char* Name;  // null where the map has no row
    uint32_t Words;
    uint32_t Priority;
    uint32_t OldPriority;
    DspModuleVersion From;
    DspModuleVersion UpTo;
};

inline constexpr std::array<ParamMapRow, kParamCount> kParamMap = [] {
    constexpr auto V = DspModuleVersion::Of;
    constexpr DspModuleVersion kNewest = kNewestModuleVersion;
    constexpr DspModuleVersion kRetired = V(1, 1, 19, 2);
    constexpr const char* kBandControlText = "ParamId_AutoLevelMBCEnableSoloOutGainComp0 + bandIndex";
    constexpr const char* kBandCompressorText = "ParamId_AutoLevelMBCComp0 + bandIndex";
    constexpr const char* kCrossoverText = "ParamId";
    constexpr const char* kCurveFitTextL = "ParamId_SCalCurveFitFiltL + i";
    constexpr const char* kCurveFitTextR = "ParamId_SCalCurveFitFiltR + i";

    std::array<ParamMapRow, kParamCount> map{};
#define ROW_AS(id, name, words, priority, oldPriority, from, upTo, text) \
    map[id] = {text, words, priority, oldPriority, from, upTo};
#define ROW(id, name, ...) ROW_AS(id, name, __VA_ARGS__, #name)
#include "params/param_map.inc"
#undef ROW
#undef ROW_AS
    return map;
}();

// Each curve-fit filter has an id of its own, but the 24 of a channel share the first one's row.
inline constexpr int32_t kCurveFitFilters = 24;
inline constexpr uint32_t kCurveFitFilterWords = 8;
inline constexpr uint32_t kCurveFitFilterStride = 64;  // bytes from one filter's address to the next

constexpr bool IsCurveFitFilter(ParamId id) { return id >= ParamId_SCalCurveFitFiltL; }

constexpr ParamId RowOf(ParamId id) {
    if (!IsCurveFitFilter(id)) return id;
    return id < ParamId_SCalCurveFitFiltR ? ParamId_SCalCurveFitFiltL : ParamId_SCalCurveFitFiltR;
}

constexpr const char* NameOf(ParamId id) { return kParamMap[RowOf(id)].Name; }

// Many of SCal's parameters have a twin for the time that the instance is not enabled, which the map names
// after them. kParamCount when there is none.
constexpr ParamId PowerOffTwin(ParamId normal) {
    const std::string_view name = NameOf(normal);
    ParamId id = normal;
    for (; id < kParamCount; id = id + 1) {
        const std::string_view other = NameOf(id);
        if (other.starts_with(name) && other.substr(name.size()) == "_PowerOff") break;
    }
    return id;
}

// The length of the parameter's own value.
constexpr uint32_t WordsOf(ParamId id) {
    return IsCurveFitFilter(id) ? kCurveFitFilterWords : kParamMap[id].Words;
}

}  // namespace qxdsp

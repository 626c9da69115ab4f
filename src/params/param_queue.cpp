#include "params/param_queue.h"

#include <mutex>
#include <new>

#include "params/version_read.h"
#include "platform/clock.h"
#include "util/portable_math.h"

namespace qxdsp {
namespace {

constexpr double kSendRateSmoothing = 0.3;
constexpr uint32_t kIdlePollMs = 10;

// A module that did not answer at start-up may have come up since, with more parameters than the fallback.
// The USB board's addresses come from its own list alone, so a module beside it never rebuilds that table.
void RetryVersionRead(HiFi2BoardData& board) {
    if (board.Platform == HiFi2Platform_RTKUSB) return;
    if (board.Transport && board.AddressTable->Version == kFallbackModuleVersion) ReadISSTVersion(board);
}

void Keep(HiFi2BoardContext& context, ParamId id, const char* name, std::span<const uint32_t> words) {
    context.StoredValues[id].assign(words.begin(), words.end());
    if (context.StoredNames[id] != name) context.StoredNames[id] = name;
}

void PendRegisters(HiFi2BoardContext& context, uint32_t address, std::span<const uint32_t> words,
                   uint32_t priority) {
    // Built aside, so that running out of memory cannot leave half a parameter behind.
    std::map<uint32_t, RegisterEntry> entries;
    for (const uint32_t word : words) {
        entries[address] = {word, RegisterEntry::kWidthOfWord, priority};
        address += sizeof word;
    }
    for (const auto& entry : entries) context.Registers.erase(entry.first);
    context.Registers.merge(entries);
}

void PendWords(HiFi2BoardContext& context, ParamKey key, std::span<const uint32_t> words) {
    auto copy = std::make_shared<const std::vector<uint32_t>>(words.begin(), words.end());
    auto later = std::next(context.Pending.insert_or_assign(key, std::move(copy)).first);

    // An older value under another key would be sent after this one, and win.
    while (later != context.Pending.end()) {
        later = later->first.ParamId == key.ParamId ? context.Pending.erase(later) : std::next(later);
    }
}

void Pend(HiFi2BoardData& board, ParamId id, uint32_t address, std::span<const uint32_t> words,
          uint32_t priority) {
    HiFi2BoardContext& context = *board.Context;
    if (!context.SetParamEvent.Exists()) return;
    {
        const std::lock_guard lock(context.Lock);
        if (board.Platform == HiFi2Platform_RTKUSB) {
            PendRegisters(context, address, words, priority);
        } else {
            PendWords(context, ParamKey::Of(id, words.size(), priority), words);
        }
        context.IdleEvent.Reset();
        context.SetParamEvent.Set();
    }
    board.BytesQueued += static_cast<uint32_t>(words.size_bytes());
}

}  // namespace

void HiFi2_Board_QueueParameterArray(HiFi2BoardData& board, ParamId id, uint32_t address, const char* name,
                                     std::span<const uint32_t> words, uint32_t priority) {
    if (!board.Initialized) return;
    try {
        if (board.HostType == HostType_PresetManager) {
            if (address != 0) Keep(*board.Context, id, name, words);
        } else if (address != 0) {
            Pend(board, id, address, words, priority);
        } else if (board.Platform == HiFi2Platform_RTKUSB) {
            Trace(board.Trace, L"Parameter #%i is not listed by the board, so it is not written.\n", id);
        } else {
            RetryVersionRead(board);
        }
    } catch (const std::bad_alloc&) {
        // This value is lost, like one whose send fails; the caller goes on with its others.
    }
}

void HiFi2_Board_QueueParameter(HiFi2BoardData& board, ParamId id, uint32_t address, const char* name,
                                uint32_t value, uint32_t priority) {
    HiFi2_Board_QueueParameterArray(board, id, address, name, {&value, 1}, priority);
}

void HiFi2_Board_QueueParameterArray(HiFi2BoardData& board, ParamId id, std::span<const uint32_t> words) {
    const ParamAddressTable& table = *board.AddressTable;
    HiFi2_Board_QueueParameterArray(board, id, table.AddressOf(id), NameOf(id), words, table.PriorityOf(id));
}

void HiFi2_Board_QueueParameter(HiFi2BoardData& board, ParamId id, uint32_t value) {
    HiFi2_Board_QueueParameterArray(board, id, {&value, 1});
}

uint32_t HiFi2_Board_ReadParameter(HiFi2BoardData& board, ParamId id) {
    if (!board.Initialized) return 0;
    if (board.AddressTable->AddressOf(id) == 0) {
        RetryVersionRead(board);
        return 0;
    }
    if (board.Platform != HiFi2Platform_iSST || !board.Transport) return 0;

    uint32_t word = 0;
    if (board.Transport->GetParameters(id, &word, sizeof word) != 0) return 0;
    board.BytesRead += sizeof word;
    return word;
}

std::vector<ParameterListEntry> HiFi2_Board_EnumerateParameters(const HiFi2BoardData& board) {
    std::vector<ParameterListEntry> entries(board.Context ? kParamCount : 0);
    for (uint32_t id = 0; id < entries.size(); ++id) {
        entries[id] = {board.Context->StoredNames[id].c_str(), id,
                       static_cast<uint32_t>(board.Context->StoredValues[id].size())};
    }
    return entries;
}

std::span<const uint32_t> HiFi2_Board_GetStoredValues(const HiFi2BoardData& board, ParamId id) {
    if (!board.Context) return {};
    return board.Context->StoredValues[id];
}

void HiFi2_Board_UpdateSendRate(HiFi2BoardData& board) {
    if (!board.Context) return;
    const double seconds = board.SendSeconds;
    board.SendRate = seconds == 0.0 ? 0.0 : 1.0 / seconds;
    board.SmoothedSendRate += (board.SendRate - board.SmoothedSendRate) * kSendRateSmoothing;
}

bool HiFi2_Board_WaitUntilIdle(const HiFi2BoardData& board, float seconds) {
    if (!board.Initialized || !board.Context->IdleEvent.Exists()) return false;
    const auto limitMs = TruncateWithin<uint32_t>(seconds * 1000.0f, 0, INT32_MAX);
    for (const uint32_t start = platform::TickCount(); platform::TickCount() - start < limitMs;) {
        if (board.Context->IdleEvent.Wait(kIdlePollMs)) return true;
    }
    return false;
}

}  // namespace qxdsp

#include <fstream>
#include <locale>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "transport/worker/send_pass.h"

namespace qxdsp {
namespace {

constexpr const char* kRegisterFileName = "_5677_addr_to_param.txt";

// Every USB instance of the process keeps the one file; a rewrite waits for another one to finish, or their
// lines would interleave.
std::mutex RegisterFileMutex;

class RegisterPass final : public SendPass {
public:
    explicit RegisterPass(const HiFi2HardwareThreadProcParam& param)
        : Context(*param.Board.Context),
          Log(param.Trace),
          Capacity(param.Capacity()),
          KeepsFile(param.HostType != HostType_TraceLog) {
        StagingArea.reserve(kStagingAreaBytes / sizeof(uint32_t));
    }

    bool CollectsFirst() const override { return false; }

    void Take() override {
        auto& registers = Context.Registers;
        FirstAddress = registers.begin()->first;
        StagingArea.clear();
        do {
            const auto entry = registers.extract(registers.begin());
            const uint32_t value = entry.mapped().Value;
            if (std::exchange(RegisterCache[entry.key()], value) != value) CacheChanged = true;
            StagingArea.push_back(value);
        } while (StagingArea.size() < Capacity && !registers.empty() &&
                 registers.begin()->first == AddressOfWord(StagingArea.size()));
    }

    void Send() override {
        Trace(Log, L"%i value(s) received.\n", StagingArea.size());
        for (size_t i = 0; i < StagingArea.size(); ++i) {
            Trace(Log, L"_RTKUSB_WriteUInt32(0x%X, %i)\n", AddressOfWord(i), StagingArea[i]);
            Context._RTKUSB_WriteUInt32(AddressOfWord(i), StagingArea[i]);
        }
    }

    void Finish() override {
        if (std::exchange(CacheChanged, false) && KeepsFile) WriteRegisterFile();
    }

private:
    uint32_t AddressOfWord(size_t index) const {
        return FirstAddress + static_cast<uint32_t>(index * sizeof(uint32_t));
    }

    // One line such as "5FFCB450 3E8" for every address written so far.
    void WriteRegisterFile() const {
        Trace(Log, L"Updating %s file...\n", kRegisterFileName);
        {
            const std::lock_guard lock(RegisterFileMutex);
            std::ofstream file;
            file.imbue(std::locale::classic());
            file.open(kRegisterFileName);
            file << std::hex << std::uppercase;
            for (const auto& [address, value] : RegisterCache) file << address << ' ' << value << std::endl;
        }
        Trace(Log, L"Done.\n");
    }

    HiFi2BoardContext& Context;
    TraceRef Log;
    size_t Capacity;
    bool KeepsFile;
    uint32_t FirstAddress = 0;
    std::vector<uint32_t> StagingArea;
    std::map<uint32_t, uint32_t> RegisterCache;  // the last value of each address; a new one counts as 0
    bool CacheChanged = false;
};

}  // namespace

std::unique_ptr<SendPass> MakeRegisterPass(const HiFi2HardwareThreadProcParam& param) {
    return std::make_unique<RegisterPass>(param);
}

}  // namespace qxdsp

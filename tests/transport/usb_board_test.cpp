/*
 * Tests how a USB board is recognised, how its address list fills the parameter table, and how
 * queued values reach it as word writes and as a text file of registers. The fixture itself plays
 * the board: the loaded library forwards its calls there, so Read answers from a small model while
 * Write and Free record what arrived. Boards from Start share one table and the BoardChecked flag.
 * Writes come from a worker thread, so a test looks at Written only after Free has flushed the
 * queue or WriteAtOnce has run the thread's routine to its end.
 */
#include "transport/usb_board.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fakes/fake_debugger.h"
#include "fakes/usb_board_library.h"
#include "params/param_queue.h"
#include "transport/test_board.h"
#include "transport/worker/hardware_thread.h"
#include "transport/worker/thread_param.h"

namespace qxdsp {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Writes = std::vector<std::pair<uint32_t, uint32_t>>;

constexpr const char* kRegisterFile = "_5677_addr_to_param.txt";
constexpr const char* kNoTransport = TestBoard::kNoTransport;

// The k-th parameter of the stand-in board lies at kFirstAddress + k * kAddressStep.
constexpr uint32_t kFirstAddress = 0x5FF00000;
constexpr uint32_t kAddressStep = 0x1000;

class UsbBoard : public testing::Test, public fakes::UsbBoardCalls {
protected:
    UsbBoard() {
        // Outlives a board and keeps a second start from checking again, so each test has to clear
        // it.
        BoardChecked = false;
        Load(USB_BOARD_LIBRARY);
    }
    ~UsbBoard() override { std::filesystem::remove(kRegisterFile); }

    // Once a library is loaded, the system finds it by its bare name.
    void Load(const char* path) {
        // Lets go of the former library first; otherwise the bare name could still lead to it.
        Library = {};
        Library = platform::Library(path);
        Library.Find<void(fakes::UsbBoardCalls*)>("AttachBoard")(this);
    }

    // Beside a module, the board gets a transport too, as a device string in the options gives it.
    std::unique_ptr<TestBoard> Start(uint32_t hostType = HostType_Default, bool besideAModule = false) {
        auto board = std::make_unique<TestBoard>(hostType);
        board->Platform = HiFi2Platform_RTKUSB;
        board->AddressTable = &Table;
        board->EnableTrace();
        if (besideAModule) board->AddModule(kNewestModuleVersion);
        board->Start(besideAModule ? "oepid:{0.0.0.00000000}.{11223344-5566-7788-99aa-00000000bbcc}" : "");
        return board;
    }

    // Queues the words in one go, and runs the thread's routine until they are written.
    void WriteAtOnce(const Writes& words, uint32_t maxSize) {
        TestBoard board;
        board.Platform = HiFi2Platform_RTKUSB;
        board.Context = std::make_unique<HiFi2BoardContext>();
        board.Initialized = OpenUsbBoard(*board.Context);
        for (const auto& [address, value] : words)
            HiFi2_Board_QueueParameter(board, {}, address, "", value, 0);
        // Set beforehand, so the routine, which runs on the calling thread here, ends once the
        // queue is empty.
        board.Context->ExitEvent.Set();
        HiFi2HardwareThreadProc(std::make_unique<HiFi2HardwareThreadProcParam>(
                                    board.Platform, nullptr, nullptr, nullptr, 0, true, board, 20, maxSize)
                                    .release());
    }

    static std::string RegisterFile() {
        std::ifstream file(kRegisterFile);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    bool IsReady() override { return Ready; }
    void Write(uint32_t address, uint32_t value) override { Written.emplace_back(address, value); }
    void Free() override { ++Frees; }

    uint32_t Read(uint32_t address) override {
        ++Reads;
        switch (address) {
        case 0x5FFCB440: return kModuleSignature[0];
        case 0x5FFCB444: return Reads > BootReads ? kModuleSignature[1] : 0;
        case 0x5FFCB448: return Version.Packed;
        case 0x5FFCB44C: return __builtin_bswap32(Version.Packed);
        // The list follows the four header words, one word for each parameter: 0x5FFCB454 is entry
        // 1 and gives 0x5FF01000.
        default: return kFirstAddress + (address - 0x5FFCB450) / 4 * kAddressStep;
        }
    }

    fakes::FakeDebugger Debugger;
    platform::Library Library;
    ParamAddressTable Table;
    DspModuleVersion Version = V(1, 1, 22, 1);
    bool Ready = true;
    int64_t BootReads = 0;  // until the signature is complete
    int64_t Reads = 0;
    int Frees = 0;
    Writes Written;
};

TEST_F(UsbBoard, AddressesAreReadOnceTheSoftwareHasBootedAndValuesGoThere) {
    BootReads = 8;
    const auto board = Start();
    EXPECT_THAT(board->Reports, ElementsAre(kNoTransport));
    // Each attempt reads four header words. The signature is incomplete at reads 2 and 6 and
    // complete at read 10, so the third attempt goes on to the 296 addresses.
    EXPECT_EQ(Reads, 3 * 4 + 296);
    EXPECT_THAT(Debugger.Messages(), Contains("Software version: 1.1.22.1\n"));
    EXPECT_THAT(Debugger.Messages(), Contains("Parameter #488 is deprecated.\n"));

    HiFi2_Board_QueueParameter(*board, ParamId_InputGain, 1000);
    HiFi2_Board_QueueParameterArray(*board, ParamId_SCalCurveFitFiltR + 2, std::array{5u, 6u});
    board->Free();
    // Entry 295 is the last of the 296. An id two past the first of its array lies 2 * 64 bytes
    // further on, so 0x60027000 becomes 0x60027080, the address in the file.
    const uint32_t filter = kFirstAddress + 295 * kAddressStep + 2 * 64;
    EXPECT_EQ(Written, (Writes{{kFirstAddress + kAddressStep, 1000}, {filter, 5}, {filter + 4, 6}}));
    EXPECT_EQ(RegisterFile(), "5FF01000 3E8\n60027080 5\n60027084 6\n");
    EXPECT_EQ(Frees, 1);
}

TEST_F(UsbBoard, OlderSoftwareHasItsOwnListAndGetsItsTestTonesSilenced) {
    Version = V(1, 1, 16, 0);
    Start()->Free();
    EXPECT_EQ(Reads, 4 + 197);
    EXPECT_EQ(Written, (Writes{{Table.Address[180], 0}, {Table.Address[181], 0}}));
    EXPECT_FALSE(std::filesystem::exists(kRegisterFile)) << "zeros are no change";
}

TEST_F(UsbBoard, OnlyTheBoardsOwnListGivesAddressesEvenBesideAModule) {
    Version = V(1, 1, 16, 0);
    const uint32_t tones[] = {kFirstAddress + 180 * kAddressStep, kFirstAddress + 181 * kAddressStep};
    // The first round reads the board; the second finds the table filled by the first. Both must
    // drop the parameter that the board does not list, though the module beside it is of the
    // newest version.
    for (const bool boardWasRead : {false, true}) {
        SCOPED_TRACE(boardWasRead);
        Written.clear();
        const auto board = Start(HostType_Default, true);
        EXPECT_THAT(board->Reports, IsEmpty());
        HiFi2_Board_QueueParameter(*board, ParamId_BassEnableVB, 1);  // newer than the board's software
        HiFi2_Board_QueueParameter(*board, ParamId_IsEnabled, 1);
        board->Free();
        EXPECT_THAT(Written, testing::UnorderedElementsAre(std::pair(kFirstAddress, 1),
                                                           std::pair(tones[0], 0), std::pair(tones[1], 0)));
        EXPECT_EQ(Table.Version, V(1, 1, 16, 0));
    }
    EXPECT_THAT(Debugger.Messages(),
                Contains("Parameter #203 is not listed by the board, so it is not written.\n").Times(2));
}

// Fails if the second start touches the board: it is not ready by then, and the read count must
// stay 0. The address can only come from the shared table.
TEST_F(UsbBoard, ALaterInstanceTakesTheTableAsItIsEvenFromABusyBoard) {
    const auto first = Start();
    Ready = false;
    Reads = 0;
    const auto second = Start(HostType_TraceLog);
    EXPECT_EQ(Reads, 0);
    HiFi2_Board_QueueParameter(*second, ParamId_IsEnabled, 1);
    second->Free();
    EXPECT_EQ(Written, (Writes{{kFirstAddress, 1}}));
    EXPECT_FALSE(std::filesystem::exists(kRegisterFile)) << "a tracing host gets no file";
}

TEST_F(UsbBoard, NewerSoftwareIsReportedAndGetsNothing) {
    Version = V(1, 1, 21, 2);
    EXPECT_THAT(Start()->Reports,
                ElementsAre("0 -1 Board is running incompatible version of Halvorn software: 1.1.21.2. "
                            "Failed to re-program to version 1.1.22.1.",
                            kNoTransport));
    EXPECT_THAT(Table.Address, testing::Each(0u));
}

TEST_F(UsbBoard, ForeignSoftwareIsReportedOnce) {
    // Keeps the signature incomplete for good. The second start finds BoardChecked set and stays
    // silent about the board.
    BootReads = INT64_MAX;
    EXPECT_THAT(Start()->Reports, ElementsAre("0 -1 Board is not running Halvorn software.", kNoTransport));
    EXPECT_THAT(Start()->Reports, ElementsAre(kNoTransport));
    EXPECT_THAT(Written, IsEmpty());
}

TEST_F(UsbBoard, StartUpStopsWithoutAReadyBoardBehindACompleteLibrary) {
    const auto expectStopped = [&] {
        const auto board = Start();
        EXPECT_FALSE(board->Initialized);
        EXPECT_THAT(board->Reports, ElementsAre(kNoTransport));
    };
    Ready = false;
    expectStopped();
    // A board that is not ready has been opened, so it is freed. The two library cases below leave
    // the count at 1, as they have no function to free with.
    EXPECT_EQ(Frees, 1);

    Ready = true;
    Load(INCOMPLETE_USB_BOARD_LIBRARY);
    expectStopped();
    Library = {};
    expectStopped();
    EXPECT_EQ(Frees, 1);
    EXPECT_EQ(Reads, 0);
    EXPECT_THAT(Debugger.Messages(), Contains("_RTKUSB_Free == NULL\n").Times(2));
}

// The first three words touch and the fourth stands apart. 4088 bytes hold the run of three, 11
// bytes hold two whole words, and 0 still lets one through, which gives runs of 3 and 1, of 2, 1
// and 1, and of 1 four times.
TEST_F(UsbBoard, APassWritesOneRunOfAtMostMaxSizeAndAtLeastOneWord) {
    const Writes words = {{0x100, 1}, {0x104, 2}, {0x108, 3}, {0x110, 4}};
    const struct {
        uint32_t MaxSize;
        std::string Runs;
    } cases[] = {{4088, "31"}, {11, "211"}, {0, "1111"}};
    for (const auto& c : cases) {
        const size_t earlier = Debugger.Messages().size();
        Written.clear();
        // Queued from the highest address down, while the check below expects ascending order: the
        // words have to come out sorted by address.
        WriteAtOnce({words.rbegin(), words.rend()}, c.MaxSize);
        EXPECT_EQ(Written, words);

        std::string runs;
        const auto messages = Debugger.Messages();
        for (const std::string& message : std::span(messages).subspan(earlier)) {
            if (message.ends_with(" value(s) received.\n")) runs += message.front();
        }
        EXPECT_EQ(runs, c.Runs);
    }
}

TEST_F(UsbBoard, TheRegisterFileIsRewrittenOnlyForAChange) {
    const auto board = Start();
    const auto wakeUps = [&] {
        const auto messages = Debugger.Messages();
        return std::count(messages.begin(), messages.end(), "1 value(s) received.\n");
    };
    for (const auto& [id, value] :
         {std::pair(ParamId_InputGain, 10u), {ParamId_InputGain, 10}, {ParamId_IsEnabled, 11}}) {
        // Counted before the value is queued, so the thread cannot be done before the wait begins.
        // Waiting for each value keeps the two tens in passes of their own: three writes reach the
        // board, but only the first ten and the eleven rewrite the file.
        const auto before = wakeUps();
        HiFi2_Board_QueueParameter(*board, id, value);
        while (wakeUps() == before || board->Context->Busy) std::this_thread::yield();
    }
    board->Free();
    EXPECT_EQ(Written.size(), 3u);
    EXPECT_THAT(Debugger.Messages(), Contains("Updating _5677_addr_to_param.txt file...\n").Times(2));
    EXPECT_EQ(RegisterFile(), "5FF00000 B\n5FF01000 A\n");
}

// An audio engine runs an instance for each stream, and every instance's thread rewrites the one file.
TEST_F(UsbBoard, RewritesOfTheRegisterFileTakeTurns) {
    // Files of different lengths, whose lines differ in length too.
    constexpr struct {
        uint32_t Address, Words;
    } kStreams[] = {{0x100, 3000}, {0x20000, 2000}, {0x3000000, 1000}};
    std::array<TestBoard, std::size(kStreams)> boards;
    for (TestBoard& board : boards) {
        board.Platform = HiFi2Platform_RTKUSB;
        board.Context = std::make_unique<HiFi2BoardContext>();
        // Does nothing, since three threads at once would race on Written.
        board.Context->_RTKUSB_WriteUInt32 = [](uint32_t, uint32_t) {};
        board.Initialized = true;
    }
    for (uint32_t round = 0; round < 10; ++round) {
        std::vector<std::string> files;
        std::vector<std::thread> threads;
        for (TestBoard& board : boards) {
            const auto [address, count] = kStreams[&board - boards.data()];
            std::vector<uint32_t> words(count);
            std::ostringstream file;
            file << std::hex << std::uppercase;
            // The value grows with the round, so each round is a change and makes every thread
            // rewrite the file; none is zero.
            for (uint32_t i = 0; i < count; ++i)
                file << address + 4 * i << ' ' << (words[i] = round + i + 1) << '\n';
            files.push_back(file.str());

            HiFi2_Board_QueueParameterArray(board, {}, address, "", words, 0);
            board.Context->ExitEvent.Set();
            threads.emplace_back(HiFi2HardwareThreadProc,
                                 std::make_unique<HiFi2HardwareThreadProcParam>(
                                     board.Platform, nullptr, nullptr, nullptr, 0, false, board, 20, 4088)
                                     .release());
        }
        for (std::thread& thread : threads) thread.join();
        for (TestBoard& board : boards) board.Context->ExitEvent.Reset();
        const std::string file = RegisterFile();
        // Any of the three may be the last to write, but the file has to be one of theirs in full.
        // Interleaved or leftover lines would match none.
        ASSERT_EQ(std::ranges::count(files, file), 1) << "round " << round << ", " << file.size() << " bytes";
    }
}

}  // namespace
}  // namespace qxdsp

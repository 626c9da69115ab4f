// Libraries that are loaded at run time.
#pragma once

#include <cstdint>
#include <memory>

namespace qxdsp::platform {

inline constexpr const char* kApoComLibraryName = "QXCOMN64.dll";
extern const char* const kUsbBoardLibraryName;

// Keeps a library loaded. Empty when default-constructed, or when the library could not be loaded.
class Library {
public:
    Library() = default;

    // Looks for the file where the system looks for libraries. LastError() tells why that failed.
    explicit Library(const char* fileName);

    explicit operator bool() const { return Module != nullptr; }

    // Null when there is no such entry point:
    //
    //     const auto isReady = library.Find<int32_t()>("IsReady");
    template <class Function>
    Function* Find(const char* name) const {
        return Module ? reinterpret_cast<Function*>(FindEntry(name)) : nullptr;
    }

private:
    using AnyEntry = void (*)();
    struct Unload {
        void operator()(void* module) const;
    };

    AnyEntry FindEntry(const char* name) const;

    std::unique_ptr<void, Unload> Module;
};

// The code that the latest failed system call of this thread left behind.
uint32_t LastError();

}  // namespace qxdsp::platform

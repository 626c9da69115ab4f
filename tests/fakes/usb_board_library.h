// The way into the stand-in USB board library, which passes every call on to an object of the test.
#pragma once

#include <cstdint>

namespace qxdsp::fakes {

class UsbBoardCalls {
public:
    virtual bool IsReady() = 0;
    virtual uint32_t Read(uint32_t address) = 0;
    virtual void Write(uint32_t address, uint32_t value) = 0;
    virtual void Free() = 0;

protected:
    ~UsbBoardCalls() = default;
};

}  // namespace qxdsp::fakes

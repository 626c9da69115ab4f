// The library's exports as a table, so that a test can run against the linked code or the shipped file.
#pragma once

#include <qxdsp/qxdsp.h>

#define QXDSP_FOR_EACH_EXPORT(X)        \
    X(QXDSPAPI_Clear)                   \
    X(QXDSPAPI_CreateComponent)         \
    X(QXDSPAPI_DisposeComponent)        \
    X(QXDSPAPI_Free)                    \
    X(QXDSPAPI_Initialize)              \
    X(QXDSPAPI_IsInputFormatSupported)  \
    X(QXDSPAPI_IsOutputFormatSupported) \
    X(QXDSPAPI_OnIdle)                  \
    X(QXDSPAPI_Process)                 \
    X(QXDSPAPI_ReadWriteData)           \
    X(QXDSPAPI_SetIOFormat)             \
    X(QXDSPAPI_SetInputGain)            \
    X(QXDSPAPI_SetParameter)            \
    X(DSPUAPI_ReceiveParameterData)     \
    X(DSPUAPI_SendParameterData)

namespace qxdsp::test {

struct Exports {
#define QXDSP_DECLARE(name) decltype(::name)* name;
    QXDSP_FOR_EACH_EXPORT(QXDSP_DECLARE)
#undef QXDSP_DECLARE
};

inline const Exports& LinkedExports() {
#define QXDSP_ADDRESS(name) ::name,
    static constexpr Exports kExports{QXDSP_FOR_EACH_EXPORT(QXDSP_ADDRESS)};
#undef QXDSP_ADDRESS
    return kExports;
}

}  // namespace qxdsp::test

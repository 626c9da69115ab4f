// The link to the APO communication library, which is told that this is an endpoint effect.
#pragma once

#include <string>

#include "platform/library.h"
#include "trace/trace.h"

namespace qxdsp {

// The library and each of its entry points may be missing; the steps that need them are then left out.
class ApoCom {
public:
    ApoCom() = default;
    ~ApoCom() { Close(); }
    ApoCom(const ApoCom&) = delete;
    ApoCom& operator=(const ApoCom&) = delete;

    void Load(TraceRef log);
    void OpenEndpoint(TraceRef log, const std::wstring& endpointId);
    void Close();

private:
    // Those of type `void()` are only looked up.
    struct EntryPoints {
        void (*Initialize)();
        void* (*InitializeAPI)();
        void (*FreeAPI)(void* api);
        void (*GetEndpointIDsEx)();
        void* (*GetEndpoint)(void* api, const wchar_t* endpointId, int32_t flags);
        void (*ActivateEndpoint)();
        void (*DeactivateEndpoint)();
        void (*FreeEndpoint)(void* endpoint);
        void (*FreeEndpointIDs)();
        void (*SetAPOType)(void* endpoint, const char* type);
        void (*SetUserParameter)();
    };

    platform::Library ApoComModule;
    void* ApoApiHandle = nullptr;
    void* ApoEndpointHandle = nullptr;
    EntryPoints ApoComEntryPoints{};
};

}  // namespace qxdsp

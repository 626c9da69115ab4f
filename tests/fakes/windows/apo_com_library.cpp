// A stand-in for the APO communication library. It writes down the calls that it gets.
#include <cstdint>
#include <string>

namespace {

// Handles are the addresses of their names.
char ApiHandle[] = "api";
[[maybe_unused]] char EndpointHandle[] = "endpoint";

std::string Calls;

void Note(const std::string& call, const void* handle, const std::string& detail = {}) {
    Calls += call + '(' + (handle ? static_cast<const char*>(handle) : "") + detail + ") ";
}

}  // namespace

extern "C" {

__declspec(dllexport) const char* FakeApoCom_Calls() { return Calls.c_str(); }

__declspec(dllexport) void* QXAPOCOMAPI_InitializeAPI() {
    Note("InitializeAPI", nullptr);
    return ApiHandle;
}

#ifndef WITHOUT_GET_ENDPOINT
// Knows every endpoint that has a name.
__declspec(dllexport) void* QXAPOCOMAPI_GetEndpoint(void* api, const wchar_t* id, int32_t flags) {
    std::string codes;
    for (const wchar_t* c = id; *c; ++c)
        codes += *c < 0x80 ? std::string(1, static_cast<char>(*c)) : '#' + std::to_string(*c);
    Note("GetEndpoint", api, ',' + codes + ',' + std::to_string(flags));
    return *id ? EndpointHandle : nullptr;
}
#endif

__declspec(dllexport) void QXAPOCOMAPI_SetAPOType(void* endpoint, const char* type) {
    Note("SetAPOType", endpoint, std::string(",") + type);
}
__declspec(dllexport) void QXAPOCOMAPI_FreeEndpoint(void* endpoint) { Note("FreeEndpoint", endpoint); }
__declspec(dllexport) void QXAPOCOMAPI_FreeAPI(void* api) { Note("FreeAPI", api); }
}

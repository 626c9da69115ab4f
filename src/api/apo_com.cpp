/*
 * Binds to the APO communication library at run time and opens one endpoint through it. Load has
 * to come first, since it fills the table of entry points that OpenEndpoint and Close call
 * through. OpenEndpoint goes from the library to an API handle and from there to an endpoint
 * handle; a step that yields no handle makes the later ones drop out. Close undoes this in reverse
 * and leaves nothing set, so the destructor can run it a second time.
 */
#include "api/apo_com.h"

namespace qxdsp {

void ApoCom::Load(TraceRef log) {
    Trace(log, L"Loading QXCOMN64.dll ...\n");
    ApoComModule = platform::Library(platform::kApoComLibraryName);
    if (!ApoComModule) return;

    Trace(log, L"Initializing DLL entry points ...\n");
    // The function type is deduced from the field, so a lookup gets the signature that EntryPoints
    // declares for it.
    const auto bind = [this]<class Function>(Function*& entry, const char* name) {
        entry = ApoComModule.Find<Function>(name);
    };
    EntryPoints& entries = ApoComEntryPoints;
    bind(entries.Initialize, "QXAPOCOMAPI_Initialize");
    bind(entries.InitializeAPI, "QXAPOCOMAPI_InitializeAPI");
    bind(entries.FreeAPI, "QXAPOCOMAPI_FreeAPI");
    bind(entries.GetEndpointIDsEx, "QXAPOCOMAPI_GetEndpointIDsEx");
    bind(entries.GetEndpoint, "QXAPOCOMAPI_GetEndpoint");
    bind(entries.ActivateEndpoint, "QXAPOCOMAPI_ActivateEndpoint");
    bind(entries.DeactivateEndpoint, "QXAPOCOMAPI_DeactivateEndpoint");
    bind(entries.FreeEndpoint, "QXAPOCOMAPI_FreeEndpoint");
    bind(entries.FreeEndpointIDs, "QXAPOCOMAPI_FreeEndpointIDs");
    bind(entries.SetAPOType, "QXAPOCOMAPI_SetAPOType");
    bind(entries.SetUserParameter, "QXAPOCOMAPI_SetUserParameter");
}

void ApoCom::OpenEndpoint(TraceRef log, const std::wstring& endpointId) {
    if (!ApoComModule) {
        Trace(log, L"Failed with error code = %i.\n", platform::LastError());
        return;
    }
    if (ApoComEntryPoints.InitializeAPI) {
        Trace(log, L"Initializing APO handle ...\n");
        ApoApiHandle = ApoComEntryPoints.InitializeAPI();
    }
    if (ApoApiHandle && ApoComEntryPoints.GetEndpoint) {
        Trace(log, L"Initializing APO communication handle ...\n");
        ApoEndpointHandle = ApoComEntryPoints.GetEndpoint(ApoApiHandle, endpointId.c_str(), 0);
    }
    if (ApoEndpointHandle && ApoComEntryPoints.SetAPOType) {
        Trace(log, L"Setting APO type ...\n");
        ApoComEntryPoints.SetAPOType(ApoEndpointHandle, "EFX");
    }
    Trace(log, L"Done.\n");
}

void ApoCom::Close() {
    // The endpoint was obtained through the API handle, so it is freed first. Both calls go into
    // the library, which must therefore still be loaded.
    if (ApoEndpointHandle && ApoComEntryPoints.FreeEndpoint)
        ApoComEntryPoints.FreeEndpoint(ApoEndpointHandle);
    if (ApoApiHandle && ApoComEntryPoints.FreeAPI) ApoComEntryPoints.FreeAPI(ApoApiHandle);
    ApoEndpointHandle = ApoApiHandle = nullptr;
    ApoComEntryPoints = {};
    ApoComModule = {};
}

}  // namespace qxdsp

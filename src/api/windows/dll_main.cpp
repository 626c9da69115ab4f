// The entry point of the DLL.
#include <windows.h>

namespace qxdsp {

HMODULE DllModuleHandle = nullptr;

// Its address identifies the module that holds this library.
void DllModuleAnchor() {}

}  // namespace qxdsp

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        constexpr DWORD kByAddress =
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
        const auto* anchor = reinterpret_cast<const wchar_t*>(&qxdsp::DllModuleAnchor);
        if (!GetModuleHandleExW(kByAddress, anchor, &qxdsp::DllModuleHandle))
            qxdsp::DllModuleHandle = instance;
    }
    return TRUE;
}

#include "platform/com.h"

#include <objbase.h>

namespace qxdsp::platform {

void InitializeCom() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }

}  // namespace qxdsp::platform

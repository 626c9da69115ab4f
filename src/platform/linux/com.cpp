#include "platform/com.h"

namespace qxdsp::platform {

void InitializeCom() {}

}  // namespace qxdsp::platform

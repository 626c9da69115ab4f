// Lets a program that links the library's archive choose the kernels. Compile kernel_switch.cpp into it.
#pragma once

#include "dsp/kernels.h"

namespace qxdsp::test {

// For all instances, from their next block on. Call it on the thread that processes.
void UseKernels(const KernelTable& table);

}  // namespace qxdsp::test

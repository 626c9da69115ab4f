#include "support/kernel_switch.h"

namespace qxdsp {
namespace {

const KernelTable* tableInUse = &kPlainKernels;

}  // namespace

const KernelTable& Kernels() { return *tableInUse; }

void test::UseKernels(const KernelTable& table) { tableInUse = &table; }

}  // namespace qxdsp

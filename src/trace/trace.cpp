#include "trace/trace.h"

namespace qxdsp {

CTraceFuncScope::CTraceFuncScope(TraceRef log, const wchar_t* functionName, std::wstring_view arguments)
    : Log(log), FunctionName(functionName) {
    if (!Log.Enabled()) return;
    Arguments = arguments;
    DBG_TRACE_Print(*Log, L"{ %s(%s)\n", FunctionName, Arguments);
    DBG_TRACE_Indent(*Log);
}

CTraceFuncScope::~CTraceFuncScope() {
    if (!Log.Enabled()) return;
    DBG_TRACE_Unindent(*Log);
    DBG_TRACE_Print(*Log, L"} %s(%s)\n", FunctionName, Arguments);
}

}  // namespace qxdsp

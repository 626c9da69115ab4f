# Fails if an object that was compiled for AVX2 offers the linker a function that plain code could use too.
execute_process(COMMAND ${NM} --demangle --defined-only --extern-only ${OBJECTS}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " [TW] [^\n]*" functions "${symbols}")
if(NOT functions)
    message(FATAL_ERROR "Found no functions in '${OBJECTS}'")
endif()

list(FILTER functions EXCLUDE REGEX "qxdsp::avx2::")
if(functions)
    list(JOIN functions "\n" lines)
    message(FATAL_ERROR "Compiled with AVX2 instructions, but not private to the AVX2 kernels:\n${lines}")
endif()

// Binds the web engine by name at run time: each engine function the plug-in
// calls is looked up in node.dll (the normal DLL search: the host's folder
// first) on its first call. A function the DLL lacks does nothing and gives a
// zero result.
#include <web_engine.h>

namespace {

FARPROC engineFunction(const char* name) {
    static HMODULE engine = LoadLibraryA("node.dll");
    return engine ? GetProcAddress(engine, name) : nullptr;
}

}  // namespace

#define TRV_WKE_FUNCTION(result, name, parameters, arguments)                                              \
    extern "C" result WKE_CALL name parameters {                                                           \
        using Result = result;                                                                             \
        using Function = Result(WKE_CALL*) parameters;                                                     \
        static Function bound = reinterpret_cast<Function>(reinterpret_cast<void*>(engineFunction(#name))); \
        if (!bound) return Result();                                                                       \
        return bound arguments;                                                                            \
    }
#include <web_engine_functions.h>
#undef TRV_WKE_FUNCTION

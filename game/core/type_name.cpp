// Demangled type names.

#include "game/core/type_name.h"

#include <cstdlib>
#include <cxxabi.h>

namespace game {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the result with malloc, so it is copied into the string and then
    // freed.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A name that cannot be demangled is given as the compiler spells it.
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

std::string ClassName(const std::type_info& type) {
    std::string name = TypeName(type);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace game

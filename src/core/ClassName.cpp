/*
 * Demangles the type_info name through the C++ ABI, giving back the raw name when demangling
 * fails.
 */
#include "ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

QString ClassNameOf(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 ? name.get() : type.name());
}

/*
 * Holds one dynamic loader handle and its path behind a mutex, so a lookup on another thread waits
 * until a running open has finished.
 */
#include "framework/loading/SharedLibrary.h"

#include <dlfcn.h>

namespace Tarnel {

SharedLibrary::~SharedLibrary() = default;

bool SharedLibrary::open(const std::string& path, std::string& error)
{
    std::lock_guard<std::mutex> guard(_lock);
    _handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (!_handle) {
        // dlerror clears its message once read, so the one result is kept and tested before it
        // becomes a string.
        const char* reason = ::dlerror();
        error = reason ? reason : "unknown error";
        return false;
    }
    _path = path;
    return true;
}

void* SharedLibrary::getSymbol(const std::string& symbol)
{
    std::lock_guard<std::mutex> guard(_lock);
    return _handle ? ::dlsym(_handle, symbol.c_str()) : nullptr;
}

std::string SharedLibrary::path()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _path;
}

}  // namespace Tarnel

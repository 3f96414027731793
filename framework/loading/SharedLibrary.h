#pragma once
// One shared library opened with the dynamic loader. It is never closed:
// function pointers and objects that came out of it stay valid until the
// process ends.

#include <mutex>
#include <string>

namespace Tarnel {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    virtual ~SharedLibrary();

    // Opens the file with lazy binding and global symbols; on failure leaves
    // the object unopened and puts the loader's reason in error.
    bool open(const std::string& path, std::string& error);

    // The entry of that name; null when the library lacks it or is not open.
    void* getSymbol(const std::string& symbol);

    // The file the library was opened from; empty until then.
    std::string path();

private:
    std::mutex _lock;
    std::string _path;
    void* _handle = nullptr;
};

}  // namespace Tarnel

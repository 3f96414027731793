#pragma once
// A named table of values of one type under its own mutex. Each value type
// also has one process-wide table, shared by every configuration store.

#include "framework/config/ReportLine.h"

#include <map>
#include <mutex>
#include <string>

namespace Tarnel {

template <typename T>
class ConfigWithType {
public:
    std::map<std::string, T> values;
    std::mutex mutex;

    // The process-wide table of this value type, created on first use.
    static ConfigWithType& Instance()
    {
        static ConfigWithType table;
        return table;
    }

    // The stored value; a default-constructed one is inserted when absent.
    // The reference stays valid for the life of the table.
    T& Get(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values[name];
    }

    // The stored value; `def` is inserted when absent, an existing value is
    // never changed.
    T* GetPtr(const std::string& name, const T& def)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return &values.try_emplace(name, def).first->second;
    }

    // Assigns under the lock, for values that other threads may snapshot
    // meanwhile (the report, refreshing texts from typed copies).
    void Set(const std::string& name, const T& value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        values[name] = value;
    }

    bool Exist(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return values.count(name) != 0;
    }

    // The report lines of the entries, in name order; only for the value
    // types the report can print (integers, reals, strings).
    std::string Report()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::string text;
        for (const auto& [name, value] : values)
            text += ReportLine(name, ReportValue(value));
        return text;
    }
};

}  // namespace Tarnel

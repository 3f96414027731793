#pragma once
// Typed copies found without a lock. A store's typed copies are never
// removed and never move (they live in map nodes), so once a lookup has found
// one, its address can be handed to any later lookup of the name. This index
// holds those addresses in an open-addressing hash table that readers walk
// with atomic loads only; entries are only ever added, by one writer at a
// time (the store adds under its data lock). A grown table replaces the
// published one, and the old ones stay until the index goes, since a reader
// may still be walking them.
//
// A name missing here may still have a typed copy (made by a direct table
// access); the caller then takes the locked path, which adds it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarnel {

template <typename T>
class LookupIndex {
public:
    LookupIndex() = default;
    LookupIndex(const LookupIndex&) = delete;
    LookupIndex& operator=(const LookupIndex&) = delete;

    // Any thread, no lock.
    T* find(const std::string& name) const
    {
        const Array* array = current_.load(std::memory_order_acquire);
        if (!array)
            return nullptr;
        const std::size_t hash = std::hash<std::string>()(name);
        for (std::size_t i = hash & array->mask;; i = (i + 1) & array->mask) {
            const Entry* entry = array->cells[i].load(std::memory_order_acquire);
            if (!entry)
                return nullptr;
            if (entry->hash == hash && entry->name == name)
                return entry->value;
        }
    }

    // One writer at a time; value must stay valid as long as the index.
    void add(const std::string& name, T* value)
    {
        if (find(name))
            return;
        const std::size_t hash = std::hash<std::string>()(name);
        entries_.push_back(std::make_unique<Entry>(Entry{hash, name, value}));
        // At most half full, so every probe ends at an empty slot soon.
        if (arrays_.empty() || 2 * entries_.size() > arrays_.back()->mask + 1)
            grow();
        else
            place(*arrays_.back(), entries_.back().get());
    }

private:
    struct Entry {
        std::size_t hash;
        std::string name;
        T* value;
    };
    struct Array {
        explicit Array(std::size_t size) : mask(size - 1), cells(new std::atomic<const Entry*>[size]) {}
        std::size_t mask;
        std::unique_ptr<std::atomic<const Entry*>[]> cells;
    };

    static void place(Array& array, const Entry* entry)
    {
        std::size_t i = entry->hash & array.mask;
        while (array.cells[i].load(std::memory_order_relaxed))
            i = (i + 1) & array.mask;
        array.cells[i].store(entry, std::memory_order_release);
    }

    void grow()
    {
        const std::size_t size = arrays_.empty() ? 64 : 2 * (arrays_.back()->mask + 1);
        auto array = std::make_unique<Array>(size);
        for (std::size_t i = 0; i < size; ++i)
            array->cells[i].store(nullptr, std::memory_order_relaxed);
        for (const auto& entry : entries_)
            place(*array, entry.get());
        current_.store(array.get(), std::memory_order_release);
        arrays_.push_back(std::move(array));
    }

    std::atomic<const Array*> current_{nullptr};
    // Writer only.
    std::vector<std::unique_ptr<Array>> arrays_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace Tarnel

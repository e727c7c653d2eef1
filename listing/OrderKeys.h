#pragma once
// The order of a whole listing at once: one small key per row, made while
// its entry is at hand, then sorted, and the rows made afresh in key order.
// No step walks the list per row, and none jumps between rows or entries
// scattered over memory (a listing of 100,000 lines stays quick). The
// order is the one that inserting each row at InsertPosition gives.
#include <cstdint>
#include <string>
#include <vector>

#include "listing/DirEntry.h"
#include "listing/ListOrder.h"

namespace vorlix {

class OrderKeys {
public:
    explicit OrderKeys(const SortOrder& order) : order_(order) {}

    void Reserve(size_t rows);
    // The row of `entry` arrives next, hidden or not. The entry is not
    // owned here.
    void Add(DirEntry* entry, bool hidden);
    size_t Count() const { return keys_.size(); }
    // The rows in order, untagged; the keys are used up.
    RowList TakeOrderedRows();

private:
    struct Key {
        uint64_t head = 0;  // by name: the first sixteen bytes of the name
        uint64_t next = 0;
        DirEntry* entry = nullptr;
        uint32_t offset = 0;  // of the whole name in names_
        uint32_t length = 0;
        uint32_t index = 0;  // arrival: equal keys keep (or reverse) it
        int32_t date = 0;    // by date: DateKey of the entry's date
        int64_t size = 0;    // by size
        bool directory = false;
        bool hidden = false;
    };

    bool NameBefore(const Key& a, const Key& b) const;
    // -1, 0 or 1 as the names of `a` and `b` compare.
    int CompareKeyNames(const Key& a, const Key& b) const;

    SortOrder order_;
    std::vector<Key> keys_;
    std::string names_;  // by name: every name side by side (case folded when asked)
};

}  // namespace vorlix

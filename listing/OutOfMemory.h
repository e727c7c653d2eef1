#pragma once
// Memory running out while a list is built or reordered is handled in one
// way everywhere: the step that ran out is given up and reports false; what
// the list held before the step stays as it was. Every step that adds to a
// list or makes its rows runs through WithinMemory, so that rule lives here
// and nowhere else; the caller decides only what false means for it (the
// parsed listing ends with "Error building filelist.", a file is not
// queued, a list keeps its old order, ...).
#include <new>
#include <utility>

namespace vorlix {

template <typename Step>
bool WithinMemory(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vorlix

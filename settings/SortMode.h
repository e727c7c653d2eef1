#pragma once
namespace vorlix {

// The current order of the file list, as the SortMode setting stores it:
// 0 by name, 1 by date (newest first), 2 by size (smallest first); 3, 4
// and 5 the same columns the other way round.
extern int sortMode;

enum SortColumn : int { SORT_COLUMN_NAME = 0, SORT_COLUMN_DATE = 1, SORT_COLUMN_SIZE = 2 };
inline constexpr int kSortColumnCount = 3;

// The column and direction of a stored mode; an unknown value sorts by name.
inline SortColumn SortColumnOf(int mode) {
    return mode >= 0 && mode < 2 * kSortColumnCount ? static_cast<SortColumn>(mode % kSortColumnCount)
                                                    : SORT_COLUMN_NAME;
}
inline bool SortReversedOf(int mode) { return mode >= kSortColumnCount && mode < 2 * kSortColumnCount; }
inline int SortModeOf(SortColumn column, bool reversed) { return column + (reversed ? kSortColumnCount : 0); }

}  // namespace vorlix

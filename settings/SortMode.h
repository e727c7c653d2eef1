#pragma once
namespace vorlix {
// The current order of the file list: 0 by name, 1 by date.
extern int sortMode;
}  // namespace vorlix

#pragma once
namespace vorlix {
// After the main loop: offers to save changed settings (or saves silently),
// deletes viewed files and frees the lists.
void ShutDown();
}  // namespace vorlix

#pragma once
namespace vorlix {
// After the main loop: offers to save changed settings (or saves silently),
// deletes viewed files and frees the lists. Told to end (SIGTERM), it asks
// nothing: only a silent save saves.
void ShutDown();
}  // namespace vorlix

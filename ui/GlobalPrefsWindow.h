#pragma once
// The global preferences window.
namespace vorlix {

void OpenGlobalPrefs();

}  // namespace vorlix

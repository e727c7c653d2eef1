#pragma once
// Makes the Qt backend available to InitToolkit(). Called by the program's
// entry point, which is the only part that links Qt.
namespace vorlix::toolkit {

void RegisterQtBackend();

}  // namespace vorlix::toolkit

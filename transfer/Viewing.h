#pragma once
// Viewing remote files and Aminet readmes: fetched into "T:" through a
// download batch and opened with the ViewCommand setting.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/BatchHooks.h"

namespace vorlix {

// Room of a viewed file's path and of the view command line (characters
// plus the terminator); longer ones are refused, never cut.
inline constexpr size_t kViewPathSize = 200;
inline constexpr size_t kViewCommandSize = 2048;

// The first tagged row of the shown file list: the file itself (a link by
// its own name), or in `readmeMode` its Aminet readme, fetched into "T:" in
// transfer mode `mode` and viewed. A viewed file's row loses its tag; a
// directory is refused.
void ViewEntries(bool readmeMode, int mode, const TransferContext& context);

// Remembers `path` (an AmigaDOS or Linux path) for deletion at exit and
// starts the view command on it. A path or command that does not fit is
// refused with a message; so is a command that cannot be started or that
// fails at once (ends within a moment with a non-zero status or by a
// signal): the error requester names the command and the reason, and the
// log holds it. A viewer still running after that moment is left to run
// and reaped once it ends (ChildReaper.h). False when the viewer was
// refused, could not start or failed at once.
bool ViewFile(std::string_view path, const TransferContext& context);

// The argument vector of the view command `command` for `file` on
// `screen`: words split at blanks (double quotes group a word and are
// dropped), then in each word "%F" becomes `file` and "%P" `screen`,
// always inside that one argument; any other '%' stays with the character
// after it. Inside a quoted stretch with more in it than the placeholder
// (text a shell reads: sh -c "cat %F > out") the value is shell-quoted
// (ShellQuoted), so a file name never runs as a command. A command whose
// program is SYS:Utilities/MultiView runs xdg-open. None when the command
// line would not fit in kViewCommandSize.
std::optional<std::vector<std::string>> ViewArguments(std::string_view command, std::string_view file,
                                                      std::string_view screen);

// `text` in single quotes for a POSIX shell, each ' written as '\''.
std::string ShellQuoted(std::string_view text);

}  // namespace vorlix

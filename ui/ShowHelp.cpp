/*
 * Shows a page of the help document. ShowHelp checks the index against kHelpNodes, checks that the
 * document path names a regular file the process may read, and then asks the toolkit to show the
 * URL that HelpPageUrl gives. ShowHelpNode first maps a node name to its index.
 */
#include "ui/ShowHelp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "ui/HelpContext.h"
#include "ui/toolkit/Backend.h"
#include "ui/toolkit/HelpPage.h"

namespace vorlix {

namespace {

bool DocumentReadable() {
    const std::optional<std::string> path = HelpDocumentPath();
    struct stat info {};
    return path && stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path->c_str(), R_OK) == 0;
}

}  // namespace

bool ShowHelp(int index) {
    // With no running toolkit, true is returned and nothing is checked.
    if (!toolkit::ToolkitRunning()) return true;
    if (index < 0 || static_cast<size_t>(index) >= kHelpNodes.size()) return true;
    if (!DocumentReadable()) return false;
    const std::optional<std::string> url = HelpPageUrl(index);
    // Also false when HelpPageUrl gives no URL for the index.
    return url && toolkit::ShowHelpPage(*url);
}

bool ShowHelpNode(std::string_view node) {
    const std::optional<int> index = HelpContextIndex(node);
    return index ? ShowHelp(*index) : true;
}

}  // namespace vorlix

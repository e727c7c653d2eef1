#pragma once
// Connect, disconnect and reconnect: the session operations every entry
// point (site list, hotlist, address field, command line, scripts) uses.
#include <cstdint>

namespace vorlix {

struct SiteNode;

enum class [[nodiscard]] ConnectAndListResult : uint8_t {
    Connected = 0,  // connected, and listed unless noScan
    NoWindow = 1,   // the connect window could not be opened
    Failed = 2,     // connect, login or listing failed, or cancelled
};

// Connects to a copy of `site`, changes to its start directory and (unless
// `noScan`) shows its listing. `listEntry` is the site-list entry the site
// stands for, if any (its remembered directory is stored there at
// disconnect); a site that is itself in the site list needs none. A running
// session is ended first. Only a login that succeeds makes the site the
// session's (for Reconnect and the remembered directory); a failed connect
// changes neither the site's settings nor settingsChanged. A refused
// connect or login is told to the user (the connectFailed hook) when
// `tellUser`; a script learns it from its result instead.
ConnectAndListResult ConnectAndList(const SiteNode& site, bool noScan, const SiteNode* listEntry = nullptr,
                                    bool tellUser = true);

// Ends the session: remembers the directory for a site that asks for it,
// QUIT unless the connection timed out, closes the connections, empties
// the directory cache and shows the disconnected window.
void Disconnect();

// Connects again to the last session's site-list entry, or to its address,
// in the directory it was in. Nothing happens without a previous session.
// Returns 1.
int Reconnect();

}  // namespace vorlix

#pragma once
// One entry of the site list: a site, a group heading or a separator bar.
#include <cstdint>
#include <memory>
#include <vector>

#include "settings/Settings.h"
#include "settings/SiteId.h"

namespace vorlix {

enum SiteKind : uint8_t {
    SITE_KIND_SITE = 0,    // top level
    SITE_KIND_GROUP = 1,   // group heading
    SITE_KIND_MEMBER = 2,  // inside the group above it
};

// How a site's data connections are made.
enum DataModeValue : uint8_t {
    DATA_MODE_DEFAULT = 0,  // as the PassiveMode setting says
    DATA_MODE_ACTIVE = 1,
    DATA_MODE_PASSIVE = 2,
};

// How a site's connection is protected (its Encryption key).
enum EncryptionValue : uint8_t {
    ENCRYPTION_WHEN_OFFERED = 0,  // AUTH TLS; plain FTP when the server has no TLS
    ENCRYPTION_REQUIRED = 1,      // AUTH TLS, and no login without it
    ENCRYPTION_IMPLICIT = 2,      // TLS from the first byte (port 990 by default)
    ENCRYPTION_OFF = 3,           // plain FTP only
};
inline constexpr uint8_t kEncryptionMax = ENCRYPTION_OFF;
// Where implicit TLS is served when the site names no port ("ftps").
inline constexpr int32_t kImplicitTlsPort = 990;
// The port of a site that names none: implicit TLS listens on its own.
[[nodiscard]] constexpr int32_t DefaultPortFor(uint8_t encryption, int32_t plainPort) {
    return encryption == ENCRYPTION_IMPLICIT ? kImplicitTlsPort : plainPort;
}

struct SiteNode {
    // Given by the site list when the node joins it (loaded, imported or
    // added); none before. Never written to the settings file.
    SiteId id;
    OptText SiteName;
    int32_t Flags = 0;
    uint8_t VMSDIR = 0;  // 0 UNIX, 1 VMS, 2 DOS
    int32_t Port = 0;
    bool Proxy = false;
    bool HotList = false;
    bool Anonymous = false;
    uint8_t MenuType = SITE_KIND_SITE;
    bool ShowChildren = false;
    bool BarLabel = false;
    bool ADT = false;
    bool SaveRemDir = false;
    OptText RemoteDir;
    OptText LocalDir;
    OptText DirString;
    OptText LoginName;
    OptText SiteAddress;
    uint8_t DataMode = DATA_MODE_DEFAULT;
    uint8_t Encryption = ENCRYPTION_WHEN_OFFERED;
    // SHA-256 fingerprint of the server certificate the user accepted
    // ("Trust always"), as hex pairs joined by colons.
    OptText TrustedCertificate;
    OptText Password;  // kept in the keyring, never in the settings file
    // Password holds what the credential store has (or the user's change
    // of it); until then an unset Password says nothing about the store.
    bool passwordKnown = false;
};

// A row of the site list: the node plus what the tree view shows of it.
struct SiteRow {
    std::unique_ptr<SiteNode> node;
    int generation = 1;            // 1 top level, 2 member
    bool hasChildren = false;      // a group heading
    bool showingChildren = false;  // an expanded group heading
    bool hidden = false;           // a member of a collapsed group
};

struct SiteList {
    std::vector<SiteRow> rows;
    int selected = -1;  // index into rows, -1 when none
};

extern SiteList siteList;

}  // namespace vorlix

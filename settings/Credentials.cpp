#include "settings/Credentials.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "settings/SiteNode.h"

namespace vorlix {

namespace {

constexpr const char* kApplication = "vorlix";
constexpr const char* kLabelPrefix = "Vorlix: ";
constexpr int kProbeTimeoutMs = 3000;

const SecretSchema& SiteSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.vorlix.Site";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"application", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"site-name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {"site-address", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[3] = {"login-name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return schema;
}

// The attribute table of one site; it points into `key`, which must
// outlive it.
class Attributes {
public:
    explicit Attributes(const CredentialKey& key) : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        Insert("application", kApplication);
        Insert("site-name", key.siteName.c_str());
        Insert("site-address", key.siteAddress.c_str());
        Insert("login-name", key.loginName.c_str());
    }
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* Table() const { return table_; }

private:
    void Insert(const char* name, const char* value) {
        g_hash_table_insert(table_, const_cast<char*>(name), const_cast<char*>(value));
    }
    GHashTable* table_;
};

// Owns a GError and frees it at the end of its scope.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error != nullptr) g_error_free(error);
    }
};

struct BusProbe {
    GDBusConnection* connection = nullptr;
    bool done = false;
    bool timedOut = false;
};

void OnBusReady(GObject*, GAsyncResult* result, gpointer data) {
    auto* probe = static_cast<BusProbe*>(data);
    probe->connection = g_bus_get_finish(result, nullptr);
    probe->done = true;
}

gboolean OnProbeTimeout(gpointer data) {
    static_cast<BusProbe*>(data)->timedOut = true;
    return G_SOURCE_REMOVE;
}

// The session bus, or null when it does not answer in time. Connecting can
// block on a bus that accepts but never authenticates, so it runs on a
// private main context with a time limit.
GDBusConnection* ConnectSessionBus() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    // Heap-held: when the time runs out, a late completion may still write
    // to it after this function returns.
    auto* probe = new BusProbe;
    g_bus_get(G_BUS_TYPE_SESSION, cancellable, OnBusReady, probe);
    GSource* timeout = g_timeout_source_new(kProbeTimeoutMs);
    g_source_set_callback(timeout, OnProbeTimeout, probe, nullptr);
    g_source_attach(timeout, context);
    while (!probe->done && !probe->timedOut) g_main_context_iteration(context, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
    GDBusConnection* connection = probe->connection;
    if (probe->done) {
        delete probe;
    } else {
        // The late callback still owns `probe`; it runs only if someone
        // iterates the dropped context, so the small record is left behind.
        g_cancellable_cancel(cancellable);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return connection;
}

std::unique_ptr<CredentialStore>& CurrentStore() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

}  // namespace

CredentialKey CredentialKeyOf(const SiteNode& node) {
    return {node.SiteName.value_or(""), node.SiteAddress.value_or(""), node.LoginName.value_or("")};
}

bool RunOnlyCredentialStore::Store(const CredentialKey& key, std::string_view password) {
    passwords_[key] = std::string(password);
    return true;
}

CredentialLookup RunOnlyCredentialStore::Lookup(const CredentialKey& key) {
    auto it = passwords_.find(key);
    if (it == passwords_.end()) return {LookupStatus::NotFound, {}};
    return {LookupStatus::Found, it->second};
}

bool RunOnlyCredentialStore::Clear(const CredentialKey& key) {
    passwords_.erase(key);
    return true;
}

bool SecretServiceCredentialStore::Store(const CredentialKey& key, std::string_view password) {
    Attributes attributes(key);
    const std::string label = kLabelPrefix + key.siteName;
    const std::string secret(password);
    ErrorHolder holder;
    return secret_password_storev_sync(&SiteSchema(), attributes.Table(), SECRET_COLLECTION_DEFAULT,
                                       label.c_str(), secret.c_str(), nullptr, &holder.error) != FALSE;
}

CredentialLookup SecretServiceCredentialStore::Lookup(const CredentialKey& key) {
    Attributes attributes(key);
    ErrorHolder holder;
    gchar* secret = secret_password_lookupv_sync(&SiteSchema(), attributes.Table(), nullptr, &holder.error);
    if (secret == nullptr) {
        return {holder.error != nullptr ? LookupStatus::Failed : LookupStatus::NotFound, {}};
    }
    CredentialLookup found{LookupStatus::Found, secret};
    secret_password_free(secret);
    return found;
}

bool SecretServiceCredentialStore::Clear(const CredentialKey& key) {
    Attributes attributes(key);
    ErrorHolder holder;
    secret_password_clearv_sync(&SiteSchema(), attributes.Table(), nullptr, &holder.error);
    return holder.error == nullptr;
}

bool SecretServiceAnswers() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return false;
    // The connection is kept for the rest of the run: libsecret shares it,
    // and a bus that goes away must not end the program.
    static GDBusConnection* bus = nullptr;
    if (bus == nullptr) bus = ConnectSessionBus();
    if (bus == nullptr) return false;
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    ErrorHolder holder;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.Secret.Service", "Collections"), nullptr,
        G_DBUS_CALL_FLAGS_NONE, kProbeTimeoutMs, nullptr, &holder.error);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
}

CredentialStore& SiteCredentials() {
    std::unique_ptr<CredentialStore>& store = CurrentStore();
    if (!store) {
        if (SecretServiceAnswers()) {
            store = std::make_unique<SecretServiceCredentialStore>();
        } else {
            store = std::make_unique<RunOnlyCredentialStore>();
        }
    }
    return *store;
}

void SetSiteCredentials(std::unique_ptr<CredentialStore> store) { CurrentStore() = std::move(store); }

}  // namespace vorlix

#include "settings/Credentials.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Catalog.h"
#include "platform/CatalogTexts.h"
#include "platform/FormatText.h"
#include "settings/SiteNode.h"

namespace vorlix {

namespace {

constexpr const char* kApplication = "vorlix";
constexpr const char* kLabelPrefix = "Vorlix: ";
// Finding out whether a keyring answers at all.
constexpr int kProbeTimeoutMs = 2000;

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

// An asynchronous call whose result is awaited on a private main context.
// Heap-held: a call that outlives its wait may still write to it.
struct PendingCall {
    GAsyncResult* result = nullptr;
    bool done = false;
};

void OnCallDone(GObject*, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<PendingCall*>(data);
    call->result = G_ASYNC_RESULT(g_object_ref(result));
    call->done = true;
}

gboolean OnTimeUp(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Runs `context` until `call` is done or `limitMs` have passed.
bool IterateUntilDone(GMainContext* context, const PendingCall& call, int limitMs) {
    bool timeUp = false;
    GSource* timeout = g_timeout_source_new(static_cast<guint>(limitMs));
    g_source_set_callback(timeout, OnTimeUp, &timeUp, nullptr);
    g_source_attach(timeout, context);
    while (!call.done && !timeUp) g_main_context_iteration(context, TRUE);
    g_source_destroy(timeout);
    g_source_unref(timeout);
    return call.done;
}

// A cancelled call normally reports back at once; this is how long we wait
// for that before leaving it behind.
constexpr int kCancelGraceMs = 500;

// Starts a call with start(cancellable, callback, data) and hands its result
// to finish(result) when it comes within `limitMs`. False when the time ran
// out; the call is then cancelled and its result dropped.
template <class Start, class Finish>
bool CallWithTimeLimit(int limitMs, Start&& start, Finish&& finish) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto* call = new PendingCall;
    start(cancellable, OnCallDone, call);
    const bool inTime = IterateUntilDone(context, *call, limitMs);
    if (!inTime) {
        g_cancellable_cancel(cancellable);
        IterateUntilDone(context, *call, kCancelGraceMs);
    }
    if (call->done) {
        if (inTime) finish(call->result);
        g_object_unref(call->result);
        delete call;
    }
    // Otherwise the late callback owns `call`; it runs only if someone
    // iterates the dropped context, so the small record is left behind.
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return inTime;
}

// The session bus, or null when it does not answer in time. Connecting can
// block on a bus that accepts but never authenticates.
GDBusConnection* ConnectSessionBus(int limitMs) {
    GDBusConnection* connection = nullptr;
    CallWithTimeLimit(
        limitMs,
        [](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            g_bus_get(G_BUS_TYPE_SESSION, cancellable, done, data);
        },
        [&](GAsyncResult* result) { connection = g_bus_get_finish(result, nullptr); });
    return connection;
}

std::string StalledProblem() {
    return FormatText(GetString(MSG_KEYRING_STALLED), kSecretServiceCallLimitMs / 1000);
}

std::string FailedProblem(const GError* error) {
    return FormatText(GetString(MSG_KEYRING_FAILED),
                      error != nullptr ? error->message : GetString(MSG_KEYRING_NO_REASON));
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
    if (it == passwords_.end()) return {LookupStatus::NotFound, {}, {}};
    return {LookupStatus::Found, it->second, {}};
}

bool RunOnlyCredentialStore::Clear(const CredentialKey& key) {
    passwords_.erase(key);
    return true;
}

bool SecretServiceCredentialStore::Store(const CredentialKey& key, std::string_view password) {
    if (stalled_) return false;
    Attributes attributes(key);
    const std::string label = kLabelPrefix + key.siteName;
    const std::string secret(password);
    bool stored = false;
    stalled_ = !CallWithTimeLimit(
        kSecretServiceCallLimitMs,
        [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_storev(&SiteSchema(), attributes.Table(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   secret.c_str(), cancellable, done, data);
        },
        [&](GAsyncResult* result) {
            ErrorHolder holder;
            stored = secret_password_store_finish(result, &holder.error) != FALSE;
        });
    return stored;
}

CredentialLookup SecretServiceCredentialStore::Lookup(const CredentialKey& key) {
    if (stalled_) return {LookupStatus::Failed, {}, StalledProblem()};
    Attributes attributes(key);
    CredentialLookup found;
    stalled_ = !CallWithTimeLimit(
        kSecretServiceCallLimitMs,
        [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_lookupv(&SiteSchema(), attributes.Table(), cancellable, done, data);
        },
        [&](GAsyncResult* result) {
            ErrorHolder holder;
            gchar* secret = secret_password_lookup_finish(result, &holder.error);
            if (secret != nullptr) {
                found = {LookupStatus::Found, secret, {}};
                secret_password_free(secret);
            } else if (holder.error != nullptr) {
                found = {LookupStatus::Failed, {}, FailedProblem(holder.error)};
            }
        });
    if (stalled_) return {LookupStatus::Failed, {}, StalledProblem()};
    return found;
}

bool SecretServiceCredentialStore::Clear(const CredentialKey& key) {
    if (stalled_) return false;
    Attributes attributes(key);
    bool cleared = false;
    stalled_ = !CallWithTimeLimit(
        kSecretServiceCallLimitMs,
        [&](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            secret_password_clearv(&SiteSchema(), attributes.Table(), cancellable, done, data);
        },
        [&](GAsyncResult* result) {
            ErrorHolder holder;
            secret_password_clear_finish(result, &holder.error);
            cleared = holder.error == nullptr;
        });
    return cleared;
}

bool SecretServiceAnswers() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return false;
    const gint64 start = g_get_monotonic_time();
    // The connection is kept for the rest of the run: libsecret shares it,
    // and a bus that goes away must not end the program.
    static GDBusConnection* bus = nullptr;
    if (bus == nullptr) bus = ConnectSessionBus(kProbeTimeoutMs);
    if (bus == nullptr) return false;
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    const gint64 usedMs = (g_get_monotonic_time() - start) / 1000;
    const int leftMs = std::max(1, kProbeTimeoutMs - static_cast<int>(usedMs));
    ErrorHolder holder;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.freedesktop.Secret.Service", "Collections"), nullptr,
        G_DBUS_CALL_FLAGS_NONE, leftMs, nullptr, &holder.error);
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

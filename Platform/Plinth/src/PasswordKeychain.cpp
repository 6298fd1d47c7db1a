/*
 * Keeps one password per file, either in the desktop's Secret Service through libsecret or in
 * process memory. The static PasswordKeychain calls pack their arguments into an Item and forward
 * it to the backend held by Current(), which SetBackend can replace. Lookup hands back the account
 * and password through its reference parameters, and these are written only when it returns kOK.
 * Both backends treat the certificate as a condition for finding a password, not as a second key
 * beside the path.
 */
#include "Plinth/PasswordKeychain.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace Vireo {

namespace {

// The schema is static because the caller gets its address, which has to stay valid after the
// return. The entry with a null name ends the attribute list.
const SecretSchema* FileSchema()
{
    // Items other programs stored for a file (without this schema's name) are found too.
    static const SecretSchema schema = { "org.tablinum.nova.FilePassword", SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            { "file", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "certificate", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SecretSchemaAttributeType(0) },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

std::string UTF8(const unistring& s) { return s.ToUTF8(); }

// Without a session bus there is no keyring to ask, and none is started.
bool HasSessionBus()
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    // An address that is set but empty counts as no bus, just like one that is not set.
    return address && *address;
}

// Talks to the keyring with the blocking libsecret calls, so the calling thread waits for the
// answer, and during a lookup perhaps for the user to unlock the keyring. Without a session bus
// each operation returns kUnavailable before calling libsecret.
class SecretServiceBackend : public PasswordKeychain::Backend {
public:
    int Lookup(const PasswordKeychain::Item& key, unistring& account, unistringSecure& password) override
    {
        if (!HasSessionBus())
            return PasswordKeychain::kUnavailable;
        // The search names only the file. The account is what the caller wants to learn, and the
        // certificate is compared below, because a search by attributes cannot ask for items that
        // lack one.
        GHashTable* attributes = Attributes(key, false);
        GError* error = nullptr;
        GList* items = secret_service_search_sync(nullptr, FileSchema(), attributes,
            SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
        g_hash_table_unref(attributes);
        // A failed search is reported as kUnavailable, so that a caller can tell it from a search
        // that worked and found no password, which gives kNotFound.
        if (error) {
            g_error_free(error);
            return PasswordKeychain::kUnavailable;
        }
        int result = PasswordKeychain::kNotFound;
        for (GList* it = items; it && result != PasswordKeychain::kOK; it = it->next) {
            auto* item = SECRET_ITEM(it->data);
            // The secret is null when it could not be loaded, for instance because the item stayed
            // locked. Such an item is passed over.
            SecretValue* value = secret_item_get_secret(item);
            GHashTable* found = secret_item_get_attributes(item);
            const char* name = static_cast<const char*>(g_hash_table_lookup(found, "account"));
            const char* certificate = static_cast<const char*>(g_hash_table_lookup(found, "certificate"));
            const std::string wanted = key.certificate;
            // An item without a certificate attribute matches only a key whose certificate is
            // empty, and one with the attribute needs the same text. A password stored for
            // certificate "A" is therefore not found with an empty certificate, nor the other way
            // round.
            if (value && name && (certificate ? wanted == certificate : wanted.empty())) {
                gsize length = 0;
                const gchar* secret = secret_value_get(value, &length);
                // The secret is read by its length and not up to a terminator. The pointer belongs
                // to value, so the text has to be converted before value is released.
                unistring text = unistring::FromUTF8(std::string_view(secret, length));
                password.Assign(text.str());
                // The password now lives in the caller's secure string, and this plain
                // intermediate copy is wiped before it goes out of scope.
                text.SecureClear();
                // name points into the found table, so it is converted before that table is
                // released.
                account = unistring::FromUTF8(name);
                result = PasswordKeychain::kOK;
            }
            g_hash_table_unref(found);
            if (value)
                secret_value_unref(value);
        }
        // Frees the list cells and drops the reference held on each item.
        g_list_free_full(items, g_object_unref);
        return result;
    }

    int Store(const PasswordKeychain::Item& item, const unistringSecure& password, const unistring& label) override
    {
        if (!HasSessionBus())
            return PasswordKeychain::kUnavailable;
        // One item a file: an item of another account goes first.
        Remove(item);
        // A plain UTF-8 copy is needed for the C interface. It is wiped right after the call,
        // whether or not the store succeeded.
        std::string secret;
        password.ToUTF8(secret);
        // The account is part of the stored attributes, so the library would see another account
        // as a different item and keep both. That is why the removal has to come before this.
        GHashTable* attributes = Attributes(item, true);
        GError* error = nullptr;
        const std::string title = UTF8(label);
        gboolean stored = secret_password_storev_sync(FileSchema(), attributes, SECRET_COLLECTION_DEFAULT,
            title.c_str(), secret.c_str(), nullptr, &error);
        SecureWipe(secret);
        g_hash_table_unref(attributes);
        if (error)
            g_error_free(error);
        return stored ? PasswordKeychain::kOK : PasswordKeychain::kUnavailable;
    }

    // Matches by file alone, so the account and certificate in the key have no influence. Finding
    // nothing to remove sets no error and counts as kOK.
    int Remove(const PasswordKeychain::Item& key) override
    {
        if (!HasSessionBus())
            return PasswordKeychain::kUnavailable;
        GHashTable* attributes = Attributes(key, false);
        GError* error = nullptr;
        secret_password_clearv_sync(FileSchema(), attributes, nullptr, &error);
        g_hash_table_unref(attributes);
        if (!error)
            return PasswordKeychain::kOK;
        g_error_free(error);
        return PasswordKeychain::kUnavailable;
    }

private:
    // The file's attributes; with the account and certificate for a store.
    static GHashTable* Attributes(const PasswordKeychain::Item& item, bool full)
    {
        // The table frees its keys and values with g_free, so whatever is inserted must be
        // allocated by GLib, hence the g_strdup around literals too.
        GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
        g_hash_table_insert(table, g_strdup("file"), g_strdup(item.path.string().c_str()));
        if (full) {
            g_hash_table_insert(table, g_strdup("account"), g_strdup(UTF8(item.account).c_str()));
            // An empty certificate is left out instead of being stored as an empty string. Lookup
            // relies on this when it takes a missing attribute to mean no certificate.
            if (!item.certificate.empty())
                g_hash_table_insert(table, g_strdup("certificate"), g_strdup(item.certificate.c_str()));
        }
        return table;
    }
};

// Keeps the passwords in a map that lasts as long as the backend object, and needs neither a bus
// nor a keyring.
class MemoryBackend : public PasswordKeychain::Backend {
public:
    int Lookup(const PasswordKeychain::Item& key, unistring& account, unistringSecure& password) override
    {
        auto it = m_items.find(key.path);
        // A certificate that differs hides the entry just as a missing path does, the same rule as
        // in the Secret Service backend.
        if (it == m_items.end() || it->second.certificate != key.certificate)
            return PasswordKeychain::kNotFound;
        account = it->second.account;
        password.Assign(it->second.password.str());
        return PasswordKeychain::kOK;
    }
    int Store(const PasswordKeychain::Item& item, const unistringSecure& password, const unistring&) override
    {
        // Creates the entry or reuses the one for this path, so a second store replaces account,
        // certificate and password together.
        Entry& entry = m_items[item.path];
        entry.account = item.account;
        entry.certificate = item.certificate;
        entry.password.Assign(password.str());
        return PasswordKeychain::kOK;
    }
    int Remove(const PasswordKeychain::Item& key) override
    {
        m_items.erase(key.path);
        return PasswordKeychain::kOK;
    }

private:
    struct Entry {
        unistring account;
        std::string certificate;
        unistringSecure password;
    };
    // Paths are compared as written, without asking the file system: "a/../b" and "b" are two
    // entries.
    std::map<std::filesystem::path, Entry> m_items;
};

// Returns a reference to the owning pointer so that SetBackend can assign through it. An empty
// pointer is filled with the Secret Service backend on the next call, so SetBackend(nullptr)
// brings back the default.
std::unique_ptr<PasswordKeychain::Backend>& Current()
{
    static std::unique_ptr<PasswordKeychain::Backend> backend;
    if (!backend)
        backend = PasswordKeychain::MakeSecretServiceBackend();
    return backend;
}

}

int PasswordKeychain::LookupPassword(const std::filesystem::path& path, unistring& account, unistringSecure& password,
    bool, const char*, const std::string& certificate)
{
    // The braces fill the Item in the order path, account, certificate. The account stays empty
    // since it is a result here. The unnamed parameters have no effect.
    return Current()->Lookup({ path, {}, certificate }, account, password);
}

int PasswordKeychain::AddOrUpdatePassword(const std::filesystem::path& path, const unistring& account,
    const unistringSecure& password, const unistring& label, bool, bool, const std::string& certificate)
{
    return Current()->Store({ path, account, certificate }, password, label);
}

int PasswordKeychain::RemovePassword(const std::filesystem::path& path, const std::string& certificate)
{
    return Current()->Remove({ path, {}, certificate });
}

std::unique_ptr<PasswordKeychain::Backend> PasswordKeychain::MakeSecretServiceBackend()
{
    return std::make_unique<SecretServiceBackend>();
}

std::unique_ptr<PasswordKeychain::Backend> PasswordKeychain::MakeMemoryBackend()
{
    return std::make_unique<MemoryBackend>();
}

void PasswordKeychain::SetBackend(std::unique_ptr<Backend> backend)
{
    Current() = std::move(backend);
}

}

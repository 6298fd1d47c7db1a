#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

#include <filesystem>
#include <memory>

namespace Vireo {

// The passwords of files the user asked to remember, kept in the desktop's
// keyring: one item a file, its path and account as attributes and only the
// password as the secret. An item can be bound to a host's certificate
// (its fingerprint), and is then found only for that certificate.
class PasswordKeychain {
public:
    enum Result : int { kOK = 0, kNotFound = 1, kUnavailable = 2 };

    struct Item {
        std::filesystem::path path;
        unistring account;
        std::string certificate;
    };

    // Where the items live: the desktop keyring by default.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual int Lookup(const Item& key, unistring& account, unistringSecure& password) = 0;
        virtual int Store(const Item& item, const unistringSecure& password, const unistring& label) = 0;
        virtual int Remove(const Item& key) = 0;
    };

    // kOK with the account and password of the file's item.
    static int LookupPassword(const std::filesystem::path& path, unistring& account, unistringSecure& password,
        bool unlock, const char* service = nullptr, const std::string& certificate = {});
    // Stores (or replaces) the file's item.
    static int AddOrUpdatePassword(const std::filesystem::path& path, const unistring& account,
        const unistringSecure& password, const unistring& label, bool replace, bool shared,
        const std::string& certificate = {});
    static int RemovePassword(const std::filesystem::path& path, const std::string& certificate = {});

    // The keyring through libsecret, or items kept in memory (for tests and
    // where no keyring runs).
    static std::unique_ptr<Backend> MakeSecretServiceBackend();
    static std::unique_ptr<Backend> MakeMemoryBackend();
    // Null goes back to the desktop keyring.
    static void SetBackend(std::unique_ptr<Backend> backend);
};

}

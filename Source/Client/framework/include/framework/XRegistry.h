#pragma once

#include "Plinth/IRegistry.h"
#include "Plinth/unistring.h"

#include "AppKit/CFPreferences.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The program's preference store: texts, 32-bit numbers and enciphered
// texts under a section and a key, kept in the application's preference
// domain under the flat key section + ":" + key (every "\" made ":").
// Every write is synchronised at once and reports whether it reached the
// file. The one instance belongs to the application object.
class XRegistry : public Vireo::IRegistry {
public:
    XRegistry() = default;
    XRegistry(const XRegistry&) = delete;
    XRegistry& operator=(const XRegistry&) = delete;
    virtual ~XRegistry() = default;

    bool Read(const Vireo::unistring& section, const Vireo::unistring& key, Vireo::unistring& out,
        const Vireo::unistring* defaultValue = nullptr) override;
    bool Write(const Vireo::unistring& section, const Vireo::unistring& key, const Vireo::unistring& text) override;
    // Removes every preference whose flat key begins with the prefix
    // (caseless, "\" read as ":"); true when one was removed and the
    // removal was stored.
    bool DeleteKey(const Vireo::unistring& prefix) override;

    // Numbers: out becomes the default first. The signed read answers
    // whether a value is stored (an inexact one leaves the default); the
    // unsigned read takes the nearest value and answers whether it was exact.
    bool Read(const Vireo::unistring& section, const Vireo::unistring& key, int32_t& out, int32_t defaultValue);
    bool Read(const Vireo::unistring& section, const Vireo::unistring& key, uint32_t& out, uint32_t defaultValue);
    bool Write(const Vireo::unistring& section, const Vireo::unistring& key, int32_t value);
    bool Write(const Vireo::unistring& section, const Vireo::unistring& key, uint32_t value);

    // A text read that also gives the length plus one (0 when nothing).
    bool ReadSize(const Vireo::unistring& section, const Vireo::unistring& key, Vireo::unistring& out, size_t& size,
        const Vireo::unistring* defaultValue = nullptr);
    bool Exists(const Vireo::unistring& section, const Vireo::unistring& key);

    // Texts stored enciphered under the installation's key (XPreferenceKey)
    // as hexadecimal text. A value that cannot be deciphered reads as false
    // and gives the default.
    bool WriteEncrypted(const Vireo::unistring& section, const Vireo::unistring& key, const Vireo::unistring& text);
    bool ReadEncrypted(const Vireo::unistring& section, const Vireo::unistring& key, Vireo::unistring& out,
        const Vireo::unistring* defaultValue = nullptr);

    // The raw steps under every read and write.
    bool ReadFromPList(const Vireo::unistring& section, const Vireo::unistring& key,
        std::optional<CFPropertyValue>& out);
    bool WriteToPList(const Vireo::unistring& section, const Vireo::unistring& key, const CFPropertyValue& value);

    // The flat key of a section and key, as stored; false when it cannot be
    // formed (a text that is not valid UTF-16).
    static bool MakeFlatKey(const Vireo::unistring& section, const Vireo::unistring& key, std::string& out);
};

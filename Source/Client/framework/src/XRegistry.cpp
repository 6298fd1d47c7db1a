/*
 * Stores settings under flat keys in the application's preferences, with typed reads and writes
 * and an enciphered text form on top. Section and key are joined by MakeFlatKey, and values then
 * pass through ReadFromPList or WriteToPList, which synchronises after each write. Enciphered text
 * is turned into UTF-8, sealed with the key from XPreferenceKey and stored as hex through the
 * plain text Write; ReadEncrypted undoes these steps in reverse order.
 */
#include "framework/XRegistry.h"

#include "framework/XPreferenceKey.h"

#include "Plinth/AESCipher.h"
#include "Plinth/PercentText.h"
#include "Plinth/UTF8Text.h"

using Vireo::unistring;

namespace {

// UTF-16 without unpaired surrogates, so the UTF-8 form is exact.
bool IsValidUTF16(const unistring& s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // A high surrogate must be followed by a low one, and both are then skipped: D83D DE00
        // passes, while either alone is refused.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

unistring ColonsForBackslashes(unistring text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\')
            text[i] = u':';
    }
    return text;
}

// Wipes a secret held in a container when it goes.
template <class Container>
struct WipeOnExit {
    Container& c;
    // data() is asked for at destruction, so the container may be filled after this guard is made.
    // The guard must be declared after its container, so that it is destroyed while the buffer
    // still exists.
    ~WipeOnExit() { Vireo::Encrypt_Wipe(c.data(), c.size() * sizeof(typename Container::value_type)); }
};

// Clears the key on each way out of a function, early failures included.
struct KeyHolder {
    uint8_t key[XPreferenceKey::kLength] = {};
    ~KeyHolder() { Vireo::Encrypt_Wipe(key, sizeof key); }
};

}

bool XRegistry::MakeFlatKey(const unistring& section, const unistring& key, std::string& out)
{
    // Section and key are joined with a colon, and backslashes become colons too: section
    // Display\Window with key Width gives Display:Window:Width.
    unistring flat = ColonsForBackslashes(section + u":" + key);
    if (!IsValidUTF16(flat))
        return false;
    out = flat.ToUTF8();
    return !out.empty();
}

bool XRegistry::ReadFromPList(const unistring& section, const unistring& key, std::optional<CFPropertyValue>& out)
{
    // Reset first, so that a key that cannot be formed leaves no earlier value in out.
    out.reset();
    std::string flat;
    if (!MakeFlatKey(section, key, flat))
        return false;
    out = CFPreferencesCopyAppValue(flat, kCFPreferencesCurrentApplication);
    return out.has_value();
}

bool XRegistry::WriteToPList(const unistring& section, const unistring& key, const CFPropertyValue& value)
{
    std::string flat;
    if (!MakeFlatKey(section, key, flat))
        return false;
    CFPreferencesSetAppValue(flat, value, kCFPreferencesCurrentApplication);
    // A write that did not reach the file is not reported as done.
    return CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

bool XRegistry::Read(const unistring& section, const unistring& key, unistring& out, const unistring* defaultValue)
{
    std::optional<CFPropertyValue> raw;
    // Empty text and values of another type are treated as absent: out gets the default and the
    // result is false.
    if (ReadFromPList(section, key, raw) && raw->isString() && !raw->stringValue().empty()) {
        out = unistring::FromUTF8(raw->stringValue());
        return true;
    }
    out = defaultValue ? *defaultValue : unistring();
    return false;
}

bool XRegistry::Write(const unistring& section, const unistring& key, const unistring& text)
{
    // An unpaired surrogate has no valid UTF-8 form, so such text is refused rather than stored
    // altered.
    if (!IsValidUTF16(text))
        return false;
    return WriteToPList(section, key, CFPropertyValue::String(text.ToUTF8()));
}

bool XRegistry::Read(const unistring& section, const unistring& key, int32_t& out, int32_t defaultValue)
{
    // The default is in place before the lookup. An entry that exists but yields no int32_t keeps
    // the default and still returns true; the uint32_t form returns false for it.
    out = defaultValue;
    std::optional<CFPropertyValue> raw;
    if (!ReadFromPList(section, key, raw))
        return false;
    int32_t value = 0;
    if (raw->isNumber() && raw->getInt32(value))
        out = value;
    return true;
}

bool XRegistry::Read(const unistring& section, const unistring& key, uint32_t& out, uint32_t defaultValue)
{
    out = defaultValue;
    std::optional<CFPropertyValue> raw;
    if (!ReadFromPList(section, key, raw) || !raw->isNumber())
        return false;
    int32_t value = 0;
    bool exact = raw->getInt32(value);
    out = static_cast<uint32_t>(value);
    return exact;
}

bool XRegistry::Write(const unistring& section, const unistring& key, int32_t value)
{
    return WriteToPList(section, key, CFPropertyValue::Integer(value));
}

bool XRegistry::Write(const unistring& section, const unistring& key, uint32_t value)
{
    // Kept as the signed integer with the same bits: 4000000000 is stored as -294967296, and the
    // cast in the uint32_t Read turns it back.
    return WriteToPList(section, key, CFPropertyValue::Integer(static_cast<int32_t>(value)));
}

bool XRegistry::ReadSize(const unistring& section, const unistring& key, unistring& out, size_t& size,
    const unistring* defaultValue)
{
    bool found = Read(section, key, out, defaultValue);
    if (found) {
        size = out.size() + 1;
    } else if (defaultValue) {
        out = *defaultValue;
        size = defaultValue->size();
    } else {
        out.clear();
        size = 0;
    }
    return found;
}

bool XRegistry::Exists(const unistring& section, const unistring& key)
{
    unistring text;
    size_t size = 0;
    // This goes through the text Read, so only non-empty text counts as existing.
    return ReadSize(section, key, text, size, nullptr);
}

bool XRegistry::DeleteKey(const unistring& prefix)
{
    // The prefix gets the same colon form as the stored keys. It need not end at a separator: Win
    // also matches Window:Width.
    unistring wanted = ColonsForBackslashes(prefix);
    bool removed = false;
    for (const std::string& key :
        CFPreferencesCopyKeyList(kCFPreferencesCurrentApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost)) {
        unistring name = unistring::FromUTF8(key);
        if (name.size() < wanted.size() || Vireo::StringCaseCompare(name.substr(0, wanted.size()), wanted) != 0)
            continue;
        CFPreferencesSetAppValue(key, std::nullopt, kCFPreferencesCurrentApplication);
        removed = true;
    }
    // Nothing flushes the store behind our back, so the removal is stored now.
    return removed && CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication);
}

bool XRegistry::WriteEncrypted(const unistring& section, const unistring& key, const unistring& text)
{
    if (!IsValidUTF16(text))
        return false;
    std::string plain = text.ToUTF8();
    WipeOnExit<std::string> wipePlain { plain };
    KeyHolder k;
    if (!XPreferenceKey::Get(k.key))
        return false;
    std::vector<uint8_t> sealed;
    if (!Vireo::Encrypt_EncryptBytes_AES(k.key, sizeof k.key, nullptr, 0, reinterpret_cast<const uint8_t*>(plain.data()),
            plain.size(), sealed))
        return false;
    static const char16_t kHex[] = u"0123456789ABCDEF";
    unistring hex;
    hex.str().reserve(sealed.size() * 2);
    // Two digits per byte, high half first, so the stored text is twice as long as the sealed
    // bytes: 0x3F becomes 3F.
    for (uint8_t b : sealed) {
        hex.push_back(kHex[b >> 4]);
        hex.push_back(kHex[b & 15]);
    }
    return Write(section, key, hex);
}

bool XRegistry::ReadEncrypted(const unistring& section, const unistring& key, unistring& out,
    const unistring* defaultValue)
{
    // On failure out takes the default if there is one and is otherwise left untouched, whereas
    // the plain text Read empties it.
    auto fail = [&] {
        if (defaultValue)
            out = *defaultValue;
        return false;
    };
    unistring stored;
    if (!Read(section, key, stored, nullptr))
        return fail();
    // An odd last digit is dropped: 33 digits are read as 32, which make 16 bytes.
    size_t digits = stored.size() & ~size_t(1);
    // Too short to hold anything enciphered: cannot be deciphered.
    if (digits < 2)
        return fail();
    std::vector<uint8_t> sealed;
    sealed.reserve(digits / 2);
    for (size_t i = 0; i < digits; i += 2) {
        int hi = Vireo::PercentText::HexDigit(stored[i]);
        int lo = Vireo::PercentText::HexDigit(stored[i + 1]);
        if (hi < 0 || lo < 0)
            return fail();
        sealed.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    KeyHolder k;
    if (!XPreferenceKey::Get(k.key))
        return fail();
    std::vector<uint8_t> plain;
    WipeOnExit<std::vector<uint8_t>> wipePlain { plain };
    if (!Vireo::Encrypt_DecryptBytes_AES(k.key, sizeof k.key, nullptr, 0, sealed.data(), sealed.size(), plain))
        return fail();
    // Deciphering can succeed and still give bytes that are not UTF-8; these count as a failure
    // instead of being converted.
    if (!Vireo::UTF8Text::IsWellFormed({ reinterpret_cast<const char*>(plain.data()), plain.size() }))
        return fail();
    out = unistring::FromUTF8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    return true;
}

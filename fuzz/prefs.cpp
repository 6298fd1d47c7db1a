// The preferences file reader. Whatever it takes from a file must survive
// a write and a fresh read unchanged.
#include "AppKit/CFPreferences.h"
#include "FuzzSupport.h"

#include <cmath>
#include <fstream>
#include <map>

namespace {

const char kDomain[] = "fuzz.domain";

// Declared first because the two overloads call each other: a dictionary value is compared as a
// map, and each map entry as a value.
bool Same(const std::map<std::string, CFPropertyValue>& a, const std::map<std::string, CFPropertyValue>& b);

// Equal values; a NaN read back is the same NaN, also inside a dictionary.
bool Same(const CFPropertyValue& a, const CFPropertyValue& b)
{
    // NaN is unequal even to itself, so a plain == would report a change for a NaN that was kept.
    if (a.kind() == CFPropertyValue::Kind::Real && b.kind() == a.kind() && std::isnan(a.realValue()))
        return std::isnan(b.realValue());
    if (a.isDictionary() && b.isDictionary())
        return Same(a.dictionaryValue(), b.dictionaryValue());
    return a == b;
}

bool Same(const std::map<std::string, CFPropertyValue>& a, const std::map<std::string, CFPropertyValue>& b)
{
    if (a.size() != b.size())
        return false;
    // Both maps are sorted by key and equal in size, so walking them in step pairs the entries and
    // j cannot run past its end.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !Same(i->second, j->second))
            return false;
    }
    return true;
}

std::map<std::string, CFPropertyValue> ReadAll()
{
    std::map<std::string, CFPropertyValue> all;
    for (const std::string& key : CFPreferencesCopyKeyList(kDomain, kCFPreferencesCurrentUser, kCFPreferencesAnyHost)) {
        std::optional<CFPropertyValue> v = CFPreferencesCopyAppValue(key, kDomain);
        // A key that is listed must also be found by the lookup.
        TN_FUZZ_CHECK(v.has_value());
        int32_t n = 0;
        // The result is ignored; the call only runs the integer conversion on whatever kind of
        // value the file gave.
        v->getInt32(n);
        all.emplace(key, *v);
    }
    return all;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("XDG_CONFIG_HOME", tn::fuzz::ScratchFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    // Files left by the input before are removed, so that they cannot be read as part of this one.
    for (const auto& entry : std::filesystem::directory_iterator(tn::fuzz::ScratchFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    {
        // The inner block closes the stream, so all bytes are in the file before it is read.
        std::ofstream out(CFPreferencesFilePath(kDomain), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    CFPreferencesResetAll();
    std::map<std::string, CFPropertyValue> read = ReadAll();

    // At most 16 bytes of the input become the value. The key's tab and newline make the writer
    // and reader carry control characters in a key.
    CFPropertyValue added = CFPropertyValue::String(tn::fuzz::Text(data, std::min<size_t>(size, 16)));
    CFPreferencesSetAppValue("fuzz\tadded\n", added, kDomain);
    TN_FUZZ_CHECK(CFPreferencesAppSynchronize(kDomain));
    // Assignment, not emplace, since the input may already hold this key and the new value must
    // replace it.
    read["fuzz\tadded\n"] = added;
    CFPreferencesResetAll();
    TN_FUZZ_CHECK(Same(ReadAll(), read));
    TN_FUZZ_CHECK(CFPreferencesCopyLastError(kDomain).empty());
    return 0;
}

#include "dialogs/NamingHelpers.h"

#include "app/GenPrefsType.h"

#include "Stratum/DBCatalog.h"

#include <algorithm>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t kUseUserName = 0x0008;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000;
}

}

Vireo::unistring MakeDupName(const Vireo::unistring& name, int16_t maxLength, const Vireo::DBCatalog* names,
    const Vireo::HBAbstractKey& key)
{
    const size_t limit = size_t(std::max<int16_t>(maxLength, 0));
    std::u16string base = name.str();
    while (!base.empty() && IsSpace(base.front()))
        base.erase(base.begin());
    // The name cut to leave room for the tail, without the spaces the cut
    // leaves at its end.
    const auto head = [&](size_t room) {
        std::u16string h = base.substr(0, room);
        while (!h.empty() && IsSpace(h.back()))
            h.pop_back();
        return h;
    };
    // " Copy", " Copy 2" ... behind the name; where that leaves no room for
    // the name, the name cut with the number alone behind it.
    const auto candidate = [&](int n) {
        const std::string number = n > 1 ? std::to_string(n) : std::string();
        const std::string copy = number.empty() ? " Copy" : " Copy " + number;
        const std::u16string tail(copy.begin(), copy.end());
        if (tail.size() < limit) {
            if (std::u16string h = head(limit - tail.size()); !h.empty())
                return Vireo::unistring(h + tail);
        }
        if (base.empty() && tail.size() - 1 <= limit)
            return Vireo::unistring(tail.substr(1));
        const std::u16string digits(number.begin(), number.end());
        return Vireo::unistring(head(limit - std::min(limit, digits.size())) + digits);
    };
    const auto taken = [&](const Vireo::unistring& candidateName) {
        if (!names)
            return false;
        const Vireo::HBAbstractKey other = names->FindByName(candidateName);
        return other != Vireo::KUnknown && other != key;
    };
    Vireo::unistring result = candidate(1);
    // Numbers that no longer fit end the search.
    for (int n = 2; taken(result) && std::to_string(n).size() <= limit; ++n)
        result = candidate(n);
    return result;
}

bool CleanName(Vireo::unistring& name)
{
    const std::u16string& s = name.str();
    size_t first = 0;
    while (first < s.size() && IsSpace(s[first]))
        ++first;
    size_t last = s.size();
    while (last > first && IsSpace(s[last - 1]))
        --last;
    if (first == 0 && last == s.size())
        return false;
    name = name.substr(first, last - first);
    return true;
}

void SetParamText(Vireo::unistring& text, const Vireo::unistring& value, const Vireo::unistring& placeholder)
{
    if (placeholder.size() > text.size() || placeholder.empty())
        return;
    size_t at = text.str().find(placeholder.str());
    if (at == std::u16string::npos)
        return;
    std::u16string s = text.str();
    s.replace(at, 2, value.str());
    text = Vireo::unistring(s);
}

Vireo::unistring GetPreferenceUserName(const GenPrefsType* prefs)
{
    if (prefs && (prefs->options & kUseUserName))
        return prefs->userName;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? size_t(size) : 16384);
    passwd pw {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    // The real name is the first comma-separated field.
    std::string gecos(found->pw_gecos);
    return Vireo::unistring::FromUTF8(gecos.substr(0, gecos.find(',')));
}

Vireo::CoordSize NovaImageConstraint::ConstrainThumbnailDimensions(Vireo::CoordSize size, uint32_t, bool& constrained) const
{
    constrained = false;
    float larger = std::max(float(size.width), float(size.height));
    if (larger <= kMaxSide)
        return size;
    constrained = true;
    float factor = kMaxSide / larger;
    return { Vireo::Coord(float(size.width) * factor), Vireo::Coord(float(size.height) * factor) };
}

Vireo::CoordSize NovaImageConstraint::MaximumThumbnailDimensions(uint32_t type) const
{
    bool constrained = false;
    return ConstrainThumbnailDimensions({ 32768, 32768 }, type, constrained);
}

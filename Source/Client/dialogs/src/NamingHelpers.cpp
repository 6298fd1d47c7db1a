#include "dialogs/NamingHelpers.h"

#include "cocoa/ScreenGeometry.h"
#include "dialogs/CRequestNewNameDlog.h"
#include "framework/XResString.h"
#include "text/XBasicFontMetric.h"

#include "Plinth/DupFileName.h"

#include "Stratum/DBCatalog.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace {

// A text may be cut before index k unless that splits a character made of
// several UTF-16 units or of a base and its combining marks.
bool IsCutPoint(const std::u16string& s, size_t k)
{
    if (k >= s.size())
        return true;
    const char16_t c = s[k];
    if (c >= 0xDC00 && c <= 0xDFFF)
        return false;
    if (s[k - 1] == u'\r' && c == u'\n')
        return false;
    if (c == 0x200D || s[k - 1] == 0x200D || (c >= 0xFE00 && c <= 0xFE0F))
        return false;
    const int8_t type = u_charType(c);
    return type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK && type != U_COMBINING_SPACING_MARK;
}

// Names the user may be asked for before a copy's name is made up.
constexpr int kMaxNameRequests = 20;

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0 || c == 0x3000;
}


Vireo::unistring MakeUniqueCopyName(const Vireo::unistring& name, int16_t maxLength,
    const std::function<bool(const Vireo::unistring&)>& taken)
{
    const size_t limit = size_t(std::max<int16_t>(maxLength, 0));
    std::u16string base = name.str();
    while (!base.empty() && IsSpace(base.front()))
        base.erase(base.begin());
    // " Copy", " Copy 2" ... behind the name, while that fits.
    const auto candidate = [&](int n) {
        const std::string copy = n > 1 ? " Copy " + std::to_string(n) : " Copy";
        const std::u16string tail(copy.begin(), copy.end());
        return base.empty() ? tail.substr(1) : base + tail;
    };
    for (int n = 1;; ++n) {
        const Vireo::unistring made(candidate(n));
        if (made.size() > limit)
            break;
        if (!taken(made))
            return made;
    }
    if (limit == 0)
        return {};
    // The copy's name does not fit: the user gives one, until it is free.
    Vireo::unistring asked(candidate(1));
    for (int attempt = 0; attempt < kMaxNameRequests; ++attempt) {
        CRequestNewNameDlog dialog(int16_t(limit), asked);
        if (dialog.DoModal() != 1)
            break;
        if (!asked.empty() && asked.size() <= limit && !taken(asked))
            return asked;
    }
    // Without an answer the name is cut to leave room for the tail.
    for (int n = 1; n < 1000; ++n) {
        const std::string copy = n > 1 ? " Copy " + std::to_string(n) : " Copy";
        if (copy.size() >= limit)
            break;
        std::u16string head = base.substr(0, limit - copy.size());
        while (!head.empty() && IsSpace(head.back()))
            head.pop_back();
        const Vireo::unistring made(head + std::u16string(copy.begin(), copy.end()));
        if (!head.empty() && !taken(made))
            return made;
    }
    return Vireo::unistring(base.substr(0, limit));
}

}

Vireo::unistring MakeDupName(const Vireo::unistring& name, int16_t maxLength, const Vireo::DBCatalog* names,
    const Vireo::HBAbstractKey& key)
{
    return MakeUniqueCopyName(name, maxLength, [&](const Vireo::unistring& candidate) {
        if (!names)
            return false;
        const Vireo::HBAbstractKey other = names->FindByName(candidate);
        return other != Vireo::KUnknown && other != key;
    });
}

Vireo::unistring MakeDupDisplayName(const Vireo::unistring& name, int16_t maxLength,
    const std::set<Vireo::unistring>& existing)
{
    // Names differing in case only are the same name in a catalogue.
    return MakeUniqueCopyName(name, maxLength, [&](const Vireo::unistring& candidate) {
        return std::any_of(existing.begin(), existing.end(),
            [&](const Vireo::unistring& shown) { return Vireo::StringCaseCompare(shown.str(), candidate.str()) == 0; });
    });
}

void MakeDupFileName(std::filesystem::path& path, int16_t list, int16_t index,
    const std::function<bool(const std::filesystem::path&)>& taken)
{
    Vireo::MakeDupFileName(path, XGetResString(list, index, kXCleanupAsStored), taken);
}

void TruncUniString(Vireo::unistring& text, XBasicFontMetric& metric, const XGraphicsTextStyle& style, float width,
    bool ellipsis)
{
    if (width <= 0 || text.empty())
        return;
    const std::u16string& s = text.str();
    const auto measure = [&](size_t count) { return metric.GraphemeWidth(style, s.data(), 0, uint32_t(count)); };
    if (measure(s.size()) <= width)
        return;
    const std::u16string suffix = ellipsis ? std::u16string(1, u'\u2026') : std::u16string();
    const float suffixWidth = suffix.empty() ? 0 : metric.GraphemeWidth(style, suffix.data(), 0, 1);
    for (size_t k = s.size(); k-- > 0;) {
        if (k > 0 && !IsCutPoint(s, k))
            continue;
        if (measure(k) + suffixWidth <= width) {
            text = Vireo::unistring(s.substr(0, k) + suffix);
            return;
        }
    }
    text = Vireo::unistring(suffix);
}

Vireo::XRect CalcScreenRect(const Vireo::XRect& rect)
{
    Vireo::XRect bounds;
    Vireo::XRect usable;
    short depth = 0;
    bool isMain = false;
    Get_GDeviceInfo(rect, bounds, usable, depth, isMain);
    return bounds;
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

#pragma once

#include "files/KeyGeneratorSingleton.h"

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/Geometry.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>

class XBasicFontMetric;
class XGraphicsTextStyle;
namespace Vireo {
class DBCatalog;
}

// Removes leading, then trailing spaces; true when anything was removed.
bool CleanName(Vireo::unistring& name);
// Replaces the first occurrence of the two-character placeholder by value.
void SetParamText(Vireo::unistring& text, const Vireo::unistring& value, const Vireo::unistring& placeholder);
// A name for a copy of the member `key` of the catalogue: the name and
// " Copy", then " Copy 2", " Copy 3" ... as no other member is named. When
// that does not fit the length the user is asked for a name (again while
// another member has it); without an answer the name is cut to fit.
Vireo::unistring MakeDupName(const Vireo::unistring& name, int16_t maxLength, const Vireo::DBCatalog* names,
    const Vireo::HBAbstractKey& key);
// The same for a copy among display names: unique in `existing`, whatever
// the case.
Vireo::unistring MakeDupDisplayName(const Vireo::unistring& name, int16_t maxLength,
    const std::set<Vireo::unistring>& existing);
// Turns path into a free copy path with the pattern of string (list, index),
// as "Praxis Copy.tnp12", "Praxis Copy 2.tnp12" ...; `taken` by default
// asks whether the file exists.
void MakeDupFileName(std::filesystem::path& path, int16_t list, int16_t index,
    const std::function<bool(const std::filesystem::path&)>& taken = {});
// Cuts text at its end, with an ellipsis when asked, to fit the width;
// never inside a character. The ellipsis alone when nothing else fits.
void TruncUniString(Vireo::unistring& text, XBasicFontMetric& metric, const XGraphicsTextStyle& style, float width,
    bool ellipsis);
// The bounds of the screen that holds most of the global rectangle (the
// main screen when none does).
Vireo::XRect CalcScreenRect(const Vireo::XRect& rect);

// Thumbnails the application can make: no side longer than 8192.
class NovaImageConstraint {
public:
    static constexpr float kMaxSide = 8192.0f;

    Vireo::CoordSize ConstrainThumbnailDimensions(Vireo::CoordSize size, uint32_t type, bool& constrained) const;
    Vireo::CoordSize MaximumThumbnailDimensions(uint32_t type) const;
    bool ImageSizeCanBeRendered() const { return true; }
    float ScreenScale() const { return 1.0f; }
};

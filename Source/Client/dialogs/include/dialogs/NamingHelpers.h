#pragma once

#include "files/KeyGeneratorSingleton.h"

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

struct GenPrefsType;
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
// The user name of the preferences when they ask for it, else the login
// account's full name; empty when the system has none.
Vireo::unistring GetPreferenceUserName(const GenPrefsType* prefs);

// Thumbnails the application can make: no side longer than 8192.
class NovaImageConstraint {
public:
    static constexpr float kMaxSide = 8192.0f;

    Vireo::CoordSize ConstrainThumbnailDimensions(Vireo::CoordSize size, uint32_t type, bool& constrained) const;
    Vireo::CoordSize MaximumThumbnailDimensions(uint32_t type) const;
    bool ImageSizeCanBeRendered() const { return true; }
    float ScreenScale() const { return 1.0f; }
};

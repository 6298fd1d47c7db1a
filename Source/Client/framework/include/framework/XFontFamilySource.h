#pragma once

#include "Plinth/BaseFontMenuEntry.h"

#include <memory>
#include <vector>

// Where the font menu gets the installed families from.
class XFontFamilySource {
public:
    virtual ~XFontFamilySource() = default;

    // Every family, sorted, each with its faces; may run on another thread.
    virtual std::vector<Vireo::BaseFontMenuEntry> BuildFamilies() = 0;
    // The id of a family name; 0 when the family is not installed.
    virtual Vireo::FontMenuFontID FamilyToID(const Vireo::unistring& family) = 0;
    virtual Vireo::unistring FamilyName(Vireo::FontMenuFontID id) = 0;
    virtual Vireo::FontMenuFontID DefaultFont() = 0;
};

// The families fontconfig knows, ids given per family and face in the
// order first seen (stable for the process, at most 0x7FFE).
class XFontconfigFamilySource : public XFontFamilySource {
public:
    XFontconfigFamilySource();
    ~XFontconfigFamilySource() override;

    std::vector<Vireo::BaseFontMenuEntry> BuildFamilies() override;
    Vireo::FontMenuFontID FamilyToID(const Vireo::unistring& family) override;
    Vireo::unistring FamilyName(Vireo::FontMenuFontID id) override;
    Vireo::FontMenuFontID DefaultFont() override;

private:
    struct Ids;
    std::unique_ptr<Ids> m_ids;
};

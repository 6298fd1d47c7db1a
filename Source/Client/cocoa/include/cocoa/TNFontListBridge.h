#pragma once

#include "Plinth/BaseFontMenuEntry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class XFontFamilySource;

// The font list of the font pop-ups: one item per entry of the font menu's
// list, a family with its styles or a separator ("-").
class TNFontListBridge {
public:
    static constexpr size_t kNotFound = size_t(-1);

    struct Style {
        std::string description;
        Vireo::FontMenuFontID fontID = 0;
    };
    struct Item {
        std::string description;
        Vireo::FontMenuFontID fontID = 0;
        std::vector<Style> styles;
        bool IsSeparator() const { return description == "-" && fontID == 0; }
    };

    static TNFontListBridge& sharedBridge();

    // The families of the source (fontconfig's unless set) in menu order.
    void rebuildFontList(const std::vector<Vireo::BaseFontMenuEntry>& menuList);
    void rebuildFontList();
    const std::vector<Item>& fontList() const { return m_fontList; }
    // The styles of the family at index; none for kNotFound or past the end.
    const std::vector<Style>* fontStyleListForIndex(size_t index) const;

    static void SetFamilySource(std::shared_ptr<XFontFamilySource> source);

private:
    TNFontListBridge();
    std::vector<Item> m_fontList;
};

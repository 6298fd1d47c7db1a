#pragma once

#include "LayoutObjectImageCacheEntryDelegate.h"

namespace Vireo {
class FieldLayoutObject;
}
class FieldTextView;

// A field's box: its icon (or scroll-bar track) keeps its width at the
// right, and a box with one stretches along one axis at most.
class FieldImageCacheEntryDelegate : public LayoutObjectImageCacheEntryDelegate {
public:
    // Vertical scroll bar of the field flags.
    static constexpr uint32_t kVerticalScrollBar = 0x100;

    FieldImageCacheEntryDelegate(const Vireo::FieldLayoutObject& field, FieldTextView& view);

    int32_t GetTileType(const StyleConverter& converter) const override;
    void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const override;

private:
    const Vireo::FieldLayoutObject& m_field;
    FieldTextView& m_fieldView;
};

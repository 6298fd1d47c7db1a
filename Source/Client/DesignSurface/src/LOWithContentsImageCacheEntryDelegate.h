#pragma once

#include "LayoutObjectImageCacheEntryDelegate.h"

#include <memory>

// An object whose box holds a contents component: both fills and both
// borders must allow the entry, and border images never do.
class LOWithContentsImageCacheEntryDelegate : public LayoutObjectImageCacheEntryDelegate {
public:
    LOWithContentsImageCacheEntryDelegate(const Vireo::LayoutObject& object, LayoutObjectView& view);
    ~LOWithContentsImageCacheEntryDelegate() override;

    virtual bool HasBasicFill(const StyleConverter& converter) const;
    virtual bool HasGradientFill(const StyleConverter& converter) const;
    bool HasBasicFill(const StyleConverter& box, const StyleConverter& contents) const;
    bool HasGradientFill(const StyleConverter& box, const StyleConverter& contents) const;

    bool HasCacheableFill(const StyleConverter& converter) const override;
    bool HasCacheableImageSlice(const StyleConverter&) const override { return false; }
    bool HasCacheableBorder(const StyleConverter& converter) const override;

private:
    std::unique_ptr<StyleConverter> m_contents;
};

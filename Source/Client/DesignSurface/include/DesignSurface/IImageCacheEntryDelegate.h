#pragma once

#include "Plinth/CoordGeometry.h"
#include "Trellis/TNStyle.h"

class CSSBlockView;
class CSSBoxRenderer;
class IView;
class StyleConverter;
struct StyleValues;
namespace Vireo {
class TNWindowModel;
}

// What the image-cache entry builder asks of the box it builds an entry for.
class IImageCacheEntryDelegate {
public:
    virtual ~IImageCacheEntryDelegate() = default;

    virtual Vireo::CoordRect GetBounds() const = 0;
    virtual Vireo::TNStyle::Component GetComponent() const = 0;
    virtual CSSBlockView* GetComponentView() const = 0;
    // The block that draws the box's inner border and inner shadow, or none.
    virtual CSSBlockView* GetShadowComponentView() const = 0;
    virtual bool RenderAsButton() const = 0;
    // The style values of the box for a component and state.
    virtual StyleValues GetStyle(Vireo::TNStyle::Component component, Vireo::TNStyle::State state) const = 0;
    virtual Vireo::TNStyle::State GetState() const = 0;
    virtual bool IsInHeaderOrFooterOrNav() const = 0;
    virtual bool IsForPart() const = 0;
    virtual Vireo::TNWindowModel* GetDocWindow() const = 0;
    virtual bool IsShadowEnabled(CSSBlockView* block) const = 0;
    virtual int32_t GetTileType(const StyleConverter& converter) const = 0;
    virtual IView* GetView() const = 0;
    virtual void GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom, Vireo::Coord& left) const = 0;
    virtual bool HasCacheableFill(const StyleConverter& converter) const = 0;
    virtual bool HasCacheableImageSlice(const StyleConverter& converter) const = 0;
    virtual bool HasCacheableBorder(const StyleConverter& converter) const = 0;
    virtual bool AllowMultiPassRendering() const = 0;
    virtual void GetInsetsImpl(const CSSBoxRenderer& renderer, Vireo::Coord& top, Vireo::Coord& right,
        Vireo::Coord& bottom, Vireo::Coord& left) const = 0;
};

#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"
#include "Plinth/Coord3x3Matrix.h"

#include <memory>

// The padding a blurred image needs on every side so that a Gaussian blur
// of the radius loses nothing.
int GetPaddingRequiredForConvolvedIImageWithCSSGausianBlur(float blur);

// Casts the shadow of a source view: the source's drawing as a black
// silhouette, blurred, tinted with the shadow colour, scaled about its
// centre for the spread and moved by the offset. The blurred image is kept
// until the shadow is invalidated. Never takes mouse events.
class ShadowView : public BaseBackedView {
public:
    ShadowView();

    void Init(IView::ViewID source);
    IView::ViewID GetSourceViewID() const { return m_source; }
    void SetBlurRadius(int radius);
    int GetBlurRadius() const { return m_blur; }
    void SetShadowColor(const igColor& color);
    const igColor& GetShadowColor() const { return m_color; }
    void SetAutoUpdateShadowSpreadAndOffset(bool on, const Vireo::CoordSize& scale, const Vireo::CoordPoint& offset);
    const Vireo::CoordSize& GetSpreadScale() const { return m_scale; }
    const Vireo::CoordPoint& GetOffset() const { return m_offset; }
    void InvalidateShadowImage();
    bool HasShadowImage() const { return m_image != nullptr; }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "ShadowView"; }

protected:
    ~ShadowView() override;

private:
    struct Image;
    void RenderShadowImage(IView& source);

    IView::ViewID m_source = kNullViewID;
    int m_blur = 0;
    igColor m_color { 0, 0, 0, 1 };
    bool m_autoUpdate = false;
    Vireo::CoordSize m_scale { 1, 1 };
    Vireo::CoordPoint m_offset {};
    std::unique_ptr<Image> m_image;
};

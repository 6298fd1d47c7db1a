#pragma once

#include "Lattice/IView.h"

#include <memory>

class IImage;
class LayoutObjectView;

// The 12-point magnifier badge of an empty field in find mode. Clicks pass
// through it to the field.
class SearchGlassView : public IView {
public:
    static constexpr double kSize = 12;
    static constexpr const char* kImageName = "FindBadge_SearchGlass";

    SearchGlassView();
    ~SearchGlassView() override;

    void Init(LayoutObjectView* owner);
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string GetImageCacheKey() const { return "SearchGlassView"; }
    std::string DebugStr() const override { return "SearchGlassView"; }

private:
    LayoutObjectView* m_owner = nullptr;
    std::unique_ptr<IImage> m_image;
};

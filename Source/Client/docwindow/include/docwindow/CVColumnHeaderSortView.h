#pragma once

#include "Lattice/IImage.h"
#include "Lattice/IView.h"
#include "Plinth/unistring.h"

#include <memory>

// The small sort indicator left of a column's title.
class CVColumnHeaderSortView : public IView {
public:
    // Placed left in the title's bounds where the title leaves room: more
    // than 22 units free on either side of the centred title.
    void Init(const Vireo::CoordRect& titleBounds, double titleWidth);
    static Vireo::CoordRect GetColumnHeaderSortIconRect(const Vireo::CoordRect& titleBounds, double titleWidth);
    // Loads the named image resource; an empty name shows nothing.
    void SetImage(const Vireo::unistring& name);
    const Vireo::unistring& GetImageName() const { return m_name; }
    bool HasImage() const { return m_image != nullptr; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "CVColumnHeaderSortView"; }

private:
    Vireo::unistring m_name;
    std::unique_ptr<IImage> m_image;
};

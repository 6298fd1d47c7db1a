/*
 * Fits the small sort picture into the free space beside a centred column title, and reloads the
 * image only when its name changes.
 */
#include "docwindow/CVColumnHeaderSortView.h"

#include "DesignSurface/DSResources.h"
#include "Lattice/IGraphics.h"

void CVColumnHeaderSortView::Init(const Vireo::CoordRect& titleBounds, double titleWidth)
{
    SetFrame(GetColumnHeaderSortIconRect(titleBounds, titleWidth));
}

Vireo::CoordRect CVColumnHeaderSortView::GetColumnHeaderSortIconRect(const Vireo::CoordRect& titleBounds,
    double titleWidth)
{
    // A 50-wide title in bounds 100 wide leaves 25 and gets its 10 by 10 icon; a 60-wide one
    // leaves 20, so the frame is empty.
    const double free = (titleBounds.width - titleWidth) / 2;
    if (free <= 22)
        return {};
    return { titleBounds.left + 6, titleBounds.height / 2 - 5, 10, 10 };
}

void CVColumnHeaderSortView::SetImage(const Vireo::unistring& name)
{
    if (name == m_name)
        return;
    m_image.reset();
    m_name = name;
    if (!name.empty()) {
        std::string text = name.ToUTF8();
        if (text.size() > 255)
            text.resize(255);
        m_image = DSCreateResourceImageFromName(text.c_str());
    }
    NeedsDisplay();
}

void CVColumnHeaderSortView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (m_image)
        graphics.DrawImage(*m_image, GetBounds());
}

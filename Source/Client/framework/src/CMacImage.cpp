/*
 * Loads named images on first use and builds image lists from numeric ids through
 * MapIDtoImageName. The index Add returns is the image's position in the list.
 */
#include "framework/CMacImage.h"

#include "framework/CocoaBridge.h"

#include <memory>

NSImage* CMacImage::GetImage() const
{
    if (!m_image && !m_name.empty())
        m_image = CocoaCopyNSImage(m_name);
    return m_image.get();
}

int CMacImageList::Add(int imageId)
{
    std::optional<std::string> name = MapIDtoImageName(imageId);
    if (!name)
        return SpecialCaseMultipleImages(imageId);
    m_images.emplace_back(*name);
    return int(m_images.size()) - 1;
}

int CMacImageList::SpecialCaseMultipleImages(int imageId)
{
    // This one id stands for six images in a row: added to a list of 2, it returns 2 and fills
    // positions 2 to 7.
    if (imageId != 1560)
        return -1;
    int first = int(m_images.size());
    for (const char* name : { "IDB_SORT_ORDER", "IDB_SORT_ORDER_DESCEND", "IDB_SORT_ORDER_CUSTOM", "IDBSICN_SORT4",
             "IDBSICN_SORT5", "IDBSICN_SORT6" })
        m_images.emplace_back(name);
    return first;
}

CMacImageList* CMacImageList::GetReorderImages()
{
    // Built on the first call and shared by later callers, who must not delete it.
    static CMacImageList* images = [] {
        auto list = std::make_unique<CMacImageList>();
        return list->Add(1510) < 0 ? nullptr : list.release();
    }();
    return images;
}

/*
 * Keeps a limited list of guides; adding to a full list fails, and removing an invalid index does
 * nothing.
 */
#include "Trellis/GuideList.h"

namespace Vireo {

bool GuideList::Add(const TGuide& guide)
{
    if (GetCount() >= kMaxGuides)
        return false;
    m_guides.push_back(guide);
    return true;
}

void GuideList::Remove(short index)
{
    if (index >= 0 && index < GetCount())
        m_guides.erase(m_guides.begin() + index);
}

}

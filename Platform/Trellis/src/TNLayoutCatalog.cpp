/*
 * Holds layouts by key in a map and their sequence in a separate order list. Adding and deleting
 * must change both together, because index lookups go by the list and object lookups by the map. A
 * layout's index counts from 1, and 0 means none, for keys as well as for indexes.
 */
#include "Trellis/TNLayoutCatalog.h"

#include <algorithm>
#include <cstddef>
#include "Stratum/DBError.h"

namespace Vireo {

Error TNLayoutCatalog::AddLayout(RefCountedObjPtr<TNLayout> layout, bool hidden)
{
    if (!layout)
        return Error(DBErr::kCancelled);
    if (FindLayoutByName(layout->GetName()))
        return Error(DBErr::kNotUnique);
    if (layout->GetKey() == 0)
        layout->SetKey(m_nextKey);
    // A key the layout brought along can clash; a new one comes from m_nextKey, kept above every
    // key added here. With m_nextKey at 5, adding key 9 moves it to 10.
    if (m_layouts.count(layout->GetKey()))
        return Error(DBErr::kNotUnique);
    m_nextKey = std::max(m_nextKey, layout->GetKey() + 1);
    m_order.AppendMember(layout->GetKey(), hidden);
    // A negative shift moves the new entry up from the end, at most to the front: of 5 entries
    // with a shift of -2, it goes to 5 - 1 - 2 = index 2.
    if (m_shiftCount < 0)
        m_order.MoveMember(layout->GetKey(),
            size_t(std::max<ptrdiff_t>(0, ptrdiff_t(m_order.Count()) - 1 + m_shiftCount)));
    auto key = layout->GetKey();
    m_layouts[key] = std::move(layout);
    return {};
}

bool TNLayoutCatalog::IsThemeInUse(const std::string& themeName, unistring& layoutName) const
{
    for (uint32_t key : m_order.MemberKeys())
        if (auto layout = GetLayout(key); layout && layout->GetThemeName() == themeName) {
            // Written only on a hit, with the first match in layout order.
            layoutName = layout->GetName();
            return true;
        }
    return false;
}

Error TNLayoutCatalog::DeleteLayout(TNLayout::Key key)
{
    if (!m_layouts.erase(key))
        return Error(DBErr::kMemberMissing);
    m_order.RemoveMember(key);
    return {};
}

RefCountedObjPtr<TNLayout> TNLayoutCatalog::GetLayout(TNLayout::Key key) const
{
    auto it = m_layouts.find(key);
    return it == m_layouts.end() ? nullptr : it->second;
}

RefCountedObjPtr<TNLayout> TNLayoutCatalog::FindLayoutByName(const unistring& name) const
{
    for (const auto& [k, l] : m_layouts)
        if (l->GetName() == name)
            return l;
    return nullptr;
}

int TNLayoutCatalog::GetLayoutIndex(TNLayout::Key key) const
{
    auto keys = m_order.MemberKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return int(i) + 1;
    return 0;
}

TNLayout::Key TNLayoutCatalog::GetLayoutKey(int index) const
{
    auto keys = m_order.MemberKeys();
    // The lower bound is tested first, as index 0 would reach before the list.
    return index >= 1 && size_t(index) <= keys.size() ? keys[index - 1] : 0;
}

}

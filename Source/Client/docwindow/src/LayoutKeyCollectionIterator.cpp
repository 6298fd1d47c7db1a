/*
 * Walks the catalog's layout keys in catalog order, skipping hidden layouts unless they are asked
 * for or current.
 */
#include "LayoutKeyCollectionIterator.h"

#include "Trellis/TNLayoutCatalog.h"

LayoutKeyCollectionIterator::LayoutKeyCollectionIterator(const Vireo::TNLayoutCatalog& catalog,
    const Vireo::TNLayout* current, bool showHidden)
    : m_catalog(catalog), m_current(current), m_showHidden(showHidden), m_members(catalog.GetOrder().MemberKeys())
{
}

bool LayoutKeyCollectionIterator::Qualifies(uint32_t key) const
{
    // With members 4, 7 and 9 and 7 hidden, Next stops at 4 and 9; if 7 is the current layout it
    // stops at all three.
    return m_showHidden || !m_catalog.IsLayoutHidden(key) || (m_current && m_current->GetKey() == key);
}

bool LayoutKeyCollectionIterator::Next()
{
    while (m_next < m_members.size()) {
        const uint32_t key = m_members[m_next++];
        if (Qualifies(key)) {
            m_key = key;
            return true;
        }
    }
    // Key 0 marks the end, the same state as before the first Next.
    m_key = 0;
    return false;
}

Vireo::unistring LayoutKeyCollectionIterator::CurrentItemName() const
{
    // The window's own copy carries a name not yet saved.
    if (m_current && m_current->GetKey() == m_key)
        return m_current->GetName();
    auto layout = m_catalog.GetLayout(m_key);
    return layout ? layout->GetName() : Vireo::unistring();
}

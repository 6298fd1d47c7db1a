/*
 * Keeps the item tree: a parent holds its children strongly, while a child's link back is a plain
 * pointer, cleared when the parent removes the child or is destroyed. m_children stays in
 * insertion order; the sorted position comes from m_order, which both insert methods set and
 * sortedChildren reads. An identity is made only when uuid is first asked for, then kept.
 */
#include "scripts/SEItem.h"
#include "scripts/SEItemFolder.h"
#include "scripts/SEItemGenericIconWithLabel.h"
#include "scripts/SEItemScript.h"
#include "scripts/SEItemStep.h"

#include <algorithm>
#include <random>
#include <sstream>

NS_DEFINE_CLASS_FACTORY(SEItem, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(SEItemFolder, SEItem, nullptr)
NS_DEFINE_CLASS_FACTORY(SEItemScript, SEItem, nullptr)
NS_DEFINE_CLASS_FACTORY(SEItemStep, SEItem, nullptr)
NS_DEFINE_CLASS_FACTORY(SEItemGenericIconWithLabel, SEItem, nullptr)

namespace {

std::string NewUUID()
{
    static std::mt19937_64 random { std::random_device {}() };
    const uint64_t a = random(), b = random();
    // 36 characters and the terminating zero.
    char text[37];
    // The fixed 4 marks a version 4 UUID; 0x8000 over 14 random bits makes the fourth group begin
    // with 8, 9, a or b.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", unsigned(a >> 32), unsigned(a >> 16 & 0xFFFF),
        unsigned(a & 0xFFF), unsigned(0x8000 | (b >> 48 & 0x3FFF)), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

}

SEItem::~SEItem()
{
    // A child may outlive this item through another reference, and its parent pointer would then
    // dangle.
    for (const NSRef<SEItem>& child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
}

std::vector<SEItem*> SEItem::children(bool includeHidden) const
{
    std::vector<SEItem*> out;
    for (const NSRef<SEItem>& child : m_children)
        if (includeHidden || !child->m_hidden)
            out.push_back(child.get());
    return out;
}

std::vector<SEItem*> SEItem::sortedChildren(bool includeHidden) const
{
    std::vector<SEItem*> out = children(includeHidden);
    // Stable, so children of equal order keep their insertion order.
    std::stable_sort(out.begin(), out.end(), [](const SEItem* a, const SEItem* b) { return a->m_order < b->m_order; });
    return out;
}

void SEItem::insertItem(NSRef<SEItem> item)
{
    if (!item)
        return;
    item->m_order = m_children.size();
    item->m_parent = this;
    m_children.push_back(std::move(item));
}

void SEItem::insertItemAtIndex(NSRef<SEItem> item, NSUInteger index)
{
    if (!item)
        return;
    const std::vector<SEItem*> sorted = sortedChildren(true);
    // With orders 0, 1, 2 and index 1, the last two become 2 and 3 and the new item takes 1;
    // hidden children move too.
    for (size_t i = index; i < sorted.size(); ++i)
        sorted[i]->m_order += 1;
    item->m_order = index;
    item->m_parent = this;
    m_children.push_back(std::move(item));
}

void SEItem::removeItem(SEItem* item)
{
    std::erase_if(m_children, [&](const NSRef<SEItem>& child) {
        if (child.get() != item)
            return false;
        child->m_parent = nullptr;
        return true;
    });
}

void SEItem::removeAllItems()
{
    for (const NSRef<SEItem>& child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
}

const std::string& SEItem::uuid()
{
    if (m_uuid.empty() && m_type != kRoot && m_type != kNoIdentity)
        m_uuid = NewUUID();
    return m_uuid;
}

std::string SEItem::description() const
{
    std::ostringstream out;
    out << objcClass().name() << ": '" << m_label << "' " << (m_state ? "checked" : "") << " ";
    if (!m_children.empty())
        out << m_children.size() << " children";
    return out.str();
}

/*
 * Turns a list of font-menu entries into the items and styles of a font menu, held by one shared
 * instance. The entries come from a replaceable source that is read when the instance is built and
 * at each rebuild without arguments, so a source set later has no effect until the next such
 * rebuild.
 */
#include "cocoa/TNFontListBridge.h"

#include "framework/XFontFamilySource.h"

#include <mutex>

namespace {

std::shared_ptr<XFontFamilySource>& Source()
{
    static std::shared_ptr<XFontFamilySource> source;
    return source;
}

} // namespace

void TNFontListBridge::SetFamilySource(std::shared_ptr<XFontFamilySource> source)
{
    Source() = std::move(source);
}

TNFontListBridge& TNFontListBridge::sharedBridge()
{
    static std::once_flag once;
    static TNFontListBridge* bridge = nullptr;
    std::call_once(once, [] {
        static TNFontListBridge instance;
        bridge = &instance;
    });
    return *bridge;
}

TNFontListBridge::TNFontListBridge()
{
    rebuildFontList();
}

void TNFontListBridge::rebuildFontList()
{
    if (!Source())
        Source() = std::make_shared<XFontconfigFamilySource>();
    rebuildFontList(Source()->BuildFamilies());
}

void TNFontListBridge::rebuildFontList(const std::vector<Vireo::BaseFontMenuEntry>& menuList)
{
    std::vector<Item> list;
    for (const Vireo::BaseFontMenuEntry& e : menuList) {
        switch (e.kind) {
        case Vireo::BaseFontMenuEntry::kFamily:
        case Vireo::BaseFontMenuEntry::kRecent:
        case Vireo::BaseFontMenuEntry::kUsed: {
            Item item { e.familyName.ToUTF8(), e.fontID, {} };
            for (const Vireo::BaseFontMenuEntry::Face& f : e.faces)
                item.styles.push_back({ f.name.ToUTF8(), f.fontID });
            // A family without faces still gets one style: with fontID 7 it becomes "Regular" with
            // 7.
            if (item.styles.empty())
                item.styles.push_back({ "Regular", e.fontID });
            list.push_back(std::move(item));
            break;
        }
        case Vireo::BaseFontMenuEntry::kRecentSeparator:
        case Vireo::BaseFontMenuEntry::kUsedSeparator:
            // Separators take a place in the list, so indexes count them too; their style list is
            // empty, not null.
            list.push_back({ "-", 0, {} });
            break;
        }
    }
    // Replacing the list invalidates pointers that fontStyleListForIndex handed out earlier.
    m_fontList = std::move(list);
}

const std::vector<TNFontListBridge::Style>* TNFontListBridge::fontStyleListForIndex(size_t index) const
{
    if (index == kNotFound || index >= m_fontList.size())
        return nullptr;
    return &m_fontList[index].styles;
}

/*
 * Keeps a font menu made of a recent-fonts section, a separator and the installed families, with a
 * submenu for each family of two or more faces. OnCreate starts building the family list on
 * another thread; code that needs the list first calls WaitUntilMenuListIsBuilt, which also loads
 * the recent fonts. InternalRebuild then compares digests of the two sections and replaces only
 * what changed. The static lookups use the menu registered under kFontMenuID in the user module
 * state.
 */
#include "framework/XFontMenu.h"

#include "framework/XApp.h"
#include "framework/XUserModuleState.h"

#include "AppKit/NSMenu.h"

#include "Plinth/IRegistry.h"

#include <algorithm>
#include <cstdio>
#include <openssl/evp.h>

MAC_IMPLEMENT_DYNCREATE(XFontMenu, XMenu)
X_IMPLEMENT_RTCLASSINFO(XFontMenu)

namespace {

constexpr short kFontMenuID = 18;
const Vireo::unistring kRecentSection = u"Recent Font List";

std::shared_ptr<XFontFamilySource>& Source()
{
    // Shared by all font menus. OnCreate copies the pointer, so replacing the source affects only
    // menus created afterwards.
    static std::shared_ptr<XFontFamilySource> source;
    return source;
}

Vireo::IRegistry*& Store()
{
    static Vireo::IRegistry* store = nullptr;
    return store;
}

Vireo::IRegistry* RecentStore()
{
    // A store set explicitly wins over the application's registry. The result can be null, so
    // callers have to check it.
    if (Store())
        return Store();
    return XGetAppRegistry();
}

// "Font00" with the slot number as its last two digits.
Vireo::unistring SlotKey(unsigned slot)
{
    char key[8];
    std::snprintf(key, sizeof key, "Font%02u", slot);
    return Vireo::unistring::FromASCII(key);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Fixed width with the high byte first, so 0x12345678 is appended as 12 34 56 78 and
    // neighbouring values cannot run together.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

std::vector<uint8_t> Digest(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> sum(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    // The sum serves only to detect changes. If hashing fails, the raw bytes do the same job,
    // since they compare equal exactly when the content is equal.
    if (!EVP_Digest(bytes.data(), bytes.size(), sum.data(), &length, EVP_md5(), nullptr))
        return bytes;
    sum.resize(length);
    return sum;
}

unsigned CommandOf(Vireo::FontMenuFontID id)
{
    // Ids above 0x7FFF would all share the last command. The fontconfig source stops at 0x7FFE, so
    // its ids keep distinct commands.
    return XFontMenu::kFontCmdBase + std::min<unsigned>(id, 0x7FFF);
}

// The family index (high 16 bits) and face index (low 16 bits) of a font.
std::optional<std::pair<size_t, size_t>> FindFont(const std::vector<Vireo::BaseFontMenuEntry>& list,
    Vireo::FontMenuFontID id)
{
    // Recent copies and separators are skipped, so the index found belongs to the real family
    // entry. A family's own id yields face index 0, just as its first face does.
    for (size_t f = 0; f < list.size(); ++f) {
        if (list[f].kind != Vireo::BaseFontMenuEntry::kFamily)
            continue;
        if (list[f].fontID == id)
            return std::make_pair(f, size_t(0));
        for (size_t i = 0; i < list[f].faces.size(); ++i) {
            if (list[f].faces[i].fontID == id)
                return std::make_pair(f, i);
        }
    }
    return std::nullopt;
}

} // namespace

void XFontMenu::SetFamilySource(std::shared_ptr<XFontFamilySource> source)
{
    Source() = std::move(source);
}

namespace {

XFontMenu* ApplicationFontMenu()
{
    auto& map = XGetUserModuleState().menuMap;
    auto it = map.find(kFontMenuID);
    // Null when no menu is registered under the id or when the registered one is of another class.
    return it == map.end() ? nullptr : MAC_DYNAMIC_DOWNCAST(XFontMenu, it->second);
}

}

// Matches the whole name exactly, including case. It returns 0 both when there is no font menu and
// when the family is not listed, so callers cannot tell the two apart.
Vireo::FontMenuFontID XFontMenu::FamilyID(const Vireo::unistring& family)
{
    XFontMenu* menu = ApplicationFontMenu();
    if (!menu)
        return 0;
    menu->WaitUntilMenuListIsBuilt();
    for (const Vireo::BaseFontMenuEntry& entry : menu->m_entries)
        if (entry.kind == Vireo::BaseFontMenuEntry::kFamily && entry.familyName.str() == family.str())
            return entry.fontID;
    return 0;
}

Vireo::unistring XFontMenu::FontName(Vireo::FontMenuFontID id)
{
    XFontMenu* menu = ApplicationFontMenu();
    if (!menu || id == 0)
        return {};
    menu->WaitUntilMenuListIsBuilt();
    for (const Vireo::BaseFontMenuEntry& entry : menu->m_entries) {
        if (entry.kind != Vireo::BaseFontMenuEntry::kFamily)
            continue;
        if (entry.fontID == id)
            return entry.familyName;
        // Face "Bold" of "DejaVu Sans" gives "DejaVu Sans Bold", while face "Regular" gives just
        // "DejaVu Sans".
        for (const Vireo::BaseFontMenuEntry::Face& face : entry.faces)
            if (face.fontID == id)
                return face.name.str() == u"Regular" ? entry.familyName
                                                     : Vireo::unistring(entry.familyName.str() + u" " + face.name.str());
    }
    return {};
}

std::vector<Vireo::unistring> XFontMenu::FamilyNames()
{
    auto& map = XGetUserModuleState().menuMap;
    auto it = map.find(kFontMenuID);
    auto* menu = it == map.end() ? nullptr : MAC_DYNAMIC_DOWNCAST(XFontMenu, it->second);
    if (!menu)
        return {};
    menu->WaitUntilMenuListIsBuilt();
    std::vector<Vireo::unistring> names;
    // Recent entries are copies of families, so counting them too would repeat names.
    for (const Vireo::BaseFontMenuEntry& entry : menu->m_entries)
        if (entry.kind == Vireo::BaseFontMenuEntry::kFamily)
            names.push_back(entry.familyName);
    return names;
}

void XFontMenu::SetRecentFontStore(Vireo::IRegistry* store)
{
    // Borrowed, not owned. Font menus write to it when they are destroyed, so it must outlive them
    // or be replaced first.
    Store() = store;
}

XFontMenu::~XFontMenu()
{
    // Can block, because saving waits for a build that is still running.
    SaveRecent();
}

bool XFontMenu::OnCreate()
{
    if (!Source())
        Source() = std::make_shared<XFontconfigFamilySource>();
    m_source = Source();
    // The task holds its own reference, so the source stays alive for the whole build without the
    // task touching the menu object.
    std::shared_ptr<XFontFamilySource> source = m_source;
    m_building = std::async(std::launch::async, [source] { return source->BuildFamilies(); });
    // The menu resource is shared: a font menu made before left its entries
    // there. They go through RemoveItem so the command list follows.
    while (GetItemCount() > 0)
        RemoveItem(short(GetItemCount() - 1));
    return XMenu::OnCreate();
}

void XFontMenu::WaitUntilMenuListIsBuilt()
{
    // A future can be read only once, so m_built guards later calls. If no build was started, this
    // returns with the list still empty.
    if (m_built || !m_building.valid())
        return;
    m_entries = m_building.get();
    m_built = true;
    // Has to follow the build: the fontconfig source turns a family name into an id only after
    // BuildFamilies has recorded it as installed.
    LoadRecent();
}

void XFontMenu::LoadRecent()
{
    m_recent.clear();
    if (Vireo::IRegistry* store = RecentStore()) {
        // Fonts are stored by name, as the fontconfig source numbers them afresh for each source
        // object. Empty slots and families no longer installed are passed over, and later ones
        // move up.
        for (unsigned slot = 0; slot < kMaxRecent; ++slot) {
            Vireo::unistring name;
            if (!store->Read(kRecentSection, SlotKey(slot), name) || name.empty())
                continue;
            if (Vireo::FontMenuFontID id = m_source->FamilyToID(name))
                m_recent.push_back(id);
        }
    }
    if (m_recent.empty()) {
        // The default font may be missing as well, in which case the recent list stays empty.
        if (Vireo::FontMenuFontID id = m_source->DefaultFont())
            m_recent.push_back(id);
    }
}

void XFontMenu::SaveRecent()
{
    // No source means OnCreate has not run, so there is no list to save.
    if (!m_source)
        return;
    WaitUntilMenuListIsBuilt();
    Vireo::IRegistry* store = RecentStore();
    if (!store)
        return;
    // Every slot is written, with an empty name past the end of the list. Otherwise names left
    // from a longer list would come back on the next load.
    for (unsigned slot = 0; slot < kMaxRecent; ++slot) {
        Vireo::unistring name;
        if (slot < m_recent.size())
            name = m_source->FamilyName(m_recent[slot]);
        store->Write(kRecentSection, SlotKey(slot), name);
    }
}

void XFontMenu::Rebuild(Vireo::TNWindowModel* model)
{
    m_model = model;
    InternalRebuild();
}

void XFontMenu::AddToRecent(Vireo::FontMenuFontID id)
{
    WaitUntilMenuListIsBuilt();
    if (auto place = FindFont(m_entries, id)) {
        // A face id is recorded as its family's id. With recents 5, 9, 12, adding 9 gives 9, 5,
        // 12; a new family goes in front and pushes out the last one once kMaxRecent are held.
        Vireo::FontMenuFontID a = m_entries[place->first].fontID;
        if (a != 0 && (m_recent.empty() || m_recent.front() != id)) {
            auto old = std::find(m_recent.begin(), m_recent.end(), a);
            if (old != m_recent.end())
                m_recent.erase(old);
            else if (m_recent.size() == kMaxRecent)
                m_recent.pop_back();
            m_recent.insert(m_recent.begin(), a);
        }
    }
    InternalRebuild();
}

void XFontMenu::GetMenuAndAddToRecent(Vireo::FontMenuFontID id)
{
    auto& map = XGetUserModuleState().menuMap;
    auto it = map.find(kFontMenuID);
    if (it == map.end())
        return;
    if (auto* menu = MAC_DYNAMIC_DOWNCAST(XFontMenu, it->second))
        menu->AddToRecent(id);
}

void XFontMenu::InternalRebuild()
{
    if (!m_built && !m_building.valid())
        return;
    WaitUntilMenuListIsBuilt();

    // Tells the partial update below how many leading menu items belong to the old top section.
    size_t oldDecorations = 0;
    std::erase_if(m_entries, [&](const Vireo::BaseFontMenuEntry& e) {
        bool decoration = e.kind != Vireo::BaseFontMenuEntry::kFamily;
        oldDecorations += decoration;
        return decoration;
    });

    // The used-fonts section of layout mode needs the layout's styles; the
    // window model brings them once layouts are built.
    std::vector<Vireo::BaseFontMenuEntry> top;
    for (Vireo::FontMenuFontID id : m_recent) {
        auto place = FindFont(m_entries, id);
        if (!place)
            continue; // no longer installed
        Vireo::BaseFontMenuEntry recent = m_entries[place->first];
        recent.kind = Vireo::BaseFontMenuEntry::kRecent;
        top.push_back(std::move(recent));
    }
    // Added even when no recent font is found, so the top section has at least one entry.
    Vireo::BaseFontMenuEntry separator;
    separator.kind = Vireo::BaseFontMenuEntry::kRecentSeparator;
    separator.fontID = kRecentSeparatorCmd - kFontCmdBase;
    top.push_back(separator);
    m_entries.insert(m_entries.begin(), top.begin(), top.end());

    // Families and top section are summed separately, so a change of recent fonts does not look
    // like a change of installed fonts.
    std::vector<uint8_t> fontBytes, decorationBytes;
    for (const Vireo::BaseFontMenuEntry& e : m_entries) {
        std::vector<uint8_t>& out = e.kind == Vireo::BaseFontMenuEntry::kFamily ? fontBytes : decorationBytes;
        Put32(out, e.fontID);
        Put32(out, uint32_t(e.kind));
        for (const Vireo::BaseFontMenuEntry::Face& face : e.faces)
            Put32(out, face.fontID);
    }
    std::vector<uint8_t> fontSum = Digest(fontBytes), decorationSum = Digest(decorationBytes);
    if (fontSum == m_fontSum && decorationSum == m_decorationSum)
        return;

    if (fontSum == m_fontSum && GetItemCount() > 0) {
        // Removing item 0 moves the rest up, so two recent fonts and the separator take three
        // removals. The new top section is then inserted before the untouched families.
        for (size_t i = 0; i < oldDecorations && GetItemCount() > 0; ++i)
            RemoveItem(0);
        for (size_t i = 0; i < top.size(); ++i)
            InsertEntry(int(i), m_entries[i]);
        ++m_topRebuilds;
    } else {
        while (GetItemCount() > 0)
            RemoveItem(short(GetItemCount() - 1));
        for (size_t i = 0; i < m_entries.size(); ++i)
            InsertEntry(int(i), m_entries[i]);
        ++m_fullRebuilds;
    }
    // Stored only when the menu was updated, so that the next rebuild compares with what the menu
    // shows.
    m_fontSum = std::move(fontSum);
    m_decorationSum = std::move(decorationSum);
}

bool XFontMenu::InsertEntry(int position, const Vireo::BaseFontMenuEntry& entry)
{
    if (entry.kind == Vireo::BaseFontMenuEntry::kRecentSeparator || entry.kind == Vireo::BaseFontMenuEntry::kUsedSeparator) {
        bool inserted = InsertCommand(u"-", entry.kind == Vireo::BaseFontMenuEntry::kRecentSeparator ? kRecentSeparatorCmd : 0,
            short(position));
        return inserted;
    }
    // With fewer than two faces there is nothing to choose between, so the item itself stands for
    // the font.
    if (entry.faces.size() < 2)
        return InsertCommand(entry.displayName, CommandOf(entry.fontID), short(position));

    // Derived from the family id, which a recent copy keeps. Both entries of a family therefore
    // look up the same submenu, and its faces are added only on creation.
    short subID = short(entry.fontID + kFaceMenuBase);
    auto* sub = static_cast<XMenu*>(GetSubMenuByID(subID));
    if (!sub) {
        sub = XMenu::Create(subID, entry.displayName);
        if (!sub)
            return false;
        for (size_t i = 0; i < entry.faces.size(); ++i)
            sub->InsertCommand(entry.faces[i].name, CommandOf(entry.faces[i].fontID), short(i));
        AddSubMenu(sub);
    }
    if (!InsertCommand(entry.displayName, CommandOf(entry.fontID), short(position)))
        return false;
    // The submenu can be attached only now, as the native item exists once the command has been
    // inserted.
    if (NSMenuItem* item = GetNativeMenu()->itemAtIndex(position))
        item->setSubmenu(NSRef<NSMenu>(sub->GetNativeMenu()));
    return true;
}

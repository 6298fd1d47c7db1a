/*
 * Wraps a native menu and keeps two arrays beside it, both indexed by item position: command ids
 * in m_commands and marks in m_marks. Load attaches a menu from the per-process cache and fills
 * both arrays, while Initialize creates a new native menu and does not touch them. Insertions and
 * removals go to the native menu first and reach the arrays only if it accepted them, so a refused
 * change leaves the positions in step.
 */
#include "framework/CMacMenuBase.h"

#include "CMacUserModuleState.h"
#include "framework/CocoaMenu.h"

MAC_IMPLEMENT_DYNAMIC(CMacMenuBase, CMacObject)

uint32_t CMacMenuBase::MenuItemCmdList::GetAt(int position) const
{
    if (position < 0 || position >= GetCount())
        return kMacNoCommand;
    return m_ids[size_t(position)];
}

int CMacMenuBase::MenuItemCmdList::Find(uint32_t id) const
{
    // The search runs from the end, so a duplicate id yields its highest position: in the list 5,
    // 7, 5 a search for 5 gives 2.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_ids[size_t(i)] == id)
            return i;
    return -1;
}

void CMacMenuBase::MenuItemCmdList::Replace(int position, uint32_t id)
{
    // A position equal to the count appends, so a list can be filled upwards from 0 with Replace
    // alone. Negative positions and those beyond the count are ignored.
    if (position == GetCount())
        m_ids.push_back(id);
    else if (position >= 0 && position < GetCount())
        m_ids[size_t(position)] = id;
}

void CMacMenuBase::MenuItemCmdList::Insert(int position, uint32_t id)
{
    // Here an out-of-range position means append, whereas Replace ignores it.
    if (position < 0 || position > GetCount())
        position = GetCount();
    m_ids.insert(m_ids.begin() + position, id);
}

void CMacMenuBase::MenuItemCmdList::RemoveAt(int position)
{
    if (position >= 0 && position < GetCount())
        m_ids.erase(m_ids.begin() + position);
}

void CMacMenuBase::MenuItemCmdList::Initialize(NSMenu* menu)
{
    m_ids.clear();
    if (!menu)
        return;
    // The tag is cut to 32 bits and reread as unsigned, so a tag of -1 becomes 0xFFFFFFFF.
    // SetCommand makes the reverse conversion.
    for (const auto& item : menu->itemArray())
        m_ids.push_back(uint32_t(int32_t(item->tag())));
}

bool CMacMenuBase::Load(short id)
{
    auto& cache = XGetMacUserModuleState().installedMenus;
    NSRef<NSMenu> native;
    // Objects loaded with the same id share one native menu, so a new item text set through one
    // shows in the others. Their command and mark arrays stay separate.
    auto it = cache.find(id);
    if (it != cache.end()) {
        native = it->second;
    } else {
        native = CocoaGetMenu(id);
        if (!native)
            return false;
        cache[id] = native;
    }
    m_native = native;
    m_flags |= kSharedNative;
    m_commands.Initialize(m_native.get());
    m_marks.assign(size_t(m_commands.GetCount()), 0);
    m_id = id;
    return true;
}

bool CMacMenuBase::Initialize(short id, const Vireo::unistring& title)
{
    m_native = CocoaMenuCreateNewMenu(title.ToUTF8());
    if (!m_native)
        return false;
    m_id = id;
    return true;
}

int CMacMenuBase::GetItemCount() const { return CocoaMenuNumberOfItems(m_native.get()); }

bool CMacMenuBase::InsertCommand(const Vireo::unistring& text, unsigned int id, short position)
{
    int count = GetItemCount();
    // Clamps to the valid insert range: with 4 items, -1 becomes 0 and 9 becomes 4, which appends.
    int at = position < 0 ? 0 : (position > count ? count : position);
    if (!CocoaMenuInsertCommand(m_native.get(), text.ToUTF8(), id, at))
        return false;
    m_commands.Insert(at, id);
    // The minimum keeps the iterator inside m_marks when that array is shorter than the menu; the
    // new 0 then lands at its end.
    m_marks.insert(m_marks.begin() + std::min<size_t>(size_t(at), m_marks.size()), 0);
    return true;
}

bool CMacMenuBase::RemoveItem(short position)
{
    if (!CocoaMenuRemoveItem(m_native.get(), position))
        return false;
    m_commands.RemoveAt(position);
    // A negative position turns into a huge size_t and fails this test as well.
    if (size_t(position) < m_marks.size())
        m_marks.erase(m_marks.begin() + position);
    return true;
}

void CMacMenuBase::SetCommand(short position, unsigned int id)
{
    CocoaMenuSetTag(m_native.get(), position, int(int32_t(id)));
    m_commands.Replace(position, id);
}

bool CMacMenuBase::EnableItem(short position, unsigned char enable)
{
    return CocoaMenuSetItemEnabled(m_native.get(), position, enable != 0);
}

bool CMacMenuBase::MarkItem(short position, int mark)
{
    if (position < 0 || position >= GetItemCount())
        return false;
    // The array may lag behind the native menu, so it is grown with zeros before it is indexed.
    if (m_marks.size() < size_t(GetItemCount()))
        m_marks.resize(size_t(GetItemCount()), 0);
    // Values outside 0 to 3 are stored as 0, so a mark of 7 clears the item. The native item then
    // gets the stored value, which keeps it equal to what GetMark returns.
    m_marks[size_t(position)] = (mark >= 0 && mark <= 3) ? mark : 0;
    CocoaMenuSetItemMark(m_native.get(), position, m_marks[size_t(position)]);
    return true;
}

int CMacMenuBase::GetMark(short position) const
{
    return position >= 0 && size_t(position) < m_marks.size() ? m_marks[size_t(position)] : 0;
}

bool CMacMenuBase::SetItemText(short position, const Vireo::unistring& text)
{
    return CocoaMenuSetItemTitle(m_native.get(), position, text.ToUTF8());
}

bool CMacMenuBase::GetItemText(short position, Vireo::unistring& text) const
{
    if (position < 0 || position >= GetItemCount())
        return false;
    text = Vireo::unistring::FromUTF8(CocoaMenuGetItemText(m_native.get(), position));
    return true;
}

void CMacMenuBase::SetTitle(const Vireo::unistring& title)
{
    if (m_native)
        m_native->setTitle(title.ToUTF8());
}

Vireo::unistring CMacMenuBase::GetTitle() const
{
    return m_native ? Vireo::unistring::FromUTF8(m_native->title()) : Vireo::unistring();
}

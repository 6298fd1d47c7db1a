/*
 * Holds the state of an embedded object: its type, unique number, permission flags, source text
 * and extended attributes. Messages, progress and the secure mark are passed on to a status bar
 * when one is set, and dropped otherwise.
 */
#include "Trellis/ELO_Instance.h"

#include "Trellis/WVStatusBarBase.h"

#include <atomic>

namespace Vireo {

namespace {
// Starts at 1 because a number of 0 means that none has been given yet.
std::atomic<uint32_t> s_nextUniqueID { 1 };
}

int ELO_Instance::Init(QuadChar type, uint16_t, const ELO_Param& params)
{
    m_type = type;
    m_uniqueID = s_nextUniqueID++;
    SetParamFlags(params);
    return 0;
}

void ELO_Instance::SetParamFlags(const ELO_Param& params)
{
    // Flags may be set without Init, so the number is given here if still 0; later calls keep it.
    if (!m_uniqueID)
        m_uniqueID = s_nextUniqueID++;
    m_inactive = !params.active;
    m_allowsInteraction = params.allowsInteraction;
    m_contextMenus = params.contextMenusAllowed;
    m_fourth = params.fourth;
}

void ELO_Instance::SetSource(const DBData& source, bool)
{
    unistring text = source.IsEmpty() ? unistring() : source.GetAsText();
    // Setting the same text again does not raise the mark, and a mark already raised stays.
    if (text != m_source)
        m_changed = true;
    m_source = std::move(text);
}

void ELO_Instance::SetSource(std::unique_ptr<ELO_DBDataSource> source, bool load)
{
    // Only the data is taken; the source object is destroyed when this method returns. A null
    // source sets an empty text.
    SetSource(source ? source->GetData() : DBData(), load);
    m_loadSource = load;
}

int ELO_Instance::SendCommand(int, const DBDataVect&, DBData*)
{
    return 4;
}

int ELO_Instance::GetCommandStatus(int) const
{
    return 4;
}

bool ELO_Instance::GetExtendedAttribute(uint32_t key, uint64_t& value) const
{
    const auto it = m_extended.find(key);
    if (it == m_extended.end())
        return false;
    value = it->second;
    return true;
}

bool ELO_Instance::HasExtendedFlag(uint32_t key) const
{
    uint64_t value = 0;
    // A missing attribute and one stored as 0 both count as not set.
    return GetExtendedAttribute(key, value) && value != 0;
}

void ELO_Instance::SetMessage(const unistring& message, bool visible)
{
    if (m_statusBar)
        m_statusBar->SetMessage(message, visible);
}

void ELO_Instance::SetProgress(float progress, bool visible)
{
    if (m_statusBar)
        m_statusBar->SetProgress(progress, visible);
}

void ELO_Instance::SetSecure(bool secure, bool visible)
{
    if (m_statusBar)
        m_statusBar->SetSecure(secure, visible);
}

}

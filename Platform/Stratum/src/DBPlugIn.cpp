/*
 * Keeps the program's list of plug-ins, one entry per path, with a name taken from the file, an
 * on/off status and an id. Nothing is loaded here; a preferences request is passed to the callback
 * of the entry with the given id, if that entry is on and has one.
 */
#include "Stratum/DBPlugIn.h"

#include <algorithm>

namespace Vireo {

std::vector<RefCountedObjPtr<DBPlugIn>> DBPlugIn::sPlugIns;
void* DBPlugIn::sCallbacks = nullptr;
RefCountedObjPtr<DBPlugIn> DBPlugIn::AddPlugIn(const std::filesystem::path& path, bool enable, int32_t identifier)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return {};
    for (const auto& p : sPlugIns)
        if (p->m_path == path)
            return p;
    RefCountedObjPtr<DBPlugIn> p(new DBPlugIn);
    p->m_path = path;
    p->m_name = unistring::FromUTF8(path.stem().string());
    p->m_status = enable ? kOn : kOff;
    // A given id is taken as it is; 0 asks for one more than the last entry's, so after an entry
    // with id 7 comes 8, and an empty list starts at 1.
    p->m_id = identifier != 0 ? identifier : sPlugIns.empty() ? 1 : sPlugIns.back()->m_id + 1;
    sPlugIns.push_back(p);
    return p;
}

void DBPlugIn::RemovePlugIn(const std::filesystem::path& path)
{
    sPlugIns.erase(std::remove_if(sPlugIns.begin(), sPlugIns.end(), [&](const auto& p) { return p->m_path == path; }),
        sPlugIns.end());
}

bool DBPlugIn::SetStatus(int16_t status)
{
    if (status != kOn && status != kOff)
        return false;
    std::error_code ec;
    // Switching on needs the file to be still there; switching off does not.
    if (status == kOn && m_status != kOn && !std::filesystem::is_regular_file(m_path, ec))
        return false;
    m_status = status;
    return true;
}

bool DBPlugIn::DoApplicationPreferences(int32_t id)
{
    for (const auto& p : sPlugIns) {
        if (p->m_id != id)
            continue;
        if (p->m_status != kOn || !p->m_preferences)
            return false;
        p->m_preferences();
        return true;
    }
    return false;
}

void DBPlugIn::ShutdownAll() { sPlugIns.clear(); }

}

#include "dialogs/FavoriteHostsSingleton.h"

#include "dialogs/NamingHelpers.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include <string>

namespace {

const Vireo::unistring kSummary = u"FavHostInfo\\Summary";
const Vireo::unistring kEntries = u"Entries";

Vireo::unistring EntrySection(int n) { return Vireo::unistring::FromASCII("FavHostInfo\\Entry" + std::to_string(n)); }

FavoriteHostsSingleton*& Slot()
{
    static FavoriteHostsSingleton* instance = nullptr;
    return instance;
}

}

FavoriteHostsSingleton& FavoriteHostsSingleton::Instance()
{
    FavoriteHostsSingleton*& instance = Slot();
    if (!instance) {
        instance = new FavoriteHostsSingleton;
        LoadRemoteFavoriteRegistries(instance->m_hosts);
    }
    return *instance;
}

void FavoriteHostsSingleton::ResetForTesting()
{
    delete Slot();
    Slot() = nullptr;
}

bool FavoriteHostsSingleton::LoadRemoteFavoriteRegistries(std::vector<FavoriteHost>& hosts)
{
    XRegistry* registry = XGetAppRegistry();
    int32_t entries = 0;
    if (!registry || !registry->Read(kSummary, kEntries, entries, 0) || entries <= 0)
        return false;
    hosts.clear();
    for (int n = 0; n < entries; ++n) {
        Vireo::HostInfo host;
        ReadFromRegistry(host, n);
        hosts.emplace_back(KeyGeneratorSingleton::Instance().GetNextKey(), host);
    }
    return true;
}

bool FavoriteHostsSingleton::ReadFromRegistry(Vireo::HostInfo& host, int n)
{
    XRegistry* registry = XGetAppRegistry();
    const Vireo::unistring section = EntrySection(n);
    Vireo::unistring address;
    if (!registry || !registry->Read(section, u"Address", address))
        return false;
    // A malformed address leaves the host without one.
    host.address.SetAddress(address);
    registry->Read(section, u"DisplayName", host.hostName);
    int32_t option = 0;
    registry->Read(section, u"FileOption", option, 0);
    host.listFromHost = option != 0;
    registry->Read(section, u"FileNames", host.fileNames);
    return true;
}

uint64_t FavoriteHostsSingleton::AddFavoriteHost(const Vireo::HostInfo& host, AddType type)
{
    for (const FavoriteHost& f : m_hosts)
        if (f.address.GetAddressAndPortText() == host.address.GetAddressAndPortText() && f.hostName == host.hostName)
            return f.GetKey();
    FavoriteHost added(KeyGeneratorSingleton::Instance().GetNextKey(), host);
    m_hosts.insert(type == kAddLast ? m_hosts.end() : m_hosts.begin(), added);
    WriteToRegistry();
    Notify();
    return added.GetKey();
}

void FavoriteHostsSingleton::EditFavoriteHostByIndex(size_t index, const Vireo::HostInfo& host)
{
    if (index >= m_hosts.size())
        return;
    m_hosts[index].Set(m_hosts[index].GetKey(), host);
    WriteToRegistry();
    Notify();
}

void FavoriteHostsSingleton::DeleteByIndex(size_t index)
{
    if (index >= m_hosts.size())
        return;
    m_hosts.erase(m_hosts.begin() + long(index));
    WriteToRegistry();
    Notify();
}

void FavoriteHostsSingleton::WriteToRegistry() const
{
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return;
    for (size_t n = 0; n < m_hosts.size(); ++n) {
        const FavoriteHost& host = m_hosts[n];
        const Vireo::unistring section = EntrySection(int(n));
        registry->Write(section, u"Address", host.address.GetAddressAndPortText());
        registry->Write(section, u"DisplayName", host.hostName);
        registry->Write(section, u"FileOption", int32_t(host.listFromHost ? 1 : 0));
        registry->Write(section, u"FileNames", host.fileNames);
    }
    registry->Write(kSummary, kEntries, int32_t(m_hosts.size()));
}

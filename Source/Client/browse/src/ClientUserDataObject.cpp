/*
 * Keeps an object's typed properties by number in m_properties and computes a digest id from its
 * texts and key. The Extended query and removal refuse everything here, while the Own variants do
 * the real work on the map. The typed setters write only into a property that is already there;
 * they don't create one.
 */
#include "browse/ClientUserDataObject.h"

#include "app/ClientUserDataDirector.h"

ClientUserDataObject& ClientUserDataObject::operator=(const ClientUserDataObject& o)
{
    if (this == &o)
        return *this;
    // The properties are not part of the assignment: the target keeps those it had.
    m_id = o.m_id;
    m_displayName = o.m_displayName;
    m_displayDescription = o.m_displayDescription;
    return *this;
}

bool ClientUserDataObject::QueryExtendedPropertyData(uint32_t, void*&, uint32_t&) const
{
    return false;
}

bool ClientUserDataObject::AddExtendedProperty(uint32_t number, std::shared_ptr<void> data, uint32_t size)
{
    // A number already in use keeps its old data, and the result is false.
    return m_properties.try_emplace(number, ExtendedProperty { size, std::move(data) }).second;
}

bool ClientUserDataObject::RemoveExtendedProperty(PropertyMap::iterator&)
{
    return false;
}

void ClientUserDataObject::ForgetExtendedProperty(PropertyMap::iterator& it)
{
    if (it == m_properties.end())
        return;
    // The iterator moves on to the next entry, so a loop that removes must not advance it again.
    it = m_properties.erase(it);
}

bool ClientUserDataObject::QueryOwnProperty(uint32_t number, void*& data, uint32_t& size) const
{
    data = nullptr;
    size = 0;
    auto it = m_properties.find(number);
    if (it == m_properties.end())
        return false;
    data = it->second.data.get();
    size = it->second.size;
    // An entry whose data is null counts as not found, though its size has been set.
    return data != nullptr;
}

bool ClientUserDataObject::RemoveOwnProperty(PropertyMap::iterator& it, uint32_t first, uint32_t last)
{
    // Both ends of the range belong to it. On a refusal the iterator stays where it was, so a loop
    // has to advance it itself.
    if (it == m_properties.end() || it->first < first || it->first > last)
        return false;
    it = m_properties.erase(it);
    return true;
}

bool ClientUserDataObject::GetKeyProperty(uint32_t number, FindKey& key) const
{
    const FindKey* mine = Property<FindKey>(number);
    if (!mine)
        return false;
    key = *mine;
    return true;
}

void ClientUserDataObject::SetKeyProperty(uint32_t number, const FindKey* key)
{
    FindKey* mine = Property<FindKey>(number);
    if (key && mine)
        *mine = *key;
}

void ClientUserDataObject::CopyFilterProperty(uint32_t number, DisplayFilter& target) const
{
    const DisplayFilter* mine = Property<DisplayFilter>(number);
    if (mine && mine != &target)
        target = *mine;
}

bool ClientUserDataObject::GetFlagProperty(uint32_t number) const
{
    const bool* flag = Property<bool>(number);
    return flag && *flag;
}

void ClientUserDataObject::SetFlagProperty(uint32_t number, const bool* value)
{
    bool* flag = Property<bool>(number);
    if (value && flag)
        *flag = *value;
}

int64_t ClientUserDataObject::DigestOf(uint32_t customNameNumber, uint32_t keyNumber) const
{
    int64_t id = 0;
    ClientUserDataDirector::GenerateMessageDigest(id, GetDisplayDescription());
    // The name counts only when it is a custom one; otherwise a changed display name leaves the id
    // as it was.
    if (GetFlagProperty(customNameNumber))
        ClientUserDataDirector::GenerateMessageDigest(id, GetDisplayName());
    FindKey key;
    if (GetKeyProperty(keyNumber, key)) {
        // The serial value is fed low byte first, so the id doesn't depend on the machine: 0x0102
        // goes in as 02, 01 and six zeros.
        uint64_t serial = key.GetSerialKeyValue();
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<uint8_t>(serial >> (8 * i));
        ClientUserDataDirector::GenerateMessageDigest(id, bytes, sizeof bytes);
    }
    return id;
}

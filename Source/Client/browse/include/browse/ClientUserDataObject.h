#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

// A small object a user keeps per file (a saved or a recent find): an id,
// a display name and description, and numbered extended properties whose
// meaning the concrete class defines.
class ClientUserDataObject {
public:
    using FindKey = Vireo::HBSerialKey<5>;
    // The table occurrences a find's requests refer to.
    using DisplayFilter = std::set<Vireo::HBSerialKey<5>>;

    // Data of one property; an object's own data is freed with the entry,
    // data held for someone else carries no owner.
    struct ExtendedProperty {
        uint32_t size = 0;
        std::shared_ptr<void> data;
    };
    using PropertyMap = std::map<uint32_t, ExtendedProperty>;

    ClientUserDataObject() = default;
    ClientUserDataObject(const ClientUserDataObject&) = delete;
    virtual ~ClientUserDataObject() = default;
    // Copies id, display name and description only.
    ClientUserDataObject& operator=(const ClientUserDataObject& o);

    virtual int64_t GetID() const { return m_id; }
    virtual Vireo::unistring GetDisplayName() const { return m_displayName; }
    virtual Vireo::unistring GetDisplayDescription() const { return m_displayDescription; }
    virtual void SetID(int64_t id) { m_id = id; }
    virtual void SetDisplayName(const Vireo::unistring& name) { m_displayName = name; }
    virtual void SetDisplayDescription(const Vireo::unistring& description) { m_displayDescription = description; }
    virtual Vireo::DBError Save() { return {}; }
    virtual Vireo::DBError Load() { return {}; }
    virtual void RegenerateID() {}
    virtual bool QueryExtendedPropertyData(uint32_t number, void*& data, uint32_t& size) const;
    // Adds the entry only when there is none of that number; a refused
    // entry stays with the caller.
    virtual bool AddExtendedProperty(uint32_t number, std::shared_ptr<void> data, uint32_t size);
    virtual bool RemoveExtendedProperty(PropertyMap::iterator& it);

    // Drops the entry at it and moves it on; at the end it does nothing.
    void ForgetExtendedProperty(PropertyMap::iterator& it);

    PropertyMap& ExtendedProperties() { return m_properties; }
    const PropertyMap& ExtendedProperties() const { return m_properties; }

protected:
    // The entry's data, or null: true when the data is there.
    bool QueryOwnProperty(uint32_t number, void*& data, uint32_t& size) const;
    // Erases the entry of one of the class's own numbers.
    bool RemoveOwnProperty(PropertyMap::iterator& it, uint32_t first, uint32_t last);

    // The key and display-filter accessors the concrete classes share.
    bool GetKeyProperty(uint32_t number, FindKey& key) const;
    void SetKeyProperty(uint32_t number, const FindKey* key);
    void CopyFilterProperty(uint32_t number, DisplayFilter& target) const;
    bool GetFlagProperty(uint32_t number) const;
    void SetFlagProperty(uint32_t number, const bool* value);
    // The key, the flags and the filter of o, each where both objects hold it.
    template <class T>
    void CopyProperty(const ClientUserDataObject& o, uint32_t number)
    {
        T* mine = Property<T>(number);
        const T* theirs = o.Property<T>(number);
        if (mine && theirs && mine != theirs)
            *mine = *theirs;
    }
    // The digest of description, user-given name and key.
    int64_t DigestOf(uint32_t customNameNumber, uint32_t keyNumber) const;

    template <class T>
    T* Property(uint32_t number) const
    {
        void* data = nullptr;
        uint32_t size = 0;
        return QueryExtendedPropertyData(number, data, size) ? static_cast<T*>(data) : nullptr;
    }

private:
    int64_t m_id = -1;
    Vireo::unistring m_displayName;
    Vireo::unistring m_displayDescription;
    PropertyMap m_properties;
};

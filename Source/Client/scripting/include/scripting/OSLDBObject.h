#pragma once

#include "scripting/OSLObject.h"

#include <cstdint>

namespace Vireo {
class DBFileUser;
}

// The node base of every scripting object inside a database file: the
// file and the table occurrence and layout the object is seen through
// (serial key values; 0 is none). Such objects describe themselves by
// unique ID.
class OSLDBObject : public OSLObject {
public:
    OSLDBObject(const Vireo::DBFileUser& file, OSLModelObject* superModel, DescType classID);
    ~OSLDBObject() override;

    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;

    virtual uint64_t GetTableKeyOfInterest() const { return mTableKey; }
    virtual void SetTableKeyOfInterest(uint64_t key) { mTableKey = key; }
    virtual uint64_t GetLayoutKeyOfInterest() const { return mLayoutKey; }
    // Also makes the layout's table occurrence the table of interest.
    virtual void SetLayoutKeyOfInterest(uint64_t key);

    Vireo::DBFileUser& GetFile() const { return *mFile; }

protected:
    // The type the contents are asked as, when the account may export
    // records (errAEPrivilegeError otherwise); 0 when the object's
    // specifier was asked for and is in the result.
    DescType GetContentsType(DescType property, const AEDesc& requestedType, AEDesc& result) const;

private:
    Vireo::DBFileUser* mFile;
    uint64_t mTableKey = 0;
    uint64_t mLayoutKey = 0;
};

/*
 * Represents a table as a scripting node made from a file user, a 64-bit table number and a
 * container node, and overrides how elements are counted, properties read and the node's own
 * specifier built.
 */
#pragma once

#include "scripting/OSLDBObject.h"

// One table occurrence of an open file.
class OSLDBTable : public OSLDBObject {
public:
    OSLDBTable(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* superModel);
    ~OSLDBTable() override;

    static OSLDBTable* CreateTableObject(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* container,
        AEDesc& token);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    bool AEPropertyExists(DescType property) const override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;
};

#pragma once

#include "Stratum/DBFieldSpec.h"
#include "scripting/OSLDBObject.h"

class OSLDBRecord;

// One table occurrence of an open file. Its records ("crow"), fields
// ("ccol") and cells ("ccel", row by row) are looked up in the database
// each time; a run of records is one record node.
class OSLDBTable : public OSLDBObject {
public:
    OSLDBTable(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* superModel);
    ~OSLDBTable() override;

    static OSLDBTable* CreateTableObject(const Vireo::DBFileUser& file, uint64_t table, OSLModelObject* container,
        AEDesc& token);

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    void GetAllSubModels(DescType desiredClass, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    void CombineSubItemsIntoOne(AEDesc& list, int count, DescType itemClass) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AppleEvent& event) override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    bool AEPropertyExists(DescType property) const override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;

    // A new record, holding the values of data when it is not "null".
    virtual OSLDBRecord* CreateRecord(const AEDesc& data);

private:
    // A lazy record node over rows first to last of every record of the
    // table; none when the run is empty or outside.
    OSLDBRecord* AddRecords(int64_t first, int64_t last, AEDesc& token) const;
    void AddCell(uint64_t record, const Vireo::DBFieldSpec& spec, short lastRep, AEDesc& token) const;
};

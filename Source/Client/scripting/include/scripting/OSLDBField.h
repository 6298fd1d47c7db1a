#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRowSet.h"
#include "scripting/OSLDBObject.h"

namespace Vireo {
class DBField;
}
class OSLDBCell;

// One field of a table, over every record of the table: its properties,
// its contents across the records, its repetitions ("cREP") and its cells
// ("ccel", one per record).
class OSLDBField : public OSLDBObject {
public:
    OSLDBField(const Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep,
        OSLModelObject* superModel);
    ~OSLDBField() override;

    // Made lazy and put into the token.
    static OSLDBField* CreateFieldObject(const Vireo::DBFileUser& file, const Vireo::DBFieldSpec& spec, short firstRep,
        short lastRep, OSLModelObject* superModel, AEDesc& token);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    virtual OSLDBCell* CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
        DescType classCode) const;

    // The records' values, the separator between records.
    static void GetColumnValueAsText(const Vireo::DBRowSetPtr& rows, const Vireo::DBField& field,
        const Vireo::DBFieldSpec& spec, short repetitions, Vireo::unistring& text, char16_t separator);
    // One value per record: alone for one record, else a list.
    static void GetColumnValueAsList(const Vireo::DBRowSetPtr& rows, const Vireo::DBField& field,
        const Vireo::DBFieldSpec& spec, short repetitions, AEDesc& result);

    const Vireo::DBFieldSpec& GetFieldSpec() const { return mSpec; }
    short GetFirstRepetition() const { return mFirstRep; }
    short GetLastRepetition() const { return mLastRep; }

private:
    Vireo::DBRowSetPtr AllRecords() const;
    void AddElement(DescType classCode, int64_t firstRow, int64_t lastRow, short firstRep, short lastRep,
        bool required, AEDesc& token) const;

    Vireo::DBFieldSpec mSpec;
    short mFirstRep;
    short mLastRep;
};

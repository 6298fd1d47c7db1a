#pragma once

#include "Plinth/Error.h"
#include "scripting/OSLDBRecord.h"

namespace Vireo {
class DBRequestTransaction;
class TNWindowModel;
}

// Records of a document window's found set seen through one of its
// layouts: their fields are the layout's, in their order on the layout,
// portal fields holding the values of the related records. They can be
// gone to and shown in their window. With the request flag the rows are
// the window's find requests (from 1) and the values their criteria.
class OSLRecord : public OSLDBRecord {
public:
    OSLRecord(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows, int64_t firstRow,
        int64_t lastRow, bool isRequest, OSLModelObject* superModel, DescType classCode);
    ~OSLRecord() override;

    static OSLRecord* CreateRecordObject(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows,
        int64_t firstRow, int64_t lastRow, bool isRequest, OSLModelObject* superModel, DescType classCode);
    // The window's found set; null when it shows no engine records.
    static Vireo::DBRowSetPtr FoundSet(Vireo::TNWindowModel& window);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    OSLModelObject* GetModelProperty(DescType property) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;
    void SetRowsOmitted(const AEDesc& value) override;
    // Requests are deleted while one is left (TNError 3 otherwise).
    void DeleteRows() override;
    void SetRowsValue(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway) override;
    void GetRowsValueAsList(AEDesc& result) const override;
    void GetRowsValueAsText(AEDesc& result) const override;
    bool GetIndexField(unsigned long index, Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const override;
    bool GetNamedField(const Vireo::unistring& name, Vireo::DBFieldSpec& spec, short& firstRep,
        short& lastRep) const override;
    int32_t GetFieldIndex(const Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const override;
    void SetCurrentRecord(const AEDesc& record) override;
    OSLDBCell* CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest,
        OSLModelObject* superModel) const override;
    OSLDBRecord* CreateRowObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, bool isRequest,
        OSLModelObject* superModel) const override;

    // Goes to the single record in its window; nothing for several.
    virtual void GoToRow();
    // Shows the window on the layout (none: the one it shows), in find mode
    // for a request, on the row (from 1) of its found set. A move that a
    // script trigger defers (3000) is queued to run after the trigger.
    static Vireo::Error GoToRow(Vireo::TNWindowModel& window, uint32_t layoutKey, uint64_t tableKey, int64_t row,
        bool isRequest);
    // The window's found set becomes rows first to last of rows; false,
    // changing nothing, when they cannot be shown there.
    static bool ShowRows(Vireo::TNWindowModel* window, uint64_t tableKey, Vireo::DBRowSetPtr& rows, uint32_t layoutKey,
        bool isRequest, int64_t firstRow, int64_t lastRow);

    Vireo::TNWindowModel* GetWindow() const { return mWindow; }

protected:
    void ForEachRowID(const std::function<void(uint64_t)>& visit) const override;

private:
    // SetRowsValue; requestChanges is committed with the transaction.
    void WriteRows(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway,
        Vireo::DBRequestTransaction* requestChanges);

    Vireo::TNWindowModel* mWindow;
};

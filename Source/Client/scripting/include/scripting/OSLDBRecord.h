#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRowSet.h"
#include "scripting/OSLDBObject.h"

#include <functional>

namespace Vireo {
class DBCursor;
class DBTransaction;
}
class OSLDBCell;

// A run of rows of one row set of a table: one record, a range, all
// records or those of a whose clause. Its cells are the table's fields in
// the order of the field catalogue; its values read as lists, as text or
// as a record, and are written from a list, one item per field.
class OSLDBRecord : public OSLDBObject {
public:
    OSLDBRecord(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, bool isRequest,
        OSLModelObject* superModel, DescType classCode);
    ~OSLDBRecord() override;

    // Null for an empty or reversed run, rows outside the set, requests, no
    // class or no container.
    static OSLDBRecord* CreateRecordObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        bool isRequest, OSLModelObject* superModel, DescType classCode);

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    uint64_t GetTableKeyOfInterest() const override;

    // Item k of the list goes to the k-th field of every record. Without
    // commitAnyway a failed write leaves the transaction uncommitted.
    virtual void SetRowsValue(Vireo::DBTransaction& transaction, const AEDesc& value, bool commitAnyway);
    // A record just made takes the data, or is committed as it is when the
    // data is "null".
    void TakeNewRecordData(Vireo::DBTransaction& transaction, const AEDesc& data);
    virtual void GetRowsValue(DescType type, AEDesc& result) const;
    virtual void GetRowsValueAsList(AEDesc& result) const;
    virtual void GetRowsValueAsText(AEDesc& result) const;
    virtual void DeleteRows();
    virtual bool GetIndexField(unsigned long index, Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const;
    virtual bool GetNamedField(const Vireo::unistring& name, Vireo::DBFieldSpec& spec, short& firstRep,
        short& lastRep) const;
    virtual int32_t GetFieldIndex(const Vireo::DBFieldSpec& spec, short& firstRep, short& lastRep) const;
    // The omitted states of find requests, one "bool" a request; a record
    // has none (errAENotModifiable).
    virtual void SetRowsOmitted(const AEDesc& value);
    virtual void SetCurrentRecord(const AEDesc&) {}
    virtual OSLDBCell* CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest,
        OSLModelObject* superModel) const;
    virtual OSLDBRecord* CreateRowObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, bool isRequest,
        OSLModelObject* superModel) const;

    // Puts into the token the records of rows that meet the whose clause,
    // as one record node in the container. What the finds cannot express
    // (or no record meeting it) is errAEEventNotHandled: the manager's own
    // whose resolution then takes the clause.
    static void AddWhoseRecords(const AEDesc& clause, DescType desiredClass, Vireo::DBRowSetPtr rows,
        OSLModelObject* container, AEDesc& token);

    // Copies the records of the run; the row of the last copy (0 when none
    // was made).
    int64_t DoClone();
    // 31 with full access, else 1 view, 2 edit, 16 delete.
    int32_t GetAccessLevel(Vireo::DBCursor& cursor) const;

    const Vireo::DBRowSetPtr& GetRowSet() const { return mRows; }
    int64_t GetFirstRow() const { return mFirstRow; }
    int64_t GetLastRow() const { return mLastRow; }
    bool IsRequest() const { return mIsRequest; }

protected:
    // Calls visit with the id of each record of the run: a request's
    // number for a request.
    virtual void ForEachRowID(const std::function<void(uint64_t)>& visit) const;

private:
    // A cell of the field over the whole run.
    void AddCell(const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, AEDesc& token) const;
    int32_t FieldCount() const;

    Vireo::DBRowSetPtr mRows;
    int64_t mFirstRow;
    int64_t mLastRow;
    bool mIsRequest;
};

#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRowSet.h"
#include "scripting/OSLDBObject.h"

#include <functional>
#include <string>

namespace Vireo {
class DBCursor;
class DBData;
class DBField;
class DBTransaction;
}

// The value of one field: a run of its repetitions over a run of records
// of a row set (rows and repetitions count from 1). Its repetitions are its
// elements ("cREP"); a property read answers once per record. The static
// operations move values between descriptors and fields for every object
// that reads or writes records; they leave committing to their caller.
class OSLDBCell : public OSLDBObject {
public:
    OSLDBCell(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow, const Vireo::DBFieldSpec& spec,
        short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel, DescType classCode);
    ~OSLDBCell() override;

    // Null for rows outside the set, no class or no container.
    static OSLDBCell* CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
        DescType classCode);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    virtual short GetEndRepetition() const { return mLastRep; }

    void GetCellsValue(DescType type, AEDesc& result) const;
    // Bits 1 view, 2 edit, 16 delete of the cursor's record as far as the
    // field's privilege level allows.
    int32_t GetAccessLevel(Vireo::DBCursor& cursor, Vireo::DBField& field) const;

    const Vireo::DBRowSetPtr& GetRowSet() const { return mRows; }
    int64_t GetFirstRow() const { return mFirstRow; }
    int64_t GetLastRow() const { return mLastRow; }
    const Vireo::DBFieldSpec& GetFieldSpec() const { return mSpec; }
    short GetFirstRepetition() const { return mFirstRep; }
    bool IsRequest() const { return mIsRequest; }

    // Value transfer. Errors are engine codes unless thrown: errAETypeError
    // for a value that is missing or no list, a DB error for a value that
    // the field cannot take.
    static Vireo::Error AECanModifyField(const Vireo::DBField& field, uint64_t layoutKey, bool isRequest);
    static Vireo::Error AEDescToDBData(const Vireo::DBField& field, const AEDesc& value, Vireo::DBData& data);
    // Item k of the value goes to repetition firstRep + k - 1 of the
    // cursor's record; 201 when a non-empty value meets a field that may
    // not change.
    static Vireo::Error SetCellValue(Vireo::DBTransaction& transaction, uint64_t layoutKey, bool isRequest,
        const Vireo::DBField& field, Vireo::DBFieldSpec spec, Vireo::DBCursor& cursor, const AEDesc& value,
        short firstRep, short lastRep);
    // SetCellValue with the writing of one repetition's value left to write.
    using RepetitionWriter = std::function<Vireo::Error(int16_t repetition, const Vireo::DBData& data)>;
    static Vireo::Error SetRepetitions(uint64_t layoutKey, bool isRequest, const Vireo::DBField& field,
        const AEDesc& value, short firstRep, short lastRep, const RepetitionWriter& write);
    // Hands each row of a run its item of the value: one row the first item
    // (a list whole to a run of repetitions), several rows item j of a list
    // to row j, else the value to each. write tells whether a row follows;
    // the first failure is the result, 408 when an item is missing.
    using RowWriter = std::function<Vireo::Error(const AEDesc& item, bool& more)>;
    static Vireo::Error SpreadValue(const AEDesc& value, bool oneRow, bool oneRepetition, const RowWriter& write);
    // A list spreads over the records (or the repetitions of one record);
    // a single value goes to each. A lastRep of 0 is the field's maximum.
    static Vireo::Error SetCellsValue(Vireo::DBTransaction& transaction, uint64_t layoutKey, bool isRequest,
        Vireo::DBRowSetPtr& rows, const Vireo::DBFieldSpec& spec, int64_t firstRow, int64_t lastRow,
        const AEDesc& value, short firstRep, short lastRep);
    // SetCellsValue in a transaction of its own, committed whatever was
    // written: a failed write, else a failed commit, is thrown as a TNError.
    static void WriteCells(Vireo::DBRowSetPtr& rows, const Vireo::DBFieldSpec& spec, uint64_t layoutKey,
        bool isRequest, int64_t firstRow, int64_t lastRow, const AEDesc& value, short firstRep, short lastRep);
    // A reference to a file leaves as its "furl", made absolute from base
    // (the database file's path).
    static Vireo::Error GetContainerData(Vireo::DBData& data, DescType requestedType, AEDesc& out,
        const std::string& base = {});
    // One "utxt" per repetition (a list for several) added to out.
    static Vireo::Error GetSingleCellValueAsList(const Vireo::DBFieldSpec& spec, const Vireo::DBField& field,
        short lastRep, const Vireo::DBCursor& cursor, AEDesc& out, bool wantData);

protected:
    // Calls visit with the id of each record of the run: a request's
    // number for a request.
    virtual void ForEachRowID(const std::function<void(uint64_t)>& visit) const;
    // Writes the value the cell is set to, the field allowing it.
    virtual void WriteValue(const Vireo::DBField& field, const AEDesc& value);
    // The field the cell's field specification names, in the row set's file.
    Vireo::DBField MakeField() const;
    // A repetition element of this cell over the same rows; null when
    // none can be made.
    virtual OSLDBCell* CreateRepetitionObject(short firstRep, short lastRep) const;

private:
    Vireo::DBRowSetPtr mRows;
    int64_t mFirstRow;
    int64_t mLastRow;
    short mFirstRep;
    short mLastRep;
    Vireo::DBFieldSpec mSpec;
    bool mIsRequest;
};

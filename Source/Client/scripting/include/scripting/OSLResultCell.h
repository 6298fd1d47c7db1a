#pragma once

#include "scripting/OSLDBCell.h"

namespace Vireo {
class TNWindowModel;
}

// A cell of a document window's found set seen through a layout: it can be
// gone to, and names a field of another occurrence with that occurrence.
// Over find requests its value is the requests' criteria.
class OSLResultCell : public OSLDBCell {
public:
    OSLResultCell(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows, int64_t firstRow,
        int64_t lastRow, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest,
        OSLModelObject* superModel, DescType classCode);
    ~OSLResultCell() override;

    static OSLResultCell* CreateCellObject(Vireo::TNWindowModel* window, uint32_t layoutKey, Vireo::DBRowSetPtr& rows,
        int64_t firstRow, int64_t lastRow, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep,
        bool isRequest, OSLModelObject* superModel, DescType classCode);

    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    bool AEPropertyExists(DescType property) const override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;

    // Goes to the cell of a single record; nothing for several.
    void GoToCell();
    // The window on the layout, in find mode for a request, with the
    // field of the row (from 1) entered. 3000: a script trigger deferred
    // the move, which is queued to run after it.
    static Vireo::Error GoToCell(Vireo::TNWindowModel& window, uint32_t layoutKey, int64_t row,
        const Vireo::DBFieldSpec& spec, bool isRequest);

    Vireo::TNWindowModel* GetWindow() const { return mWindow; }

protected:
    void ForEachRowID(const std::function<void(uint64_t)>& visit) const override;
    // Over requests the value becomes their criteria.
    void WriteValue(const Vireo::DBField& field, const AEDesc& value) override;
    OSLDBCell* CreateRepetitionObject(short firstRep, short lastRep) const override;

private:
    // The criteria of the requests as text or as lists.
    void GetRequestsValue(DescType type, AEDesc& result) const;

    Vireo::TNWindowModel* mWindow;
};

#pragma once

#include "scripting/OSLDBField.h"

namespace Vireo {
class DBCursor;
class TNWindowModel;
}

// A field seen through a document window's layout: its records are the
// window's found set, its name and ID are relative to the layout's
// occurrence, and it lists the choices of the value list it shows.
class OSLField : public OSLDBField {
public:
    OSLField(Vireo::TNWindowModel* window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec, short firstRep,
        short lastRep, OSLModelObject* superModel);
    ~OSLField() override;

    // Made lazy and put into the token.
    static OSLField* CreateFieldObject(Vireo::TNWindowModel* window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
        short firstRep, short lastRep, OSLModelObject* superModel, AEDesc& token);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    // Cells of the file's default window.
    OSLDBCell* CreateCellObject(Vireo::DBRowSetPtr& rows, int64_t firstRow, int64_t lastRow,
        const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, bool isRequest, OSLModelObject* superModel,
        DescType classCode) const override;

    // The choices of the value list the field's object on the layout
    // shows, as the cursor's record sees them: one empty text when the
    // object shows no list.
    static void GetChoicesAEList(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBFieldSpec& spec,
        const Vireo::DBCursor* cursor, AEDesc& result);

private:
    Vireo::DBRowSetPtr FoundSet() const;
    void AddCells(int64_t firstRow, int64_t lastRow, AEDesc& token) const;

    Vireo::TNWindowModel* mWindow;
};

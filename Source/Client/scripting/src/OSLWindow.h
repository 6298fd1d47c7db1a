#pragma once

#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBRowSet.h"
#include "scripting/OSLObject.h"

#include <cstdint>

namespace Vireo {
class TNWindowModel;
}

class OSLRecord;

// A document window: its name, place and visibility, its current layout,
// record, cell and table, and the records, fields, cells and layouts a
// script reaches through it. The layout of interest names the fields and
// cells meant; it starts as the window's current layout.
class OSLWindow : public OSLObject {
public:
    OSLWindow(Vireo::TNWindowModel* window, OSLModelObject* superModel);
    ~OSLWindow() override;

    // Made lazy with its peer and put into the token.
    static OSLWindow* CreateWindowObject(Vireo::TNWindowModel* window, OSLModelObject* container, AEDesc& token);

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    void GetAllSubModels(DescType desiredClass, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    OSLModelObject* GetModelProperty(DescType property) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    void GetSubModelZeroPosition(DescType desiredClass, AEDesc& token) const override;
    void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const override;
    void CombineSubItemsIntoOne(AEDesc& list, int count, DescType itemClass) const override;

    // A new record of the found set (a find request with isRequest)
    // holding data unless it is "null".
    virtual OSLRecord* CreateRecord(const AEDesc& data, bool omit, bool isRequest);

    // Shows the window and brings it to the front.
    static void ShowWindow(Vireo::TNWindowModel& window);
    // Also makes the layout's table occurrence the table of interest.
    void SetLayoutOfInterest(uint32_t layoutKey);
    // The layout of interest, or the window's current one.
    uint32_t GetLayoutInEffect() const;
    uint64_t GetTableKeyOfInterest() const { return mTableKey; }
    // A lazy layout node of the window's file seen through this window.
    OSLModelObject* CreateLayoutObject(uint32_t layoutKey, AEDesc& token) const;
    Vireo::TNWindowModel* GetWindow() const { return mWindow; }

private:
    // The found set when it holds the records of the table of interest.
    Vireo::DBRowSetPtr FoundSet() const;
    OSLRecord* AddRecords(Vireo::DBRowSetPtr rows, int64_t first, int64_t last, AEDesc& token,
        bool isRequest = false) const;
    void AddCell(int64_t row, const Vireo::DBFieldSpec& spec, short firstRep, short lastRep, AEDesc& token,
        bool isRequest = false) const;
    // A new find request after the others, omitting with omit, holding
    // data unless it is "null"; none is left when the data fails.
    OSLRecord* CreateRequest(Vireo::DBRowSetPtr found, const AEDesc& data, bool omit);
    // The window's document node: the container, or one the application makes.
    OSLModelObject* DocumentObject(AEDesc& token) const;

    Vireo::TNWindowModel* mWindow;
    uint32_t mLayoutKey = 0;
    uint64_t mTableKey = 0;
};

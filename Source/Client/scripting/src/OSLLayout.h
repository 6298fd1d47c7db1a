#pragma once

#include "Plinth/Error.h"
#include "Stratum/DBSortSpec.h"
#include "scripting/OSLDBObject.h"

#include <cstdint>

namespace Vireo {
class TNWindowModel;
}

// A layout of a file: its ID, name, access, protection and visibility.
// Its records and requests are made through its document.
class OSLDBLayout : public OSLDBObject {
public:
    OSLDBLayout(const Vireo::DBFileUser& file, uint32_t layoutKey, OSLModelObject* superModel);
    ~OSLDBLayout() override;

    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    bool AEPropertyExists(DescType property) const override;

    // The layout's access: 1 none, 2 view only, 3 full.
    int32_t GetLayoutAccess() const;
};

// A layout seen through a window (null for a file without one): its
// contents are the window's found set, and its records, requests, fields
// and cells are the window's, seen through this layout.
class OSLLayout : public OSLDBLayout {
public:
    OSLLayout(const Vireo::DBFileUser& file, uint32_t layoutKey, OSLModelObject* superModel);
    ~OSLLayout() override;

    // Made lazy with its peer and put into the token.
    static OSLLayout* CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layoutKey,
        Vireo::TNWindowModel* window, OSLModelObject* container, AEDesc& token);

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    OSLModelObject* GetModelProperty(DescType property) const override;

    // Sorts the window's found set by the event's fields ("SRTE") and
    // orders ("SRTT"), on this layout.
    void DoAESort(const AppleEvent& event);
    void GetAESortSpecS(const AppleEvent& event, Vireo::DBSortSpec& entries) const;
    void AddSortSpec(const AEDesc& field, int32_t order, Vireo::DBSortSpec& entries) const;

    void SetWindow(Vireo::TNWindowModel* window) { mWindow = window; }
    Vireo::TNWindowModel* GetWindow() const { return mWindow; }

private:
    // The containing window node, with this layout as its layout of
    // interest; null when the container is no window.
    class OSLWindow* WindowOfInterest() const;

    Vireo::TNWindowModel* mWindow = nullptr;
};

// Goes to the layout and sorts; a sort a running trigger defers (3000) is
// queued for the script runtime and done after it.
Vireo::Error SetLayoutAndSort(Vireo::TNWindowModel& window, uint32_t layoutKey, const Vireo::DBSortSpec& spec);

#pragma once

#include "scripting/OSLObject.h"

#include <cstdint>

class CMacMenu;

// The menus of the current menu bar, found again by id for every use.
namespace OSLMenuUtil {
// The bar's menu of that id, or a sub-menu of one; null when none.
CMacMenu* GetMenuFromID(int64_t menuID);
// False when there is no such menu; menu 1 is named U+F8FF.
bool GetMenuNameFromID(int64_t menuID, int unused, Vireo::unistring& name);
}

// One menu of the menu bar or a sub-menu: its id, name and enabled state,
// its items and sub-menus. Scripts cannot change menus.
class OSLMenu : public OSLObject {
public:
    OSLMenu(int64_t parentID, int64_t menuID, int kind, OSLModelObject* superModel);
    ~OSLMenu() override;

    // Made lazy with its peer and put into the token.
    static OSLMenu* CreateMenuObject(int64_t parentID, int64_t menuID, int kind, OSLModelObject* container,
        AEDesc& token);

    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetAllSubModels(DescType desiredClass, AEDesc& token) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    void GetImportantAEProperties(AEDesc& record) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;

    int64_t GetMenuID() const { return mMenuID; }

private:
    // Reads the new element's properties; a value of the wrong type fails.
    void GetMenuPropertiesFromEvent(const AEDesc& event, bool forItem) const;

    int64_t mMenuID;
};

// One item of a menu: its name, command id, position, enabled and checked
// state. Choosing it runs its command.
class OSLMenuItem : public OSLObject {
public:
    OSLMenuItem(int64_t menuID, int64_t commandID, int32_t position, OSLModelObject* superModel);
    ~OSLMenuItem() override;

    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    void GetImportantAEProperties(AEDesc& record) const override;

    int64_t GetMenuID() const { return mMenuID; }
    int64_t GetCommandID() const { return mCommandID; }
    int32_t GetPosition() const { return mPosition; }

private:
    int64_t mMenuID;
    int64_t mCommandID;
    int32_t mPosition;
};

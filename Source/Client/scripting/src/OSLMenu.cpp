/*
 * Answers Apple events about menus and their items by reading the live menu bar. A menu node holds
 * just an id, and an item node a menu id, a command and a position, so reading a menu's state
 * starts with GetMenuFromID, where a menu that has gone shows up as null. Lookups by position or
 * name make new nodes and put them into the token through OSLAttachPeer. Positions in events start
 * at 1 and native indexes at 0, so the code shifts by one where the two meet.
 */
#include "OSLMenu.h"

#include "Carbon/AEObjects.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaMenu.h"
#include "AEThrow.h"
#include "CSMenu.h"
#include "OSLDBRows.h"
#include "OSLFactory.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAEDesc.h"
#include "scripting/UExtractFromAEDesc.h"

namespace {

constexpr DescType kMenu = FourCharCode("cmnu");
constexpr DescType kItem = FourCharCode("cmen");
constexpr DescType kID = FourCharCode("ID  ");
constexpr DescType kName = FourCharCode("pnam");
constexpr DescType kEnabled = FourCharCode("enbl");
constexpr DescType kChecked = FourCharCode("pCHK");
constexpr DescType kIndex = FourCharCode("itmn");
constexpr DescType kAddress = FourCharCode("pADR");
constexpr DescType kDefaultType = FourCharCode("deft");
constexpr DescType kBestType = FourCharCode("pbst");
// The menu scripts may never change.
constexpr int64_t kLockedMenu = 70;
constexpr OSErr errAENotAnElement = -10008;

// Searches depth first: the menu itself, then each sub-menu with its descendants before the next
// one. A null menu counts as not found, so callers need not check what they pass.
CMacMenu* FindIn(CMacMenu* menu, short id)
{
    if (!menu)
        return nullptr;
    if (menu->GetMenuID() == id)
        return menu;
    for (CMacMenu* sub : menu->GetSubMenus())
        if (CMacMenu* found = FindIn(sub, id))
            return found;
    return nullptr;
}

// A record of the properties in order, ending quietly at the first one
// the object cannot give.
void ImportantProperties(const OSLObject& node, std::initializer_list<DescType> codes, AEDesc& record)
{
    // The values are gathered in a record of their own, so the caller's record stays as it was if
    // adding one of them fails.
    StAEDescriptor gathered;
    ThrowIfOSErr(AECreateList(nullptr, 0, true, &gathered.mDesc));
    for (DescType code : codes) {
        StAEDescriptor value;
        try {
            node.GetAEProperty(code, AEDesc(), value.mDesc);
        } catch (...) {
            break;
        }
        ThrowIfOSErr(AEPutKeyDesc(&gathered.mDesc, code, &value.mDesc));
    }
    AEDisposeDesc(&record);
    ThrowIfOSErr(AEDuplicateDesc(&gathered.mDesc, &record));
}

// A key missing from the record passes, since the properties are optional; one that is present
// must coerce to the type. The coerced value serves only as the test and is dropped.
void CheckType(const AEDesc& record, DescType key, DescType type)
{
    StAEDescriptor value;
    if (AEGetKeyDesc(&record, key, typeWildCard, &value.mDesc) != noErr)
        return;
    StAEDescriptor coerced;
    if (AECoerceDesc(&value.mDesc, type, &coerced.mDesc) != noErr)
        ThrowOSErr(errAETypeError);
}

}

CMacMenu* OSLMenuUtil::GetMenuFromID(int64_t menuID)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    if (!bar)
        return nullptr;
    // Only the low 16 bits name a menu: 65606 (0x10046) looks for menu 70.
    const auto id = short(menuID & 0xFFFF);
    if (CMacMenu* menu = bar->GetMenuByID(id))
        return menu;
    for (int i = 0; i < bar->GetMenuCount(); ++i)
        if (CMacMenu* found = FindIn(bar->GetSubMenu(i), id))
            return found;
    return nullptr;
}

bool OSLMenuUtil::GetMenuNameFromID(int64_t menuID, int, Vireo::unistring& name)
{
    name.clear();
    CMacMenu* menu = GetMenuFromID(menuID);
    if (!menu)
        return false;
    name = menuID == 1 ? Vireo::unistring(u"\uF8FF") : menu->GetTitle();
    return true;
}

// The parent id and the kind are not kept: the menu's own id is enough to find it again.
OSLMenu::OSLMenu(int64_t, int64_t menuID, int, OSLModelObject* superModel)
    : OSLObject(superModel, kMenu)
    , mMenuID(menuID)
{
}

OSLMenu::~OSLMenu() = default;

OSLMenu* OSLMenu::CreateMenuObject(int64_t parentID, int64_t menuID, int kind, OSLModelObject* container,
    AEDesc& token)
{
    return OSLAttachPeer<CSMenu>(new OSLMenu(parentID, menuID, kind, container), token);
}

// Items are counted on the native menu, so their positions run from 1 to this count. A menu no
// longer found counts as empty instead of failing.
int32_t OSLMenu::CountSubModels(DescType desiredClass) const
{
    if (desiredClass != kItem)
        return OSLObject::CountSubModels(desiredClass);
    CMacMenu* menu = OSLMenuUtil::GetMenuFromID(mMenuID);
    return menu ? CocoaMenuNumberOfItems(menu->GetNativeMenu()) : 0;
}

void OSLMenu::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass != kItem && desiredClass != kMenu) {
        OSLObject::GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    CMacMenu* menu = OSLMenuUtil::GetMenuFromID(mMenuID);
    const int index = position - 1;
    if (!menu || index < 0 || index >= CocoaMenuNumberOfItems(menu->GetNativeMenu()))
        ThrowOSErr(errAENoSuchObject);
    // A sub-menu is addressed by the position of the item that holds it, not by its rank among
    // sub-menus. If only items 2 and 5 have sub-menus, position 5 gives the second one and
    // position 1 gives errAENoSuchObject.
    if (desiredClass == kMenu) {
        if (!CocoaMenuHasSubMenu(menu->GetNativeMenu(), index))
            ThrowOSErr(errAENoSuchObject);
        const auto id = int16_t(CocoaMenuGetMenuItemTag(menu->GetNativeMenu(), index));
        CreateMenuObject(mMenuID, id, 1, const_cast<OSLMenu*>(this), token);
        return;
    }
    const CMacMenuBase::MenuItemCmdList& commands = menu->GetCommandList();
    // The command list is read with the native index. An item beyond its end or without a command
    // has no command id to build a node from, so it is reported as missing.
    if (index >= commands.GetCount() || commands.GetAt(index) == kMacNoCommand)
        ThrowOSErr(errAENoSuchObject);
    OSLAttachPeer<CSMenuItem>(
        new OSLMenuItem(mMenuID, commands.GetAt(index), position, const_cast<OSLMenu*>(this)), token);
}

// Takes the first item whose text matches and looks no further; asked for a menu, it fails with
// errAEWrongDataType if that item has no sub-menu. With no match the token is left alone, which
// OSLModelObject::GetModelToken reports as errAENoSuchObject.
void OSLMenu::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    if (desiredClass != kItem && desiredClass != kMenu) {
        OSLObject::GetSubModelByUName(desiredClass, name, token);
        return;
    }
    CMacMenu* menu = OSLMenuUtil::GetMenuFromID(mMenuID);
    if (!menu)
        ThrowOSErr(errAEEventFailed);
    const int count = CocoaMenuNumberOfItems(menu->GetNativeMenu());
    for (int index = 0; index < count; ++index) {
        Vireo::unistring text;
        if (!menu->GetItemText(short(index), text) || Vireo::StringCaseCompare(text.str(), name.str()) != 0)
            continue;
        if (desiredClass == kItem) {
            OSLAttachPeer<CSMenuItem>(
                new OSLMenuItem(mMenuID, menu->GetCommand(index), index + 1, const_cast<OSLMenu*>(this)), token);
            return;
        }
        if (!CocoaMenuHasSubMenu(menu->GetNativeMenu(), index))
            ThrowOSErr(errAEWrongDataType);
        const auto id = int16_t(CocoaMenuGetMenuItemTag(menu->GetNativeMenu(), index));
        CreateMenuObject(mMenuID, id, 1, const_cast<OSLMenu*>(this), token);
        return;
    }
}

void OSLMenu::GetAllSubModels(DescType desiredClass, AEDesc& token) const
{
    if (desiredClass != kItem && desiredClass != kMenu) {
        OSLObject::GetAllSubModels(desiredClass, token);
        return;
    }
    // The last element comes first.
    StAEDescriptor list;
    // The list is built apart and handed over at the end, so an element that cannot be made fails
    // the whole request and leaves the token unchanged. With 3 items the order is 3, 2, 1.
    ThrowIfOSErr(AECreateList(nullptr, 0, false, &list.mDesc));
    for (int32_t position = CountSubModels(desiredClass); position >= 1; --position) {
        StAEDescriptor element;
        GetSubModelByPosition(desiredClass, position, element.mDesc);
        UAEDesc::AddDesc(&list.mDesc, 0, element);
    }
    AEDisposeDesc(&token);
    ThrowIfOSErr(AEDuplicateDesc(&list.mDesc, &token));
}

// Only checks, handing no value back. An event without properties passes, a lone value that is not
// a record must coerce to text, and in a record the known keys are checked by their own types.
void OSLMenu::GetMenuPropertiesFromEvent(const AEDesc& event, bool forItem) const
{
    StAEDescriptor properties;
    properties.GetOptionalParamDesc(event, FourCharCode("prdt"), typeWildCard);
    if (properties.IsNull())
        return;
    if (properties.DescriptorType() != typeAERecord) {
        Vireo::unistring name;
        StAEDescriptor text;
        if (AECoerceDesc(&properties.mDesc, typeUnicodeText, &text.mDesc) != noErr)
            ThrowOSErr(errAETypeError);
        return;
    }
    CheckType(properties, kName, typeUnicodeText);
    CheckType(properties, kID, typeSInt32);
    CheckType(properties, kEnabled, typeBoolean);
    if (forItem)
        CheckType(properties, kChecked, typeBoolean);
}

OSLModelObject* OSLMenu::HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
    const AEDesc& event)
{
    if (elementClass != kItem && elementClass != kMenu)
        return OSLObject::HandleCreateElementEvent(elementClass, position, target, event);
    // Creation ends in an error for both classes, but the check comes first so that a badly typed
    // property is answered with errAETypeError instead of the general failure.
    GetMenuPropertiesFromEvent(event, elementClass == kItem);
    ThrowOSErr(errAEEventFailed);
}

// The id comes from the node and is given even after the menu has gone. For the enabled state and
// the name, a missing menu leaves the result untouched and raises no error.
void OSLMenu::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    switch (property) {
    case kID: {
        const auto id = int16_t(mMenuID);
        ThrowIfOSErr(AECreateDesc(typeSInt16, &id, sizeof id, &result));
        return;
    }
    case kEnabled:
        if (CMacMenu* menu = OSLMenuUtil::GetMenuFromID(mMenuID))
            OSLDBRows::AddBool(result, CocoaMenuAnyItemEnabled(menu->GetNativeMenu()));
        return;
    case kName: {
        Vireo::unistring name;
        if (OSLMenuUtil::GetMenuNameFromID(mMenuID, 0, name))
            OSLDBRows::SetText(result, name);
        return;
    }
    default:
        OSLObject::GetAEProperty(property, requestedType, result);
    }
}

void OSLMenu::SetAEProperty(DescType property, const AEDesc& value, AEDesc& result)
{
    // Comes before the switch, so for this menu every property is refused with the same error,
    // unknown ones included.
    if (mMenuID == kLockedMenu)
        ThrowOSErr(errAEEventFailed);
    switch (property) {
    case kID:
    case kDefaultType:
    case kIndex:
    case kBestType:
        ThrowOSErr(errAENotModifiable);
    case kEnabled: {
        uint8_t flag = 0;
        // The value is read as a boolean but not applied to the menu; setting the name below is
        // likewise accepted without effect.
        UExtractFromAEDesc::TheData(value, typeBoolean, &flag, sizeof flag);
        return;
    }
    case kName:
        return;
    case kAddress:
        ThrowOSErr(errAENotAnElement);
    default:
        OSLObject::SetAEProperty(property, value, result);
    }
}

bool OSLMenu::AEPropertyExists(DescType property) const
{
    switch (property) {
    case kID:
    case kDefaultType:
    case kEnabled:
    case kBestType:
    case kName:
        return true;
    default:
        return OSLObject::AEPropertyExists(property);
    }
}

void OSLMenu::GetImportantAEProperties(AEDesc& record) const
{
    // The order matters: ImportantProperties stops at the first property that cannot be read and
    // leaves out those after it.
    ImportantProperties(*this, { kName, kDefaultType, kBestType, kID, kEnabled }, record);
}

OSLMenuItem::OSLMenuItem(int64_t menuID, int64_t commandID, int32_t position, OSLModelObject* superModel)
    : OSLObject(superModel, kItem)
    , mMenuID(menuID)
    , mCommandID(commandID)
    , mPosition(position)
{
}

OSLMenuItem::~OSLMenuItem() = default;

void OSLMenuItem::GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const
{
    // Unlike OSLMenu, an item needs its menu for every property, even its id, so a vanished menu
    // fails here before the switch.
    CMacMenu* menu = OSLMenuUtil::GetMenuFromID(mMenuID);
    if (!menu || mPosition < 1)
        ThrowOSErr(errAEEventFailed);
    const int index = mPosition - 1;
    switch (property) {
    case kID: {
        // Scripts see the low 16 bits of the command: 70000 (0x11170) is given as 4464 (0x1170).
        const auto id = int16_t(mCommandID & 0xFFFF);
        ThrowIfOSErr(AECreateDesc(typeSInt16, &id, sizeof id, &result));
        return;
    }
    case kDefaultType:
    case kBestType:
        return OSLDBRows::AddCode(result, typeType, typeObjectSpecifier);
    case kEnabled:
        return OSLDBRows::AddBool(result, CocoaMenuIsEnabled(menu->GetNativeMenu(), index));
    case kIndex:
        ThrowIfOSErr(AECreateDesc(typeSInt32, &mPosition, sizeof mPosition, &result));
        return;
    case kAddress:
        ThrowOSErr(errAENotAnElement);
    case kChecked:
        return OSLDBRows::AddBool(result, menu->GetMark(short(index)) != kMarkNone);
    case kName: {
        Vireo::unistring text;
        if (CocoaMenuIsSeparator(menu->GetNativeMenu(), index))
            text = u"-";
        else
            menu->GetItemText(short(index), text);
        OSLDBRows::SetText(result, text);
        return;
    }
    default:
        OSLObject::GetAEProperty(property, requestedType, result);
    }
}

void OSLMenuItem::SetAEProperty(DescType, const AEDesc&, AEDesc&)
{
    ThrowOSErr(errAEEventFailed);
}

void OSLMenuItem::GetImportantAEProperties(AEDesc& record) const
{
    ImportantProperties(*this, { kName, kDefaultType, kBestType, kID, kEnabled, kIndex, kChecked }, record);
}

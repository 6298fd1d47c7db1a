#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>

class CMacListCtrl;
class CUDListData;
class ClientUserDataObject;
class TNUserAccount;
namespace Vireo {
class TNWindowModel;
}

// What the add and manage dialogs of client user data objects need to know
// of the kind of object they show: their texts, the list's columns and
// buttons, how a name is made and kept, and how objects are stored.
class CUDGenDialogExpertBase {
public:
    virtual ~CUDGenDialogExpertBase() = default;

    // Error 1: the user cancelled.
    virtual Vireo::DBError DoAddDialogAsNewObject(Vireo::TNWindowModel& window, TNUserAccount& account,
        ClientUserDataObject& object) = 0;
    virtual Vireo::DBError DoAddDialogAsEditObject(Vireo::TNWindowModel& window, TNUserAccount& account,
        ClientUserDataObject& object) = 0;
    virtual Vireo::unistring GetAddDialogTitle() const = 0;
    virtual Vireo::unistring GetAddDialogPreamble() const = 0;
    // True when the object's find requests were changed and stored.
    virtual bool DoModifyAdvancedOptionsDialog(Vireo::TNWindowModel& window, ClientUserDataObject& object,
        const Vireo::unistring& name) = 0;
    virtual Vireo::unistring GetObjectNameLabel() const = 0;
    virtual int32_t GetObjectNameLenMax() const = 0;
    virtual bool EnableNameEdit(const ClientUserDataObject& object, const Vireo::unistring& name) const = 0;
    virtual bool EnableAdvancedButton(const ClientUserDataObject& object) const = 0;
    // A name made from the object's find requests.
    virtual void UpdateName(Vireo::TNWindowModel& window, ClientUserDataObject& object, Vireo::unistring& name) = 0;
    virtual void MarkObjectNameCustomized(ClientUserDataObject& object, bool customized) = 0;
    virtual bool IsObjectNameCustomized(const ClientUserDataObject& object) const = 0;

    // The manage dialog's bottom buttons, 0 to 3.
    enum CUDManageButtons : int { kButtonA = 0, kButtonB = 1, kButtonC = 2, kButtonD = 3 };
    virtual Vireo::unistring GetManageDialogTitle() const = 0;
    virtual Vireo::unistring GetManageDialogPreamble() const = 0;
    virtual int GetNumberOfItemListHeaders() const = 0;
    virtual Vireo::unistring GetItemListHeaderTitle(int column) const = 0;
    virtual int GetItemListHeaderSize(int column) const = 0;
    // -1: the column does not sort.
    virtual int GetItemListHeaderSortID(int column) const = 0;
    virtual bool ShouldShowManageButton(int button) const = 0;
    virtual Vireo::unistring GetManageButtonTitle(int button) const = 0;
    // True when the button did something.
    virtual bool ManageButtonAction(Vireo::TNWindowModel& window, int button, CMacListCtrl& list) = 0;
    virtual bool EnableManageButton(int button, const CMacListCtrl& list) const = 0;
    // The manage dialog ends: save on OK, not on Cancel.
    virtual void OnManageSaveProperties(bool save) = 0;
    virtual bool AllowsSorting() const = 0;
    virtual bool GetEditButtonPosition(int& button) const = 0;
    virtual bool GetDeleteButtonPosition(int& button) const = 0;
    // Cancel must ask before it drops them.
    virtual bool UserHasMadeChanges() const = 0;
    virtual CUDListData& GetListData() = 0;
};

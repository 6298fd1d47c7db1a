#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"

#include <cstdint>

class ClientUserDataObject;
class TNUserAccount;
namespace Vireo {
class TNWindowModel;
}

// What the add dialog of a client user data object needs to know of the
// kind of object it shows: its texts, how its name is made and kept, and
// how a new or edited object is stored.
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
};

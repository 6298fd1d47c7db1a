#include "browse/SavedFindsDialogExpert.h"

#include "browse/CUDAddObjectDialog.h"
#include "browse/SavedFindObject.h"
#include "browse/SavedFindsManager.h"
#include "framework/XResString.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace {

constexpr int16_t kAddTitle = 2710, kAddPreamble = 2711, kNameLabel = 2712;

SavedFindObject* AsSavedFind(ClientUserDataObject& object) { return dynamic_cast<SavedFindObject*>(&object); }

}

SavedFindsDialogExpert::SavedFindsDialogExpert(Vireo::TNWindowModel& window, SavedFindsManager& manager)
    : m_window(window)
    , m_manager(manager)
    , m_account(window.GetFileUser())
{
}

SavedFindsDialogExpert::~SavedFindsDialogExpert() { m_account.Abort(); }

Vireo::DBError SavedFindsDialogExpert::DoAddDialogAsNewObject(Vireo::TNWindowModel& window, TNUserAccount& account,
    ClientUserDataObject& object)
{
    SavedFindObject* find = AsSavedFind(object);
    if (!find)
        return Vireo::DBError(3);
    if (Vireo::DBError e = account.Open())
        return e;
    Vireo::DBError e = m_manager.StoreNewFind(window, account, *find);
    if (!e)
        e = DoAddDialogAsEditObject(window, account, object);
    if (e) {
        account.Abort();
        return e;
    }
    return account.Commit();
}

Vireo::DBError SavedFindsDialogExpert::DoAddDialogAsEditObject(Vireo::TNWindowModel& window, TNUserAccount& account,
    ClientUserDataObject& object)
{
    SavedFindObject* find = AsSavedFind(object);
    ClientUserDataObject::FindKey key;
    if (!find || !find->GetVRTMKey(key))
        return Vireo::DBError(3);
    if (Vireo::DBError e = account.Open())
        return e;
    if (CUDAddObjectDialog(window, *this, object).DoModal() != 1) {
        account.Abort();
        return Vireo::DBError(1);
    }
    m_changed = true;
    // The stored requests under the name the dialog gave.
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject stored;
    const Vireo::HBAbstractKey user = account.GetCurrentUsernameKey();
    Vireo::DBError e = account.GetSavedFind(user, key, requests, alias, stored);
    if (!e)
        e = account.PutSavedFind(user, requests, alias, key, *find);
    if (e) {
        account.Abort();
        return e;
    }
    return account.Commit();
}

Vireo::unistring SavedFindsDialogExpert::GetAddDialogTitle() const
{
    return XGetResString(SavedFindsManager::kStrings, kAddTitle);
}

Vireo::unistring SavedFindsDialogExpert::GetAddDialogPreamble() const
{
    return XGetResString(SavedFindsManager::kStrings, kAddPreamble);
}

Vireo::unistring SavedFindsDialogExpert::GetObjectNameLabel() const
{
    return XGetResString(SavedFindsManager::kStrings, kNameLabel);
}

void SavedFindsDialogExpert::UpdateName(Vireo::TNWindowModel& window, ClientUserDataObject& object,
    Vireo::unistring& name)
{
    ClientUserDataObject::FindKey key;
    SavedFindObject* find = AsSavedFind(object);
    if (!find || !find->GetVRTMKey(key))
        return;
    Vireo::DBRequestCursor requests;
    uint64_t alias = 0;
    SavedFindObject stored;
    if (m_account.GetSavedFind(m_account.GetCurrentUsernameKey(), key, requests, alias, stored))
        return;
    SavedFindsManager::GenerateNameFor(window.GetFileUser(), alias, &requests, name);
}

void SavedFindsDialogExpert::MarkObjectNameCustomized(ClientUserDataObject& object, bool customized)
{
    if (SavedFindObject* find = AsSavedFind(object))
        find->SetNameIsUserSpecified(&customized);
}

bool SavedFindsDialogExpert::IsObjectNameCustomized(const ClientUserDataObject& object) const
{
    const auto* find = dynamic_cast<const SavedFindObject*>(&object);
    return find && find->GetNameIsUserSpecified();
}

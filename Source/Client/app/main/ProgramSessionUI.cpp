#include "ProgramSessionUI.h"

#include "dialogs/TNError.h"
#include "docwindow/TNDocWindow.h"

void ProgramSessionUI::ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2,
    const Vireo::unistring& p3, const Vireo::unistring& p4)
{
    TNAppSessionUI::ErrorParamText(p1, p2, p3, p4);
    TNError::ErrorParamText(p1, p2, p3, p4);
}

void ProgramSessionUI::ShowError(const Vireo::DBError& error)
{
    TNError::DisplayAlert(TNError(error));
}

int ProgramSessionUI::ConfirmAlert(const Vireo::DBError& error)
{
    return TNError::ConfirmAlert(TNError(error));
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> ProgramSessionUI::CreateDocWindow(const Vireo::TNFileUser& fileUser,
    uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    return Vireo::MakeRefCounted<TNDocWindow>(fileUser, layoutKey, name, frame, flags);
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> ProgramSessionUI::CreateDocWindowLike(
    const Vireo::TNWindowModel& source, uint32_t layoutKey, const Vireo::unistring* name, const Vireo::XRect* frame,
    int flags)
{
    auto* window = dynamic_cast<const TNDocWindow*>(&source);
    if (!window)
        return nullptr;
    return Vireo::MakeRefCounted<TNDocWindow>(*window, layoutKey, name, frame, flags);
}

/*
 * Runs the layout picker as a modal dialog: PickLayout makes a model on its stack, wraps it in a
 * UI backed by a controller and returns the result of DoModal.
 */
#include "LayoutPickerUIWrapperMac.h"

#include "schema/LayoutPickerManager.h"
#include "LayoutPickerModel.h"
#include "schema/TNLayoutPickerControllerMac.h"

std::unique_ptr<LayoutPickerUI> LayoutPickerUI::Create(LayoutPickerModel& model)
{
    return std::make_unique<LayoutPickerUIWrapperMac>(model);
}

LayoutPickerUIWrapperMac::LayoutPickerUIWrapperMac(LayoutPickerModel& model)
    : ModalDialogUIWrapperMac(TNLayoutPickerControllerMac::Class().name().c_str(), "LayoutPicker", false)
{
    if (GetController())
        GetController()->setModel(&model);
}

// The model is still alive here: PickLayout's temporary UI dies at the end of the return
// statement, before the local model does.
LayoutPickerUIWrapperMac::~LayoutPickerUIWrapperMac()
{
    if (auto* controller = NSDynamicCast<TNLayoutPickerControllerMac>(GetController()))
        controller->disconnectFromModel();
}

long LayoutPickerManager::PickLayout(const DSFileUser& file, const Vireo::DBTableProxy* filter, uint32_t& layoutKey)
{
    LayoutPickerModel model(file, filter, layoutKey);
    return LayoutPickerUI::Create(model)->DoModal();
}

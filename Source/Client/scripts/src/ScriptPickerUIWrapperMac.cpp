#include "ScriptPickerUIWrapperMac.h"

#include "scripts/ScriptPickerExtendedModel.h"
#include "scripts/TNScriptPickerExtendedControllerMac.h"

std::unique_ptr<ScriptPickerUI> ScriptPickerUI::Create(DSFileUser& file, Vireo::TNScript::Key& scriptKey)
{
    return std::make_unique<ScriptPickerUIWrapperMac>(std::make_unique<ScriptPickerModel>(file, scriptKey, true));
}

std::unique_ptr<ScriptPickerUI> ScriptPickerUI::Create(DSFileUser& file, Vireo::TNScript::Key& scriptKey,
    uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage)
{
    return std::make_unique<ScriptPickerUIWrapperMac>(
        std::make_unique<ScriptPickerExtendedModel>(file, scriptKey, dataSourceKey, parameterText, allowManage));
}

ScriptPickerUIWrapperMac::ScriptPickerUIWrapperMac(std::unique_ptr<ScriptPickerModel> model)
    : ModalDialogUIWrapperMac(TNScriptPickerControllerMac::Class().name().c_str(), "ScriptPicker", true)
{
    if (GetController())
        GetController()->setModel(model.release());
}

ScriptPickerUIWrapperMac::ScriptPickerUIWrapperMac(std::unique_ptr<ScriptPickerExtendedModel> model)
    : ModalDialogUIWrapperMac(TNScriptPickerExtendedControllerMac::Class().name().c_str(), "ScriptPickerExtended", true)
{
    // The controllers take the model as a ScriptPickerModel.
    if (GetController())
        GetController()->setModel(static_cast<ScriptPickerModel*>(model.release()));
}

ScriptPickerUIWrapperMac::~ScriptPickerUIWrapperMac()
{
    if (auto* controller = NSDynamicCast<TNScriptPickerControllerMac>(GetController()))
        controller->disconnectFromModel();
}

#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <memory>

class DSFileUser;

// The script pickers over their models.
class ScriptPickerUI : public virtual ModalDialogUI {
public:
    ~ScriptPickerUI() override = default;
    static std::unique_ptr<ScriptPickerUI> Create(DSFileUser& file, Vireo::TNScript::Key& scriptKey);
    static std::unique_ptr<ScriptPickerUI> Create(DSFileUser& file, Vireo::TNScript::Key& scriptKey,
        uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage);
};

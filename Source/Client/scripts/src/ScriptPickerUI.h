#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstdint>
#include <memory>

class TNAppFileUser;

// The script pickers over their models.
class ScriptPickerUI : public virtual ModalDialogUI {
public:
    ~ScriptPickerUI() override = default;
    static std::unique_ptr<ScriptPickerUI> Create(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey);
    static std::unique_ptr<ScriptPickerUI> Create(TNAppFileUser& file, Vireo::TNScript::Key& scriptKey,
        uint64_t& dataSourceKey, Vireo::unistring& parameterText, bool allowManage);
};

#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"

#include <cstdint>

class DSFileUser;
class TNDocWindow;

// Runs a script picker modally; true after OK, with the caller's values
// replaced by the choice.
class ScriptPickerManager {
public:
    static bool PickScript(DSFileUser& file, Vireo::TNScript::Key& scriptKey);
    // A script of the file or of one it references (data source 0: the
    // file), with its parameter. The parameter text is written whenever it
    // is checked, so it may change even when the user cancels.
    static bool PickScriptExtended(DSFileUser& file, Vireo::TNScript::Key& scriptKey, uint64_t& dataSourceKey,
        Vireo::unistring& parameterText, bool allowManage);
    // The same for a script named in the file; on OK the name is the
    // chosen script's.
    static bool PickScriptByName(DSFileUser& file, Vireo::unistring& scriptName, Vireo::unistring& parameterText,
        bool allowManage);
    // A button's script in the window's file.
    static bool PickButtonScript(TNDocWindow& window, Vireo::unistring& scriptName, Vireo::unistring& parameterText);
};

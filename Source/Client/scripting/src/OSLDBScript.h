#pragma once

#include "scripting/OSLDBObject.h"

// One script of an open file.
class OSLDBScript : public OSLDBObject {
public:
    OSLDBScript(const Vireo::DBFileUser& file, uint32_t script, OSLModelObject* superModel);
    ~OSLDBScript() override;

    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    bool AEPropertyExists(DescType property) const override;
    // Runs the script in the file's default window.
    virtual void ExecuteScript();

    uint32_t GetScriptKey() const { return mScript; }
    // True, after telling the user (error 9), when the account's privilege
    // set may not run scripts by event.
    static bool RefuseScriptsByEvent(const Vireo::DBFileUser& file);

private:
    uint32_t mScript;
};

#pragma once

#include "scripting/OSLObject.h"

// The root of the scripting tree: the application, the outermost
// container of every specifier.
class OSLDBApplication : public OSLObject {
public:
    OSLDBApplication();
    ~OSLDBApplication() override;

    void SetLaziness(bool) override {}
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;
    void MakeSpecifier(AEDesc& specifier) const override;
    bool AEPropertyExists(DescType property) const override;
};

class OSLApplication : public OSLDBApplication {
public:
    OSLApplication() = default;
};

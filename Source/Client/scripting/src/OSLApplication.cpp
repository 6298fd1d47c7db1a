#include "scripting/OSLApplication.h"

OSLDBApplication::OSLDBApplication()
    : OSLObject(nullptr, FourCharCode("capp"))
{
}

OSLDBApplication::~OSLDBApplication() = default;

void OSLDBApplication::MakeSelfSpecifier(AEDesc&, AEDesc& specifier) const
{
    AEDisposeDesc(&specifier);
}

void OSLDBApplication::MakeSpecifier(AEDesc& specifier) const
{
    AEDisposeDesc(&specifier);
}

bool OSLDBApplication::AEPropertyExists(DescType property) const
{
    switch (property) {
    case FourCharCode("pisf"):
    case FourCharCode("pnam"):
    case FourCharCode("vers"):
        return true;
    default:
        return OSLObject::AEPropertyExists(property);
    }
}

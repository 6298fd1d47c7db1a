#include "scripting/OSLApplication.h"

#include "scripting/AEThrow.h"
#include "scripting/OMApplication.h"
#include "scripting/OSLDocument.h"

namespace {

constexpr DescType kDocument = FourCharCode("docu");
constexpr DescType kDatabase = FourCharCode("cDB ");

bool IsDocumentClass(DescType c)
{
    return c == kDocument || c == kDatabase;
}

}

OSLDBApplication::OSLDBApplication()
    : OSLObject(nullptr, FourCharCode("capp"))
{
}

OSLDBApplication::~OSLDBApplication() = default;

int32_t OSLDBApplication::CountSubModels(DescType desiredClass) const
{
    if (IsDocumentClass(desiredClass))
        return OMApplication::GetNrOpenedDocuments();
    if (desiredClass == FourCharCode("capp"))
        return 1;
    if (desiredClass == FourCharCode("cmen"))
        return 0;
    return OSLObject::CountSubModels(desiredClass);
}

void OSLDBApplication::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (!IsDocumentClass(desiredClass)) {
        OSLObject::GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    Vireo::DBFileUser* file = nullptr;
    if (position < 1 || position > SHRT_MAX || !OMApplication::GetIndexedDocument(short(position), file))
        ThrowOSErr(errAENoSuchObject);
    CreateDocumentObject(*file, token, desiredClass);
}

void OSLDBApplication::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    if (!IsDocumentClass(desiredClass))
        return;
    Vireo::DBFileUser* file = nullptr;
    if (!OMApplication::GetNamedDocument(name, file))
        ThrowOSErr(errAENoSuchObject);
    CreateDocumentObject(*file, token, desiredClass);
}

OSLModelObject* OSLDBApplication::HandleCreateElementEvent(DescType, DescType, OSLModelObject*, const AEDesc&)
{
    ThrowOSErr(errAEEventNotHandled);
}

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

OSLModelObject* OSLDBApplication::CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token,
    DescType classID) const
{
    return OSLDBDocument::Create<OSLDBDocument>(file, const_cast<OSLDBApplication*>(this), classID, token);
}

OSLModelObject* OSLApplication::CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token,
    DescType classID) const
{
    return OSLDBDocument::Create<OSLDocument>(file, const_cast<OSLApplication*>(this), classID, token);
}

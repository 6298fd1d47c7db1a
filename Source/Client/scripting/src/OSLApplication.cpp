/*
 * Resolves the outermost level of a scripting specifier to documents, windows and menus. The base
 * class finds open files; the derived class adds windows and menus and passes requests for rows,
 * cells, tables and the like to a default window or document node. That node is made from the
 * front window on first need and then kept as the default sub-model, so later requests go to the
 * same object. Failed lookups throw errAENoSuchObject, and the code after them relies on
 * ThrowOSErr not returning.
 */
#include "OSLApplication.h"

#include "AEThrow.h"
#include "scripting/OMApplication.h"
#include "OSLDocument.h"
#include "OSLMenu.h"
#include "OSLWindow.h"
#include "scripting/UExtractFromAEDesc.h"
#include "scripting/StAEDescriptor.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace {

constexpr DescType kDocument = FourCharCode("docu");
// The trailing space belongs to the code, which must have four characters.
constexpr DescType kDatabase = FourCharCode("cDB ");

// Both classes name the same open files; the one that was asked for is handed on to the node as
// its classID.
bool IsDocumentClass(DescType c)
{
    return c == kDocument || c == kDatabase;
}

constexpr DescType kWindow = FourCharCode("cwin");
constexpr DescType kMenu = FourCharCode("cmnu");

// Classes the front document window answers for.
bool IsWindowClass(DescType c)
{
    // Codes are case sensitive: "ctbl" is answered by the window, "cTBL" by the file.
    return c == FourCharCode("crow") || c == FourCharCode("ccel") || c == FourCharCode("ccol")
        || c == FourCharCode("cRQT") || c == FourCharCode("ctbl");
}

// Classes the front window's file answers for.
bool IsFileClass(DescType c)
{
    return c == FourCharCode("cSCP") || c == FourCharCode("cTBL");
}

}

// The root has no container, hence the null parent.
OSLDBApplication::OSLDBApplication()
    : OSLObject(nullptr, FourCharCode("capp"))
{
}

OSLDBApplication::~OSLDBApplication() = default;

int32_t OSLDBApplication::CountSubModels(DescType desiredClass) const
{
    if (IsDocumentClass(desiredClass))
        return OMApplication::GetNrOpenedDocuments();
    // The application counts itself as one, while "cmen" is known but has no elements.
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
    // The range is checked before the cast because a short would wrap: position 65537 would become
    // 1 and find the first document.
    if (position < 1 || position > SHRT_MAX || !OMApplication::GetIndexedDocument(short(position), file))
        ThrowOSErr(errAENoSuchObject);
    CreateDocumentObject(*file, token, desiredClass);
}

void OSLDBApplication::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    // Other classes return with the token untouched and without an error, unlike the lookup by
    // position, which asks the base class.
    if (!IsDocumentClass(desiredClass))
        return;
    Vireo::DBFileUser* file = nullptr;
    if (!OMApplication::GetNamedDocument(name, file))
        ThrowOSErr(errAENoSuchObject);
    CreateDocumentObject(*file, token, desiredClass);
}

OSLModelObject* OSLDBApplication::HandleCreateElementEvent(DescType, DescType, OSLModelObject*, const AEDesc&)
{
    // Tells the Apple Event Manager that the event was declined here. Creations that
    // OSLApplication does not route to a window end up at this point.
    ThrowOSErr(errAEEventNotHandled);
}

// The application is specified by a null descriptor, which is what AEDisposeDesc leaves behind.
// The caller must pass an initialised descriptor, since its old contents are released.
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

// Virtual so that the document lookups above serve both classes: OSLApplication changes the type
// of node made without repeating the lookups. The const_cast is needed because a node takes a
// mutable parent.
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

OSLModelObject* OSLApplication::CreateWindowObject(Vireo::TNWindowModel* window, AEDesc& token) const
{
    return OSLWindow::CreateWindowObject(window, const_cast<OSLApplication*>(this), token);
}

OSLModelObject* OSLApplication::GetDefaultWindow() const
{
    return GetDefaultNode(true);
}

OSLModelObject* OSLApplication::GetDefaultDocument() const
{
    return GetDefaultNode(false);
}

// Returns the kept node if there is one, otherwise builds one from the front window. Only one
// default is held, so the first request fixes its kind.
OSLModelObject* OSLApplication::GetDefaultNode(bool window) const
{
    if (OSLModelObject* node = GetDefaultSubModel()) {
        // True only if the kept node is of the wrong kind. After GetDefaultWindow has stored a
        // "cwin" node, a call to GetDefaultDocument throws instead of replacing it.
        if ((node->GetClass() == kWindow) != window)
            ThrowOSErr(errAENoSuchObject);
        return node;
    }
    Vireo::TNWindowModel* front = OMApplication::GetIndexedWindow(1);
    if (!front)
        ThrowOSErr(errAENoSuchObject);
    // The token is only needed to satisfy the create calls; the node itself is what is kept and
    // returned.
    StAEDescriptor token;
    OSLModelObject* node = window ? CreateWindowObject(front, token.mDesc)
                                  : CreateDocumentObject(front->GetFileUser(), token.mDesc, kDocument);
    // Storing the node means a later change of front window does not redirect requests that still
    // use this default.
    const_cast<OSLApplication*>(this)->SetDefaultSubModel(node);
    return node;
}

void OSLApplication::GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
    AEDesc& token) const
{
    // Window classes are tried first, then file classes; what is left is resolved by the
    // application itself.
    if (IsWindowClass(desiredClass))
        return GetDefaultWindow()->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
    if (IsFileClass(desiredClass))
        return GetDefaultDocument()->GetModelTokenSelf(desiredClass, keyForm, keyData, token);
    if (desiredClass == FourCharCode("cmen"))
        ThrowOSErr(errAENoSuchObject);
    OSLDBApplication::GetModelTokenSelf(desiredClass, keyForm, keyData, token);
}

int32_t OSLApplication::CountSubModels(DescType desiredClass) const
{
    // A default object of the other kind answers no count.
    const OSLModelObject* other = GetDefaultSubModel();
    // Checking the kept node first gives 0 where GetDefaultWindow would throw. With no default yet
    // and no front window, the count still throws errAENoSuchObject.
    if (IsWindowClass(desiredClass))
        return other && other->GetClass() != kWindow ? 0 : GetDefaultWindow()->CountSubModels(desiredClass);
    // The same guard for the file's classes, accepting either document class as the kept node.
    if (IsFileClass(desiredClass))
        return other && !IsDocumentClass(other->GetClass()) ? 0 : GetDefaultDocument()->CountSubModels(desiredClass);
    if (desiredClass == kWindow)
        return OMApplication::GetNrOpenedDocumentWindows();
    if (desiredClass == kMenu)
        return OMApplication::GetNrMenus();
    return OSLDBApplication::CountSubModels(desiredClass);
}

void OSLApplication::GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const
{
    if (desiredClass == kMenu) {
        short id = 0;
        if (position < 1 || position > SHRT_MAX || !OMApplication::GetIndexedMenu(short(position), id))
            ThrowOSErr(errAENoSuchObject);
        CreateMenuObject(0, id, 0, token);
        return;
    }
    if (desiredClass != kWindow) {
        OSLDBApplication::GetSubModelByPosition(desiredClass, position, token);
        return;
    }
    // A position outside the range of a short becomes null too, so it shares the error for a
    // missing window.
    Vireo::TNWindowModel* window
        = position >= 1 && position <= SHRT_MAX ? OMApplication::GetIndexedWindow(short(position)) : nullptr;
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    CreateWindowObject(window, token);
}

void OSLApplication::GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const
{
    if (desiredClass == kMenu) {
        short id = 0;
        if (!OMApplication::GetNamedMenu(name, id))
            ThrowOSErr(errAENoSuchObject);
        CreateMenuObject(0, id, 0, token);
        return;
    }
    if (desiredClass != kWindow) {
        OSLDBApplication::GetSubModelByUName(desiredClass, name, token);
        return;
    }
    // The window found by name is used directly and does not become the default sub-model.
    Vireo::TNWindowModel* window = OMApplication::GetNamedWindow(name);
    if (!window)
        ThrowOSErr(errAENoSuchObject);
    CreateWindowObject(window, token);
}

OSLModelObject* OSLApplication::GetModelProperty(DescType property) const
{
    switch (property) {
    // These four properties are read from the default window, so they fail with errAENoSuchObject
    // when no window is in front.
    case FourCharCode("pCCL"):
    case FourCharCode("pCLY"):
    case FourCharCode("pCRW"):
    case FourCharCode("pCTB"): {
        OSLModelObject* window = GetDefaultWindow();
        return window->GetModelProperty(property);
    }
    default:
        return OSLDBApplication::GetModelProperty(property);
    }
}

OSLModelObject* OSLApplication::HandleCreateElementEvent(DescType elementClass, DescType position,
    OSLModelObject* target, const AEDesc& event)
{
    // New rows and "cRQT" elements are made by the default window; other classes go on to the base
    // class, which declines them.
    if (elementClass == FourCharCode("crow") || elementClass == FourCharCode("cRQT"))
        return GetDefaultWindow()->HandleCreateElementEvent(elementClass, position, target, event);
    return OSLDBApplication::HandleCreateElementEvent(elementClass, position, target, event);
}

void OSLApplication::GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const
{
    if (desiredClass != kMenu) {
        OSLDBApplication::GetSubModelByUniqueID(desiredClass, id, token);
        return;
    }
    int32_t menuID = 0;
    // The ID is read as a 32-bit integer, and the size passed must match that type. It is checked
    // against the existing menus before a node is made.
    UExtractFromAEDesc::TheData(id, typeSInt32, &menuID, sizeof menuID);
    if (!OSLMenuUtil::GetMenuFromID(menuID))
        ThrowOSErr(errAENoSuchObject);
    CreateMenuObject(0, menuID, 0, token);
}

OSLModelObject* OSLApplication::CreateMenuObject(int64_t parentID, int64_t menuID, int kind, AEDesc& token) const
{
    // Each menu lookup above ends here with 0 for both parentID and kind, and the application
    // becomes the node's parent.
    return OSLMenu::CreateMenuObject(parentID, menuID, kind, const_cast<OSLApplication*>(this), token);
}

/*
 * Connects the Apple Event Object Support Library to the tree of model nodes that scripts address.
 * AEResolve walks a specifier and calls the static callbacks at the end, which run through Guarded
 * into the director's methods; those take the node out of a token and let it find, count or
 * compare. The event helpers for counting, creating and testing existence resolve their parameters
 * first and then work on the resulting nodes. A token is either one node or a list of tokens, so
 * most operations have a branch for each. ConfigureOSL has to run before anything is resolved,
 * because it installs the callbacks.
 */
#include "scripting/OSLDirector.h"

#include "dialogs/TNError.h"
#include "scripting/AE.h"
#include "AEThrow.h"
#include "scripting/CSModelDirector.h"
#include "CSModelDirectorData.h"
#include "scripting/OSLObject.h"
#include "scripting/StAEDescriptor.h"
#include "scripting/UAEDesc.h"
#include "scripting/UAppleEventsMgr.h"
#include "scripting/UExtractFromAEDesc.h"

Vireo::DBSession* OSLDirector::sCurSession = nullptr;

namespace {

constexpr DescType kClassRecord = FourCharCode("crow");
constexpr DescType kClassTableRecord = FourCharCode("reco");
constexpr DescType kClassAnyObject = FourCharCode("cobj");
constexpr DescType kPositionBeginning = FourCharCode("bgng");
constexpr DescType kPositionEnd = FourCharCode("end ");

DescType RecordClass(DescType c)
{
    // Both codes address the same records. Mapping 'reco' to 'crow' on entry means the nodes have
    // to know only one of them; other classes pass unchanged.
    return c == kClassTableRecord ? kClassRecord : c;
}

// Runs a director operation for a callback: no exception crosses into the
// platform.
template <typename F>
OSErr Guarded(OSErr otherwise, F&& body)
{
    // Errors thrown as OSErr keep their own code and a TNError is translated. Anything else
    // becomes the code chosen by the caller: errAENoSuchObject for the accessors,
    // errAEEventNotHandled for the other callbacks.
    try {
        body(*OSLDirector::GetDirector());
        return noErr;
    } catch (OSErr e) {
        return e;
    } catch (const TNError& e) {
        return AE_TNToAEErr(e);
    } catch (...) {
        return otherwise;
    }
}

DescType ReadClassParam(const AppleEvent& event)
{
    // The class is required: when 'kocl' is absent or can't be read as a type, the event fails
    // with errAETypeError instead of going on with class 0.
    DescType classID = 0;
    if (AEGetParamPtr(&event, FourCharCode("kocl"), typeType, nullptr, &classID, sizeof classID, nullptr) != noErr)
        ThrowOSErr(errAETypeError);
    return RecordClass(classID);
}

void ResolveDirect(const AppleEvent& event, StAEDescriptor& token)
{
    // A null direct object leaves the token as the caller passed it. The callers start with an
    // empty token, so they can tell this case from a resolved object.
    StAEDescriptor direct;
    direct.GetParamDesc(event, keyDirectObject, typeWildCard);
    if (!direct.IsNull())
        ThrowIfOSErr(OSLDirector::Resolve(direct, token.mDesc));
}

}

OSLModelDirector::~OSLModelDirector() = default;

void OSLModelDirector::AccessModelObject(DescType desiredClass, const AEDesc& container, DescType,
    DescType keyForm, const AEDesc& keyData, AEDesc& token, void*)
{
    // Cleared before the try block, so that the handler below disposes only what this call has put
    // there and never a leftover value of the caller.
    token = {};
    try {
        OSLModelObject* node = OSLModelObject::GetModelFromToken(container);
        if (!node)
            ThrowOSErr(errAENoSuchObject);
        node->GetModelToken(desiredClass, keyForm, keyData, token);
    } catch (...) {
        // A half-built token must not reach the library along with an error. The exception goes on
        // to Guarded, which turns it into a result code.
        DisposeToken(token);
        throw;
    }
}

// Applies one step of a specifier to a container that is already a list. An absolute position
// picks from the list itself; other key forms, and position -1, are asked of each item in turn.
void OSLModelDirector::AccessModelObjectList(DescType desiredClass, const AEDesc& container, DescType,
    DescType keyForm, const AEDesc& keyData, AEDesc& token, void*)
{
    token = {};
    try {
        long count = 0;
        ThrowIfOSErr(AECountItems(&container, &count));
        if (keyForm == formAbsolutePosition) {
            const int position = UAppleEventsMgr::GetAbsolutePositionIndex(keyData, int(count));
            // Positions count from 1. With three items, position 2 yields the second one, while 5
            // passes the next test too and returns with the token still null and no error.
            if (position >= 1 && position <= count) {
                AEDesc item;
                ThrowIfOSErr(AEGetNthDesc(&container, position, typeWildCard, nullptr, &item));
                const OSLModelObject* node = OSLModelObject::GetModelFromToken(item);
                // The picked item has to be of the wanted class unless 'cobj' was asked for. On a
                // mismatch the token stays null.
                if (node && (desiredClass == kClassAnyObject || desiredClass == node->GetClass()))
                    OSLModelObject::PutInToken(node, token);
                return;
            }
            if (position != -1)
                return;
        }
        // The result gets one entry per source item, in the same order, since index 0 appends. A
        // single item that can't be resolved fails the whole list, and the entries gathered so far
        // are disposed of.
        ThrowIfOSErr(AECreateList(nullptr, 0, false, &token));
        for (long i = 1; i <= count; ++i) {
            AEDesc item;
            ThrowIfOSErr(AEGetNthDesc(&container, i, typeWildCard, nullptr, &item));
            const OSLModelObject* node = OSLModelObject::GetModelFromToken(item);
            if (!node)
                ThrowOSErr(errAENoSuchObject);
            AEDesc element;
            node->GetModelToken(desiredClass, keyForm, keyData, element);
            ThrowIfOSErr(AEPutDesc(&token, 0, &element));
        }
    } catch (...) {
        DisposeToken(token);
        throw;
    }
}

void OSLModelDirector::CountObjects(DescType desiredClass, DescType, const AEDesc& container, long& count)
{
    const OSLModelObject* node = OSLModelObject::GetModelFromToken(container);
    if (!node)
        ThrowOSErr(errAENoSuchObject);
    count = node->CountSubModels(desiredClass);
}

void OSLModelDirector::DisposeToken(AEDesc& token)
{
    AEDisposeDesc(&token);
}

OSErr OSLModelDirector::Resolve(const AEDesc& specifier, AEDesc& token)
{
    const OSLDirector* director = OSLDirector::GetDirector();
    // The minimum flags serve as a fallback for as long as there is no director to ask.
    const int16_t flags = director ? director->GetResolutionFlags() : kAEIDoMinimum;
    DescType selection = 0;
    if (specifier.descriptorType == typeType && AEGetDescDataSize(&specifier) == sizeof selection) {
        AEGetDescData(&specifier, &selection, sizeof selection);
        // A bare type descriptor holding 'sele' is not an object specifier, so AEResolve could not
        // walk it. It is first rebuilt as the property 'sele' of the default container and then
        // resolved like any other property.
        if (selection == FourCharCode("sele")) {
            AEDesc application, key, property;
            if (OSErr e = AECreateDesc(typeType, &selection, sizeof selection, &key))
                return e;
            if (OSErr e = CreateObjSpecifier(typeProperty, &application, formPropertyID, &key, false, &property))
                return e;
            return AEResolve(&property, flags, &token);
        }
    }
    return AEResolve(&specifier, flags, &token);
}

OSLDirector::~OSLDirector() = default;

OSLDirector* OSLDirector::GetDirector()
{
    return CSModelDirector::sharedModelDirector()->directorData()->oslDirector();
}

void OSLDirector::ConfigureOSL()
{
    UAppleEventsMgr::Initialize();
    ThrowIfOSErr(AEObjectInit());
    // The library prefers an exact container type to the wildcard, so lists reach the second
    // accessor and every other container the first. The false argument puts both into the
    // application's own table, not the system's.
    ThrowIfOSErr(AEInstallObjectAccessor(typeWildCard, typeWildCard, ModelObjectAccessor, nullptr, false));
    ThrowIfOSErr(AEInstallObjectAccessor(typeWildCard, typeAEList, ModelObjectListAccessor, nullptr, false));
    // Only comparing, counting and disposing are supplied. The null entries are the three marking
    // callbacks and the error descriptor callback, so found sets are passed around as lists of
    // tokens, not as marks.
    ThrowIfOSErr(AESetObjectCallbacks(OSLCompareObjects, OSLCountObjects, OSLDisposeToken, nullptr, nullptr, nullptr,
        nullptr));
    // Tells AEResolve that the accessors accept whose clauses as a key form. It is set last, so a
    // failed installation above leaves the flags as they were.
    mResolutionFlags = kAEIDoWhose;
}

// A single specifier goes straight to the base class. A list is resolved item by item through this
// same method, so an item may be a list again, and the tokens are gathered in the order of the
// specifiers.
OSErr OSLDirector::Resolve(const AEDesc& specifierOrList, AEDesc& token)
{
    if (specifierOrList.descriptorType != typeAEList)
        return OSLModelDirector::Resolve(specifierOrList, token);
    long count = 0;
    AECountItems(&specifierOrList, &count);
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        if (AEGetNthDesc(&specifierOrList, i, typeWildCard, nullptr, &item) != noErr)
            break;
        AEDesc itemToken;
        Resolve(item, itemToken);
        try {
            UAEDesc::AddDesc(&token, 0, itemToken);
        } catch (OSErr e) {
            // This method reports by result code, so an OSErr thrown while adding is turned back
            // into a return value.
            return e;
        }
    }
    return noErr;
}

void OSLDirector::CompareObjects(DescType op, const AEDesc& object, const AEDesc& objectOrDescriptor, bool& result)
{
    // "List contains x" is answered as "x equals one of the items". The sides swap in the
    // recursive call, so x has to yield a model node there. The loop stops at the first match, and
    // an empty list gives false.
    if (op == kAEOpContains && object.descriptorType == typeAEList) {
        result = false;
        long count = 0;
        AECountItems(&object, &count);
        for (long i = 1; i <= count && !result; ++i) {
            AEDesc item;
            if (AEGetNthDesc(&object, i, typeWildCard, nullptr, &item) != noErr)
                break;
            CompareObjects(kAEOpEquals, objectOrDescriptor, item, result);
        }
        return;
    }
    const OSLModelObject* node = OSLModelObject::GetModelFromToken(object);
    if (!node)
        ThrowOSErr(errAENoSuchObject);
    if (objectOrDescriptor.descriptorType == typeModelToken)
        result = node->CompareToModel(op, OSLModelObject::GetModelFromToken(objectOrDescriptor));
    else
        result = node->CompareToDescriptor(op, objectOrDescriptor);
}

// Offers a list of sibling tokens to their common parent, which may merge them into fewer tokens.
// Parent and class are taken from the first item alone. Lists of one item, nested lists and
// parents that are not an OSLObject are left unchanged.
void OSLDirector::CombineListAsOneItem(AEDesc& tokenList)
{
    long count = 0;
    if (AECountItems(&tokenList, &count) != noErr || count <= 1)
        return;
    AEDesc first;
    ThrowIfOSErr(AEGetNthDesc(&tokenList, 1, typeWildCard, nullptr, &first));
    if (first.descriptorType == typeAEList)
        return;
    const OSLModelObject* node = OSLModelObject::GetModelFromToken(first);
    if (!node)
        return;
    if (auto* container = dynamic_cast<const OSLObject*>(node->GetSuperModel()))
        container->CombineSubItemsIntoOne(tokenList, int(count), node->GetClass());
}

int32_t OSLDirector::CountElementsForAppleEvent(const AppleEvent& event)
{
    StAEDescriptor token;
    ResolveDirect(event, token);
    const DescType classID = ReadClassParam(event);
    // One node counts its own elements. For a list the counts are added up, so two tables with 3
    // and 4 records give 7; only 'cobj' counts the entries of the list itself.
    if (token.DescriptorType() != typeAEList) {
        const OSLModelObject* node = OSLModelObject::GetModelFromToken(token);
        if (!node)
            ThrowOSErr(errAEEventNotHandled);
        return node->CountSubModels(classID);
    }
    long count = 0;
    ThrowIfOSErr(AECountItems(&token.mDesc, &count));
    if (classID == kClassAnyObject)
        return int32_t(count);
    int32_t sum = 0;
    for (long i = 1; i <= count; ++i) {
        AEDesc item;
        ThrowIfOSErr(AEGetNthDesc(&token.mDesc, i, typeWildCard, nullptr, &item));
        const OSLModelObject* node = OSLModelObject::GetModelFromToken(item);
        if (!node)
            ThrowOSErr(errAEEventNotHandled);
        sum += node->CountSubModels(classID);
    }
    return sum;
}

// Works out position, target and container from the optional 'insh' parameter, then lets the
// container create the element. The target is the node the position refers to and may stay null;
// the container then falls back to the default model.
OSLModelObject* OSLDirector::CreateElementForAppleEvent(const AppleEvent& event)
{
    const DescType classID = ReadClassParam(event);
    StAEDescriptor location;
    location.GetOptionalParamDesc(event, FourCharCode("insh"), typeWildCard);
    DescType position = typeNull;
    OSLModelObject* target = nullptr;
    OSLModelObject* container = nullptr;
    // Reads position through the capture, so each case has to set it before calling. A null
    // specifier means the default model.
    auto placeAt = [&](const AEDesc* specifier) {
        OSLModelObject* node = OSLModelObject::GetDefaultModel();
        StAEDescriptor resolved;
        if (specifier) {
            ThrowIfOSErr(OSLDirector::Resolve(*specifier, resolved.mDesc));
            node = OSLModelObject::GetModelFromToken(resolved);
        }
        if (!node)
            return;
        target = node->GetInsertionTarget(position);
        if (target)
            container = target->GetInsertionContainer(position);
    };
    switch (location.DescriptorType()) {
    case typeInsertionLoc: {
        if (AEGetKeyPtr(&location.mDesc, keyAEPosition, typeEnumerated, nullptr, &position, sizeof position, nullptr)
            != noErr)
            ThrowOSErr(errAETypeError);
        StAEDescriptor object(location, keyAEObject, typeWildCard);
        placeAt(object.IsNull() ? nullptr : &object.mDesc);
        break;
    }
    case typeNull:
        // Without a location the new element goes to the beginning of the default model, with no
        // target.
        position = kPositionBeginning;
        break;
    case typeObjectSpecifier:
        // A plain object given as the location, without a position, means the end of that object.
        position = kPositionEnd;
        placeAt(&location.mDesc);
        break;
    default:
        position = typeNull;
    }
    if (!container)
        container = OSLModelObject::GetDefaultModel();
    if (!container)
        ThrowOSErr(memFullErr);
    return container->HandleCreateElementEventAll(classID, position, target, event);
}

// A missing object is the answer false here, not a failure, so errAENoSuchObject is taken out
// before other errors are thrown. A list token exists only if it has at least one item.
bool OSLDirector::ObjectsExistForAppleEvent(const AppleEvent& event)
{
    StAEDescriptor direct;
    direct.GetParamDesc(event, keyDirectObject, typeWildCard);
    StAEDescriptor token;
    if (!direct.IsNull()) {
        const OSErr e = Resolve(direct, token.mDesc);
        if (e == errAENoSuchObject)
            return false;
        ThrowIfOSErr(e);
    }
    if (token.DescriptorType() != typeAEList)
        return true;
    long count = 0;
    ThrowIfOSErr(AECountItems(&token.mDesc, &count));
    return count > 0;
}

OSErr OSLDirector::ModelObjectAccessor(DescType desiredClass, const AEDesc* container, DescType containerClass,
    DescType keyForm, const AEDesc* keyData, AEDesc* token, void* refcon)
{
    return Guarded(errAENoSuchObject, [&](OSLDirector& d) {
        d.AccessModelObject(RecordClass(desiredClass), *container, containerClass, keyForm, *keyData, *token, refcon);
    });
}

OSErr OSLDirector::ModelObjectListAccessor(DescType desiredClass, const AEDesc* container, DescType containerClass,
    DescType keyForm, const AEDesc* keyData, AEDesc* token, void* refcon)
{
    return Guarded(errAENoSuchObject, [&](OSLDirector& d) {
        d.AccessModelObjectList(desiredClass, *container, containerClass, keyForm, *keyData, *token, refcon);
    });
}

OSErr OSLDirector::OSLCompareObjects(DescType op, const AEDesc* object, const AEDesc* objectOrDescriptor,
    bool* result)
{
    return Guarded(errAEEventNotHandled, [&](OSLDirector& d) { d.CompareObjects(op, *object, *objectOrDescriptor, *result); });
}

OSErr OSLDirector::OSLCountObjects(DescType desiredClass, DescType containerClass, const AEDesc* container,
    long* count)
{
    return Guarded(errAEEventNotHandled,
        [&](OSLDirector& d) { d.CountObjects(RecordClass(desiredClass), containerClass, *container, *count); });
}

OSErr OSLDirector::OSLDisposeToken(AEDesc* token)
{
    return Guarded(errAEEventNotHandled, [&](OSLDirector& d) { d.DisposeToken(*token); });
}

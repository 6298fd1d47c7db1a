#include "Carbon/AEObjects.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Accessor {
    OSLAccessorProcPtr proc = nullptr;
    void* refcon = nullptr;
};

struct ObjectSupport {
    std::mutex lock;
    std::map<std::pair<DescType, DescType>, Accessor> accessors;
    OSLCompareProcPtr compare = nullptr;
    OSLCountProcPtr count = nullptr;
    OSLDisposeTokenProcPtr dispose = nullptr;
};

ObjectSupport& Support()
{
    static ObjectSupport support;
    return support;
}

bool FindAccessor(DescType desiredClass, DescType containerType, Accessor& found)
{
    ObjectSupport& s = Support();
    std::lock_guard<std::mutex> hold(s.lock);
    for (auto key : { std::pair { desiredClass, containerType }, std::pair { desiredClass, typeWildCard },
             std::pair { typeWildCard, containerType }, std::pair { typeWildCard, typeWildCard } }) {
        auto at = s.accessors.find(key);
        if (at != s.accessors.end()) {
            found = at->second;
            return true;
        }
    }
    return false;
}

void DisposeToken(AEDesc& token)
{
    OSLDisposeTokenProcPtr dispose = nullptr;
    {
        ObjectSupport& s = Support();
        std::lock_guard<std::mutex> hold(s.lock);
        dispose = s.dispose;
    }
    if (dispose)
        dispose(&token);
    else
        AEDisposeDesc(&token);
}

OSErr ReadCode(const AEDesc& record, AEKeyword key, DescType& code)
{
    DescType actual = 0;
    size_t size = 0;
    code = 0;
    if (OSErr e = AEGetKeyPtr(&record, key, typeType, &actual, &code, sizeof code, &size))
        return e;
    return size == sizeof code ? noErr : errAEWrongDataType;
}

// Resolves one specifier; the container's class comes back for the next step.
OSErr ResolveSpecifier(const AEDesc& specifier, int16_t flags, AEDesc& token, DescType& tokenClass, int depth)
{
    constexpr int kMaxDepth = 256;
    if (specifier.descriptorType != typeObjectSpecifier || !AECheckIsRecord(&specifier))
        return errAENotAnObjSpec;
    if (depth > kMaxDepth)
        return errAENoSuchObject;
    DescType desiredClass = 0, keyForm = 0;
    if (ReadCode(specifier, keyAEDesiredClass, desiredClass) || ReadCode(specifier, keyAEKeyForm, keyForm))
        return errAENotAnObjSpec;
    AEDesc from, keyData;
    if (AEGetKeyDesc(&specifier, keyAEContainer, typeWildCard, &from)
        || AEGetKeyDesc(&specifier, keyAEKeyData, typeWildCard, &keyData))
        return errAENotAnObjSpec;

    AEDesc container;
    DescType containerClass = typeNull;
    if (from.descriptorType == typeObjectSpecifier) {
        if (OSErr e = ResolveSpecifier(from, flags, container, containerClass, depth + 1))
            return e;
    } else {
        container = from;
        containerClass = from.descriptorType;
    }

    if (keyForm == formTest) {
        if (!(flags & kAEIDoWhose)) {
            DisposeToken(container);
            return errAEEventNotHandled;
        }
        keyForm = formWhose;
    }
    Accessor accessor;
    if (!FindAccessor(desiredClass, container.descriptorType, accessor)) {
        DisposeToken(container);
        return errAENoSuchObject;
    }
    AEDesc result;
    OSErr e = accessor.proc(desiredClass, &container, containerClass, keyForm, &keyData, &result, accessor.refcon);
    if (container.descriptorType != typeNull)
        DisposeToken(container);
    if (e)
        return e;
    token = std::move(result);
    tokenClass = desiredClass;
    return noErr;
}

}

OSErr AEObjectInit()
{
    return noErr;
}

OSErr AEInstallObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorProcPtr accessor,
    void* refcon, bool isSysHandler)
{
    (void)isSysHandler;
    if (!accessor)
        return paramErr;
    ObjectSupport& s = Support();
    std::lock_guard<std::mutex> hold(s.lock);
    s.accessors[{ desiredClass, containerType }] = { accessor, refcon };
    return noErr;
}

OSErr AERemoveObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorProcPtr accessor,
    bool isSysHandler)
{
    (void)isSysHandler;
    ObjectSupport& s = Support();
    std::lock_guard<std::mutex> hold(s.lock);
    auto at = s.accessors.find({ desiredClass, containerType });
    if (at == s.accessors.end() || at->second.proc != accessor)
        return errAEEventNotHandled;
    s.accessors.erase(at);
    return noErr;
}

OSErr AESetObjectCallbacks(OSLCompareProcPtr compare, OSLCountProcPtr count, OSLDisposeTokenProcPtr disposeToken,
    void* getMarkToken, void* mark, void* adjustMarks, void* getErrorDesc)
{
    (void)getMarkToken, (void)mark, (void)adjustMarks, (void)getErrorDesc;
    ObjectSupport& s = Support();
    std::lock_guard<std::mutex> hold(s.lock);
    s.compare = compare;
    s.count = count;
    s.dispose = disposeToken;
    return noErr;
}

OSErr AEResolve(const AEDesc* objectSpecifier, int16_t callbackFlags, AEDesc* token)
{
    if (!objectSpecifier || !token)
        return paramErr;
    DescType tokenClass = 0;
    AEDesc result;
    if (OSErr e = ResolveSpecifier(*objectSpecifier, callbackFlags, result, tokenClass, 0))
        return e;
    *token = std::move(result);
    return noErr;
}

OSErr CreateObjSpecifier(DescType desiredClass, AEDesc* container, DescType keyForm, AEDesc* keyData,
    bool disposeInputs, AEDesc* result)
{
    if (!container || !keyData || !result)
        return paramErr;
    AEDesc spec;
    AECreateList(nullptr, 0, true, &spec);
    spec.descriptorType = typeObjectSpecifier;
    OSErr e = AEPutKeyPtr(&spec, keyAEDesiredClass, typeType, &desiredClass, sizeof desiredClass);
    if (!e)
        e = AEPutKeyDesc(&spec, keyAEContainer, container);
    if (!e)
        e = AEPutKeyPtr(&spec, keyAEKeyForm, typeEnumerated, &keyForm, sizeof keyForm);
    if (!e)
        e = AEPutKeyDesc(&spec, keyAEKeyData, keyData);
    if (disposeInputs) {
        AEDisposeDesc(container);
        AEDisposeDesc(keyData);
    }
    if (e)
        return e;
    *result = std::move(spec);
    return noErr;
}

OSErr CreateOffsetDescriptor(long offset, AEDesc* result)
{
    const int32_t value = int32_t(offset);
    return AECreateDesc(typeSInt32, &value, sizeof value, result);
}

namespace {

OSErr MakeRecord(DescType type, std::initializer_list<std::pair<AEKeyword, const AEDesc*>> items, AEDesc* result)
{
    if (!result)
        return paramErr;
    AEDesc record;
    AECreateList(nullptr, 0, true, &record);
    record.descriptorType = type;
    for (const auto& [key, desc] : items) {
        if (!desc)
            return paramErr;
        if (OSErr e = AEPutKeyDesc(&record, key, desc))
            return e;
    }
    *result = std::move(record);
    return noErr;
}

}

OSErr CreateCompDescriptor(DescType comparisonOperator, AEDesc* operand1, AEDesc* operand2, bool disposeInputs,
    AEDesc* result)
{
    AEDesc op;
    AECreateDesc(typeEnumerated, &comparisonOperator, sizeof comparisonOperator, &op);
    OSErr e = MakeRecord(typeCompDescriptor, { { keyAECompOperator, &op }, { keyAEObject1, operand1 },
                                                 { keyAEObject2, operand2 } }, result);
    if (disposeInputs) {
        AEDisposeDesc(operand1);
        AEDisposeDesc(operand2);
    }
    return e;
}

OSErr CreateLogicalDescriptor(AEDescList* terms, DescType logicalOperator, bool disposeInputs, AEDesc* result)
{
    AEDesc op;
    AECreateDesc(typeEnumerated, &logicalOperator, sizeof logicalOperator, &op);
    OSErr e = MakeRecord(typeLogicalDescriptor, { { keyAELogicalOperator, &op }, { keyAELogicalTerms, terms } },
        result);
    if (disposeInputs)
        AEDisposeDesc(terms);
    return e;
}

OSErr CreateRangeDescriptor(AEDesc* start, AEDesc* stop, bool disposeInputs, AEDesc* result)
{
    OSErr e = MakeRecord(typeRangeDescriptor, { { keyAERangeStart, start }, { keyAERangeStop, stop } }, result);
    if (disposeInputs) {
        AEDisposeDesc(start);
        AEDisposeDesc(stop);
    }
    return e;
}

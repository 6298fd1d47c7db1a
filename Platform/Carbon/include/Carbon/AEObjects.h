#pragma once

#include "Carbon/AppleEvents.h"

// Object specifiers and their resolution: a specifier is a record of type
// "obj " holding the desired class ("want"), the container ("from": another
// specifier, a token-like value or "null" for the application), the key
// form ("form") and the key data ("seld"). AEResolve walks it from the
// outermost container in and asks the installed accessors for each step.

constexpr AEKeyword keyAEDesiredClass = FourCharCode("want");
constexpr AEKeyword keyAEContainer = FourCharCode("from");
constexpr AEKeyword keyAEKeyForm = FourCharCode("form");
constexpr AEKeyword keyAEKeyData = FourCharCode("seld");
constexpr AEKeyword keyAERangeStart = FourCharCode("star");
constexpr AEKeyword keyAERangeStop = FourCharCode("stop");
constexpr AEKeyword keyAECompOperator = FourCharCode("relo");
constexpr AEKeyword keyAEObject1 = FourCharCode("obj1");
constexpr AEKeyword keyAEObject2 = FourCharCode("obj2");
constexpr AEKeyword keyAELogicalOperator = FourCharCode("logc");
constexpr AEKeyword keyAELogicalTerms = FourCharCode("term");
constexpr AEKeyword keyAEObject = FourCharCode("kobj");
constexpr AEKeyword keyAEPosition = FourCharCode("kpos");

constexpr DescType formAbsolutePosition = FourCharCode("indx");
constexpr DescType formRelativePosition = FourCharCode("rele");
constexpr DescType formTest = FourCharCode("test");
constexpr DescType formRange = FourCharCode("rang");
constexpr DescType formPropertyID = FourCharCode("prop");
constexpr DescType formName = FourCharCode("name");
constexpr DescType formUniqueID = FourCharCode("ID  ");
constexpr DescType formWhose = FourCharCode("whos");

constexpr DescType typeWhoseDescriptor = FourCharCode("whos");

// Callback flags of AEResolve.
constexpr int16_t kAEIDoMinimum = 0;
constexpr int16_t kAEIDoWhose = 1;

using OSLAccessorProcPtr = OSErr (*)(DescType desiredClass, const AEDesc* container, DescType containerClass,
    DescType keyForm, const AEDesc* keyData, AEDesc* token, void* refcon);
using OSLCompareProcPtr = OSErr (*)(DescType comparisonOperator, const AEDesc* object,
    const AEDesc* objectOrDescriptor, bool* result);
using OSLCountProcPtr = OSErr (*)(DescType desiredClass, DescType containerClass, const AEDesc* container,
    long* count);
using OSLDisposeTokenProcPtr = OSErr (*)(AEDesc* token);

OSErr AEObjectInit();
// Accessors are found by desired class and container token type, the wild
// card "****" standing for any; an exact match wins over a wild one.
OSErr AEInstallObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorProcPtr accessor,
    void* refcon, bool isSysHandler);
OSErr AERemoveObjectAccessor(DescType desiredClass, DescType containerType, OSLAccessorProcPtr accessor,
    bool isSysHandler);
OSErr AESetObjectCallbacks(OSLCompareProcPtr compare, OSLCountProcPtr count, OSLDisposeTokenProcPtr disposeToken,
    void* getMarkToken, void* mark, void* adjustMarks, void* getErrorDesc);

// Resolves the specifier into a token: errAENotAnObjSpec when it is not
// one, errAENoSuchObject when no accessor takes a step, else the first
// accessor's error. A test ("test") goes to the accessor as the key form
// "whos" when the flags hold kAEIDoWhose; otherwise it is not handled.
OSErr AEResolve(const AEDesc* objectSpecifier, int16_t callbackFlags, AEDesc* token);

OSErr CreateObjSpecifier(DescType desiredClass, AEDesc* container, DescType keyForm, AEDesc* keyData,
    bool disposeInputs, AEDesc* result);
OSErr CreateOffsetDescriptor(long offset, AEDesc* result);
OSErr CreateCompDescriptor(DescType comparisonOperator, AEDesc* operand1, AEDesc* operand2, bool disposeInputs,
    AEDesc* result);
OSErr CreateLogicalDescriptor(AEDescList* terms, DescType logicalOperator, bool disposeInputs, AEDesc* result);
OSErr CreateRangeDescriptor(AEDesc* start, AEDesc* stop, bool disposeInputs, AEDesc* result);

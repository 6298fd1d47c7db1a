/*
 * Bridges the Apple event object manager and the tree of model nodes. Static functions with the
 * manager's callback signatures stand beside virtual methods that do the same jobs on references,
 * and the resolved object travels between them as a token descriptor. The base class leaves
 * comparing and list combining pure virtual, and the derived class supplies both. The session that
 * events work on is one static pointer shared by the whole program, so it has to be set before
 * code that reads it runs.
 */
#pragma once

#include "Carbon/AEObjects.h"

namespace Vireo {
class DBSession;
}
class OSLModelObject;

// Connects object resolution to the tree of scripting nodes: installs the
// accessors and callbacks, turns specifiers into model tokens and counts,
// compares and creates objects over them.
class OSLModelDirector {
public:
    OSLModelDirector() = default;
    virtual ~OSLModelDirector();
    OSLModelDirector(const OSLModelDirector&) = delete;
    OSLModelDirector& operator=(const OSLModelDirector&) = delete;

    virtual void AccessModelObject(DescType desiredClass, const AEDesc& container, DescType containerClass,
        DescType keyForm, const AEDesc& keyData, AEDesc& token, void* refcon);
    virtual void AccessModelObjectList(DescType desiredClass, const AEDesc& container, DescType containerClass,
        DescType keyForm, const AEDesc& keyData, AEDesc& token, void* refcon);
    virtual void CompareObjects(DescType comparisonOperator, const AEDesc& object, const AEDesc& objectOrDescriptor,
        bool& result) = 0;
    virtual void CountObjects(DescType desiredClass, DescType containerClass, const AEDesc& container, long& count);
    virtual void DisposeToken(AEDesc& token);
    virtual void CombineListAsOneItem(AEDesc& tokenList) = 0;

    // The manager's result; the bare "sele" type stands for the
    // application's selection property.
    static OSErr Resolve(const AEDesc& specifier, AEDesc& token);

    int16_t GetResolutionFlags() const { return mResolutionFlags; }
    int32_t GetCombinationMode() const { return mCombinationMode; }
    void SetCombinationMode(int32_t mode) { mCombinationMode = mode; }

protected:
    // Promises the manager no optional abilities, so it does not expect this side to handle whose
    // tests or marking.
    int16_t mResolutionFlags = kAEIDoMinimum;
    int32_t mCombinationMode = 0;
};

// Its static Resolve hides the base one of the same signature: the class named in the call decides
// whether a list is accepted, not the object's type.
class OSLDirector : public OSLModelDirector {
public:
    OSLDirector() = default;
    ~OSLDirector() override;

    void CompareObjects(DescType comparisonOperator, const AEDesc& object, const AEDesc& objectOrDescriptor,
        bool& result) override;
    void CombineListAsOneItem(AEDesc& tokenList) override;

    static OSLDirector* GetDirector();
    static Vireo::DBSession* GetAESession() { return sCurSession; }
    static void SetAESession(Vireo::DBSession* session) { sCurSession = session; }

    void ConfigureOSL();
    // A list of specifiers resolves item by item; items that do not
    // resolve become "null" tokens.
    static OSErr Resolve(const AEDesc& specifierOrList, AEDesc& token);

    int32_t CountElementsForAppleEvent(const AppleEvent& event);
    OSLModelObject* CreateElementForAppleEvent(const AppleEvent& event);
    bool ObjectsExistForAppleEvent(const AppleEvent& event);

    // The manager calls plain functions and reads an OSErr, so these entries are static. The
    // virtual methods return void, so a failure can leave them only as an exception, which must
    // not pass through the manager.
    static OSErr ModelObjectAccessor(DescType desiredClass, const AEDesc* container, DescType containerClass,
        DescType keyForm, const AEDesc* keyData, AEDesc* token, void* refcon);
    static OSErr ModelObjectListAccessor(DescType desiredClass, const AEDesc* container, DescType containerClass,
        DescType keyForm, const AEDesc* keyData, AEDesc* token, void* refcon);
    static OSErr OSLCompareObjects(DescType comparisonOperator, const AEDesc* object, const AEDesc* objectOrDescriptor,
        bool* result);
    static OSErr OSLCountObjects(DescType desiredClass, DescType containerClass, const AEDesc* container, long* count);
    static OSErr OSLDisposeToken(AEDesc* token);

private:
    // Not owned: the setter only stores the pointer, so it must be replaced or cleared before the
    // session is destroyed.
    static Vireo::DBSession* sCurSession;
};

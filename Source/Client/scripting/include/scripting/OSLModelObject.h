/*
 * Forms the tree in which scripting terms are looked up. A node answers for its elements and
 * properties through virtual methods, and concrete classes override those they support. Lookups
 * fill a token descriptor instead of returning a node; PutInToken writes the node into it and
 * GetModelFromToken gets it back. The root node and the list of lazy nodes are static, so the
 * whole program shares one of each.
 */
#pragma once

#include "AppKit/NSObject.h"
#include "Carbon/AppleEvents.h"

#include <memory>
#include <vector>

class OSLModelObject;
using OSLModelObjectList = std::vector<OSLModelObject*>;

constexpr DescType typeModelToken = FourCharCode("Toke");

// A node of the tree of scripting objects: its container, class, optional
// elements, the default links through which another node stands in for it,
// and the laziness that lets nodes made while resolving die after the
// event. Failures are thrown as OSErr.
class OSLModelObject {
public:
    OSLModelObject(OSLModelObject* superModel, DescType classID);
    virtual ~OSLModelObject();
    // Tokens, containers and default links refer to a node by its address, so a copy would be a
    // second node that none of them know.
    OSLModelObject(const OSLModelObject&) = delete;
    OSLModelObject& operator=(const OSLModelObject&) = delete;

    virtual void SuperDeleted();
    virtual void SetSuperModel(OSLModelObject* superModel);
    virtual bool IsLazy() const { return mLazy; }
    virtual void SetLaziness(bool lazy);

    virtual void SetUseSubModelList(bool use);
    virtual void AddSubModel(OSLModelObject* node);
    virtual void RemoveSubModel(OSLModelObject* node);
    virtual bool IsSubModelOf(const OSLModelObject* node) const;

    virtual OSLModelObject* GetDefaultSubModel() const { return mDefaultSubModel; }
    virtual void SetDefaultSubModel(OSLModelObject* node);
    virtual bool IsDefaultSubModel() const;

    virtual void GetModelToken(DescType desiredClass, DescType keyForm, const AEDesc& keyData, AEDesc& token) const;
    // OSLObject overrides this one and leaves GetModelToken as it is, so a class that handles
    // further key forms adds them here.
    virtual void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const;

    virtual int32_t CountSubModels(DescType desiredClass) const;
    virtual void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const;
    virtual void GetSubModelByName(DescType desiredClass, const unsigned char* name, AEDesc& token) const;
    virtual void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const;
    virtual void GetModelByRelativePosition(DescType desiredClass, DescType relation, AEDesc& token) const;
    virtual void GetSubModelByComplexKey(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const;
    virtual void GetAllSubModels(DescType desiredClass, AEDesc& token) const;
    virtual int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const;

    virtual OSLModelObject* GetInsertionTarget(DescType position);
    virtual OSLModelObject* GetInsertionContainer(DescType position);
    virtual OSLModelObject* GetInsertionElement(DescType position);

    // A length-prefixed string of at most 255 characters.
    virtual void GetModelName(unsigned char* buffer) const;

    virtual bool CompareToModel(DescType comparisonOperator, const OSLModelObject* node) const;
    virtual bool CompareToDescriptor(DescType comparisonOperator, const AEDesc& value) const;
    virtual bool CompareToUniqueID(DescType comparisonOperator, const AEDesc& id) const;
    virtual bool CompareProperty(DescType property, DescType comparisonOperator, const AEDesc& value) const;

    virtual OSLModelObject* GetModelPropertyAll(DescType property);
    virtual void MakeSpecifier(AEDesc& specifier) const;

    virtual OSLModelObject* HandleCreateElementEventAll(DescType elementClass, DescType position,
        OSLModelObject* target, const AEDesc& event);
    virtual OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position,
        OSLModelObject* target, const AEDesc& event);
    virtual void Finalize();

    virtual void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const;
    virtual void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result);
    virtual bool AEPropertyExists(DescType property) const;
    virtual void GetImportantAEProperties(AEDesc& record) const;

    virtual void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const;
    virtual OSLModelObject* GetDefaultSuperModel() const { return mDefaultSuperModel; }
    virtual void SetDefaultSuperModel(OSLModelObject* node);
    virtual OSLModelObject* GetModelProperty(DescType property) const;

    OSLModelObject* GetSuperModel() const { return mSuperModel; }
    DescType GetClass() const { return mClass; }
    // Lends the peer without giving up the node's reference; the pointer should not be kept past
    // ReleaseCSModelObject or a change of peer.
    NSObject* GetCSModelObject() const { return mPeer.get(); }
    void SetCSModelObject(NSObject* peer);
    void ReleaseCSModelObject();

    // Swaps the root for the whole program and does not delete the former one.
    static void SetDefaultModel(OSLModelObject* root) { sDefaultModel = root; }
    static OSLModelObject* GetDefaultModel() { return sDefaultModel; }
    // Takes a const node while GetModelFromToken returns a non-const one, so the const lookups can
    // hand out nodes that an event then changes.
    static void PutInToken(const OSLModelObject* node, AEDesc& token);
    // The node a token names: errAENotASingleObject for a list, and
    // errAENoSuchObject for an address that is no live node.
    static OSLModelObject* GetModelFromToken(const AEDesc& token);
    static void FinalizeLazies();
    static void AddLazy(OSLModelObject* node);
    static void RemoveLazy(OSLModelObject* node);
    // This is the list itself, not a copy. Adding or removing a node while walking the vector
    // invalidates its iterators, so finalising from such a loop needs a copy or an index.
    static const OSLModelObjectList& LazyModels() { return sLazyModels; }

protected:
    // Nodes start out not lazy. OSLObject keeps a second flag, mSavedLazy, beside this one for its
    // laziness lock.
    bool mLazy = false;

private:
    NSRef<NSObject> mPeer;
    // A plain pointer that does not keep the container alive.
    OSLModelObject* mSuperModel = nullptr;
    // Null until a list is wanted, so null and an empty list are different states. The list holds
    // plain pointers: dropping it frees the vector but not the nodes.
    std::unique_ptr<OSLModelObjectList> mSubModels;
    OSLModelObject* mDefaultSubModel = nullptr;
    OSLModelObject* mDefaultSuperModel = nullptr;
    // Has no initial value here, so the constructor must set it.
    DescType mClass;

    static OSLModelObject* sDefaultModel;
    static OSLModelObjectList sLazyModels;
};

#pragma once

#include "Plinth/unistring.h"
#include "scripting/OSLModelObject.h"

// The base of every concrete scripting class: elements by Unicode name,
// ranges, a zero position, property nodes made on demand, and the lock
// that keeps a chain of lazy nodes alive.
class OSLObject : public OSLModelObject {
public:
    OSLObject(OSLModelObject* superModel, DescType classID);
    ~OSLObject() override;

    void SetLaziness(bool lazy) override;
    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    void GetAllSubModels(DescType desiredClass, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    OSLModelObject* GetModelPropertyAll(DescType property) override;
    void MakeSpecifier(AEDesc& specifier) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;

    virtual void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const;
    virtual void GetSubModelZeroPosition(DescType desiredClass, AEDesc& token) const;
    virtual void ProcessFormRange(DescType desiredClass, const AEDesc& rangeData, AEDesc& token) const;
    virtual void GetModelsInRange(DescType desiredClass, int first, int last, AEDesc& token) const;
    virtual void CombineSubItemsIntoOne(AEDesc& list, int count, DescType itemClass) const;

    // A new lazy property node with its peer.
    static OSLModelObject* CreateProperty(DescType property, OSLModelObject* owner);
    int GetAEPosition(DescType desiredClass, DescType keyForm, const AEDesc& keyData) const;
    static void SetLockLazinessAll(OSLModelObject* node);
    static void ResetLazinessAll(OSLModelObject* node);

    int32_t GetListIndex() const { return mListIndex; }
    void SetListIndex(int32_t index) { mListIndex = index; }

private:
    bool mSavedLazy = false;
    int32_t mListIndex = 0;
};

// Keeps a node and its containers from being finalised while it lives.
class StLazyLockAll {
public:
    explicit StLazyLockAll(OSLModelObject* node) : mNode(node) { OSLObject::SetLockLazinessAll(node); }
    ~StLazyLockAll() { OSLObject::ResetLazinessAll(mNode); }
    StLazyLockAll(const StLazyLockAll&) = delete;
    StLazyLockAll& operator=(const StLazyLockAll&) = delete;

private:
    OSLModelObject* mNode;
};

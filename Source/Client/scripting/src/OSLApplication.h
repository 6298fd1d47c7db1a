#pragma once

#include "scripting/OSLObject.h"

namespace Vireo {
class DBFileUser;
class TNWindowModel;
}

// The root of the scripting tree: the application, the outermost
// container of every specifier. Its documents are the open files.
class OSLDBApplication : public OSLObject {
public:
    OSLDBApplication();
    ~OSLDBApplication() override;

    void SetLaziness(bool) override {}
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;
    void MakeSpecifier(AEDesc& specifier) const override;
    bool AEPropertyExists(DescType property) const override;

    virtual OSLModelObject* CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token, DescType classID) const;
};

// Adds the document windows; what belongs to a window or a file goes to
// the front document window or its file.
class OSLApplication : public OSLDBApplication {
public:
    OSLApplication() = default;

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    OSLModelObject* GetModelProperty(DescType property) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;

    OSLModelObject* CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token, DescType classID) const override;
    virtual OSLModelObject* CreateWindowObject(Vireo::TNWindowModel* window, AEDesc& token) const;
    virtual OSLModelObject* CreateMenuObject(int64_t parentID, int64_t menuID, int kind, AEDesc& token) const;

    // The front document window as a node, kept as the default sub-model
    // for the event; errAENoSuchObject without one.
    OSLModelObject* GetDefaultWindow() const;
    // The front document window's file as a document node, kept likewise.
    OSLModelObject* GetDefaultDocument() const;

private:
    OSLModelObject* GetDefaultNode(bool window) const;
};

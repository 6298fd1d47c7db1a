/*
 * Splits the root node into two layers. The base class answers counts, lookups by position or name
 * and the creation of elements, and the derived class replaces just the step that makes a
 * document's node. Lookups hand their result back through the token argument, while creation
 * returns a node.
 */
#pragma once

#include "scripting/OSLObject.h"

namespace Vireo {
class DBFileUser;
}

// The root of the scripting tree: the application, the outermost
// container of every specifier. Its documents are the open files.
class OSLDBApplication : public OSLObject {
public:
    OSLDBApplication();
    ~OSLDBApplication() override;

    // Lazy nodes end after each event; with this empty body, a call here cannot turn the root into
    // one of them.
    void SetLaziness(bool) override {}
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    void MakeSelfSpecifier(AEDesc& container, AEDesc& specifier) const override;
    void MakeSpecifier(AEDesc& specifier) const override;
    bool AEPropertyExists(DescType property) const override;

    // Being virtual, a call from base-class code on an OSLApplication runs that class's override.
    virtual OSLModelObject* CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token, DescType classID) const;
};

class OSLApplication : public OSLDBApplication {
public:
    OSLApplication() = default;

    OSLModelObject* CreateDocumentObject(const Vireo::DBFileUser& file, AEDesc& token, DescType classID) const override;
};

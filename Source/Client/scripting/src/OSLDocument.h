#pragma once

#include "Stratum/DBFileUser.h"
#include "scripting/OSLObject.h"

// An open database file: "docu" seen through its windows, "cDB " through
// its catalogs. Serves the file's tables and scripts.
class OSLDBDocument : public OSLObject {
public:
    OSLDBDocument(const Vireo::DBFileUser& file, OSLModelObject* superModel, DescType classID);
    ~OSLDBDocument() override;

    template <typename T>
    static T* Create(const Vireo::DBFileUser& file, OSLModelObject* container, DescType classID, AEDesc& token);

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    void GetSubModelByUniqueID(DescType desiredClass, const AEDesc& id, AEDesc& token) const override;
    int32_t GetPositionOfSubModel(DescType desiredClass, const OSLModelObject* node) const override;
    // Layout 0 is table 1.
    void GetSubModelZeroPosition(DescType desiredClass, AEDesc& token) const override;
    void GetAEProperty(DescType property, const AEDesc& requestedType, AEDesc& result) const override;
    void SetAEProperty(DescType property, const AEDesc& value, AEDesc& result) override;
    bool AEPropertyExists(DescType property) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;

    // Table 1 of the file, kept as the default sub-model for the event;
    // errAENoSuchObject for a file without tables.
    OSLModelObject* GetDefaultTable() const;
    virtual OSLModelObject* CreateScriptObject(const Vireo::DBFileUser& file, uint32_t script, AEDesc& token) const;
    virtual OSLModelObject* CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layout, AEDesc& token) const;

    // Closes the file through scripting's session; its error is not told.
    void CloseDocument();
    Vireo::DBFileUser& GetFile() const { return *mFile; }

private:
    Vireo::DBFileUserPtr mFile;
};

namespace Vireo {
class TNWindowModel;
}

// A file seen through its windows: its records, fields and cells are its
// default window's, and its layouts know the file's first window.
class OSLDocument : public OSLDBDocument {
public:
    using OSLDBDocument::OSLDBDocument;

    void GetModelTokenSelf(DescType desiredClass, DescType keyForm, const AEDesc& keyData,
        AEDesc& token) const override;
    int32_t CountSubModels(DescType desiredClass) const override;
    void GetSubModelByPosition(DescType desiredClass, int position, AEDesc& token) const override;
    void GetSubModelByUName(DescType desiredClass, const Vireo::unistring& name, AEDesc& token) const override;
    OSLModelObject* GetModelProperty(DescType property) const override;
    bool AEPropertyExists(DescType property) const override;
    OSLModelObject* HandleCreateElementEvent(DescType elementClass, DescType position, OSLModelObject* target,
        const AEDesc& event) override;
    OSLModelObject* CreateLayoutObject(const Vireo::DBFileUser& file, uint32_t layout, AEDesc& token) const override;

    virtual OSLModelObject* CreateWindowObject(Vireo::TNWindowModel* window, AEDesc& token) const;
    // The file's default window as a node, kept as the default sub-model
    // for the event; errAENoSuchObject without one.
    OSLModelObject* GetDefaultWindow() const;
};

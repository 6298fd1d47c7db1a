#pragma once

#include "Plinth/unistring.h"

#include <optional>
#include <string>
#include <vector>

namespace Vireo {
class FileFilterSpec;
}

// What the custom select-file panel offers and what the user chose there.
class CustomSelectFileModel {
public:
    virtual ~CustomSelectFileModel() = default;

    virtual void SetCanMultipleSelect(bool) = 0;
    virtual void SetCanChooseFiles(bool) = 0;
    virtual void SetCanChooseFolders(bool) = 0;
    virtual void SetCanCreateFolders(bool) = 0;
    virtual void SetShouldResolveLinksToOriginalFile(bool) = 0;
    virtual void SetDialogTitle(const Vireo::unistring&) = 0;
    virtual void SetDialogBannerText(const Vireo::unistring&) = 0;
    virtual void SetOpenActionButtonTitle(const Vireo::unistring&) = 0;
    virtual void AddSelectedFile(const std::string& path) = 0;
    virtual void ClearSelectedFiles() = 0;
    virtual bool GetCanMultipleSelect() const = 0;
    virtual bool GetCanChooseFiles() const = 0;
    virtual bool GetCanChooseFolders() const = 0;
    virtual bool GetCanCreateFolders() const = 0;
    virtual bool GetShouldResolveLinksToOriginalFile() const = 0;
    virtual Vireo::unistring GetDialogTitle() const = 0;
    virtual Vireo::unistring GetDialogBannerText() const = 0;
    virtual Vireo::unistring GetOpenActionButtonTitle() const = 0;
    virtual std::vector<std::string> GetSelectedFiles() const = 0;
    // None lets every type through.
    virtual std::optional<std::vector<std::string>> GetAllowedFileTypes() const = 0;
    // The accessory's controller class and nib; empty for none.
    virtual std::string GetAccessoryViewControllerName() const = 0;
    virtual std::string GetAccessoryViewNibName() const = 0;
};

// What the insert-file accessory reads and writes of the model that names it.
class InsertFileSelectOptions {
public:
    virtual const Vireo::FileFilterSpec* GetFileFilter() const = 0;
    virtual bool GetShouldInsertAsReference() const = 0;
    virtual void SetShouldInsertAsReference(bool) = 0;
    virtual void SetShouldCompress(bool) = 0;
    // The compress box's start value where the user chooses.
    virtual bool GetShouldCompress() const { return false; }

protected:
    ~InsertFileSelectOptions() = default;
};

// Shows the panel over the model; true when the user chose.
bool DisplayCustomSelectFile(CustomSelectFileModel& model);

#pragma once

#include "text/FileSelectDialog.h"

// The plain save panel: one file to write, of the filter's first type;
// a name without an extension gets the filter's enforced one.
class FileSpecifyDialog : public FileSelectDialog {
public:
    FileSpecifyDialog(XWindow* parent, uint32_t dialogID) : FileSelectDialog(parent, dialogID) {}

    bool GetFileSelections(std::vector<std::filesystem::path>& paths) override;
    uint32_t GetDefaultFileType() const { return m_defaultType; }

private:
    uint32_t m_defaultType = 0x3F3F3F3F;
};

#pragma once

#include "dialogs/CTNDialog.h"

#include <filesystem>

class CMacDataExchange;

// Asks before an older file is converted: the old file may be renamed
// first (103, the new name in 104), then the save panel chooses where the
// converted file goes. OK leaves the destination filled and the old file
// where GetOldFileLocation says; Cancel in the panel gives a renamed old
// file its name back.
class CConversionDlog : public CTNDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr uint32_t kTemplate = 2511;
    enum : int { kRenameCheck = 103, kNewNameEdit = 104, kHelpLink = 105 };
    static constexpr long kMaxLength = 30000;

    CConversionDlog(const std::filesystem::path& oldPath, std::filesystem::path& destination);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CMacDataExchange* exchange) override;
    bool IsWPF() const override { return false; }
    void OnCheckBox();

    // The destination proposed for the old file; without a batch open the
    // save panel confirms it. False when the panel was cancelled.
    bool GetDestFilePath();
    const std::filesystem::path& GetOldFileLocation() const { return m_location; }

private:
    void SetItems();
    bool RenameOldFile();

    std::filesystem::path m_location;
    std::filesystem::path& m_destination;
    const std::filesystem::path m_oldPath;
    bool m_renameOldFile = true;
};

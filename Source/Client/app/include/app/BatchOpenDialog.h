#pragma once

#include "framework/XDialog.h"

#include <filesystem>

class TNAppSession;

// Asks what to do with the older files of a batch: leave them (choice 0)
// or convert them into a folder (choice 1). OK with choice 1 needs an
// existing folder; otherwise it says so and stays open.
class BatchOpenDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 23012;

    BatchOpenDialog(TNAppSession& session, std::filesystem::path folder);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnRadioHit(uint32_t id);
    void OnSpecifyFolderButton();

    bool IsSameFolder() const { return m_sameFolder; }
    const std::filesystem::path& GetFolder() const { return m_folder; }

private:
    TNAppSession& m_session;
    bool m_sameFolder = true;
    std::filesystem::path m_folder;
};

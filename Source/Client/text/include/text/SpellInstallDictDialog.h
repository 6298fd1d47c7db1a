#pragma once

#include "text/SpellManager.h"

#include "framework/XDialog.h"

#include "Plinth/unistring.h"

#include <filesystem>
#include <string>
#include <vector>

// Select Dictionaries: the main dictionary among those installed and the
// file's user dictionary (chosen, created or none). After OK the caller
// reads the changed flags and the paths.
class SpellInstallDictDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    static constexpr unsigned kTemplate = 13001;
    enum : int { kMainPopup = 202, kUserPath = 203, kNew = 204, kSelect = 205, kNoUser = 206, kUseUser = 207 };
    enum : int16_t { kErrNotWritable = 4650, kErrUserMissing = 922 };
    static constexpr size_t kShownPathLength = 35;

    explicit SpellInstallDictDialog(const SpellManager& settings);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(2); }

    void OnNew();
    void OnSelect();
    void OnRadio();

    bool MainChanged() const { return m_mainChanged; }
    bool UserChanged() const { return m_userChanged; }
    const SpellManager::DictPath& GetMainPath() const { return m_main; }
    const SpellManager::DictPath& GetUserPath() const { return m_user; }
    const std::vector<std::filesystem::path>& GetInstalled() const { return m_installed; }

    // A path longer than 35 characters as its tail from a separator, after an ellipsis.
    static Vireo::unistring ShortenPath(const Vireo::unistring& path);

    // Makes path the user dictionary; false (and the error shown) when it is
    // not a dictionary file of the user dictionary folder.
    bool UseUserDictionary(const std::filesystem::path& path, int16_t error);

private:
    void AbleItems();

    bool m_mainChanged = false;
    bool m_userChanged = false;
    SpellManager::DictPath m_main;
    SpellManager::DictPath m_user;
    std::vector<std::filesystem::path> m_installed;
    std::vector<Vireo::unistring> m_shownNames;
    long m_initialMain = -1;
};

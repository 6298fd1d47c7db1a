/*
 * Lets the user pick a main spelling dictionary from the installed ones and, if wanted, a user
 * dictionary. The constructor copies both paths out of the settings and scans the main dictionary
 * folder, OnInitDialog fills the popup, and the button handlers then work on the copies m_main and
 * m_user. AbleItems brings the path text and the Select button back in line with m_user after a
 * change. The settings come in by const reference and are not written here: the outcome is left in
 * m_main and m_user, with m_mainChanged and m_userChanged telling which was replaced.
 */
#include "text/SpellInstallDictDialog.h"

#include "text/FileSelectDialog.h"
#include "text/FileSpecifyDialog.h"
#include "text/MiscFileFilter.h"
#include "text/SPELL.h"

#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "AppKit/NSPopUpButton.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

namespace {

constexpr int16_t kStrings = 329, kLanguageList = 331;
constexpr int16_t kNoUserText = 1796, kSelectTitle = 1816, kNewTitle = 1817, kCreateTitle = 1820, kSelectButton = 1873,
                  kCancelTitle = 904, kDefaultName = 1837;

std::string Lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holding a non-ASCII byte can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The shown name of a known main dictionary, by its lower-cased base name.
Vireo::unistring KnownName(const std::string& base)
{
    // The scan ends at the first empty string, so the list must have no gaps, and entries past 99
    // are not read.
    for (int16_t i = 1; i < 100; ++i) {
        const std::string entry = XGetResString(kLanguageList, i).ToUTF8();
        if (entry.empty())
            break;
        const size_t tab = entry.find('\t');
        // The match is exact: callers pass a lower-cased base, so the first field of an entry has
        // to be lower case too.
        if (tab == std::string::npos || entry.substr(0, tab) != base)
            continue;
        const size_t next = entry.find('\t', tab + 1);
        // The shown name is the second tab-separated field. In "us\tEnglish\tx" the tabs are at 2
        // and 10, so 10 - 2 - 1 = 7 characters are taken; without a second tab the rest of the
        // entry is the name.
        return Vireo::unistring::FromUTF8(entry.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1));
    }
    // An empty result means the dictionary is not known; OnInitDialog drops such files.
    return {};
}

}

MAC_BEGIN_MESSAGE_MAP(SpellInstallDictDialog, XDialog)
    MAC_ON_COMMAND(SpellInstallDictDialog::kNew, OnNew)
    MAC_ON_COMMAND(SpellInstallDictDialog::kSelect, OnSelect)
    MAC_ON_COMMAND(SpellInstallDictDialog::kNoUser, OnRadio)
    MAC_ON_COMMAND(SpellInstallDictDialog::kUseUser, OnRadio)
MAC_END_MESSAGE_MAP()

SpellInstallDictDialog::SpellInstallDictDialog(const SpellManager& settings)
    : XDialog(kTemplate, nullptr, nullptr)
    , m_main(settings.MainPath())
    , m_user(settings.UserPath())
{
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and m_installed stays empty.
    for (const auto& entry : fs::directory_iterator(SPELL_GetDefaultMainDictionaryDir(), ec))
        if (entry.is_regular_file(ec) && Lower(entry.path().extension().string()) == ".mpr")
            m_installed.push_back(entry.path());
    // A directory is listed in no fixed order; sorting gives the popup the same order each time.
    std::sort(m_installed.begin(), m_installed.end());
}

// Keeps the end of a long path, then cuts it at the first separator so that it starts with a whole
// folder name: a tail "ments/a/b.upr" is shown as "…/a/b.upr". A tail with no separator is kept
// whole, and the ellipsis can make the result one unit longer than kShownPathLength.
Vireo::unistring SpellInstallDictDialog::ShortenPath(const Vireo::unistring& path)
{
    if (path.size() <= kShownPathLength)
        return path;
    const Vireo::unistring tail = path.substr(path.size() - kShownPathLength);
    const size_t separator = tail.str().find_first_of(u"/\\");
    return Vireo::unistring(u"\u2026" + (separator == std::u16string::npos ? tail.str() : tail.str().substr(separator)));
}

bool SpellInstallDictDialog::OnInitDialog()
{
    XDialog::OnInitDialog();
    // Unknown dictionaries go before the popup is filled, so that popup row i and m_installed[i]
    // are the same file. OnOK relies on this.
    std::erase_if(m_installed, [](const fs::path& p) { return KnownName(Lower(p.stem().string())).empty(); });
    auto* popup = dynamic_cast<NSPopUpButton*>(GetCocoaControl(kMainPopup, "NSPopUpButton"));
    if (popup) {
        popup->removeAllItems();
        long selected = 0;
        const std::string current = Lower(fs::path(m_main.name.ToUTF8()).stem().string());
        for (size_t i = 0; i < m_installed.size(); ++i) {
            popup->addItemWithTitle(KnownName(Lower(m_installed[i].stem().string())).ToUTF8());
            if (Lower(m_installed[i].stem().string()) == current)
                selected = long(i);
        }
        if (!m_installed.empty())
            popup->selectItemAtIndex(selected);
        // The row shown at the start; OnOK replaces m_main only if another row is selected by
        // then. -1 stands for an empty list.
        m_initialMain = m_installed.empty() ? -1 : selected;
    }
    SetCtlEnable(kMainPopup, !m_installed.empty());
    // Index 0 is no user dictionary, 1 is the use of one. It is set before AbleItems, which reads
    // it.
    SetCtlRadioGroup(kNoUser, m_user.NamesFile() ? 1 : 0);
    AbleItems();
    return true;
}

void SpellInstallDictDialog::AbleItems()
{
    // Asking for a user dictionary while none is named opens the file panel at once, and
    // cancelling it puts the radio button back. OnSelect calls AbleItems again on success, but
    // m_user has a name by then, so this block is not entered a second time.
    if (GetCtlRadioGroup(kNoUser) == 1 && !m_user.NamesFile()) {
        OnSelect();
        if (!m_user.NamesFile())
            SetCtlRadioGroup(kNoUser, 0);
    }
    // The test is on m_user and not on the radio button. After a switch to no user dictionary the
    // name is kept, so switching back needs no new choice; OnOK drops it.
    if (m_user.NamesFile()) {
        SetCtlText(kUserPath, ShortenPath(Vireo::unistring::FromUTF8(m_user.FullPath())));
        SetCtlEnable(kSelect, true);
    } else {
        SetCtlText(kUserPath, XGetResString(kStrings, kNoUserText));
        SetCtlEnable(kSelect, false);
    }
}

void SpellInstallDictDialog::OnRadio() { AbleItems(); }

bool SpellInstallDictDialog::UseUserDictionary(const fs::path& path, int16_t error)
{
    // Only a dictionary of the user dictionary folder can be stored by name.
    SpellManager::DictPath chosen;
    chosen.name = Vireo::unistring::FromUTF8(path.filename().string());
    std::error_code ec;
    // Compares the folders themselves and not their spelling, so a path through a symbolic link
    // also matches. An error, such as a missing folder, gives false and ends in the refusal below.
    const bool inFolder = fs::equivalent(path.parent_path(), SPELL_GetDefaultUserDictionaryDir(), ec);
    if (!inFolder || !SPELL_IsFileInPath(chosen, kUserDict)) {
        SPELL_ShowError(Vireo::Error(error), false);
        return false;
    }
    // Set only after both tests, so a refused file leaves the former dictionary in place.
    m_user = chosen;
    m_userChanged = true;
    return true;
}

void SpellInstallDictDialog::OnSelect()
{
    MiscFileFilter filter;
    filter.SetAllowedFormats(MiscFileFilter::kUserDictionaryFormat, false);
    FileSelectDialog panel(nullptr, kTemplate);
    panel.SetDialogWindowTitle(XGetResString(kStrings, kSelectTitle));
    panel.SetStandardButtonTitles(XGetResString(kStrings, kSelectButton), XGetResString(kStrings, kCancelTitle));
    panel.SetFileFilter(&filter);
    std::vector<fs::path> chosen;
    if (!panel.GetFileSelections(chosen) || chosen.empty())
        return;
    std::error_code ec;
    // A folder, or a file that has gone since it was picked, is refused before its name is looked
    // at.
    if (!fs::is_regular_file(chosen.front(), ec)) {
        SPELL_ShowError(Vireo::Error(kErrUserMissing), false);
        return;
    }
    if (UseUserDictionary(chosen.front(), kErrUserMissing))
        AbleItems();
}

void SpellInstallDictDialog::OnNew()
{
    MiscFileFilter filter;
    filter.SetAllowedFormats(MiscFileFilter::kUserDictionaryFormat, false);
    filter.SetEnforcedExtensionFormat(MiscFileFilter::kUserDictionaryFormat);
    FileSpecifyDialog panel(nullptr, kTemplate);
    panel.SetDefaultFilename(XGetResString(kStrings, kDefaultName).str() + u".upr");
    panel.SetDialogWindowTitle(XGetResString(kStrings, kNewTitle));
    panel.SetStandardButtonTitles(XGetResString(kStrings, kCreateTitle), XGetResString(kStrings, kCancelTitle));
    panel.SetFileFilter(&filter);
    std::vector<fs::path> chosen;
    if (!panel.GetFileSelections(chosen) || chosen.empty())
        return;
    std::error_code ec;
    // The folder is tested first and the || stops there, so no header is written to a file outside
    // the user dictionary folder.
    if (!fs::equivalent(chosen.front().parent_path(), SPELL_GetDefaultUserDictionaryDir(), ec)
        || !SPELL_WriteUserDictionaryHeader(chosen.front().string())) {
        SPELL_ShowError(Vireo::Error(kErrNotWritable), false);
        return;
    }
    if (!UseUserDictionary(chosen.front(), kErrNotWritable))
        return;
    // m_user has its name by now, so AbleItems finds it in agreement with the radio button and
    // does not open the select panel.
    SetCtlRadioGroup(kNoUser, 1);
    AbleItems();
}

void SpellInstallDictDialog::OnOK()
{
    auto* popup = dynamic_cast<NSPopUpButton*>(GetCocoaControl(kMainPopup, "NSPopUpButton"));
    // Without a popup the index is -1, and the main dictionary is left as it was.
    const long chosen = popup ? long(popup->indexOfSelectedItem()) : -1;
    if (chosen >= 0 && chosen < long(m_installed.size()) && chosen != m_initialMain) {
        m_main = {};
        m_main.name = Vireo::unistring::FromUTF8(m_installed[size_t(chosen)].filename().string());
        SPELL_IsFileInPath(m_main, kMainDict);
        m_mainChanged = true;
    }
    // The user dictionary is given up only here; m_userChanged stays as it was if there was none
    // to give up.
    if (GetCtlRadioGroup(kNoUser) == 0 && m_user.NamesFile()) {
        m_user = {};
        m_userChanged = true;
    }
    EndDialog(1);
}

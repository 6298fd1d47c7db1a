#include "app/CMemoryPrefPage.h"

#include "app/CAppPrefModel.h"

#include "framework/XResString.h"

#include "AppKit/NSPopUpButton.h"

#include <charconv>
#include <string>

MAC_IMPLEMENT_DYNAMIC(CMemoryPrefPage, CAppPrefPage)

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kFirstDelayTitle = 1030;
constexpr int kDelayCount = 4;

// A whole number of at most three digits and nothing else.
bool ParseCacheK(const Vireo::unistring& text, int32_t& out)
{
    const std::string s = text.ToUTF8();
    if (s.empty() || s.size() > 3)
        return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}

CMemoryPrefPage::CMemoryPrefPage()
    : CAppPrefPage(1704)
    , m_radioObserver(101, 100, 101, 102, 102, XWndObserver::kEnableTargets)
{
}

CMemoryPrefPage::~CMemoryPrefPage() = default;

bool CMemoryPrefPage::OnInitDialog()
{
    CAppPrefPage::OnInitDialog();
    AddObserver(&m_radioObserver);
    return true;
}

void CMemoryPrefPage::OnDestroy()
{
    RemoveObserver(&m_radioObserver);
    CAppPrefPage::OnDestroy();
}

void CMemoryPrefPage::DoDataExchange(CMacDataExchange* exchange)
{
    CAppPrefModel* model = GetPrefModel();
    auto* popUp = NSDynamicCast<NSPopUpButton>(GetCocoaControl(102, "NSPopUpButton"));
    if (!model)
        return;
    GenPrefsType& prefs = model->m_prefs;
    if (!exchange->m_bSaveAndValidate) {
        SetCtlParamText(105, u"128");
        if (popUp) {
            popUp->removeAllItems();
            for (int i = 0; i < kDelayCount; ++i)
                popUp->addItemWithTitle(XGetResString(kStrings, int16_t(kFirstDelayTitle + i)).ToUTF8());
            const int option = prefs.memOption <= 1 || prefs.memOption > kDelayCount ? 1 : prefs.memOption;
            popUp->selectItemAtIndex(option - 1);
        }
        SetCtlText(104, Vireo::unistring::FromASCII(std::to_string(prefs.fileCacheSize / 1024)));
        SetCtlRadioGroup(100, prefs.memOption == 0 ? 0 : 1);
        SetCtlEnable(102, prefs.memOption != 0);
        return;
    }
    Vireo::unistring text;
    GetCtlText(104, text);
    int32_t cacheK = 0;
    if (!ParseCacheK(text, cacheK) || cacheK < kMinCacheK || cacheK > kMaxCacheK) {
        DVError(exchange, false);
        return;
    }
    const int choice = popUp ? int(popUp->indexOfSelectedItem()) + 1 : 1;
    prefs.memOption = uint8_t(GetCtlRadioGroup(100) == 0 ? 0 : choice);
    // The engine takes the new size only when the dialog closes with OK.
    prefs.fileCacheSize = cacheK * 1024;
    model->m_dirty |= CAppPrefModel::kDirtyMemory;
}

#include "schema/CEnterFuriganaPage.h"

#include "schema/CDefFieldsOptionsSheet.h"

#include "dialogs/CTNPopupCtl.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

MAC_IMPLEMENT_DYNAMIC(CEnterFuriganaPage, CTNPropertyPage)

namespace {

constexpr int16_t kStrings = 329, kFirstMode = 2309, kLastMode = 2314;
constexpr uint32_t kNoCommand = 0x80280000;
constexpr short kModeMenuID = 13002;

}

MAC_BEGIN_MESSAGE_MAP(CEnterFuriganaPage, CTNPropertyPage)
MAC_ON_COMMAND(CEnterFuriganaPage::kFurigana, OnFuriganaCheckBox)
MAC_ON_LIST_SELCHANGE(CEnterFuriganaPage::kSourceList, AbleItems)
MAC_ON_CONTROL(1, CEnterFuriganaPage::kModePopup, AbleItems)
MAC_END_MESSAGE_MAP()

CEnterFuriganaPage::CEnterFuriganaPage(Vireo::DBField& field)
    : CTNPropertyPage(kTemplate), m_field(field), m_catalog(field.GetFile(), field.GetTable()), m_fields(&m_catalog)
{
    AddCtlDynamic(kSourceList, MAC_RUNTIME_CLASS(CMacListCtrl));
    AddCtlDynamic(kModePopup, MAC_RUNTIME_CLASS(CTNPopupCtl));
    m_fields.SetExcludedKey(field.GetKey());
}

CEnterFuriganaPage::~CEnterFuriganaPage()
{
    if (m_modeMenu)
        m_modeMenu->ForceDestroy();
}

CMacListCtrl* CEnterFuriganaPage::SourceList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kSourceList));
}

int CEnterFuriganaPage::SelectedRow() const
{
    const CMacListCtrl* list = SourceList();
    return list ? int(list->GetNextSelection(-1)) : -1;
}

bool CEnterFuriganaPage::OnInitDialog()
{
    CTNPropertyPage::OnInitDialog();
    int16_t mode = 0;
    uint64_t source = 0;
    const bool stored = m_field.GetYomiganaInput(mode, source);
    if (!stored)
        mode = 0;
    if (CMacListCtrl* list = SourceList()) {
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        m_fields.AddListCtrl(list);
        if (stored && source) {
            const int row = m_fields.GetItemIndex(Vireo::HBAbstractKey::Serial(source));
            if (row >= 0)
                list->SelectItem(row, 1, 0, 1);
        }
    }
    m_anyEnabled = false;
    for (int row = 0; row < m_fields.GetItemCount() && !m_anyEnabled; ++row)
        m_anyEnabled = m_fields.IsItemEnabled(row);
    SetCtlCheck(kFurigana, (m_field.GetOptions() & Vireo::DBField::kOptFurigana) != 0);
    if (m_modeMenu)
        m_modeMenu->ForceDestroy();
    m_modeMenu = XMenu::Create(kModeMenuID, Vireo::unistring());
    if (m_modeMenu)
        m_modeMenu->BuildMenuFromStringList(kStrings, kFirstMode, kLastMode, kNoCommand, kXCleanupDisplay);
    DLOG_InstallPopUp(kModePopup, 0, short(mode + 1), m_modeMenu, 0, 0, 1, 0);
    AbleItems();
    return true;
}

bool CEnterFuriganaPage::OnSetActive()
{
    const bool result = CTNPropertyPage::OnSetActive();
    CDefFieldsOptionsSheet::s_activePanelID = CDefFieldsOptionsSheet::kFuriganaPanel;
    return result;
}

void CEnterFuriganaPage::OnDestroy()
{
    if (CMacListCtrl* list = SourceList()) {
        m_fields.RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNPropertyPage::OnDestroy();
    if (m_modeMenu) {
        m_modeMenu->ForceDestroy();
        m_modeMenu = nullptr;
    }
}

void CEnterFuriganaPage::DoDataExchange(CMacDataExchange* exchange)
{
    CTNPropertyPage::DoDataExchange(exchange);
    if (exchange->m_bSaveAndValidate)
        FuriganaSave();
}

void CEnterFuriganaPage::AbleItems()
{
    SetCtlEnable(kFurigana, m_anyEnabled);
    const bool on = GetCtlCheck(kFurigana) != 0;
    for (short id : { kSourceLabel, kModeLabel, kModePopup })
        SetCtlEnable(id, on);
    if (CMacListCtrl* list = SourceList())
        list->EnableListItems(on);
}

void CEnterFuriganaPage::OnFuriganaCheckBox()
{
    AbleItems();
    m_fields.RedrawAllItems();
    SetCtlFocus(kSourceList);
}

void CEnterFuriganaPage::FuriganaSave()
{
    const int row = SelectedRow();
    Vireo::HBAbstractKey key = Vireo::KUnknown;
    if (row >= 0 && m_fields.IsItemEnabled(row) && m_fields.GetItemKey(row, key)) {
        auto* popup = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kModePopup));
        const int16_t mode = int16_t((popup ? popup->GetMenuSelection() : 1) - 1);
        m_field.SetYomiganaInput(mode, key.GetSerialKeyValue());
    } else {
        key = Vireo::KUnknown;
    }
    uint32_t options = m_field.GetOptions() & ~uint32_t(Vireo::DBField::kOptFurigana);
    if (GetCtlCheck(kFurigana) && key != Vireo::KUnknown)
        options |= Vireo::DBField::kOptFurigana;
    m_field.SetOptions(options);
}

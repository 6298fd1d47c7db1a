/*
 * Shows a layout's name, table, menu set and general options, and writes them back to the model's
 * layout. OnInitDialog fills the popups and then the other controls. ReadItems stores them, both
 * when the page is left and when the data exchange saves, so it can run more than once and must
 * bear repeating. The click handlers only note a quick find reset; ReadItems carries it out.
 */
#include "layoutmode/CLaySetupGenPage.h"

#include "layoutmode/CLaySetupMdl.h"

#include "dialogs/CTNEditCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNMenuSetPopup.h"
#include "dialogs/TNTableAliasPopup.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacMessageMap.h"

#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"


MAC_IMPLEMENT_DYNAMIC(CLaySetupGenPage, XPropertyPage)

MAC_BEGIN_MESSAGE_MAP(CLaySetupGenPage, XPropertyPage)
MAC_ON_CONTROL(1, CLaySetupGenPage::kTablePopup, OnTablePopup)
MAC_ON_CONTROL(1, CLaySetupGenPage::kMenuSetPopup, OnMenuSetPopup)
MAC_ON_COMMAND(CLaySetupGenPage::kQuickFind, OnEnableQuickFind)
MAC_ON_COMMAND(CLaySetupGenPage::kResetQuickFind, OnResetQuickFind)
MAC_END_MESSAGE_MAP()

namespace {

using LO = Vireo::LayoutObject;
using Layout = Vireo::TNLayout;

constexpr int16_t kErrBadName = 11, kAskResetQuickFind = 4693, kAskQuickFindWithoutFields = 4694;
// The bits this page owns, and where it starts for a 0 word.
constexpr uint32_t kOption1 = 0x1, kNoAutoSave = 0x10, kNoOption136 = 0x10000000;
// ReadItems clears these bits before setting them from the controls. A bit missing here could be
// turned on by the page but not off again.
constexpr uint32_t kPageFlags = kOption1 | kNoAutoSave | Layout::kShowFieldBorders | Layout::kQuickFindDisabled | kNoOption136;
constexpr uint32_t kPageDefault = 0xF30800;

bool Checked(const XWndView& view, int id) { return view.GetCtlCheck(id) != 0; }

// Fields take part in quick find unless told not to; that is their default.
bool IncludedInQuickFind(const LO& object)
{
    // An object of another class counts as included, so only a real field object with kNoQuickFind
    // set is left out.
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    return !field || !(field->GetFieldFlags() & Vireo::FieldLayoutObject::kNoQuickFind);
}

bool HasFieldsEnabledForQuickFind(const Layout& layout)
{
    for (const LO* object : layout.GetObjectStore().GetAllObjects())
        if (object->GetKind() == LO::kField && IncludedInQuickFind(*object))
            return true;
    return false;
}

}

CLaySetupGenPage::CLaySetupGenPage() : XPropertyPage(kTemplate)
{
    // These classes must fit the casts made on GetDlgItem later; otherwise the casts give null and
    // the control is passed over.
    AddCtlDynamic(kName, MAC_RUNTIME_CLASS(CTNEditCtl));
    AddCtlDynamic(kTablePopup, MAC_RUNTIME_CLASS(TNTableAliasPopup));
    AddCtlDynamic(kMenuSetPopup, MAC_RUNTIME_CLASS(TNMenuSetPopup));
}

CLaySetupGenPage::~CLaySetupGenPage() = default;

CLaySetupMdl* CLaySetupGenPage::Model() const { return dynamic_cast<CLaySetupMdl*>(GetModel()); }

// Text objects are looked at too, but one counts only if it is also a FieldLayoutObject, since
// IncludedInQuickFind accepts anything else.
bool CLaySetupGenPage::QuickFindDiffersFromDefault(const CLaySetupMdl& model)
{
    for (const LO* object : model.GetLayout().GetObjectStore().GetAllObjects())
        if ((object->GetKind() == LO::kField || object->GetKind() == LO::kText) && !IncludedInQuickFind(*object))
            return true;
    return false;
}

bool CLaySetupGenPage::OnInitDialog()
{
    XPropertyPage::OnInitDialog();
    InitTablePopup();
    InitMenuSetPopup();
    SetItems();
    return true;
}

// The values reach the layout as soon as the page is left, before the sheet itself is confirmed.
bool CLaySetupGenPage::OnKillActive() { return ReadItems() == 1; }

void CLaySetupGenPage::DoDataExchange(CMacDataExchange* exchange)
{
    if (exchange->m_bSaveAndValidate && ReadItems() != 1)
        exchange->Fail();
}

void CLaySetupGenPage::SetItems()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return;
    const Layout& layout = model->GetLayout();
    const uint32_t word = layout.GetLayoutFlags();
    // This option is stored negated and in the member flags, apart from the layout flags read
    // above.
    SetCtlCheck(kInMenu, (layout.GetMemberFlags() & Layout::kNotInLayoutsMenu) ? 0 : 1);
    if (auto* name = MAC_DYNAMIC_DOWNCAST(CTNEditCtl, GetDlgItem(kName))) {
        name->SetLimitText(kMaxNameLength);
        SetCtlText(kName, layout.GetName());
        name->SetSel(0, -1);
    }
    SetCtlCheck(kAutoSave, (word & kNoAutoSave) ? 0 : 1);
    SetCtlCheck(kFieldFrames, (word & Layout::kShowFieldBorders) ? 1 : 0);
    // A word of 0 shows this option as on. ReadItems starts such a word from kPageDefault, so an
    // untouched page turns 0 into 0xF30801.
    SetCtlCheck(kOption135, (word & kOption1) || word == 0 ? 1 : 0);
    SetCtlCheck(kQuickFind, (word & Layout::kQuickFindDisabled) ? 0 : 1);
    SetCtlCheck(kOption136, (word & kNoOption136) ? 0 : 1);
    SetCtlEnable(kResetQuickFind, !m_resetQuickFindPending && QuickFindDiffersFromDefault(*model));
}

void CLaySetupGenPage::InitTablePopup()
{
    CLaySetupMdl* model = Model();
    auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kTablePopup));
    if (!model || !popup)
        return;
    // The popup gets a plain pointer to this catalog, so m_aliases has to live as long as the
    // popup uses it.
    m_aliases = std::make_unique<Vireo::DBTableAliasCatalog>(model->GetWindow().GetFileUser());
    popup->SetCurTableAliasKey(0, false, false, true);
    popup->SetTableAliasCatalog(m_aliases.get());
    const Vireo::unistring& table = model->GetLayout().GetTableAliasKey();
    if (!table.empty())
        popup->SetSelectByTableKey(m_aliases->GetKeyByName(table));
}

void CLaySetupGenPage::InitMenuSetPopup()
{
    CLaySetupMdl* model = Model();
    auto* popup = MAC_DYNAMIC_DOWNCAST(TNMenuSetPopup, GetDlgItem(kMenuSetPopup));
    if (!model || !popup)
        return;
    popup->SetWithFileDefault(true);
    popup->SetMenuSetCatalog(&model->GetWindow().GetFileUser().GetMenuSetCatalog());
    popup->SetSelectByMenuSetKey(model->GetLayout().GetMenuSetKey());
}

void CLaySetupGenPage::OnMenuSetPopup()
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNMenuSetPopup, GetDlgItem(kMenuSetPopup)))
        popup->OnMenuChanged();
}

void CLaySetupGenPage::OnTablePopup()
{
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kTablePopup)))
        popup->OnMenuChanged();
}

void CLaySetupGenPage::OnEnableQuickFind()
{
    CLaySetupMdl* model = Model();
    if (!model || !Checked(*this, kQuickFind) || HasFieldsEnabledForQuickFind(model->GetLayout()))
        return;
    // Any answer but 1 leaves the quick find box checked and the fields as they are.
    if (TNError::ConfirmAlert(TNError(kAskQuickFindWithoutFields)) == 1) {
        SetCtlEnable(kResetQuickFind, 0);
        m_resetQuickFindPending = true;
    }
}

void CLaySetupGenPage::OnResetQuickFind()
{
    if (TNError::ConfirmAlert(TNError(kAskResetQuickFind)) != 1)
        return;
    SetCtlEnable(kResetQuickFind, 0);
    m_resetQuickFindPending = true;
}

// The name is checked before the first write, so a refusal, 2, leaves the layout unchanged.
// Without a model there is nothing to store and the result is 1, which callers take as success.
int CLaySetupGenPage::ReadItems()
{
    CLaySetupMdl* model = Model();
    if (!model)
        return 1;
    Layout& layout = model->GetLayout();
    TNDocWindow& window = model->GetWindow();
    Vireo::unistring name;
    GetCtlText(kName, name);
    if (name.empty()) {
        TNError::HandleError(TNError(kErrBadName));
        SetCtlFocus(kName);
        return 2;
    }
    layout.SetName(name);

    const uint32_t stored = layout.GetLayoutFlags();
    // Bits that belong to other pages pass through. A stored 0x11 becomes 0 here, gets 0x1 back if
    // kOption135 is checked, and gets 0x10 back only if kAutoSave is unchecked.
    uint32_t word = stored ? stored & ~kPageFlags : kPageDefault;
    if (!Checked(*this, kAutoSave))
        word |= kNoAutoSave;
    if (Checked(*this, kFieldFrames))
        word |= Layout::kShowFieldBorders;
    if (Checked(*this, kOption135))
        word |= kOption1;
    if (!Checked(*this, kQuickFind))
        word |= Layout::kQuickFindDisabled;
    if (!Checked(*this, kOption136))
        word |= kNoOption136;
    layout.SetLayoutFlags(word, false);

    const uint32_t member = layout.GetMemberFlags() & ~uint32_t(Layout::kNotInLayoutsMenu);
    layout.SetMemberFlags(Checked(*this, kInMenu) ? member : member | Layout::kNotInLayoutsMenu);

    // A key of 0 stores nothing, and the layout keeps the table it has.
    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kTablePopup)); popup && m_aliases)
        if (const uint64_t key = popup->GetSelectedTableKey())
            layout.SetTableAlias(m_aliases->GetName(key));

    if (auto* popup = MAC_DYNAMIC_DOWNCAST(TNMenuSetPopup, GetDlgItem(kMenuSetPopup))) {
        Vireo::HBAbstractKey chosen;
        const bool fileDefault = popup->IsFileDefaultSelection();
        // The file default counts as a choice even if GetSelectedKey finds no key, and is stored
        // as 0. With neither, the layout's menu set stays.
        if (popup->GetSelectedKey(chosen) || fileDefault) {
            const uint32_t key = fileDefault ? 0 : uint32_t(chosen.GetSerialKeyValue());
            // The window shows this layout: its installed set gives way.
            if (key != layout.GetMenuSetKey() && window.GetLayout().get() == &layout)
                window.SetMenuSetKey(0);
            // Stored only after the comparison above, which needs the layout's old key.
            layout.SetMenuSetKey(key);
        }
    }

    // The mark is not cleared here, so a later read repeats the reset and ends with the same field
    // flags.
    if (m_resetQuickFindPending) {
        Vireo::LayoutObjectStore& store = layout.GetObjectStore();
        for (LO* object : store.GetAllObjects()) {
            auto* field = dynamic_cast<Vireo::FieldLayoutObject*>(object);
            // Locked fields keep their setting, so QuickFindDiffersFromDefault can still be true
            // after a reset.
            if (!field || (field->GetFlags() & LO::kLocked))
                continue;
            field->SetFieldFlags(field->GetFieldFlags() & ~uint32_t(Vireo::FieldLayoutObject::kNoQuickFind));
            store.MarkChanged(field->GetKey(), Vireo::LayoutObjectStore::kChangedContent);
        }
    }
    return 1;
}

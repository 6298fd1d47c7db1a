/*
 * Runs the modal dialog in which a script step picks a field and, when asked, a repetition entered
 * as a whole number or as a calculation. OnInitDialog fills the controls and builds the mediator
 * that ties the table pop-up to the field list; later menu changes go through it. The list
 * selection decides whether OK is enabled. Results leave through ReadItems alone, called from the
 * data exchange when saving: the field and a plain repetition go to m_spec, a calculation goes to
 * the script step. SetCalcRepInfo has to be called before DoModal, or there is no step to load
 * from.
 */
#include "scripts/CSpecifyFieldForScriptDlog.h"

#include "dialogs/CTNCalculationEditCtl.h"
#include "dialogs/CTNWholeEditCtl.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListLayoutMediator.h"
#include "dialogs/TNTableAliasLayoutPopup.h"
#include "dialogs/TNUserFieldListData.h"
#include "framework/CMacDataExchange.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"
#include "scripts/SCRIPTS.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNScript.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

constexpr short kOKButton = 1;
constexpr short kCancelButton = 2;
constexpr int kListDoubleClick = -3;
constexpr int kColumnWidth = 199;
constexpr int kCalcTextLimit = 30000;
constexpr long kWholeTextLimit = 5;
// Past the longest calculation text of 30000, so a selection from 0 to here covers the whole box.
constexpr int kSelectAllEnd = 32767;
// The key of the repetition calculation in the step's settings: loaded in OnInitDialog, saved or
// erased in ReadItems.
constexpr uint16_t kRepetitionSetting = Vireo::TNScriptStep::kRepetition;

// askRepetition wins: with it false, calcRepetition has no effect. The constructor combines the
// two flags the same way, so m_calcRepetition is never set for a template without a repetition.
uint32_t TemplateFor(bool calcRepetition, bool askRepetition)
{
    if (!askRepetition)
        return CSpecifyFieldForScriptDlog::kNoRepetitionTemplate;
    return calcRepetition ? CSpecifyFieldForScriptDlog::kCalcRepetitionTemplate
                          : CSpecifyFieldForScriptDlog::kRepetitionTemplate;
}

// A repetition the text names as a plain number; 0 for any other text.
int16_t PlainRepetition(const Vireo::unistring& text)
{
    const std::string digits = text.ToUTF8();
    // from_chars does not skip leading blanks, so the spaces at both ends are left out by hand.
    const auto first = digits.find_first_not_of(' ');
    const auto last = digits.find_last_not_of(' ');
    if (first == std::string::npos)
        return 0;
    int value = 0;
    const char* end = digits.data() + last + 1;
    const auto [at, ec] = std::from_chars(digits.data() + first, end, value);
    // The number must use up the whole text: " 12 " gives 12, but "3+1" stops at the plus sign and
    // gives 0, which leaves it a calculation. Zero, negative numbers and numbers above
    // kMaxRepetition give 0 as well.
    if (ec != std::errc() || at != end || value < 1 || value > CSpecifyFieldForScriptDlog::kMaxRepetition)
        return 0;
    return int16_t(value);
}

}

MAC_BEGIN_MESSAGE_MAP(CSpecifyFieldForScriptDlog, CTNDialog)
MAC_ON_CONTROL(1, CSpecifyFieldForScriptDlog::kTablePopup, DoTableMenu)
MAC_ON_LIST_SELCHANGE(CSpecifyFieldForScriptDlog::kFieldList, OnFieldListSel)
MAC_ON_NOTIFY(kListDoubleClick, CSpecifyFieldForScriptDlog::kFieldList, OnFieldListDoubleClick)
MAC_ON_COMMAND(CSpecifyFieldForScriptDlog::kRepetitionCalc, OnRepetitionCalc)
MAC_END_MESSAGE_MAP()

CSpecifyFieldForScriptDlog::CSpecifyFieldForScriptDlog(Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec,
    bool calcRepetition, bool askRepetition)
    : CTNDialog(TemplateFor(calcRepetition, askRepetition)), m_file(file), m_spec(spec),
      m_calcRepetition(calcRepetition && askRepetition), m_askRepetition(askRepetition),
      m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, false))
{
}

// The layout form asks for a plain number repetition. The layout is set in the body because a
// delegating constructor can't initialize members itself.
CSpecifyFieldForScriptDlog::CSpecifyFieldForScriptDlog(
    Vireo::TNFileUser& file, Vireo::DBFieldSpec& spec, const Vireo::TNLayout* layout)
    : CSpecifyFieldForScriptDlog(file, spec, false, true)
{
    m_layout = layout;
}

CSpecifyFieldForScriptDlog::~CSpecifyFieldForScriptDlog()
{
    // The controls point at data that this dialog's members own, so they let go of it before those
    // members are destroyed.
    if (CMacListCtrl* list = FieldList())
        list->SetListData(nullptr);
    if (TNTableAliasLayoutPopup* popup = TablePopup()) {
        popup->SetLayout(nullptr);
        popup->SetTableAliasCatalog(nullptr);
    }
}

void CSpecifyFieldForScriptDlog::SetCalcRepInfo(Vireo::ScriptStepListIter list, int16_t stepIndex)
{
    // The step is kept as list and index, and Step() looks it up at each use, so no pointer to a
    // step is held between calls.
    m_list = std::move(list);
    m_stepIndex = stepIndex;
}

Vireo::TNScriptStep* CSpecifyFieldForScriptDlog::Step() const
{
    // Null until SetCalcRepInfo has given a list; callers test the result.
    return m_list ? m_list->Get(m_stepIndex) : nullptr;
}

CMacListCtrl* CSpecifyFieldForScriptDlog::FieldList() const
{
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList));
}

TNTableAliasLayoutPopup* CSpecifyFieldForScriptDlog::TablePopup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNTableAliasLayoutPopup, GetDlgItem(kTablePopup));
}

long CSpecifyFieldForScriptDlog::DoModal()
{
    // Both classes have to be named before the dialog is created, since FieldList and TablePopup
    // downcast to them. If that fails, the dialog isn't shown and the answer is Cancel.
    if (!AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kTablePopup, MAC_RUNTIME_CLASS(TNTableAliasLayoutPopup)))
        return kCancelButton;
    return CTNDialog::DoModal();
}

bool CSpecifyFieldForScriptDlog::OnInitDialog()
{
    const bool result = CTNDialog::OnInitDialog();
    if (m_calcRepetition) {
        DLOG_InstallCalculationEdit(kRepetition, &m_file, nullptr, Vireo::DBDataType::kNumber, kRepetitionCalc,
            kCalcTextLimit, false, false);
        // The step's own calculation comes first. When the box is still empty afterwards, the
        // number in m_spec is shown: after a plain 3 was saved, the step holds no calculation and
        // the box reads 3.
        if (const Vireo::TNScriptStep* step = Step())
            LoadCalculation(*this, kRepetition, m_file, *step, m_contextAlias, kRepetitionSetting);
        Vireo::unistring text;
        GetCtlText(kRepetition, text);
        if (text.empty())
            SetCtlText(kRepetition, Vireo::unistring::FromASCII(std::to_string(m_spec.repetition)));
    } else if (m_askRepetition) {
        // Clamped because a spec saved with a calculation carries repetition 0; it shows as 1
        // here.
        DLOG_InstallWholeEdit(kRepetition, std::clamp<long>(m_spec.repetition, 1, kMaxRepetition), 1, kMaxRepetition,
            kWholeTextLimit);
    }
    if (m_askRepetition)
        SelectDialogItemText(kRepetition, 0, kSelectAllEnd);

    CMacListCtrl* list = FieldList();
    if (list) {
        list->InsertColumn(0, {}, kListAlignLeft, kColumnWidth, 0, 0);
        list->SetFillerColumn(0);
        m_fields->AddListCtrl(list);
    }
    TNTableAliasLayoutPopup* popup = TablePopup();
    m_aliases = std::make_unique<Vireo::DBTableAliasCatalog>(m_file);
    popup->SetTableAliasCatalog(m_aliases.get());
    // With a layout there is a second source of rows, the layout's fields. Without one
    // m_layoutFields stays null, and the code below tests that to tell the two cases apart.
    if (m_layout) {
        m_layoutFields = std::make_unique<TNUserFieldListData>(&m_file, nullptr, 0);
        m_layoutFields->SetLayout(m_layout);
        popup->SetCurTableAliasKey(m_file.GetSchema().FindTableAlias(m_layout->GetTableAliasKey()), false, false, true);
        popup->SetLayout(m_layout);
    }
    popup->SetSelectByTableKey(m_spec.alias);
    // An occurrence that went shows the first one.
    if (!popup->GetSelectedTableKey() && !m_layout && popup->GetMenu() && popup->GetMenu()->GetItemCount() > 0) {
        popup->SetMenuSelection(1);
        popup->OnMenuChanged();
    }
    m_mediator = std::make_unique<TNFieldListLayoutMediator>(popup, m_fields.get(), m_layoutFields.get());
    m_mediator->SetTableAliasPopup(popup);
    if (m_layoutFields) {
        // The layout item replaces the search for the spec's field. Otherwise a row is chosen only
        // if the pop-up really stands on the spec's occurrence; after the fallback to the first
        // item, none is.
        m_mediator->SelectLayoutMenuItem(list);
    } else if (list && m_spec.field && popup->GetSelectedTableKey() == m_spec.alias) {
        const int row = m_fields->GetItemIndex(Vireo::HBAbstractKey::Serial(m_spec.field));
        if (row >= 0)
            list->SelectItem(row, 1, 0, 1);
    }
    // Called by hand so that the buttons match the starting selection, even when no row was
    // chosen.
    OnFieldListSel();
    SetCtlFocus(kFieldList);
    return result;
}

void CSpecifyFieldForScriptDlog::DoTableMenu()
{
    TNTableAliasLayoutPopup* popup = TablePopup();
    CMacListCtrl* list = FieldList();
    // The menu can do nothing before OnInitDialog has made the mediator.
    if (!popup || !m_mediator)
        return;
    const bool wasLayout = m_mediator->IsLayoutSelected();
    const uint64_t before = popup->GetSelectedTableKey();
    // Another occurrence of the same base table keeps the chosen fields.
    TNCatalogListData::KeyList chosen;
    // The keys are read before the mediator changes the list, as the old selection can't be relied
    // on afterwards. Coming from the layout item, nothing is kept.
    if (!wasLayout && before)
        m_fields->GetSelectedItemKeys(chosen, false, false);
    m_mediator->OnMenuChanged(list);
    const uint64_t after = popup->GetSelectedTableKey();
    if (list && after != before) {
        list->SelectNone();
        // With two occurrences of one base table, fields 3 and 5 chosen in the first are chosen
        // again in the second. For a different base table, or the layout item, the selection stays
        // empty.
        if (!m_mediator->IsLayoutSelected() && m_aliases->GetBaseTable(after) == m_aliases->GetBaseTable(before))
            m_fields->SelectItemKeys(chosen);
    }
    OnFieldListSel();
}

void CSpecifyFieldForScriptDlog::OnFieldListSel()
{
    const CMacListCtrl* list = FieldList();
    const bool chosen = list && list->GetSelectedCount() > 0;
    // With nothing chosen, Cancel becomes the default button, so the default is never the disabled
    // OK.
    DLOG_SetDefaultButtons(chosen ? kOKButton : kCancelButton, kCancelButton);
    SetCtlEnable(kOKButton, chosen);
}

void CSpecifyFieldForScriptDlog::OnFieldListDoubleClick(MacNMHDR*, int64_t*)
{
    const CMacListCtrl* list = FieldList();
    // A double click that leaves no row selected does not close the dialog.
    if (list && list->GetSelectedCount() > 0)
        OnOK();
}

void CSpecifyFieldForScriptDlog::OnRepetitionCalc()
{
    if (!m_calcRepetition)
        return;
    // Works on the text in the box; the step isn't passed and changes only when ReadItems saves.
    EditCalculation(*this, kRepetition, m_file, m_contextAlias, Vireo::DBDataType::kNumber, false, nullptr);
}

void CSpecifyFieldForScriptDlog::OnOK()
{
    // An empty calculated repetition is the first.
    Vireo::unistring text;
    // The text is fetched inside the condition, and only for a calculated repetition. The 1 must
    // be in the box before the base class goes on, so that a save reads it as a plain number.
    if (m_calcRepetition && (GetCtlText(kRepetition, text), text.empty()))
        SetCtlText(kRepetition, u"1");
    CTNDialog::OnOK();
}

void CSpecifyFieldForScriptDlog::DoDataExchange(CMacDataExchange* exchange)
{
    // Only the saving direction does work here, as OnInitDialog has already filled the controls. A
    // calculation that can't be saved makes the exchange fail.
    if (exchange->m_bSaveAndValidate && !ReadItems())
        exchange->Fail();
}

bool CSpecifyFieldForScriptDlog::ReadItems()
{
    const CMacListCtrl* list = FieldList();
    // Only the first selected row counts, even if several are selected.
    const long row = list ? list->GetNextSelection(-1) : -1;
    Vireo::DBFieldSpec chosen;
    // Without a usable row the exchange still succeeds, and m_spec keeps its old value.
    if (row < 0 || !m_mediator || !m_mediator->GetItem(int(row), chosen))
        return true;
    chosen.repetition = 1;
    if (m_askRepetition && !m_calcRepetition) {
        const auto* edit = MAC_DYNAMIC_DOWNCAST(CTNWholeEditCtl, GetDlgItem(kRepetition));
        chosen.repetition = edit ? int16_t(std::clamp<int32_t>(edit->GetValue(), 1, kMaxRepetition)) : 1;
    } else if (m_calcRepetition) {
        Vireo::TNScriptStep* step = Step();
        Vireo::unistring text;
        GetCtlText(kRepetition, text);
        // A plain number lives in m_spec, and the step's calculation is erased; left there, it
        // would be loaded ahead of the number the next time.
        if (const int16_t plain = PlainRepetition(text)) {
            chosen.repetition = plain;
            if (step)
                step->settings.erase(kRepetitionSetting);
        } else {
            // A true result from SaveCalculation is the failure here. Returning before the
            // assignment below leaves m_spec as it was.
            if (step
                && SaveCalculation(*this, kRepetition, m_file, *step, m_contextAlias, Vireo::DBDataType::kNumber,
                    kRepetitionSetting, false))
                return false;
            // 0 marks the repetition as calculated; a plain one is at least 1.
            chosen.repetition = 0;
        }
    }
    m_spec = chosen;
    return true;
}

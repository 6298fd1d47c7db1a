/*
 * Lets the user pick one or two fields as the source of a value list, with options for sorting and
 * related values. OnInitDialog copies the list's field source into the controls, the handlers keep
 * enabled states in step, and WriteItems builds a new source from the controls on OK. The value
 * list may already be open when the dialog starts; m_open records that this dialog opened it, and
 * only then does the dialog commit or abort it. DoModal has to create the two mediators before the
 * dialog runs, because the handlers use them without a null check.
 */
#include "schema/SpecifyFieldBasedValueList.h"

#include "dialogs/CTNPopupCtl.h"
#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListMediator.h"
#include "dialogs/TNTableAliasPopup.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"
#include "framework/XMenu.h"

#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Stratum/DBValueList.h"
#include "Trellis/TNFileUser.h"

namespace {

using List = Vireo::DBValueList;

// Gives null when the catalog's file user is of another type; DoModal then returns kCancel without
// running the dialog.
Vireo::TNFileUser* FileUserOf(Vireo::DBTableAliasCatalog& aliases)
{
    return dynamic_cast<Vireo::TNFileUser*>(&aliases.GetFileUser());
}

// Both field lists get their data from here, so container fields are excluded from the first and
// second list alike.
std::unique_ptr<TNFieldListData> MakeFieldList()
{
    auto fields = std::make_unique<TNFieldListData>(nullptr, nullptr, false, true);
    fields->mExcludedDataType = Vireo::DBDataType::kContainer;
    return fields;
}

}

MAC_BEGIN_MESSAGE_MAP(SpecifyFieldBasedValueList, CTNDialog)
MAC_ON_LIST_SELCHANGE(SpecifyFieldBasedValueList::kFirstList, OnFieldList1)
MAC_ON_LIST_SELCHANGE(SpecifyFieldBasedValueList::kSecondList, AbleSecondaryItems)
MAC_ON_CONTROL(1, SpecifyFieldBasedValueList::kFirstTable, OnPrimaryTableMenu)
MAC_ON_CONTROL(1, SpecifyFieldBasedValueList::kSecondTable, OnSecondaryTableMenu)
MAC_ON_CONTROL(1, SpecifyFieldBasedValueList::kRelatedTable, OnRelatedValuesTableMenu)
MAC_ON_COMMAND(SpecifyFieldBasedValueList::kUseSecond, OnSecondaryCheckbox)
MAC_ON_COMMAND(SpecifyFieldBasedValueList::kOnlySecond, OnShowOnlySecondFieldCheckbox)
MAC_ON_COMMAND(SpecifyFieldBasedValueList::kResort, OnResortCheckbox)
MAC_ON_COMMAND_RANGE(SpecifyFieldBasedValueList::kAllValues, SpecifyFieldBasedValueList::kRelatedValues,
    OnRelatedValuesRadioButton)
MAC_END_MESSAGE_MAP()

SpecifyFieldBasedValueList::SpecifyFieldBasedValueList(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog& aliases)
    : CTNDialog(kTemplate), m_list(list), m_aliases(aliases), m_firstFields(MakeFieldList()),
      m_secondFields(MakeFieldList())
{
    m_languages.InitMenuDataFromResource();
}

SpecifyFieldBasedValueList::~SpecifyFieldBasedValueList()
{
    // Catches a dialog destroyed without a successful OnOK or an OnCancel. Both of those clear
    // m_open, so the edit is not aborted a second time.
    if (m_open)
        m_list.Abort();
}

long SpecifyFieldBasedValueList::DoModal()
{
    Vireo::TNFileUser* user = FileUserOf(m_aliases);
    if (!user || !AddCtlDynamic(kFirstList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kSecondList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kRelatedTable, MAC_RUNTIME_CLASS(TNTableAliasPopup))
        || !AddCtlDynamic(kLanguage, MAC_RUNTIME_CLASS(CTNPopupCtl)))
        return kCancel;
    // The mediators refer to the field data made in the constructor and must exist before the base
    // DoModal, since OnInitDialog installs them.
    m_first = std::make_unique<TNFieldListMediator>(*user, *m_firstFields);
    m_second = std::make_unique<TNFieldListMediator>(*user, *m_secondFields);
    return CTNDialog::DoModal();
}

void SpecifyFieldBasedValueList::OnDestroy()
{
    // The field data belongs to this object and can outlive the list controls, so the link is cut
    // in both directions before the base class handles the destruction.
    for (auto [id, fields] : { std::pair<short, TNFieldListData*> { kFirstList, m_firstFields.get() },
             { kSecondList, m_secondFields.get() } })
        if (CMacListCtrl* list = List(id)) {
            fields->RemoveListCtrl(list);
            list->SetListData(nullptr);
        }
    CTNDialog::OnDestroy();
}

CMacListCtrl* SpecifyFieldBasedValueList::List(short id) const
{
    // Null when the control is missing or is not a CMacListCtrl, which is why callers test the
    // result.
    return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(unsigned(id)));
}

TNTableAliasPopup* SpecifyFieldBasedValueList::RelatedPopup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kRelatedTable));
}

bool SpecifyFieldBasedValueList::HasSelection(short id) const
{
    const CMacListCtrl* list = List(id);
    // Searching from -1 includes row 0; a negative result means that no row is selected.
    return list && list->GetNextSelection(-1) >= 0;
}

bool SpecifyFieldBasedValueList::OnInitDialog()
{
    // Opened from Edit Value List the list is open there already: this
    // dialog then writes into that edit, which OK there commits.
    if (!m_list.IsOpen()) {
        // If opening fails, m_open stays false, so nothing later aborts an edit that this dialog
        // does not hold.
        if (Vireo::DBError e = m_list.Open()) {
            TNError::HandleError(TNError(e));
            EndDialog(kCancel);
            return false;
        }
        m_open = true;
    }
    const bool result = CTNDialog::OnInitDialog();
    const List::FieldSource source = m_list.GetFieldSource();
    // OnCancel puts this type and source back when the list was opened by the caller, whose edit
    // must not be aborted here.
    m_savedType = m_list.GetType();
    m_savedSource = source;

    const List::SortSpec sort = source.sort;
    // An empty sort means no resorting. Otherwise only the first sort entry supplies the language,
    // matching the single entry that WriteItems stores.
    SetCtlCheck(kResort, sort.empty() ? 0 : 1);
    m_languages.m_currentLocale = sort.empty() ? 0 : int32_t(sort.front().language);
    int16_t selection = 1;
    if (XMenu* menu = m_languages.CreateAndAddItems(selection))
        DLOG_InstallPopUp(kLanguage, 0, selection, menu, 0, 0, 1, 0);

    Vireo::DBSchema& schema = m_aliases.GetSchema();
    // A stored field counts as known only if its key is nonzero and its occurrence is found in the
    // schema. Otherwise the dialog starts at the first occurrence with no field selected.
    const bool firstKnown = source.primary.field && schema.GetAliasTable(source.primary.alias);
    const uint64_t firstAlias = firstKnown ? source.primary.alias : 0;
    // Each list gets its column and data before the mediators show an occurrence and a field is
    // selected in it.
    for (auto [id, fields] : { std::pair<short, TNFieldListData*> { kFirstList, m_firstFields.get() },
             { kSecondList, m_secondFields.get() } })
        if (CMacListCtrl* list = List(id)) {
            list->InsertColumn(0, {}, kListAlignLeft, 220, 0, 0);
            list->SetFillerColumn(0);
            fields->AddListCtrl(list);
        }
    m_first->Install(*this, kFirstTable, kFirstMenuID, 0);
    m_first->ShowOccurrence(firstAlias ? firstAlias : m_first->FirstOccurrence(), false);
    // The second mediator starts from the occurrence shown by the first, so the first must be
    // installed and shown before this.
    m_second->Install(*this, kSecondTable, kSecondMenuID, m_first->GetShownAlias());
    const bool secondKnown = source.secondary.field && schema.GetAliasTable(source.secondary.alias);
    m_second->ShowOccurrence(secondKnown ? source.secondary.alias : m_first->GetShownAlias(), false);
    if (firstKnown)
        m_first->SelectField(source.primary.alias, source.primary.field);
    if (secondKnown)
        m_second->SelectField(source.secondary.alias, source.secondary.field);

    SetCtlCheck(kUseSecond, secondKnown ? 1 : 0);
    // Radio groups are addressed by their first button and a zero-based index, so 1 here means
    // kRelatedValues. WriteItems turns the same index back into the option flag.
    SetCtlRadioGroup(kAllValues, (source.options & List::kOnlyRelated) ? 1 : 0);
    SetCtlRadioGroup(kSortByFirst, (source.options & List::kSortBySecond) ? 1 : 0);
    SetCtlCheck(kOnlySecond, (source.options & List::kOnlySecond) ? 1 : 0);

    const bool chosen = HasSelection(kFirstList);
    // None of these choices means anything before a first field is selected; OnFieldList1 enables
    // them later.
    for (short id : { kUseSecond, kResort, kAllValues, kRelatedValues })
        SetCtlEnable(id, chosen);
    if (TNTableAliasPopup* popup = RelatedPopup()) {
        popup->SetTableAliasCatalog(&m_aliases);
        popup->SetCurTableAliasKey(m_first->GetShownAlias(), false, true, true);
        // A start alias of 0 means none was stored, so the popup falls back to the first list's
        // occurrence.
        popup->SetSelectByTableKey(source.startAlias ? source.startAlias : m_first->GetShownAlias());
    }
    SetCtlEnable(kRelatedTable, chosen && (source.options & List::kOnlyRelated));
    SetCtlEnable(kLanguage, Checked(kResort));
    // Has to come last, because it reads the check and enabled state of kUseSecond set above.
    AbleSecondaryItems();
    return result;
}

void SpecifyFieldBasedValueList::OnFieldList1()
{
    AbleOkItems();
    if (HasSelection(kFirstList)) {
        for (short id : { kAllValues, kRelatedValues, kUseSecond, kResort })
            SetCtlEnable(id, 1);
        SetCtlEnable(kRelatedTable, GetCtlRadioGroup(kAllValues) == 1);
    }
    // The second list is usable only if its checkbox is both ticked and enabled; a tick on a
    // disabled checkbox does not count.
    const bool second = Checked(kUseSecond) && IsCtlEnabled(kUseSecond);
    SetCtlEnable(kSecondList, second);
    SetCtlEnable(kSecondTable, second);
}

// Enabling goes in steps: the checkbox opens the second list, a selection there opens the options.
// The sort buttons also need kOnlySecond off, because that option fixes sorting to the second
// field. Ending with AbleOkItems lets callers refresh the OK button through this one call.
void SpecifyFieldBasedValueList::AbleSecondaryItems()
{
    const bool second = Checked(kUseSecond) && IsCtlEnabled(kUseSecond);
    SetCtlEnable(kSecondList, second);
    SetCtlEnable(kSecondTable, second);
    const bool chosen = second && HasSelection(kSecondList);
    for (short id : { kSortLabel, kSortByFirst, kSortBySecond })
        SetCtlEnable(id, chosen && !Checked(kOnlySecond));
    SetCtlEnable(kOnlySecond, chosen);
    AbleOkItems();
}

bool SpecifyFieldBasedValueList::TwoTablesAreRelated() const
{
    const uint64_t first = m_first->GetShownAlias(), second = m_second->GetShownAlias();
    // The same occurrence twice counts as related without asking the schema.
    return first == second || m_aliases.GetSchema().IsRelated(first, second);
}

// OK needs a first field. With kUseSecond ticked it also needs a second field from the same or a
// related occurrence, so two selected fields from unrelated occurrences leave it disabled.
void SpecifyFieldBasedValueList::AbleOkItems()
{
    bool ok = HasSelection(kFirstList);
    if (ok && Checked(kUseSecond))
        ok = HasSelection(kSecondList) && TwoTablesAreRelated();
    SetCtlEnable(1, ok);
}

void SpecifyFieldBasedValueList::OnPrimaryTableMenu()
{
    // The alias is read before and after the mediator handles the menu, so choosing the occurrence
    // already shown keeps the selected field.
    const uint64_t before = m_first->GetShownAlias();
    m_first->OnMenuChanged();
    const uint64_t now = m_first->GetShownAlias();
    if (now != before) {
        // The selected row belonged to the fields of the previous occurrence.
        if (CMacListCtrl* list = List(kFirstList))
            list->SelectNone();
        // The second occurrence follows the first until a second field is used.
        if (!Checked(kUseSecond) || !m_second->GetShownAlias())
            m_second->ShowOccurrence(now, false);
        TNTableAliasPopup* popup = RelatedPopup();
        // Read before the popup is given the new occurrence, so the relation test below uses the
        // start table chosen until now. Without a popup it is 0.
        const uint64_t start = popup ? popup->GetSelectedTableKey() : 0;
        if (popup)
            popup->SetCurTableAliasKey(now, false, true, true);
        const bool related = start == now || m_aliases.GetSchema().IsRelated(start, now);
        // Related values need a start table that is the new occurrence or related to it. If start
        // is 5, the new one is 7 and they are unrelated, the group goes back to index 0, all
        // values, and the popup is disabled.
        if (!related && GetCtlRadioGroup(kAllValues) == 1) {
            SetCtlRadioGroup(kAllValues, 0);
            SetCtlEnable(kRelatedTable, 0);
        }
    }
    OnFieldList1();
    AbleSecondaryItems();
}

void SpecifyFieldBasedValueList::OnSecondaryTableMenu()
{
    const uint64_t before = m_second->GetShownAlias();
    m_second->OnMenuChanged();
    // As with the first list, a selection is dropped only when the occurrence really changed.
    if (m_second->GetShownAlias() != before)
        if (CMacListCtrl* list = List(kSecondList))
            list->SelectNone();
    AbleSecondaryItems();
}

void SpecifyFieldBasedValueList::OnSecondaryCheckbox()
{
    if (Checked(kUseSecond)) {
        if (!m_second->GetShownAlias())
            m_second->ShowOccurrence(m_first->GetShownAlias(), false);
    } else {
        // WriteItems reads these two controls whether or not a second field is used, so they are
        // reset here to keep their flags out of the stored options.
        SetCtlRadioGroup(kSortByFirst, 0);
        SetCtlCheck(kOnlySecond, 0);
    }
    AbleSecondaryItems();
}

void SpecifyFieldBasedValueList::OnShowOnlySecondFieldCheckbox()
{
    // Showing only the second field implies sorting by it. Clearing the checkbox leaves that sort
    // choice in place but lets the user change it again.
    if (Checked(kOnlySecond))
        SetCtlRadioGroup(kSortByFirst, 1);
    AbleSecondaryItems();
}

void SpecifyFieldBasedValueList::OnRelatedValuesTableMenu()
{
    if (TNTableAliasPopup* popup = RelatedPopup())
        popup->OnMenuChanged();
}

void SpecifyFieldBasedValueList::OnRelatedValuesRadioButton(uint32_t id)
{
    SetCtlEnable(kRelatedTable, id == kRelatedValues);
}

void SpecifyFieldBasedValueList::OnResortCheckbox() { SetCtlEnable(kLanguage, Checked(kResort)); }

// Combines the occurrence shown by the mediator with the field key of the first selected row. On
// false, out is left as it was.
bool SpecifyFieldBasedValueList::GetListSelection(short id, const TNFieldListMediator& mediator,
    const TNFieldListData& fields, Vireo::DBFieldSpec& out) const
{
    const CMacListCtrl* list = List(id);
    const long row = list ? list->GetNextSelection(-1) : -1;
    Vireo::HBAbstractKey key;
    if (row < 0 || !fields.GetItemKey(int(row), key))
        return false;
    out.alias = mediator.GetShownAlias();
    out.field = key.GetSerialKeyValue();
    out.repetition = 1;
    return true;
}

// Tells the user about the field itself and returns kNotIndexable, which OnOK takes as already
// reported. Joinable and shadow fields pass.
Vireo::Error SpecifyFieldBasedValueList::CheckIndexable(const Vireo::DBFieldSpec& spec) const
{
    Vireo::DBSchema& schema = m_aliases.GetSchema();
    const Vireo::DBField field(m_aliases.GetFileUser(), schema.GetAliasTable(spec.alias),
        Vireo::HBAbstractKey::Serial(spec.field));
    if (field.IsJoinable() || field.IsShadow())
        return {};
    Vireo::unistring name;
    field.GetName(name);
    TNError error(kNotIndexable);
    TNError::HandleFieldDefinitionError(error, name, {}, true);
    return Vireo::Error(kNotIndexable);
}

Vireo::Error SpecifyFieldBasedValueList::WriteItems()
{
    // Starts from the current source, so whatever the dialog does not set is kept, including both
    // fields if no first field is selected.
    List::FieldSource source = m_list.GetFieldSource();
    Vireo::DBFieldSpec first, second;
    if (GetListSelection(kFirstList, *m_first, *m_firstFields, first)) {
        if (Vireo::Error e = CheckIndexable(first))
            return e;
        const bool takesSecond = Checked(kUseSecond) && GetListSelection(kSecondList, *m_second, *m_secondFields, second);
        if (!takesSecond)
            second = {};
        else if (!(second == first) && GetCtlRadioGroup(kSortByFirst) == 1)
            if (Vireo::Error e = CheckIndexable(second))
                return e;
        source.primary = first;
        source.secondary = second;
        if (!takesSecond)
            source.secondary.field = 0;
    }
    // Built from zero rather than from the old options, so a flag whose control is now off
    // disappears.
    uint16_t options = 0;
    if (GetCtlRadioGroup(kAllValues) == 1)
        options |= List::kOnlyRelated;
    if (GetCtlRadioGroup(kSortByFirst) == 1)
        options |= List::kSortBySecond;
    if (Checked(kOnlySecond))
        options |= List::kOnlySecond;
    source.options = options;
    const TNTableAliasPopup* popup = RelatedPopup();
    source.startAlias = popup ? popup->GetSelectedTableKey() : 0;
    // The menu choice must reach m_languages before its locale is copied into the sort entry
    // below.
    if (auto* language = MAC_DYNAMIC_DOWNCAST(CTNPopupCtl, GetDlgItem(kLanguage)))
        m_languages.SetCountryFromMenuSelection(language->GetMenuSelection());
    if (Checked(kResort)) {
        // Leaves exactly one sort entry, creating it if there was none and dropping extra ones.
        source.sort.resize(1);
        source.sort.front().order = 0;
        source.sort.front().language = uint32_t(m_languages.m_currentLocale);
    } else {
        source.sort.clear();
    }
    return m_list.SetFieldSource(List::kFieldValues, source);
}

void SpecifyFieldBasedValueList::OnOK()
{
    // The new source is written first because the cycle check and the commit act on the list as it
    // then stands. On an error the dialog stays open, and m_open is unchanged, so the user can
    // correct the choice or cancel.
    Vireo::Error e = WriteItems();
    if (e.Code() == kNotIndexable)
        return;
    if (!e)
        e = m_list.CycleCheck();
    // A list opened by the caller is left uncommitted, as the caller's own OK decides about it.
    if (!e && m_open)
        e = m_list.Commit(false);
    if (e) {
        TNError::HandleError(TNError(e));
        return;
    }
    // Cleared after the commit so that the destructor does not abort a finished edit.
    m_open = false;
    EndDialog(kOK);
}

void SpecifyFieldBasedValueList::OnCancel()
{
    // An edit begun here is aborted as a whole. In a caller's edit only the type and field source
    // are put back, which also undoes what a failed OK may have written.
    if (m_open)
        m_list.Abort();
    else if (m_list.IsOpen())
        m_list.SetFieldSource(m_savedType, m_savedSource);
    m_open = false;
    EndDialog(kCancel);
}

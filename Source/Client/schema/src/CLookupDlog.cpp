/*
 * Runs the dialog that edits a field's lookup definition, working on the copy in m_def and writing
 * back only on OK. DoModal prepares the occurrence catalog and the mediator, OnInitDialog opens
 * the field and loads the controls, and AbleItems brings labels and enabling in line after each
 * change. ReadItems builds a new definition from the controls. The context popup picks the
 * starting occurrence, and the mediator supplies the related occurrence whose fields are listed.
 */
#include "CLookupDlog.h"
#include "FieldEditBracket.h"

#include "dialogs/TNError.h"
#include "dialogs/TNFieldListData.h"
#include "dialogs/TNFieldListMediator.h"
#include "dialogs/TNTableAliasPopup.h"
#include "framework/CMacListCtrl.h"
#include "framework/CMacMessageMap.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"

namespace {

constexpr int16_t kStrings = 329, kOneMatch = 2934, kSeveralMatches = 2935, kNoMatchField = 373, kEmpty = 885;
constexpr short kRelatedMenuID = 5514;

bool IsChecked(const XWndView& view, short id) { return view.GetCtlCheck(id) != 0; }

}

MAC_BEGIN_MESSAGE_MAP(CLookupDlog, CTNDialog)
MAC_ON_LIST_SELCHANGE(CLookupDlog::kFieldList, OnListHit)
MAC_ON_COMMAND_RANGE(CLookupDlog::kNoMatchFirst, CLookupDlog::kNoMatchConstant, OnRadioButton)
MAC_ON_CONTROL(1, CLookupDlog::kRelatedPopup, OnRelationsMenu)
MAC_ON_CONTROL(1, CLookupDlog::kContextPopup, OnLookupContextMenu)
MAC_END_MESSAGE_MAP()

CLookupDlog::CLookupDlog(Vireo::DBField& field)
    : CTNDialog(kTemplate), m_field(field), m_def(field.GetLookupDef()),
      m_fields(std::make_unique<TNFieldListData>(nullptr, nullptr, false, true))
{
}

CLookupDlog::~CLookupDlog() = default;

void CLookupDlog::OnDestroy()
{
    // The list control and the field data refer to each other, so both links are cut while the
    // control still exists, before the base class handles destruction.
    if (CMacListCtrl* list = FieldList()) {
        m_fields->RemoveListCtrl(list);
        list->SetListData(nullptr);
    }
    CTNDialog::OnDestroy();
}

CMacListCtrl* CLookupDlog::FieldList() const { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kFieldList)); }

TNTableAliasPopup* CLookupDlog::ContextPopup() const
{
    return MAC_DYNAMIC_DOWNCAST(TNTableAliasPopup, GetDlgItem(kContextPopup));
}

uint64_t CLookupDlog::ContextAlias() const
{
    const TNTableAliasPopup* popup = ContextPopup();
    // Zero means that no occurrence is chosen; AbleItems relies on this to skip the relationship
    // search.
    return popup ? popup->GetSelectedTableKey() : 0;
}

long CLookupDlog::DoModal()
{
    // The list and the popup must be added before the base class runs the dialog, since
    // OnInitDialog fetches them by ID. Without a TNFileUser or either control the result is
    // kCancel and no dialog runs.
    auto* user = dynamic_cast<Vireo::TNFileUser*>(m_field.GetFileUser());
    if (!user || !AddCtlDynamic(kFieldList, MAC_RUNTIME_CLASS(CMacListCtrl))
        || !AddCtlDynamic(kContextPopup, MAC_RUNTIME_CLASS(TNTableAliasPopup)))
        return kCancel;
    m_aliases = std::make_unique<Vireo::DBTableAliasCatalog>(*user);
    m_mediator = std::make_unique<TNFieldListMediator>(*user, *m_fields);
    return CTNDialog::DoModal();
}

bool CLookupDlog::OnInitDialog()
{
    // m_opened stays false when the open fails; OnOK and OnCancel pass it on, so the closing
    // helpers know whether this dialog opened the field.
    if (!OpenFieldForDialog(m_field, *this))
        return true;
    m_opened = true;
    Vireo::unistring name;
    m_field.GetName(name);
    ParamText(name, {}, {}, {});
    m_oneMatch = Vireo::DBResource::GetResourceString(kStrings, kOneMatch);
    m_severalMatches = Vireo::DBResource::GetResourceString(kStrings, kSeveralMatches);
    const bool result = CTNDialog::OnInitDialog();
    SetEditTextLimit(kConstant, 255);

    Vireo::DBSchema& schema = m_field.GetFileUser()->GetSchema();
    uint64_t first = 0;
    // Finds the earliest created occurrence that is based on the field's own table. It is the
    // default starting point when the definition names no context occurrence.
    auto it = m_aliases->MakeTableIterator(Vireo::DBCatalog::kByCreation);
    for (Vireo::HBAbstractKey key; !first && it->Next(key);)
        if (schema.GetAliasTable(key.GetSerialKeyValue()) == m_field.GetTable())
            first = key.GetSerialKeyValue();
    if (TNTableAliasPopup* popup = ContextPopup()) {
        popup->SetTableAliasCatalog(m_aliases.get());
        popup->SetSelectByTableKey(m_def.contextAlias ? m_def.contextAlias : first);
    }
    if (CMacListCtrl* list = FieldList()) {
        list->InsertColumn(0, {}, kListAlignLeft, 260, 0, 0);
        list->SetFillerColumn(0);
        m_fields->AddListCtrl(list);
    }
    // Install takes the context occurrence from the popup, so the popup's selection has to be set
    // before this call.
    m_mediator->Install(*this, kRelatedPopup, kRelatedMenuID, ContextAlias());
    // The stored source occurrence is shown only if the mediator lists it for this context;
    // otherwise the mediator's own choice stands.
    if (m_def.sourceAlias && m_mediator->Lists(m_def.sourceAlias))
        m_mediator->ShowOccurrence(m_def.sourceAlias, false);
    SetItems();
    AbleItems(true);
    // With choice 3 AbleItems may already have put the focus in the constant edit, and false goes
    // with a focus set by the dialog itself.
    return m_def.noMatch == 3 ? false : result;
}

void CLookupDlog::SetItems()
{
    // The value is an offset from the first radio button: 3 means control 104 + 3 = 107, the
    // constant choice. Values above 3 fall back to the first button.
    SetCtlRadioGroup(kNoMatchFirst, m_def.noMatch <= 3 ? m_def.noMatch : 0);
    SetCtlCheck(kCopyEmpty, m_def.copyEmpty == 0);
    Vireo::unistring constant;
    // A container shows a fixed resource string instead of its stored constant, and ReadItems
    // therefore does not read the edit back for containers.
    if (m_field.GetDataType() == Vireo::DBDataType::kContainer)
        constant = Vireo::DBResource::GetResourceString(kStrings, kEmpty);
    else
        m_field.GetMemberData(Vireo::KLookupValue, constant);
    SetCtlText(kConstant, constant);
    if (m_def.sourceAlias && m_def.sourceField)
        m_mediator->SelectField(m_def.sourceAlias, m_def.sourceField);
}

void CLookupDlog::AbleItems(bool focus)
{
    const uint64_t related = m_mediator->GetShownAlias();
    const uint64_t context = ContextAlias();
    Vireo::DBSchema& schema = m_field.GetFileUser()->GetSchema();
    Vireo::unistring match = Vireo::DBResource::GetResourceString(kStrings, kNoMatchField);
    Vireo::unistring line = m_oneMatch;
    // The search runs only if both occurrences are known. An empty result leaves the generic text
    // in match and the one-match sentence in line.
    const std::vector<uint64_t> joins = context && related ? schema.FindRelationships(context, related) : std::vector<uint64_t> {};
    Vireo::DBRelationship relation;
    if (!joins.empty() && !schema.GetRelationship(joins.front(), relation) && !relation.predicates.empty()) {
        const auto& p = relation.predicates.front();
        // The context occurrence can be on either side of the relationship, so its side decides
        // which field of the first predicate is named in the sentence.
        const uint64_t field = relation.leftAlias == context ? p.leftField : p.rightField;
        schema.GetFieldCatalog(schema.GetAliasTable(context)).GetMemberName(Vireo::HBAbstractKey::Serial(field), match);
        if (relation.predicates.size() > 1)
            line = m_severalMatches;
    }
    Vireo::unistring name, relatedName;
    m_field.GetName(name);
    schema.GetTableAliasCatalog().GetMemberName(Vireo::HBAbstractKey::Serial(related), relatedName);
    Vireo::Unicode::ParamText(line, name, match, relatedName, {});
    SetCtlText(kMatchLine, line);
    const bool chosen = related != 0;
    ShowCtl(kMatchLine, chosen, 0);
    // Covers the controls from 102 to 111. The field list, 103, is enabled here once an occurrence
    // is chosen but is never disabled by this loop.
    for (short id = 102; id <= 111; ++id)
        if (id != kFieldList || chosen)
            SetCtlEnable(id, chosen);
    const CMacListCtrl* list = FieldList();
    // Control 1 is kOK. It follows the list selection, because ReadItems fails without a selected
    // row.
    SetCtlEnable(1, list && list->GetSelectedCount() > 0);
    const bool container = m_field.GetDataType() == Vireo::DBDataType::kContainer;
    if (container && chosen) {
        SetCtlEnable(kConstant, 0);
        return;
    }
    // The constant can be typed only when its radio button is both enabled and chosen. OnListHit
    // passes false for focus, so that clicking a field does not pull the focus out of the list.
    const bool constant = IsCtlEnabled(kNoMatchConstant) && GetCtlRadioGroup(kNoMatchFirst) == 3;
    DLOG_AbleEdit(kConstant, constant);
    if (constant && focus)
        SetCtlFocus(kConstant);
}

bool CLookupDlog::ReadItems()
{
    Vireo::DBFieldDefinition::Lookup def;
    const CMacListCtrl* list = FieldList();
    const long row = list ? list->GetNextSelection(-1) : -1;
    Vireo::HBAbstractKey key;
    // A selected row counts only if it also yields a key. Otherwise the function returns false and
    // OnOK leaves the dialog open.
    const bool selected = row >= 0 && m_fields->GetItemKey(int(row), key);
    if (selected) {
        def.sourceAlias = m_mediator->GetShownAlias();
        def.sourceField = key.GetSerialKeyValue();
    }
    def.contextAlias = ContextAlias();
    def.noMatch = uint8_t(GetCtlRadioGroup(kNoMatchFirst));
    // The stored constant is replaced only when the constant choice is active; the other choices
    // leave the field's earlier text as it is.
    if (def.noMatch == 3) {
        Vireo::unistring text;
        if (m_field.GetDataType() != Vireo::DBDataType::kContainer)
            GetCtlText(kConstant, text);
        m_field.SetMemberData(Vireo::KLookupValue, text);
    }
    // The flag is inverted: a ticked box is stored as 0, a cleared one as 1. SetItems applies the
    // same inversion when loading.
    def.copyEmpty = IsChecked(*this, kCopyEmpty) ? 0 : 1;
    m_field.SetLookupDef(def);
    return selected;
}

void CLookupDlog::OnOK()
{
    if (!ReadItems())
        return;
    CommitFieldForDialog(m_field, *this, m_opened);
}

void CLookupDlog::OnCancel() { AbortFieldForDialog(m_field, *this, m_opened); }

void CLookupDlog::OnRelationsMenu()
{
    // The mediator has to take in the new choice first, since AbleItems asks it for the shown
    // occurrence.
    m_mediator->OnMenuChanged();
    AbleItems(true);
}

void CLookupDlog::OnLookupContextMenu()
{
    // The popup updates its own selection before AbleItems reads it through ContextAlias.
    if (TNTableAliasPopup* popup = ContextPopup())
        popup->OnMenuChanged();
    AbleItems(true);
}

/*
 * Runs the dialog that edits one value list, whose values are typed in, taken from fields or
 * borrowed from a list in another file. The list is opened for editing as the dialog starts. The
 * handlers write the type, field and external choices straight into it, while the name and typed
 * values are copied over on OK. Commit then keeps the whole edit and Abort drops it, with
 * m_listOpen telling whether it is still pending. After a change of type, AbleItems and then
 * ReadExternalSpec set the controls from the list's current type.
 */
#include "schema/EditValueListDlog.h"
#include "schema/SpecifyFieldBasedValueList.h"

#include "dialogs/CTNEditCtl.h"
#include "schema/TNDataSourceRefPopup.h"
#include "dialogs/TNValueListPopup.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/CMacEdit.h"
#include "framework/CMacMessageMap.h"
#include "framework/XResString.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBFileReference.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableAliasCatalog.h"
#include "Stratum/DBValueList.h"
#include "Stratum/DBError.h"

namespace {

constexpr int16_t kStrings = 329, kUnknown = 700, kFirstFieldText = 1405, kSecondFieldText = 1406;

// Zero stands for no key, so it becomes KUnknown and not a serial key of 0.
Vireo::HBAbstractKey KeyOf(uint64_t key) { return key ? Vireo::HBAbstractKey::Serial(key) : Vireo::KUnknown; }

// The file user the list's own file is open as: the session of the files
// it references.
Vireo::DBFileUser* UserOf(const Vireo::DBValueList& list) { return list.GetSchema().GetFile().GetFirstUser(); }

}

// Gives the user of the file a reference leads to. The result is false, with out null, for key 0,
// for a catalog whose file has no user, for a reference that doesn't exist and for an error in the
// lookup.
bool GetReferencedFileUserByKey(Vireo::DBFileUserPtr& out, Vireo::DBFileRefCatalog& references, uint64_t key,
    bool open)
{
    // Opening a file can run its own lookups of references.
    static int recursionCheck = 0;
    out = nullptr;
    const Vireo::HBAbstractKey member = KeyOf(key);
    Vireo::DBFileUser* from = references.GetFile().GetFirstUser();
    if (member == Vireo::KUnknown || !from)
        return false;
    const Vireo::DBFileReference reference(references, member);
    if (!reference.Exists())
        return false;
    // The count is 1 in the outermost call and 2 or more in a call made while that one is still
    // inside GetReferencedFileUser. The inner calls pass false for opening, so opening one file
    // can't set off a chain of others. A return between the two count changes would leave the
    // count raised, and no later call would open a file.
    ++recursionCheck;
    const Vireo::DBError e = reference.GetReferencedFileUser(*from, out, open && recursionCheck == 1);
    --recursionCheck;
    if (e)
        out = nullptr;
    return out != nullptr;
}

// Both names are left as they were when the result is false. A list that yields no name still
// counts as success and gets the unknown text, so the file name can be shown with it.
bool GetExternalValueListNames(const Vireo::DBValueList& list, Vireo::unistring& listName, Vireo::unistring& fileName)
{
    if (list.GetType() != Vireo::DBValueList::kExternal)
        return false;
    Vireo::DBFileRefCatalog references(list.GetSchema().GetFile());
    Vireo::DBFileUserPtr other;
    if (!GetReferencedFileUserByKey(other, references, list.GetExternalFileReference()))
        return false;
    fileName = Vireo::unistring::FromUTF8(other->GetFile().GetPath().filename().string());
    listName = Vireo::DBCatalogMember(other->GetSchema().GetValueListCatalog(), KeyOf(list.GetExternalValueListKey()))
                   .GetName();
    if (listName.empty())
        listName = XGetResString(kStrings, kUnknown);
    return true;
}

// The unknown text covers a missing alias catalog, a spec without a field and a spec that isn't
// valid in the schema. The null test on aliases comes first because the validity test goes through
// it.
Vireo::unistring GetFieldName(const Vireo::DBTableAliasCatalog* aliases, const Vireo::DBFieldSpec& spec)
{
    if (!aliases || !spec.field || !spec.IsValid(aliases->GetSchema()))
        return XGetResString(kStrings, kUnknown);
    return spec.GetName(aliases->GetSchema(), Vireo::DBFieldSpec::kPlainNames);
}

MAC_BEGIN_MESSAGE_MAP(EditValueListDlog, CTNDialog)
MAC_ON_COMMAND(EditValueListDlog::kCustomRadio, OnCustomRadio)
MAC_ON_COMMAND(EditValueListDlog::kFieldRadio, OnFieldRadio)
MAC_ON_COMMAND(EditValueListDlog::kExternalRadio, OnExternalListRadio)
MAC_ON_COMMAND(EditValueListDlog::kSpecifyFields, OnSpecifyFieldButton)
MAC_ON_CONTROL(1, EditValueListDlog::kFileReference, OnExternalFileRefMenu)
MAC_ON_CONTROL(1, EditValueListDlog::kExternalList, OnExternalValueListMenu)
MAC_END_MESSAGE_MAP()

EditValueListDlog::EditValueListDlog(Vireo::DBValueList& list, Vireo::DBTableAliasCatalog* aliases)
    : CTNDialog(kTemplate)
    , m_list(list)
    , m_aliases(aliases)
{
    // The handlers downcast the two popups to these classes and pass over their popup work when
    // the cast gives null.
    AddCtlDynamic(kValuesEdit, MAC_RUNTIME_CLASS(CTNEditCtl));
    AddCtlDynamic(kFileReference, MAC_RUNTIME_CLASS(TNDataSourceRefPopup));
    AddCtlDynamic(kExternalList, MAC_RUNTIME_CLASS(TNValueListPopup));
}

// Covers a dialog that goes away through neither OnOK nor OnCancel. Both clear m_listOpen, so a
// finished edit isn't aborted here a second time.
EditValueListDlog::~EditValueListDlog()
{
    if (m_listOpen)
        m_list.Abort();
}

bool EditValueListDlog::OnInitDialog()
{
    if (!m_list.GetCatalog().IsOpen())
        if (Vireo::DBError e = m_list.GetCatalog().Open()) {
            TNError::HandleError(TNError(e));
            EndDialog(2);
            return false;
        }
    if (Vireo::DBError e = m_list.Open()) {
        TNError::HandleError(TNError(e));
        EndDialog(2);
        return false;
    }
    // Set only once Open has succeeded; after either failure above, the destructor has no edit to
    // abort.
    m_listOpen = true;
    CTNDialog::OnInitDialog();
    SetEditTextLimit(kNameEdit, kMaxName);
    SetEditTextLimit(kValuesEdit, kMaxValues);
    if (auto* files = MAC_DYNAMIC_DOWNCAST(TNDataSourceRefPopup, GetDlgItem(kFileReference))) {
        // The popup gets a plain pointer, so the dialog keeps the catalog in a member. This comes
        // before AbleItems, which enables the external radio only when m_references is there.
        m_references = std::make_unique<Vireo::DBFileRefCatalog>(m_list.GetSchema().GetFile());
        files->SetFileUser(UserOf(m_list));
        files->SetCatalog(m_references.get(), true);
        files->DisableForeignItems(true);
    }
    AbleItems();
    ReadExternalSpec(m_list.GetExternalFileReference());
    ReadFieldSpec();
    ReadTextItems();
    SetCtlFocus(kNameEdit);
    return false;
}

// Values from fields need the file's occurrences.
void EditValueListDlog::AbleItems()
{
    const Vireo::DBValueList::Type type = m_list.GetType();
    const bool fields = type == Vireo::DBValueList::kFieldValues, external = type == Vireo::DBValueList::kExternal;
    // The radio is given as its distance from kFieldRadio, so fields are 0 and the other two are
    // their control number less that of kFieldRadio. The numbers must therefore follow the order
    // of the group.
    SetCtlRadioGroup(kFieldRadio, fields ? 0 : external ? kExternalRadio - kFieldRadio : kCustomRadio - kFieldRadio);
    SetCtlEnable(kFieldRadio, m_aliases != nullptr);
    SetCtlEnable(kExternalRadio, m_references != nullptr);
    SetCtlEnable(kValuesEdit, !fields && !external);
    SetCtlEnable(kSpecifyFields, fields && m_aliases);
    SetCtlEnable(kFieldsText, fields);
}

// Shows a reference and the value lists of its file without changing m_list. The shown reference
// can differ from the stored one: if the list holds reference 3 with list 7 and the user picks 5,
// the lists of 5 appear with none selected. Going back to 3 selects 7 again.
void EditValueListDlog::ReadExternalSpec(uint64_t reference, bool open)
{
    m_shownReference = reference;
    m_externalShown = false;
    auto* files = MAC_DYNAMIC_DOWNCAST(TNDataSourceRefPopup, GetDlgItem(kFileReference));
    auto* lists = MAC_DYNAMIC_DOWNCAST(TNValueListPopup, GetDlgItem(kExternalList));
    const bool found = m_references && GetReferencedFileUserByKey(m_referenced, *m_references, reference, open);
    if (lists) {
        // The popup points into the referenced file's schema, which is why the file user is held
        // in m_referenced and not in a local.
        lists->SetCatalog(found ? &m_referenced->GetSchema().GetValueListCatalog() : nullptr);
        m_externalShown = found && reference == m_list.GetExternalFileReference() && m_list.GetExternalValueListKey();
        lists->SetSelectByKey(m_externalShown ? KeyOf(m_list.GetExternalValueListKey()) : Vireo::KUnknown);
    }
    if (files)
        files->SetSelectByKey(found ? KeyOf(reference) : Vireo::KUnknown);
    const bool external = m_list.GetType() == Vireo::DBValueList::kExternal;
    // An external list can't be accepted until a value list is chosen in the shown file; the other
    // types aren't held back by this.
    SetCtlEnable(1, !external || m_externalShown);
    SetCtlEnable(kFileReference, external);
    SetCtlEnable(kExternalList, external && found);
    SetCtlEnable(kExternalLabel, external && found);
}

void EditValueListDlog::OnExternalListRadio()
{
    if (GetCtlCheck(kExternalRadio) == 0)
        return;
    // The type is set before the two calls because both read it back from the list.
    m_list.SetType(Vireo::DBValueList::kExternal);
    AbleItems();
    ReadExternalSpec(m_shownReference);
}

void EditValueListDlog::OnExternalFileRefMenu()
{
    // A define command in the menu is no reference. The popup handles it first, given the
    // reference shown so far, and the selection is read afterwards. No selected key becomes 0,
    // which ReadExternalSpec shows as nothing found.
    auto* files = MAC_DYNAMIC_DOWNCAST(TNDataSourceRefPopup, GetDlgItem(kFileReference));
    if (files && (files->IsDefineSelected() || files->GetSelectedDefineLeader() >= 0))
        files->OnMenuChanged(m_shownReference ? KeyOf(m_shownReference) : Vireo::KUnknown);
    Vireo::HBAbstractKey key = Vireo::KUnknown;
    if (files && !files->GetSelectedKey(key))
        key = Vireo::KUnknown;
    // Chosen by the user: a file not open yet is opened, with its login.
    ReadExternalSpec(key == Vireo::KUnknown ? 0 : key.GetSerialKeyValue(), true);
}

// This is where the reference chosen in the other menu reaches the list, together with the key of
// the value list. Until then the list keeps its former external source.
void EditValueListDlog::OnExternalValueListMenu()
{
    auto* lists = MAC_DYNAMIC_DOWNCAST(TNValueListPopup, GetDlgItem(kExternalList));
    Vireo::HBAbstractKey key;
    if (!lists || !m_shownReference || !lists->GetSelectedKey(key) || key == Vireo::KUnknown)
        return;
    m_list.SetExternal(m_shownReference, key.GetSerialKeyValue());
    m_externalShown = true;
    Vireo::DBFileUser* user = UserOf(m_list);
    // The new choice could lead back to this list through other files. A cycle blocks control 1 at
    // once, and OnOK repeats the check before it commits.
    const Vireo::DBError cycle = user ? m_list.CycleCheck(*user) : m_list.CycleCheck();
    SetCtlEnable(1, !cycle);
    if (cycle)
        TNError::HandleError(TNError(cycle));
}

void EditValueListDlog::ReadFieldSpec()
{
    Vireo::unistring text = XGetResString(kStrings, kFirstFieldText);
    // The first text takes its field name as the third parameter and the second text as the
    // fourth, so the places in the two strings must match that.
    Vireo::Unicode::ParamText(text, {}, {}, GetFieldName(m_aliases, m_list.GetPrimaryField()), {});
    if (m_list.HasSecondaryField()) {
        Vireo::unistring second = XGetResString(kStrings, kSecondFieldText);
        Vireo::Unicode::ParamText(second, {}, {}, {}, GetFieldName(m_aliases, m_list.GetSecondaryField()));
        text += second;
    }
    SetCtlText(kFieldsText, text);
}

void EditValueListDlog::OnCustomRadio()
{
    if (GetCtlCheck(kCustomRadio) == 0)
        return;
    m_list.SetType(Vireo::DBValueList::kCustomValues);
    AbleItems();
    ReadExternalSpec(m_shownReference);
    SetCtlFocus(kValuesEdit);
}

void EditValueListDlog::OnFieldRadio()
{
    if (GetCtlCheck(kFieldRadio) == 0)
        return;
    // Without a first field there is nothing to take values from, so the field dialog is asked for
    // one and the type isn't changed here.
    if (!m_list.GetPrimaryField().field) {
        OnSpecifyFieldButton();
        return;
    }
    m_list.SetType(Vireo::DBValueList::kFieldValues);
    AbleItems();
    ReadExternalSpec(m_shownReference);
}

void EditValueListDlog::OnSpecifyFieldButton()
{
    if (!m_aliases)
        return;
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    // A name typed but not yet saved is shown in preference to the stored one.
    if (name.empty())
        name = m_list.GetName();
    SpecifyFieldBasedValueList dialog(m_list, *m_aliases);
    dialog.ParamText({}, {}, name, {});
    dialog.DoModal();
    // Whatever came of the inner dialog, the controls are read again from the list. If the type
    // didn't become field values, this moves the radio back from the one the user clicked.
    AbleItems();
    ReadExternalSpec(m_shownReference);
    ReadFieldSpec();
}

// The name is selected whole so that typing replaces it, while the caret goes to the end of the
// values so that typing adds to them.
void EditValueListDlog::ReadTextItems()
{
    SetCtlText(kNameEdit, m_list.GetName());
    if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
        name->SetSel(0, -1);
    if (!m_list.HasCustomListData())
        return;
    Vireo::unistring text;
    if (Vireo::DBError e = m_list.GetCustomListData(text)) {
        TNError::HandleError(TNError(e));
        return;
    }
    SetCtlText(kValuesEdit, text);
    if (auto* values = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kValuesEdit)))
        values->SetSel(int(text.size()), int(text.size()));
}

Vireo::DBError EditValueListDlog::SaveTextItems()
{
    Vireo::unistring name;
    GetCtlText(kNameEdit, name);
    CleanName(name);
    // The cleaned name goes back into the control, so the user sees the name that is compared and
    // stored.
    SetCtlText(kNameEdit, name);
    if (name != m_list.GetName())
        if (TNError e = TNError(m_list.SetName(name))) {
            // The engine's refusals of a name carry no alert of their own.
            TNError::HandleFieldDefinitionError(e, name, {}, true);
            // The alert has been shown by now, so OnOK gets kCancelled in place of the engine's
            // error and still stops short of the commit.
            return Vireo::DBError(Vireo::DBErr::kCancelled);
        }
    Vireo::unistring typed, stored;
    GetCtlText(kValuesEdit, typed);
    m_list.GetCustomListData(stored);
    // Text that wasn't changed isn't written again. The list's type plays no part here.
    if (typed != stored)
        return m_list.SetCustomListData(typed);
    return {};
}

void EditValueListDlog::OnOK()
{
    // A sort order left over from another type is dropped, since custom values keep the order in
    // which they were typed.
    if (m_list.GetType() == Vireo::DBValueList::kCustomValues && !m_list.GetSortSpec().empty())
        m_list.SetSortSpec({});
    Vireo::DBError e = SaveTextItems();
    Vireo::DBFileUser* user = UserOf(m_list);
    // Each step runs only if those before it succeeded, so a refused name or a cycle never reaches
    // Commit.
    if (!e)
        e = user ? m_list.CycleCheck(*user) : m_list.CycleCheck();
    if (!e)
        e = m_list.Commit(false);
    if (e) {
        Vireo::unistring listName, fileName;
        // For an external list the file and list names are set as alert parameters before the
        // error is shown.
        if (GetExternalValueListNames(m_list, listName, fileName))
            TNError::ErrorParamText(fileName, listName);
        TNError::HandleError(TNError(e));
        SetCtlFocus(kNameEdit);
        if (auto* name = MAC_DYNAMIC_DOWNCAST(XEditCtl, GetDlgItem(kNameEdit)))
            name->SetSel(0, -1);
        // The edit stays open and m_listOpen stays true, so the user can correct the entry and try
        // again or cancel.
        return;
    }
    m_listOpen = false;
    CTNDialog::OnOK();
}

void EditValueListDlog::OnCancel()
{
    m_list.Abort();
    m_listOpen = false;
    CTNDialog::OnCancel();
}

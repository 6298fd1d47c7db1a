/*
 * Runs the pane that edits an ODBC data source: its DSN, the way to log on and the filter for
 * tables. subviewDidLoad wires the controls and copies the model's file reference into them, and
 * SyncChangesToModel copies them back, stopping at the first error. In between, the chosen DSN
 * lives in m_odbcRef and the logon choice in m_logonType, not in the controls, which are redrawn
 * from these two. Controls are found by tag and may be missing, so the small helpers check the
 * type before they touch one.
 */
#include "schema/EditDataSource_ODBC_subview.h"

#include "schema/CEditDataSourceModel.h"
#include "schema/TNEditDataSourceDialogMac.h"
#include "schema/TNOdbcDataSourceRef.h"

#include "calc/SpecifyCalculationDlog.h"
#include "cocoa/NSLimitTextFormatter.h"
#include "dialogs/NamingHelpers.h"

#include "Plinth/unistringSecure.h"
#include "Stratum/DBFileReference.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

// These selector names must match the strings that subviewDidLoad sets as actions, colon included,
// or the clicks find no method.
void AddActions(NSClass& cls)
{
    cls.addMethod<EditDataSource_ODBC_subview>("OnSpecifyDSN:", &EditDataSource_ODBC_subview::OnSpecifyDSN);
    cls.addMethod<EditDataSource_ODBC_subview>("OnPromptForUserNamePwd:",
        &EditDataSource_ODBC_subview::OnPromptForUserNamePwd);
    cls.addMethod<EditDataSource_ODBC_subview>("OnSpecifyUserNamePwd:",
        &EditDataSource_ODBC_subview::OnSpecifyUserNamePwd);
    cls.addMethod<EditDataSource_ODBC_subview>("OnUseOdbcSSO:", &EditDataSource_ODBC_subview::OnUseOdbcSSO);
    cls.addMethod<EditDataSource_ODBC_subview>("OnSpecifyUsername:", &EditDataSource_ODBC_subview::OnSpecifyUsername);
}

// Takes its argument by value because CleanName changes the text in place; this way the result can
// be used directly in an expression.
Vireo::unistring Cleaned(Vireo::unistring text)
{
    CleanName(text);
    return text;
}

}

NS_DEFINE_CLASS(EditDataSource_ODBC_subview, EditDataSource_BaseView, AddActions)

EditDataSource_ODBC_subview::EditDataSource_ODBC_subview() = default;
EditDataSource_ODBC_subview::~EditDataSource_ODBC_subview() = default;

// A missing control, or one that is not a text field, reads as empty text, the same as a blank
// field.
Vireo::unistring EditDataSource_ODBC_subview::Text(int tag) const
{
    auto* field = NSDynamicCast<NSTextField>(control(tag));
    return field ? Vireo::unistring::FromUTF8(field->stringValue()) : Vireo::unistring();
}

void EditDataSource_ODBC_subview::SetText(int tag, const Vireo::unistring& text)
{
    if (auto* field = NSDynamicCast<NSTextField>(control(tag)))
        field->setStringValue(text.ToUTF8());
}

// Only the on state counts: a mixed or missing button reads as false.
bool EditDataSource_ODBC_subview::Checked(int tag) const
{
    auto* button = NSDynamicCast<NSButton>(control(tag));
    return button && button->state() == NSControlStateValueOn;
}

void EditDataSource_ODBC_subview::SetChecked(int tag, bool on)
{
    if (auto* button = NSDynamicCast<NSButton>(control(tag)))
        button->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
}

void EditDataSource_ODBC_subview::Enable(int tag, bool on)
{
    if (auto* c = NSDynamicCast<NSControl>(control(tag)))
        c->setEnabled(on);
}

// The controls are wired before the model is checked, so the actions must cope with a null
// m_dataModel themselves. The logon type also gets a value before that early return.
void EditDataSource_ODBC_subview::subviewDidLoad()
{
    const std::pair<int, SEL> actions[] = { { kSpecifyDSNTag, "OnSpecifyDSN:" },
        { kPromptTag, "OnPromptForUserNamePwd:" }, { kSpecifyTag, "OnSpecifyUserNamePwd:" },
        { kSSOTag, "OnUseOdbcSSO:" }, { kSpecifyUserTag, "OnSpecifyUsername:" } };
    for (const auto& [tag, action] : actions)
        if (auto* c = NSDynamicCast<NSControl>(control(tag))) {
            c->setTarget(this);
            c->setAction(action);
        }
    // The limit covers these four fields only; user name and password have no formatter here.
    for (int tag : { kSPNTag, kCatalogTag, kSchemaTag, kTableTag })
        if (auto* field = NSDynamicCast<NSTextField>(control(tag)))
            field->setFormatter(NSMake<NSLimitTextFormatter>(int64_t(kMaxFieldLength)));
    m_logonType = kPrompt;
    if (!m_dataModel)
        return;
    Vireo::DBFileReference& reference = m_dataModel->GetReference();
    m_odbcRef = std::make_unique<TNOdbcDataSourceRef>();
    m_odbcRef->SetDsn(reference.GetDsn());
    // Without a DSN the stored logon and filter are reset first, so that the reads below fill the
    // controls from the reset values and not from settings of an earlier source.
    if (reference.GetDsn().empty()) {
        bool errorInUser = false;
        (void)reference.SetOdbcAuthProperties({}, errorInUser);
        (void)reference.SetOdbcFilterProperties({});
    }
    ShowDsn();
    Vireo::DBFileReference::OdbcAuth auth;
    (void)reference.GetOdbcAuthProperties(auth);
    // Prompt wins over single sign-on when both are set, and with neither flag the user name and
    // password are taken as specified.
    m_logonType = auth.prompt ? kPrompt : auth.singleSignOn ? kSingleSignOn : kSpecify;
    SetText(kUserTag, auth.user);
    SetText(kPasswordTag, auth.password);
    SetText(kSPNTag, auth.spn);
    // Needs m_logonType, so it comes after the type has been worked out from the reference.
    ResetLogonControls();
    Vireo::DBFileReference::OdbcFilter filter;
    (void)reference.GetOdbcFilterProperties(filter);
    SetText(kCatalogTag, filter.catalog);
    SetText(kSchemaTag, filter.schema);
    SetText(kTableTag, filter.table);
    SetChecked(kTablesTag, filter.tables);
    SetChecked(kViewsTag, filter.views);
    SetChecked(kSystemTablesTag, filter.systemTables);
}

void EditDataSource_ODBC_subview::PrepareForDestruction() { m_odbcRef.reset(); }

// Returns true even without a DSN object; the caller then gets an empty string, since out is
// cleared first.
bool EditDataSource_ODBC_subview::GetCheckString(Vireo::unistring& out) const
{
    out.clear();
    if (m_odbcRef)
        m_odbcRef->GetDsn(out);
    return true;
}

// Besides filling the field, this offers the DSN to the parent dialog as a name, so it runs on
// load and again after a new DSN is picked.
void EditDataSource_ODBC_subview::ShowDsn()
{
    Vireo::unistring dsn;
    if (m_odbcRef)
        m_odbcRef->GetDsn(dsn);
    SetText(kDSNTag, dsn);
    if (m_parentDialog)
        m_parentDialog->SetNameIfNeeded(dsn);
}

// Makes the three logon buttons exclusive and enables just the fields that belong to the chosen
// type. Text in a disabled field stays there, so going back to a type brings back what was typed.
void EditDataSource_ODBC_subview::ResetLogonControls()
{
    SetChecked(kPromptTag, m_logonType == kPrompt);
    SetChecked(kSpecifyTag, m_logonType == kSpecify);
    SetChecked(kSSOTag, m_logonType == kSingleSignOn);
    Enable(kUserTag, m_logonType == kSpecify);
    Enable(kPasswordTag, m_logonType == kSpecify);
    // The password's formula is typed into the secure field only: the
    // calculation dialog would show it in clear.
    Enable(kSpecifyUserTag, m_logonType == kSpecify && m_dataModel && m_dataModel->GetFileUser());
    Enable(kSpecifyPasswordTag, false);
    Enable(kSPNTag, m_logonType == kSingleSignOn);
}

// The controls are refreshed even when the type stays the same, because a click on the button
// already chosen may have changed its own state.
void EditDataSource_ODBC_subview::SetLogonType(int type)
{
    if (m_logonType != type)
        m_logonType = type;
    ResetLogonControls();
}

void EditDataSource_ODBC_subview::OnPromptForUserNamePwd(NSObject*) { SetLogonType(kPrompt); }
void EditDataSource_ODBC_subview::OnSpecifyUserNamePwd(NSObject*) { SetLogonType(kSpecify); }
void EditDataSource_ODBC_subview::OnUseOdbcSSO(NSObject*) { SetLogonType(kSingleSignOn); }

void EditDataSource_ODBC_subview::OnSpecifyDSN(NSObject*)
{
    if (!m_dataModel)
        return;
    // The current DSN is read before m_odbcRef is replaced, since the new object starts empty and
    // has to be given it again.
    Vireo::unistring dsn;
    if (m_odbcRef)
        m_odbcRef->GetDsn(dsn);
    else
        dsn = m_dataModel->GetReference().GetDsn();
    m_odbcRef = std::make_unique<TNOdbcDataSourceRef>();
    m_odbcRef->SetDsn(dsn);
    // A result other than false means no new selection to show, so the field keeps its text. The
    // OK button is brought up to date in both cases.
    if (!m_odbcRef->GetSystemDsnSelection(m_dataModel->GetFileUser(), true))
        ShowDsn();
    if (m_parentDialog)
        m_parentDialog->AbleOK();
}

// Lets the user name be built as a formula. Cancel leaves the field alone and puts the focus back
// on the button; OK replaces the whole text and selects it. The window may be null, so each focus
// change checks it.
void EditDataSource_ODBC_subview::OnSpecifyUsername(NSObject*)
{
    Vireo::DBFileUser* user = m_dataModel ? m_dataModel->GetFileUser() : nullptr;
    auto* field = NSDynamicCast<NSTextField>(control(kUserTag));
    if (!user || !field)
        return;
    // A text result, worked out without a table context.
    SpecifyCalculationDlog dialog(
        *user, Vireo::DBDataType::kText, Cleaned(Text(kUserTag)), 0, nullptr, false, 0);
    dialog.SetFixedContext(true);
    NSWindow* w = field->window();
    if (!dialog.CallDoModal()) {
        if (w)
            w->makeFirstResponder(control(kSpecifyUserTag));
        return;
    }
    Vireo::unistring formula;
    uint64_t context = 0;
    dialog.GetCalculation(formula, context);
    // The context that came back with the formula is dropped, as the dialog ran with a fixed one.
    field->setStringValue(formula.ToUTF8());
    if (w)
        w->makeFirstResponder(field);
    field->selectText();
}

// Writes the DSN, then the logon, then the filter into the model's reference. tag is set only when
// the logon is refused, so for other errors the caller keeps the value it passed in.
Vireo::Error EditDataSource_ODBC_subview::SyncChangesToModel(int& tag)
{
    if (!m_dataModel || !m_odbcRef)
        return {};
    Vireo::DBFileReference& reference = m_dataModel->GetReference();
    Vireo::unistring dsn;
    m_odbcRef->GetDsn(dsn);
    if (Vireo::Error e = reference.SetDsn(dsn))
        return e;
    // Only the fields of the active type are filled. With kPrompt, for example, user, password and
    // spn all keep their defaults, whatever the disabled fields still show.
    Vireo::DBFileReference::OdbcAuth auth;
    if (m_logonType == kSpecify) {
        auth.user = Cleaned(Text(kUserTag));
        if (auto* field = NSDynamicCast<NSTextField>(control(kPasswordTag))) {
            // Text() is not used here because it would leave a UTF-8 copy of the password behind
            // unwiped; this local copy is wiped as soon as it has been converted.
            std::string typed = field->stringValue();
            auth.password = Vireo::unistring::FromUTF8(typed);
            Vireo::SecureWipe(typed);
            CleanName(auth.password);
        }
    } else if (m_logonType == kSingleSignOn) {
        auth.spn = Cleaned(Text(kSPNTag));
    }
    auth.prompt = m_logonType == kPrompt;
    auth.singleSignOn = m_logonType == kSingleSignOn;
    bool errorInUser = false;
    if (Vireo::Error e = reference.SetOdbcAuthProperties(auth, errorInUser)) {
        // Tells the caller which field to point at: the user name if the reference blamed it,
        // otherwise the password.
        tag = errorInUser ? kUserTag : kPasswordTag;
        return e;
    }
    Vireo::DBFileReference::OdbcFilter filter;
    filter.catalog = Cleaned(Text(kCatalogTag));
    filter.schema = Cleaned(Text(kSchemaTag));
    filter.table = Cleaned(Text(kTableTag));
    filter.tables = Checked(kTablesTag);
    filter.views = Checked(kViewsTag);
    filter.systemTables = Checked(kSystemTablesTag);
    // any is derived from the three boxes: with only views checked it is true, with none checked
    // it is false.
    filter.any = filter.tables || filter.views || filter.systemTables;
    return reference.SetOdbcFilterProperties(filter);
}

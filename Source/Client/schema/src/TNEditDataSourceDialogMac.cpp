/*
 * Edits one file reference's name and data source type, with a pane that changes with the type.
 * setModel has to come before windowDidLoad, which opens the reference, fills the controls and
 * moves m_classLifetimeStage to kLoaded; until then OK stays disabled and PrepareForDestruction
 * does nothing. The radios set m_typeInRadios, and CreateSubView brings the pane into line with
 * it. OnOK sends the pane's values to the model, then sets the name and commits, while OnCancel
 * aborts the reference.
 */
#include "schema/TNEditDataSourceDialogMac.h"

#include "schema/CEditDataSourceModel.h"
#include "schema/EditDataSource_ODBC_subview.h"
#include "schema/EditDataSource_TN_subview.h"

#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"

#include "Stratum/DBFileReference.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

namespace {

void AddActions(NSClass& cls)
{
    cls.addMethod<TNEditDataSourceDialogMac>("OnOK:", &TNEditDataSourceDialogMac::OnOK);
    cls.addMethod<TNEditDataSourceDialogMac>("OnCancel:", &TNEditDataSourceDialogMac::OnCancel);
    cls.addMethod<TNEditDataSourceDialogMac>("OnType_TN:", &TNEditDataSourceDialogMac::OnTypeTN);
    cls.addMethod<TNEditDataSourceDialogMac>("OnType_ODBC:", &TNEditDataSourceDialogMac::OnTypeODBC);
}

}

NS_DEFINE_CLASS_FACTORY(TNEditDataSourceDialogMac, TNDialogControllerMac, AddActions)

TNEditDataSourceDialogMac::TNEditDataSourceDialogMac() = default;

TNEditDataSourceDialogMac::~TNEditDataSourceDialogMac() { PrepareForDestruction(); }

NSView* TNEditDataSourceDialogMac::control(int tag) const
{
    // The cast is there because window() is not const. The result is null if the window, its
    // content view or the tagged view is absent, so callers test it.
    NSWindow* w = const_cast<TNEditDataSourceDialogMac*>(this)->window();
    return w && w->contentView() ? w->contentView()->viewWithTag(tag) : nullptr;
}

void TNEditDataSourceDialogMac::setModel(void* model)
{
    // The pointer arrives untyped and the cast checks nothing, so the caller must pass a
    // CEditDataSourceModel.
    m_dataModel = static_cast<CEditDataSourceModel*>(model);
    m_classLifetimeStage = kModelSet;
    m_maxInNameEdit = CEditDataSourceModel::kMaxNameLength;
}

Vireo::unistring TNEditDataSourceDialogMac::NameText() const
{
    auto* field = NSDynamicCast<NSTextField>(control(kNameTag));
    return field ? Vireo::unistring::FromUTF8(field->stringValue()) : Vireo::unistring();
}

void TNEditDataSourceDialogMac::windowDidLoad()
{
    m_classLifetimeStage = kLoading;
    TNDialogControllerMac::windowDidLoad();
    if (!m_dataModel)
        return;
    if (Vireo::DBError e = m_dataModel->GetReference().Open()) {
        // DoModal in the wrapper reads this flag and returns without showing the dialog. The stage
        // stays at kLoading.
        m_failedToOpen = true;
        TNError::HandleError(TNError(e));
        return;
    }
    const std::pair<int, SEL> radios[] = { { kTypeTNTag, "OnType_TN:" }, { kTypeODBCTag, "OnType_ODBC:" } };
    for (const auto& [tag, action] : radios)
        if (auto* radio = NSDynamicCast<NSButton>(control(tag))) {
            radio->setTarget(this);
            radio->setAction(action);
        }
    if (auto* field = NSDynamicCast<NSTextField>(control(kNameTag))) {
        field->setDelegate(this);
        field->setStringValue(m_dataModel->GetReference().GetName().ToUTF8());
    }
    // This has to precede AbleOK, which enables the button at no other stage.
    m_classLifetimeStage = kLoaded;
    m_typeInRadios = m_dataModel->GetDataSourceTypeDefaultToTN();
    ResetRadios();
    CreateSubView();
    AbleOK();
}

void TNEditDataSourceDialogMac::PrepareForDestruction()
{
    // Both the wrapper's destructor and this class's own call this method, so it acts once, on
    // leaving kLoaded.
    if (m_classLifetimeStage != kLoaded)
        return;
    m_classLifetimeStage = kPrepared;
    // ResetRadios compares with 0 and 1, so 2 stands for neither radio.
    m_typeInRadios = 2;
    // The pane was handed the model and this controller, so it goes before the model pointer is
    // cleared.
    DisposeSubView();
    if (auto* field = NSDynamicCast<NSTextField>(control(kNameTag)))
        field->setDelegate(nullptr);
    m_dataModel = nullptr;
    m_maxInNameEdit = 0;
}

void TNEditDataSourceDialogMac::ResetRadios()
{
    // The index is the type value: with m_typeInRadios at 0 the first radio is on and the second
    // off.
    const int tags[] = { kTypeTNTag, kTypeODBCTag };
    for (int kind = 0; kind < 2; ++kind)
        if (auto* radio = NSDynamicCast<NSButton>(control(tags[kind])))
            radio->setState(m_typeInRadios == kind ? NSControlStateValueOn : NSControlStateValueOff);
}

void TNEditDataSourceDialogMac::SwitchType(int type)
{
    if (m_typeInRadios != type)
        m_typeInRadios = type;
    // This runs even when the type is unchanged. CreateSubView then keeps the existing pane, so
    // clicking the current radio again loses nothing entered there.
    ResetRadios();
    CreateSubView();
    AbleOK();
}

void TNEditDataSourceDialogMac::OnTypeTN(NSObject*) { SwitchType(CEditDataSourceModel::kDatabaseFiles); }
void TNEditDataSourceDialogMac::OnTypeODBC(NSObject*) { SwitchType(CEditDataSourceModel::kOdbc); }

void TNEditDataSourceDialogMac::DisposeSubView()
{
    if (!m_subview)
        return;
    if (NSView* view = m_subview->view())
        view->removeFromSuperview();
    m_subview->PrepareForDestruction();
    m_subview = nullptr;
}

void TNEditDataSourceDialogMac::CreateSubView()
{
    // A pane of another type is removed first; one of the right type is kept as it is.
    if (m_subview && m_subview->GetAssociatedType() != m_typeInRadios)
        DisposeSubView();
    if (m_subview)
        return;
    NSRef<EditDataSource_BaseView> pane;
    std::string nib;
    if (m_typeInRadios == CEditDataSourceModel::kOdbc) {
        pane = NSMake<EditDataSource_ODBC_subview>();
        nib = "EditDataSource_ODBC";
    } else if (m_typeInRadios == CEditDataSourceModel::kDatabaseFiles) {
        pane = NSMake<EditDataSource_TN_subview>();
        nib = "EditDataSource_TN";
    } else {
        return;
    }
    NSView* box = control(kPaneBoxTag);
    if (!box || !pane->initWithNibNameWithModelWithParent(nib, m_dataModel, this))
        return;
    // The pane is stored once its nib has loaded, so a failure above leaves m_subview null.
    m_subview = pane;
    NSView* view = pane->view();
    view->setFrame(box->bounds());
    box->addSubview(NSRef<NSView>(view));
    // The pane is already stored and in the box, so a call from it back into AbleOK finds it in
    // place.
    pane->subviewDidLoad();
}

void TNEditDataSourceDialogMac::AbleOK()
{
    auto* ok = NSDynamicCast<NSControl>(control(1));
    if (!ok)
        return;
    Vireo::unistring check;
    const bool needsCheck = m_subview && m_subview->GetCheckString(check);
    // The pane can ask for a second string to be checked with the name; null means there is none.
    ok->setEnabled(m_classLifetimeStage == kLoaded && CEditDataSourceModel::AbleOK(NameText(), needsCheck ? &check : nullptr));
}

void TNEditDataSourceDialogMac::SetNameIfNeeded(const Vireo::unistring& proposed)
{
    Vireo::unistring current = NameText();
    CleanName(current);
    Vireo::unistring name = proposed;
    CleanName(name);
    // A name already entered is never replaced. Both names are cleaned before the test, so one
    // that cleans down to nothing counts as empty.
    if (current.empty() && !name.empty() && m_dataModel) {
        if (auto* field = NSDynamicCast<NSTextField>(control(kNameTag))) {
            field->setStringValue(m_dataModel->MakeUniqueName(name).ToUTF8());
            if (NSWindow* w = window())
                w->makeFirstResponder(field);
        }
    }
    AbleOK();
}

bool TNEditDataSourceDialogMac::LimitName()
{
    auto* field = NSDynamicCast<NSTextField>(control(kNameTag));
    const Vireo::unistring name = NameText();
    // A limit of 0, as PrepareForDestruction leaves it, turns the check off. With a limit of 5,
    // "Orders" has 6 characters and is cut to "Order".
    if (!field || m_maxInNameEdit <= 0 || name.size() <= size_t(m_maxInNameEdit))
        return false;
    // The cut comes before the alert, so a call arriving while the alert is up finds a name that
    // fits.
    field->setStringValue(Vireo::unistring(name.str().substr(0, size_t(m_maxInNameEdit))).ToUTF8());
    TNError::HandleTextLengthError(TNError(kErrTooLong), m_maxInNameEdit);
    return true;
}

void TNEditDataSourceDialogMac::controlTextDidChange(NSTextField&)
{
    LimitName();
    AbleOK();
}

// Returning false keeps the field in editing when its name has just been cut.
bool TNEditDataSourceDialogMac::controlTextShouldEndEditing(NSTextField&) { return !LimitName(); }

void TNEditDataSourceDialogMac::OnOK(NSObject* sender)
{
    // The button's state is worked out afresh, because the test below relies on it.
    AbleOK();
    auto* ok = NSDynamicCast<NSControl>(control(1));
    if (!m_dataModel || (ok && !ok->isEnabled()))
        return;
    Vireo::DBFileReference& reference = m_dataModel->GetReference();
    // Tells which control an error belongs to. With -1 or the name's tag the focus goes to the
    // name field; with another tag it is left alone.
    int tag = -1;
    Vireo::Error e;
    if (m_subview)
        e = m_subview->SyncChangesToModel(tag);
    if (!e) {
        tag = kNameTag;
        Vireo::unistring name = NameText();
        CleanName(name);
        // SetName is called just for a changed name. A refusal returns before Commit and leaves
        // the dialog open.
        if (name != reference.GetName())
            if (TNError refused = TNError(reference.SetName(name))) {
                // The engine's refusals of a name carry no alert of their own.
                if (NSWindow* w = window())
                    w->makeFirstResponder(control(kNameTag));
                TNError::HandleFieldDefinitionError(refused, name, {}, true);
                return;
            }
        if (!e)
            e = reference.Commit();
        if (!e) {
            // The dialog ends after a successful commit; on an error it stays up for another try.
            TNDialogControllerMac::OnOK(sender);
            return;
        }
    }
    if (tag == -1 || tag == kNameTag)
        if (NSWindow* w = window())
            w->makeFirstResponder(control(kNameTag));
    TNError::HandleError(TNError(e));
}

void TNEditDataSourceDialogMac::OnCancel(NSObject* sender)
{
    // An earlier OnOK may have put values into the reference and then failed, so they are dropped
    // before the dialog ends.
    if (m_dataModel)
        m_dataModel->GetReference().Abort();
    TNDialogControllerMac::OnCancel(sender);
}

/*
 * Shows the path, layout name, script name and first row setting of an import and commits them
 * through the model. Edits in the two name fields go to the model at each change, so that
 * CanCommit judges what is on screen and the OK button follows it. The first row box is read only
 * on OK. setModel and windowDidLoad both call showModel, which waits until it has a model and a
 * loaded window, so they may come in either order.
 */
#include "importexport/TNAutoImportControllerMac.h"

#include "importexport/AutoImportModel.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

void AddAutoImportActions(NSClass& cls)
{
    cls.addMethod<TNAutoImportControllerMac>("commitAndClose:", &TNAutoImportControllerMac::commitAndClose);
}

template <class T>
T* Control(TNAutoImportControllerMac& controller, int tag)
{
    if (!controller.isWindowLoaded())
        return nullptr;
    return NSDynamicCast<T>(controller.window()->contentView()->viewWithTag(tag));
}

}

NS_DEFINE_CLASS_FACTORY(TNAutoImportControllerMac, TNDialogControllerMac, AddAutoImportActions)

void TNAutoImportControllerMac::setModel(void* model)
{
    m_model = static_cast<AutoImportModel*>(model);
    showModel();
}

void TNAutoImportControllerMac::windowDidLoad()
{
    setButtonAction(1, "commitAndClose:");
    // controlTextDidChange is reached only through the delegate, and without it the OK button
    // would not follow the typing.
    for (int tag : { kLayoutNameTag, kScriptNameTag })
        if (auto* field = Control<NSTextField>(*this, tag))
            field->setDelegate(this);
    showModel();
    TNDialogControllerMac::windowDidLoad();
}

void TNAutoImportControllerMac::showModel()
{
    if (!m_model || !isWindowLoaded())
        return;
    if (auto* path = Control<NSControl>(*this, kPathTag))
        path->setStringValue(m_model->GetDisplayPath().ToUTF8());
    if (auto* layout = Control<NSTextField>(*this, kLayoutNameTag))
        layout->setStringValue(m_model->GetLayoutName().ToUTF8());
    if (auto* script = Control<NSTextField>(*this, kScriptNameTag))
        script->setStringValue(m_model->GetScriptName().ToUTF8());
    if (auto* box = Control<NSButton>(*this, kFirstRowTag))
        box->setState(m_model->GetFirstRowContainsNames() ? 1 : 0);
    updateOKButton();
}

void TNAutoImportControllerMac::controlTextDidChange(NSTextField& field)
{
    if (!m_model)
        return;
    const Vireo::unistring text = Vireo::unistring::FromUTF8(field.stringValue());
    // The tag tells the two fields apart, since both report to this one delegate.
    if (field.tag() == kLayoutNameTag)
        m_model->SetLayoutName(text);
    else if (field.tag() == kScriptNameTag)
        m_model->SetScriptName(text);
    updateOKButton();
}

bool TNAutoImportControllerMac::enableOKbutton() const { return m_model && m_model->CanCommit(); }

void TNAutoImportControllerMac::updateOKButton()
{
    if (auto* ok = Control<NSButton>(*this, 1))
        ok->setEnabled(enableOKbutton());
}

void TNAutoImportControllerMac::commitAndClose(NSObject* sender)
{
    // The action makes its own test and does not rely on the button being disabled.
    if (!m_model || !enableOKbutton())
        return;
    // The fields are read once more, so that Commit gets what the window shows now, even if no
    // change notice came for it.
    if (auto* layout = Control<NSTextField>(*this, kLayoutNameTag))
        m_model->SetLayoutName(Vireo::unistring::FromUTF8(layout->stringValue()));
    if (auto* script = Control<NSTextField>(*this, kScriptNameTag))
        m_model->SetScriptName(Vireo::unistring::FromUTF8(script->stringValue()));
    if (auto* box = Control<NSButton>(*this, kFirstRowTag))
        m_model->SetFirstRowContainsNames(box->state() != 0);
    // The values just stored may fail the test that the earlier ones passed; the dialog then stays
    // open with OK disabled and nothing is committed.
    if (!enableOKbutton())
        return updateOKButton();
    m_model->Commit();
    OnOK(sender);
}

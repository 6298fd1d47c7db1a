/*
 * Connects the controls of a send mail dialog to a SendMailModelEx. Controls are found by tag, a
 * base tag plus an index, and the text index doubles as the MailCalculations value, so tags and
 * that enumeration must keep the same order. windowDidLoad hooks up the actions and fills the
 * controls from the model's options. Radio, pull-down and collect choices are then kept in
 * members, texts stay in their views, and attachments and SMTP settings go through the model. OnOK
 * checks the formulas and then writes the choices and texts into the options.
 */
#include "scripts/TNSendMailControllerMac.h"

#include "MailFormulaCheck.h"
#include "scripts/SendMailModelEx.h"

#include "dialogs/TNError.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"

#include "Trellis/TNMailOptions.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSOpenSavePanelDelegate.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

using Vireo::Mail::MailCalculations;

constexpr int16_t kWindowTitle = 2638;
constexpr int16_t kErrTextFile = 17;

class TextFileFilter : public NSOpenSavePanelDelegate {
public:
    bool panelShouldEnableURL(NSSavePanel&, const std::filesystem::path& item) override
    {
        // The result is inverted: an item is selectable when OpenMgr's filter returns false for
        // it.
        return !OpenMgr::TextFileFilter(item);
    }
};

void AddSendMailActions(NSClass& cls)
{
    cls.addMethod<TNSendMailControllerMac>("OnTextPopupBtn:", &TNSendMailControllerMac::OnTextPopupBtn);
    cls.addMethod<TNSendMailControllerMac>("OnCollectCheck:", &TNSendMailControllerMac::OnCollectCheck);
    cls.addMethod<TNSendMailControllerMac>("OnSendModeRadio:", &TNSendMailControllerMac::OnSendModeRadio);
    cls.addMethod<TNSendMailControllerMac>("OnSendViaPopupBtn:", &TNSendMailControllerMac::OnSendViaPopupBtn);
    cls.addMethod<TNSendMailControllerMac>("OnSMTPOptionsBtnHit:", &TNSendMailControllerMac::OnSMTPOptionsBtnHit);
    cls.addMethod<TNSendMailControllerMac>("OnAttachCheckHit:", &TNSendMailControllerMac::OnAttachCheckHit);
    cls.addMethod<TNSendMailControllerMac>("OnAttachBtnHit:", &TNSendMailControllerMac::OnAttachBtnHit);
    cls.addMethod<TNSendMailControllerMac>("OnOK:", &TNSendMailControllerMac::OnOK);
}

void Hook(NSView* view, NSObject* target, SEL action)
{
    if (auto* c = NSDynamicCast<NSControl>(view)) {
        c->setTarget(target);
        c->setAction(action);
    }
}

}

NS_DEFINE_CLASS_FACTORY(TNSendMailControllerMac, TNDialogControllerMac, AddSendMailActions)

NSView* TNSendMailControllerMac::control(int tag) const
{
    // The window must be loaded before this is called, as its content view is used directly.
    return const_cast<TNSendMailControllerMac*>(this)->window()->contentView()->viewWithTag(tag);
}

std::string TNSendMailControllerMac::textOf(int index) const
{
    // An entry may be a text view or a text field, which have different accessors, so both are
    // tried; anything else reads as empty text.
    NSView* view = control(kFirstTextTag + index);
    if (auto* text = NSDynamicCast<NSTextView>(view))
        return text->string();
    if (auto* field = NSDynamicCast<NSTextField>(view))
        return field->stringValue();
    return {};
}

void TNSendMailControllerMac::setTextOf(int index, const std::string& value)
{
    NSView* view = control(kFirstTextTag + index);
    if (auto* text = NSDynamicCast<NSTextView>(view))
        text->setString(value);
    else if (auto* field = NSDynamicCast<NSTextField>(view))
        field->setStringValue(value);
}

void TNSendMailControllerMac::setModel(void* model)
{
    // The pointer must really be a SendMailModelEx, since the cast cannot check it, and must be
    // set before the window loads for windowDidLoad to fill the controls.
    m_dataModel = static_cast<SendMailModelEx*>(model);
}

void TNSendMailControllerMac::windowDidLoad()
{
    TNDialogControllerMac::windowDidLoad();
    for (int i = 0; i < kTextCount; ++i)
        if (auto* popup = NSDynamicCast<NSPopUpButton>(control(kFirstPopupTag + i))) {
            // OnTextPopupBtn compares positions in this list with the kPick constants, so the two
            // must stay in the same order.
            for (const char* title : { "Specify", "Field…", "Calculation…", "Text File…" })
                popup->addItemWithTitle(title);
            popup->selectItemAtIndex(0);
            Hook(popup, this, "OnTextPopupBtn:");
        }
    for (int i = 0; i < 3; ++i)
        if (auto* box = NSDynamicCast<NSButton>(control(kFirstCollectTag + i))) {
            box->setButtonType(NSButtonTypeSwitch);
            Hook(box, this, "OnCollectCheck:");
        }
    for (int i = 0; i < 2; ++i)
        if (auto* radio = NSDynamicCast<NSButton>(control(kFirstSendModeTag + i))) {
            radio->setButtonType(NSButtonTypeRadio);
            Hook(radio, this, "OnSendModeRadio:");
        }
    if (auto* via = NSDynamicCast<NSPopUpButton>(control(kSendViaTag))) {
        for (const char* title : { "Email Client", "SMTP Server" })
            via->addItemWithTitle(title);
        Hook(via, this, "OnSendViaPopupBtn:");
    }
    Hook(control(kSMTPButtonTag), this, "OnSMTPOptionsBtnHit:");
    if (auto* box = NSDynamicCast<NSButton>(control(kAttachCheckTag)))
        box->setButtonType(NSButtonTypeSwitch);
    Hook(control(kAttachCheckTag), this, "OnAttachCheckHit:");
    Hook(control(kAttachButtonTag), this, "OnAttachBtnHit:");
    if (!m_dataModel)
        return;
    const Vireo::TNMailOptions& options = m_dataModel->GetOptions();
    m_sendMailRadioIndex = options.sendMode ? 1 : 0;
    // The flag becomes a pull-down position: true gives 1, the SMTP Server item, and false gives
    // 0, Email Client. OnOK turns it back.
    m_sendViaPopupIndex = options.sendViaSMTP ? 1 : 0;
    m_collect[0] = options.collectTo;
    m_collect[1] = options.collectCC;
    m_collect[2] = options.collectBCC;
    for (int i = 0; i < 3; ++i)
        if (auto* box = NSDynamicCast<NSButton>(control(kFirstCollectTag + i)))
            box->setState(NSInteger(m_collect[i]));
    for (int i = 0; i < 2; ++i)
        if (auto* radio = NSDynamicCast<NSButton>(control(kFirstSendModeTag + i)))
            radio->setState(NSUInteger(i) == m_sendMailRadioIndex ? 1 : 0);
    if (auto* via = NSDynamicCast<NSPopUpButton>(control(kSendViaTag)))
        via->selectItemAtIndex(NSInteger(m_sendViaPopupIndex));
    // The SMTP button belongs to item 1, so item 0 hides it; OnSendViaPopupBtn repeats this when
    // the selection changes.
    if (NSView* smtp = control(kSMTPButtonTag))
        smtp->setHidden(m_sendViaPopupIndex == 0);
    for (int i = 0; i < kTextCount; ++i)
        setTextOf(i, options.GetText(MailCalculations(i)).ToUTF8());
    updateAttachedFileName();
    // Unset contexts take the layout's table occurrence now.
    for (int i = 0; i < kTextCount; ++i)
        m_dataModel->GetCalcTableAliasKey(uint16_t(i));
    // A script step keeps the title the window was loaded with.
    if (!m_dataModel->IsScriptStep())
        window()->setTitle(XGetResString(329, kWindowTitle).ToUTF8());
}

void TNSendMailControllerMac::OnTextPopupBtn(NSObject* sender)
{
    auto* popup = NSDynamicCast<NSPopUpButton>(sender);
    if (!popup || !m_dataModel)
        return;
    // The tag tells which text is meant: kFirstPopupTag + 2 leads to index 2.
    const int index = int(popup->tag()) - kFirstPopupTag;
    if (index < 0 || index >= kTextCount)
        return;
    const NSInteger item = popup->indexOfSelectedItem();
    // The choice is read before this reset. Going back to item 0 makes the pull-down act as a menu
    // of commands, so the same command can be picked twice in a row.
    popup->selectItemAtIndex(0);
    Vireo::unistring text;
    if (item == kPickField) {
        if (m_dataModel->SpecifyField(text))
            setTextOf(index, text.ToUTF8());
    } else if (item == kPickCalculation) {
        // The calculation starts from the text now in the view, which may differ from the one in
        // the options until OK.
        text = Vireo::unistring::FromUTF8(textOf(index));
        if (m_dataModel->SpecifyCalculation(uint16_t(index), text))
            setTextOf(index, text.ToUTF8());
    } else if (item == kPickTextFile) {
        auto panel = NSMake<NSOpenPanel>();
        TextFileFilter filter;
        panel->setDelegate(&filter);
        const bool chosen = panel->runModal() == NSModalResponseOK && !panel->URL().empty();
        // The filter is a local of this block, so the panel must let go of it before it goes out
        // of scope.
        panel->setDelegate(nullptr);
        if (chosen) {
            // The file's text goes into the message whichever pull-down chose it.
            if (SendMailModelEx::ProcessTextFile(panel->URL(), text))
                setTextOf(kTextCount - 1, text.ToUTF8());
            else
                TNError::HandleError(TNError(kErrTextFile));
        }
    }
    // Focus goes to the text with the pull-down's index, whatever was picked and also when nothing
    // changed.
    window()->makeFirstResponder(control(kFirstTextTag + index));
}

void TNSendMailControllerMac::OnCollectCheck(NSObject* sender)
{
    if (auto* box = NSDynamicCast<NSButton>(sender)) {
        // Index 0 is To, 1 is CC and 2 is BCC, so kFirstCollectTag + 2 sets m_collect[2].
        const int i = int(box->tag()) - kFirstCollectTag;
        if (i >= 0 && i < 3)
            m_collect[i] = box->state() == 1 ? 1 : 0;
    }
}

void TNSendMailControllerMac::OnSendModeRadio(NSObject* sender)
{
    auto* radio = NSDynamicCast<NSButton>(sender);
    if (!radio)
        return;
    // Of the two radios, the second gives 1 and any other sender 0. Both states are then set from
    // the index, so only one is on.
    m_sendMailRadioIndex = radio->tag() == kFirstSendModeTag + 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i)
        if (auto* other = NSDynamicCast<NSButton>(control(kFirstSendModeTag + i)))
            other->setState(NSUInteger(i) == m_sendMailRadioIndex ? 1 : 0);
}

void TNSendMailControllerMac::OnSendViaPopupBtn(NSObject* sender)
{
    auto* via = NSDynamicCast<NSPopUpButton>(sender);
    // A pull-down with no selection returns -1, which would turn into a huge value in the unsigned
    // index.
    if (!via || via->indexOfSelectedItem() < 0)
        return;
    m_sendViaPopupIndex = NSUInteger(via->indexOfSelectedItem());
    if (NSView* smtp = control(kSMTPButtonTag))
        smtp->setHidden(m_sendViaPopupIndex == 0);
    if (m_sendViaPopupIndex == 1 && m_dataModel)
        m_dataModel->SetSMTPOptions();
}

void TNSendMailControllerMac::OnSMTPOptionsBtnHit(NSObject*)
{
    if (m_dataModel)
        m_dataModel->SetSMTPOptions();
}

void TNSendMailControllerMac::ableAttachment(bool on)
{
    for (int tag : { kAttachButtonTag, kAttachNameTag })
        if (auto* c = NSDynamicCast<NSControl>(control(tag)))
            c->setEnabled(on);
}

void TNSendMailControllerMac::updateAttachedFileName()
{
    // The box is set from the options, not from the last click, so call this after the attachment
    // list has changed.
    const bool has = m_dataModel && !m_dataModel->GetOptions().attachments.empty();
    if (auto* box = NSDynamicCast<NSButton>(control(kAttachCheckTag)))
        box->setState(has ? 1 : 0);
    if (auto* name = NSDynamicCast<NSTextField>(control(kAttachNameTag)))
        name->setStringValue(m_dataModel ? m_dataModel->GetAttachFileName().ToUTF8() : std::string());
    ableAttachment(has);
}

void TNSendMailControllerMac::OnAttachCheckHit(NSObject* sender)
{
    auto* box = NSDynamicCast<NSButton>(sender);
    if (!box || !m_dataModel)
        return;
    const bool on = box->state() == 1;
    ableAttachment(on);
    // Unchecking leaves the attachments in the options; OnOK clears them if the box is still off.
    if (!on)
        return;
    if (m_dataModel->SelectAttachFile()) {
        updateAttachedFileName();
        return;
    }
    // No file was selected, so the box the user just checked and the controls it enabled go back
    // to off.
    box->setState(0);
    ableAttachment(false);
}

void TNSendMailControllerMac::OnAttachBtnHit(NSObject*)
{
    if (m_dataModel && m_dataModel->SelectAttachFile())
        updateAttachedFileName();
}

void TNSendMailControllerMac::OnOK(NSObject* sender)
{
    if (!m_dataModel) {
        TNDialogControllerMac::OnOK(sender);
        return;
    }
    Vireo::TNMailOptions& options = m_dataModel->GetOptions();
    // All formulas are checked before any choice or text is written, so a rejected one leaves
    // these options as they were, with the focus in its text and the dialog still open. The check
    // needs a window and runs only when the model has one.
    if (Vireo::TNWindowModel* window = m_dataModel->GetWindow())
        for (int i = 0; i < kTextCount; ++i)
            if (!MailFormulaCheck(*window, textOf(i), options.GetContextKey(MailCalculations(i)))) {
                this->window()->makeFirstResponder(control(kFirstTextTag + i));
                return;
            }
    options.sendMode = m_sendMailRadioIndex == 1;
    options.sendViaSMTP = m_sendViaPopupIndex == 1;
    options.collectTo = m_collect[0] == 1;
    options.collectCC = m_collect[1] == 1;
    options.collectBCC = m_collect[2] == 1;
    for (int i = 0; i < kTextCount; ++i)
        options.SetText(MailCalculations(i), Vireo::unistring::FromUTF8(textOf(i)));
    // A box that is off, or missing, means no attachment, so the list is emptied before the base
    // class ends the dialog.
    auto* box = NSDynamicCast<NSButton>(control(kAttachCheckTag));
    if (!box || box->state() != 1)
        options.attachments.clear();
    TNDialogControllerMac::OnOK(sender);
}

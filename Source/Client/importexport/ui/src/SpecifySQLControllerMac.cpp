/*
 * Runs the dialog in which a query is given as typed text or as a calculation. setModel copies the
 * model's values into the member strings, and showModel copies those into the controls. A model
 * set before the window is loaded is shown by windowDidLoad, one set afterwards by setModel
 * itself. m_sqlQueryType holds the choice, 0 for the calculation and 1 for the text, and AbleItems
 * brings the controls into line with it. OnOKButton writes the choice back to the model.
 */
#include "importexport/SpecifySQLControllerMac.h"

#include "importexport/SpecifySQLModel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

// The names must match those that windowDidLoad hands to setButtonAction.
void AddSpecifySQLActions(NSClass& cls)
{
    cls.addMethod<SpecifySQLControllerMac>("OnSqlCalcSelect:", &SpecifySQLControllerMac::OnSqlCalcSelect);
    cls.addMethod<SpecifySQLControllerMac>("OnSqlTextSelect:", &SpecifySQLControllerMac::OnSqlTextSelect);
    cls.addMethod<SpecifySQLControllerMac>("OnSpecifyCalc:", &SpecifySQLControllerMac::OnSpecifyCalc);
    cls.addMethod<SpecifySQLControllerMac>("OnSpecifyDSN:", &SpecifySQLControllerMac::OnSpecifyDSN);
    cls.addMethod<SpecifySQLControllerMac>("OnOKButton:", &SpecifySQLControllerMac::OnOKButton);
}

// Gives null until the window is loaded, as there is no content view to search before that, and
// also when the view is not a T, so callers test the result.
template <class T>
T* Control(SpecifySQLControllerMac& controller, int tag)
{
    if (!controller.isWindowLoaded())
        return nullptr;
    return NSDynamicCast<T>(controller.window()->contentView()->viewWithTag(tag));
}

}

NS_DEFINE_CLASS_FACTORY(SpecifySQLControllerMac, TNDialogControllerMac, AddSpecifySQLActions)

void SpecifySQLControllerMac::setModel(void* model)
{
    m_model = static_cast<SpecifySQLModel*>(model);
    if (!m_model)
        return;
    int type = -1;
    Vireo::unistring dsn, query;
    const bool stored = m_model->GetSQLQuery(type, dsn, query);
    // A stored name is shown in quotation marks, Sales as "Sales"; an empty one gets none.
    m_dsnName = stored && !dsn.empty() ? Vireo::unistring(u"\"") + dsn + Vireo::unistring(u"\"") : dsn;
    if (m_model->IsRuntimeMode() || type == 0)
        m_sqlText = query;
    else
        m_sqlCalc = query;
    // The model numbers the two kinds the other way round: its type 1, a calculation, becomes 0
    // here and its type 0 becomes 1. If type is still -1, the result is 1 and the dialog opens on
    // the text.
    m_sqlQueryType = type == 1 ? 0 : 1;
    showModel();
}

void SpecifySQLControllerMac::windowDidLoad()
{
    setButtonAction(kCalcRadioTag, "OnSqlCalcSelect:");
    setButtonAction(kTextRadioTag, "OnSqlTextSelect:");
    setButtonAction(kSpecifyCalcTag, "OnSpecifyCalc:");
    setButtonAction(kSpecifyDSNTag, "OnSpecifyDSN:");
    setButtonAction(1, "OnOKButton:");
    // As the delegate, this object receives textViewDoCommandBySelector for the query's text view.
    if (auto* text = Control<NSTextView>(*this, kSqlTextTag))
        text->setDelegate(this);
    showModel();
    TNDialogControllerMac::windowDidLoad();
}

void SpecifySQLControllerMac::showModel()
{
    if (!isWindowLoaded())
        return;
    if (auto* dsn = Control<NSControl>(*this, kDSNTag))
        dsn->setStringValue(m_dsnName.ToUTF8());
    if (auto* text = Control<NSTextView>(*this, kSqlTextTag))
        text->setString(m_sqlText.ToUTF8());
    if (auto* calc = Control<NSControl>(*this, kCalcTextTag))
        calc->setStringValue(m_sqlCalc.ToUTF8());
    AbleItems();
}

void SpecifySQLControllerMac::AbleItems()
{
    const bool text = m_sqlQueryType == 1;
    if (auto* view = Control<NSTextView>(*this, kSqlTextTag)) {
        view->setEditable(text);
        view->setSelectable(text);
    }
    if (auto* radio = Control<NSButton>(*this, kCalcRadioTag))
        radio->setState(text ? 0 : 1);
    if (auto* radio = Control<NSButton>(*this, kTextRadioTag))
        radio->setState(text ? 1 : 0);
    for (int tag : { kSpecifyCalcTag, kCalcTextTag })
        if (auto* control = Control<NSControl>(*this, tag))
            control->setEnabled(!text);
    // OnSpecifyCalc counts on this to show a new formula. Calling showModel there instead would
    // put m_sqlText back over what the user has typed.
    if (auto* calc = Control<NSControl>(*this, kCalcTextTag))
        calc->setStringValue(m_sqlCalc.ToUTF8());
}

// Typed text is not copied to m_sqlText, so the view is read directly and the member serves only
// when there is no view.
Vireo::unistring SpecifySQLControllerMac::sqlText() const
{
    auto* self = const_cast<SpecifySQLControllerMac*>(this);
    if (auto* view = Control<NSTextView>(*self, kSqlTextTag))
        return Vireo::unistring(view->text());
    return m_sqlText;
}

void SpecifySQLControllerMac::OnSqlCalcSelect(NSObject* sender)
{
    m_sqlQueryType = 0;
    // Choosing the calculation asks for the formula at once. If that is refused, the choice still
    // stands with the old formula, as AbleItems runs in both cases.
    OnSpecifyCalc(sender);
}

void SpecifySQLControllerMac::OnSqlTextSelect(NSObject*)
{
    m_sqlQueryType = 1;
    AbleItems();
}

void SpecifySQLControllerMac::OnSpecifyCalc(NSObject*)
{
    // The model edits a copy, so a refusal leaves m_sqlCalc as it was.
    Vireo::unistring formula = m_sqlCalc;
    if (m_model && m_model->SpecifyCalc(formula))
        m_sqlCalc = formula;
    AbleItems();
}

void SpecifySQLControllerMac::OnSpecifyDSN(NSObject*)
{
    Vireo::unistring dsn = m_dsnName;
    if (!m_model || !m_model->SpecifyDSN(dsn))
        return;
    m_dsnName = dsn;
    if (auto* control = Control<NSControl>(*this, kDSNTag))
        control->setStringValue(m_dsnName.ToUTF8());
}

void SpecifySQLControllerMac::OnOKButton(NSObject* sender)
{
    if (m_model) {
        // Runtime mode stores the text whatever m_sqlQueryType says. The type passed is again the
        // model's, 0 for text and 1 for a calculation.
        if (m_model->IsRuntimeMode())
            m_model->SetSQLQuery(0, {}, sqlText());
        else if (m_sqlQueryType == 1)
            m_model->SetSQLQuery(0, {}, sqlText());
        else
            m_model->SetSQLQuery(1, {}, {});
    }
    OnOK(sender);
}

// Return and the keypad's Enter both arrive as insertNewline:, and the character of the current
// event tells them apart. Return gives '\r' and is left to the view, which breaks the line; Enter
// gives another character and acts as the OK button. The result true tells the view that the
// command has been dealt with.
bool SpecifySQLControllerMac::textViewDoCommandBySelector(NSTextView&, SEL command)
{
    if (command != SEL("insertNewline:"))
        return false;
    const NSEvent* event = NSApplication::sharedApplication().currentEvent();
    if (!event || event->type() != NSEventTypeKeyDown || event->characters().empty() || event->characters()[0] == '\r'
        || event->characters()[0] == '\n')
        return false;
    OnOKButton(this);
    return true;
}

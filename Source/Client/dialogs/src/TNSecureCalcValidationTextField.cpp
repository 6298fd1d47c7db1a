/*
 * Shows a calculation field either as a fixed mask string or as its real text, with
 * m_displayStringActive telling which. Taking focus swaps m_actualPassword in for the mask,
 * validation stores the typed text and then the model's own version of it, and the end of editing
 * puts the mask back unless one of the state flags holds it off. Typed text is drawn concealed.
 */
#include "dialogs/TNSecureCalcValidationTextField.h"

#include "dialogs/ICalcValidatorModel.h"
#include "dialogs/TNError.h"

#include "AppKit/NSDrawing.h"
#include "AppKit/NSWindow.h"
#include "Plinth/Text.h"
#include "Stratum/DBResource.h"

NS_DEFINE_CLASS_FACTORY(TNSecureCalcValidationTextField, TNCalcValidationTextField, nullptr)

TNSecureCalcValidationTextField::TNSecureCalcValidationTextField()
    : m_displayString(Vireo::DBResource::GetResourceString(329, 1585))
{
    setStringValue(m_displayString.ToUTF8());
}

TNSecureCalcValidationTextField::~TNSecureCalcValidationTextField()
{
    m_actualPassword.SecureClear();
    wipeText();
}

void TNSecureCalcValidationTextField::setActualPassword(const Vireo::unistring& formula)
{
    // The old contents are wiped before the assignment, so the argument must not be
    // m_actualPassword itself.
    m_actualPassword.SecureClear();
    m_actualPassword = formula;
}

void TNSecureCalcValidationTextField::showMask()
{
    setStringValue(m_displayString.ToUTF8());
    m_displayStringActive = true;
}

std::string TNSecureCalcValidationTextField::getStringToBeValidated() const
{
    return m_displayStringActive ? m_actualPassword.ToUTF8() : stringValue();
}

void TNSecureCalcValidationTextField::controlDidBecomeFirstResponder()
{
    if (m_displayStringActive) {
        setStringValue(m_actualPassword.ToUTF8());
        m_displayStringActive = false;
        // Keeps an end-of-editing notice that arrives during the focus change from restoring the
        // mask; that notice clears the flag.
        m_editingStarting = true;
    }
    becomeFirstResponder();
}

void TNSecureCalcValidationTextField::textDidEndEditing()
{
    if (!m_editingStarting && !m_displayStringActive && !m_validationFailed && !m_disallowResign)
        showMask();
    if (!(m_validationFailed && !m_disallowResign) && !m_displayStringActive)
        m_editingStarting = false;
    if (action())
        sendAction(action(), target());
}

bool TNSecureCalcValidationTextField::validateCalcTextWithErrorHandling(bool displayErrors)
{
    ICalcValidatorModel* model = calcValidatorModel();
    if (!model || !model->IsFileUserValid() || !shouldValidate() || m_displayStringActive)
        return true;
    m_editingStarting = m_validationFailed = m_disallowResign = false;
    setActualPassword(Vireo::unistring(text()));
    Vireo::Text formula;
    formula.Set(m_actualPassword);
    const Vireo::Error error = model->SetCalcText(formula);
    if (error) {
        // m_validationFailed lasts only for this block, with m_disallowResign lifted just while
        // focus returns here. m_disallowResign then stays set, so textDidEndEditing keeps the text
        // unmasked until a later validation resets it.
        m_validationFailed = m_disallowResign = true;
        NSWindow* w = window();
        if (displayErrors && w) {
            m_disallowResign = false;
            w->makeFirstResponder(this);
            m_disallowResign = true;
            selectTextIncludingScanErrorInTextView(error, getNSText());
            TNError shown(error);
            TNError::HandleFieldDefinitionError(shown, {}, {}, false);
        }
        m_validationFailed = false;
    }
    // Runs after a failure too, so what is kept is the model's text, not the rejected entry.
    setActualPassword(model->GetValidatedCalcText().GetString());
    return !error;
}

bool TNSecureCalcValidationTextField::respondsToSelector(SEL selector) const
{
    return !IsPasteboardExport(selector) && TNCalcValidationTextField::respondsToSelector(selector);
}

void TNSecureCalcValidationTextField::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (m_displayStringActive || text().empty())
        TNCalcValidationTextField::drawRect(context, dirtyRect);
    else
        NSDrawConcealedText(context, bounds(), text().size(), isEnabled());
}

#include "dialogs/TNPasswordCalcTextField.h"

#include "AppKit/NSDrawing.h"
#include "Stratum/DBResource.h"

NS_DEFINE_CLASS_FACTORY(TNPasswordCalcTextField, TNCalcValidationTextField, nullptr)

TNPasswordCalcTextField::TNPasswordCalcTextField() : m_mask(Vireo::DBResource::GetResourceString(329, 1585)) {}

TNPasswordCalcTextField::~TNPasswordCalcTextField()
{
    m_actualPassword.SecureClear();
    wipeText();
}

void TNPasswordCalcTextField::setActualPassword(Vireo::unistring password)
{
    m_actualPassword.SecureClear();
    m_actualPassword = std::move(password);
}

void TNPasswordCalcTextField::setFormula(const std::string& formula)
{
    setActualPassword(Vireo::unistring::FromUTF8(formula));
    setStringValue(m_actualPassword.empty() ? std::string() : m_mask.ToUTF8());
}

void TNPasswordCalcTextField::updateValidatedString(const std::string& text)
{
    setStringValue(text);
    setActualPassword(Vireo::unistring::FromUTF8(text));
}

bool TNPasswordCalcTextField::performValidation()
{
    if (!m_editingEnded)
        setActualPassword(Vireo::unistring(this->text()));
    if (!TNCalcValidationTextField::performValidation())
        return false;
    if (!m_actualPassword.empty())
        setStringValue(m_mask.ToUTF8());
    return true;
}

void TNPasswordCalcTextField::controlDidBecomeFirstResponder()
{
    setStringValue(m_actualPassword.ToUTF8());
    m_editingEnded = false;
    becomeFirstResponder();
}

bool TNPasswordCalcTextField::textShouldChangeInRange(NSRange range, const std::u16string& replacement)
{
    m_editingEnded = false;
    return TNCalcValidationTextField::textShouldChangeInRange(range, replacement);
}

void TNPasswordCalcTextField::textDidEndEditing()
{
    if (text() != m_mask.str())
        setActualPassword(Vireo::unistring(text()));
    m_editingEnded = true;
}

bool TNPasswordCalcTextField::respondsToSelector(SEL selector) const
{
    return !IsPasteboardExport(selector) && TNCalcValidationTextField::respondsToSelector(selector);
}

void TNPasswordCalcTextField::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (text().empty() || text() == m_mask.str())
        TNCalcValidationTextField::drawRect(context, dirtyRect);
    else
        NSDrawConcealedText(context, bounds(), text().size(), isEnabled());
}

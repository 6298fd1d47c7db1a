/*
 * Stands between a script editor's text views and a calculation model: it turns the model's
 * completion results into list entries, hands a chosen index back to the model, and passes on text
 * and selection. It also keeps the completion font, backed by the user defaults, and limits
 * formula length. Without a model, the calls that need one return empty results or do nothing.
 */
#include "calc/SEScriptEditorCalcModelAdapter.h"

#include "calc/CDFieldsOutlineViewController.h"
#include "calc/ICalcCompletionResult.h"
#include "calc/ICalculationModel.h"
#include "calc/NativeScriptError.h"
#include <algorithm>

#include "cocoa/TNXFoundationAdditions.h"
#include "dialogs/TNError.h"

#include "AppKit/NSImage.h"
#include "AppKit/NSTextView.h"
#include "AppKit/NSUserDefaults.h"

NS_DEFINE_CLASS(SEScriptEditorCalcModelAdapter, NSObject, nullptr)

bool SEScriptEditorCalcModelAdapter::calcTextViewShouldChangeTextInRangeReplacementString(const NSTextView& textView,
    NSRange range, const std::u16string* replacement)
{
    // Adding before subtracting keeps the unsigned sum from wrapping: replacing 3 of 10 characters
    // with 5 gives 10 + 5 - 3 = 12. A null replacement counts as no characters.
    size_t length = textView.text().size() + (replacement ? replacement->size() : 0) - range.length;
    if (length <= kMaxFormulaLength)
        return true;
    TNError::HandleTextLengthError(TNError(kTextLengthError), int(kMaxFormulaLength));
    return false;
}

// Types other than 0 to 3 give an empty name, which leaves the entry without an image.
std::string SEScriptEditorCalcModelAdapter::calcResultImageForType(const ICalcCompletionResult& result)
{
    switch (result.GetType()) {
    case 0:
        return "FieldTemplate.pdf";
    case 1:
        return CDFieldsOutlineViewController::ImageForFieldTypeDataType(result.GetFieldType(), result.GetDataType());
    case 2:
        return "TableTemplate.pdf";
    case 3:
        if (result.IsCustomFunction())
            return "CustomFunctionTemplate";
        return result.IsExternalFunction() ? "ExternalFunctionTemplate" : "FunctionTemplate.pdf";
    default:
        return {};
    }
}

NSRef<NSFont> SEScriptEditorCalcModelAdapter::defaultFont()
{
    return NSFont::fontWithNameSize("Menlo", NSFont::systemFontSizeForControlSize(NSControlSizeSmall));
}

NSRef<NSFont> SEScriptEditorCalcModelAdapter::completionFont()
{
    // Read from the defaults once and then kept; a missing stored font falls back to defaultFont,
    // which is not written back.
    if (!m_completionFont) {
        m_completionFont = fontForKey(NSUserDefaults::standardUserDefaults(), kFontKey);
        if (!m_completionFont)
            m_completionFont = defaultFont();
    }
    return m_completionFont;
}

void SEScriptEditorCalcModelAdapter::setCompletionFont(NSRef<NSFont> font)
{
    // Compares the objects, not their attributes. Setting null leaves the stored font alone and
    // makes the next completionFont call load it again.
    if (font.get() == m_completionFont.get())
        return;
    m_completionFont = std::move(font);
    if (m_completionFont)
        setFontForKey(NSUserDefaults::standardUserDefaults(), *m_completionFont, kFontKey);
}

SETypeAheadWindowController::Entries SEScriptEditorCalcModelAdapter::calcCompletionSelectionAtIndex(
    const Vireo::unistring& text, NSInteger caret, NSInteger* index)
{
    SETypeAheadWindowController::Entries entries;
    if (!m_calcModel)
        return entries;
    int32_t selected = -1;
    Vireo::unistring candidateMatch;
    bool flag = true;
    std::vector<ICalcCompletionResult*> results
        = m_calcModel->GetCompletionResults(text, int32_t(caret), selected, candidateMatch, flag);
    // Left untouched by the early return above when there is no model.
    if (index)
        *index = selected;
    entries.reserve(results.size());
    NSRef<NSFont> font = completionFont();
    if (!font)
        font = defaultFont();
    // Each entry takes what the list needs from the result, whose pointer is not kept after the
    // loop.
    for (ICalcCompletionResult* result : results) {
        Vireo::unistring name = result->GetName();
        if (name.empty())
            continue;
        auto entry = NSMake<SETypeAheadEntry>();
        entry->attributedName = name;
        entry->font = font;
        entry->candidateMatch = candidateMatch;
        entry->description = result->GetDescription();
        std::string image = calcResultImageForType(*result);
        if (!image.empty())
            entry->image = NSImage::imageNamed(image);
        entries.push_back(std::move(entry));
    }
    return entries;
}

SEScriptEditorCalcCompletionResult SEScriptEditorCalcModelAdapter::commitCalcCompletion(NSInteger index)
{
    SEScriptEditorCalcCompletionResult out;
    if (!m_calcModel)
        return out;
    int32_t start = 0, length = 0;
    m_calcModel->CommitCalcCompletion(int32_t(index), out.string, start, length, out.shouldRepeat);
    // Negative values are raised to 0, because -1 cast to the unsigned type would become a huge
    // position.
    out.textSelection = { NSUInteger(std::max(start, 0)), NSUInteger(std::max(length, 0)) };
    return out;
}

void SEScriptEditorCalcModelAdapter::updateCalcSateRange(const Vireo::unistring& text, NSRange range)
{
    if (m_calcModel)
        m_calcModel->SetCalcState(text, int32_t(range.location), int32_t(range.length));
}

void SEScriptEditorCalcModelAdapter::commitCalcFormula(const Vireo::unistring& text)
{
    if (!m_calcModel)
        return;
    int32_t start = 0, length = 0;
    m_calcModel->SetValue(text, start, length);
}

#pragma once

#include "calc/SETypeAheadWindowController.h"

#include "AppKit/NSFont.h"
#include "AppKit/NSFormatter.h"
#include "Plinth/unistring.h"

#include <string>

class ICalcCompletionResult;
class ICalculationModel;
class NSTextView;

// What a committed completion leaves in the text view.
struct SEScriptEditorCalcCompletionResult {
    Vireo::unistring string;
    NSRange textSelection;
    // The list is to be offered again at once.
    bool shouldRepeat = false;
};

// Between a formula text view and its calculation model: the model's
// completions as list entries, the commit of a chosen one, and the
// formula's length limit.
class SEScriptEditorCalcModelAdapter : public NSObject {
    NS_DECLARE_CLASS(SEScriptEditorCalcModelAdapter)
public:
    static constexpr size_t kMaxFormulaLength = 30000;
    static constexpr int16_t kTextLengthError = 3951;
    // The user defaults key of the completion list's font.
    static constexpr const char* kFontKey = "CalculationDialogFont";

    explicit SEScriptEditorCalcModelAdapter(ICalculationModel* model = nullptr) : m_calcModel(model) {}
    void initWithICalculationModel(ICalculationModel* model) { m_calcModel = model; }
    ICalculationModel* calcModel() const { return m_calcModel; }
    void setCalcModel(ICalculationModel* model) { m_calcModel = model; }

    // Menlo at the small control size.
    static NSRef<NSFont> defaultFont();
    // Read once from the user defaults (the default font when none is
    // kept there); a different font set later is kept there for later
    // dialogs.
    NSRef<NSFont> completionFont();
    void setCompletionFont(NSRef<NSFont> font);

    // False, after the length alert, when the change would make the text
    // longer than the limit.
    static bool calcTextViewShouldChangeTextInRangeReplacementString(const NSTextView& textView, NSRange range,
        const std::u16string* replacement);

    SETypeAheadWindowController::Entries calcCompletionSelectionAtIndex(const Vireo::unistring& text,
        NSInteger caret, NSInteger* index);
    SEScriptEditorCalcCompletionResult commitCalcCompletion(NSInteger index);
    void updateCalcSateRange(const Vireo::unistring& text, NSRange range);
    void commitCalcFormula(const Vireo::unistring& text);
    // The image name of a result's kind; empty for none.
    static std::string calcResultImageForType(const ICalcCompletionResult& result);

private:
    ICalculationModel* m_calcModel = nullptr;
    NSRef<NSFont> m_completionFont;
};

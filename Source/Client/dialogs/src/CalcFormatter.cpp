/*
 * Checks text typed into a formatter field as a calculation and hands it on unchanged if it is
 * valid. The two public forms differ in how a refusal is returned, as a message or as an error,
 * and share one implementation. TNXTooltipFormatter is the Cocoa side, which gets a CalcFormatter
 * when it is constructed.
 */
#include "dialogs/CalcFormatter.h"

#include "app/CTNNovaApp.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"
#include "dialogs/TNError.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

NS_DEFINE_CLASS_FACTORY(TNXTooltipFormatter, TNXBridgeFormatter, nullptr)

TNXTooltipFormatter::TNXTooltipFormatter() { setFormatter(std::make_unique<CalcFormatter>()); }

namespace {

// This is 1 | 0x10, the same bits CTNCalculationEditCtl::Validate() passes for a quoted result
// with its extra option set.
constexpr uint32_t kValidateOptions = 17;

}

bool CalcFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::unistring* message)
{
    return GetStringValue(input, output, message, nullptr);
}

bool CalcFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::Error* error)
{
    return GetStringValue(input, output, nullptr, error);
}

bool CalcFormatter::GetStringValue(const Vireo::unistring& input, Vireo::unistring& output,
    Vireo::unistring* message, Vireo::Error* error)
{
    // Only used while a document window is in front; without one there is
    // no file to check against and the text is kept.
    Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
    if (window) {
        // The check runs on a copy, so output below receives the text exactly as typed.
        Vireo::unistring text = input;
        TNError result(Vireo::DBCalcFormula::IsValid(text, 0, window->GetFileUser().GetSchema(), Vireo::DBLocale(),
            kValidateOptions));
        if (result.Code() != 0) {
            // The error is shown to the user only if the caller asked for a message or an error;
            // with both pointers null the refusal is silent.
            if (message || error)
                TNError::HandleFieldDefinitionError(result, {}, {}, false);
            // The caller gets a fixed marker and not a description, because the error has already
            // been reported above.
            if (message)
                *message = Vireo::unistring(TNXNumberWithUnitsFormatterShouldCorrectError);
            if (error)
                *error = Vireo::Error(int16_t(0));
            // A refusal leaves output untouched.
            return false;
        }
    }
    output = input;
    return true;
}

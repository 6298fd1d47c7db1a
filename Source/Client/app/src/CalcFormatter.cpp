#include "app/CalcFormatter.h"

#include "app/CTNNovaApp.h"
#include "cocoa/TNXNumberWithUnitsFormatter.h"
#include "dialogs/TNError.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBData.h"
#include "Stratum/DBError.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

NS_DEFINE_CLASS_FACTORY(TNXTooltipFormatter, TNXBridgeFormatter, nullptr)

TNXTooltipFormatter::TNXTooltipFormatter() { setFormatter(std::make_unique<CalcFormatter>()); }

namespace {

constexpr uint32_t kValidateOptions = 17;

}

namespace {

// The part of the formula the error names (an unknown field or table).
Vireo::unistring FaultyName(const Vireo::unistring& text, const Vireo::Error& error)
{
    Vireo::DBScanError range;
    if (!Vireo::DBScanError::Retrieve(error, range) || range.start < 0 || range.end <= range.start
        || size_t(range.end) > text.size())
        return {};
    return text.substr(size_t(range.start), size_t(range.end - range.start));
}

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
        Vireo::unistring text = input;
        TNError result(Vireo::DBCalcFormula::IsValid(text, 0, window->GetFileUser().GetSchema(), Vireo::DBLocale(),
            kValidateOptions));
        if (result.Code() != 0) {
            if (message || error)
                TNError::HandleFieldDefinitionError(result, FaultyName(input, result), {}, false);
            if (message)
                *message = Vireo::unistring(TNXNumberWithUnitsFormatterShouldCorrectError);
            if (error)
                *error = Vireo::Error(int16_t(0));
            return false;
        }
    }
    output = input;
    return true;
}

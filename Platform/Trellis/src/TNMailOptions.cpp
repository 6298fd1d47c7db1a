#include "Trellis/TNMailOptions.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

TNMailOptions::~TNMailOptions()
{
    m_texts[Mail::kPassword].SecureClear();
}

Error TNMailOptions::LoadSettings(ScriptRuntimeBase& runtime)
{
    const TNScriptStep* step = runtime.GetCurrentStep();
    if (!step)
        return Error(ScriptRuntimeBase::kErrStepUnavailable);
    sendViaSMTP = step->option == kViaSMTP;
    int64_t number = 0;
    if (step->GetNumericData(kAuthenticationSetting, number))
        authentication = int16_t(number);
    if (step->GetNumericData(kEncryptionSetting, number))
        encryption = uint8_t(number);
    for (uint16_t slot = 0; slot < Mail::kCalculationCount; ++slot) {
        if (Error e = runtime.SolveCalculation(uint16_t(kFirstSlotSetting + slot)))
            return e;
        m_texts[slot].SecureClear();
        m_texts[slot] = runtime.GetScratchData().GetAsText();
    }
    runtime.GetScratchData() = DBData();
    attachments.clear();
    const unistring attachment = step->GetTextData(kAttachmentSetting);
    if (attachment.empty())
        return {};
    UniversalPath path = UniversalPath::FromText(attachment);
    if (const TNWindowModel* window = runtime.GetWindow(false))
        path.SetAbsoluteFrom(window->GetFileUser().GetFile().GetPath().string());
    attachments.push_back(std::move(path));
    return {};
}

}

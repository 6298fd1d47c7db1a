#include "dialogs/EAROpenModel.h"

#include "dialogs/EAROpenUI.h"

#include "Plinth/ParamText.h"
#include "Stratum/HBFile.h"
#include "framework/XResString.h"

namespace {

constexpr int16_t kTitle = 3761;
constexpr int16_t kPreamble = 3762;
constexpr int16_t kAgain = 3763;
constexpr int16_t kHint = 3764;

Vireo::unistring Text(int16_t id, const Vireo::unistring& name)
{
    Vireo::unistring text = XGetResString(329, id);
    Vireo::Unicode::ParamText(text, name, {}, {}, {});
    return text;
}

}

EAROpenModel::EAROpenModel(Vireo::unistring title, Vireo::unistring preamble, Vireo::unistring hint)
    : m_title(std::move(title)), m_preamble(std::move(preamble)), m_hint(std::move(hint))
{
}

EAROpenModel::EAROpenModel(const Vireo::unistring& fileName, int attempt)
    : EAROpenModel(XGetResString(329, kTitle), Text(attempt > 0 ? kAgain : kPreamble, fileName),
        attempt > 0 ? XGetResString(329, kHint) : Vireo::unistring())
{
}

EAROpenModel::~EAROpenModel() = default;

void EAROpenModel::SetPassword(const Vireo::unistring& password)
{
    m_password.Assign(password.str());
    m_answered = true;
}

void EAROpenModel::TakePassword(Vireo::unistringSecure& key)
{
    key.Assign(m_password.str());
    m_password.Wipe();
}

Vireo::DBError EAROpenModel::AskForKey(Vireo::HBFile& file, int attempt, Vireo::unistringSecure& key, bool&, bool&,
    void*)
{
    EAROpenModel model(Vireo::unistring::FromUTF8(file.GetPath().filename().string()), attempt);
    if (EAROpenUI::Create(model)->DoModal() != 1 || !model.GaveAnswer())
        return Vireo::DBError(Vireo::DBErr::kCancelled);
    model.TakePassword(key);
    return {};
}

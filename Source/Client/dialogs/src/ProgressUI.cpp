#include "dialogs/ProgressUI.h"

#include "dialogs/ProgressUIWrapperMac.h"

namespace {
ProgressUI::Maker& TheMaker()
{
    static ProgressUI::Maker maker;
    return maker;
}
}

std::unique_ptr<ProgressUI> ProgressUI::Create(ProgressModel* model)
{
    if (!model)
        return nullptr;
    if (TheMaker())
        return TheMaker()(model);
    return std::make_unique<ProgressUIWrapperMac>(model);
}

void ProgressUI::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

#include "dialogs/ProgressUI.h"

namespace {
ProgressUI::Maker& TheMaker()
{
    static ProgressUI::Maker maker;
    return maker;
}
}

std::unique_ptr<ProgressUI> ProgressUI::Create(ProgressModel* model)
{
    if (!TheMaker() || !model)
        return nullptr;
    return TheMaker()(model);
}

void ProgressUI::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

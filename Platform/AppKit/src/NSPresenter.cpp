#include "AppKit/NSPresenter.h"

namespace {

std::unique_ptr<NSPresenter>& Installed()
{
    static std::unique_ptr<NSPresenter> presenter;
    return presenter;
}

}

NSPresenter* NSPresenter::current() { return Installed().get(); }

void NSPresenter::install(std::unique_ptr<NSPresenter> presenter)
{
    // The old one goes first, so that it never sees the new one's windows.
    Installed().reset();
    Installed() = std::move(presenter);
}

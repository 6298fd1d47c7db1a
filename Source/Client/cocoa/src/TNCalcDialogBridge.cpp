/*
 * Hands a formula and its file user to an installed runner and returns the runner's answer.
 * Without a runner, isAvailable is false and the request gives nullopt.
 */
#include "cocoa/TNCalcDialogBridge.h"

namespace {

TNCalcDialogBridge::Runner& TheRunner()
{
    static TNCalcDialogBridge::Runner runner;
    return runner;
}

}

void TNCalcDialogBridge::setRunner(Runner runner) { TheRunner() = std::move(runner); }

bool TNCalcDialogBridge::isAvailable() { return bool(TheRunner()); }

std::optional<std::string> TNCalcDialogBridge::textCalcDialogForStringFileUser(const std::string& formula,
    Vireo::DBFileUser& fileUser)
{
    constexpr int kTextResult = 1;
    if (!TheRunner())
        return std::nullopt;
    return TheRunner()(formula, fileUser, kTextResult);
}

/*
 * Hands the bar to the current application's backend for refreshing; without an application
 * nothing happens.
 */
#include "RapidApp/ProgressBar.h"

#include "RapidApp/Application.h"
#include "RapidApp/Backend.h"

namespace RapidApp {

void ProgressBar::Refresh()
{
    if (auto* app = Application::Current())
        app->UI().RefreshProgress(*this);
}

}

#include "RapidApp/MessageDialog.h"

#include "RapidApp/Application.h"
#include "RapidApp/Backend.h"

namespace RapidApp {

MessageDialog::Choice MessageDialog::ShowModal() const
{
    if (auto* app = Application::Current())
        return app->UI().Ask(*this);
    return Choice::Action;
}

}

#pragma once

#include "cocoa/ModalDialogUI.h"

#include "Plinth/unistring.h"

#include <memory>

class NovaSpecifySQLModel;
class TNDocWindow;

namespace Vireo {
class TNODBCConnProfile;
struct TNScriptStep;
}

// The Specify SQL dialog over its model; DoModal answers 1 for OK.
class SpecifySQLUI : public virtual ModalDialogUI {
public:
    ~SpecifySQLUI() override = default;
    static std::unique_ptr<SpecifySQLUI> Create(NovaSpecifySQLModel& model);
    // The step's statement, or with a profile the running step's; true
    // when confirmed and saved. The text gets the statement confirmed in
    // run-time mode (empty otherwise and after Cancel).
    static bool OpenSpecifySQLDialog(TNDocWindow& window, Vireo::TNScriptStep& step,
        Vireo::TNODBCConnProfile* profile, Vireo::unistring* text);
};

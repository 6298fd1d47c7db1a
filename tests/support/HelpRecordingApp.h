#pragma once

#include "framework/CMacApp.h"

#include "Plinth/unistring.h"

#include <vector>

namespace tn::test {

// An application object that records the help topics it is asked to show.
class HelpRecordingApp : public CMacApp {
public:
    void ShowHelpFor(const Vireo::unistring& context) const override { shown.push_back(context); }
    void KludgeUpdateDisplayForTableView() override {}
    TNAppSession* GetSession() override { return nullptr; }
    mutable std::vector<Vireo::unistring> shown;
};

}

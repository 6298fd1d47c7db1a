#pragma once

#include "Trellis/ItemEx.h"
#include "Trellis/TNScript.h"

namespace Vireo {

// An item that is one script step, wherever it is kept.
class ScriptStepItemEx : public ItemEx {
public:
    // False when the item holds no readable step.
    virtual bool GetStep(TNScriptStep& out) const = 0;
};

}

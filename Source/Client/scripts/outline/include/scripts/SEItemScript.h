/*
 * A plain outline item apart from the image name it answers.
 */
#pragma once

#include "scripts/SEItem.h"

class SEItemScript : public SEItem {
    NS_DECLARE_CLASS(SEItemScript)
public:
    std::string imageName() const override { return "scriptMacTemplate"; }
};

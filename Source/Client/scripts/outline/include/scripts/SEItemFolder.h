/*
 * Differs from the base outline item only in its image name.
 */
#pragma once

#include "scripts/SEItem.h"

class SEItemFolder : public SEItem {
    NS_DECLARE_CLASS(SEItemFolder)
public:
    std::string imageName() const override { return "folderTemplate"; }
};

#pragma once

#include "docwindow/TNStatusViewBaseCocoa.h"

// The status area in preview.
class TNPreviewModeStatusViewCocoa : public TNStatusViewBaseCocoa {
    NS_DECLARE_CLASS(TNPreviewModeStatusViewCocoa)
public:
    void awakeFromNib() override;
};

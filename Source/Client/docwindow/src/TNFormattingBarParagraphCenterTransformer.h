#pragma once

#include "docwindow/TNFormattingBarParagraphTransformer.h"

// The state of the bar's center alignment button.
class TNFormattingBarParagraphCenterTransformer : public TNFormattingBarParagraphTransformer {
    NS_DECLARE_CLASS(TNFormattingBarParagraphCenterTransformer)
public:
    TNFormattingBarParagraphCenterTransformer() : TNFormattingBarParagraphTransformer(2) {}
};

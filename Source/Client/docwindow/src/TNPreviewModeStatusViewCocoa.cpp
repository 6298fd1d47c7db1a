/*
 * Names the preview strip's background image, then runs the base class's awakeFromNib.
 */
#include "docwindow/TNPreviewModeStatusViewCocoa.h"

NS_DEFINE_CLASS_FACTORY(TNPreviewModeStatusViewCocoa, TNStatusViewBaseCocoa, nullptr)

void TNPreviewModeStatusViewCocoa::awakeFromNib()
{
    setBackgroundImage("lbB_Background");
    TNStatusViewBaseCocoa::awakeFromNib();
}

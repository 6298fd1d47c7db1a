/*
 * Sets the background image of a status view before the base class wakes from the nib.
 */
#include "docwindow/TNBrowseModeStatusViewCocoa.h"

NS_DEFINE_CLASS_FACTORY(TNBrowseModeStatusViewCocoa, TNStatusViewBaseCocoa, nullptr)

void TNBrowseModeStatusViewCocoa::awakeFromNib()
{
    setBackgroundImage("lbB_Background");
    TNStatusViewBaseCocoa::awakeFromNib();
}

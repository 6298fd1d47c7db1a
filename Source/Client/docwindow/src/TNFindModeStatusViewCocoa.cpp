/*
 * Gives the find mode status view its background image before the base class finishes waking it.
 */
#include "docwindow/TNFindModeStatusViewCocoa.h"

NS_DEFINE_CLASS_FACTORY(TNFindModeStatusViewCocoa, TNStatusViewBaseCocoa, nullptr)

void TNFindModeStatusViewCocoa::awakeFromNib()
{
    setBackgroundImage("lbF_Background");
    TNStatusViewBaseCocoa::awakeFromNib();
}

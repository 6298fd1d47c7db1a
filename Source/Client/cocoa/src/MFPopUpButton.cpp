/*
 * Registers the class and adds nothing to the pop-up button's behaviour.
 */
#include "MFPopUpButton.h"

NS_DEFINE_CLASS_FACTORY(MFPopUpButton, NSPopUpButton, nullptr)

/*
 * Defines TNLayoutModeStatusViewCocoa as a class derived from TNStatusViewBaseCocoa.
 */
#include "docwindow/TNLayoutModeStatusViewCocoa.h"

NS_DEFINE_CLASS_FACTORY(TNLayoutModeStatusViewCocoa, TNStatusViewBaseCocoa, nullptr)

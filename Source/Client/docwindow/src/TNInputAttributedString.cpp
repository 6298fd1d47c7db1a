/*
 * Defines the class record of TNInputAttributedString, with NSObject as parent.
 */
#include "docwindow/TNInputAttributedString.h"

NS_DEFINE_CLASS(TNInputAttributedString, NSObject, nullptr)

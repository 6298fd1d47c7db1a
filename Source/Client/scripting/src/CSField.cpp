/*
 * Defines the field peer, whose event handling is all inherited from CSDBObject.
 */
#include "CSField.h"

NS_DEFINE_CLASS(CSField, CSDBObject, nullptr)

/*
 * Defines the cell peer, whose event handling is all inherited from CSDBObject.
 */
#include "CSDBCell.h"

NS_DEFINE_CLASS(CSDBCell, CSDBObject, nullptr)

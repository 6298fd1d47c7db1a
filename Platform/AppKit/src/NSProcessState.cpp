#include "AppKit/NSProcessState.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSBeep.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNotificationQueue.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSValueTransformer.h"
#include "AppKit/NSWorkspace.h"

void NSResetProcessState()
{
    NSApplication::destroySharedApplication();
    NSRunLoop::currentRunLoop().reset();
    NSNotificationQueue::defaultQueue().reset();
    NSNotificationCenter::defaultCenter().reset();
    NSWorkspace::sharedWorkspace().notificationCenter().reset();
    NSValueTransformer::removeAll();
    NSModalAnswers::clear();
    NSKeyboardState::reset();
    NSResetBeeps();
}

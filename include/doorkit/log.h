#pragma once
// The BBS's system log and the node's activity text.
//
//   WriteLog(message)        one line in the log, in the BBS's format; never fails the door
//   SetUserActivity(text)    what the BBS shows this node doing (the kit sets DoorInfo's)
#include "session/activity.h"
#include "texts/log.h"

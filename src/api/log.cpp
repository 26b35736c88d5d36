// The BBS's log and the node's activity text.
#include "doorkit/log.h"

#include "session/activity.h"
#include "texts/log.h"

namespace doorkit {

bool WriteLog(const std::string& message) { return internal::WriteLog(message); }
void SetUserActivity(const std::string& text) { internal::SetUserActivity(text); }

}  // namespace doorkit

#include "core/Operation.h"

#include "ftp/UserAbort.h"
#include "platform/CatalogTexts.h"
#include "platform/LogLine.h"

namespace vorlix {

namespace {

int depth = 0;
void (*stateHandler)(bool running) = nullptr;

}  // namespace

bool OperationRunning() { return depth > 0; }

OperationScope::OperationScope() {
    if (depth++ > 0) return;
    // An abort asked for during the last operation must not end this one.
    ClearUserAbort();
    if (stateHandler != nullptr) stateHandler(true);
}

OperationScope::~OperationScope() {
    if (--depth > 0) return;
    ClearUserAbort();
    if (stateHandler != nullptr) stateHandler(false);
}

void SetOperationStateHandler(void (*handler)(bool running)) { stateHandler = handler; }

bool MayStartOperation() {
    if (depth == 0) return true;
    LogLine(GetString(MSG_BUSY_REFUSED));
    return false;
}

}  // namespace vorlix

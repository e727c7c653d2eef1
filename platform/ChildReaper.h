#pragma once
// Children the program starts and leaves to run (viewers). Each is reaped
// as soon as it ends: SIGCHLD wakes the one wait, which reaps them, so none
// stays a zombie while the program sits idle. Only these children are
// waited for, by their own ids: the statuses of any other child (a Qt
// process, a shell the program waits for itself) are left alone.
#include <sys/types.h>

namespace vorlix {

// Hands `pid` over to be reaped once it ends.
void AdoptChild(pid_t pid);

// Reaps the adopted children that have ended; running ones stay adopted.
void ReapAdoptedChildren();

// Reaps them when a child has ended since the last look (SIGCHLD arrived);
// cheap otherwise. The wait calls it whenever it wakes or sleeps.
void ReapIfAChildEnded();

}  // namespace vorlix

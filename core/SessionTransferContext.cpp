/*
 * Gathers what transfers and views need from the running session into one TransferContext, read
 * afresh at each call.
 */
#include "core/SessionTransferContext.h"

#include "core/QuietMode.h"
#include "core/RemoteListing.h"
#include "core/SessionState.h"
#include "core/StartupOptions.h"

namespace vorlix {

TransferContext SessionTransferContext() {
    // Without a PUBSCREEN argument the screen name is empty; the context points at the global
    // connection rather than holding one.
    return TransferContext{.localDir = sessionState.localDir,
                           .aminetMode = sessionState.aminetMode,
                           .quiet = quiet,
                           .pubScreen = startupOptions.pubScreen.value_or(""),
                           .listingOrder = ListingOrder(),
                           .connection = &ftpConnection};
}

}  // namespace vorlix

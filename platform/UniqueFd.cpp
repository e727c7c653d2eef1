#include "platform/UniqueFd.h"

#include <unistd.h>

namespace vorlix {

void UniqueFd::Reset(int fd) noexcept {
    // close() is not retried on EINTR: on Linux the descriptor is gone
    // either way, and a retry could close a descriptor opened meanwhile.
    if (fd_ >= 0 && fd_ != fd) close(fd_);
    fd_ = fd;
}

int UniqueFd::Close() noexcept { return close(Release()); }

}  // namespace vorlix

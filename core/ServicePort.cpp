/*
 * Fills the start-up globals once; each keeps its default when its lookup fails.
 */
#include "core/ServicePort.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <ctime>

namespace vorlix {

int ftpServicePort = 21;
int startupMonth = 0;
int startupYear = 0;

void LookUpStartupValues() {
    // s_port is in network byte order, hence ntohs.
    if (const servent* se = getservbyname("ftp", "tcp")) ftpServicePort = ntohs(static_cast<uint16_t>(se->s_port));
    endservent();
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local)) {
        startupMonth = local.tm_mon;
        startupYear = local.tm_year;
    }
}

}  // namespace vorlix

#include "ftp/TransferType.h"

#include "ftp/FtpCommand.h"
#include "ftp/FtpConnection.h"

namespace vorlix {

const std::array<TransferTypeEntry, 3> transferTypes = {{
    {"binary", "I", TYPE_IMAGE, nullptr},
    {"ascii", "A", TYPE_ASCII, nullptr},
    {"tenex", "L", TYPE_LOCAL_BYTE, "8"},
}};

int SetTransferType(int index) {
    if (index < 0 || static_cast<size_t>(index) >= transferTypes.size()) {
        ftpConnection.replyCode = -1;
        return 5;
    }
    const TransferTypeEntry& entry = transferTypes[static_cast<size_t>(index)];
    const int result = entry.byteSize ? FtpCommand("TYPE %s %s", entry.letter, entry.byteSize)
                                      : FtpCommand("TYPE %s", entry.letter);
    if (result == 2) ftpConnection.currentType = entry.value;
    return result;
}

}  // namespace vorlix

/*
 * Sends TYPE for an index into the transferTypes table and records the accepted type in the
 * connection's currentType.
 */
#include "ftp/TransferType.h"

#include "ftp/ControlConnection.h"

namespace vorlix {

const std::array<TransferTypeEntry, 3> transferTypes = {{
    {"binary", "I", TYPE_IMAGE, nullptr},
    {"ascii", "A", TYPE_ASCII, nullptr},
    {"tenex", "L", TYPE_LOCAL_BYTE, "8"},
}};

ReplyClass SetTransferType(ControlConnection& c, int index) {
    if (index < 0 || static_cast<size_t>(index) >= transferTypes.size()) {
        // An out-of-range index sends nothing; replyCode -1 marks that no reply was read.
        c.replyCode = -1;
        return ReplyClass::Permanent;
    }
    const TransferTypeEntry& entry = transferTypes[static_cast<size_t>(index)];
    const ReplyClass result =
        entry.byteSize ? c.Command("TYPE %s %s", entry.letter, entry.byteSize) : c.Command("TYPE %s", entry.letter);
    // currentType changes only on a Complete reply, so a refused TYPE leaves the previous type in
    // place.
    if (result == ReplyClass::Complete) c.currentType = entry.value;
    return result;
}

}  // namespace vorlix

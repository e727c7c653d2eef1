#pragma once
// The TYPE command and the transfer types the program uses.
#include <array>

#include "ftp/ControlConnection.h"

namespace vorlix {

struct TransferTypeEntry {
    const char* name;
    const char* letter;    // argument of TYPE
    int value;             // currentType once the server accepted it
    const char* byteSize;  // second argument of TYPE, or nullptr
};

enum TransferTypeIndex : int {
    TRANSFER_BINARY = 0,
    TRANSFER_ASCII = 1,
    TRANSFER_TENEX = 2,
};

extern const std::array<TransferTypeEntry, 3> transferTypes;

// Sends TYPE for the table entry `index` and returns the reply class;
// currentType follows when the server accepts. An index outside the table
// sends nothing: replyCode -1, result 5.
ReplyClass SetTransferType(ControlConnection& connection, int index);

}  // namespace vorlix

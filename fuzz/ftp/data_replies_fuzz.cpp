// Server replies into the data-connection parsers, and the same bytes as
// received and sent ASCII data through the buffered line-end converters,
// split where the first input byte says; the converters must give what the
// byte-by-byte rule gives.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteByByteText.h"
#include "ftp/AsciiConversion.h"
#include "ftp/DataReplies.h"

using namespace vorlix;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

std::string ReceivedInPieces(std::string_view in, size_t piece) {
    NetworkToLocalText text;
    std::vector<char> buffer(piece + 1);
    std::string out;
    for (size_t at = 0; at < in.size(); at += piece) {
        const std::string_view part = in.substr(at, piece);
        out.append(buffer.data(), text.Convert(part.data(), part.size(), buffer.data()));
    }
    out.append(buffer.data(), text.Finish(buffer.data()));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t piece = data[0] % 16 + 1;
    const std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);

    Check(AnnouncedSize(in) >= 0);
    if (const std::optional<uint16_t> port = ExtendedPassivePort(in)) Check(*port != 0);
    if (const std::optional<uint16_t> port = PassivePort(in)) Check(*port != 0);

    Check(ReceivedInPieces(in, piece) == test::ByteByByteToLocal(in));
    std::vector<char> sent(2 * in.size());
    Check(std::string_view(sent.data(), LocalToNetworkText(in.data(), in.size(), sent.data())) ==
          test::ByteByByteToNetwork(in));
    return 0;
}

#pragma once
// The figures the transfer window shows once a second: rate, time left and
// the gauge level, from the byte counts of the running transfer.
#include <cstdint>
#include <string>

namespace vorlix {

struct TransferStats {
    int64_t rate = 0;         // bytes per second since the transfer started
    int64_t secondsLeft = 0;  // at that rate
    int64_t gaugeLevel = 0;   // 0-100 of the gauge
};

// `done` counts from the start of the file, `restart` is where this
// transfer resumed (bytes before it do not count toward the rate), `total`
// the expected size (negative: unknown), `elapsed` whole seconds.
TransferStats ComputeTransferStats(int64_t done, int64_t restart, int64_t total, int64_t elapsed);

// "HH:MM:SS"; hours grow past two digits rather than wrap.
std::string FormatTimeLeft(int64_t seconds);

// The gauge's text: the level in percent with the bytes done and the total
// in human units; only the bytes done while the total is unknown.
std::string FormatGaugeText(int64_t done, int64_t total);

// The rate in human units per second.
std::string FormatRate(int64_t bytesPerSecond);

}  // namespace vorlix

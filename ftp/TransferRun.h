#pragma once
// What every transfer loop shares: the one wait on the data socket together
// with window input, break C and the one-second timer, the progress figures,
// and the limit on a data connection that stops moving.
#include <chrono>
#include <cstdint>

namespace vorlix {

class Socket;

class TransferRun {
public:
    TransferRun(int64_t restart, int64_t total);
    ~TransferRun();  // stops the timer if this run started it
    TransferRun(const TransferRun&) = delete;
    TransferRun& operator=(const TransferRun&) = delete;

    // The data connection is there: the clock starts, and the timer when the
    // transfer window is open.
    void Start();

    enum class Outcome { Ready, Abort };
    // Waits until `socket` is ready for the next receive (or send, when
    // `write`): readable (writable), or what its layer said it needs after
    // the last EAGAIN. Abort on break C, the user's abort, a wait error or
    // an exceptional condition without data, and when nothing has moved for
    // the reply time limit. Input the socket
    // holds already counts as readable: the wait only serves the windows,
    // break C and the timer then, without sleeping.
    Outcome WaitFor(const Socket& socket, bool write);

    void Moved(int64_t n) { bytes_ += n; }
    // The last figures, when the transfer window is open.
    void Finish() const;

private:
    void Report() const;

    using Clock = std::chrono::steady_clock;
    int64_t restart_;
    int64_t total_;
    int64_t bytes_ = 0;  // moved in this run, the restart offset not included
    int64_t bytesAtLastWake_ = -1;
    Clock::time_point started_{};
    Clock::time_point lastMove_{};
    bool timerStarted_ = false;
};

}  // namespace vorlix

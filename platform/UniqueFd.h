#pragma once
// A file or socket descriptor with one owner: it is closed when its owner
// lets go of it, so no path out of a function leaks it and no copy can close
// it twice.
namespace vorlix {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    [[nodiscard]] int Get() const noexcept { return fd_; }
    [[nodiscard]] bool Valid() const noexcept { return fd_ >= 0; }
    // Hands the descriptor to the caller, who closes it.
    [[nodiscard]] int Release() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the descriptor held, if any, and takes `fd` (-1 for none).
    void Reset(int fd = -1) noexcept;
    // Closes the descriptor now and returns what close() did (0, or -1 with
    // errno set; -1 with EBADF when empty), leaving the object empty. For
    // files just written: a close can be the first to report lost data.
    [[nodiscard]] int Close() noexcept;

private:
    int fd_ = -1;
};

}  // namespace vorlix

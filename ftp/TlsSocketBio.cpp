#include "ftp/TlsSocketBio.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdint>
#include <openssl/bio.h>

namespace vorlix {

namespace {

int FdOf(BIO* bio) { return static_cast<int>(reinterpret_cast<intptr_t>(BIO_get_data(bio))); }

bool Transient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

int Write(BIO* bio, const char* bytes, size_t n, size_t* written) {
    BIO_clear_retry_flags(bio);
    const ssize_t w = send(FdOf(bio), bytes, n, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (w < 0) {
        if (Transient(errno)) BIO_set_retry_write(bio);
        return 0;
    }
    *written = static_cast<size_t>(w);
    return 1;
}

// The end of the stream is a read of 0 bytes without retry flags, which
// OpenSSL tells apart from a close_notify.
int Read(BIO* bio, char* into, size_t n, size_t* read) {
    BIO_clear_retry_flags(bio);
    const ssize_t r = recv(FdOf(bio), into, n, MSG_DONTWAIT);
    if (r < 0) {
        if (Transient(errno)) BIO_set_retry_read(bio);
        return 0;
    }
    if (r == 0) BIO_set_flags(bio, BIO_FLAGS_IN_EOF);
    *read = static_cast<size_t>(r);
    return r > 0 ? 1 : 0;
}

long Control(BIO* bio, int command, long, void*) {
    // OpenSSL asks whether a read of nothing was the peer's end.
    if (command == BIO_CTRL_EOF) return BIO_test_flags(bio, BIO_FLAGS_IN_EOF) != 0 ? 1 : 0;
    // Writes go straight to the kernel: nothing to flush. Everything else
    // (kTLS, datagram options) this BIO does not offer.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int Create(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

// A table of functions, made once and never changed or freed: one for the
// whole process, shared by every connection, so it may outlive any context.
const BIO_METHOD* SocketMethod() {
    static BIO_METHOD* const method = [] {
        const int index = BIO_get_new_index();
        if (index < 0) return static_cast<BIO_METHOD*>(nullptr);
        BIO_METHOD* m = BIO_meth_new(index | BIO_TYPE_SOURCE_SINK, "vorlix socket");
        if (m == nullptr) return m;
        BIO_meth_set_write_ex(m, Write);
        BIO_meth_set_read_ex(m, Read);
        BIO_meth_set_ctrl(m, Control);
        BIO_meth_set_create(m, Create);
        return m;
    }();
    return method;
}

}  // namespace

BIO* NewSocketBio(int fd) {
    const BIO_METHOD* method = SocketMethod();
    if (method == nullptr) return nullptr;
    BIO* bio = BIO_new(method);
    if (bio != nullptr) BIO_set_data(bio, reinterpret_cast<void*>(static_cast<intptr_t>(fd)));
    return bio;
}

}  // namespace vorlix

/*
 * Reads the scene file and writes the picture file with POSIX calls. Each failure becomes one
 * message made of the path, the step and the system's reason. FileDescriptor owns the descriptor,
 * so every early return closes it. writePictureFile closes it explicitly to see close's own error;
 * the destructor then does nothing, because fd_ is -1.
 */
#include "tools/KvclipFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/Text.h"

namespace {

// 64 KiB per read. readSceneFile keeps this buffer on its stack.
constexpr std::size_t kReadChunk = 1u << 16;

// Closes a file descriptor on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, answering close's errno (0 on success): a write may only
    // fail there, on a full disk or a network file system.
    int close() {
        const int result = ::close(fd_);
        // Marked closed whatever close answered, so the destructor never closes it a second time.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

std::string failure(const std::string& path, const char* what, int error) {
    return printable(path) + ": " + what + ": " + std::strerror(error);
}

}  // namespace

bool readSceneFile(const std::string& path, std::string& text, std::string& error) {
    // O_CLOEXEC keeps the descriptor out of any program started with exec.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = failure(path, "cannot open the scene", errno);
        return false;
    }
    // On a later failure, text may still hold a partial read.
    text.clear();
    char buffer[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure(path, "cannot read the scene", errno);
            return false;
        }
        if (n == 0) return true;
        // Checked before appending, so text never grows past kMaxSceneBytes. A file of exactly
        // 268435456 bytes is accepted.
        if (text.size() + static_cast<std::size_t>(n) > kMaxSceneBytes) {
            error = printable(path) + ": larger than the 256 MiB a scene may have";
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool writePictureFile(const std::string& path, const std::string& text, std::string& error) {
    // O_TRUNC replaces an existing file; the 0666 mode is still narrowed by the process umask.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        error = failure(path, "cannot write the picture", errno);
        return false;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop resumes from done until everything is
        // written.
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = failure(path, "cannot write the picture", errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (const int closeError = fd.close(); closeError != 0) {
        error = failure(path, "cannot write the picture", closeError);
        return false;
    }
    return true;
}

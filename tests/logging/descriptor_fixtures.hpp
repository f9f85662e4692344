#pragma once

// Stand-ins for descriptor 1: a real pipe, and a fake whose every write(2)
// result is scripted.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::logging::testing {

// The read end does not block, so "nothing written yet" reads as empty.
class Pipe {
public:
    Pipe() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        read_ = ends[0];
        write_ = ends[1];
        ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) | O_NONBLOCK);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        close_read_end();
        ::close(write_);
    }

    [[nodiscard]] int read_end() const noexcept { return read_; }
    [[nodiscard]] int write_end() const noexcept { return write_; }
    void close_read_end() noexcept {
        if (read_ >= 0) {
            ::close(read_);
            read_ = -1;
        }
    }

    // At most `limit` bytes of what the pipe holds now.
    [[nodiscard]] std::string read_available(std::size_t limit = SIZE_MAX) const {
        std::string out;
        char chunk[4096];
        while (out.size() < limit) {
            const ssize_t got = ::read(read_, chunk, std::min(sizeof chunk, limit - out.size()));
            if (got <= 0) {
                return out;
            }
            out.append(chunk, static_cast<std::size_t>(got));
        }
        return out;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

// Each write takes what the next script step says: n > 0 at most n bytes,
// 0 no bytes, -e fails with errno e. Without steps left it takes everything.
struct FakeDescriptor {
    std::deque<long> script;
    std::vector<std::string> calls;  // the bytes offered, one entry per call
    std::string received;            // the bytes taken, in order

    static ssize_t write(void* context, const char* data, std::size_t size) {
        auto& self = *static_cast<FakeDescriptor*>(context);
        self.calls.emplace_back(data, size);
        long step = static_cast<long>(size);
        if (!self.script.empty()) {
            step = self.script.front();
            self.script.pop_front();
        }
        if (step < 0) {
            errno = static_cast<int>(-step);
            return -1;
        }
        const std::size_t taken = std::min(size, static_cast<std::size_t>(step));
        self.received.append(data, taken);
        return static_cast<ssize_t>(taken);
    }
};

}  // namespace tarvo::logging::testing

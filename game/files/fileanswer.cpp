// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/files/fileanswer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/files/worldfile.h"

namespace kemuret {

// Finds out on a detached thread whether a file answers, so that the asker waits on a condition
// variable and not on the file system. The constructor starts the thread, listen() does the
// blocking work, and its return, whatever the reason, counts as the answer. Thread and object
// share this state through a shared_ptr; `answered` goes from false to true once and is touched
// under the mutex.
struct FileAnswer::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
};

namespace {

// Reads what the reader would read, or waits for a pipe, device or socket to say anything.
void listen(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::vector<char> buffer(64 * 1024);
        std::uint64_t read = 0;
        // The bound is tested before each read, so the total passes it by less than one buffer and
        // an endless file still ends the loop.
        for (ssize_t n; read <= kMaxWorldFileBytes;) {
            n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            read += static_cast<std::uint64_t>(n);
        }
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode)) {
        // A pipe whose writer never came answers neither data nor an end.
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
    }
    ::close(fd);
}

}  // namespace

FileAnswer::FileAnswer(const std::filesystem::path& path) : state_(std::make_shared<State>())
{
    // The lambda copies the pointer and the path, not `this`: the thread may outlive the
    // FileAnswer.
    std::thread([state = state_, path] {
        listen(path);
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->answered = true;
        state->changed.notify_all();
    }).detach();
}

FileAnswer::~FileAnswer() = default;

bool FileAnswer::waitFor(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    // The predicate catches an answer that came before the wait, and spurious wake-ups.
    return state_->changed.wait_for(lock, bound, [this] { return state_->answered; });
}

std::string noAnswerText(std::chrono::milliseconds waited)
{
    // 10000 gives "10 Sekunden", 1000 "1 Sekunde", 1500 "1500 Millisekunden".
    const auto ms = waited.count();
    const std::string time = ms % 1000 == 0
                                 ? std::to_string(ms / 1000) + (ms == 1000 ? " Sekunde" : " Sekunden")
                                 : std::to_string(ms) + " Millisekunden";
    return "Die Datei antwortet nicht: nach " + time + " ohne Antwort aufgegeben.";
}

}  // namespace kemuret

// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file answers at all, found out without anyone waiting on it for ever.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kemuret {

// Reads a file once from start to end (at most as much as the reader ever would) on a thread
// of its own, so that whoever asks can wait for it with a bound, or not at all: a file on a
// network or FUSE mount that never answers blocks open() or read() in a way no signal ends,
// and a pipe without a writer never says anything either. What the file holds does not
// matter here; the reader says that afterwards.
class FileAnswer {
public:
    explicit FileAnswer(const std::filesystem::path& path);
    // Never waits: a thread still reading is left to end on its own, holding nothing but
    // the file.
    ~FileAnswer();
    FileAnswer(const FileAnswer&) = delete;
    FileAnswer& operator=(const FileAnswer&) = delete;

    // True once the file has answered (with its bytes, an end or an error), waiting at most
    // `bound` for it.
    bool waitFor(std::chrono::milliseconds bound);
    bool answered() { return waitFor(std::chrono::milliseconds(0)); }

private:
    struct State;
    std::shared_ptr<State> state_;
};

// How long a tool waits for a file before it gives up, and the sentence it then says.
constexpr std::chrono::seconds kFileAnswerBound{10};
std::string noAnswerText(std::chrono::milliseconds waited);

}  // namespace kemuret

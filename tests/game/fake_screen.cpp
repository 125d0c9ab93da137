#include "fake_screen.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace kemuret::testing {

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kemuret-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const auto p = path_ / name;
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p.string();
}

std::string worldLine(const std::vector<std::string>& rows)
{
    std::string line(300, '0');
    for (std::size_t y = 0; y < rows.size() && y < 15; ++y)
        for (std::size_t x = 0; x < rows[y].size() && x < 20; ++x)
            line[y * 20 + x] = rows[y][x];
    return line;
}

std::string worldFile(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

std::vector<std::string> areaRows(const Game& g)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 15; ++y) {
        std::string r;
        for (int x = 0; x < 20; ++x)
            r += static_cast<char>('0' + g.area(x, y));
        rows.push_back(r);
    }
    return rows;
}

}  // namespace kemuret::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/share/sharelink.h"

#include <cstdint>

namespace kemuret::share {

namespace {

// Packs worlds into a short checked text and unpacks them again. encodeLink writes the count and
// each world into a BitWriter, turns the bits into characters, and withCheck appends the checksum.
// decodeLink goes the other way, testing length, start and checksum before a BitReader hands out
// bits, in exactly the order they were written. Any change to a field's width or order must be
// made on both sides.
constexpr std::string_view kStart = "k1";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kCheckChars = 4;

std::uint32_t crc24(std::string_view text)
{
    std::uint32_t crc = 0xB704CE;
    for (const char c : text) {
        // The detour over unsigned char keeps a negative char from being sign-extended into the
        // bits above the 24 in use.
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16;
        for (int i = 0; i < 8; ++i) {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
    }
    return crc & 0xFFFFFF;
}

// Gives -1 for a character outside the alphabet; callers must test for it before using the bits.
int valueOf(char c)
{
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

class BitWriter {
public:
    void put(std::uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
    }
    // Writes as many zeros as there are bits after the leading 1, then n itself: 5 is 101 in
    // binary, so width is 2 and the code is 00101.
    void gamma(std::uint32_t n)  // n >= 1
    {
        int width = 0;
        while ((n >> width) > 1) ++width;
        put(0, width);
        put(n, width + 1);
    }
    std::size_t size() const { return bits_.size(); }
    void append(const BitWriter& other) { bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end()); }
    std::string characters() const
    {
        std::string out;
        for (std::size_t i = 0; i < bits_.size(); i += 6) {
            int v = 0;
            // Positions past the end count as 0, which pads the last character; atEnd expects this
            // padding.
            for (std::size_t k = i; k < i + 6; ++k) v = v * 2 + (k < bits_.size() && bits_[k] ? 1 : 0);
            out += kAlphabet[static_cast<std::size_t>(v)];
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

class BitReader {
public:
    explicit BitReader(std::vector<bool> bits) : bits_(std::move(bits)) {}
    // False once the bits ran out; every read after that fails too.
    bool get(int bits, std::uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < bits; ++i) {
            if (at_ >= bits_.size())
                return false;
            value = value * 2 + (bits_[at_++] ? 1 : 0);
        }
        return true;
    }
    // At most `limit`: a longer code is refused before its value could overflow.
    bool gamma(std::uint32_t limit, std::uint32_t& n)
    {
        int width = 0;
        std::uint32_t bit = 0;
        while (true) {
            if (!get(1, bit))
                return false;
            if (bit)
                break;
            // Capping the zeros at 16 keeps the shift below within 32 bits, however long a row of
            // zeros the input holds.
            if (++width > 16)
                return false;
        }
        std::uint32_t rest = 0;
        if (!get(width, rest))
            return false;
        // Puts back the leading 1 that ended the zeros: for 00101, width is 2 and rest is 1,
        // giving 4 | 1 = 5. The result is therefore at least 1.
        n = (std::uint32_t{1} << width) | rest;
        return n <= limit;
    }
    // Only the padding of the last character may be left, and it is 0.
    bool atEnd() const
    {
        // Six or more bits left would mean a whole character that no world used.
        if (bits_.size() - at_ >= 6)
            return false;
        for (std::size_t i = at_; i < bits_.size(); ++i)
            if (bits_[i])
                return false;
        return true;
    }

private:
    std::vector<bool> bits_;
    std::size_t at_ = 0;
};

std::uint8_t tile(std::uint8_t code)
{
    return code > 7 ? 7 : code;
}

// Encodes the world both ways and keeps the shorter; a tie goes to plain cells, which always take
// 301 bits. An entirely empty world takes 21 as one run: 1 for the mode, 3 for the code, 17 for
// the length 300.
BitWriter encodeOne(const WorldCodes& world)
{
    BitWriter cells;
    cells.put(0, 1);
    for (const std::uint8_t c : world) cells.put(tile(c), 3);
    BitWriter runs;
    runs.put(1, 1);
    for (std::size_t i = 0; i < world.size();) {
        // Compares clamped codes, so neighbours 7 and 9 join one run, just as both are written as
        // 7.
        std::size_t end = i + 1;
        while (end < world.size() && tile(world[end]) == tile(world[i])) ++end;
        runs.put(tile(world[i]), 3);
        runs.gamma(static_cast<std::uint32_t>(end - i));
        i = end;
    }
    return runs.size() < cells.size() ? runs : cells;
}

bool decodeOne(BitReader& in, WorldCodes& world)
{
    std::uint32_t mode = 0;
    if (!in.get(1, mode))
        return false;
    std::size_t at = 0;
    while (at < world.size()) {
        std::uint32_t code = 0, length = 1;
        if (!in.get(3, code))
            return false;
        // The limit is the number of cells still unfilled, so the loop below cannot write past the
        // world. In mode 0 no length is read and it stays 1.
        if (mode == 1 && !in.gamma(static_cast<std::uint32_t>(world.size() - at), length))
            return false;
        for (std::uint32_t k = 0; k < length; ++k) world[at++] = static_cast<std::uint8_t>(code);
    }
    return true;
}

}  // namespace

std::string encodeLink(const std::vector<WorldCodes>& worlds)
{
    // A count of 0 has no gamma code, so an empty list must stop here.
    if (worlds.empty() || worlds.size() > kMaxWorlds)
        return {};
    BitWriter bits;
    bits.gamma(static_cast<std::uint32_t>(worlds.size()));
    for (const WorldCodes& w : worlds) bits.append(encodeOne(w));
    return withCheck(std::string(kStart) + bits.characters());
}

std::string withCheck(std::string_view body)
{
    std::string text(body);
    const std::uint32_t check = crc24(body);
    // Cuts the 24 bits into four groups of 6, highest first, matching how decodeLink rebuilds
    // them.
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(check >> shift) & 63];
    return text;
}

std::optional<std::vector<WorldCodes>> decodeLink(std::string_view fragment)
{
    if (!fragment.empty() && fragment.front() == '#')
        fragment.remove_prefix(1);
    // The shortest fragment accepted here has 2 + 1 + 4 = 7 characters, which also keeps the
    // subtraction below from wrapping around.
    if (fragment.size() > kMaxLinkLength || fragment.size() < kStart.size() + 1 + kCheckChars ||
        fragment.substr(0, kStart.size()) != kStart)
        return std::nullopt;
    const std::string_view body = fragment.substr(0, fragment.size() - kCheckChars);
    std::uint32_t check = 0;
    for (const char c : fragment.substr(body.size())) {
        const int v = valueOf(c);
        if (v < 0)
            return std::nullopt;
        check = check * 64 + static_cast<std::uint32_t>(v);
    }
    if (check != crc24(body))
        return std::nullopt;
    std::vector<bool> bits;
    for (const char c : body.substr(kStart.size())) {
        const int v = valueOf(c);
        if (v < 0)
            return std::nullopt;
        for (int i = 5; i >= 0; --i) bits.push_back(((v >> i) & 1) != 0);
    }
    BitReader in(std::move(bits));
    std::uint32_t count = 0;
    // The count is bounded to 1..64 before the vector is sized by it.
    if (!in.gamma(kMaxWorlds, count))
        return std::nullopt;
    std::vector<WorldCodes> worlds(count);
    for (WorldCodes& w : worlds)
        if (!decodeOne(in, w))
            return std::nullopt;
    if (!in.atEnd())
        return std::nullopt;
    return worlds;
}

}  // namespace kemuret::share

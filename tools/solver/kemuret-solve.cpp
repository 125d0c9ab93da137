// kemuret-solve FILE WORLD: finds a win of one world by simulating the real kemuret::Game,
// breadth first in guard ticks, and prints it as a recording line (U R D L hero steps,
// "." guard ticks). A build-time helper for designing worlds; the shipped recordings are
// replayed by the tests, not by this program.
//
//   --per-tick N     at most N hero steps between two ticks (default 2)
//   --pace K         a slow player: at most one step in every K ticks
//   --frames REC     print the field after every tick of a recording
//   --forest-blind   tell states apart by everything but trampled forest (faster)
//   --per-coin C     and count every coin left as C ticks more (greedier still)
//   --caution K P    every tick with the hero within K cells of a guard's sight costs P
//                    ticks more: wins that keep their distance
//   --weight W       steer the search towards coins and door (0: fewest ticks)
//   --max-states N   give up after N distinct states (default 4000000)
//   --replay REC     replay a recording instead of searching and say how it ends
//   --slack REC      for every tick of a winning recording: could the player be one tick
//                    late there and still win? Points where he could neither be late nor
//                    early are printed as timing-critical.
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/game.h"
#include "game/nullscreen.h"
#include "game/worldfile.h"

using namespace kemuret;

namespace {

// Everything of the live game that can change while one world is played.
struct Snap {
    std::array<std::uint8_t, kCells> area{};  // column by column, as the game keeps it
    std::int8_t herox = 0, heroy = 0;
    std::int16_t gotcoins = 0;
    std::array<std::uint8_t, kMaxGuards> gx{}, gy{}, gd{};
    std::uint8_t cool = 0;  // ticks to wait before the next step (with --pace)

    bool operator==(const Snap& o) const { return std::memcmp(this, &o, sizeof(Snap)) == 0; }
};

struct Key {
    std::uint64_t a, b;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
};
struct KeyHash {
    std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a); }
};

std::uint64_t mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h;
}

// Without guards and stones, trampled and standing forest are the same to the hero.
// With --forest-blind they count as the same anyway: fewer states, but a win that needs
// a certain cell of forest left standing may be missed (what is found is still a real win).
bool forestIsEmpty = false;

Key keyOf(const Snap& in)
{
    Snap s = in;
    if (forestIsEmpty)
        for (auto& c : s.area)
            if (c == Forest)
                c = Empty;
    const auto* p = reinterpret_cast<const unsigned char*>(&s);
    std::uint64_t a = 1469598103934665603ULL, b = 0x84222325cbf29ce4ULL;
    for (std::size_t i = 0; i < sizeof(Snap); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p + i, std::min<std::size_t>(8, sizeof(Snap) - i));
        a = mix(a, v);
        b = mix(b ^ 0x5555, v * 31 + i);
    }
    return {a, b};
}

// One world played over and over from any state: the world stands twice in a file of its
// own, so that winning loads a world with a hero and a catch reloads the same world.
class Sim {
public:
    Sim(const std::string& line, const std::string& tmpPath) : game_(screen_), path_(tmpPath)
    {
        std::ofstream out(tmpPath, std::ios::binary);
        out << line << "\r\n" << line << "\r\n";
        out.close();
        game_.playWorld(path_, 1);
        base_ = game_.snapshot();
        guards_ = game_.guards();
    }

    Snap take()
    {
        Snap s;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                s.area[x * kRows + y] = static_cast<std::uint8_t>(game_.area(x, y));
        s.herox = static_cast<std::int8_t>(game_.herox());
        s.heroy = static_cast<std::int8_t>(game_.heroy());
        s.gotcoins = game_.gotcoins();
        for (int g = 0; g < guards_; ++g) {
            s.gx[g] = static_cast<std::uint8_t>(game_.guardx(g));
            s.gy[g] = static_cast<std::uint8_t>(game_.guardy(g));
            s.gd[g] = static_cast<std::uint8_t>(game_.guarddir(g));
        }
        return s;
    }

    void put(const Snap& s)
    {
        if (dirty_) {
            // A catch or a win loaded another world: start from the stored one again.
            game_.playWorld(path_, 1);
            dirty_ = false;
        }
        PlayState st = base_;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                st.area(x, y) = s.area[x * kRows + y];
        st.herox = s.herox;
        st.heroy = s.heroy;
        st.gotcoins = s.gotcoins;
        for (int g = 0; g < guards_; ++g) {
            st.guardx[g] = s.gx[g];
            st.guardy[g] = s.gy[g];
            st.guarddir[g] = s.gd[g];
        }
        game_.restore(st);
    }

    enum class Outcome { Going, Blocked, Lost, Won };

    // One recording character from the state put last.
    Outcome act(char c)
    {
        const int hx = game_.herox(), hy = game_.heroy();
        const int lives = game_.lives();
        switch (c) {
            case '.': game_.Timer1_Timer(); break;
            case 'U': game_.keyup(); break;
            case 'R': game_.keyright(); break;
            case 'D': game_.keydown(); break;
            case 'L': game_.keyleft(); break;
            default: return Outcome::Blocked;
        }
        if (game_.world() != 1) {
            dirty_ = true;
            return Outcome::Won;
        }
        if (game_.lives() < lives) {
            dirty_ = true;
            return Outcome::Lost;
        }
        if (c != '.' && game_.herox() == hx && game_.heroy() == hy)
            return Outcome::Blocked;
        return Outcome::Going;
    }

    int guards() const { return guards_; }

private:
    NullScreen screen_;
    Game game_;
    std::string path_;
    PlayState base_;
    int guards_ = 0;
    bool dirty_ = false;
};

struct Node {
    std::uint32_t parent;
    std::string seg;  // the steps and the tick that led here
};

struct Result {
    std::optional<std::string> win;
    std::size_t states = 0;
    bool gaveUp = false;
};

// Shortest walks on the field as loaded, through anything but walls and closed doors:
// a lower bound for the steps still needed, to steer the search.
struct Estimate {
    std::vector<int> coins;                         // cells of the coins
    std::vector<std::array<int, kCells>> fromCoin;  // steps from every cell to coin k
    std::array<int, kCells> toDoor{};               // steps from every cell onto the door
    int doorCell = -1;

    static std::array<int, kCells> flood(const Snap& s, int target)
    {
        std::array<int, kCells> d;
        d.fill(1 << 20);
        std::vector<int> todo{target};
        d[target] = 0;
        for (std::size_t k = 0; k < todo.size(); ++k) {
            const int i = todo[k], x = i % kColumns, y = i / kColumns;
            for (int h = 0; h < 4; ++h) {
                const int nx = x + headingDx(h), ny = y + headingDy(h);
                if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kRows)
                    continue;
                const int n = cellIndex(nx, ny);
                const int c = s.area[nx * kRows + ny];
                if (d[n] <= d[i] + 1 || c == Wall || c == Door)
                    continue;
                d[n] = d[i] + 1;
                todo.push_back(n);
            }
        }
        return d;
    }

    explicit Estimate(const Snap& s)
    {
        for (int i = 0; i < kCells; ++i) {
            const int c = s.area[(i % kColumns) * kRows + i / kColumns];
            if (c == Coin)
                coins.push_back(i);
            if (c == Door)
                doorCell = i;
        }
        for (int c : coins) fromCoin.push_back(flood(s, c));
        if (doorCell >= 0)
            toDoor = flood(s, doorCell);
    }

    int coinsLeft(const Snap& s) const
    {
        int n = 0;
        for (int c : coins) n += s.area[(c % kColumns) * kRows + c / kColumns] == Coin;
        return n;
    }

    // Steps the hero needs at least: to some coin, on to the door.
    int steps(const Snap& s) const
    {
        const int hero = s.heroy * kColumns + s.herox;
        if (doorCell < 0)
            return 0;
        int best = toDoor[hero];
        for (std::size_t k = 0; k < coins.size(); ++k) {
            const int c = coins[k];
            if (s.area[(c % kColumns) * kRows + c / kColumns] != Coin)
                continue;
            best = std::max(best, fromCoin[k][hero] + toDoor[c]);
        }
        return best;
    }
};

// Best first in guard ticks: weight 0 is a breadth-first search (fewest ticks);
// a weight above 0 pulls towards the coins and the door and finds longer wins sooner.
// pace > 0: at most one step in every `pace` tick intervals (a slow player).
// True when a guard has the hero straight ahead within `reach` cells, or will have him
// once it has turned (blocked guards turn clockwise).
bool inSight(const Snap& s, int guards, int reach)
{
    auto at = [&](int x, int y) {
        if (x < 0 || x >= kColumns || y < 0 || y >= kRows)
            return static_cast<int>(Wall);
        return static_cast<int>(s.area[x * kRows + y]);
    };
    auto looks = [&](int x, int y, int d) {
        for (int k = 1; k <= reach; ++k) {
            const int c = at(x + k * headingDx(d), y + k * headingDy(d));
            if (c == Hero)
                return true;
            if (c != Empty)
                return false;
        }
        return false;
    };
    for (int g = 0; g < guards; ++g) {
        const int x = s.gx[g], y = s.gy[g], d = s.gd[g];
        if (looks(x, y, d))
            return true;
        if (at(x + headingDx(d), y + headingDy(d)) != Empty && looks(x, y, (d + 1) % 4))
            return true;
    }
    return false;
}

struct Caution {
    int reach = 0;       // 0: off
    double penalty = 0;  // extra cost for every tick spent in a guard's sight
};

Result solve(Sim& sim, const Snap& start, int perTick, std::size_t maxStates, int pace = 0, double weight = 0,
             double perCoin = 0, Caution caution = {})
{
    Result r;
    const Estimate estimate(start);
    std::vector<Node> nodes{{0, ""}};
    std::unordered_set<Key, KeyHash> seen;
    seen.insert(keyOf(start));
    struct Open {
        double f;
        std::uint64_t order;
        std::uint32_t node;
        int g;
        double cost;  // ticks, plus the caution penalty
        Snap s;
    };
    auto later = [](const Open& a, const Open& b) { return a.f != b.f ? a.f > b.f : a.order > b.order; };
    std::priority_queue<Open, std::vector<Open>, decltype(later)> open(later);
    std::uint64_t order = 0;
    const double perTickSteps = pace > 0 ? 1.0 / pace : perTick;
    auto f = [&](double cost, const Snap& s) {
        return cost + weight * estimate.steps(s) / perTickSteps + perCoin * estimate.coinsLeft(s);
    };
    open.push({f(0, start), order++, 0, 0, 0, start});
    auto pathTo = [&](std::uint32_t n) {
        std::vector<const std::string*> parts;
        while (n != 0) {
            parts.push_back(&nodes[n].seg);
            n = nodes[n].parent;
        }
        std::string p;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) p += **it;
        return p;
    };
    static const char dirs[] = {'U', 'R', 'D', 'L'};
    struct Item {
        Snap s;
        std::string moves;
    };
    std::vector<Item> stack;
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        // Up to perTick steps, then the tick.
        stack.clear();
        stack.push_back({top.s, ""});
        while (!stack.empty()) {
            Item it = std::move(stack.back());
            stack.pop_back();
            sim.put(it.s);
            if (sim.act('.') == Sim::Outcome::Going) {
                Snap after = sim.take();
                after.cool = it.s.cool > 0 ? it.s.cool - 1 : 0;
                if (seen.insert(keyOf(after)).second) {
                    nodes.push_back({top.node, it.moves + "."});
                    double cost = top.cost + 1;
                    if (caution.reach > 0 && inSight(after, sim.guards(), caution.reach))
                        cost += caution.penalty;
                    open.push({f(cost, after), order++, static_cast<std::uint32_t>(nodes.size() - 1),
                               top.g + 1, cost, after});
                }
            }
            if (static_cast<int>(it.moves.size()) >= perTick || it.s.cool > 0)
                continue;
            for (char d : dirs) {
                sim.put(it.s);
                const auto o = sim.act(d);
                if (o == Sim::Outcome::Won) {
                    r.win = pathTo(top.node) + it.moves + d;
                    r.states = seen.size();
                    return r;
                }
                if (o == Sim::Outcome::Going) {
                    Snap moved = sim.take();
                    moved.cool = static_cast<std::uint8_t>(pace);
                    stack.push_back({moved, it.moves + d});
                }
            }
        }
        if (seen.size() > maxStates) {
            r.gaveUp = true;
            break;
        }
    }
    r.states = seen.size();
    return r;
}

std::string readWorld(const std::string& path, int world)
{
    std::vector<WorldLine> lines;
    std::string error;
    if (!readWorldFile(path, WorldFileReader::LineEnds::Cr, lines, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        std::exit(2);
    }
    if (world < 1 || world > static_cast<int>(lines.size())) {
        std::fprintf(stderr, "%s: keine Welt %d\n", path.c_str(), world);
        std::exit(2);
    }
    return lines[world - 1].text;
}

// Plays `rec` from the start; returns how it ended and the state reached.
Sim::Outcome replay(Sim& sim, const Snap& start, const std::string& rec, Snap& end, std::size_t& at)
{
    Snap s = start;
    for (at = 0; at < rec.size(); ++at) {
        sim.put(s);
        const auto o = sim.act(rec[at]);
        if (o == Sim::Outcome::Won || o == Sim::Outcome::Lost)
            return o;
        s = sim.take();
    }
    end = s;
    return Sim::Outcome::Going;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "Aufruf: kemuret-solve DATEI WELT [--per-tick N] [--max-states N] "
                     "[--replay REC | --slack REC]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int world = std::atoi(argv[2]);
    int perTick = 2, pace = 0;
    double weight = 0, perCoin = 0;
    Caution caution;
    std::size_t maxStates = 4000000;
    std::string replayRec, slackRec;
    bool doReplay = false, doSlack = false, doFrames = false, forestBlind = false;
    for (int a = 3; a < argc; ++a) {
        const std::string opt = argv[a];
        if (opt == "--per-tick" && a + 1 < argc)
            perTick = std::atoi(argv[++a]);
        else if (opt == "--forest-blind")
            forestBlind = true;
        else if (opt == "--caution" && a + 2 < argc) {
            caution.reach = std::atoi(argv[++a]);
            caution.penalty = std::atof(argv[++a]);
        } else if (opt == "--per-coin" && a + 1 < argc)
            perCoin = std::atof(argv[++a]);
        else if (opt == "--weight" && a + 1 < argc)
            weight = std::atof(argv[++a]);
        else if (opt == "--pace" && a + 1 < argc)
            pace = std::atoi(argv[++a]);
        else if (opt == "--frames" && a + 1 < argc) {
            replayRec = argv[++a];
            doFrames = true;
        } else if (opt == "--max-states" && a + 1 < argc)
            maxStates = std::strtoull(argv[++a], nullptr, 10);
        else if (opt == "--replay" && a + 1 < argc) {
            replayRec = argv[++a];
            doReplay = true;
        } else if (opt == "--slack" && a + 1 < argc) {
            slackRec = argv[++a];
            doSlack = true;
        } else {
            std::fprintf(stderr, "unbekannt: %s\n", opt.c_str());
            return 2;
        }
    }
    const std::string line = readWorld(path, world);
    const std::string tmp = "/tmp/kemuret-solve-" + std::to_string(::getpid()) + ".dat";
    Sim sim(line, tmp);
    const Snap start = sim.take();
    forestIsEmpty =
        forestBlind || (sim.guards() == 0 && std::none_of(start.area.begin(), start.area.end(),
                                                          [](std::uint8_t c) { return c == Stone; }));

    if (doReplay) {
        Snap end;
        std::size_t at = 0;
        const auto o = replay(sim, start, replayRec, end, at);
        if (o == Sim::Outcome::Won) {
            // How often the win passes close in front of a guard: a rough measure of nerve.
            int close = 0;
            Snap s = start;
            for (char c : replayRec) {
                sim.put(s);
                if (sim.act(c) != Sim::Outcome::Going)
                    break;
                s = sim.take();
                if (c == '.' && inSight(s, sim.guards(), 3))
                    ++close;
            }
            std::remove(tmp.c_str());
            std::printf("gewonnen nach %zu von %zu Zeichen, %d Ticks nah vor einem Wächter\n", at + 1,
                        replayRec.size(), close);
            return 0;
        }
        std::remove(tmp.c_str());
        if (o == Sim::Outcome::Lost)
            std::printf("verloren bei Zeichen %zu\n", at + 1);
        else
            std::printf("nicht fertig\n");
        return 1;
    }

    if (doSlack) {
        // Tick boundaries of the recording: the state right after each tick.
        std::vector<Snap> at{start};
        std::vector<std::size_t> pos{0};
        Snap s = start;
        for (std::size_t i = 0; i < slackRec.size(); ++i) {
            sim.put(s);
            const auto o = sim.act(slackRec[i]);
            if (o == Sim::Outcome::Won)
                break;
            if (o == Sim::Outcome::Lost) {
                std::printf("die Aufnahme verliert bei Zeichen %zu\n", i + 1);
                return 1;
            }
            s = sim.take();
            if (slackRec[i] == '.') {
                at.push_back(s);
                pos.push_back(i + 1);
            }
        }
        // late[k]: one idle tick more at boundary k still leaves a win.
        std::vector<bool> late(at.size());
        for (std::size_t k = 0; k < at.size(); ++k) {
            sim.put(at[k]);
            if (sim.act('.') != Sim::Outcome::Going) {
                late[k] = false;
                continue;
            }
            const Snap t = sim.take();
            late[k] = solve(sim, t, perTick, maxStates / 4, pace, weight, perCoin).win.has_value();
        }
        std::string marks;
        int critical = 0;
        for (std::size_t k = 0; k < at.size(); ++k) {
            marks += late[k] ? '+' : '-';
            // Late is fatal here; had the steps that follow come one tick sooner?
            if (!late[k] && k > 0) {
                // The moves planned after boundary k, done at boundary k-1 instead.
                std::string moves;
                for (std::size_t i = pos[k]; i < slackRec.size() && slackRec[i] != '.'; ++i)
                    moves += slackRec[i];
                bool early = false;
                if (!moves.empty()) {
                    sim.put(at[k - 1]);
                    Snap e = at[k - 1];
                    bool ok = true;
                    for (char c : moves) {
                        sim.put(e);
                        const auto o = sim.act(c);
                        if (o == Sim::Outcome::Won) {
                            early = true;
                            ok = false;
                            break;
                        }
                        if (o != Sim::Outcome::Going) {
                            ok = false;
                            break;
                        }
                        e = sim.take();
                    }
                    if (ok)
                        early = solve(sim, e, perTick, maxStates / 4, pace, weight, perCoin).win.has_value();
                }
                if (!early) {
                    ++critical;
                    std::printf("eng bei Tick %zu (Zeichen %zu)\n", k, pos[k]);
                }
            }
        }
        std::printf("%s\n%d eng\n", marks.c_str(), critical);
        std::remove(tmp.c_str());
        return 0;
    }

    if (doFrames) {
        // The field after every tick, for looking at what the guards do.
        static const char shown[] = ".#$%@DGO*";
        Snap s = start;
        int tick = 0;
        auto print = [&](const Snap& f) {
            std::printf("Tick %d\n", tick);
            for (int y = 0; y < kRows; ++y) {
                for (int x = 0; x < kColumns; ++x) std::putchar(shown[f.area[x * kRows + y] % 9]);
                std::putchar('\n');
            }
        };
        print(s);
        for (char c : replayRec) {
            sim.put(s);
            const auto o = sim.act(c);
            if (o == Sim::Outcome::Won || o == Sim::Outcome::Lost) {
                std::printf(o == Sim::Outcome::Won ? "gewonnen\n" : "verloren\n");
                break;
            }
            s = sim.take();
            if (c == '.') {
                ++tick;
                print(s);
            }
        }
        std::remove(tmp.c_str());
        return 0;
    }

    const Result r = solve(sim, start, perTick, maxStates, pace, weight, perCoin, caution);
    std::remove(tmp.c_str());
    if (!r.win) {
        std::fprintf(stderr, "kein Sieg gefunden (%zu Zustände%s)\n", r.states,
                     r.gaveUp ? ", abgebrochen" : ", alle durchsucht");
        return 1;
    }
    std::size_t ticks = 0;
    for (char c : *r.win) ticks += c == '.';
    std::fprintf(stderr, "Welt %d: %zu Ticks, %zu Schritte, %zu Zustände\n", world, ticks,
                 r.win->size() - ticks, r.states);
    std::printf("%s\n", r.win->c_str());
    return 0;
}

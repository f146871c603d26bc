#pragma once
// What the database benchmarks share: the administrator's connection to the benchmark database,
// statements that must work, the median, a pair measured side by side in alternating order from the
// same starting state, and the figures written as JSON.
#include "bench/BenchUtil.h"
#include "platform/base/Db.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gvb::bench {

inline std::map<std::string, std::string> readCnf(const std::string& path) {
    std::map<std::string, std::string> kv;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
}

class DbBench {
public:
    explicit DbBench(std::string name) : name_(std::move(name)) {}

    // Connects as the administrator of the private server (GVB_STATE_DIR/secrets/admin.cnf).
    void connect(const std::string& database) {
        if (!c_.connect(params("admin", database))) die(c_.lastError().message + " (bench/run makes the database " + database + ")");
    }

    // The connection parameters of one of the private server's accounts: "admin", "console" or
    // "terminal" (GVB_STATE_DIR/secrets/<account>.cnf, made by scripts/dbctl start).
    gvb::db::ConnectParams params(const std::string& account, const std::string& database) const {
        const char* stateEnv = std::getenv("GVB_STATE_DIR");
        const std::string state = stateEnv && *stateEnv ? stateEnv : ".state";
        auto kv = readCnf(state + "/secrets/" + account + ".cnf");
        if (kv.empty()) die("cannot read " + state + "/secrets/" + account + ".cnf (scripts/dbctl start)");
        gvb::db::ConnectParams p;
        p.host = kv["host"];
        p.port = static_cast<unsigned>(std::stoul(kv["port"]));
        p.user = kv["user"];
        p.password = kv["password"];
        p.caFile = state + "/tls/ca.pem";
        p.compress = false;
        p.database = database;
        return p;
    }

    [[noreturn]] void die(const std::string& message) const {
        std::fprintf(stderr, "%s: %s\n", name_.c_str(), message.c_str());
        std::exit(1);
    }

    // A value quoted by the server's escaping.
    std::string q(const std::string& v) { return c_.quote(v); }
    void must(const std::string& sql, std::vector<gvb::db::ResultSet>* rs = nullptr) {
        if (!c_.execute(sql, rs)) die(c_.lastError().message + "\n  in: " + sql.substr(0, 400));
    }

    // The first column of the first row ("" for none or NULL).
    std::string value(const std::string& sql) {
        std::vector<gvb::db::ResultSet> rs;
        must(sql, &rs);
        for (const auto& r : rs)
            if (!r.rows.empty()) return r.rows[0][0] ? *r.rows[0][0] : std::string();
        return {};
    }
    long long number(const std::string& sql) {
        const std::string v = value(sql);
        return v.empty() ? 0 : std::stoll(v);
    }

    // Every row of a statement, read whole (the client's part of a report or a refresh).
    std::size_t readAll(const std::string& sql) {
        std::vector<gvb::db::ResultSet> rs;
        must(sql, &rs);
        std::size_t n = 0;
        for (const auto& r : rs) n += r.rows.size();
        return n;
    }

    gvb::db::Connection& connection() { return c_; }

private:
    std::string name_;
    gvb::db::Connection c_;
};

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Two members of a pair timed on the same data: a warm-up of each, then `runs` rounds in alternating
// order, each member started from the same state (`reset`, outside the timing). Wall time: the work
// runs in the server.
struct Pair {
    std::vector<double> ours, floor;
    double ratio() const { return median(floor) > 0 ? median(ours) / median(floor) : 0; }
};

inline Pair measurePair(int runs, const std::function<void()>& reset, const std::function<void()>& ours,
                        const std::function<void()>& floor) {
    Pair p;
    reset(); ours(); reset(); floor();   // warm-up
    for (int i = 0; i < runs; ++i) {
        auto timeOurs = [&] { reset(); p.ours.push_back(measure(ours).wall); };
        auto timeFloor = [&] { reset(); p.floor.push_back(measure(floor).wall); };
        if (i % 2 == 0) { timeOurs(); timeFloor(); }
        else { timeFloor(); timeOurs(); }
    }
    return p;
}

// One figure: a pair's medians with its ratio and goal, or a single time without a goal.
struct Figure {
    std::string name;
    double ours = 0, floor = 0, ratio = 0, goal = 0;   // goal 0: reported without a goal
    bool sameRows = true;
    std::string note;
    bool met() const { return sameRows && (goal <= 0 || ratio <= goal); }
};

// A time reported without a floor or a goal.
inline Figure timeOnly(std::string name, double seconds, std::string note = {}) {
    Figure f;
    f.name = std::move(name);
    f.ours = seconds;
    f.note = std::move(note);
    return f;
}

inline void printFigure(const Figure& f) {
    if (f.floor > 0) {
        std::printf("%-48s ours %9.3f s  floor %9.3f s  ratio %6.2f", f.name.c_str(), f.ours, f.floor, f.ratio);
        if (!f.sameRows) std::printf("  VOID: the rows differ");
        else if (f.goal > 0) std::printf("  goal <= %.2f: %s", f.goal, f.met() ? "met" : "NOT MET");
    } else {
        std::printf("%-48s %9.3f s", f.name.c_str(), f.ours);
    }
    if (!f.note.empty()) std::printf("  (%s)", f.note.c_str());
    std::printf("\n");
    std::fflush(stdout);
}

inline std::string jsonText(const std::string& s) {
    std::string o = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') o += '\\';
        if (static_cast<unsigned char>(ch) < 0x20) { o += ' '; continue; }
        o += ch;
    }
    return o + "\"";
}

inline void writeFigures(const std::string& path, const std::string& bench, const std::vector<Figure>& figures,
                         const std::map<std::string, std::string>& data) {
    std::ofstream out(path);
    out << "{\"benchmark\":" << jsonText(bench) << ",\"data\":{";
    bool first = true;
    for (const auto& [k, v] : data) {
        out << (first ? "" : ",") << jsonText(k) << ":" << jsonText(v);
        first = false;
    }
    out << "},\"figures\":[";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        char buf[256];
        std::snprintf(buf, sizeof buf, "\"ours_s\":%.4f,\"floor_s\":%.4f,\"ratio\":%.3f,\"goal\":%.2f,", f.ours, f.floor,
                      f.ratio, f.goal);
        out << (i ? "," : "") << "{\"name\":" << jsonText(f.name) << "," << buf << "\"same_rows\":"
            << (f.sameRows ? "true" : "false") << ",\"met\":" << (f.met() ? "true" : "false")
            << ",\"note\":" << jsonText(f.note) << "}";
    }
    out << "]}\n";
}

}  // namespace gvb::bench

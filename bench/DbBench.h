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
        // At once: the forms and threads a benchmark holds are not torn down by exit's destructors
        // (which crashed on them), and the run reads the failure, not a crash.
        std::fflush(nullptr);
        std::_Exit(1);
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
    bool met() const { return sameRows && (goal <= 0 || ratio <= goal || smoke()); }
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
        else if (f.goal > 0)
            std::printf("  goal <= %.2f: %s", f.goal,
                        f.ratio <= f.goal ? "met"
                        : smoke()         ? "not met (not counted in a smoke run)"
                                          : "NOT MET");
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

// Today's lotteries kept open for a benchmark of "Abiertas": the data is written with the bank's
// closing hours, so when fewer than half of the lotteries that sold today are still open, today's
// closing hour of each is set to 23:59 for the run and put back by restore() (kept meanwhile in
// bench_monitor_horas, whose rows a run that was cut short left are put back first; the column of the
// weekday they were taken from: hora_lot1 Monday .. hora_lot7 Sunday).
class OpenToday {
public:
    explicit OpenToday(DbBench& b) : b_(b) {
        b_.must("CREATE TABLE IF NOT EXISTS bench_monitor_horas (dia TINYINT NOT NULL, codigo_lot VARCHAR(40) NOT NULL, "
                "hora TIME NULL, PRIMARY KEY (dia, codigo_lot)) ENGINE=InnoDB");
        restore();
        const std::string day = b_.value("SELECT WEEKDAY(hoy()) + 1");
        const std::string hourCol = "hora_lot" + day;   // a column name made here, from a number 1..7
        const long long sold = b_.number("SELECT COUNT(DISTINCT cod_loteria) FROM ren_tickets WHERE fecha = hoy()");
        open_ = b_.number("SELECT COUNT(*) FROM (" + openSql() + ") o");
        if (open_ * 2 < sold) {
            b_.must("INSERT INTO bench_monitor_horas SELECT " + day + ", codigo_lot, " + hourCol + " FROM loterias_banca2 WHERE " +
                    hourCol + " IS NOT NULL AND " + hourCol + " < '23:59'");
            b_.must("UPDATE loterias_banca2 SET " + hourCol + " = '23:59' WHERE codigo_lot IN (SELECT codigo_lot FROM "
                    "bench_monitor_horas)");
            note_ = "today's closing hours set to 23:59 for the run (" + std::to_string(open_) + " of " +
                    std::to_string(sold) + " lotteries open)";
        }
    }
    void restore() {
        for (int d = 1; d <= 7; ++d)
            b_.must("UPDATE loterias_banca2 l JOIN bench_monitor_horas h ON h.codigo_lot = l.codigo_lot AND h.dia = " +
                    std::to_string(d) + " SET l.hora_lot" + std::to_string(d) + " = h.hora");
        b_.must("TRUNCATE TABLE bench_monitor_horas");
    }
    static std::string openSql() {
        return "SELECT l.codigo_lot FROM loterias_banca2 l WHERE l.estado_lot = 'A' AND "
               "lote_dia(l.codigo_lot, hoy()) = 1 AND est_lot(l.codigo_lot) = 0 ORDER BY l.codigo_lot";
    }
    long long openBefore() const { return open_; }
    const std::string& note() const { return note_; }

private:
    DbBench& b_;
    long long open_ = 0;
    std::string note_ = "closing hours as written";
};


// The past day whose lines bench/run left in ren_tickets for the day close, and the way back to it
// after a close: its lines return from the history to ren_tickets (classified again by its trigger)
// and its close record and history rows go. The day is kept in bench_cierre_dia, so that a run cut
// short after a close still finds it.
class PastDay {
public:
    explicit PastDay(DbBench& b) : b_(b) {
        b_.must("CREATE TABLE IF NOT EXISTS bench_cierre_dia (fecha DATE NOT NULL PRIMARY KEY) ENGINE=InnoDB");
        day_ = b_.value("SELECT MIN(fecha) FROM bench_cierre_dia");
        if (day_.empty()) {
            day_ = b_.value("SELECT MIN(fecha) FROM ren_tickets WHERE fecha < hoy()");
            if (day_.empty()) b_.die("no lines of a past day in ren_tickets (bench/run writes one)");
            b_.must("INSERT INTO bench_cierre_dia VALUES (" + b_.q(day_) + ")");
        }
        b_.must("CREATE TABLE IF NOT EXISTS bench_cierre_lineas (id_ren BIGINT UNSIGNED NOT NULL PRIMARY KEY, "
                "nro_ticket BIGINT UNSIGNED NOT NULL, cod_agencia VARCHAR(10) NOT NULL, fecha DATE NOT NULL, "
                "cod_loteria VARCHAR(40) NOT NULL, numero VARCHAR(20) NOT NULL, signo VARCHAR(20) NOT NULL, "
                "monto DECIMAL(14,2) NOT NULL, anulado CHAR(1) NOT NULL, valida TINYINT, tipo SMALLINT, familia CHAR(3), "
                "cifras TINYINT) ENGINE=InnoDB");
    }
    const std::string& day() const { return day_; }
    static std::string columns() { return "id_ren, nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado"; }
    // Back to the open day; bench_cierre_lineas is left empty. The day's partition goes back whole
    // (b_cierre_devolver, as a failed close gives it back) when both tables give the day one of its
    // own; otherwise its lines are copied back.
    void reopen() {
        const std::string d = b_.q(day_), cols = columns();
        b_.must("TRUNCATE TABLE bench_cierre_lineas");
        if (b_.number("SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha = " + d) > 0)
            b_.must("CALL b_cierre_devolver(" + d + ")");
        if (b_.number("SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha = " + d) > 0) {
            b_.must("INSERT INTO bench_cierre_lineas SELECT " + cols + ", valida, tipo, familia, cifras "
                    "FROM historico_ren_tickets WHERE fecha = " + d);
            b_.must("DELETE FROM historico_ren_tickets WHERE fecha = " + d);
            b_.must("INSERT INTO ren_tickets (" + cols + ") SELECT " + cols + " FROM bench_cierre_lineas");
            b_.must("TRUNCATE TABLE bench_cierre_lineas");
        }
        b_.must("DELETE FROM cierre_dia WHERE fecha = " + d);
        b_.must("DELETE FROM historico_ganancias WHERE fecha = " + d);
        b_.must("DELETE FROM historico_ganancias_rec WHERE fecha = " + d);
    }

private:
    DbBench& b_;
    std::string day_;
};

}  // namespace gvb::bench

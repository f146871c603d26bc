// The load test: the terminals' simulator sells (500 tickets a second over 16 connections by default)
// on the benchmark bank while three monitors refresh every 30 s (bl_monitoreo_linea on signed-in
// consoles), the global sales report's statement runs every minute, the premiation loads each
// lottery's result as it closes (b_premiun on a signed-in console of the head bank), a console annuls
// tickets through anularb, and the terminals pay prizes; early in the run the administrator closes the
// past day bench/run left in ren_tickets (b_cierre_dia; put back at the end as bench_day_close puts it
// back), and the ticket writes and payments that ran meanwhile are timed. Today's closing hours of the bank's lotteries
// are spread over the run's window first (most stay open until near its end) and put back afterwards.
// The monitor's refresh and the report are also timed idle, before the load.
// At the end: the database holds exactly the tickets the simulator acknowledged, none twice and no
// line doubled or lost; no statement failed (a deadlock or a lock wait time-out, even one the
// terminals retried, counts); every prize row of the draws settled during the run keeps I1 (one row
// per line, only on a valid line of a valid ticket, factor > 0, the prize right, the kind the line's
// own (a triple's approximation 5, a pair's reversed order 12), and the
// winning condition of the number plays true for the stored result) and no annulled ticket has a
// prize, nor was a ticket annulled by the console after a result of one of its lotteries was loaded;
// no line of the run was sold at or after its draw's closing hour, and none of them priced.
// Prints the ticket write's latency percentiles and the refresh and report times under load beside
// the idle ones; any failed check exits 3.
//   bench/run makes the data;  bench_load [runs] [database] [json]   (runs is ignored)
//   GVB_LOAD_MINUTES (default 10), GVB_LOAD_RATE tickets per second (default 500),
//   GVB_LOAD_CONNECTIONS the terminals' connections (default 16, at most 256)
#include "bench/Console.h"
#include "bench/DbBench.h"
#include "bench/GlobalReport.h"
#include "bench/sim/Sales.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

using LoadClock = std::chrono::steady_clock;

double loadSince(LoadClock::time_point t) { return std::chrono::duration<double>(LoadClock::now() - t).count(); }

double loadPercentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double loadMax(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// What every thread reports: failed statements with their text, and a stop signal that wakes sleepers.
struct LoadShared {
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    long long failures = 0;
    std::vector<std::string> faults;

    void fail(const std::string& what) {
        std::lock_guard<std::mutex> lock(m);
        ++failures;
        if (faults.size() < 20) faults.push_back(what);
    }
    // Sleeps until `until` (seconds from `start`); false when stopped meanwhile.
    bool sleepUntil(LoadClock::time_point start, double until) {
        std::unique_lock<std::mutex> lock(m);
        const auto at = start + std::chrono::duration_cast<LoadClock::duration>(std::chrono::duration<double>(until));
        return !cv.wait_until(lock, at, [&] { return stop; });
    }
    void halt() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        cv.notify_all();
    }
};

// A console connection signed in as its own user of the head bank.
struct LoadConsole {
    std::string name;
    gvb::bench::ConsoleLogin who;
    gvb::db::Connection c;

    // Runs a statement; a failure (a refusal included) is reported with its text.
    bool run(LoadShared& shared, const std::string& sql, std::vector<gvb::db::ResultSet>* rs, double* seconds) {
        const auto t0 = LoadClock::now();
        const bool ok = c.execute(sql, rs);
        if (seconds) *seconds = loadSince(t0);
        if (!ok) shared.fail(name + ": " + std::to_string(c.lastError().number) + " " + c.lastError().message + " in " +
                             sql.substr(0, 160));
        return ok;
    }
};

struct LoadAck {
    std::string agency;
    unsigned long long number = 0;
    std::size_t lines = 0;
    std::int64_t cents = 0;
    std::set<std::string> lotteries;
    double at = 0;   // seconds from the start
    double took = 0;  // the ticket's write
};

struct LoadDraw {
    std::string lottery, numero, signo;
    int closesAt = 0;   // seconds of the day
    double due = 0;     // seconds from the start
    double took = 0;
    std::string answer;
    double began = -1;  // seconds from the start
};

// A timed statement: when it began (seconds from the start) and how long it took.
struct LoadSpan {
    double at = 0, took = 0;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_load.json";
    const char* minutesEnv = std::getenv("GVB_LOAD_MINUTES");
    const char* rateEnv = std::getenv("GVB_LOAD_RATE");
    const double minutes = minutesEnv && *minutesEnv ? std::atof(minutesEnv) : 10.0;
    const double rate = rateEnv && *rateEnv ? std::atof(rateEnv) : 500.0;
    const char* connectionsEnv = std::getenv("GVB_LOAD_CONNECTIONS");
    const int connections = connectionsEnv && *connectionsEnv ? std::atoi(connectionsEnv) : 16;
    const double window = minutes * 60;
    if (window < 30 || rate <= 0) {
        std::fprintf(stderr, "bench_load: GVB_LOAD_MINUTES must give at least 30 s and GVB_LOAD_RATE be positive\n");
        return 2;
    }
    if (connections < 1 || connections > 256) {
        std::fprintf(stderr, "bench_load: GVB_LOAD_CONNECTIONS must be 1..256\n");
        return 2;
    }
    DbBench b("bench_load");
    b.connect(database);
    auto q = [&](const std::string& v) { return b.q(v); };

    if (b.number("SELECT COUNT(*) FROM cfg_banca WHERE clave IN ('reloj_fecha', 'reloj_hora')") > 0)
        b.die("the database's clock is fixed (cfg_banca reloj_fecha / reloj_hora): the load test needs the real clock");
    const std::string D = b.value("SELECT hoy()");
    const int now0 = gvb::sim::secondsOf(b.value("SELECT ahora()"));
    const int lead = 20;   // the set-up and the idle figures come before the first sale
    if (now0 + lead + static_cast<int>(window) + 120 >= 86400)
        b.die("the run would cross midnight; start it earlier in the day or shorten GVB_LOAD_MINUTES");
    const std::string hourCol = "hora_lot" + b.value("SELECT WEEKDAY(hoy()) + 1");

    // Today's closing hours as they are, put back at the end whatever happens after this point.
    static std::vector<std::pair<std::string, std::string>> savedHours;
    static std::string savedDb, savedCol;
    static DbBench* restoreWith = nullptr;
    {
        std::vector<gvb::db::ResultSet> rs;
        b.must("SELECT codigo_lot, " + hourCol + " FROM loterias_banca2 ORDER BY codigo_lot", &rs);
        for (const auto& r : rs[0].rows) savedHours.emplace_back(*r[0], r[1] ? *r[1] : std::string());
    }
    savedDb = database;
    savedCol = hourCol;
    static DbBench restorer("bench_load");
    restorer.connect(database);
    restoreWith = &restorer;
    std::atexit([] {
        if (!restoreWith) return;
        for (const auto& [code, hour] : savedHours)
            restoreWith->connection().execute("UPDATE loterias_banca2 SET " + savedCol + " = " +
                                              (hour.empty() ? std::string("NULL") : restoreWith->q(hour)) +
                                              " WHERE codigo_lot = " + restoreWith->q(code));
        restoreWith = nullptr;
    });

    // The draws of today: every active lottery playing today with a closing hour. A few close in the
    // middle of the window, most near its end, the last well before it ends so that its load is
    // timed under the load too.
    std::vector<LoadDraw> draws;
    {
        std::vector<gvb::db::ResultSet> rs;
        b.must("SELECT codigo_lot FROM loterias_banca2 WHERE estado_lot = 'A' AND lote_dia(codigo_lot, hoy()) = 1 "
               "AND IFNULL(" + hourCol + ", '00:00:00') <> '00:00:00' ORDER BY posicion, codigo_lot", &rs);
        for (const auto& r : rs[0].rows) draws.push_back({*r[0], "", "", 0, 0, 0, ""});
    }
    if (draws.empty()) b.die("no lottery plays today (bench/run)");
    int start0 = now0 + lead;
    // The closing hours for a window starting at `from` (seconds of the day).
    auto schedule = [&](int from) {
        if (from + static_cast<int>(window) + 120 >= 86400)
            b.die("the run would cross midnight; start it earlier in the day or shorten GVB_LOAD_MINUTES");
        start0 = from;
        const std::size_t early = std::max<std::size_t>(1, draws.size() / 4);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            double f;
            if (i < early) f = 0.25 + 0.45 * static_cast<double>(i) / static_cast<double>(early);
            else f = 0.75 + 0.23 * static_cast<double>(i - early) / static_cast<double>(std::max<std::size_t>(1, draws.size() - early));
            draws[i].closesAt = start0 + static_cast<int>(window * f);
            b.must("UPDATE loterias_banca2 SET " + hourCol + " = " + q(gvb::sim::timeOf(draws[i].closesAt)) +
                   " WHERE codigo_lot = " + q(draws[i].lottery));
        }
    };
    schedule(start0);
    // Each draw's result as the console sends it, by kind (as scripts/settle-days draws them).
    {
        std::string codes;
        for (const auto& d : draws) codes += (codes.empty() ? "" : ",") + q(d.lottery);
        std::vector<gvb::db::ResultSet> rs;
        b.must("WITH s AS (SELECT l.codigo_lot, LEFT(UPPER(l.signo_lot), 1) AS k, UPPER(l.signo_lot) AS clase, "
               "SUBSTRING(IFNULL(l.lote_cfg, ''), 8, 1) = '1' AS ca, SUBSTRING(IFNULL(l.lote_cfg, ''), 9, 1) = '1' AS cero, "
               "l.codigo_lot LIKE 'Meg%' AS mega, CRC32(CONCAT('carga|', hoy(), '|', l.codigo_lot)) AS azar "
               "FROM loterias_banca2 l WHERE l.codigo_lot IN (" + codes + ")), "
               "animales AS (SELECT tipo_sorteo, id_animal, nom_animal, "
               "ROW_NUMBER() OVER (PARTITION BY tipo_sorteo ORDER BY id_animal) - 1 AS i, "
               "COUNT(*) OVER (PARTITION BY tipo_sorteo) AS n FROM animalitos), "
               "e AS (SELECT s.*, a1.id_animal AS id1, a1.nom_animal AS nom1, a2.id_animal AS id2, a2.nom_animal AS nom2, a1.n "
               "FROM s LEFT JOIN animales a1 ON s.k NOT IN ('N', 'S', 'P') AND a1.tipo_sorteo = s.k AND a1.i = s.azar % a1.n "
               "LEFT JOIN animales a2 ON s.k = 'F' AND a2.tipo_sorteo = s.k AND a1.n > 1 "
               "AND a2.i = (a1.i + 1 + (s.azar DIV a1.n) % (a1.n - 1)) % a1.n) "
               "SELECT codigo_lot, CASE WHEN k IN ('N', 'S') THEN LPAD(azar % 1000, 3, '0') "
               "WHEN k = 'P' THEN LPAD(azar % 10000, 4, '0') "
               "WHEN k = 'F' THEN CONCAT('F', IF(id1 = '0', '90', id1), '+', IF(id2 = '0', '90', id2)) "
               "ELSE CONCAT(k, IF(id1 = '0', IF(cero, 'Z0', '90'), LPAD(id1, 2, '0'))) END, "
               "CASE WHEN k = 'S' AND ca THEN ELT(1 + (azar DIV 1000) % 3, 'Ca2', 'Ca1', 'CaM') "
               "WHEN k = 'S' THEN ELT(1 + (azar DIV 1000) % 12, 'ARI', 'TAU', 'GEM', 'CAN', 'LEO', 'VIR', 'LIB', 'ESC', "
               "'SAG', 'CAP', 'ACU', 'PIC') WHEN k IN ('N', 'P') THEN '' WHEN k = 'F' THEN CONCAT(nom1, '/', nom2) "
               "WHEN mega THEN '' WHEN clase = 'EA' THEN ELT(1 + (azar DIV n) % 3, 'Ca2', 'Ca1', 'CaM') ELSE nom1 END "
               "FROM e", &rs);
        for (const auto& r : rs[0].rows)
            for (auto& d : draws)
                if (d.lottery == *r[0]) {
                    d.numero = r[1] ? *r[1] : "";
                    d.signo = r[2] ? *r[2] : "";
                }
    }

    // The past day whose lines are still in ren_tickets: closed during the run, put back at the end.
    gvb::bench::PastDay past(b);
    past.reopen();
    const long long pastLines = b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = " + q(past.day()));

    // Today starts unsettled (an earlier run's results and prize rows of today are removed; bench/run
    // made it so, and settles only the days before it).
    b.must("DELETE FROM premios_agencia WHERE fecha = " + q(D));
    b.must("DELETE FROM historico_banca WHERE fecha = " + q(D));

    // The consoles: three monitors, the report, the premiation and the annulments, each its own user.
    LoadShared shared;
    std::vector<std::unique_ptr<LoadConsole>> consoles;
    for (const char* name : {"bload_m1", "bload_m2", "bload_m3", "bload_rep", "bload_pre", "bload_anu"}) {
        auto c = std::make_unique<LoadConsole>();
        c->name = name;
        c->who = gvb::bench::prepareConsole(b, {}, name);
        if (!c->c.connect(b.params("console", database))) b.die(c->c.lastError().message);
        if (const std::string e = gvb::bench::signIn(c->c, c->who); !e.empty()) b.die(e);
        consoles.push_back(std::move(c));
    }
    LoadConsole& reportConsole = *consoles[3];
    LoadConsole& prizeConsole = *consoles[4];
    LoadConsole& annulConsole = *consoles[5];
    auto monitorSql = [&](LoadConsole& c) {
        return "CALL bl_monitoreo_linea('Todos', 'Abiertas', 'T', 'Todos', '0', '1000', " + c.c.quote(c.who.bank) + ", " +
               c.c.quote(c.who.user) + ", " + c.c.quote(c.who.token) + ")";
    };
    // The global report for the head bank, "Todos" over the thirty days: its form's own statement.
    TfrmData reportData;
    gvb::bench::signInDataModule(b, reportData, database, gvb::bench::prepareConsole(b, {}, "bload_frm"));
    TfrmRPRece2 reportForm;
    const QDate today = QDate::fromString(QString::fromStdString(b.value("SELECT hoy()")), Qt::ISODate);
    gvb::bench::openHeadBankReport(b, reportForm, reportData, today.addDays(-30), today);
    const std::string reportSql = TfrmRPRece2::statement(reportData, reportForm.selection()).toStdString();

    // Idle: three refreshes and three reports before anything sells.
    std::vector<double> monitorIdle, reportIdle;
    std::size_t monitorRows = 0, reportRows = 0;
    for (int i = 0; i < 3; ++i) {
        std::vector<gvb::db::ResultSet> rs;
        double s = 0;
        if (consoles[0]->run(shared, monitorSql(*consoles[0]), &rs, &s)) monitorIdle.push_back(s);
        monitorRows = rs.empty() ? 0 : rs[0].rows.size();
        rs.clear();
        if (reportConsole.run(shared, reportSql, &rs, &s)) reportIdle.push_back(s);
        reportRows = rs.empty() ? 0 : rs[0].rows.size();
    }

    // What the run's tickets are told apart by: each agency's highest number before it.
    b.must("DROP TABLE IF EXISTS bench_load_antes, bench_load_ack, bench_load_anul");
    b.must("CREATE TABLE bench_load_antes (cod_agencia VARCHAR(10) NOT NULL PRIMARY KEY, m BIGINT UNSIGNED NOT NULL) "
           "ENGINE=InnoDB SELECT a.codigo_age AS cod_agencia, IFNULL((SELECT MAX(t.nro_ticket) FROM tickets t "
           "WHERE t.cod_agencia = a.codigo_age), 0) AS m FROM agencias_banca a");
    b.must("CREATE TABLE bench_load_ack (cod_agencia VARCHAR(10) NOT NULL, nro_ticket BIGINT UNSIGNED NOT NULL, "
           "lineas INT NOT NULL, monto DECIMAL(14,2) NOT NULL, PRIMARY KEY (cod_agencia, nro_ticket)) ENGINE=InnoDB");
    b.must("CREATE TABLE bench_load_anul (cod_agencia VARCHAR(10) NOT NULL, nro_ticket BIGINT UNSIGNED NOT NULL, "
           "hora TIME NOT NULL, PRIMARY KEY (cod_agencia, nro_ticket)) ENGINE=InnoDB");

    // Wait for the window's start on the server's clock; when the set-up and the idle figures took
    // longer than the lead, the window moves to start a few seconds from now.
    if (const int nowSec = gvb::sim::secondsOf(b.value("SELECT ahora()")); nowSec > start0 - 2) schedule(nowSec + 3);
    while (gvb::sim::secondsOf(b.value("SELECT ahora()")) < start0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = LoadClock::now();
    for (auto& d : draws) d.due = d.closesAt - start0 + 2.0;   // two seconds after the closing hour

    // The terminals.
    gvb::sim::Options options;
    options.mode = gvb::sim::Mode::Live;
    options.rate = rate;
    options.connections = connections;
    options.seconds = window;
    options.seed = 54;
    options.quiet = true;
    const gvb::sim::Mix mix = gvb::sim::Mix::defaults();
    gvb::sim::Summary sales, payments;
    std::mutex ackMutex;
    std::vector<LoadAck> acks;
    std::vector<double> writes;
    std::atomic<long long> doubleAcks{0};
    std::set<std::pair<std::string, unsigned long long>> ackKeys;
    gvb::sim::LiveHooks hooks;
    hooks.acknowledged = [&](int, const gvb::sim::Ticket& t) {
        LoadAck a{t.agency, t.number, t.lines.size(), t.total(), {}, loadSince(start), t.writeSeconds};
        for (const auto& l : t.lines) a.lotteries.insert(l.lottery);
        std::lock_guard<std::mutex> lock(ackMutex);
        if (!ackKeys.insert({t.agency, t.number}).second) ++doubleAcks;
        writes.push_back(t.writeSeconds);
        acks.push_back(std::move(a));
    };
    std::string salesFault;
    std::thread terminals([&] { salesFault = gvb::sim::runLive(b.params("terminal", database), options, mix, sales, hooks); });

    // Three monitors, ten seconds apart, each refreshing every 30 s.
    std::mutex timesMutex;
    std::vector<double> monitorLoad, reportLoad;
    std::vector<std::thread> workers;
    for (int m = 0; m < 3; ++m) {
        workers.emplace_back([&, m] {
            LoadConsole& c = *consoles[static_cast<std::size_t>(m)];
            for (double at = 10.0 * m + 5; shared.sleepUntil(start, at); at += 30) {
                std::vector<gvb::db::ResultSet> rs;
                double s = 0;
                if (c.run(shared, monitorSql(c), &rs, &s)) {
                    std::lock_guard<std::mutex> lock(timesMutex);
                    monitorLoad.push_back(s);
                }
                while (at + 30 < loadSince(start)) at += 30;   // a refresh longer than its period skips the missed ones
            }
        });
    }
    // The report every minute.
    workers.emplace_back([&] {
        for (double at = 20; shared.sleepUntil(start, at); at += 60) {
            std::vector<gvb::db::ResultSet> rs;
            double s = 0;
            if (reportConsole.run(shared, reportSql, &rs, &s)) {
                std::lock_guard<std::mutex> lock(timesMutex);
                reportLoad.push_back(s);
            }
            while (at + 60 < loadSince(start)) at += 60;
        }
    });
    // The terminals' payments of prizes, every minute.
    workers.emplace_back([&] {
        gvb::sim::Terminals pay(b.params("terminal", database), options, mix, payments);
        for (double at = 30; shared.sleepUntil(start, at); at += 60)
            if (!pay.pay({})) shared.fail("payment of prizes: " + pay.link().lastError().message);
    });
    // A console annuls a ticket every two seconds: one sold at least 20 s ago (out of the terminals' own
    // reach by then), still valid, whose lotteries all close at least 30 s later.
    long long annulled = 0;
    std::vector<double> annulTimes;
    std::vector<LoadSpan> annulSpans;
    workers.emplace_back([&] {
        DbBench look("bench_load");
        look.connect(database);
        std::size_t next = 0;
        for (double at = 25; shared.sleepUntil(start, at); at += 2) {
            LoadAck pick;
            bool found = false;
            const int nowSec = start0 + static_cast<int>(loadSince(start));
            {
                std::lock_guard<std::mutex> lock(ackMutex);
                for (; next < acks.size() && acks[next].at < loadSince(start) - 20 && !found; ++next) {
                    bool late = true;
                    for (const auto& l : acks[next].lotteries)
                        for (const auto& d : draws)
                            if (d.lottery == l && d.closesAt < nowSec + 30) late = false;
                    if (late) {
                        pick = acks[next];
                        found = true;
                    }
                }
            }
            if (!found) continue;
            if (look.value("SELECT anulado FROM tickets WHERE cod_agencia = " + look.q(pick.agency) +
                           " AND nro_ticket = " + std::to_string(pick.number)) != "N")
                continue;   // the terminal annulled it meanwhile
            LoadConsole& c = annulConsole;
            double s = 0;
            const double annulAt = loadSince(start);
            if (!c.run(shared, "CALL anularb(" + c.c.quote(std::to_string(pick.number)) + ", " + c.c.quote(pick.agency) +
                                   ", " + c.c.quote(c.who.user) + ", " + c.c.quote(c.who.bank) + ", " +
                                   c.c.quote(c.who.token) + ")",
                       nullptr, &s))
                continue;
            ++annulled;
            annulTimes.push_back(s);
            annulSpans.push_back({annulAt, s});
            look.must("INSERT INTO bench_load_anul VALUES (" + look.q(pick.agency) + ", " + std::to_string(pick.number) +
                      ", ahora())");
        }
    });
    // A terminal paying one unpaid prize of today or yesterday every quarter second, as a terminal pays
    // (the row locked, then marked paid): its waits while a draw is settled are the figure below.
    gvb::sim::Counters probeCounters;
    std::vector<LoadSpan> paySpans;
    long long probePaid = 0;
    workers.emplace_back([&] {
        gvb::sim::Link pay(b.params("terminal", database), probeCounters);
        std::string last = "0";
        for (double at = 5; shared.sleepUntil(start, at); at += 0.25) {
            bool ok = false;
            const std::string id = pay.value("SELECT MIN(id_premio) FROM premios_agencia WHERE fecha IN (" + q(D) + ", " +
                                                 q(D) + " - INTERVAL 1 DAY) AND estado = 'N' AND id_premio > " + last,
                                             &ok);
            if (!ok) {
                shared.fail("payment probe: " + pay.lastError().message);
                continue;
            }
            if (id.empty()) continue;
            last = id;
            const double payAt = loadSince(start);
            const auto tx = pay.transaction({"SELECT id_premio FROM premios_agencia WHERE id_premio = " + id + " FOR UPDATE",
                                             "UPDATE premios_agencia SET estado = 'C', fecha_pago = hoy() WHERE id_premio = " +
                                                 id + " AND estado = 'N'"},
                                            "SELECT COUNT(*) FROM premios_agencia WHERE id_premio = " + id + " AND estado = 'C'");
            if (tx == gvb::sim::Link::Tx::Failed) {
                shared.fail("payment probe: " + pay.lastError().message);
                continue;
            }
            paySpans.push_back({payAt, loadSince(start) - payAt});
            ++probePaid;
        }
    });
    // The close of the past day, early in the run while the terminals sell and the monitors refresh.
    LoadSpan closeSpan{-1, 0};
    workers.emplace_back([&] {
        if (!shared.sleepUntil(start, 12)) return;
        DbBench closer("bench_load");
        closer.connect(database);
        closeSpan.at = loadSince(start);
        if (!closer.connection().execute("CALL b_cierre_dia(" + closer.q(past.day()) + ")"))
            shared.fail("b_cierre_dia " + past.day() + ": " + closer.connection().lastError().message);
        closeSpan.took = loadSince(start) - closeSpan.at;
    });
    // The premiation: each draw's result once its closing hour has passed.
    std::thread premiation([&] {
        LoadConsole& c = prizeConsole;
        for (auto& d : draws) {
            if (!shared.sleepUntil(start, d.due)) return;
            std::vector<gvb::db::ResultSet> rs;
            const std::string sql = "SELECT b_premiun(" + c.c.quote(D) + ", " + c.c.quote(d.lottery) + ", " +
                                    c.c.quote(d.numero) + ", " + c.c.quote(d.signo) + ", " + c.c.quote(c.who.user) +
                                    ", " + c.c.quote(c.who.bank) + ", " + c.c.quote(c.who.token) + ") AS premia";
            d.began = loadSince(start);
            if (!c.run(shared, sql, &rs, &d.took)) continue;
            d.answer = !rs.empty() && !rs[0].rows.empty() && rs[0].rows[0][0] ? *rs[0].rows[0][0] : "";
            if (d.answer != "X") shared.fail("b_premiun " + d.lottery + " " + d.numero + " " + d.signo + " answered '" + d.answer + "'");
        }
    });

    terminals.join();
    premiation.join();
    shared.halt();
    for (auto& w : workers) w.join();
    const double ran = loadSince(start);

    // ---- The checks.
    std::vector<std::string> failed;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("  %-74s %s\n", what.c_str(), ok ? "ok" : "FAILED");
        if (!ok) failed.push_back(what);
    };
    for (std::size_t i = 0; i < acks.size(); i += 1000) {
        std::string v;
        for (std::size_t j = i; j < std::min(acks.size(), i + 1000); ++j)
            v += (v.empty() ? "(" : ",(") + q(acks[j].agency) + "," + std::to_string(acks[j].number) + "," +
                 std::to_string(acks[j].lines) + "," + gvb::sim::cents(acks[j].cents) + ")";
        b.must("INSERT INTO bench_load_ack VALUES " + v);
    }
    const long long inDb = b.number("SELECT COUNT(*) FROM bench_load_antes b JOIN tickets t "
                                    "ON t.cod_agencia = b.cod_agencia AND t.nro_ticket > b.m");
    const long long lost = b.number("SELECT COUNT(*) FROM bench_load_ack a WHERE NOT EXISTS (SELECT 1 FROM tickets t "
                                    "WHERE t.cod_agencia = a.cod_agencia AND t.nro_ticket = a.nro_ticket)");
    const long long unacked = b.number("SELECT COUNT(*) FROM bench_load_antes b JOIN tickets t ON t.cod_agencia = b.cod_agencia "
                                       "AND t.nro_ticket > b.m WHERE NOT EXISTS (SELECT 1 FROM bench_load_ack a "
                                       "WHERE a.cod_agencia = t.cod_agencia AND a.nro_ticket = t.nro_ticket)");
    const long long wrongLines = b.number(
        "SELECT COUNT(*) FROM bench_load_ack a LEFT JOIN (SELECT r.cod_agencia, r.nro_ticket, COUNT(*) AS n, SUM(r.monto) AS s "
        "FROM bench_load_ack k JOIN ren_tickets r ON r.nro_ticket = k.nro_ticket AND r.cod_agencia = k.cod_agencia "
        "GROUP BY r.cod_agencia, r.nro_ticket) x ON x.cod_agencia = a.cod_agencia AND x.nro_ticket = a.nro_ticket "
        "WHERE IFNULL(x.n, 0) <> a.lineas OR IFNULL(x.s, 0) <> a.monto");
    const long long doubledLines = b.number(
        "SELECT COUNT(*) FROM (SELECT 1 FROM bench_load_ack a JOIN ren_tickets r ON r.nro_ticket = a.nro_ticket "
        "AND r.cod_agencia = a.cod_agencia GROUP BY r.cod_agencia, r.nro_ticket, r.cod_loteria, r.numero, r.signo "
        "HAVING COUNT(*) > 1) x");
    const long long linesInDb = b.number("SELECT COUNT(*) FROM bench_load_ack a JOIN ren_tickets r "
                                         "ON r.nro_ticket = a.nro_ticket AND r.cod_agencia = a.cod_agencia");
    std::printf("run of %.0f s: %lld tickets acknowledged (%lld lines), %lld tickets of the run in the database "
                "(%lld lines), %lld annulled by the terminals, %lld left in process, %lld by the console; "
                "%lld writes refused by the server's rules (a draw closing meanwhile)%s\n",
                ran, static_cast<long long>(acks.size()), sales.lines, inDb, linesInDb, sales.annulled, sales.inProcess,
                annulled, sales.counters.refused + payments.counters.refused,
                sales.counters.lastRefusal.empty() ? "" : (": " + sales.counters.lastRefusal).c_str());
    std::printf("checks:\n");
    check(salesFault.empty(), "the simulator ran to its end" + (salesFault.empty() ? "" : ": " + salesFault));
    check(static_cast<long long>(acks.size()) == sales.tickets && inDb == sales.tickets,
          "the database holds as many tickets of the run as were acknowledged");
    check(lost == 0, "no acknowledged ticket is missing (" + std::to_string(lost) + ")");
    check(unacked == 0, "no ticket of the run was written unacknowledged (" + std::to_string(unacked) + ")");
    check(doubleAcks == 0, "no ticket acknowledged twice");
    check(wrongLines == 0 && linesInDb == sales.lines,
          "every ticket has exactly its lines and amount (" + std::to_string(wrongLines) + " differ)");
    check(doubledLines == 0, "no line doubled (" + std::to_string(doubledLines) + ")");
    check(sales.counters.errors == 0 && payments.counters.errors == 0 && probeCounters.errors == 0,
          "no terminal statement failed (" +
              std::to_string(sales.counters.errors + payments.counters.errors + probeCounters.errors) + ")" +
              (sales.counters.lastError.empty() ? "" : ": " + sales.counters.lastError) +
              (payments.counters.lastError.empty() ? "" : ": " + payments.counters.lastError));
    check(sales.counters.lockConflicts == 0 && payments.counters.lockConflicts == 0 && probeCounters.lockConflicts == 0,
          "no deadlock or lock wait time-out at the terminals (" +
              std::to_string(sales.counters.lockConflicts + payments.counters.lockConflicts +
                             probeCounters.lockConflicts) + ")" +
              (sales.counters.lastConflict.empty() ? "" : "; the sales' last: " + sales.counters.lastConflict) +
              (payments.counters.lastConflict.empty() ? "" : "; the payments' last: " + payments.counters.lastConflict) +
              (probeCounters.lastConflict.empty() ? "" : "; the probe's last: " + probeCounters.lastConflict));
    check(shared.failures == 0, "no console statement failed (" + std::to_string(shared.failures) + ")");
    for (const auto& f : shared.faults) std::printf("    %s\n", f.c_str());
    const std::string closedLines = b.value("SELECT COUNT(*) FROM historico_ren_tickets WHERE fecha = " + q(past.day()));
    check(closeSpan.took > 0 && std::stoll(closedLines) == pastLines &&
              b.number("SELECT COUNT(*) FROM ren_tickets WHERE fecha = " + q(past.day())) == 0,
          "the close of " + past.day() + " moved its " + std::to_string(pastLines) + " lines, each once");

    // The draws settled during the run, and their prize rows.
    std::string settled;
    int settledCount = 0;
    for (const auto& d : draws)
        if (d.answer == "X") {
            settled += (settled.empty() ? "" : ",") + q(d.lottery);
            ++settledCount;
        }
    check(settledCount == static_cast<int>(draws.size()),
          "every draw was settled as it closed (" + std::to_string(settledCount) + " of " + std::to_string(draws.size()) + ")");
    if (settled.empty()) settled = q("");   // an IN list that matches nothing
    const std::string scope = " p.fecha = " + q(D) + " AND p.cod_loteria IN (" + settled + ")";
    const long long prizeRows = b.number("SELECT COUNT(*) FROM premios_agencia p WHERE" + scope);
    const long long twice = b.number("SELECT COUNT(*) FROM (SELECT p.id_ren FROM premios_agencia p WHERE" + scope +
                                     " GROUP BY p.id_ren HAVING COUNT(*) > 1) x");
    const std::string wrongRows =
        " FROM premios_agencia p LEFT JOIN ren_tickets r ON r.id_ren = p.id_ren "
        "LEFT JOIN tickets t ON t.cod_agencia = r.cod_agencia AND t.nro_ticket = r.nro_ticket WHERE" + scope +
        " AND (r.id_ren IS NULL OR t.nro_ticket IS NULL OR r.valida <> 1 OR r.anulado <> 'N' OR t.anulado <> 'N' "
        "OR p.factor <= 0 OR p.valor_pre <> ROUND(r.monto * p.factor, 2) "
        "OR NOT (p.tipo = r.tipo OR (p.tipo = 5 AND r.tipo = 1) OR (p.tipo = 12 AND r.tipo = 11)) "
        "OR p.codigo_age <> r.cod_agencia OR p.nro_ticket <> r.nro_ticket)";
    const long long badRow = b.number("SELECT COUNT(*)" + wrongRows);
    if (badRow > 0) {
        std::vector<gvb::db::ResultSet> rs;
        b.must("SELECT CONCAT_WS(' ', p.id_ren, p.cod_loteria, p.codigo_age, p.nro_ticket, 'tipo', p.tipo, r.tipo, 'factor', "
               "p.factor, 'monto', r.monto, 'valor', p.valor_pre, 'line', IFNULL(r.valida, 'none'), r.anulado, 'ticket', "
               "IFNULL(t.anulado, 'none'), 'estado', p.estado)" + wrongRows + " LIMIT 8", &rs);
        for (const auto& r : rs[0].rows) std::printf("    wrong prize row: %s\n", r[0] ? r[0]->c_str() : "");
    }
    // The number plays' winning condition against the stored result (R its digits, R3 the last three).
    const std::string R = "TRIM(h.numero)", R3 = "RIGHT(TRIM(h.numero), 3)", N = "TRIM(r.numero)";
    const std::string near3 = "LPAD((CAST(" + R3 + " AS UNSIGNED) + 1) % 1000, 3, '0'), LPAD((CAST(" + R3 +
                              " AS UNSIGNED) + 999) % 1000, 3, '0')";
    const long long notWinning = b.number(
        "SELECT COUNT(*) FROM premios_agencia p JOIN ren_tickets r ON r.id_ren = p.id_ren "
        "JOIN historico_banca h ON h.fecha = p.fecha AND h.cod_loteria = p.cod_loteria "
        "JOIN loterias_banca2 l ON l.codigo_lot = p.cod_loteria WHERE" + scope +
        " AND p.tipo BETWEEN 1 AND 8 AND NOT ((UPPER(l.signo_lot) <> 'SI' OR TRIM(r.signo) = TRIM(h.signo)) AND CASE p.tipo "
        "WHEN 1 THEN " + N + " = " + R3 + " WHEN 5 THEN " + N + " IN (" + near3 + ") AND " + N + " <> " + R3 +
        " WHEN 2 THEN " + N + " = RIGHT(" + R + ", 2) WHEN 3 THEN " + N + " = RIGHT(" + R + ", 1) "
        "WHEN 4 THEN SUBSTRING(" + N + ", 2) IN (LEFT(" + R3 + ", 2), RIGHT(" + R + ", 2)) "
        "WHEN 6 THEN FIND_IN_SET(SUBSTRING(" + N + ", 2), b_pre_permutas(" + R3 + ")) > 0 "
        "WHEN 7 THEN FIND_IN_SET(SUBSTRING(" + N + ", 2), b_pre_permutas(" + R + ")) > 0 "
        "WHEN 8 THEN " + N + " = " + R + " END)");
    const long long numberRows = b.number("SELECT COUNT(*) FROM premios_agencia p WHERE" + scope + " AND p.tipo BETWEEN 1 AND 8");
    check(twice == 0 && badRow == 0 && notWinning == 0,
          "I1 on the " + std::to_string(settledCount) + " draws settled (" + std::to_string(prizeRows) + " prize rows, " +
              std::to_string(numberRows) + " of number plays checked against the result): " + std::to_string(twice) +
              " doubled, " + std::to_string(badRow) + " wrong, " + std::to_string(notWinning) + " not winning");
    const long long annulledPrized = b.number(
        "SELECT COUNT(*) FROM premios_agencia p JOIN tickets t ON t.cod_agencia = p.codigo_age AND t.nro_ticket = p.nro_ticket "
        "WHERE p.fecha = " + q(D) + " AND t.anulado = 'S'");
    const long long annulledAfterResult = b.number(
        "SELECT COUNT(*) FROM bench_load_anul a JOIN ren_tickets r ON r.cod_agencia = a.cod_agencia AND r.nro_ticket = a.nro_ticket "
        "JOIN historico_banca h ON h.fecha = r.fecha AND h.cod_loteria = r.cod_loteria AND h.hora_pre <= a.hora "
        "WHERE r.fecha = " + q(D));
    const long long annulledByConsole = b.number("SELECT COUNT(*) FROM bench_load_anul a JOIN tickets t ON t.cod_agencia = a.cod_agencia "
                                                 "AND t.nro_ticket = a.nro_ticket AND t.anulado = 'S'");
    check(annulledPrized == 0 && annulledAfterResult == 0 && annulledByConsole == annulled,
          "I5: no annulled ticket has a prize (" + std::to_string(annulledPrized) + "), none annulled after a result (" +
              std::to_string(annulledAfterResult) + ")");
    // No line of the run was sold at or after its draw's closing hour (the server refuses it to the
    // terminals), so the settlement priced none.
    const std::string lateLines =
        " FROM bench_load_antes b JOIN tickets t ON t.cod_agencia = b.cod_agencia AND t.nro_ticket > b.m "
        "JOIN ren_tickets r ON r.cod_agencia = t.cod_agencia AND r.nro_ticket = t.nro_ticket "
        "WHERE t.fecha = " + q(D) + " AND t.hora >= IFNULL(b_pre_hora(r.cod_loteria, r.fecha), '00:00:00')";
    const long long soldLate = b.number("SELECT COUNT(*)" + lateLines);
    const long long pricedLate = b.number("SELECT COUNT(*)" + lateLines +
                                          " AND EXISTS (SELECT 1 FROM premios_agencia p WHERE p.id_ren = r.id_ren)");
    check(soldLate == 0 && pricedLate == 0, "no line sold after its draw closed (" + std::to_string(soldLate) +
                                                "), none priced (" + std::to_string(pricedLate) + ")");
    // The live monitor's running totals of today, folded once more, against a fresh aggregate of the lines.
    b.must("CALL b_monitoreo_plegar()");
    const long long totalsOff = b.number("SELECT COUNT(*) FROM mon_desacordes");
    const std::string totalsSum = b.value("SELECT IFNULL(SUM(mt), 0) FROM mon_total WHERE fecha = hoy()");
    check(totalsOff == 0, "the monitor's totals equal the lines' aggregate to the cent (" + std::to_string(totalsOff) +
                              " groups differ; " + totalsSum + " today)");

    // ---- The figures.
    std::vector<Figure> figures;
    auto add = [&](Figure f) {
        gvb::bench::printFigure(f);
        figures.push_back(std::move(f));
    };
    std::printf("figures:\n");
    char note[256];
    std::snprintf(note, sizeof note, "%zu writes; p95 %.4f s, p99 %.4f s, max %.4f s", writes.size(),
                  loadPercentile(writes, 0.95), loadPercentile(writes, 0.99), loadMax(writes));
    add(gvb::bench::timeOnly("ticket write, p50", loadPercentile(writes, 0.5), note));
    add(gvb::bench::timeOnly("ticket write, p95", loadPercentile(writes, 0.95)));
    add(gvb::bench::timeOnly("ticket write, p99", loadPercentile(writes, 0.99)));
    add(gvb::bench::timeOnly("ticket write, max", loadMax(writes)));
    std::snprintf(note, sizeof note, "%zu rows; every 30 s", monitorRows);
    add(gvb::bench::timeOnly("monitor refresh, idle (median of 3)", gvb::bench::median(monitorIdle), note));
    std::snprintf(note, sizeof note, "%zu refreshes, max %.3f s", monitorLoad.size(), loadMax(monitorLoad));
    add(gvb::bench::timeOnly("monitor refresh, under load (median)", gvb::bench::median(monitorLoad), note));
    std::snprintf(note, sizeof note, "%zu rows", reportRows);
    add(gvb::bench::timeOnly("global report, idle (median of 3)", gvb::bench::median(reportIdle), note));
    std::snprintf(note, sizeof note, "%zu runs, max %.3f s", reportLoad.size(), loadMax(reportLoad));
    add(gvb::bench::timeOnly("global report, under load (median)", gvb::bench::median(reportLoad), note));
    std::vector<double> prizeTimes;
    const LoadDraw* slowest = nullptr;
    for (const auto& d : draws)
        if (d.answer == "X") {
            prizeTimes.push_back(d.took);
            if (!slowest || d.took > slowest->took) slowest = &d;
        }
    // The slowest draw, with when it ran against the close of the past day.
    std::snprintf(note, sizeof note, "%zu draws, max %.3f s (%s, begun at %.1f s; the close ran from %.1f s for %.1f s), %lld prize rows",
                  prizeTimes.size(), loadMax(prizeTimes), slowest ? slowest->lottery.c_str() : "-",
                  slowest ? slowest->began : 0.0, closeSpan.at, closeSpan.took, prizeRows);
    add(gvb::bench::timeOnly("premiation of a draw, under load (median)", gvb::bench::median(prizeTimes), note));
    // The terminals' payments and the console's annulments that ran while a draw was being settled.
    std::vector<double> heldWaits;
    auto duringSettlement = [&](const LoadSpan& x) {
        for (const auto& d : draws)
            if (d.began >= 0 && x.at < d.began + d.took && x.at + x.took > d.began) return true;
        return false;
    };
    for (const auto* spans : {&paySpans, &annulSpans})
        for (const auto& x : *spans)
            if (duringSettlement(x)) heldWaits.push_back(x.took);
    std::snprintf(note, sizeof note, "%zu payments and annulments during a settlement; p50 %.4f s, max %.3f s (goal <= 1 s)",
                  heldWaits.size(), loadPercentile(heldWaits, 0.5), loadMax(heldWaits));
    add(gvb::bench::timeOnly("payment or annulment during a settlement, p99", loadPercentile(heldWaits, 0.99), note));
    add(gvb::bench::timeOnly("payment or annulment during a settlement, max", loadMax(heldWaits)));
    // The ticket writes and the payments that ran while the past day was being closed.
    std::vector<double> closeWrites, closePays;
    auto duringClose = [&](double at, double took) {
        return closeSpan.at >= 0 && at < closeSpan.at + closeSpan.took && at + took > closeSpan.at;
    };
    for (const auto& a : acks)
        if (duringClose(a.at - a.took, a.took)) closeWrites.push_back(a.took);
    for (const auto& x : paySpans)
        if (duringClose(x.at, x.took)) closePays.push_back(x.took);
    std::snprintf(note, sizeof note, "day %s, %s lines", past.day().c_str(), closedLines.c_str());
    add(gvb::bench::timeOnly("day close of a past day, under load", closeSpan.took, note));
    std::snprintf(note, sizeof note, "%zu writes during the close; p99 %.4f s (goal <= 1 s)", closeWrites.size(),
                  loadPercentile(closeWrites, 0.99));
    add(gvb::bench::timeOnly("ticket write during the close, max", loadMax(closeWrites), note));
    std::snprintf(note, sizeof note, "%zu payments during the close", closePays.size());
    add(gvb::bench::timeOnly("payment during the close, max", loadMax(closePays), note));
    std::snprintf(note, sizeof note, "%zu annulments, max %.3f s", annulTimes.size(), loadMax(annulTimes));
    add(gvb::bench::timeOnly("console annulment, under load (median)", gvb::bench::median(annulTimes), note));
    std::printf("payments: %lld prizes paid, %lld more one at a time by the probe; terminal reconnections %lld, resent %lld\n",
                payments.paid, probePaid,
                sales.counters.reconnects, sales.counters.resent);
    past.reopen();
    Figure verdict = gvb::bench::timeOnly("load test checks", ran, failed.empty() ? "all hold" : failed.front());
    verdict.sameRows = failed.empty();
    figures.push_back(verdict);

    gvb::bench::writeFigures(jsonPath, "load", figures,
                             {{"database", database},
                              {"minutes", std::to_string(minutes)},
                              {"rate", std::to_string(rate)},
                              {"connections", std::to_string(connections)},
                              {"tickets", std::to_string(acks.size())},
                              {"lines", std::to_string(sales.lines)},
                              {"draws_settled", std::to_string(settledCount)},
                              {"prize_rows", std::to_string(prizeRows)},
                              {"annulled_console", std::to_string(annulled)},
                              {"paid", std::to_string(payments.paid)},
                              {"checks_failed", std::to_string(failed.size())}});
    // Today's results and prize rows and the run's record stay for a look; the next run removes them.
    std::printf("%s\n", failed.empty() ? "load test: every check holds" : "load test: CHECKS FAILED");
    return failed.empty() ? 0 : 3;
}

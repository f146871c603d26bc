// Closings at the left-out bound: three closings of an other system's day by the head office at the
// same moment, each of a batch that leaves out 200,000 lines (the bound of a bank's day: three days),
// while a cashier of a sub-bank pays one of its agencies again and again. Each closer does what the
// console's sender does once the lines are sent: the lines left out prepared for their audit
// (his_sistemas_fuera_auditar), then the closing. Measured: each closer's wall time (both calls), and
// the cashier's longest payment while they run (goal: under 1 s), with every answer
// checked: every closing '1', no payment refused, no raw error of the server. The system and its codes
// are the import benchmark's (bench/ImportDay.h); what the run wrote is removed afterwards.
//   bench/run makes the bank;  bench_fuera_bound [runs] [database] [json]   (1 run, gvb_bench)
#include "bench/Console.h"
#include "bench/DbBench.h"
#include "bench/ImportDay.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <memory>
#include <thread>

using gvb::bench::DbBench;
using gvb::bench::Figure;

namespace {

// "SQLSTATE number: message" of a failure, "" for none; the first cell in `answer`.
std::string run(gvb::db::Connection& c, const std::string& sql, std::string* answer = nullptr) {
    std::vector<gvb::db::ResultSet> rs;
    if (!c.execute(sql, &rs))
        return c.lastError().sqlstate + " " + std::to_string(c.lastError().number) + ": " + c.lastError().message;
    if (answer) *answer = !rs.empty() && !rs[0].rows.empty() && rs[0].rows[0][0] ? *rs[0].rows[0][0] : "";
    return {};
}

}   // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const std::string database = argc > 2 ? argv[2] : "gvb_bench";
    const std::string jsonPath = argc > 3 ? argv[3] : "bench_fuera_bound.json";
    const int bound = gvb::bench::smoke() ? 2000 : 200000;
    DbBench b("bench_fuera_bound");
    b.connect(database);
    gvb::bench::ImportDay system(b, 10);
    const gvb::bench::ConsoleLogin head = gvb::bench::prepareConsole(b);
    // The cashier: a user of the sub-bank of the last agency, on an installation of that sub-bank.
    const std::string agency = b.value("SELECT MAX(codigo_age) FROM agencias_banca");
    gvb::bench::ConsoleLogin cashier;
    cashier.bank = b.value("SELECT codigo_ban FROM agencias_banca WHERE codigo_age = " + b.q(agency));
    cashier.token = "BENCH-" + cashier.bank;
    cashier.user = "benchcaja";
    {
        std::string rights(100, '0');
        for (int p = 0; p < 97; ++p) rights[p] = '1';
        cashier.password = "Caja-" + std::to_string(std::random_device{}()) + "-bench";
        b.must("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES (" + b.q(cashier.token) +
               ", REPEAT('c', 40), " + b.q(cashier.bank) +
               ", 'A') ON DUPLICATE KEY UPDATE estado = 'A', codigo_ban = " + b.q(cashier.bank));
        b.must(
            "INSERT INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, nivel_ban, "
            "dia_con, dia_cargo, configura, usu_lote) VALUES (" +
            b.q(cashier.bank) + ", " + b.q(cashier.user) + ", 'BENCHMARKS', b_clave_hash(" + b.q(cashier.password) +
            "), 'A', " + b.q(rights) +
            ", 999, 999, '3', '') ON DUPLICATE KEY UPDATE clave_ban = VALUES(clave_ban), estado_user = 'A', "
            "nivel_ban = VALUES(nivel_ban), dia_con = 999, dia_cargo = 999");
    }
    auto signedIn = [&](const gvb::bench::ConsoleLogin& who) {
        auto c = std::make_unique<gvb::db::Connection>();
        if (!c->connect(b.params("console", database))) b.die(c->lastError().message);
        const std::string fault = gvb::bench::signIn(*c, who);
        if (!fault.empty()) b.die(fault);
        return c;
    };
    std::vector<std::unique_ptr<gvb::db::Connection>> closers;
    std::vector<std::string> days;
    for (int i = 0; i < 3; ++i) {
        closers.push_back(signedIn(head));
        days.push_back(b.value("SELECT hoy() - INTERVAL " + std::to_string(i + 1) + " DAY"));
    }
    auto till = signedIn(cashier);
    // What a run cut short left pending counts against the bank's bound of those days.
    b.must("DELETE FROM sistemas_lote_fuera WHERE banca = '0001' AND fecha IN (" + b.q(days[0]) + ", " + b.q(days[1]) +
           ", " + b.q(days[2]) + ")");
    const std::string headWho = ", " + b.q(head.user) + ", '0001', " + b.q(head.token) + ")";
    auto deleteClosings = [&] {
        for (int i = 0; i < 3; ++i)
            closers[static_cast<std::size_t>(i)]->execute("SELECT his_sistemas_fin(" +
                                                          b.q(days[static_cast<std::size_t>(i)]) + ", " + b.q(system.id()) +
                                                          ", '', 'E'" + headWho);
    };
    const long long paymentsBefore = b.number("SELECT IFNULL(MAX(id), 0) FROM pagos_envios");
    const std::string auditFrom = b.value("SELECT IFNULL(MAX(id), 0) FROM auditoria");

    std::vector<double> closingTimes, cashierWorst;
    std::vector<std::string> faults;
    long long payments = 0;
    std::atomic<int> retries{0};
    for (int r = 0; r < runs; ++r) {
        // Each closer's batch: the system's ten lines and `bound` lines left out, sent as the console sends them.
        for (std::size_t i = 0; i < 3; ++i) {
            gvb::db::Connection& c = *closers[i];
            const std::string sd = ", " + b.q(system.id()) + ", " + b.q(days[i]);
            std::string f = run(c, "CALL his_sistemas_lote(" + b.q(system.id()) + ", " + b.q(days[i]) + headWho);
            std::string lines = "[";
            for (int k = 0; k < 10; ++k)
                lines += std::string(k ? "," : "") + "[\"LB-" +
                         b.value(
                             "SELECT codigo_age FROM agencias_banca ORDER BY "
                             "codigo_age LIMIT 1 OFFSET " +
                             std::to_string(k)) +
                         "\",\"1000\",\"0\",\"300\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"]";
            if (f.empty())
                f = run(c, "CALL his_sistemas_pro_lote(" + b.q(system.id()) + ", " + b.q(days[i]) + ", " + b.q(lines + "]") +
                               headWho);
            for (int from = 1; f.empty() && from <= bound; from += 1000) {
                std::string out = "[";
                for (int k = from; k < from + 1000 && k <= bound; ++k)
                    out += std::string(k > from ? "," : "") + "[\"" + std::to_string(k + 1) + "\",\"Z-" + std::to_string(k) +
                           "\",\"Codigo alterno desconocido: Z-" + std::to_string(k) + "\"]";
                f = run(c, "CALL his_sistemas_fuera_lote(" + b.q(system.id()) + ", " + b.q(days[i]) + ", " + b.q(out + "]") +
                               headWho);
            }
            if (!f.empty()) b.die("the batch of " + days[i] + ": " + f);
            (void)sd;
        }
        std::barrier start(4);
        std::atomic<int> closing{3};
        std::vector<std::string> answers(3);
        std::vector<double> took(3);
        double worst = 0;
        {
            std::vector<std::jthread> threads;
            for (std::size_t i = 0; i < 3; ++i)
                threads.emplace_back([&, i] {
                    start.arrive_and_wait();
                    const auto t0 = std::chrono::steady_clock::now();
                    std::string answer;
                    // As the console's sender runs it: the lines left out prepared for their audit, then the
                    // closing, again after a deadlock, at most eight times.
                    std::string f = run(*closers[i], "CALL his_sistemas_fuera_auditar(" + b.q(system.id()) + ", " +
                                                         b.q(days[i]) + headWho);
                    if (!f.empty()) {
                        took[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                        answers[i] = f;
                        --closing;
                        return;
                    }
                    const std::string sql = "SELECT his_sistemas_fin(" + b.q(days[i]) + ", " + b.q(system.id()) +
                                            ", 'bench', 'A'" + headWho;
                    f = run(*closers[i], sql, &answer);
                    for (int again = 0;
                         again < 8 && closers[i]->lastError().number == gvb::db::Error::kDeadlock && !f.empty(); ++again) {
                        ++retries;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20 * (again + 1)));
                        f = run(*closers[i], sql, &answer);
                    }
                    took[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                    answers[i] = f.empty() ? answer : f;
                    --closing;
                });
            threads.emplace_back([&] {
                start.arrive_and_wait();
                while (closing > 0) {
                    const auto t0 = std::chrono::steady_clock::now();
                    std::string answer;
                    const std::string f = run(*till,
                                              "SELECT b_pago_envio_age(" + b.q(agency) + ", hoy(), '0.01', 'bench', " +
                                                  b.q(cashier.user) + ", " + b.q(cashier.bank) + ", '0', '', '0', " +
                                                  b.q(cashier.token) + ")",
                                              &answer);
                    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                    ++payments;
                    if (!f.empty() || answer == "0") faults.push_back("the cashier: " + (f.empty() ? "refused" : f));
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (answers[i] != "1") faults.push_back("the closing of " + days[i] + ": " + answers[i]);
            closingTimes.push_back(took[i]);
            std::printf("run %d: closing of %s, %d lines left out: %.3f s, answer %s\n", r + 1, days[i].c_str(), bound,
                        took[i], answers[i].c_str());
        }
        cashierWorst.push_back(worst);
        std::printf("run %d: the cashier's longest payment %.3f s (%lld payments so far)\n", r + 1, worst, payments);
        deleteClosings();
    }
    const long long audited = b.number(
        "SELECT COUNT(*) FROM auditoria_completa WHERE n > 0 AND operacion LIKE 'his_sistemas_fuera %' AND id > " +
        auditFrom);
    // What the run wrote: the cashier's payments (the day's rows recomputed), the lines' audit, the system.
    b.must("DELETE FROM pagos_envios WHERE id > " + std::to_string(paymentsBefore) + " AND usuario = " + b.q(cashier.user));
    b.must("CALL acc_recalc(" + b.q(agency) + ", hoy())");
    b.must("DELETE l FROM auditoria_lineas l JOIN auditoria a ON a.id = l.id_auditoria WHERE a.id > " + auditFrom);
    b.must("DELETE FROM sistemas_fuera_auditoria WHERE id_auditoria > " + auditFrom);
    system.restore();
    for (const auto& f : faults) std::printf("FAULT %s\n", f.c_str());

    std::vector<Figure> figures;
    figures.push_back(gvb::bench::timeOnly("three closings at once, each " + std::to_string(bound) + " lines out",
                                           gvb::bench::median(closingTimes), "median of each closing's wall time"));
    gvb::bench::printFigure(figures.back());
    const double worst = *std::max_element(cashierWorst.begin(), cashierWorst.end());
    Figure cash = gvb::bench::timeOnly("the cashier's longest payment beside them", worst,
                                       std::to_string(payments) + " payments, the closings run again " +
                                           std::to_string(retries.load()) + " times, goal under 1 s");
    cash.sameRows = faults.empty() && audited == 3LL * bound * runs;
    gvb::bench::printFigure(cash);
    figures.push_back(cash);
    std::printf("lines audited %lld of %lld\n", audited, 3LL * bound * runs);
    gvb::bench::writeFigures(jsonPath, "fuera_bound", figures,
                             {{"database", database}, {"lines", std::to_string(bound)}, {"runs", std::to_string(runs)}});
    return cash.sameRows && (worst < 1.0 || gvb::bench::smoke()) ? 0 : 3;
}

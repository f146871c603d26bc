// The randomized test of the prize and history routines: a random network (sub-bank tree, premia modes,
// "Topes Padre" flags, values with some factors 0), a few simulated days on a fixed clock, and operations
// drawn at random: sales through the terminals' code (invalid lines included), annulments before and
// after a lottery closes, results loaded, reloaded and corrected before and after the close, prizes
// paid, days closed, values changed, re-settlements with random scopes and modes. After every
// operation the invariants of the prizes and the history are checked; at the end the history must
// equal a rebuild, and a replay of the same operations on a fresh database must give the same state.
//
// GVB_RANDOM_SEED=n runs that seed alone, GVB_RANDOM_SIZE=n draws n operations per seed (default a
// few dozen), GVB_RANDOM_SHRINK=0 skips shrinking a failing sequence. A failure names the seed and
// the step, and prints the shrunk sequence as a table to keep among the regression sequences below.
//
// The accounts join in: payments, sends and various charges of agencies and sub-banks (and their
// deletion), loans and fixed charges added, changed and deleted, rates changed through the value
// writers, other systems' lines imported and their days closed and deleted; invalid calls among them. After every operation the account invariants hold too
// (AccountInvariants.h), and a call the server refused left every money row as it was.
#include "tests/sim/SimFixture.h"
#include "tests/support/AccountInvariants.h"
#include "tests/support/HistoryInvariants.h"
#include "tests/support/Session.h"

#include <chrono>
#include <thread>
#include <memory>
#include <atomic>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace gvb::test {
namespace {

enum AzarKind {
    kSell,
    kAnnul,
    kLater,
    kLoad,
    kReload,
    kPay,
    kClose,
    kNextDay,
    kRepremiar,
    kValues,
    kMoney,
    kLoans,
    kRates,
    kSystems,
    kAtOnce,
    kAzarKinds
};
const char* const kAzarNames[] = {"Sell",      "Annul",  "Later", "Load",  "Reload", "Pay",     "Close", "NextDay",
                                  "Repremiar", "Values", "Money", "Loans", "Rates",  "Systems", "AtOnce"};
const int kAzarWeights[] = {30, 6, 8, 14, 6, 6, 6, 5, 6, 4, 20, 8, 3, 10, 4};

// One operation; a and b are drawn numbers that the run reads against the state it finds (which
// agency, which ticket, which day), so a sequence with operations removed still runs.
struct AzarOp {
    int kind;
    std::uint64_t a, b;
};

std::vector<AzarOp> azarDraw(std::uint64_t seed, int size) {
    sim::Rng rng(sim::mix(seed, 0xA2A));
    std::vector<int> w(std::begin(kAzarWeights), std::end(kAzarWeights));
    std::vector<AzarOp> ops;
    for (int i = 0; i < size; ++i) ops.push_back({static_cast<int>(rng.pick(w)), rng.next() >> 1, rng.next() >> 1});
    return ops;
}

std::string azarTable(const std::vector<AzarOp>& ops) {
    std::ostringstream s;
    for (const AzarOp& o : ops) s << "    {k" << kAzarNames[o.kind] << ", " << o.a << "u, " << o.b << "u},\n";
    return s.str();
}

const char* const kAzarDays[] = {"2026-12-14", "2026-12-15", "2026-12-16", "2026-12-17", "2026-12-18"};
const char* const kAzarPassword = "clave-azar-1";

struct AzarSold {
    std::string agency, date;
    unsigned long long number;
};

class SimAzar : public SimDb {
protected:
    // The run's own connections end with the test, before the harness drops the database.
    void TearDown() override {
        terminals_.reset();
        console_.close();
        SimDb::TearDown();
    }
    // Runs the sequence on a fresh database; "" when every invariant held, else the step and breach.
    std::string run(std::uint64_t seed, const std::vector<AzarOp>& ops, std::string* state = nullptr);

private:
    std::string setUpRun(std::uint64_t seed);
    std::string step(const AzarOp& op);
    std::string moneyStep(const AzarOp& op);
    std::string loanStep(const AzarOp& op);
    std::string check();
    std::string consoleExec(const std::string& sql);
    std::string clockNow() const;
    void setClock() { fixClock(kAzarDays[day_], clockNow()); }
    std::string today() const { return kAzarDays[day_]; }
    // The money rows that the routines under test write, as text (ids of rows left out).
    Rows money();
    Rows paidRows() { return rows("SELECT id_premio, id_ren, valor_pre, factor, tipo, fecha_pago FROM premios_agencia "
                                  "WHERE estado = 'C' ORDER BY id_premio"); }
    Rows historyRows();
    Rows accountRows();
    std::string consoleScalarOf(const std::string& sql) {
        std::vector<db::ResultSet> rs;
        if (!console_.execute(sql, &rs) || rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0]) return "";
        return *rs[0].rows[0][0];
    }
    std::string systemsStep(const AzarOp& op);
    // Two writers at once, each on a connection of its own, started together: a stored result
    // reloaded twice, or a payment and a charge of one agency. Either order gives the same rows, so
    // the run and its replay agree.
    std::string atOnceStep(const AzarOp& op);
    std::map<std::string, std::vector<std::string>> systemCodes_;   // system -> the cod_2 it carries
    // An account call (a writer of the console, as the signed-in "azar"): its refusal leaves every
    // money row as it was; "" unless the call failed otherwise or a refusal changed a row.
    std::string accountCall(const std::string& sql, bool function);
    std::string loadResult(const std::string& date, const std::string& lottery, std::uint64_t azar, bool fromLine);
    std::string twice(const std::function<std::string()>& call, const char* what);

    sim::Summary summary_;
    std::unique_ptr<sim::Terminals> terminals_;
    sim::Catalogue cat_;
    db::Connection console_;
    std::vector<AzarSold> sold_;
    std::vector<std::string> subBanks_;
    std::set<std::pair<std::string, std::string>> fresh_;   // (date, lottery) settled with the current factors
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> loaded_;
    int day_ = 0, seconds_ = 0;
};

std::string SimAzar::clockNow() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds_ / 3600, seconds_ / 60 % 60, seconds_ % 60);
    return buf;
}

std::string SimAzar::consoleExec(const std::string& sql) {
    if (console_.execute(sql)) return {};
    return console_.lastError().sqlstate + ": " + console_.lastError().message;
}

Rows SimAzar::historyRows() {
    return rows("SELECT 'a', fecha, cod_agencia, cod_loteria, cod_banca, brutas, brutas_ter, netas, premios, premios_ter, "
                "utilidad, CONCAT_WS('/', pct_tri, pct_ter, pct_gan, b2, b3, b4, p2, p3, p4) FROM historico_ganancias "
                "UNION ALL SELECT 'r', fecha, cod_agencia, cod_loteria, cod_padre, brutas, brutas_ter, netas, premios, "
                "premios_ter, utilidad, CONCAT_WS('/', pct_tri, pct_ter, pct_gan, modo, niv_ban) "
                "FROM historico_ganancias_rec ORDER BY 1, 2, 3, 4");
}

Rows SimAzar::money() {
    // A prize is named by its line's ticket, lottery and play, not by the line's id: a replay on a fresh
    // database numbers the lines from wherever the id sequence stands.
    Rows out = rows("SELECT 'p', codigo_age, nro_ticket, cod_loteria, numero, signo, fecha, codigo_ban, tipo, monto, "
                    "factor, valor_pre, estado, IFNULL(fecha_pago, '') FROM premios_agencia "
                    "ORDER BY codigo_age, nro_ticket, cod_loteria, numero, signo");
    for (auto& r : historyRows()) out.push_back(r);
    for (auto& r : rows("SELECT 'b', cod_loteria, fecha, numero, signo FROM historico_banca ORDER BY 2, 3"))
        out.push_back(r);
    for (auto& r : rows("SELECT 'c', fecha FROM cierre_dia ORDER BY 2")) out.push_back(r);
    for (auto& r : accountRows()) out.push_back(r);
    return out;
}

Rows SimAzar::accountRows() {
    // Movements and loans by what they hold (payments' and loans' ids follow the order of the calls,
    // which a replay repeats; a charge is compared without its id, since closing an other system's day
    // again writes its postings anew), the day rows whole.
    return rows(
        "SELECT 'pa', id, cod_agencia, fecha, fecha_car, banca, usuario, monto, tipo, cuenta, nro_documento FROM pagos_envios "
        "UNION ALL SELECT 'pr', id, cod_agencia, fecha, fecha_car, banca, usuario, monto, tipo, cuenta, nro_documento "
        "FROM pagos_envios_rec UNION ALL SELECT 'ca', cod_agencia, fecha, fecha_car, banca, usuario, monto, tipo_car, "
        "desc_pago, '', '' FROM cargos_varios UNION ALL SELECT 'cr', cod_agencia, fecha, fecha_car, banca, usuario, monto, "
        "tipo_car, desc_pago, '', '' FROM cargos_varios_rec UNION ALL SELECT 'lo', id, tipo, cod, fecha, monto, abono, mask, "
        "descripcion, receptor, usuario FROM prestamos UNION ALL SELECT 'lc', id_prestamo, fecha, monto, '', '', '', '', "
        "'', '', '' FROM prestamos_cobros UNION ALL SELECT 'fi', id, cod_agencia, fecha, monto, mask, estado, descripcion, "
        "'', '', '' FROM desc_cargos_fijos UNION ALL SELECT 'fp', id_cargo, cod_agencia, fecha, monto, '', '', '', '', '', "
        "'' FROM cargos_fijos_apl UNION ALL SELECT 'ha', cod_agencia, fecha, cod_banca, vb, vn, premios, util_dia, "
        "CONCAT_WS('/', cargos, prestamos, ajustes, varios), pagos, CONCAT_WS('/', pendiente, saldo) FROM "
        "historico_pendiente UNION ALL SELECT 'hr', cod_agencia, fecha, cod_padre, vb, vn, premios, util_dia, "
        "CONCAT_WS('/', cargos, prestamos, ajustes), pagos, CONCAT_WS('/', pendiente, saldo) FROM historico_pendiente_rec "
        "UNION ALL SELECT 'sa', id_sistema, fecha, cod_agencia, cod_2, CONCAT_WS('/', ventas, comision, premios), "
        "CONCAT_WS('/', utilidad, utilidad_total, queda), error_formula, origen, id_cargo IS NULL, cod_banca FROM "
        "historico_sistemas_age UNION ALL SELECT 'sr', id_sistema, fecha, cod_agencia, cod_2, CONCAT_WS('/', ventas, "
        "comision, premios), CONCAT_WS('/', utilidad, utilidad_total, queda), error_formula, origen, id_cargo IS NULL, "
        "CONCAT_WS('/', cod_padre, niv_ban) FROM historico_sistemas_rec UNION ALL SELECT 'sc', ide_sistema, fecha, banca, "
        "quien, '', '', '', '', '', '' FROM cierres_sistemas UNION ALL SELECT 'sn', id_sistema, fecha, cod_2, banca, '', "
        "'', '', '', '', '' FROM sistemas_sin_codigo ORDER BY 1, 2, 3, 4");
}

std::string SimAzar::setUpRun(std::uint64_t seed) {
    terminals_.reset();
    console_.close();
    db().reset();
    sold_.clear();
    fresh_.clear();
    loaded_.clear();
    subBanks_.clear();
    day_ = 0;
    seconds_ = 6 * 3600;
    setClock();
    sim::Rng rng(sim::mix(seed, 1));
    options = sim::Options{};
    options.subBanks = rng.between(4, 8);
    options.depth = 3;
    makeNetwork(rng.between(6, 9), 12, seed);
    if (::testing::Test::HasFatalFailure()) return "the network could not be made";
    mix = sim::Mix::defaults();
    mix.invalidPerMille = 80;
    mix.linesMax = 4;
    mix.annulPercent = 0;

    // Random premia modes and "Topes Padre" flags; each sub-bank's values (and the head bank's), some
    // factors 0; some agency factors 0 and limits on some agency rows.
    for (const auto& r : rows("SELECT codigo_ban FROM datos_banca WHERE codigo_ban <> '0001' ORDER BY 1")) {
        subBanks_.push_back(r[0]);
        exec("UPDATE datos_banca SET porcentaje_2_ban = '" + std::to_string(rng.below(4)) +
             "', encargado_ban = CONCAT(LEFT(RPAD(encargado_ban, 12, '0'), 9), '" + (rng.percent(25) ? "1" : "0") +
             "', SUBSTRING(RPAD(encargado_ban, 12, '0'), 11)) WHERE codigo_ban = " + db().quote(r[0]));
    }
    const std::string r1 = std::to_string(rng.next() % 1000), r2 = std::to_string(rng.next() % 1000);
    // REPLACE: the head bank's template rows of the catalogue's lotteries take these values too.
    exec("REPLACE INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
         "SELECT b.codigo_ban, l.codigo_lot, 'A', 8 + CRC32(CONCAT(b.codigo_ban, l.codigo_lot, " + r1 + ")) % 8, "
         "6 + CRC32(CONCAT(l.codigo_lot, b.codigo_ban, " + r1 + ")) % 8, CRC32(CONCAT(b.codigo_ban, " + r2 + ", "
         "l.codigo_lot)) % 45, IF(CRC32(CONCAT(b.codigo_ban, l.codigo_lot, " + r2 + ")) % 7 = 0, 0, 550), 55, 5, 25, 50, "
         "90, 9, 4 FROM datos_banca b CROSS JOIN loterias_banca2 l");
    exec("UPDATE porcentaje_agencia SET valor_tri = IF(CRC32(CONCAT(codigo_age, codigo_lot, " + r1 + ")) % 9 = 0, 0, "
         "valor_tri), valor_ter = IF(CRC32(CONCAT(codigo_lot, codigo_age, " + r2 + ")) % 9 = 0, 0, valor_ter), "
         "valor_gan = CRC32(CONCAT(codigo_age, " + r1 + ")) % 30, valor_por = 5 + CRC32(CONCAT(codigo_lot, " + r2 +
         ")) % 10, tope_tri = IF(CRC32(CONCAT(codigo_age, codigo_lot, " + r2 + ")) % 4 = 0, 40, 0), "
         "tope_ter = IF(CRC32(CONCAT(codigo_age, codigo_lot, " + r1 + ")) % 4 = 0, 60, 0)");

    // The operator who re-settles and annuls: a head-bank user at an authorised installation.
    std::string rights(100, '0');
    for (int p = 1; p <= 97; ++p) rights[p - 1] = '1';
    exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES ('TOK-AZAR', REPEAT('z', 40), "
         "'0001', 'A')");
    exec("INSERT INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, nivel_ban, dia_con, "
         "dia_cargo, configura) VALUES ('0001', 'azar', 'OPERADOR AZAR', b_clave_hash(" + db().quote(kAzarPassword) +
         "), 'A', " + db().quote(rights) + ", 999, 999, '3')");
    if (!console_.connect(db().consoleParams())) return "console: " + console_.lastError().message;
    if (openSession(console_, "azar", kAzarPassword, "0001", "TOK-AZAR").size() < 100) return "the sign-in failed";
    // The head office's bank account and one of the first sub-bank's; charge concepts of the head office
    // for all and for itself, of a sub-bank for itself, and one that applies to sub-banks only.
    exec("INSERT INTO banco (id, nombre_ban) VALUES (1, 'BANCO AZAR')");
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta) VALUES (5, 1, '0001', '0102')");
    if (!subBanks_.empty())
        exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta) VALUES (6, 1, " + db().quote(subBanks_[0]) +
             ", '0999')");
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
         "(10, 'AJUSTE', '0001', 0, 0, 0), (11, 'SOLO CENTRAL', '0001', 0, 1, 0), (13, 'RECEPTORES', '0001', 0, 0, 1)");
    if (!subBanks_.empty())
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES (12, 'PROPIO', " +
             db().quote(subBanks_[rng.below(subBanks_.size())]) + ", 0, 1, 0)");
    // Two other systems, of the head office and of the first sub-bank, with parameters for part of the
    // tree drawn from a few valid formulas; the codes each system carries are kept for the imports.
    systemCodes_.clear();
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
         "(30, 'SISTEMA AZAR', '0001', 1, 0, 0)");
    if (!subBanks_.empty())
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES (31, 'SISTEMA "
             "SUB', " + db().quote(subBanks_[0]) + ", 2, 0, 0)");
    static const char* const commissions[] = {"C2*POR/100", "C4", "(C2-C3)*POR/100", "ventas*POR/100"};
    static const char* const keeps[] = {"0", "1", "8"};
    for (const char* sis : {"30", "31"}) {
        std::vector<std::pair<std::string, std::string>> codes;
        for (const auto& r : rows("SELECT codigo_age, 'age' FROM agencias_banca UNION ALL SELECT codigo_ban, 'rec' FROM "
                                  "datos_banca WHERE codigo_ban <> '0001' ORDER BY 1"))
            if (rng.percent(60)) codes.push_back({r[0], r[1]});
        for (const auto& [code, kind] : codes) {
            const std::string cod2 = std::string("S") + sis + "-" + code;
            const std::string answer = consoleScalarOf(
                "SELECT por_sistemas_" + kind + "(" + db().quote(sis) + ", " + db().quote(code) + ", " + db().quote(cod2) +
                ", 'C2', " + db().quote(std::to_string(5 + rng.below(11))) + ", " +
                db().quote(commissions[rng.below(std::size(commissions))]) + ", 'C3', " +
                db().quote(keeps[rng.below(std::size(keeps))]) + ", " + db().quote(std::to_string(rng.below(20))) + ", " +
                db().quote(std::to_string(rng.below(51))) + ", 'C2*QUE/100', 'A', '', 'azar', '0001', 'TOK-AZAR')");
            if (answer == "1") systemCodes_[sis].push_back(cod2);
        }
    }

    summary_ = sim::Summary{};
    terminals_ = std::make_unique<sim::Terminals>(terminal(), options, mix, summary_);
    if (!terminals_->link().ensure()) return "terminal connection failed";
    cat_ = sim::Catalogue{};
    const std::string e = sim::loadCatalogue(terminals_->link(), cat_);
    if (!e.empty()) return "catalogue: " + e;
    // The money columns keep two decimals (I18): sums of stored amounts are then exact.
    const Rows bad = rows("SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = DATABASE() "
                          "AND ((table_name IN ('historico_ganancias', 'historico_ganancias_rec') AND column_name IN "
                          "('brutas', 'brutas_ter', 'netas', 'premios', 'premios_ter', 'utilidad', 'b2', 'b3', 'b4', "
                          "'p2', 'p3', 'p4')) OR (table_name = 'premios_agencia' AND column_name IN ('monto', "
                          "'valor_pre')) OR (table_name IN ('ren_tickets', 'historico_ren_tickets') AND column_name = "
                          "'monto')) AND (data_type <> 'decimal' OR numeric_scale <> 2)");
    if (!bad.empty()) return "I18: " + bad[0][0] + "." + bad[0][1] + " is not a two-decimal amount";
    return {};
}

// A result for (date, lottery): with fromLine the number of a line sold on it (so that it wins),
// otherwise drawn from azar, in the form the console sends for the lottery's kind.
std::string SimAzar::loadResult(const std::string& date, const std::string& lottery, std::uint64_t azar,
                                bool fromLine) {
    const std::string d = db().quote(date), l = db().quote(lottery), z = std::to_string(azar % 1000000007);
    std::string numero, signo;
    if (fromLine) {
        const Rows r = rows(
            "SELECT CASE WHEN k IN ('N', 'S', 'P') THEN x.numero ELSE CONCAT(k, x.numero) END, "
            "CASE WHEN k = 'S' OR s.signo_lot = 'EA' THEN x.signo ELSE '' END FROM "
            "(SELECT cod_loteria, numero, signo, tipo, id_ren FROM ren_tickets WHERE fecha = " + d +
            " AND cod_loteria = " + l + " UNION ALL SELECT cod_loteria, numero, signo, tipo, id_ren FROM "
            "historico_ren_tickets WHERE fecha = " + d + " AND cod_loteria = " + l + ") x "
            "JOIN (SELECT codigo_lot, UPPER(signo_lot) AS signo_lot, LEFT(UPPER(signo_lot), 1) AS k FROM loterias_banca2) s "
            "ON s.codigo_lot = x.cod_loteria WHERE (k IN ('N', 'S') AND x.tipo = 1) OR (k = 'P' AND x.tipo = 8) "
            "OR (k NOT IN ('N', 'S', 'P', 'F') AND x.tipo = 9) ORDER BY x.id_ren");
        if (!r.empty()) {
            const auto& pick = r[azar % r.size()];
            numero = pick[0];
            signo = pick[1];
        }
    }
    if (numero.empty()) {
        const Rows r = rows(
            "WITH s AS (SELECT LEFT(UPPER(signo_lot), 1) AS k, UPPER(signo_lot) AS clase, SUBSTRING(IFNULL(lote_cfg, ''), "
            "8, 1) = '1' AS ca, SUBSTRING(IFNULL(lote_cfg, ''), 9, 1) = '1' AS cero, codigo_lot LIKE 'Meg%' AS mega, " + z +
            " AS azar FROM loterias_banca2 WHERE codigo_lot = " + l + "), a AS (SELECT tipo_sorteo, id_animal, nom_animal, "
            "ROW_NUMBER() OVER (PARTITION BY tipo_sorteo ORDER BY id_animal) - 1 AS i, COUNT(*) OVER (PARTITION BY "
            "tipo_sorteo) AS n FROM animalitos), e AS (SELECT s.*, a1.id_animal AS id1, a1.nom_animal AS nom1, "
            "a2.id_animal AS id2, a2.nom_animal AS nom2, a1.n FROM s LEFT JOIN a a1 ON s.k NOT IN ('N', 'S', 'P') AND "
            "a1.tipo_sorteo = s.k AND a1.i = s.azar % a1.n LEFT JOIN a a2 ON s.k = 'F' AND a2.tipo_sorteo = s.k AND "
            "a1.n > 1 AND a2.i = (a1.i + 1 + (s.azar DIV a1.n) % (a1.n - 1)) % a1.n) "
            "SELECT CASE WHEN k IN ('N', 'S') THEN LPAD(azar % 1000, 3, '0') WHEN k = 'P' THEN LPAD(azar % 10000, 4, '0') "
            "WHEN k = 'F' THEN CONCAT('F', IF(id1 = '0', '90', id1), '+', IF(id2 = '0', '90', id2)) "
            "ELSE CONCAT(k, IF(id1 = '0', IF(cero, 'Z0', '90'), LPAD(id1, 2, '0'))) END, "
            "CASE WHEN k = 'S' AND ca THEN ELT(1 + (azar DIV 1000) % 3, 'Ca2', 'Ca1', 'CaM') "
            "WHEN k = 'S' THEN ELT(1 + (azar DIV 1000) % 12, 'ARI', 'TAU', 'GEM', 'CAN', 'LEO', 'VIR', 'LIB', 'ESC', "
            "'SAG', 'CAP', 'ACU', 'PIC') WHEN k IN ('N', 'P') THEN '' WHEN k = 'F' THEN CONCAT(nom1, '/', nom2) "
            "WHEN mega THEN IF(azar % 2 = 0, 'MEG', '') WHEN clase = 'EA' THEN ELT(1 + (azar DIV n) % 3, 'Ca2', 'Ca1', "
            "'CaM') ELSE nom1 END FROM e");
        if (r.empty()) return "?";
        numero = r[0][0];
        signo = r[0][1];
    }
    const std::string answer = scalar("SELECT b_pre_cargar(" + d + ", " + l + ", " + db().quote(numero) + ", " +
                                      db().quote(signo) + ", 'azar', '0001')");
    if (answer == "X") {
        loaded_[{date, lottery}] = {numero, signo};
        fresh_.insert({date, lottery});
    }
    return answer;
}

// Runs a writing call twice; the second must leave every money row as the first did (I4).
std::string SimAzar::twice(const std::function<std::string()>& call, const char* what) {
    const std::string first = call();
    if (!first.empty()) return first;
    const Rows after = money();
    const std::string second = call();
    if (!second.empty()) return std::string(what) + " the second time: " + second;
    const Rows again = money();
    if (again != after) {
        for (std::size_t i = 0; i < std::min(after.size(), again.size()); ++i)
            if (after[i] != again[i]) return std::string("I4: ") + what + " twice changed a row, first " + after[i][0] +
                                             " " + after[i][1] + " " + after[i][2] + " " + after[i][3];
        return std::string("I4: ") + what + " twice changed the number of rows";
    }
    return {};
}

std::string SimAzar::step(const AzarOp& op) {
    sim::Rng rng(sim::mix(op.a, op.b));
    switch (op.kind) {
    case kSell: {
        if (cat_.agencies.empty()) return {};
        sim::Agency& ag = cat_.agencies[op.a % cat_.agencies.size()];
        sim::Ticket t;
        for (int n = 1 + static_cast<int>(op.b % 6); n > 1; --n)
            if (terminals_->sell(ag, cat_, rng, &t)) sold_.push_back({t.agency, t.date, t.number});
        if (!terminals_->sell(ag, cat_, rng, &t)) return {};
        sold_.push_back({t.agency, t.date, t.number});
        // I16: what a sold play leaves available is never negative.
        for (const sim::Line& l : t.lines) {
            if (l.tipo != 1 && l.tipo != 2) continue;
            const std::string disp = scalar("SELECT age_disp_num(" + db().quote(t.agency) + ", " + db().quote(l.lottery) +
                                            ", " + db().quote(l.numero) + ", " + db().quote(l.signo) + ")");
            if (disp.empty() || disp[0] == '-') return "I16: availability " + disp + " after a sale on " + l.lottery;
        }
        return {};
    }
    case kAnnul: {
        std::vector<const AzarSold*> mine;
        for (const auto& s : sold_)
            if (s.date == today()) mine.push_back(&s);
        if (mine.empty()) return {};
        const AzarSold& s = *mine[op.a % mine.size()];
        const std::string key = db().quote(s.agency) + ", " + db().quote(std::to_string(s.number));
        const std::string open = scalar("SELECT ticket_est_lot(" + db().quote(s.agency) + ", " + std::to_string(s.number) + ")");
        const std::string results = scalar(
            "SELECT COUNT(*) FROM historico_banca h WHERE h.fecha = " + db().quote(s.date) + " AND h.cod_loteria IN "
            "(SELECT cod_loteria FROM ren_tickets WHERE cod_agencia = " + db().quote(s.agency) + " AND nro_ticket = " +
            std::to_string(s.number) + ")");
        const Rows plays = rows("SELECT cod_loteria, numero, signo, monto FROM ren_tickets WHERE cod_agencia = " +
                                db().quote(s.agency) + " AND nro_ticket = " + std::to_string(s.number) +
                                " AND tipo IN (1, 2) ORDER BY id_ren");
        auto availability = [&]() {
            std::vector<std::string> v;
            for (const auto& p : plays)
                v.push_back(scalar("SELECT age_disp_num(" + db().quote(s.agency) + ", " + db().quote(p[0]) + ", " +
                                   db().quote(p[1]) + ", " + db().quote(p[2]) + ")"));
            return v;
        };
        const auto before = availability();
        const std::string was = scalar("SELECT anulado FROM tickets WHERE cod_agencia = " + db().quote(s.agency) +
                                       " AND nro_ticket = " + std::to_string(s.number));
        bool annulled = false;
        if (op.b % 3 == 0) {
            const char state = terminals_->annul(s.agency, s.number, op.b % 2 == 0);
            annulled = state == 'S' && was != "S";
        } else {
            const std::string e = consoleExec("CALL anularb(" + key + ", 'azar', '0001', 'TOK-AZAR')");
            annulled = e.empty();
            if (!annulled && e.rfind("45000", 0) != 0) return "anularb failed: " + e;
        }
        // I5: an annulment only while every lottery of the ticket is open, so no result exists yet.
        if (annulled && (open != "0" || results != "0"))
            return "I5: ticket " + s.agency + "/" + std::to_string(s.number) + " annulled with ticket_est_lot " + open +
                   " and " + results + " results";
        // I16: annulling gives the plays' availability back.
        if (annulled) {
            const auto after = availability();
            for (std::size_t i = 0; i < after.size(); ++i)
                if (std::stod(after[i]) < std::stod(before[i]))
                    return "I16: annulling lowered the availability of " + plays[i][0] + " " + plays[i][1];
        }
        return {};
    }
    case kLater:
        seconds_ = std::min(seconds_ + 1800 + static_cast<int>(op.a % (5 * 3600)), 23 * 3600 + 59 * 60);
        setClock();
        return {};
    case kNextDay:
        if (day_ + 1 >= static_cast<int>(std::size(kAzarDays))) return {};
        ++day_;
        seconds_ = 5 * 3600 + static_cast<int>(op.a % (3 * 3600));
        setClock();
        return {};
    case kLoad:
    case kReload: {
        std::string date, lottery;
        // A reload, and one load in three (a correction of a draw's result), takes a draw already loaded.
        if ((op.kind == kReload || op.a % 3 == 0) && !loaded_.empty()) {
            auto it = loaded_.begin();
            std::advance(it, static_cast<long>(op.a % loaded_.size()));
            date = it->first.first;
            lottery = it->first.second;
        } else {
            date = kAzarDays[op.a % (day_ + 1)];
            lottery = cat_.lotteries[op.b % cat_.lotteries.size()].code;
            // Mostly a draw that sold something that day.
            const Rows played = rows("SELECT DISTINCT cod_loteria FROM (SELECT cod_loteria FROM ren_tickets WHERE fecha = " +
                                     db().quote(date) + " UNION SELECT cod_loteria FROM historico_ren_tickets WHERE "
                                     "fecha = " + db().quote(date) + ") x ORDER BY 1");
            if (op.a % 4 != 0 && !played.empty()) lottery = played[(op.b / 7) % played.size()][0];
        }
        const auto stored = loaded_.find({date, lottery});
        // A reload sends the stored result again (twice: I4); a load draws a new one (a correction when
        // the draw already had one).
        if (op.kind == kReload && stored != loaded_.end()) {
            const auto [numero, signo] = stored->second;
            return twice([&, numero = numero, signo = signo]() -> std::string {
                const std::string a = scalar("SELECT b_pre_cargar(" + db().quote(date) + ", " + db().quote(lottery) + ", " +
                                             db().quote(numero) + ", " + db().quote(signo) + ", 'azar', '0001')");
                if (a == "X") fresh_.insert({date, lottery});
                return a == "X" ? "" : "a stored result reloaded answered " + a;
            }, "b_pre_cargar");
        }
        loadResult(date, lottery, op.b, op.a % 5 < 3);
        return {};
    }
    case kPay:
        if (!terminals_->pay({})) return "the terminals' payment failed";
        return {};
    case kClose: {
        if (day_ == 0) return {};
        const std::string d = kAzarDays[op.a % day_];
        return twice([&]() {
            db::Connection& a = db().admin();
            return a.execute("CALL b_cierre_dia(" + db().quote(d) + ")") ? std::string()
                                                                        : "b_cierre_dia: " + a.lastError().message;
        }, "b_cierre_dia");
    }
    case kRepremiar: {
        std::string rec = "TT", age = "TT";
        const int scope = static_cast<int>(op.a % 4);
        if (scope >= 1 && !subBanks_.empty()) rec = subBanks_[(op.a / 4) % subBanks_.size()];
        if (scope >= 2 && !cat_.agencies.empty()) age = cat_.agencies[(op.a / 64) % cat_.agencies.size()].code;
        const char* const modes[] = {"0", "1", "2", ""};
        const std::string mode = modes[op.b % 4];
        const int from = static_cast<int>((op.b / 4) % (day_ + 1));
        const int to = std::min(from + static_cast<int>((op.b / 32) % 3), static_cast<int>(std::size(kAzarDays)) - 1);
        const std::string e = twice([&]() {
            return consoleExec("CALL rpremage(" + db().quote(rec) + ", " + db().quote(age) + ", " +
                               db().quote(kAzarDays[from]) + ", " + db().quote(kAzarDays[to]) + ", " + db().quote(mode) + ")");
        }, "rpremage");
        if (!e.empty()) return "rpremage " + rec + " " + age + " " + mode + ": " + e;
        if (rec == "TT" && age == "TT" && mode != "2")
            for (const auto& [k, v] : loaded_)
                if (k.first >= kAzarDays[from] && k.first <= kAzarDays[std::min(to, day_)]) fresh_.insert(k);
        return {};
    }
    case kValues: {
        const std::string z = std::to_string(op.b % 100000);
        switch (op.a % 3) {
        case 0:   // factors, some to 0: the prizes already settled no longer follow them
            exec("UPDATE porcentaje_agencia SET valor_tri = IF(CRC32(CONCAT(codigo_age, codigo_lot, " + z + ")) % 5 = 0, 0, "
                 "500 + CRC32(CONCAT(codigo_lot, " + z + ")) % 200), valor_ter = IF(CRC32(CONCAT(codigo_lot, codigo_age, " +
                 z + ")) % 6 = 0, 0, 50 + CRC32(CONCAT(codigo_age, " + z + ")) % 30) WHERE CRC32(CONCAT(codigo_age, " + z +
                 ")) % 3 = 0");
            fresh_.clear();
            break;
        case 1:   // agency rates
            exec("UPDATE porcentaje_agencia SET valor_por = CRC32(CONCAT(codigo_lot, codigo_age, " + z + ")) % 16, "
                 "valor_por_ter = CRC32(CONCAT(codigo_age, codigo_lot, " + z + ")) % 14, valor_gan = "
                 "CRC32(CONCAT(" + z + ", codigo_age)) % 40 WHERE CRC32(CONCAT(codigo_lot, " + z + ")) % 2 = 0");
            break;
        default:   // sub-bank values and premia modes
            exec("UPDATE porcentaje_receptor SET valor_por = CRC32(CONCAT(codigo_age, codigo_lot, " + z + ")) % 18, "
                 "valor_gan = CRC32(CONCAT(codigo_lot, " + z + ")) % 50, valor_tri = IF(CRC32(CONCAT(" + z + ", codigo_lot)) "
                 "% 6 = 0, 0, 520)");
            exec("UPDATE datos_banca SET porcentaje_2_ban = CRC32(CONCAT(codigo_ban, " + z + ")) % 4 "
                 "WHERE codigo_ban <> '0001'");
            break;
        }
        return {};
    }
    case kMoney: return moneyStep(op);
    case kLoans: return loanStep(op);
    case kSystems: return systemsStep(op);
    case kAtOnce: return atOnceStep(op);
    case kRates: {
        // A rate changed through the value writer the console uses (invalid values among them).
        if (cat_.agencies.empty() || cat_.lotteries.empty()) return {};
        const std::string age = cat_.agencies[op.a % cat_.agencies.size()].code;
        const std::string lot = cat_.lotteries[op.b % cat_.lotteries.size()].code;
        static const char* const values[] = {"12", "7.5", "0", "abc", "150", "10,5"};
        return accountCall("CALL porc_age_uno(" + db().quote(age) + ", " + db().quote(lot) + ", " +
                               db().quote(values[(op.a / 7) % std::size(values)]) +
                               ", '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '=', '0001')",
                           false);
    }
    }
    return {};
}

std::string SimAzar::accountCall(const std::string& sql, bool function) {
    const Rows before = accountRows();
    const std::string checkBefore = checksum();
    std::vector<db::ResultSet> rs;
    bool refused = false;
    if (!console_.execute(sql, &rs)) {
        if (console_.lastError().sqlstate != "45000") return sql + ": " + console_.lastError().message;
        refused = true;
    } else if (function) {
        const std::string answer = rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0] ? "" : *rs[0].rows[0][0];
        refused = answer == "0" || answer.empty();
    }
    if (refused && (accountRows() != before || checksum() != checkBefore))
        return "a refused call changed a money row: " + sql;
    return {};
}

// Payments, sends and charges of agencies and sub-banks, and deletions of charges; some invalid.
std::string SimAzar::atOnceStep(const AzarOp& op) {
    std::vector<std::string> calls;
    bool asConsole = false;
    if (op.b % 2 == 0) {
        if (loaded_.empty()) return {};
        auto it = loaded_.begin();
        std::advance(it, static_cast<long>(op.a % loaded_.size()));
        const std::string call = "SELECT b_pre_cargar(" + db().quote(it->first.first) + ", " + db().quote(it->first.second) +
                                 ", " + db().quote(it->second.first) + ", " + db().quote(it->second.second) +
                                 ", 'azar', '0001')";
        calls = {call, call};
        fresh_.insert(it->first);
    } else {
        if (cat_.agencies.empty()) return {};
        const std::string age = db().quote(cat_.agencies[op.a % cat_.agencies.size()].code);
        const std::string day = db().quote(kAzarDays[op.a % (day_ + 1)]);
        calls = {"SELECT b_pago_envio_age(" + age + ", " + day +
                     ", '12.50', 'azar', 'azar', '0001', '0', '', '0', 'TOK-AZAR')",
                 "CALL cargo_var(" + age + ", " + day + ", '3.25', 'ajuste', 'azar', '0001', '10')"};
        asConsole = true;
    }
    std::vector<std::unique_ptr<db::Connection>> conns;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        conns.push_back(std::make_unique<db::Connection>());
        if (!conns.back()->connect(asConsole ? db().consoleParams() : db().adminParams()))
            return "a connection: " + conns.back()->lastError().message;
        if (asConsole && openSession(*conns.back(), "azar", kAzarPassword, "0001", "TOK-AZAR").size() < 100)
            return "the sign-in failed";
    }
    std::vector<std::string> errors(calls.size());
    std::atomic<int> ready{0};
    auto writer = [&](std::size_t i) {
        ++ready;
        while (ready.load() < static_cast<int>(calls.size())) std::this_thread::yield();
        // As the console runs a function: again after a deadlock, which undid its whole statement.
        for (int attempt = 0;; ++attempt) {
            std::vector<db::ResultSet> rs;
            if (conns[i]->execute(calls[i], &rs)) {
                const std::string a = rs.empty() || rs[0].rows.empty() ? "" : rs[0].rows[0][0].value_or("");
                if (op.b % 2 == 0 && a != "X") errors[i] = calls[i] + " answered " + a;
                return;
            }
            const db::Error& e = conns[i]->lastError();
            if (e.number == db::Error::kDeadlock && attempt < 3 && calls[i].rfind("SELECT", 0) == 0) continue;
            errors[i] = calls[i] + ": " + e.sqlstate + " " + e.message;
            return;
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < calls.size(); ++i) threads.emplace_back(writer, i);
    for (auto& t : threads) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) return e;
    return {};
}

std::string SimAzar::moneyStep(const AzarOp& op) {
    if (cat_.agencies.empty() || subBanks_.empty()) return {};
    const std::string age = cat_.agencies[op.a % cat_.agencies.size()].code;
    const std::string rec = subBanks_[(op.a / 3) % subBanks_.size()];
    // Mostly a day of the run up to today, now and then one ahead (refused).
    const int d = static_cast<int>((op.a / 11) % (day_ + 2));
    const std::string day = d <= day_ ? kAzarDays[d] : "2026-12-31";
    const long cents = static_cast<long>(op.b % 40000) - 10000;
    static const char* const bad[] = {"", "abc", "0", "1.005", "1,5000"};
    char amount[32];
    std::snprintf(amount, sizeof amount, "%ld.%02ld", cents / 100, std::labs(cents % 100));
    std::string text = cents < 0 && cents > -100 ? std::string("-") + amount : amount;
    if (op.a % 13 == 0) text = bad[(op.a / 13) % std::size(bad)];
    const std::string mode = std::to_string((op.b / 40000) % 4);
    const std::string account = mode == "0" ? "0" : (op.b % 5 == 0 ? "6" : "5");
    const std::string doc = mode == "0" ? "" : "D-" + std::to_string(op.b % 997);
    const std::string concepto = std::to_string(10 + (op.b / 7) % 4);
    const std::string q = db().quote(day) + ", " + db().quote(text);
    switch ((op.b / 3) % 6) {
    case 0:
        return accountCall("SELECT b_pago_envio_age(" + db().quote(age) + ", " + q + ", 'azar', 'azar', '0001', " +
                               db().quote(account) + ", " + db().quote(doc) + ", " + db().quote(mode) + ", 'TOK-AZAR')",
                           true);
    case 1:
        return accountCall("CALL b_pagos_envios_rec(" + db().quote(rec) + ", " + q + ", 'azar', 'azar', '0001', " +
                               db().quote(account) + ", " + db().quote(doc) + ", " + db().quote(mode) + ")",
                           false);
    case 2:
        return accountCall("CALL cargo_var(" + db().quote(age) + ", " + q + ", 'ajuste', 'azar', '0001', " +
                               db().quote(concepto) + ")", false);
    case 3:
        return accountCall("CALL cargo_var_rec(" + db().quote(rec) + ", " + q + ", 'ajuste', 'azar', '0001', " +
                               db().quote(concepto) + ")", false);
    default: {
        const bool agencies = (op.b / 3) % 6 == 4;
        const Rows ids = rows(std::string("SELECT id FROM ") + (agencies ? "cargos_varios" : "cargos_varios_rec") +
                              " ORDER BY id");
        const std::string id = ids.empty() || op.a % 7 == 0 ? "999999" : ids[op.a % ids.size()][0];
        return accountCall(std::string("CALL ") + (agencies ? "borracarvar(" : "borracarvar_rec(") + db().quote(id) + ")",
                           false);
    }
    }
}

// Other systems: a line imported (an unknown code now and then), or a day closed ('A', twice: I17) and
// then, now and then, deleted ('E', which takes the day's lines with it): the deletion gives back every
// account row as it was before the closing (I17).
std::string SimAzar::systemsStep(const AzarOp& op) {
    const std::string sis = op.a % 3 == 0 ? "31" : "30";
    const std::string day = kAzarDays[(op.a / 3) % (day_ + 1)];
    const auto& codes = systemCodes_[sis];
    if (op.b % 3 != 2) {
        const std::string cod2 = codes.empty() || op.a % 11 == 0 ? "S" + sis + "-NADIE" : codes[(op.a / 7) % codes.size()];
        std::string line = "[[\"" + cod2 + "\"";
        for (int i = 0; i < 9; ++i)
            line += i < 3 ? ",\"" + std::to_string((op.b >> (i * 7)) % 5000) + "." +
                                std::to_string(10 + (op.b >> (i * 5)) % 90) + "\""
                          : std::string(",\"\"");
        return accountCall("CALL his_sistemas_pro_lote(" + db().quote(sis) + ", " + db().quote(day) + ", " +
                               db().quote(line + "]]") + ", 'azar', '0001', 'TOK-AZAR')",
                           false);
    }
    // Mostly a system and day with lines imported (a closing of any other is refused).
    std::string cs = sis, cd = day;
    const Rows imported = rows("SELECT DISTINCT id_sistema, fecha FROM historico_sistemas_age UNION SELECT id_sistema, "
                               "fecha FROM historico_sistemas_rec WHERE origen = 'I' ORDER BY 1, 2");
    if (!imported.empty() && op.a % 5 != 0) {
        cs = imported[(op.a / 5) % imported.size()][0];
        cd = imported[(op.a / 5) % imported.size()][1];
    }
    auto close = [&, cs, cd](const char* mode) {
        return consoleScalarOf("SELECT his_sistemas_fin(" + db().quote(cd) + ", " + db().quote(cs) + ", 'resumen', '" +
                               mode + "', 'azar', '0001', 'TOK-AZAR')");
    };
    // The account rows and postings, whose state a deleted closing gives back.
    auto accounts = [&]() {
        Rows out;
        for (const auto& r : accountRows())
            if (r[0] == "ha" || r[0] == "hr" || r[0] == "ca" || r[0] == "cr") out.push_back(r);
        return out;
    };
    const Rows before = accounts();
    const bool closedBefore = scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = " + db().quote(cs) +
                                     " AND fecha = " + db().quote(cd)) == "1";
    std::string e = twice([&]() -> std::string {
        const std::string a = close("A");
        return a == "1" || a == "0" ? "" : "his_sistemas_fin 'A' answered " + a;
    }, "his_sistemas_fin");
    if (!e.empty()) return e;
    const bool closed = scalar("SELECT COUNT(*) FROM cierres_sistemas WHERE ide_sistema = " + db().quote(cs) +
                               " AND fecha = " + db().quote(cd)) == "1";
    if (op.b % 2 == 0 && closed && !closedBefore) {
        if (close("E") != "3") return "I17: the closing of " + cs + " " + cd + " could not be deleted";
        const Rows after = accounts();
        if (after != before) {
            std::string diff;
            for (std::size_t i = 0; i < std::max(after.size(), before.size()) && diff.empty(); ++i)
                if (i >= after.size() || i >= before.size() || after[i] != before[i])
                    for (const Rows* side : {&before, &after}) {
                        diff += side == &before ? "\n   before:" : "\n   after: ";
                        if (i < side->size())
                            for (const auto& c : (*side)[i]) diff += " " + c;
                    }
            return "I17: deleting the closing of " + cs + " " + cd + " did not give the accounts back" + diff;
        }
    }
    return {};
}

// Loans of agencies and sub-banks and the agencies' fixed charges: added, changed and deleted.
std::string SimAzar::loanStep(const AzarOp& op) {
    if (cat_.agencies.empty() || subBanks_.empty()) return {};
    const bool agency = op.b % 2 == 0;
    const std::string cod = agency ? cat_.agencies[op.a % cat_.agencies.size()].code : subBanks_[op.a % subBanks_.size()];
    const std::string mask = std::to_string(op.a % 9 == 0 ? 0 : 1 + (op.b / 2) % 127);
    const std::string amount = std::to_string(50 + (op.b / 300) % 500), abono = std::to_string(5 + (op.a / 5) % 120);
    const Rows loans = rows(std::string("SELECT id FROM prestamos WHERE tipo = '") + (agency ? "A" : "R") + "' ORDER BY id");
    const std::string id = loans.empty() ? "0" : loans[(op.a / 3) % loans.size()][0];
    const std::string tail = ", 'azar', 'TOK-AZAR')";
    const char kind = agency ? 'A' : 'R';
    switch ((op.b / 2) % 5) {
    case 0:
    case 1:
        return accountCall("CALL bl_prestamo_ope('', " + db().quote(cod) + ", 'prestamo', " + db().quote(amount) + ", " +
                               db().quote(abono) + ", " + db().quote(mask) + ", '', '" + kind + "A', '0001'" + tail,
                           false);
    case 2:
        return accountCall("CALL bl_prestamo_ope(" + db().quote(id) + ", '', 'cambio', '', " + db().quote(abono) + ", " +
                               db().quote(mask) + ", '', '" + kind + "M', '0001'" + tail,
                           false);
    case 3:
        return accountCall("CALL bl_prestamo_ope(" + db().quote(id) + ", '', '', '', '', '', '', '" + kind +
                               "E', '0001'" + tail,
                           false);
    default: {
        if (!agency && (op.a % 2 == 0)) {
            const Rows charges = rows("SELECT id FROM desc_cargos_fijos ORDER BY id");
            return accountCall("CALL EliCarAge(" + db().quote(charges.empty() ? "1" : charges[op.a % charges.size()][0]) +
                                   ")", false);
        }
        const std::string age = cat_.agencies[op.a % cat_.agencies.size()].code;
        return accountCall("CALL AgrCarAge(" + db().quote(age) + ", 'cargo fijo', " + db().quote(abono) + ", " +
                               db().quote(mask) + ", " + (op.a % 4 == 0 ? "'Desactivado'" : "'Activado'") + ")",
                           false);
    }
    }
}

// I1-I3 (prize rows against their lines and results), I5, I6-I9 and I20 (the history).
std::string SimAzar::check() {
    const std::string lines = "(SELECT id_ren, cod_agencia, nro_ticket, fecha, cod_loteria, numero, signo, monto, "
                              "anulado, valida, tipo FROM ren_tickets UNION ALL SELECT id_ren, cod_agencia, nro_ticket, "
                              "fecha, cod_loteria, numero, signo, monto, anulado, valida, tipo FROM historico_ren_tickets)";
    Rows r = rows("SELECT id_ren FROM premios_agencia GROUP BY id_ren HAVING COUNT(*) > 1");
    if (!r.empty()) return "I1: line " + r[0][0] + " has more than one prize row";
    r = rows("SELECT p.id_premio, p.id_ren, p.estado, IFNULL(l.valida, 'sin linea'), IFNULL(l.anulado, ''), "
             "IFNULL(t.anulado, ''), p.factor, p.valor_pre, p.tipo, IFNULL(l.tipo, '') FROM premios_agencia p "
             "LEFT JOIN " + lines + " l ON l.id_ren = p.id_ren "
             "LEFT JOIN tickets t ON t.cod_agencia = l.cod_agencia AND t.nro_ticket = l.nro_ticket "
             "LEFT JOIN historico_banca h ON h.fecha = p.fecha AND h.cod_loteria = p.cod_loteria "
             "LEFT JOIN loterias_banca2 s ON s.codigo_lot = p.cod_loteria "
             "WHERE l.id_ren IS NULL OR l.valida <> 1 OR l.anulado <> 'N' OR t.anulado <> 'N' OR p.factor <= 0 "
             "OR p.valor_pre <> ROUND(p.monto * p.factor, 2) OR p.monto <> l.monto OR p.codigo_age <> l.cod_agencia "
             "OR p.fecha <> l.fecha OR p.cod_loteria <> l.cod_loteria "
             "OR NOT (p.tipo = l.tipo OR (l.tipo = 1 AND p.tipo = 5) OR (l.tipo = 11 AND p.tipo = 12)) "
             "OR (p.tipo NOT IN (13, 14) AND h.cod_loteria IS NULL) "
             // The winning condition of the number plays against the stored result (unpaid rows: a
             // paid row stays when a correction makes its line lose).
             "OR (p.estado = 'N' AND LEFT(UPPER(s.signo_lot), 1) IN ('N', 'S', 'P') AND NOT ("
             "  (LEFT(UPPER(s.signo_lot), 1) <> 'S' OR l.signo = h.signo) AND CASE p.tipo "
             "    WHEN 1 THEN TRIM(l.numero) = RIGHT(h.numero, 3) WHEN 2 THEN TRIM(l.numero) = RIGHT(h.numero, 2) "
             "    WHEN 3 THEN TRIM(l.numero) = RIGHT(h.numero, 1) WHEN 8 THEN TRIM(l.numero) = h.numero "
             "    WHEN 5 THEN ABS(CAST(TRIM(l.numero) AS SIGNED) - CAST(RIGHT(h.numero, 3) AS SIGNED)) IN (1, 999) "
             "    ELSE TRUE END)) "
             // The same for the animal plays, compared through canon() as the settlement compares
             // them (a pair's result holds the two animals as four digits); pletas span a window of
             // draws and are left to I2's counterpart in the settlement's own tests.
             "OR (p.estado = 'N' AND LEFT(UPPER(s.signo_lot), 1) NOT IN ('N', 'S', 'P') AND NOT (CASE p.tipo "
             "    WHEN 9 THEN canon(l.numero, SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(SUBSTRING(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') "
             "      AND (UPPER(s.signo_lot) <> 'EA' OR l.signo = h.signo) "
             "    WHEN 15 THEN canon(l.numero, SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(SUBSTRING(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') AND h.signo = 'MEG' "
             "    WHEN 10 THEN canon(l.numero, SUBSTRING(s.lote_cfg, 9, 1) = '1') IN ("
             "      canon(LEFT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1'), "
             "      canon(RIGHT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1')) "
             "    WHEN 11 THEN canon(LEFT(TRIM(l.numero), 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(LEFT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') "
             "      AND canon(RIGHT(TRIM(l.numero), 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(RIGHT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') "
             "    WHEN 12 THEN canon(LEFT(TRIM(l.numero), 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(RIGHT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') "
             "      AND canon(RIGHT(TRIM(l.numero), 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') = "
             "      canon(LEFT(h.numero, 2), SUBSTRING(s.lote_cfg, 9, 1) = '1') "
             "    ELSE TRUE END)) LIMIT 1");
    if (!r.empty())
        return "I1: prize row " + r[0][0] + " (line " + r[0][1] + ", estado " + r[0][2] + ", valida " + r[0][3] +
               ", line annulled " + r[0][4] + ", ticket " + r[0][5] + ", factor " + r[0][6] + ", prize " + r[0][7] +
               ", tipo " + r[0][8] + "/" + r[0][9] + ")";
    // I2 on the draws settled since the last change of factors: every winning number play whose
    // agency factor is above 0 has its row.
    r = rows("SELECT l.fecha, l.cod_loteria, l.id_ren FROM " + lines + " l "
             "JOIN tickets t ON t.cod_agencia = l.cod_agencia AND t.nro_ticket = l.nro_ticket AND t.anulado = 'N' "
             "JOIN historico_banca h ON h.fecha = l.fecha AND h.cod_loteria = l.cod_loteria "
             "JOIN loterias_banca2 s ON s.codigo_lot = l.cod_loteria "
             "JOIN porcentaje_agencia pa ON pa.codigo_age = l.cod_agencia AND pa.codigo_lot = l.cod_loteria "
             "WHERE l.anulado = 'N' AND l.valida = 1 AND LEFT(UPPER(s.signo_lot), 1) IN ('N', 'S', 'P') "
             "AND (LEFT(UPPER(s.signo_lot), 1) <> 'S' OR l.signo = h.signo) "
             "AND b_pre_columna(l.tipo, pa.valor_tri, pa.valor_ter, pa.valor_pun, pa.valor_arr, pa.valor_apr_tri, "
             "pa.valor_vol_tri, pa.valor_vol_ter, pa.valor_esq_ter) > 0 "
             "AND ((l.tipo = 1 AND TRIM(l.numero) = RIGHT(h.numero, 3)) OR (l.tipo = 2 AND TRIM(l.numero) = RIGHT(h.numero, 2)) "
             "OR (l.tipo = 3 AND TRIM(l.numero) = RIGHT(h.numero, 1)) OR (l.tipo = 8 AND TRIM(l.numero) = h.numero)) "
             "AND NOT EXISTS (SELECT 1 FROM premios_agencia p WHERE p.id_ren = l.id_ren)");
    for (const auto& w : r)
        if (fresh_.count({w[0], w[1]})) return "I2: winning line " + w[2] + " of " + w[1] + " " + w[0] + " has no prize row";
    r = history::agencyBreaches(db());
    if (!r.empty()) return "I6: agency row " + r[0][0] + " " + r[0][1] + " " + r[0][2];
    r = history::rollUpBreaches(db());
    if (!r.empty()) return "I7: sub-bank row " + r[0][0] + " " + r[0][1] + " " + r[0][2] + " mode " + r[0][3];
    r = history::headTotalBreaches(db());
    if (!r.empty()) {
        std::string detail;
        for (const auto& x : rows("SELECT 'R', cod_agencia, cod_padre, niv_ban, brutas FROM historico_ganancias_rec WHERE "
                                  "fecha = " + db().quote(r[0][0]) + " AND cod_loteria = " + db().quote(r[0][1]) +
                                  " UNION ALL SELECT 'a', cod_agencia, cod_banca, '', brutas FROM historico_ganancias "
                                  "WHERE fecha = " + db().quote(r[0][0]) + " AND cod_loteria = " + db().quote(r[0][1]) +
                                  " UNION ALL SELECT 'T', codigo_ban, codigo_pad, nivel, modo_premia FROM arbol_dia WHERE "
                                  "fecha = " + db().quote(r[0][0]))) {
            detail += "\n   ";
            for (const auto& c : x) detail += " " + c;
        }
        return "I8: head totals " + r[0][0] + " " + r[0][1] + detail;
    }
    r = history::marginBreaches(db());
    if (!r.empty()) {
        // The sub-bank's row and its direct children's, to read the breach.
        std::string detail;
        for (const auto& x : rows("SELECT 'R', cod_agencia, cod_padre, modo, brutas, netas, premios, utilidad, "
                                  "CONCAT_WS('/', pct_tri, pct_ter, pct_gan) FROM historico_ganancias_rec WHERE fecha = " +
                                  db().quote(r[0][0]) + " AND cod_loteria = " + db().quote(r[0][2]) +
                                  " AND (cod_agencia = " + db().quote(r[0][1]) + " OR cod_padre = " + db().quote(r[0][1]) +
                                  ") UNION ALL SELECT 'a', cod_agencia, cod_banca, '', brutas, netas, premios, utilidad, "
                                  "CONCAT_WS('/', pct_tri, pct_ter, pct_gan) FROM historico_ganancias WHERE fecha = " +
                                  db().quote(r[0][0]) + " AND cod_loteria = " + db().quote(r[0][2]) + " AND cod_banca = " +
                                  db().quote(r[0][1]))) {
            detail += "\n   ";
            for (const auto& c : x) detail += " " + c;
        }
        return "I9: margin " + r[0][0] + " " + r[0][1] + " " + r[0][2] + detail;
    }
    r = history::conservationBreaches(db());
    if (!r.empty()) return "I20: conservation " + r[0][0] + " " + r[0][1];
    r = account::breaches(db());
    if (!r.empty()) {
        std::string keys;
        for (const auto& c : r[0]) keys += " " + c;
        return r[0][0] + ": account" + keys;
    }
    return {};
}

std::string SimAzar::run(std::uint64_t seed, const std::vector<AzarOp>& ops, std::string* state) {
    std::string e = setUpRun(seed);
    if (!e.empty()) return "set-up: " + e;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Rows paidBefore = paidRows();
        e = step(ops[i]);
        if (e.empty()) {
            // I3: a paid row stays as it was (a payment only adds rows).
            const Rows paidNow = paidRows();
            std::size_t j = 0;
            for (const auto& p : paidBefore) {
                while (j < paidNow.size() && paidNow[j][0] != p[0]) ++j;
                if (j == paidNow.size() || paidNow[j] != p) {
                    e = "I3: paid prize row " + p[0] + " (line " + p[1] + ") changed or went";
                    break;
                }
            }
        }
        if (e.empty()) e = check();
        if (!e.empty()) return "step " + std::to_string(i) + " (" + kAzarNames[ops[i].kind] + "): " + e;
    }
    // I19: the history kept step by step equals a rebuild from the lines, prizes and stored rates.
    const Rows kept = historyRows();
    const Rows keptAccounts = accountRows();
    exec("CALL b_reconstruir(" + db().quote(kAzarDays[0]) + ")");
    if (historyRows() != kept) return "end: I19: the history differs from b_reconstruir";
    if (accountRows() != keptAccounts) return "end: I19: the accounts differ from b_reconstruir";
    // What the run reached, so that a quiet pass can be told from an empty one.
    std::printf("azar seed %llu: %zu operations, %s tickets, %s prize rows (%s paid), %s results, %s closed days, "
                "%s history rows, %s annulled\n", static_cast<unsigned long long>(seed), ops.size(),
                scalar("SELECT COUNT(*) FROM tickets").c_str(), scalar("SELECT COUNT(*) FROM premios_agencia").c_str(),
                scalar("SELECT COUNT(*) FROM premios_agencia WHERE estado = 'C'").c_str(),
                scalar("SELECT COUNT(*) FROM historico_banca").c_str(), scalar("SELECT COUNT(*) FROM cierre_dia").c_str(),
                scalar("SELECT COUNT(*) FROM historico_ganancias").c_str(),
                scalar("SELECT COUNT(*) FROM tickets WHERE anulado = 'S'").c_str());
    std::printf("  accounts: %s payments and sends, %s charges, %s loans (%s collections), %s fixed charges (%s "
                "postings), %s day rows\n", scalar("SELECT (SELECT COUNT(*) FROM pagos_envios) + (SELECT COUNT(*) FROM "
                "pagos_envios_rec)").c_str(), scalar("SELECT (SELECT COUNT(*) FROM cargos_varios) + (SELECT COUNT(*) FROM "
                "cargos_varios_rec)").c_str(), scalar("SELECT COUNT(*) FROM prestamos").c_str(),
                scalar("SELECT COUNT(*) FROM prestamos_cobros").c_str(), scalar("SELECT COUNT(*) FROM desc_cargos_fijos").c_str(),
                scalar("SELECT COUNT(*) FROM cargos_fijos_apl").c_str(),
                scalar("SELECT (SELECT COUNT(*) FROM historico_pendiente) + (SELECT COUNT(*) FROM "
                "historico_pendiente_rec)").c_str());
    std::printf("  other systems: %s imported rows, %s closings, %s postings, %s lines without a code\n",
                scalar("SELECT (SELECT COUNT(*) FROM historico_sistemas_age) + (SELECT COUNT(*) FROM historico_sistemas_rec "
                       "WHERE origen = 'I')").c_str(), scalar("SELECT COUNT(*) FROM cierres_sistemas").c_str(),
                scalar("SELECT COUNT(*) FROM cargos_varios v JOIN cargos_concepto k ON k.id = v.tipo_car AND k.es_sist > 0")
                    .c_str(), scalar("SELECT COUNT(*) FROM sistemas_sin_codigo").c_str());
    if (state) *state = checksum() + "|" + std::to_string(money().size()) + "|" + [&] {
        std::string s;
        for (const auto& r : money())
            for (const auto& c : r) s += c + ",";
        return std::to_string(std::hash<std::string>{}(s));
    }();
    return {};
}

std::uint64_t azarEnv(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST_F(SimAzar, RoutinesKeepTheirInvariantsUnderRandomOperations) {
    std::vector<std::uint64_t> seeds = {1, 4, 10};
    if (std::getenv("GVB_RANDOM_SEED")) seeds = {azarEnv("GVB_RANDOM_SEED", 11)};
    const int size = static_cast<int>(azarEnv("GVB_RANDOM_SIZE", 80));
    for (std::uint64_t seed : seeds) {
        const std::vector<AzarOp> ops = azarDraw(seed, size);
        std::string state;
        const std::string e = run(seed, ops, &state);
        if (e.empty()) {
            // The same operations replayed on a fresh database give the same state.
            std::string again;
            const std::string e2 = run(seed, ops, &again);
            EXPECT_EQ(e2, "") << "seed " << seed << " replay";
            EXPECT_EQ(again, state) << "seed " << seed << ": the replay gave another state";
            continue;
        }
        std::vector<AzarOp> shrunk = ops;
        if (azarEnv("GVB_RANDOM_SHRINK", 1) != 0) {
            // Cut after the failing step, then drop ever smaller runs of operations while it still
            // fails the same invariant (within a time budget).
            const std::string inv = e.substr(e.find(": ") + 2, 3);
            shrunk.resize(std::stoul(e.substr(5)) + 1);
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(azarEnv("GVB_RANDOM_SHRINK_S", 300));
            for (std::size_t chunk = std::max<std::size_t>(shrunk.size() / 2, 1); chunk >= 1; chunk /= 2) {
                for (std::size_t end = shrunk.size(); end >= chunk && std::chrono::steady_clock::now() < stop;) {
                    std::vector<AzarOp> less = shrunk;
                    less.erase(less.begin() + static_cast<long>(end - chunk), less.begin() + static_cast<long>(end));
                    const std::string e2 = run(seed, less);
                    if (!e2.empty() && e2.find(": " + inv) != std::string::npos) {
                        shrunk = less;
                        if (e2.rfind("step ", 0) == 0) shrunk.resize(std::min(shrunk.size(), std::stoul(e2.substr(5)) + 1));
                        end = std::min(end - chunk, shrunk.size());
                    } else {
                        end -= chunk;
                    }
                }
                if (chunk == 1) break;
            }
        }
        ADD_FAILURE() << "seed " << seed << " (GVB_RANDOM_SEED=" << seed << " GVB_RANDOM_SIZE=" << size << "): " << e
                      << "\nshrunk to " << shrunk.size() << " operations, " << run(seed, shrunk)
                      << ":\n  {" << seed << "u, {\n" << azarTable(shrunk) << "  }},";
    }
}

// Sequences that once broke an invariant, kept as they were shrunk: {seed, operations}.
struct AzarRegression {
    std::uint64_t seed;
    std::vector<AzarOp> ops;
};
const AzarRegression kAzarRegressions[] = {
    // A paid prize kept through a reload, a factor change and a re-settlement of the closed day: the
    // shape a settlement that deleted paid rows was caught with.
    {4u, {{kSell, 1u, 5u}, {kSell, 2u, 5u}, {kSell, 3u, 5u}, {kSell, 4u, 5u}, {kSell, 5u, 5u}, {kLater, 17999u, 0u},
          {kLater, 17999u, 0u}, {kLater, 17999u, 0u}, {kLoad, 1u, 7u}, {kLoad, 6u, 14u}, {kLoad, 11u, 21u},
          {kPay, 0u, 0u}, {kReload, 0u, 0u}, {kValues, 0u, 7u}, {kNextDay, 0u, 0u}, {kClose, 0u, 0u},
          {kRepremiar, 0u, 1u}, {kReload, 1u, 0u}, {kValues, 1u, 3u}, {kRepremiar, 0u, 2u}}},
    // An other system's line imported for today before today was opened, its day closed and the
    // closing deleted: the deletion left the day row its posting had made (seed 36, shrunk).
    {36u, {{kSystems, 9023774623816937109u, 960522786025538632u},
           {kSystems, 3298518688183051719u, 981973637876863466u}}},
    // An animal draw's winning result loaded, sent again and then corrected: the correction must take
    // every unpaid row of the old result away (seed 4, shrunk; the shape a settlement that kept one
    // such row was caught with).
    {4u, {{kSell, 2026995107262492980u, 8318382766667559495u},
          {kNextDay, 2288267247449467254u, 3432290086962911905u},
          {kReload, 7889896643176864086u, 8548507355680659784u},
          {kLoad, 4646220934258683054u, 6471466535169354566u}}},
};

TEST_F(SimAzar, RegressionSequencesKeepTheirInvariants) {
    for (const AzarRegression& r : kAzarRegressions) EXPECT_EQ(run(r.seed, r.ops), "") << "seed " << r.seed;
}

}  // namespace
}  // namespace gvb::test

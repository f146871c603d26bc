// One "Procesar" of the number availability (the form's statement: the bank row, the sub-bank rows
// of the agency's chain and the agency row, each summing today's lines through the server's
// functions) over a million ticket lines, against the same four sums written by hand as one
// aggregate over the same lines, in the same run. The goal: the statement costs at most a few times
// the hand-made aggregate, whatever the number of lines (the sums read the lines of one number
// through their index, never the day's lines).
//   scripts/dbctl start && scripts/dbctl init gvb_bench_dispo
//   bench_dispo_nro [lines] [runs] [database]     (default 1,000,000 lines, 20 runs, gvb_bench_dispo)
// It empties and refills the network, lottery and line tables of that database.
#include "bench/BenchUtil.h"
#include "lotteries/DispoNro.h"
#include "platform/base/Db.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::map<std::string, std::string> readCnf(const std::string& path) {
    std::map<std::string, std::string> kv;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) kv[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return kv;
}

gvb::db::Connection connection;

void must(const std::string& sql, std::vector<gvb::db::ResultSet>* rs = nullptr) {
    if (!connection.execute(sql, rs)) {
        std::fprintf(stderr, "bench_dispo_nro: %s\n  in: %.300s\n", connection.lastError().message.c_str(), sql.c_str());
        std::exit(1);
    }
}

std::string first(const std::string& sql) {
    std::vector<gvb::db::ResultSet> rs;
    must(sql, &rs);
    return rs.empty() || rs[0].rows.empty() || !rs[0].rows[0][0] ? std::string("NULL") : *rs[0].rows[0][0];
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    const std::string database = argc > 3 ? argv[3] : "gvb_bench_dispo";
    const char* stateEnv = std::getenv("GVB_STATE_DIR");
    const std::string state = stateEnv && *stateEnv ? stateEnv : ".state";
    auto kv = readCnf(state + "/secrets/admin.cnf");
    if (kv.empty()) {
        std::fprintf(stderr, "bench_dispo_nro: cannot read %s/secrets/admin.cnf (scripts/dbctl start)\n", state.c_str());
        return 2;
    }
    gvb::db::ConnectParams p;
    p.host = kv["host"];
    p.port = static_cast<unsigned>(std::stoul(kv["port"]));
    p.user = kv["user"];
    p.password = kv["password"];
    p.caFile = state + "/tls/ca.pem";
    p.compress = false;
    p.database = database;
    if (!connection.connect(p)) {
        std::fprintf(stderr, "bench_dispo_nro: %s (scripts/dbctl init %s)\n", connection.lastError().message.c_str(),
                     database.c_str());
        return 2;
    }

    // The network: 0001 > R1 > R11 > R111, 50 agencies under each sub-bank and 50 under R2.
    must("REPLACE INTO cfg_banca (clave, valor) VALUES ('reloj_fecha', '2026-12-14'), ('reloj_hora', '10:00:00')");
    must("DELETE FROM agencias_banca");
    must("DELETE FROM datos_banca WHERE codigo_ban <> '0001'");
    must("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('R1', 'NORTE', ''), "
         "('R11', 'NORTE CENTRO', 'R1'), ('R111', 'CENTRO UNO', 'R11'), ('R2', 'SUR', '')");
    must("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) "
         "SELECT CONCAT('A', b.codigo_ban, '-', s.seq), b.codigo_ban, CONCAT('AGENCIA ', s.seq) "
         "FROM datos_banca b JOIN seq_1_to_50 s WHERE b.codigo_ban <> '0001'");
    must("DELETE FROM loterias_banca2");
    must("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot, posicion, "
         "hora_lot1, tope_tri1, tope_ter1) VALUES ('TRIPLE A', 'TRA', 'SI', '001', 'A', 127, 1, '12:30:00', 1000, 500), "
         "('TRIPLE B', 'TRB', 'NO', '001', 'A', 127, 2, '12:30:00', 1000, 500)");
    must("DELETE FROM porcentaje_receptor");
    must("DELETE FROM porcentaje_agencia");
    must("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter) "
         "SELECT codigo_ban, 'TRIPLE A', 'A', 500, 200 FROM datos_banca WHERE codigo_ban <> '0001'");
    must("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter) "
         "SELECT codigo_age, 'TRIPLE A', 'A', 50, 20 FROM agencias_banca");
    must("DELETE FROM tapados2");
    must("DELETE FROM b_topes_dinamicos");
    must("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('R1', 'TRIPLE A', 'S23', 50, 'MR', '2026-12-01'), ('R11', 'TRIPLE A', 'P123', 40, 'MA', '2026-12-01')");
    must("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES "
         "('0001', 'TRIPLE A', 200, 'RM', 80, '2026-12-01')");

    // The lines: today's and yesterday's, both lotteries, every triple, every sign, one in twenty annulled.
    std::printf("filling %ld ticket lines...\n", lines);
    must("TRUNCATE TABLE ren_tickets");
    must("CREATE TEMPORARY TABLE bench_ages AS SELECT ROW_NUMBER() OVER (ORDER BY codigo_age) - 1 AS n, codigo_age "
         "FROM agencias_banca");
    const std::string ages = first("SELECT COUNT(*) FROM bench_ages");
    must("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
         "SELECT s.seq DIV 4, a.codigo_age, IF(s.seq % 7 = 0, '2026-12-13', '2026-12-14'), "
         "IF((s.seq DIV 7) % 3 = 0, 'TRIPLE B', 'TRIPLE A'), LPAD(s.seq % 1000, 3, '0'), ELT(1 + (s.seq DIV 1000) % 12, 'ARI','TAU','GEM',"
         "'CAN','LEO','VIR','LIB','ESC','SAG','CAP','ACU','PIC'), 1 + s.seq % 9, IF(s.seq % 20 = 0, 'S', 'N') "
         "FROM seq_1_to_" + std::to_string(lines) + " s JOIN bench_ages a ON a.n = (s.seq DIV 1000) % " + ages);
    must("ANALYZE TABLE ren_tickets");
    const std::string agency = first("SELECT MIN(codigo_age) FROM agencias_banca WHERE codigo_ban = 'R111'");

    const TfrmDispoNro::Request request{"TRIPLE A", "123", "ARI", QString::fromStdString(agency), "0001"};
    const std::string statement =
        TfrmDispoNro::statement(request, [](const QString& v) {
            return QString::fromStdString(connection.quote(v.toStdString()));
        }).toStdString();
    // The same sums by hand: one pass over the number's lines, each level a conditional sum.
    const std::string q = connection.quote(agency);
    const std::string aggregate =
        "SELECT SUM(t.monto), SUM(IF(a.codigo_ban IN ('R1','R11','R111'), t.monto, 0)), "
        "SUM(IF(a.codigo_ban IN ('R11','R111'), t.monto, 0)), SUM(IF(a.codigo_ban = 'R111', t.monto, 0)), "
        "SUM(IF(t.cod_agencia = " + q + ", t.monto, 0)) FROM ren_tickets t JOIN agencias_banca a ON a.codigo_age = "
        "t.cod_agencia WHERE t.cod_loteria = 'TRIPLE A' AND t.numero = '123' AND t.fecha = '2026-12-14' AND "
        "t.anulado = 'N' AND t.signo = 'ARI'";

    std::vector<gvb::db::ResultSet> rs;
    must(statement, &rs);
    std::printf("the statement's rows (level, sold):");
    for (const auto& r : rs[0].rows) std::printf("  %s %s", r[9] ? r[9]->c_str() : "NULL", r[6] ? r[6]->c_str() : "NULL");
    std::printf("\nthe aggregate's sums: %s\n", first(aggregate).c_str());

    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(gvb::bench::measure([&] { must(statement, &rs); }).wall * 1e3);
        b.push_back(gvb::bench::measure([&] { must(aggregate, &rs); }).wall * 1e3);
    }
    const double ma = median(a), mb = median(b);
    std::printf("lines %ld, runs %d: Procesar %.2f ms, hand-made aggregate %.2f ms (medians of wall time), "
                "ratio %.2f\n",
                lines, runs, ma, mb, ma / mb);
    return 0;
}

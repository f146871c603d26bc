#pragma once
// The terminals' simulator against the test database: an empty database, the terminals' account with
// its grants, and helpers to make a bank with the network generator, fix the server's clock and sum
// up what the terminals wrote.
#include "bench/sim/Network.h"
#include "bench/sim/Sales.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestDb.h"

#include <cstdlib>
#include <string>

namespace gvb::test {

class SimDb : public DbTest {
protected:
    static void SetUpTestSuite() {
        static bool granted = false;
        if (!granted) TestDb::instance().exec("CALL b_permisos_terminal()");
        granted = true;
    }

    db::ConnectParams terminal() {
        const char* state = std::getenv("GVB_STATE_DIR");
        sim::ClientSettings s;
        const std::string e = sim::readClientSettings((state ? std::string(state) : stateDir()) + "/secrets/terminal.cnf", s);
        EXPECT_EQ(e, "");
        db::ConnectParams p;
        p.host = s.host;
        p.port = s.port;
        p.user = s.user;
        p.password = s.password;
        p.caFile = db().caFile();
        p.database = db().name();
        return p;
    }

    // A bank made by the network generator (as administrator).
    void makeNetwork(int agencies = 12, int lotteries = 12, std::uint64_t seed = 7) {
        options.agencies = agencies;
        options.lotteries = lotteries;
        options.seed = seed;
        sim::Counters c;
        sim::Link admin(db().adminParams(), c);
        ASSERT_TRUE(admin.ensure());
        sim::NetworkSize made;
        ASSERT_EQ(sim::generateNetwork(admin, options, made), "");
    }

    void fixClock(const std::string& date, const std::string& time) {
        exec("REPLACE INTO cfg_banca (clave, valor) VALUES ('reloj_fecha', " + db().quote(date) + "), ('reloj_hora', " +
             db().quote(time) + ")");
    }

    // What the terminals wrote, independent of the order and of the lines' ids.
    std::string checksum() {
        const auto r = rows(
            "SELECT (SELECT CONCAT(COUNT(*), ':', IFNULL(SUM(CRC32(CONCAT_WS('|', cod_agencia, nro_ticket, fecha, hora, "
            "cliente, usuario, monto_total, anulado, equipo, tipo_equipo))), 0)) FROM tickets), "
            "(SELECT CONCAT(COUNT(*), ':', IFNULL(SUM(CRC32(CONCAT_WS('|', cod_agencia, nro_ticket, fecha, cod_loteria, "
            "numero, signo, monto, anulado))), 0)) FROM (SELECT cod_agencia, nro_ticket, fecha, cod_loteria, numero, signo, "
            "monto, anulado FROM ren_tickets UNION ALL SELECT cod_agencia, nro_ticket, fecha, cod_loteria, numero, signo, "
            "monto, anulado FROM historico_ren_tickets) l), "
            "(SELECT CONCAT(COUNT(*), ':', IFNULL(SUM(CRC32(CONCAT_WS('|', cod_agencia, ide, usuario, version, ultima))), 0)) "
            "FROM age_conexiones)");
        return r.empty() ? "" : r[0][0] + "/" + r[0][1] + "/" + r[0][2];
    }

    sim::Options options;
    sim::Mix mix = sim::Mix::defaults();
};

}  // namespace gvb::test

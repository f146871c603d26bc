#pragma once
// A console signed in on the benchmark database, as the bank's staff sign in: an authorised
// installation of the head bank and a super user made for the run (a random password, hashed by the
// server and kept only in memory), signed in with b_ent_ban on the console's own account, so the
// server's session checks run in the benchmarks as they run for the staff.
#include "bench/DbBench.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

namespace gvb::bench {

// What every console benchmark is given: its runs, the database and the JSON file of its figures.
// Its windows go to Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, so it is called
// before the application object is made.
struct BenchArgs {
    int runs;
    std::string database, json;
};
inline BenchArgs consoleBenchArgs(int argc, char** argv, int defaultRuns, const char* defaultJson) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return {argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultRuns, argc > 2 ? argv[2] : "gvb_bench",
            argc > 3 ? argv[3] : defaultJson};
}

struct ConsoleLogin {
    std::string bank = "0001";
    std::string user = "bench";
    std::string password;
    std::string token = "BENCH-0001";
};

// Makes (or renews) the installation and the user; `rights` is the 100-character rights string
// (default: every right and the super user's).
inline ConsoleLogin prepareConsole(DbBench& admin, std::string rights = {}, const std::string& user = "bench") {
    if (rights.empty()) {
        rights.assign(100, '0');
        for (int p = 0; p < 97; ++p) rights[p] = '1';
        rights[98] = '1';
    }
    ConsoleLogin who;
    who.user = user;
    std::random_device rd;
    const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    for (int i = 0; i < 20; ++i) who.password += alphabet[rd() % 56];
    admin.must("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES (" + admin.q(who.token) +
               ", REPEAT('b', 40), " + admin.q(who.bank) + ", 'A') ON DUPLICATE KEY UPDATE estado = 'A', codigo_ban = " +
               admin.q(who.bank));
    admin.must("INSERT INTO usuarios_banca (codigo_ban, usuario_ban, nombre_user, clave_ban, estado_user, nivel_ban, "
               "dia_con, dia_cargo, configura, usu_lote) VALUES (" + admin.q(who.bank) + ", " + admin.q(who.user) +
               ", 'BENCHMARKS', b_clave_hash(" + admin.q(who.password) + "), 'A', " + admin.q(rights) +
               ", 999, 999, '3', '') ON DUPLICATE KEY UPDATE clave_ban = VALUES(clave_ban), estado_user = 'A', "
               "nivel_ban = VALUES(nivel_ban), dia_con = 999, dia_cargo = 999");
    return who;
}

// Signs `conn` in (it must be a connection of the console's account): answers "" or the fault.
inline std::string signIn(gvb::db::Connection& conn, const ConsoleLogin& who) {
    std::vector<gvb::db::ResultSet> rs;
    const std::string sql = "SELECT b_ent_ban(" + conn.quote(who.user) + ", " + conn.quote(who.password) + ", " +
                            conn.quote(who.bank) + ", " + conn.quote(who.token) + ")";
    if (!conn.execute(sql, &rs)) return conn.lastError().message;
    const std::string answer = !rs.empty() && !rs[0].rows.empty() && rs[0].rows[0][0] ? *rs[0].rows[0][0] : std::string();
    if (answer.size() < 100) return "the sign-in of " + who.user + " answered '" + answer + "'";
    return {};
}

}  // namespace gvb::bench

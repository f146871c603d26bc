// A database made before numbered migrations is brought up to date by the load that ./run and
// scripts/dbctl do, keeping every row; each migration runs once.
#include "platform/base/SqlScript.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TestDb.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace gvb::test {
namespace {

class Migraciones : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        name_ = db().name() + "_mig";
        drop();
        exec("CREATE DATABASE `" + name_ + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    }
    void TearDown() override { drop(); }
    void drop() { exec("DROP DATABASE IF EXISTS `" + name_ + "`"); }

    // scripts/dbctl load on the old database, as ./run does; returns its exit status.
    int dbctlLoad() {
        const char* state = std::getenv("GVB_STATE_DIR");
        const std::string cmd = "GVB_STATE_DIR='" + std::string(state && *state ? state : stateDir()) + "' '" +
                                sourceDir() + "/scripts/dbctl' load '" + name_ + "' >/dev/null 2>&1";
        return std::system(cmd.c_str());
    }
    // The tables as a bank's database held them before numbered migrations; leaves it the current one.
    void loadOldSchema() {
        std::ifstream f(sourceDir() + "/tests/db/legacy/schema_primera.sql");
        std::stringstream text;
        text << f.rdbuf();
        exec("USE `" + name_ + "`");
        std::string err;
        ASSERT_TRUE(db::runSqlScript(db().admin(), text.str(), &err)) << err;
    }
    std::string in(const std::string& sql) { return scalar(sql); }
    // The numbers of every migration file, joined by "," in order.
    static std::string migrationNumbers() {
        std::string l;
        for (const auto& f : db::databaseScriptFiles(sourceDir()))
            if (const unsigned n = db::migrationNumber(f)) l += (l.empty() ? "" : ",") + std::to_string(n);
        return l;
    }
    std::string name_;
};

TEST_F(Migraciones, AnOldDatabaseKeepsEveryRow) {
    ASSERT_NO_FATAL_FAILURE(loadOldSchema());
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('0001', 'CENTRAL', ''), ('R1', 'NORTE', '')");
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, grupo, age_data) "
         "VALUES ('A1', 'R1', 'UNO', '/01/', '{\"cedula\" : \"V1\"}')");
    exec("INSERT INTO usuarios_banca (codigo_ban, usuario_ban, usu_lote) VALUES ('0001', 'jefe', '7,TRA,12')");
    exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg) VALUES "
         "('TRIPLE A', 'TRA', 'SI', '001'), ('SIETE', '7', 'NO', ''), ('DOCE', '12', '1A', '')");
    exec("INSERT INTO auditoria (fecha, hora, banca, usuario, operacion) VALUES ('2026-01-02', '10:00', '0001', 'jefe', 'antes')");
    exec("USE `" + db().name() + "`");

    ASSERT_EQ(dbctlLoad(), 0);
    const std::string d = "`" + name_ + "`.";
    EXPECT_EQ(in("SELECT GROUP_CONCAT(numero ORDER BY numero) FROM " + d + "b_migraciones"), migrationNumbers());
    EXPECT_EQ(in("SELECT COUNT(*) FROM " + d + "datos_banca"), "2");
    EXPECT_EQ(in("SELECT CONCAT_WS('|', codigo_ban, nombre_age, grupo, age_data) FROM " + d + "agencias_banca"),
              "R1|UNO|/01/|{\"cedula\" : \"V1\"}");
    EXPECT_EQ(in("SELECT operacion FROM " + d + "auditoria"), "antes");
    // Short lottery ids become three characters, in the users' lists too; nothing else changes.
    EXPECT_EQ(in("SELECT GROUP_CONCAT(CONCAT(codigo_lot, '=', id, '/', signo_lot) ORDER BY codigo_lot) FROM " + d +
                 "loterias_banca2"),
              "DOCE=012/1A,SIETE=007/NO,TRIPLE A=TRA/SI");
    EXPECT_EQ(in("SELECT usu_lote FROM " + d + "usuarios_banca"), "007,TRA,012");
    // The new columns and tables are there, and the routines work on the old rows.
    EXPECT_EQ(in("SELECT COUNT(*) FROM " + d + "grupos_agencias"), "0");
    EXPECT_EQ(in("SELECT COUNT(*) FROM " + d + "seriales_age"), "0");
    EXPECT_EQ(in("SELECT " + d + "sig_lot('TRIPLE A')"), "S");

    // A second load applies nothing again and keeps the rows.
    exec("UPDATE " + d + "loterias_banca2 SET posicion = 5 WHERE id = 'TRA'");
    ASSERT_EQ(dbctlLoad(), 0);
    EXPECT_EQ(in("SELECT GROUP_CONCAT(numero ORDER BY numero) FROM " + d + "b_migraciones"), migrationNumbers());
    EXPECT_EQ(in("SELECT posicion FROM " + d + "loterias_banca2 WHERE id = 'TRA'"), "5");
}

TEST_F(Migraciones, RowsOfCodesDeletedEarlierGoAndSharedCodesStay) {
    ASSERT_NO_FATAL_FAILURE(loadOldSchema());
    // R9 was deleted before deletions took everything of a sub-bank with them.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad) VALUES ('0001', 'CENTRAL', ''), ('R1', 'NORTE', '')");
    exec("INSERT INTO usuarios_banca (codigo_ban, usuario_ban) VALUES ('0001', 'jefe'), ('R9', 'viejo')");
    exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES ('T-R9', REPEAT('a', 40), 'R9', 'A'), "
         "('T-R1', REPEAT('b', 40), 'R1', 'A'), ('T-SH', REPEAT('c', 40), 'rrrr', 'A'), ('T-PE', REPEAT('d', 40), '', 'P')");
    exec("INSERT INTO b_receptores (cod_receptor, identificador) VALUES ('R9', 'T-SH'), ('R1', 'T-SH')");
    exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2) VALUES ('R9', '2026-01-01', '2026-12-31'), "
         "('TT', '2026-01-01', '2026-12-31'), ('R1', '2026-01-01', '2026-12-31')");
    exec("USE `" + db().name() + "`");

    ASSERT_EQ(dbctlLoad(), 0);
    const std::string d = "`" + name_ + "`.";
    EXPECT_EQ(in("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM " + d + "usuarios_banca"), "0001");
    EXPECT_EQ(in("SELECT GROUP_CONCAT(token ORDER BY token) FROM " + d + "instalaciones"), "T-PE,T-R1,T-SH");
    EXPECT_EQ(in("SELECT GROUP_CONCAT(cod_receptor) FROM " + d + "b_receptores"), "R1");
    EXPECT_EQ(in("SELECT GROUP_CONCAT(cod_agencia ORDER BY cod_agencia) FROM " + d + "b_mensajes"), "R1,TT");
}

TEST_F(Migraciones, ALongLotteryIdStopsTheUpgradeWithoutLoss) {
    ASSERT_NO_FATAL_FAILURE(loadOldSchema());
    exec("INSERT INTO loterias_banca2 (codigo_lot, id) VALUES ('LARGA', 'LARGA')");
    exec("USE `" + db().name() + "`");
    EXPECT_NE(dbctlLoad(), 0);
    EXPECT_EQ(in("SELECT id FROM `" + name_ + "`.loterias_banca2"), "LARGA");
    // The migrations before the one that stopped are recorded, that one and those after it are not: a
    // later load starts again where this one stopped.
    const std::string recorded = in("SELECT IFNULL(GROUP_CONCAT(numero ORDER BY numero), '') FROM `" + name_ +
                                    "`.b_migraciones");
    const std::string all = migrationNumbers();
    EXPECT_LT(recorded.size(), all.size());
    EXPECT_EQ(all.substr(0, recorded.size()), recorded);
    EXPECT_TRUE(recorded.empty() || all[recorded.size()] == ',') << recorded;
}

}  // namespace
}  // namespace gvb::test

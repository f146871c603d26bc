// Deleting a sub-bank, an agency, a group or a collector leaves no row that names the deleted code, so
// a code created again starts empty. The check walks every text column of every table of the schema
// (information_schema.COLUMNS): a table added later is covered without changing this test. Only the
// history keeps the code on purpose; kHistory lists those tables with the reason.
#include "tests/support/NetworkFixture.h"

#include <map>
#include <set>
#include <string>

namespace gvb::test {
namespace {

// Tables whose rows keep a deleted code on purpose.
const std::map<std::string, std::string> kHistory = {
    {"auditoria", "the audit trail records who did what, the deletion included"},
    {"tickets", "sales: the tickets sold stay with the agency that sold them"},
    {"ren_tickets", "today's lines; a deletion is refused while one is valid, annulled ones stay until the close"},
    {"historico_ren_tickets", "sales history"},
    {"historico_ganancias", "sales history per agency and day"},
    {"historico_ganancias_rec", "sales history per sub-bank and day"},
    {"premios_agencia", "prizes won: paid or owed to the ticket's holder"},
    {"premios_reliquidar", "prizes of a re-settlement"},
    {"premios_calculo", "a settlement's working rows, emptied by the settlement itself"},
    {"arbol_dia", "the sub-bank tree as a closed day had it; later rebuilds of that day read it"},
    {"arbol_dia_agencias", "the agencies' owners as a closed day had them"},
    {"valores_rec_dia", "a sub-bank's values as a closed day had them"},
    {"combinaciones_age", "the record of the device combinations made"},
    {"b_listas_emitidas", "the record of the printed lists, traced by their control code"},
    {"rifa_desc", "the bank that created a raffle, part of the raffle's record"},
};

// Measures what a deletion leaves behind. naming covers codes stored in text columns, and
// keyedRows covers rows that reach a sub-bank only through another key.
class Borrados : public NetworkDb {
protected:
    // Every "table.column" where a row names the code: the column equals it, or it is a groups text
    // holding it ("/code/").
    std::set<std::string> naming(const std::string& code) {
        // Lists only base tables, so views are never queried. Only character types are read,
        // because the codes are texts.
        const Rows columns = rows(
            "SELECT c.TABLE_NAME, c.COLUMN_NAME FROM information_schema.COLUMNS c JOIN information_schema.TABLES t "
            "ON t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME WHERE c.TABLE_SCHEMA = DATABASE() "
            "AND t.TABLE_TYPE = 'BASE TABLE' AND c.DATA_TYPE IN ('char', 'varchar', 'text', 'mediumtext', 'longtext') "
            "ORDER BY 1, 2");
        // Builds one query from a subquery per column. If no column survives the filter, sql stays
        // empty.
        std::string sql;
        for (const auto& c : columns) {
            // History tables are skipped entirely, so the codes they keep on purpose never reach
            // the result.
            if (kHistory.count(c[0])) continue;
            // Table and column names are backquoted, so names with mixed case, such as codigo_Age,
            // are used as they stand.
            const std::string column = "`" + c[1] + "`";
            // Each subquery is wrapped in parentheses so it can carry its own LIMIT inside UNION
            // ALL. LIMIT 1 yields at most one row per column. The LIKE '%/GQ8/%' form finds a
            // group inside a groups text such as '/01/GQ8/'.
            sql += std::string(sql.empty() ? "" : " UNION ALL ") + "(SELECT " + q(c[0] + "." + c[1]) + " FROM `" + c[0] +
                   "` WHERE " + column + " = " + q(code) + " OR " + column + " LIKE " + q("%/" + code + "/%") +
                   " LIMIT 1)";
        }
        // A set removes duplicates and keeps "table.column" entries sorted for the comparisons.
        std::set<std::string> found;
        for (const auto& r : rows(sql)) found.insert(r[0]);
        return found;
    }
    // The argument is spliced in unquoted, so a caller can append a WHERE clause.
    std::string count(const std::string& from) { return scalar("SELECT COUNT(*) FROM " + from); }
    // The rows of the fixture's sub-banks that name no code of theirs but hang from one: the mobile users'
    // passwords and devices, the connections of their sessions, their users' failed sign-ins
    // ("u:<bank>/<user>").
    std::string keyedRows() {
        // Joins four one-digit counts. For example, "2222" means two rows of each kind, one for
        // RQ7 and one for RQ71. This reading holds only while every count stays below 10.
        return count("b_cel_usu_claves") + count("b_celulares") + count("b_sesion_conexiones WHERE conexion >= 900000") +
               count("b_ingreso_fallos WHERE clave LIKE 'u:RQ7%'");
    }
};

TEST_F(Borrados, ASubBankWithItsSubTreeGoesWithEveryRowOfItsOwn) {
    // RQ7 below R1, RQ71 below RQ7; RQ71 holds one row of everything a sub-bank owns.
    exec("INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban, encargado_ban) VALUES "
         "('RQ7', 'ARRIBA', 'R1', 'A', '100000000000'), ('RQ71', 'ABAJO', 'RQ7', 'A', '100000000000')");
    // Gives RQ71 a user, so usuarios_banca names it.
    addUser("RQ71", "cajaq", "clave-cajaq", rightsWith({1}));
    for (const char* code : {"RQ7", "RQ71"}) {
        const std::string c = q(code);
        exec("INSERT INTO b_sesiones (secreto, usuario, codigo_ban, token, creada, ultimo_uso) VALUES (SHA2(" + c +
             ", 256), 'cajaq', " + c + ", 'TOK-R1', NOW(), NOW())");
        // The connection id is 900000 plus the code's length: 900003 for RQ7 and 900004 for RQ71.
        // This puts both above keyedRows' threshold. LAST_INSERT_ID() takes the session inserted
        // just before, so these two statements must stay in this order.
        exec("INSERT INTO b_sesion_conexiones (conexion, vinculo, sesion, desde, usado) VALUES (900000 + LENGTH(" + c +
             "), SHA2(" + c + ", 256), LAST_INSERT_ID(), NOW(), NOW())");
        // Builds the key 'u:RQ71/cajaq', which keyedRows' LIKE 'u:RQ7%' matches for both codes.
        exec("INSERT INTO b_ingreso_fallos (clave, fallos, desde) VALUES (CONCAT('u:', " + c + ", '/cajaq'), 2, NOW())");
        // The mobile user carries the code in identificador. Its password and device rows below
        // hang only from the user name, so only keyedRows counts them.
        exec("INSERT INTO b_cel_usu (usuario, nombre, identificador) VALUES (CONCAT('movil', " + c + "), 'MOVIL', " + c + ")");
        exec("INSERT INTO b_cel_usu_claves (usuario, clave) VALUES (CONCAT('movil', " + c + "), 'hash')");
        exec("INSERT INTO b_celulares (usuario, propietario, numero) VALUES (CONCAT('movil', " + c + "), 'DUENO', '0414')");
        exec("INSERT INTO instalaciones (token, identidad, codigo_ban, estado) VALUES (CONCAT('TOK-', " + c +
             "), SHA1(" + c + "), " + c + ", 'A')");
        exec("INSERT INTO b_receptores (cod_receptor, nombre, identificador) VALUES (" + c + ", 'ABAJO', 'ID')");
        exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot) VALUES (" + c + ", 'TRIPLE A')");
        exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot) VALUES (" + c + ", 'TRIPLE A')");
        exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES (" + c +
             ", 'TRIPLE A', 'N123', 0, 'MR', '2026-12-14')");
        exec("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES (" + c +
             ", 'TRIPLE A', 10, 'RM', 50, '2026-12-14')");
        exec("INSERT INTO b_mensajes (cod_agencia, fecha1, fecha2, mensaje) VALUES (" + c + ", '2026-12-14', '2026-12-31', 'AVISO')");
        // Also depends on order: LAST_INSERT_ID() is the notice inserted on the line before.
        exec("INSERT INTO b_mensajes_vistos (id_mensaje, codigo_ban, visto) VALUES (LAST_INSERT_ID(), " + c + ", NOW())");
        exec("INSERT INTO mensajes (cod_banca, cod_agencia, fecha1, fecha2, mensaje) VALUES (" + c +
             ", 'TT', '2026-12-14', '2026-12-31', 'HOLA')");
        exec("INSERT INTO banco_cuenta (id_ban, cod_banca, nro_cuenta) VALUES (1, " + c + ", '0102')");
    }
    // RQ71's group with its limits and maxima, its collector with password, device and routes.
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('GQ7', 'GRUPO', 'RQ71')");
    exec("INSERT INTO grupo_tope (cod_grupo, cod_loteria, tope_tri) VALUES ('GQ7', 'TRIPLE A', 100)");
    exec("INSERT INTO maximo_grupo (codigo_Age, codigo_lot) VALUES ('GQ7', 'TRIPLE A')");
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('CQ7', 'RQ71', 'COBRA', '{\"estado\":\"A\"}')");
    exec("INSERT INTO cobrador_claves (codigo_cob, clave) VALUES ('CQ7', 'hash')");
    exec("INSERT INTO cobrador_dispositivos (codigo_cob, dispoid, alta) VALUES ('CQ7', 'TEL1', NOW())");
    exec("INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data) VALUES ('CQ7', 'RQ71', '99', '{}'), "
         "('C1', 'RQ71', '10', '{}')");
    // A closed day's snapshot: history, kept.
    exec("INSERT INTO arbol_dia (fecha, codigo_ban, codigo_pad) VALUES ('2026-12-13', 'RQ71', 'RQ7')");

    const std::set<std::string> before = naming("RQ71");
    // This is a subset check, so other columns naming RQ71 don't fail this step.
    for (const char* place : {"tapados2.cod_banca", "b_topes_dinamicos.cod_banca", "usuarios_banca.codigo_ban",
                              "b_sesiones.codigo_ban", "b_cel_usu.identificador", "instalaciones.codigo_ban",
                              "b_mensajes.cod_agencia", "mensajes.cod_banca", "banco_cuenta.cod_banca",
                              "ruta_cobrador.codigo_ban", "arbol_rec.codigo", "datos_banca.codigo_ban"})
        EXPECT_TRUE(before.count(place)) << place;
    // A group is named only in its own table, its limits and its maxima.
    EXPECT_EQ(naming("GQ7"), (std::set<std::string>{"grupo_tope.cod_grupo", "grupos_agencias.grupo",
                                                    "maximo_grupo.codigo_Age"}));
    EXPECT_EQ(naming("CQ7"), (std::set<std::string>{"cobrador_banca.codigo_cob", "cobrador_claves.codigo_cob",
                                                    "cobrador_dispositivos.codigo_cob", "ruta_cobrador.codigo_cob"}));

    signInAs("0001", "red");
    // A sub-bank with one below it is refused and keeps everything.
    EXPECT_EQ(consoleCall("CALL b_rec_eli('RQ7')"), "45000: El receptor tiene receptores por debajo y no puede ser eliminado");
    // The refused deletion leaves the same places naming RQ71, and leaves every keyed row.
    EXPECT_EQ(naming("RQ71"), before);
    EXPECT_EQ(keyedRows(), "2222");

    ASSERT_EQ(consoleCall("CALL b_rec_eli('RQ71')"), "");
    // RQ71's group and collector go with it, along with every row they own.
    for (const char* code : {"RQ71", "GQ7", "CQ7"}) EXPECT_EQ(naming(code), std::set<std::string>{}) << code;
    EXPECT_EQ(keyedRows(), "1111");   // RQ7's
    // The closed day's tree row stays, since arbol_dia is history.
    EXPECT_EQ(count("arbol_dia WHERE codigo_ban = 'RQ71'"), "1");
    // C1's route on RQ71 is removed even though C1 remains.
    EXPECT_EQ(count("ruta_cobrador WHERE codigo_cob = 'C1'"), "0");
    // With RQ71 gone, RQ7 has nothing below it, so this deletion is accepted.
    ASSERT_EQ(consoleCall("CALL b_rec_eli('RQ7')"), "");
    EXPECT_EQ(naming("RQ7"), std::set<std::string>{});
    EXPECT_EQ(keyedRows(), "0000");

    // Created again, the code starts with its own rows only.
    EXPECT_EQ(consoleScalar("SELECT b_rec_cre('RQ71', 'OTRA', '', '', 'A', 'B', '2', '100000000000', 'R1', '', '0', "
                            "'0', '0', 'A', 'red', '0001', 'TOK-0001')"),
              "1");
    // (no account day row: this fixture never opened a day, and a day's rows come with its open)
    EXPECT_EQ(naming("RQ71"), (std::set<std::string>{"arbol_rec.ancestro", "arbol_rec.codigo", "datos_banca.codigo_ban"}));
}

TEST_F(Borrados, AnAgencyGoesWithItsDevicesVendorsMessagesAndHours) {
    // The agency gets groups text '/01/' and collector C1. Neither names AQ7.
    exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, zona, cobrador_age, grupo, estado_age) VALUES "
         "('AQ7', 'R1', 'AGENCIA', 'Z1', 'C1', '/01/', 'A')");
    exec("INSERT INTO usuarios_agencia (codigo_age, usuario_age, nombre_user, estado_age) VALUES ('AQ7', 'taqq', 'T', 'A')");
    exec("INSERT INTO usuarios_agencia_claves (codigo_age, usuario_age, clave) VALUES ('AQ7', 'taqq', 'hash')");
    exec("INSERT INTO seriales_age (codigo, cod_agencia) VALUES ('SER-AGE', 'AQ7')");
    exec("INSERT INTO seriales_app (imei, cod_agencia) VALUES ('IMEI1', 'AQ7')");
    exec("INSERT INTO seriales_maq (serial, cod_agencia) VALUES ('MAQ1', 'AQ7')");
    exec("INSERT INTO age_conexiones (cod_agencia, ide, ultima) VALUES ('AQ7', 'MAQ1', NOW())");
    exec("INSERT INTO datos_vendedores (cedula, nombre, cod_agencia) VALUES ('V1', 'VENDEDOR', 'AQ7')");
    exec("INSERT INTO mensajes (cod_banca, cod_agencia, fecha1, fecha2, mensaje) VALUES "
         "('R1', 'AQ7', '2026-12-14', '2026-12-31', 'HOLA')");
    exec("INSERT INTO age_horarios (fecha, cod_agencia, usuario, codigo, tipo) VALUES (NOW(), 'AQ7', 'taqq', 'MAQ1', '1')");
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot) VALUES ('AQ7', 'TRIPLE A')");
    exec("INSERT INTO historico_ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) "
         "VALUES (9901, 'AQ7', '2026-12-01', 'TRIPLE A', '123', '', 1, 'N')");

    // agencias_pad_fis and venta_agencia name AQ7 although the test never inserted them.
    EXPECT_EQ(naming("AQ7"),
              (std::set<std::string>{"agencias_banca.codigo_age", "agencias_pad_fis.cod_agencia",
                                     "age_conexiones.cod_agencia", "age_horarios.cod_agencia",
                                     "datos_vendedores.cod_agencia", "mensajes.cod_agencia", "porcentaje_agencia.codigo_age",
                                     "seriales_age.cod_agencia", "seriales_app.cod_agencia", "seriales_maq.cod_agencia",
                                     "usuarios_agencia.codigo_age", "usuarios_agencia_claves.codigo_age",
                                     "venta_agencia.cod_agencia"}));
    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL b_age_eli('AQ7')"), "");
    EXPECT_EQ(naming("AQ7"), std::set<std::string>{});
    // A history table, so the row stays after the deletion.
    EXPECT_EQ(count("historico_ren_tickets WHERE cod_agencia = 'AQ7'"), "1");

    // Created again, it has only its own row, chain and sales lock (made with every agency): no device,
    // vendor, message or hour of the old one.
    ASSERT_EQ(consoleCall("CALL b_agre_age('R1', 'AQ7', 'NUEVA', 'DIR', '', '', 'C1', 'A', 'SI', '6', '', '', '', "
                          "'Z1', '0', '0', '0', '0110', '{}')"),
              "");
    EXPECT_EQ(naming("AQ7"), (std::set<std::string>{"agencias_banca.codigo_age", "agencias_pad_fis.cod_agencia",
                                                    "venta_agencia.cod_agencia"}));
}

TEST_F(Borrados, AGroupAndACollectorGoWithTheirLimitsPasswordsDevicesAndRoutes) {
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('GQ8', 'GRUPO', '0001')");
    // A2 now carries GQ8 inside its groups text. naming finds it through the LIKE form.
    exec("UPDATE agencias_banca SET grupo = '/01/GQ8/' WHERE codigo_age = 'A2'");
    exec("INSERT INTO grupo_tope (cod_grupo, cod_loteria, tope_tri) VALUES ('GQ8', 'TRIPLE A', 100)");
    exec("INSERT INTO maximo_grupo (codigo_Age, codigo_lot) VALUES ('GQ8', 'TRIPLE A')");
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('CQ8', '0001', 'COBRA', '{\"estado\":\"A\"}')");
    exec("INSERT INTO cobrador_claves (codigo_cob, clave) VALUES ('CQ8', 'hash')");
    exec("INSERT INTO cobrador_dispositivos (codigo_cob, dispoid, alta) VALUES ('CQ8', 'TEL1', NOW())");
    exec("INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data) VALUES ('CQ8', '0001', '99', '{}')");
    EXPECT_EQ(naming("GQ8"), (std::set<std::string>{"agencias_banca.grupo", "grupo_tope.cod_grupo",
                                                    "grupos_agencias.grupo", "maximo_grupo.codigo_Age"}));
    // The collector's four rows are counted here rather than listed.
    EXPECT_EQ(naming("CQ8").size(), 4u);

    signInAs("0001", "red");
    ASSERT_EQ(consoleCall("CALL DropGrp('GQ8', '')"), "");
    EXPECT_EQ(naming("GQ8"), std::set<std::string>{});
    // Only the GQ8 segment is removed from A2's groups text. '/01/' is left as it was.
    EXPECT_EQ(scalar("SELECT grupo FROM agencias_banca WHERE codigo_age = 'A2'"), "/01/");
    // The collector is deleted through bl_cobradores' JSON request with orden "eliminar". usu, ban
    // and tok give the signed-in caller, and the empty fields are not read for a deletion.
    ASSERT_EQ(consoleCall("CALL bl_cobradores(" +
                          q("{\"usu\":\"red\", \"ban\":\"0001\", \"tok\":\"TOK-0001\", \"orden\":\"eliminar\", "
                            "\"cobradorusu\":\"CQ8\", \"clave\":\"\", \"nombre\":\"\", \"apellido\":\"\", "
                            "\"direccion\":\"\", \"telefono\":\"\", \"estado\":\"\", \"moneda\":\"Bs\"}") +
                          ")"),
              "");
    // No column outside history still names CQ8.
    EXPECT_EQ(naming("CQ8"), std::set<std::string>{});
}

}  // namespace
}  // namespace gvb::test

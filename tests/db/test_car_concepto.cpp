// car_concepto, the one writer of charge concepts and other systems' definitions: create or modify by
// the same call (a proposed id that is another row never overwrites it), the padded delete, the fixed
// ids 1 to 7, the owner's sub-tree, the kinds and texts it refuses, and the concepts still in use.
#include "tests/support/NetworkFixture.h"

#include <array>
#include <vector>

namespace gvb::test {
namespace {

class CarConcepto : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (1, 'FIJO 1', '0001'), (2, 'FIJO 2', '0001'), "
             "(3, 'FIJO 3', '0001'), (4, 'FIJO 4', '0001'), (5, 'FIJO 5', '0001'), (6, 'FIJO 6', '0001'), "
             "(7, 'FIJO 7', '0001')");
    }
    // The 31 values of a create or modify; `set` changes places by number (1-based) before the call.
    static std::vector<std::string> row(const std::string& id, const std::string& name, const std::string& owner) {
        std::vector<std::string> v{id, name, owner, "1", "0", "2", "3", "C:\\datos\\sis.xlsx"};
        for (int i = 2; i <= 10; ++i) v.push_back(i <= 4 ? "1" : "0");
        for (int i = 1; i <= 10; ++i) v.push_back(i == 2 ? "B" : "");
        v.push_back(R"({"filtros":["Total"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})");
        return v;
    }
    static std::vector<std::string> deletion(const std::string& id) {
        std::vector<std::string> v{id, "eliminar"};
        v.resize(28);
        return v;
    }
    // The call as the console makes it, as bank/user: resul and id, or the refusal as "45000: text".
    std::string call(std::vector<std::string> v, const std::string& bank = "0001", const std::string& user = "red") {
        v.push_back(user);
        v.push_back(bank);
        v.push_back(tokenOf(bank));
        std::string sql = "CALL car_concepto(";
        for (std::size_t i = 0; i < v.size(); ++i) sql += (i ? "," : "") + q(v[i]);
        sql += ")";
        db::Connection& c = console();
        std::vector<db::ResultSet> rs;
        if (!c.execute(sql, &rs)) return c.lastError().sqlstate + ": " + c.lastError().message;
        return rs.empty() || rs[0].rows.empty() ? "" : *rs[0].rows[0][0] + " " + *rs[0].rows[0][1];
    }
    std::string stored(int id) {
        const auto r = rows("SELECT CONCAT_WS('|', nombre, cod_banca, es_sist, disponible, niveles, linea_ini, ruta_def, "
                            "c2, c4, c5, c10, lc2, IFNULL(cargo_data, 'NULL')) FROM cargos_concepto WHERE id = " + std::to_string(id));
        return r.empty() ? "(none)" : r[0][0];
    }
    std::string ids() { return scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM cargos_concepto"); }
};

TEST_F(CarConcepto, ACreateTakesTheNextIdAboveSevenWhateverIdItProposes) {
    signInAs("0001", "red");
    // Only the fixed rows: the proposed 1 is no modify (another name), and 1 stays as it was.
    EXPECT_EQ(call(row("1", "SISTEMA A", "R1")), "Cargo creado 8");
    EXPECT_EQ(stored(1), "FIJO 1|0001|0|0|0|1||0|0|0|0||NULL");
    EXPECT_EQ(stored(8),
              "SISTEMA A|R1|1|0|2|3|C:\\datos\\sis.xlsx|1|1|0|0|B|"
              R"({"filtros":["Total"],"xcol":"2","NrocolBrutas":"5","MontosCero":"false","Pos_cod_2":"1"})");
    // The list filtered to R11 proposes the id of R2's row 12: a new row, 12 untouched.
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (12, 'DE R2', 'R2')");
    EXPECT_EQ(call(row("12", "DE R11", "R11")), "Cargo creado 13");
    EXPECT_EQ(stored(12), "DE R2|R2|0|0|0|1||0|0|0|0||NULL");
    // The same name under another owner is another row too.
    EXPECT_EQ(call(row("12", "DE R2", "R1")), "Cargo creado 14");
    // A concept named "eliminar" is created: a delete sends no owner and no kind.
    EXPECT_EQ(call(row("8", "eliminar", "R1")), "Cargo creado 15");
    EXPECT_EQ(ids(), "1,2,3,4,5,6,7,8,12,13,14,15");
    EXPECT_EQ(auditCount("car_concepto id=12 DE R11 R11%Cargo creado id=13"), 1);
}

TEST_F(CarConcepto, AModifyChangesTheLayoutAndKeepsNameAndOwner) {
    signInAs("0001", "red");
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, cargo_data) VALUES (9, 'SISTEMA B', 'R11', '{}')");
    auto v = row("9", "SISTEMA B", "R11");
    v[3] = "2", v[6] = "0", v[7] = "/srv/it's here", v[11] = "2", v[16] = "1", v[18] = "C";
    v[27] = R"({"filtros":[],"xcol":"1","NrocolBrutas":"4","MontosCero":"true","Pos_cod_2":"2"})";
    EXPECT_EQ(call(v), "Cargo modificado 9");
    EXPECT_EQ(stored(9), "SISTEMA B|R11|2|0|2|0|/srv/it's here|1|1|2|1|C|"
                         R"({"filtros":[],"xcol":"1","NrocolBrutas":"4","MontosCero":"true","Pos_cod_2":"2"})");
    EXPECT_EQ(ids(), "1,2,3,4,5,6,7,9");
}

TEST_F(CarConcepto, RefusesAndChangesNothing) {
    signInAs("0001", "red");
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (9, 'SISTEMA B', 'R11')");
    // A layout of 100 kB, longer than its column holds.
    const std::string largo = "{\"filtros\":[\"" + std::string(100000, 'a') + "\"]}";
    struct Case {
        int place;   // 1-based place changed in a modify of row 9; 0: the call below as it stands
        const char* value;
        const char* refusal;
    };
    const Case cases[] = {
        {4, "4", "Captura invalida"},
        {5, "2", "Disponibilidad invalida"},
        {6, "3", "Nivel de aplicacion invalido"},
        {13, "3", "Tipo de campo invalido"},
        {17, "", "Tipo de campo invalido"},
        {7, "1.5", "La linea de inicio debe ser un numero entero"},
        {7, "-1", "La linea de inicio debe ser un numero entero"},
        {28, "{\"filtros\":[\"a\"", "Las opciones del cargo no son un JSON valido"},
        {28, "", "Las opciones del cargo no son un JSON valido"},
        {28, largo.c_str(), "Las opciones del cargo son demasiado largas"},
        {1, "x9", "El id del cargo no es un numero"},
    };
    for (const Case& c : cases) {
        auto v = row("9", "SISTEMA B", "R11");
        v[c.place - 1] = c.value;
        EXPECT_EQ(call(v), std::string("45000: ") + c.refusal) << c.place << "=" << c.value;
    }
    // A create naming an owner that is no bank (the picker's "Todos"), and a fixed row's modify.
    EXPECT_EQ(call(row("10", "NUEVO", "Todos")), "45000: El receptor no existe");
    EXPECT_EQ(call(row("3", "FIJO 3", "0001")), "45000: No puede modificar este Cargo...");
    EXPECT_EQ(call(deletion("3")), "45000: No puede Eliminar este Cargo...");
    EXPECT_EQ(call(deletion("10")), "45000: El cargo no existe");
    // A create with a name far too long, or one that hides what it says: a text, nothing stored.
    EXPECT_EQ(call(row("10", std::string(5000, 'N'), "0001")), "45000: El nombre del cargo es demasiado largo");
    EXPECT_EQ(call(row("10", "NUEVO\u202E", "0001")),
              "45000: El nombre del cargo no admite caracteres de control ni invisibles");
    EXPECT_EQ(stored(9), "SISTEMA B|R11|0|0|0|1||0|0|0|0||NULL");
    EXPECT_EQ(stored(3), "FIJO 3|0001|0|0|0|1||0|0|0|0||NULL");
    EXPECT_EQ(ids(), "1,2,3,4,5,6,7,9");
    EXPECT_EQ(auditCount("car_concepto%RECHAZADO%"), 17);
}

TEST_F(CarConcepto, ASubBankWritesOnlyInsideItsTree) {
    signInAs("R11", "redr");
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (20, 'DE LA CENTRAL', '0001'), "
         "(21, 'DE R111', 'R111')");
    EXPECT_EQ(call(row("20", "DE LA CENTRAL", "0001"), "R11", "redr"), "45000: El codigo 0001 no pertenece a su red");
    EXPECT_EQ(call(deletion("20"), "R11", "redr"), "45000: El cargo no pertenece a su red");
    EXPECT_EQ(call(row("22", "OTRO", "R2"), "R11", "redr"), "45000: El codigo R2 no pertenece a su red");
    EXPECT_EQ(stored(20), "DE LA CENTRAL|0001|0|0|0|1||0|0|0|0||NULL");
    // Its own sub-tree: a row of R111 is changed and deleted, and a new one is its own.
    EXPECT_EQ(call(row("21", "DE R111", "R111"), "R11", "redr"), "Cargo modificado 21");
    EXPECT_EQ(call(deletion("21"), "R11", "redr"), "Cargo eliminado 21");
    EXPECT_EQ(call(row("1", "PROPIO", "R11"), "R11", "redr"), "Cargo creado 21");
    EXPECT_EQ(ids(), "1,2,3,4,5,6,7,20,21");
    // The caller in places 29 to 31 must be this connection's own.
    EXPECT_EQ(call(deletion("21"), "0001", "red"), "45000: La sesion de esta conexion no es la de ese usuario");
}

TEST_F(CarConcepto, AConceptStillNamedByAChargeOrAnOtherSystemsRowIsNotDeleted) {
    signInAs("0001", "red");
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca) VALUES (8, 'EN AGENCIAS', '0001'), "
         "(9, 'EN RECEPTORES', '0001'), (10, 'LIBRE', '0001')");
    exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES "
         "('A1', '2026-12-14', '2026-12-14 09:00', '0001', 8, 10)");
    exec("INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES "
         "('R1', '2026-12-14', '2026-12-14 09:00', '0001', 9, 10)");
    // Another system closed on a day, and a line of another system kept for review.
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist) VALUES (11, 'CERRADO', '0001', 1), "
         "(12, 'REVISION', '0001', 2)");
    exec("INSERT INTO cierres_sistemas (ide_sistema, fecha, banca, fecha_eje) VALUES (11, '2026-12-13', '0001', NOW())");
    exec("INSERT INTO sistemas_sin_codigo (id_sistema, fecha, cod_2, banca, motivo, fecha_car) VALUES "
         "(12, '2026-12-13', 'X1', '0001', 'sin codigo', NOW())");
    for (const char* id : {"8", "9", "11", "12"})
        EXPECT_EQ(call(deletion(id)), "45000: No se puede eliminar: el cargo esta en uso") << id;
    EXPECT_EQ(call(deletion("10")), "Cargo eliminado 10");
    EXPECT_EQ(ids(), "1,2,3,4,5,6,7,8,9,11,12");
    EXPECT_EQ(auditCount("car_concepto id=10 eliminar%Cargo eliminado id=10"), 1);
}

TEST_F(CarConcepto, AConceptInUseKeepsItsKind) {
    signInAs("0001", "red");
    // A charge concept that a manual charge names, a system closed on a day, and one named by nothing.
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist) VALUES (8, 'MANUAL', '0001', 0), "
         "(9, 'SISTEMA', '0001', 1), (10, 'LIBRE', '0001', 0)");
    exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, tipo_car, monto) VALUES "
         "('A1', '2026-12-13', '2026-12-13 09:00', '0001', 8, 12.50)");
    exec("INSERT INTO cierres_sistemas (ide_sistema, fecha, banca, fecha_eje) VALUES (9, '2026-12-13', '0001', NOW())");
    auto kind = [](const std::string& id, const std::string& name, const std::string& sist) {
        auto v = row(id, name, "0001");
        v[3] = sist;
        return v;
    };
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, es_sist, linea_ini) ORDER BY id) FROM cargos_concepto");
    for (const auto& [id, name, sist] : std::vector<std::array<std::string, 3>>{
             {"8", "MANUAL", "1"}, {"8", "MANUAL", "3"}, {"9", "SISTEMA", "0"}, {"9", "SISTEMA", "2"}})
        EXPECT_EQ(call(kind(id, name, sist)), "45000: No se puede cambiar la captura: el cargo esta en uso") << id << sist;
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, es_sist, linea_ini) ORDER BY id) FROM cargos_concepto"), before);
    EXPECT_EQ(scalar("SELECT monto FROM cargos_varios WHERE tipo_car = 8"), "12.50");
    // The rest of a concept in use may change while its kind stays; a concept named by nothing changes its kind.
    EXPECT_EQ(call(kind("8", "MANUAL", "0")), "Cargo modificado 8");
    EXPECT_EQ(call(kind("9", "SISTEMA", "1")), "Cargo modificado 9");
    EXPECT_EQ(call(kind("10", "LIBRE", "2")), "Cargo modificado 10");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, es_sist, linea_ini) ORDER BY id) FROM cargos_concepto WHERE id > 7"),
              "8|0|3,9|1|3,10|2|3");
}

}  // namespace
}  // namespace gvb::test

#include "tests/support/SistemasFixture.h"

namespace gvb::test {

void SistemasDb::SetUp() {
    AccountsDb::SetUp();
    if (HasFatalFailure()) return;
    exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
         "(20, 'SISTEMA R1', 'R1', 2, 0, 0)");
    signInAs("0001", "red");
    for (const auto& p : {params("16", "A1", "X-A1", "A"), params("16", "A11", "X-A11", "A"),
                          params("16", "A111", "X-A111", "A"), params("16", "A1111", "X-A1111", "A"),
                          params("16", "A2", "X-A2", "A", "10", "0"),
                          params("20", "A11", "Y-A11", "A", "0", "25", "C2", "C4", "C3")})
        ASSERT_EQ(porSistemas("age", p), "1") << p[1];
    ASSERT_EQ(porSistemas("rec", params("16", "R111", "X-R111", "A", "10", "50")), "1");
    ASSERT_EQ(porSistemas("rec", params("16", "R1", "X-R1", "A", "10", "40")), "1");
    for (const auto& [cod2, c2, c3] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"X-A1", "1000", "300"}, {"X-A11", "500", "100"}, {"X-A111", "200", "50"}, {"X-A1111", "100", "0"},
             {"X-R111", "800", "200"}, {"X-A2", "400", "500"}})
        ASSERT_EQ(importa("16", kSistemasDia, cod2, {c2, c3}), "") << cod2;
}

void SistemasCerradosDb::SetUp() {
    SistemasDb::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(importa("20", "2026-12-11", "Y-A11", {"640", "90", "32"}), "");
    ASSERT_EQ(fin("2026-12-11", "20", "A"), "1");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
}

std::vector<std::string> SistemasDb::params(const std::string& sis, const std::string& code, const std::string& cod2,
                                            const std::string& mode, const std::string& por, const std::string& gan,
                                            const std::string& cventas, const std::string& ccomision,
                                            const std::string& cpremios, const std::string& dia, const std::string& que,
                                            const std::string& cqueda, const std::string& cutilidad) {
    return {sis, code, cod2, cventas, por, ccomision, cpremios, dia, que, gan, cqueda, mode, cutilidad,
            "red", "0001", tokenOf("0001")};
}

std::string SistemasDb::porSistemas(const std::string& kind, const std::vector<std::string>& sixteen) {
    std::string sql = "SELECT por_sistemas_" + kind + "(";
    for (std::size_t i = 0; i < sixteen.size(); ++i) sql += (i ? "," : "") + q(sixteen[i]);
    return consoleScalar(sql + ")");
}

std::string SistemasDb::copia(const std::string& kind, const std::vector<std::string>& eight) {
    std::string sql = "SELECT por_sistemas_" + kind + "_copia(";
    for (std::size_t i = 0; i < eight.size(); ++i) sql += (i ? "," : "") + q(eight[i]);
    return consoleScalar(sql + ")");
}

std::string SistemasDb::importa(const std::string& sis, const std::string& day, const std::string& cod2,
                                const std::vector<std::string>& values, const std::string& user,
                                const std::string& bank) {
    std::string sql = "CALL his_sistemas_pro(" + q(sis) + "," + q(day) + "," + q(cod2);
    for (std::size_t i = 0; i < 9; ++i) sql += "," + q(i < values.size() ? values[i] : "");
    return consoleCall(sql + "," + q(user) + "," + q(bank) + "," + q(tokenOf(bank)) + ")");
}

std::string SistemasDb::fin(const std::string& day, const std::string& sis, const std::string& mode,
                            const std::string& user, const std::string& bank, const std::string& token) {
    return consoleScalar("SELECT his_sistemas_fin(" + q(day) + "," + q(sis) + ",'resumen'," + q(mode) + "," + q(user) +
                         "," + q(bank) + "," + q(token.empty() ? tokenOf(bank) : token) + ")");
}

void SistemasDb::a2AtTheBottomOfItsRange() {
    exec(
        "INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) "
        "SELECT 'A2', " +
        q(kSistemasDia) +
        ", NOW(), '0001', 'red', 0, -999999999999.99 - MIN(saldo), 'x' "
        "FROM historico_pendiente WHERE cod_agencia = 'A2' AND fecha >= " +
        q(kSistemasDia));
    exec("CALL acc_recalc('A2', " + q(kSistemasDia) + ")");
}

}  // namespace gvb::test

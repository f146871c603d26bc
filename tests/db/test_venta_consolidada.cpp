// The consolidated sales of every system on the server: bl_venta_global_consolidada's kinds on the
// closed days of the reports' fixture with two other systems imported and closed, the figures of one
// sub-bank agreeing across the kinds, and the requests it refuses.
#include "platform/base/NumberMask.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/SistemasFixture.h"

#include <QString>
#include <QStringList>

namespace gvb::test {
namespace {

// Result columns, in order.
enum Col { kCodigo, kNombre, kSistema, kMeses, kDia, kBrutas, kComision, kPremios, kUtilidad, kGbanca, kGrec, kTipo };

class VentaConsolidada : public SistemasCerradosDb {
protected:
    // The request as the console writes it; "sistema", "ano" and "mes" carry cual, ano and mes.
    static std::string request(const std::string& rec, const std::string& f1, const std::string& f2, int nivrep,
                               const std::string& tiprep, int cual = 0, int ano = 0, int mes = 0,
                               const std::string& usu = "red", const std::string& ban = "0001",
                               const std::string& tok = "TOK-0001") {
        std::string doc = "{\"rec\" : \"" + rec + "\", \"f1\" : " + f1 + ",  \"f2\" : " + f2 +
                          ", \"nivrep\" : " + std::to_string(nivrep) + ", \"tiprep\" :\"" + tiprep + "\"";
        if (tiprep != "codigo")
            doc += ",  \"cual\":" + std::to_string(cual) + ", \"ano\":" + std::to_string(ano) +
                   ", \"mes\":" + std::to_string(mes);
        return doc + ", \"ban\" :\"" + ban + "\", \"usu\" :\"" + usu + "\", \"tok\" :\"" + tok + "\" }";
    }
    Rows call(const std::string& doc) { return consoleRows("CALL bl_venta_global_consolidada(" + q(doc) + ")"); }
    std::string refusal(const std::string& doc) {
        return consoleCall("CALL bl_venta_global_consolidada(" + q(doc) + ")");
    }
    static Decimal num(const std::string& s) { return *Decimal::parse(s); }
    // The six amounts of a set of rows, summed.
    static std::vector<Decimal> sums(const Rows& rs) {
        std::vector<Decimal> out(6);
        for (const auto& r : rs)
            for (int i = 0; i < 6; ++i) out[i] = out[i] + num(r[kBrutas + i]);
        return out;
    }
    static void grecIsUtilidadLessGbanca(const Rows& rs, const std::string& what) {
        for (const auto& r : rs)
            EXPECT_EQ(num(r[kGrec]), num(r[kUtilidad]) - num(r[kGbanca])) << what << " " << r[kCodigo] << r[kSistema];
    }
};

TEST_F(VentaConsolidada, EachKindAsAGoldenResultSet) {
    struct Case {
        const char* name;
        std::string doc;
        const char* bank;   // who asks: "0001" red, "R11" redr
    };
    const std::string red = "red", redr = "redr";
    const Case cases[] = {
        {"codigo 1 Todos", request("Todos", "20261201", "20261231", 1, "codigo"), "0001"},
        {"codigo 1 R1", request("R1", "20261210", "20261212", 1, "codigo"), "0001"},
        {"codigo 2 R1", request("R1", "20261210", "20261212", 2, "codigo"), "0001"},
        {"codigo 2 R11", request("R11", "20261201", "20261231", 2, "codigo"), "0001"},
        {"codigo 1 Todos at R11", request("Todos", "20261201", "20261231", 1, "codigo", 0, 0, 0, redr, "R11", "TOK-SHARED"),
         "R11"},
        {"codigo 2 R111 at R11", request("R111", "20261201", "20261231", 2, "codigo", 0, 0, 0, redr, "R11", "TOK-SHARED"),
         "R11"},
        {"sistema R1", request("R1", "20261201", "20261231", 1, "sistema", 0, 2026, 12), "0001"},
        {"sistema A11", request("A11", "20261201", "20261231", 1, "sistema", 1, 2026, 12), "0001"},
        {"ano R11", request("R11", "20260101", "20260101", 1, "ano", 0, 2026, 1), "0001"},
        {"mes A1", request("A1", "20260101", "20260101", 1, "mes", 1, 2026, 12), "0001"},
    };
    GoldenFile golden("db", "venta_consolidada");
    for (const Case& c : cases) {
        signInAs(c.bank, c.bank == std::string("R11") ? redr : red);
        const Rows rs = call(c.doc);
        EXPECT_FALSE(rs.empty()) << c.name;
        grecIsUtilidadLessGbanca(rs, c.name);
        for (const auto& r : rs) {
            QStringList cells;
            for (const auto& v : r) cells << QString::fromStdString(v);
            golden.line(QString::fromLatin1(c.name) + " | " + cells.join(" | "));
        }
    }
    EXPECT_TRUE(golden.matches());
}

// One sub-bank over December: its code row, its systems, its month and its days agree to the cent, and
// the home system's bank gain is the day rows' util_dia.
TEST_F(VentaConsolidada, TheKindsAgreeForOneSubBankAndMonth) {
    signInAs("0001", "red");
    for (const auto& [code, cual] : std::vector<std::pair<std::string, int>>{{"R1", 0}, {"R11", 0}, {"A11", 1}}) {
        const Rows codigo = call(request(code, "20261201", "20261231", 1, "codigo"));
        ASSERT_EQ(codigo.size(), 1u) << code;
        EXPECT_EQ(codigo[0][kTipo], cual ? "1" : "0");
        const Rows sistema = call(request(code, "20261201", "20261231", 1, "sistema", cual, 2026, 12));
        ASSERT_EQ(sistema.size(), 3u) << code;   // Sabrelo, 16 and 20
        const Rows ano = call(request(code, "20260101", "20260101", 1, "ano", cual, 2026, 1));
        ASSERT_EQ(ano.size(), 1u) << code;
        EXPECT_EQ(ano[0][kMeses], "12");
        const Rows mes = call(request(code, "20260101", "20260101", 1, "mes", cual, 2026, 12));
        const auto expected = sums(codigo);
        EXPECT_EQ(sums(sistema), expected) << code;
        EXPECT_EQ(sums(ano), expected) << code;
        EXPECT_EQ(sums(mes), expected) << code;

        EXPECT_EQ(sistema[0][kSistema], "Sabrelo");
        const std::string table = cual ? "historico_pendiente" : "historico_pendiente_rec";
        EXPECT_EQ(sistema[0][kGbanca],
                  scalar("SELECT SUM(util_dia) FROM " + table + " WHERE cod_agencia = " + q(code) +
                         " AND fecha BETWEEN '2026-12-01' AND '2026-12-31'"));
        EXPECT_EQ(sistema[0][kBrutas], scalar("SELECT SUM(vb) FROM " + table + " WHERE cod_agencia = " + q(code) +
                                              " AND fecha BETWEEN '2026-12-01' AND '2026-12-31'"));
    }
    // R1's row is its own day rows (its own rates); the level below it sells what it sells.
    const Rows todos = call(request("Todos", "20261201", "20261231", 1, "codigo"));
    Rows r1;
    for (const auto& r : todos)
        if (r[kCodigo] == "R1") r1.push_back(r);
    ASSERT_EQ(r1.size(), 1u);
    EXPECT_EQ(sums(call(request("R1", "20261201", "20261231", 2, "codigo")))[0], sums(r1)[0]);
    // A month without rows answers no row; a year without rows too.
    EXPECT_EQ(call(request("R1", "20260101", "20260101", 1, "mes", 0, 2026, 11)), Rows{});
    EXPECT_EQ(call(request("R1", "20250101", "20250101", 1, "ano", 0, 2025, 1)), Rows{});
}

TEST_F(VentaConsolidada, RefusesOtherCallersAndCodesOutsideTheTree) {
    const std::string good = request("R1", "20261201", "20261231", 1, "codigo");
    signInAs("R11", "redr");
    struct Case {
        std::string doc;
        const char* message;
    };
    const Case cases[] = {
        {request("R1", "20261201", "20261231", 1, "codigo", 0, 0, 0, "redr", "R11", "TOK-SHARED"),
         "El codigo R1 no pertenece a su red"},
        {request("R2", "20261201", "20261231", 2, "codigo", 0, 0, 0, "redr", "R11", "TOK-SHARED"),
         "El codigo R2 no pertenece a su red"},
        {request("A1", "20261201", "20261231", 1, "sistema", 1, 2026, 12, "redr", "R11", "TOK-SHARED"),
         "El codigo R1 no pertenece a su red"},
        {request("R111", "20261201", "20261231", 1, "codigo", 0, 0, 0, "redr", "R11", "TOK-R1"),
         "Equipo no autorizado para esta banca"},
        {request("R111", "20261201", "20261231", 1, "codigo", 0, 0, 0, "red", "0001", "TOK-0001"),
         "La sesion de esta conexion no es la de ese usuario"},
        {request("R111", "\"01/12/2026\"", "20261231", 1, "codigo", 0, 0, 0, "redr", "R11", "TOK-SHARED"),
         "Las fechas de la consulta no son validas"},
        {request("R111", "20261201", "20261231", 1, "semana", 0, 0, 0, "redr", "R11", "TOK-SHARED"),
         "Tipo de reporte no reconocido"},
        {"{\"rec\" : \"R111\", \"usu\" :\"redr\"", "El documento de la consulta no es valido"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.doc), std::string("45000: ") + c.message) << c.doc;
    EXPECT_GE(auditCount("bl_venta_global_consolidada%RECHAZADO%"), 7);

    // A user without right 92 is stopped by the session check.
    signInAs("0001", "oper");
    EXPECT_NE(refusal(request("R1", "20261201", "20261231", 1, "codigo", 0, 0, 0, "oper")), "");
    signInAs("0001", "red");
    EXPECT_EQ(refusal(good), "");
}

// A user name holding a quote and a backslash travels escaped and is checked as it stands.
TEST_F(VentaConsolidada, AnEscapedUserNameIsReadAsTyped) {
    addUser("0001", "o\"k\\", "clave-ok", allRights(false));
    signInAs("0001", "o\"k\\");
    const Rows rs = call(request("R1", "20261201", "20261231", 1, "codigo", 0, 0, 0, "o\\\"k\\\\"));
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0][kCodigo], "R1");
}

}  // namespace
}  // namespace gvb::test

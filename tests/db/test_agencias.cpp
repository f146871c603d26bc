// The agency editor's writers b_agre_age and b_age_mod through the console's calls (the nineteen
// places, the checks and their refusals, the scope of a sub-bank console, the parent chain kept in
// agencias_pad_fis), and the address catalogue's procedures.
#include "tests/support/NetworkFixture.h"

#include <functional>
#include <vector>

using namespace gvb::test;

namespace {

// The nineteen places in the order of b_agre_age (annul ninth, '' sixth and thirteenth).
struct NewAgency {
    // These defaults make a creation that succeeds, so each refusal case below changes a single
    // place from them; `data` is a JSON object that the create must store unchanged, and `annul`
    // "SI" is stored as 'S'.
    std::string owner = "R1", code = "N1", name = "LA NUEVA", address = "Calle 1\nLocal 2", phone = "0212-555",
                collector = "C1", state = "A", annul = "SI", permuta = "6", footer = "GRACIAS", groups = "/01/",
                zone = "Z1", debt = "999999", sale = "99999999", days = "999", config = "0114",
                data = R"({"estado" : "1", "municipio" : 11,  "parroquia" : 111, "ciudad" : "101", "cedula" : "V-1", "fecha_entrada" : "14/12/2026", "fecha_salida" : "", "anulados" : "30", "otros" : "0", "por_polla" : "", "pidecliente" : "0" })";
};

// All calls go through `signedIn`, which signs the console in once per bank and not before every
// call.
class Agencies : public NetworkDb {
protected:
    // The answer is the console call's text: "" when the agency is written, "45000: " and the
    // message when refused; the two '' places are passed empty in every create.
    std::string create(const NewAgency& a, const std::string& bank = "0001") {
        signedIn(bank);
        return consoleCall("CALL b_agre_age(" + q(a.owner) + "," + q(a.code) + "," + q(a.name) + "," + q(a.address) + "," +
                           q(a.phone) + ",''," + q(a.collector) + "," + q(a.state) + "," + q(a.annul) + "," +
                           q(a.permuta) + "," + q(a.footer) + "," + q(a.groups) + ",''," + q(a.zone) + "," +
                           q(a.debt) + "," + q(a.sale) + "," + q(a.days) + "," + q(a.config) + "," + q(a.data) + ")");
    }
    // The same values in the order of b_age_mod (annul thirteenth, '' sixth and twelfth).
    std::string modify(const NewAgency& a, const std::string& bank = "0001") {
        // Passes the same fields as `create`, but `annul` goes in a different place, so a
        // `NewAgency` edited after a create can be sent straight to a modify.
        signedIn(bank);
        return consoleCall("CALL b_age_mod(" + q(a.owner) + "," + q(a.code) + "," + q(a.name) + "," + q(a.address) + "," +
                           q(a.phone) + ",''," + q(a.collector) + "," + q(a.state) + "," + q(a.permuta) + "," +
                           q(a.footer) + "," + q(a.groups) + ",''," + q(a.annul) + "," + q(a.zone) + "," + q(a.debt) +
                           "," + q(a.sale) + "," + q(a.days) + "," + q(a.config) + "," + q(a.data) + ")");
    }
    // The head bank "0001" signs in as "red" and any other bank as "redr"; `current_` records only
    // the bank last signed in here, so a direct `signInAs` elsewhere would leave it stale.
    void signedIn(const std::string& bank) {
        if (current_ == bank) return;
        signInAs(bank, bank == "0001" ? "red" : "redr");
        current_ = bank;
    }
    // Sixteen columns joined by '|', or "" when the code has no row, which the refusal cases use
    // to show nothing was created; CONCAT_WS drops NULL columns entirely, so a NULL would shift
    // the later fields rather than leave an empty slot.
    std::string row(const std::string& code) {
        auto r = rows("SELECT CONCAT_WS('|', codigo_age, codigo_ban, nombre_age, direccion_age, telefono_age, estado_age, "
                      "grupo, zona, cobrador_age, eliminar_age, num_permuta, mensaje, max_deuda, max_ven_dia, dia_con, "
                      "config) FROM agencias_banca WHERE codigo_age = " + q(code));
        return r.empty() ? "" : r[0][0];
    }
    // Starts empty, so the first `signedIn` of each test always signs in.
    std::string current_;
};

TEST_F(Agencies, CreateStoresEveryPlaceAndTheParentChain) {
    NewAgency a;
    // Stored and read back as "N1", as the row check on the next lines shows.
    a.code = "N 1";   // blanks are removed
    ASSERT_EQ(create(a), "");
    // `annul` "SI" becomes 'S', and the debt and daily sale come back with two decimals.
    EXPECT_EQ(row("N1"), "N1|R1|LA NUEVA|Calle 1\nLocal 2|0212-555|A|/01/|Z1|C1|S|6|GRACIAS|999999.00|99999999.00|999|0114");
    EXPECT_EQ(scalar("SELECT age_data FROM agencias_banca WHERE codigo_age = 'N1'"), a.data);   // kept byte for byte
    // The chain of the owner R1 below the head bank.
    EXPECT_EQ(scalar("SELECT CONCAT_WS(',', p.niv1 = (SELECT id_rec FROM datos_banca WHERE codigo_ban = '0001'), "
                     "p.niv2 = (SELECT id_rec FROM datos_banca WHERE codigo_ban = 'R1'), p.niv3 IS NULL) "
                     "FROM agencias_pad_fis p WHERE cod_agencia = 'N1'"),
              "1,1,1");
    // The audit text names the code as stored and the owner as passed; the trailing % covers the
    // rest of the audit row.
    EXPECT_EQ(auditCount("b_agre_age N1 receptor=R1 %"), 1);

    // Modify: the owner moves (the chain follows), the annul permission from its own place.
    a.code = "n1";
    // Lower-case codes are matched: "n1" finds N1, and "r11" is stored as R11 while the audit
    // keeps "r11".
    a.owner = "r11";
    // "NO" is stored as 'N' in eliminar_age.
    a.annul = "NO";
    a.state = "S";
    a.permuta = "4";
    // An empty group list is accepted on a modify and stored empty.
    a.groups = "";
    a.config = "1000";
    ASSERT_EQ(modify(a), "");
    EXPECT_EQ(row("N1"), "N1|R11|LA NUEVA|Calle 1\nLocal 2|0212-555|S||Z1|C1|N|4|GRACIAS|999999.00|99999999.00|999|1000");
    // With R11 as the owner the chain gains a third level holding R11's id_rec.
    EXPECT_EQ(scalar("SELECT niv3 = (SELECT id_rec FROM datos_banca WHERE codigo_ban = 'R11') FROM agencias_pad_fis "
                     "WHERE cod_agencia = 'N1'"),
              "1");
    EXPECT_EQ(auditCount("b_age_mod N1 receptor=r11 %"), 1);
    // The maximum permutation goes from 3 to 6 on a change too.
    a.permuta = "7";
    // The refused modify leaves the agency as it was, so the next modify starts from the same row.
    EXPECT_EQ(modify(a), "45000: Nro. Maximo para la permuta debe estar entre 3 y 6");
    a.permuta = "3";
    // 3 is the lowest value accepted.
    ASSERT_EQ(modify(a), "");
    EXPECT_EQ(scalar("SELECT num_permuta FROM agencias_banca WHERE codigo_age = 'N1'"), "3");
}

// Every refusal must come back as text, create nothing and add exactly one "RECHAZADO" audit row.
TEST_F(Agencies, RefusalsChangeNothingAndAreAudited) {
    struct Case {
        const char* what;
        std::function<void(NewAgency&)> change;
        const char* message;
    };
    // "a1 " hits the existing A1 once trimmed and compared as a code; the NUL phone is built with
    // an explicit length of 5 so the NUL byte is really sent; R12 is an owner that exists but may
    // not hold agencies.
    const std::vector<Case> cases{
        {"existing code", [](NewAgency& a) { a.code = "a1 "; }, "Codigo de agencia Ya Existe..."},
        {"no code", [](NewAgency& a) { a.code = " "; }, "Debe introducir un Codigo para la Agencia.."},
        {"code with a sign", [](NewAgency& a) { a.code = "N-1"; }, "El codigo de la agencia solo admite letras y numeros (hasta 10)"},
        {"unknown owner", [](NewAgency& a) { a.owner = "R9"; }, "Por favor indique el Receptor de la Agencia"},
        {"owner without agencies", [](NewAgency& a) { a.owner = "R12"; }, "El receptor R12 no puede tener agencias directas"},
        {"state", [](NewAgency& a) { a.state = "X"; }, "Por favor indique el estado de la Agencia"},
        {"annul", [](NewAgency& a) { a.annul = "S"; }, "El permiso de anular debe ser SI o NO"},
        {"permutation", [](NewAgency& a) { a.permuta = ""; }, "Por favor introduzca numeros"},
        {"permutation of 2", [](NewAgency& a) { a.permuta = "2"; }, "Nro. Maximo para la permuta debe estar entre 3 y 6"},
        {"permutation of 7", [](NewAgency& a) { a.permuta = "7"; }, "Nro. Maximo para la permuta debe estar entre 3 y 6"},
        {"debt", [](NewAgency& a) { a.debt = "1,5"; }, "Por favor introduzca numeros"},
        {"negative debt", [](NewAgency& a) { a.debt = "-5"; }, "La deuda maxima no puede ser negativa"},
        {"name of two lines", [](NewAgency& a) { a.name = "LA NUEVA\r\nOTRA"; }, "Nombre o telefono con caracteres de control"},
        {"phone with NUL", [](NewAgency& a) { a.phone = std::string("0212\0", 5); }, "Nombre o telefono con caracteres de control"},
        {"groups", [](NewAgency& a) { a.groups = "01/"; }, "Grupos de la agencia invalidos"},
        {"zone", [](NewAgency& a) { a.zone = "Z9"; }, "La zona no existe"},
        {"collector", [](NewAgency& a) { a.collector = ""; }, "Por favor indique el Cobrador de la Agencia"},
        {"config of three", [](NewAgency& a) { a.config = "011"; }, "La configuracion de la agencia debe tener cuatro caracteres"},
        {"config of five", [](NewAgency& a) { a.config = "01145"; }, "La configuracion de la agencia debe tener cuatro caracteres"},
        {"document", [](NewAgency& a) { a.data = R"({"cedula" : "V"1"})"; }, "Los datos adicionales de la agencia no son un documento valido"},
        {"document not an object", [](NewAgency& a) { a.data = "[1]"; }, "Los datos adicionales de la agencia no son un documento valido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh default agency each time, so only the one place the case changes differs.
        NewAgency a;
        c.change(a);
        // Counted before the call, so each case checks that its own refusal added exactly one
        // audit row.
        const int refused = auditCount("b_agre_age % | RECHAZADO: %");
        EXPECT_EQ(create(a), std::string("45000: ") + c.message);
        EXPECT_EQ(row("N1"), "");
        EXPECT_EQ(auditCount("b_agre_age % | RECHAZADO: %"), refused + 1);
    }
    // No parent-chain row is left behind by any refused create.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM agencias_pad_fis WHERE cod_agencia = 'N1'"), "0");
    // A modify of an agency that does not exist.
    EXPECT_EQ(modify(NewAgency{}), "45000: La agencia no existe");
    // A negative maximum debt, which the state-and-debt writer refuses too, is refused by the editor's
    // modify and the agency keeps its own.
    NewAgency a;
    // Creates N1 for real so the refused modify below acts on an existing agency.
    ASSERT_EQ(create(a), "");
    const std::string stored = row("N1");
    // The smallest negative amount at two decimals.
    a.debt = "-0.01";
    EXPECT_EQ(modify(a), "45000: La deuda maxima no puede ser negativa");
    EXPECT_EQ(row("N1"), stored);
}

TEST_F(Agencies, ASubBankConsoleWritesInsideItsSubTreeOnly) {
    NewAgency a;
    // C11 is a collector of R11's network, unlike C1 below.
    a.collector = "C11";
    a.owner = "R111";
    // R111 lies inside R11's sub-tree, so a sub-bank console may create agencies for it.
    EXPECT_EQ(create(a, "R11"), "");
    EXPECT_EQ(row("N1").substr(0, 8), "N1|R111|");
    a.code = "N2";
    a.owner = "R11";   // its own code
    EXPECT_EQ(create(a, "R11"), "");
    a.code = "N3";
    a.owner = "R2";
    EXPECT_EQ(create(a, "R11"), "45000: El receptor R2 no pertenece a su red");
    a.owner = "R111";
    a.collector = "C1";   // the head bank's collector
    EXPECT_EQ(create(a, "R11"), "45000: El cobrador C1 no pertenece a su red");
    // An agency of another branch cannot be changed from here.
    a.code = "A2";
    // The collector is set back to one R11 may use, so the refusal comes from the agency being
    // outside R11's network alone.
    a.collector = "C11";
    EXPECT_EQ(modify(a, "R11"), "45000: La agencia A2 no pertenece a su red");
    // The refused modify left A2 with its own owner.
    EXPECT_EQ(scalar("SELECT codigo_ban FROM agencias_banca WHERE codigo_age = 'A2'"), "R2");
}

TEST_F(Agencies, TheAddressCatalogueLevelByLevel) {
    signedIn("0001");
    // Joins each row's first two columns as "code-name", comma separated, giving "" when the call
    // returns no rows.
    auto list = [&](const std::string& call) {
        std::string out;
        for (const auto& r : consoleRows("CALL " + call)) out += (out.empty() ? "" : ",") + r[0] + "-" + r[1];
        return out;
    };
    EXPECT_EQ(list("b_direccion_e()"), "1-Costa Azul,2-Valle Alto,3-Sierra Verde");
    EXPECT_EQ(list("b_direccion_m('1')"), "11-Puerto Claro,12-Las Palmas");
    EXPECT_EQ(list("b_direccion_p('11')"), "111-Muelle Viejo,112-El Faro");
    EXPECT_EQ(list("b_direccion_c('2')"), "201-Villa Lorenzo");
    // An empty or unknown parent code yields no rows, not a refusal.
    EXPECT_EQ(list("b_direccion_m('')"), "");
    EXPECT_EQ(list("b_direccion_p('x')"), "");
    // Only the row counts of these three procedures are checked.
    EXPECT_EQ(consoleRows("CALL b_marco_prueba()").size(), 5u);
    EXPECT_EQ(consoleRows("CALL b_marco_prueba2()").size(), 7u);
    EXPECT_EQ(consoleRows("CALL b_marco_prueba3()").size(), 4u);
}

}  // namespace

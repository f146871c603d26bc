// The collectors' and the routes' writers on the server: who may call them (identity, the fixed
// "Token" of the pop-up orders checked against the session, the caller's sub-tree), the refusals of
// each order that change nothing, and the routes' weeks and templates.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

// Helpers that turn a test's values into calls the console makes: collector orders go to
// bl_cobradores as one JSON text, and route orders go to bl_ruta_cobrador as a JSON_OBJECT built
// on the server. Each helper returns the console's answer, which is empty when the order passes
// and "45000: " plus the message when it is refused.
class Cobradores : public NetworkDb {
protected:
    // A collector order as the console writes it (plain values only).
    static std::string order(const std::string& orden, const std::string& code, const std::string& extra = "",
                             const std::string& ban = "0001", const std::string& usu = "red",
                             const std::string& tok = "TOK-0001") {
        // The JSON is put together by concatenation with no escaping, so a value holding a quote
        // would break the document. The extra text goes in unchanged just before the closing
        // brace, so it must begin with a comma.
        return "{\"usu\":\"" + usu + "\", \"ban\":\"" + ban + "\", \"tok\":\"" + tok + "\", \"orden\":\"" + orden +
               "\", \"cobradorusu\":\"" + code + "\"" + extra + "}";
    }
    static std::string fields(const std::string& clave, const std::string& nombre, const std::string& estado) {
        // Starts with ", " so the result can be passed straight to order() as its extra text.
        // apellido, direccion and telefono are always empty and moneda is always Bs.
        return ", \"clave\":\"" + clave + "\", \"nombre\":\"" + nombre + "\", \"apellido\":\"\", \"direccion\":\"\", "
               "\"telefono\":\"\", \"estado\":\"" + estado + "\", \"moneda\":\"Bs\"";
    }
    std::string cobrador(const std::string& doc) { return consoleCall("CALL bl_cobradores(" + q(doc) + ")"); }
    std::string ruta(const std::string& pairs, const std::string& ban = "0001", const std::string& usu = "red",
                     const std::string& tok = "TOK-0001") {
        // The pairs are already SQL literals written by the caller, such as "'orden','agrega'".
        // The session's usu, ban and tok pairs are added after them.
        return consoleCall("CALL bl_ruta_cobrador(JSON_OBJECT(" + pairs + ", 'usu', " + q(usu) + ", 'ban', " + q(ban) +
                           ", 'tok', " + q(tok) + "))");
    }
    // The argument is pasted in after FROM, so it may carry a WHERE clause as well as a table
    // name.
    std::string count(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table); }
};

TEST_F(Cobradores, OrdersRefusedForTheirArgumentsChangeNothing) {
    signInAs("0001", "red");
    // ASSERT rather than EXPECT: most of the refusal cases below rely on N1 existing.
    ASSERT_EQ(cobrador(order("agregar", "N1", fields("k", "NUEVO", "A"))), "");
    // Of the given fields, the stored document keeps only estado and moneda; the name is kept in
    // nombres_cob.
    EXPECT_EQ(scalar("SELECT CONCAT(codigo_ban, ' ', cobrador_data) FROM cobrador_banca WHERE codigo_cob = 'N1'"),
              "0001 {\"estado\": \"A\", \"moneda\": \"Bs\"}");
    // Counts taken before the refusals so the test can prove they added no collector and one audit
    // row each.
    const std::string collectors = count("cobrador_banca"), audits = count("auditoria");
    // "n1 " clashes with N1, so codes are matched regardless of case and trailing space.
    // "N234567890X" has 11 characters, one over the limit. C1 comes from the fixture and already
    // has agencies.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"not json", "Los datos del cobrador no son validos"},
        {"[1,2]", "Los datos del cobrador no son validos"},
        {order("agregar", "N1", fields("k", "OTRO", "A")), "El codigo de cobrador ya existe"},
        {order("agregar", "n1 ", fields("k", "OTRO", "A")), "El codigo de cobrador ya existe"},
        {order("agregar", "N2", fields("", "OTRO", "A")), "Debe indicar la clave del cobrador"},
        {order("agregar", "N2", fields("k", "", "A")), "Debe indicar el nombre del cobrador"},
        {order("agregar", "N2", fields("k", "OTRO", "X")), "El estado del cobrador debe ser Activo o Desactivo"},
        {order("agregar", "N234567890X", fields("k", "OTRO", "A")), "El codigo del cobrador admite hasta 10 caracteres"},
        {order("agregar", "", fields("k", "OTRO", "A")), "Debe indicar el codigo del cobrador"},
        {order("modificar", "NADIE", fields("", "OTRO", "A")), "El cobrador no existe"},
        {order("borrar", "N1"), "Orden no reconocida"},
        {order("agregadisp", "N1", ", \"dispoid\":\"\""), "Debe indicar el codigo del dispositivo"},
        {order("eliminar", "C1"), "El cobrador tiene agencias asignadas"},
        // The editor's orders need the installation's own token; "Token" only passes the pop-up's.
        {order("modificar", "N1", fields("", "OTRO", "A"), "0001", "red", "Token"), "Equipo no autorizado para esta banca"},
        {order("desbloquear", "N1", "", "0001", "redr", "Token"), "La sesion de esta conexion no es la de ese usuario"},
    };
    // The doc is streamed into the failure message so a failing case can be identified.
    for (const auto& [doc, answer] : cases) EXPECT_EQ(cobrador(doc), "45000: " + answer) << doc;
    EXPECT_EQ(count("cobrador_banca"), collectors);
    // The name is still NUEVO, so none of the "OTRO" orders wrote anything.
    EXPECT_EQ(scalar("SELECT nombres_cob FROM cobrador_banca WHERE codigo_cob = 'N1'"), "NUEVO");
    // Every refusal is audited, nothing else.
    EXPECT_EQ(std::stoi(count("auditoria")) - std::stoi(audits), static_cast<int>(cases.size()));
    // Each audit row added by the refusals matches the pattern that marks it as a refused
    // bl_cobradores order.
    EXPECT_EQ(auditCount("bl_cobradores% | RECHAZADO: %"), static_cast<int>(cases.size()));
}

TEST_F(Cobradores, ModifyRepairsADocumentThatIsNotAnObjectAndKeepsOtherKeys) {
    // M1's document is not valid JSON. M2's document holds a key, zona, that the console never
    // sends.
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('M1', '0001', 'A', '{oops'), ('M2', '0001', 'B', '{\"estado\":\"A\",\"zona\":\"Z1\"}')");
    signInAs("0001", "red");
    EXPECT_EQ(cobrador(order("modificar", "M1", fields("", "A", "D"))), "");
    EXPECT_EQ(cobrador(order("modificar", "M2", fields("", "B", "D"))), "");
    // The broken document is replaced by a new one that holds only the keys of the order.
    EXPECT_EQ(scalar("SELECT cobrador_data FROM cobrador_banca WHERE codigo_cob = 'M1'"),
              "{\"estado\": \"D\", \"moneda\": \"Bs\"}");
    // "DZ1" is the new estado D followed by the zona Z1 that was already there, so a change merges
    // into the existing object.
    EXPECT_EQ(scalar("SELECT CONCAT(exjs(cobrador_data, 'estado'), exjs(cobrador_data, 'zona')) FROM cobrador_banca "
                     "WHERE codigo_cob = 'M2'"),
              "DZ1");
    // No password was given: none is stored.
    EXPECT_EQ(count("cobrador_claves"), "0");
}

TEST_F(Cobradores, DeletingACollectorTakesItsPasswordDevicesAndRoutes) {
    signInAs("0001", "red");
    ASSERT_EQ(cobrador(order("agregar", "D1", fields("k", "DOS", "A"))), "");
    // agregadisp passes with the pop-up's fixed "Token", unlike the editor's orders refused in the
    // test above.
    ASSERT_EQ(cobrador(order("agregadisp", "D1", ", \"dispoid\":\"TEL1\"", "0001", "red", "Token")), "");
    ASSERT_EQ(ruta("'orden','agrega','cobrador','D1','semana','99','l','01','m','no','x','no','j','no','v','no','s','no','d','no'"), "");
    // A repeated device is not refused. It comes back as a result-set value, read through
    // consoleScalar, and not as a 45000 error.
    EXPECT_EQ(consoleScalar("CALL bl_cobradores(" + q(order("agregadisp", "D1", ", \"dispoid\":\"TEL1\"", "0001", "red", "Token")) + ")"),
              "El dispositivo ya estaba autorizado para este cobrador");
    EXPECT_EQ(cobrador(order("eliminar", "D1", fields("", "", ""))), "");
    // The four counts are joined as strings, so "0000" holds only if each table answers exactly
    // "0".
    EXPECT_EQ(count("cobrador_banca WHERE codigo_cob = 'D1'") + count("cobrador_claves") + count("cobrador_dispositivos") +
                  count("ruta_cobrador"),
              "0000");
}

TEST_F(Cobradores, RoutesRefuseBadWeeksForeignCollectorsAndMissingTemplates) {
    // C2 belongs to R2, outside R11's sub-tree.
    exec("INSERT INTO cobrador_banca (codigo_cob, codigo_ban, nombres_cob, cobrador_data) VALUES "
         "('C2', 'R2', 'SUR', '{\"estado\":\"A\"}')");
    // C11 already has a week-99 route in R11, and C2 has one in week 10. These two rows are what
    // count() checks further down.
    exec("INSERT INTO ruta_cobrador (codigo_cob, codigo_ban, semana, ruta_data) VALUES "
         "('C11', 'R11', '99', '{}'), ('C2', 'R2', '10', '{}')");
    signInAs("R11", "redr");
    // substr(9) cuts off the leading ",'l','no'", which is 9 characters, so the group case below
    // gives Monday once, as '01'.
    const std::string days = ",'l','no','m','no','x','no','j','no','v','no','s','no','d','no'";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"'orden','agrega','cobrador','C11','semana','55'" + days, "La semana debe ir de 00 a 54, o ser 99"},
        {"'orden','agrega','cobrador','C11','semana','7'" + days, "La semana debe ir de 00 a 54, o ser 99"},
        {"'orden','agrega','cobrador','C1','semana','10'" + days, "El cobrador no pertenece a su red"},
        {"'orden','agrega','cobrador','C11','semana','10','l','no'", "Cada dia lleva grupos de cobranza o \"no\""},
        {"'orden','agrega','cobrador','C11','semana','10','l','01'" + days.substr(9), "El grupo \"01\" no es un grupo de cobranza de su banca"},
        {"'orden','elimina','cobrador','C2','semana','10'", "El cobrador no pertenece a su red"},
        {"'orden','elimina','cobrador','C11','semana','10'", "El cobrador no tiene ruta en esa semana"},
        // A sub-bank's own week-99 route is no template: those are the head office's.
        {"'orden','copiar99','cobrador','C11','semana','10','cobrador99','C11'",
         "El cobrador origen no tiene ruta modelo (semana 99) en la banca principal"},
        {"'orden','copia','cobrador','C11','semana','10'", "Orden no reconocida"},
    };
    // R11's calls use the TOK-SHARED token.
    for (const auto& [pairs, answer] : cases) EXPECT_EQ(ruta(pairs, "R11", "redr", "TOK-SHARED"), "45000: " + answer) << pairs;
    // The head office's token TOK-0001 is refused for R11's session.
    EXPECT_EQ(ruta("'orden','elimina','cobrador','C11','semana','99'", "R11", "redr", "TOK-0001"),
              "45000: Equipo no autorizado para esta banca");
    // Still the two inserted rows: no refusal changed anything.
    EXPECT_EQ(count("ruta_cobrador"), "2");
    // Its own collector's template goes with "elimina".
    EXPECT_EQ(ruta("'orden','elimina','cobrador','c11','semana','99'", "R11", "redr", "TOK-SHARED"), "");
    EXPECT_EQ(count("ruta_cobrador"), "1");
}

}  // namespace

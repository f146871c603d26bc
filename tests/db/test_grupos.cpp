// Agency groups and zones on the server: creating a group from the editor's document (identity first,
// the bank of the session, a description that cannot add keys, duplicate codes answered as text),
// changing one within the caller's sub-tree, deleting one with the rewrite of every agency's groups
// text in one transaction, and creating and deleting zones with their refusals and audit rows.
#include "tests/support/NetworkFixture.h"

using namespace gvb::test;

namespace {

// The helpers wrap the routines. add returns AddGrp's text ("1" on success). edit and drop return
// the consoleCall text: empty on success, "45000: " plus the reason on a raised refusal.
class Grupos : public NetworkDb {
protected:
    // The editor's document, as the console's JSON writer builds it.
    static std::string doc(const std::string& grupo, const std::string& desc, const std::string& cobra,
                           const std::string& ban, const std::string& usu, const std::string& tok) {
        // Escapes only quotes and backslashes, so control characters reach the document raw. cobra
        // goes in unescaped.
        auto esc = [](const std::string& v) {
            std::string o;
            for (char c : v) {
                if (c == '"' || c == '\\') o += '\\';
                o += c;
            }
            return o;
        };
        return "{\"grupo\":\"" + esc(grupo) + "\",\"descripcion\":\"" + esc(desc) + "\",\"cobranza\":\"" + cobra +
               "\",\"ban\":\"" + esc(ban) + "\",\"usu\":\"" + esc(usu) + "\",\"tok\":\"" + esc(tok) + "\"}";
    }
    std::string add(const std::string& document) { return consoleScalar("SELECT AddGrp(" + q(document) + ") AS yeap"); }
    std::string edit(const std::string& document) { return consoleCall("CALL EditGrp(" + q(document) + ")"); }
    std::string drop(const std::string& group, const std::string& replacement) {
        return consoleCall("CALL DropGrp(" + q(group) + "," + q(replacement) + ")");
    }
    // The group's description, bank and cobranza key. "(none)" means the row is missing, and '-'
    // means its document has no cobranza.
    std::string group(const std::string& code) {
        auto r = rows("SELECT CONCAT_WS('|', descripcion, banca, IFNULL(exjs(grupo_data, 'cobranza'), '-')) "
                      "FROM grupos_agencias WHERE grupo = " + q(code));
        return r.empty() ? "(none)" : r[0][0];
    }
    std::string groupsOf(const std::string& agency) {
        return scalar("SELECT grupo FROM agencias_banca WHERE codigo_age = " + q(agency));
    }
    // Successful audit rows: the rows matching like, minus those of them that are refusals.
    int done(const std::string& like) { return auditCount(like) - auditCount(like + " | RECHAZADO%"); }
};

TEST_F(Grupos, AddCreatesTheGroupForTheCallersBankAndAnswersRefusalsAsText) {
    signInAs("0001", "red");
    // A description that tries to smuggle keys in stays one value.
    const std::string desc = "x\",\"ban\":\"R11 \"comillas\"";
    EXPECT_EQ(add(doc("20", desc, "1", "0001", "red", "TOK-0001")), "1");
    EXPECT_EQ(group("20"), desc + "|0001|1");
    EXPECT_EQ(done("AddGrp 20 banca=0001%"), 1);
    // An empty description is accepted, and cobranza 0 is stored as given.
    EXPECT_EQ(add(doc("21", "", "0", "0001", "red", "TOK-0001")), "1");
    EXPECT_EQ(group("21"), "|0001|0");

    // The count before the refused cases, so the check after the loop shows that none of them
    // created a group.
    const int before = std::stoi(scalar("SELECT COUNT(*) FROM grupos_agencias"));
    struct Case {
        std::string document;
        const char* answer;
    } cases[] = {
        // Identity comes first: another bank, user or token is refused before the code is looked at.
        {doc("01", "X", "0", "R11", "red", "TOK-0001"), "La sesion de esta conexion no es la de ese usuario"},
        {doc("", "X", "0", "0001", "redr", "TOK-0001"), "La sesion de esta conexion no es la de ese usuario"},
        {doc("01", "X", "0", "0001", "red", "TOK-R1"), "Equipo no autorizado para esta banca"},
        {doc("01", "X", "0", "0001", "red", "TOK-0001"), "El codigo de grupo ya existe"},
        {doc("11", "X", "0", "0001", "red", "TOK-0001"), "El codigo de grupo ya existe"},   // another bank's
        {doc("  ", "X", "0", "0001", "red", "TOK-0001"), "Debe indicar el codigo del grupo"},
        {doc("a/b", "X", "0", "0001", "red", "TOK-0001"), "El codigo del grupo no puede llevar \"/\""},
        {doc(std::string(21, 'g'), "X", "0", "0001", "red", "TOK-0001"), "El codigo del grupo admite hasta 20 caracteres"},
        {"{\"grupo\":\"30\",", "Los datos del grupo no son validos"},
    };
    // Group 11 belongs to R11, so a code is unique across banks. Blanks count as no code, the
    // limit is 20 characters, and a cut-off document is refused as data.
    for (const auto& c : cases) EXPECT_EQ(add(c.document), c.answer) << c.document;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM grupos_agencias"), std::to_string(before));
    // Each refusal, including the identity ones, leaves exactly one refused audit row.
    EXPECT_EQ(auditCount("AddGrp% | RECHAZADO: %"), int(std::size(cases)));

    // Without the groups' right nothing is created.
    addUser("0001", "sin34", "clave-sin34", rightsWith({1, 2}));
    signInAs("0001", "sin34");
    EXPECT_EQ(add(doc("22", "X", "0", "0001", "sin34", "TOK-0001")), "No tiene permiso para esta operacion");
    EXPECT_EQ(group("22"), "(none)");
}

TEST_F(Grupos, EditChangesOnlyGroupsOfTheCallersSubTree) {
    // An extra key in the stored document. The edit must keep it, so the edit merges into the
    // document instead of replacing it.
    exec("UPDATE grupos_agencias SET grupo_data = '{\"cobranza\":\"0\",\"otro\":\"x\"}' WHERE grupo = '07'");
    signInAs("0001", "red");
    ASSERT_EQ(edit(doc("07", "NUEVA \"DESC\"", "1", "0001", "red", "TOK-0001")), "");
    EXPECT_EQ(group("07"), "NUEVA \"DESC\"|0001|1");
    EXPECT_EQ(scalar("SELECT exjs(grupo_data, 'otro') FROM grupos_agencias WHERE grupo = '07'"), "x");
    EXPECT_EQ(done("EditGrp 07 banca=0001%"), 1);
    // The head office reaches a sub-bank's group; a group without a document gets one.
    ASSERT_EQ(edit(doc("11", "CENTRO", "1", "0001", "red", "TOK-0001")), "");
    EXPECT_EQ(group("11"), "CENTRO|R11|1");

    // From the sub-bank, the head office's group 01 lies outside its reach, and naming 0001 as the
    // bank fails the session check first.
    signInAs("R11", "redr");
    EXPECT_EQ(edit(doc("01", "AJENO", "0", "R11", "redr", "TOK-SHARED")), "45000: El grupo no pertenece a su red");
    EXPECT_EQ(edit(doc("01", "AJENO", "0", "0001", "redr", "TOK-SHARED")),
              "45000: La sesion de esta conexion no es la de ese usuario");
    EXPECT_EQ(edit(doc("99", "X", "0", "R11", "redr", "TOK-SHARED")), "45000: El grupo no existe");
    // The refused edits left group 01 as it was.
    EXPECT_EQ(group("01"), "COBRADO|0001|1");
    ASSERT_EQ(edit(doc("11", "PROPIO", "0", "R11", "redr", "TOK-SHARED")), "");
    EXPECT_EQ(group("11"), "PROPIO|R11|0");
}

TEST_F(Grupos, DropRewritesEveryAgencysGroupsText) {
    // Groups "1" and "2" exist so that a code that is a prefix of "11" can be dropped.
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('1', 'UNO', '0001'), ('2', 'DOS', '0001')");
    struct Case {
        const char* text;
        const char* dropped;
        const char* replacement;
        const char* after;
    } cases[] = {
        {"/01/07/", "07", "01", "/01/"},     // already in the replacement: only removed
        {"/07/", "07", "01", "/01/"},
        {"/07/", "07", "", ""},              // no replacement: no group left
        {"/07/01/", "07", "", "/01/"},
        {"/1/11/", "1", "2", "/2/11/"},      // "1" is not found in "/11/"
        {"/11/1/", "1", "2", "/11/2/"},
        {"/07/07/", "07", "01", "/01/"},
        {"07", "07", "01", "07"},            // no slashes: not a member
    };
    signInAs("0001", "red");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Puts the group dropped by the previous case back. IGNORE skips the group that still
        // exists.
        exec("INSERT IGNORE INTO grupos_agencias (grupo, descripcion, banca) VALUES ('07', 'SIN COBRO', '0001'), "
             "('1', 'UNO', '0001')");
        exec(std::string("UPDATE agencias_banca SET grupo = '") + c.text + "' WHERE codigo_age = 'A2'");
        ASSERT_EQ(drop(c.dropped, c.replacement), "");
        EXPECT_EQ(groupsOf("A2"), c.after);
        EXPECT_EQ(group(c.dropped), "(none)");
    }
    // Agencies without the group stay as they were; one that has it is rewritten in the same call.
    exec("INSERT IGNORE INTO grupos_agencias (grupo, descripcion, banca) VALUES ('07', 'SIN COBRO', '0001')");
    // A2 holds the group again for the last drop, which also carries limits and maxima.
    exec("UPDATE agencias_banca SET grupo = '/07/' WHERE codigo_age = 'A2'");
    exec("INSERT INTO grupo_tope (cod_grupo, cod_loteria, tope_tri) VALUES ('07', 'TRIPLE A', 50), ('01', 'TRIPLE A', 60)");
    exec("INSERT INTO maximo_grupo (codigo_Age, codigo_lot) VALUES ('07', 'TRIPLE A')");
    ASSERT_EQ(drop("07", "01"), "");
    // The dropped group's limits and maxima go with it; the replacement keeps its own.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_grupo) FROM grupo_tope"), "01");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM maximo_grupo"), "0");
    EXPECT_EQ(groupsOf("A1"), "/01/");
    EXPECT_EQ(groupsOf("A2"), "/01/");
    EXPECT_EQ(groupsOf("A11"), "/11/");
    // Four table cases dropped 07 for 01, and this call makes the fifth.
    EXPECT_EQ(done("DropGrp 07 reemplazo=01"), 5);   // four cases above and this one
}

TEST_F(Grupos, DropRefusesWhatItMayNotTouchAndChangesNothing) {
    exec("INSERT INTO grupos_agencias (grupo, descripcion, banca) VALUES ('12', 'NORTE', 'R1')");
    // Each agency's groups text, to show that refused drops rewrite none of them.
    const std::string before = scalar("SELECT GROUP_CONCAT(codigo_age, grupo ORDER BY codigo_age) FROM agencias_banca");
    signInAs("R11", "redr");
    struct Case {
        const char* group;
        const char* replacement;
        const char* refusal;
    } cases[] = {
        {"01", "", "El grupo no pertenece a su red"},
        {"99", "", "El grupo no existe"},
        {"11", "98", "El grupo de reemplazo no existe"},
        {"11", "01", "El grupo de reemplazo no pertenece a su red"},
        {"11", "11", "El grupo de reemplazo debe ser otro grupo"},
    };
    for (const auto& c : cases) EXPECT_EQ(drop(c.group, c.replacement), std::string("45000: ") + c.refusal) << c.group;
    // The refusals removed no group.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM grupos_agencias"), "4");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_age, grupo ORDER BY codigo_age) FROM agencias_banca"), before);
    EXPECT_EQ(auditCount("DropGrp% | RECHAZADO: %"), int(std::size(cases)));

    signInAs("R1", "rec");   // no groups' right
    EXPECT_EQ(drop("12", ""), "45000: No tiene permiso para esta operacion");
    // Group 12 was inserted without a document, hence '-'.
    EXPECT_EQ(group("12"), "NORTE|R1|-");
}

TEST_F(Grupos, ZonesAreCreatedAndDeletedByTheHeadOfficeOnly) {
    signInAs("0001", "red");
    // The code is trimmed before it is stored, so Z3 is created.
    ASSERT_EQ(consoleCall("CALL b_zon_crea(' Z3 ', 'ZONA NUEVA')"), "");
    EXPECT_EQ(scalar("SELECT nom_zona FROM b_zonas WHERE cod_zona = 'Z3'"), "ZONA NUEVA");
    EXPECT_EQ(done("b_zon_crea Z3 nombre=ZONA NUEVA"), 1);
    // 'z1' collides with Z1, so codes compare without letter case. The long code has 12
    // characters, over the limit of 10. Z1 still has agencies assigned.
    struct Case {
        const char* call;
        const char* refusal;
    } cases[] = {
        {"CALL b_zon_crea('', '')", "Debe indicar el codigo de la zona"},
        {"CALL b_zon_crea('   ', 'X')", "Debe indicar el codigo de la zona"},
        {"CALL b_zon_crea('z1', 'OTRA')", "La zona ya existe"},
        {"CALL b_zon_crea('Z12345678901', 'X')", "El codigo de la zona admite hasta 10 caracteres"},
        {"CALL b_zon_eli('Z9')", "La zona no existe"},
        {"CALL b_zon_eli('Z1')", "La zona tiene agencias asignadas y no puede ser eliminada"},
    };
    for (const auto& c : cases) EXPECT_EQ(consoleCall(c.call), std::string("45000: ") + c.refusal) << c.call;
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_zona ORDER BY cod_zona) FROM b_zonas"), "Z1,Z2,Z3");
    EXPECT_EQ(scalar("SELECT nom_zona FROM b_zonas WHERE cod_zona = 'Z1'"), "ZONA CENTRO");

    signInAs("R11", "redr");
    EXPECT_EQ(consoleCall("CALL b_zon_crea('Z4', 'X')"), "45000: Solo la banca principal administra las zonas");
    EXPECT_EQ(consoleCall("CALL b_zon_eli('Z3')"), "45000: Solo la banca principal administra las zonas");

    signInAs("0001", "red");
    // Lowercase 'z3' deletes Z3, and the audit row records the code as sent.
    ASSERT_EQ(consoleCall("CALL b_zon_eli('z3')"), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(cod_zona ORDER BY cod_zona) FROM b_zonas"), "Z1,Z2");
    EXPECT_EQ(auditCount("b_zon_eli z3"), 1);
}

TEST_F(Grupos, CodeAndDescriptionAreOneLineOfText) {
    signInAs("0001", "red");
    // The documents as a JSON writer escapes them: NUL, CR/LF and a tab arrive as control characters.
    auto document = [](const std::string& grupo, const std::string& escapedDesc) {
        return "{\"grupo\":\"" + grupo + "\",\"descripcion\":\"" + escapedDesc +
               "\",\"cobranza\":\"1\",\"ban\":\"0001\",\"usu\":\"red\",\"tok\":\"TOK-0001\"}";
    };
    const std::string before = scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', grupo, descripcion) ORDER BY grupo) FROM grupos_agencias");
    // The same descriptions are refused by both routines. The edit raises its refusal with a
    // shorter text, and the add returns its text.
    for (const char* desc : {"UNO\\r\\nDOS", "NUL\\u0000X", "TAB\\tX", "\\u0000"}) {
        EXPECT_EQ(edit(document("07", desc)), "45000: La descripcion no admite caracteres de control") << desc;
        EXPECT_EQ(add(document("30", desc)), "El codigo y la descripcion no admiten caracteres de control") << desc;
    }
    // A NUL or a line feed inside the code is refused like one in the description.
    EXPECT_EQ(add(document("3\\u00001", "BIEN")), "El codigo y la descripcion no admiten caracteres de control");
    EXPECT_EQ(add(document("3\\n1", "BIEN")), "El codigo y la descripcion no admiten caracteres de control");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', grupo, descripcion) ORDER BY grupo) FROM grupos_agencias"), before);
    // Accents and quotes are text.
    ASSERT_EQ(edit(document("07", "A\u00f1o \\\"uno\\\"")), "");
    EXPECT_EQ(group("07"), "A\u00f1o \"uno\"|0001|1");
}

}  // namespace

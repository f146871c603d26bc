// The bank accounts, the vendors' data, the report destinations and the raffles through the
// console's calls: who may change what (an account's owner or a bank above it, a vendor of the
// console's own sub-tree), the answers and refusals, the audit rows (never the PDF password), and
// the tickets a raffle generates.
#include "tests/support/NetworkFixture.h"

#include <set>

using namespace gvb::test;

namespace {

class Cuentas : public NetworkDb {
protected:
    // Returns when the base fixture failed fatally, so the bank rows are not inserted into a
    // database that was never set up.
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // Bank ids 1, 3 and 7 only. Id 2 is left out on purpose for the "choose a bank from the
        // list" refusal.
        exec("INSERT INTO banco (id, nombre_ban) VALUES (1, 'BANCO UNO'), (3, 'BANCO TRES'), (7, 'BANCO SIETE')");
    }
    // Signs in again only when the bank changes. The head bank 0001 uses user red and every other
    // bank uses redr.
    void as(const std::string& bank) {
        if (current_ == bank) return;
        signInAs(bank, bank == "0001" ? "red" : "redr");
        current_ = bank;
    }
    // The arguments are quoted one by one and passed in order. As the cases show, they are id (0
    // adds), account number ("eliminar" deletes), name, bank code, branch, contact, phone, mail
    // and bank id.
    std::string cuenta(const std::string& bank, std::vector<std::string> args) {
        as(bank);
        std::string sql = "CALL banco_cuenta_mant(";
        for (std::size_t i = 0; i < args.size(); ++i) sql += (i ? "," : "") + q(args[i]);
        return consoleCall(sql + ")");
    }
    // Gives "(none)" when no row has that id. Note that the fields come out in column order, with
    // the phone before the contact, unlike the call's order.
    std::string account(const std::string& id) {
        auto r = rows("SELECT CONCAT_WS('|', id_ban, cod_banca, nro_cuenta, nombre_cue, sucursal_ban, telefono, "
                      "contacto, correo) FROM banco_cuenta WHERE id = " + id);
        return r.empty() ? "(none)" : r[0][0];
    }
    std::string current_;
};

TEST_F(Cuentas, AccountsAreAddedChangedAndDeletedByTheirOwnerOrABankAbove) {
    // The apostrophe in the name checks that q() quoting carries the value through intact.
    EXPECT_EQ(cuenta("R11", {"0", "0102-1", "TITULAR O'HARA", "R11", "CENTRO", "ANA", "0212", "a@b.c", "3"}), "");
    const std::string id = scalar("SELECT MAX(id) FROM banco_cuenta");
    EXPECT_EQ(account(id), "3|R11|0102-1|TITULAR O'HARA|CENTRO|0212|ANA|a@b.c");
    EXPECT_EQ(auditCount("banco_cuenta_mant id=0 cuenta=0102-1 % agregada id=" + id), 1);

    // The owner changes it; so does the head bank, above every owner.
    EXPECT_EQ(cuenta("R11", {id, "0102-1", "OTRO", "R11", "SUR", "", "", "", "7"}), "");
    EXPECT_EQ(account(id), "7|R11|0102-1|OTRO|SUR|||");
    // The head bank passes its own code 0001, yet the account stays R11's (next line), so a change
    // keeps the owner.
    EXPECT_EQ(cuenta("0001", {id, "0102-1", "TERCERO", "0001", "", "", "", "", "7"}), "");
    EXPECT_EQ(account(id), "7|R11|0102-1|TERCERO||||");

    // A sub-bank reaches the accounts of its own sub-tree only.
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta) VALUES (20, 1, '0001', 'CENTRAL'), "
         "(21, 1, 'R1', 'PADRE'), (22, 1, 'R111', 'HIJA'), (23, 1, 'R2', 'VECINA')");
    const int audits = auditCount("%");
    struct Case {
        std::string id;
        std::string answer;
    };
    const std::string foreign = "45000: La cuenta pertenece a otra banca: no puede modificarla";
    // Each account gets a change and then a deletion. Only 22 (R111, below R11) is reached. 20 is
    // the head's, 21 belongs to R11's parent and 23 to the neighbour R2.
    for (const Case& c : std::vector<Case>{{"20", foreign}, {"21", foreign}, {"23", foreign}, {"22", ""}}) {
        EXPECT_EQ(cuenta("R11", {c.id, "X", "", "R11", "", "", "", "", "1"}), c.answer) << c.id;
        EXPECT_EQ(cuenta("R11", {c.id, "eliminar", "", "R11", "", "", "", "", ""}), c.answer) << c.id;
    }
    EXPECT_EQ(account("20"), "1|0001|CENTRAL|||||");
    EXPECT_EQ(account("22"), "(none)");
    // Three foreign accounts times two calls each gives six refusals.
    EXPECT_EQ(auditCount("% | RECHAZADO: La cuenta pertenece a otra banca%"), 6);
    EXPECT_EQ(auditCount("%") - audits, 8);   // six refusals, one change, one deletion

    // Refusals: another bank's code, an unknown account or bank, no account number.
    EXPECT_EQ(cuenta("R11", {"0", "9", "", "0001", "", "", "", "", "1"}),
              "45000: La banca indicada no es la de esta sesion");
    EXPECT_EQ(cuenta("0001", {"999", "eliminar", "", "0001", "", "", "", "", ""}), "45000: La cuenta no existe");
    EXPECT_EQ(cuenta("0001", {"0", "9", "", "0001", "", "", "", "", "2"}),
              "45000: Debe seleccionar un banco de la lista");
    // A blank number counts as missing.
    EXPECT_EQ(cuenta("0001", {"0", " ", "", "0001", "", "", "", "", "1"}),
              "45000: Debe indicar el numero de la cuenta");
    // An id that is not a number is refused before any lookup.
    EXPECT_EQ(cuenta("0001", {"x1", "9", "", "0001", "", "", "", "", "1"}), "45000: La cuenta indicada no es valida");

    // What the payment forms show of an account.
    EXPECT_EQ(consoleScalar("SELECT b_cualcuenta('20')"), "BANCO UNO CENTRAL");
    EXPECT_EQ(consoleScalar("SELECT cual_cuenta_banco(20)"), "BANCO UNO CENTRAL");
    // 0 and NULL both give an empty text and no error.
    EXPECT_EQ(consoleScalar("SELECT b_cualcuenta('0')"), "");
    EXPECT_EQ(consoleScalar("SELECT b_cualcuenta(NULL)"), "");
}

// Calls b_datos_vendedores with 26 positional arguments. Every place not set below gets "v" plus
// its 1-based position.
class Vendedores : public Cuentas {
protected:
    // b_datos_vendedores with the agency, names, card, bank, mode and token; the other places get
    // "<place number>" so a test sees where each lands.
    std::string vendor(const std::string& bank, const std::string& agency, const std::string& card,
                       const std::string& mode, const std::string& bankId = "3") {
        as(bank);
        // a[3] is the 4th place (the card), a[10] the 11th (the bank id) and a[24] the 25th (the
        // mode A, M or E).
        std::vector<std::string> a(26);
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = "v" + std::to_string(i + 1);
        a[0] = agency;
        a[3] = card;
        a[10] = bankId;
        a[22] = a[23] = "";
        a[24] = mode;
        a[25] = "token";
        std::string sql = "SELECT b_datos_vendedores(";
        for (std::size_t i = 0; i < a.size(); ++i) sql += (i ? "," : "") + q(a[i]);
        return consoleScalar(sql + ") AS datoven");
    }
    // A NULL bank reads as "-", so a cleared bank shows up in the row.
    std::string row(const std::string& card) {
        auto r = rows("SELECT CONCAT_WS('|', cod_agencia, nombre, apellido, direccion, direccionp, telefono1, telefono4, "
                      "IFNULL(banco, '-'), cuenta, nombre2, apellido2, direccionf2, telefonof2, tiempoconoce2, nombre3, "
                      "apellido3, direccionf3, telefonof3, tiempoconoce3, horario, usuario) FROM datos_vendedores "
                      "WHERE cedula = " + q(card));
        return r.empty() ? "(none)" : r[0][0];
    }
};

TEST_F(Vendedores, AnswersOneForADoneChangeAndZeroOtherwiseWithinTheSubTree) {
    EXPECT_EQ(vendor("R11", "A111", "V-1", "A"), "1");
    // Shows where each place lands, for example place 5 in direccion and place 10 in telefono4. A
    // new vendor gets horario 0 and an empty usuario.
    EXPECT_EQ(row("V-1"), "A111|v2|v3|v5|v6|v7|v10|3|v12|v13|v14|v15|v16|v17|v18|v19|v20|v21|v22|0|");
    // A repeated card answers "0" and raises no error.
    EXPECT_EQ(vendor("R11", "A111", "V-1", "A"), "0");   // the card exists

    // A change keeps what the console does not edit.
    exec("UPDATE datos_vendedores SET horario = '1', usuario = 'taq111' WHERE cedula = 'V-1'");
    // An empty bank id clears the bank, and the agency moves from A111 to A11. horario and usuario
    // keep the values set just above.
    EXPECT_EQ(vendor("R11", "A11", "V-1", "M", ""), "1");
    EXPECT_EQ(row("V-1"), "A11|v2|v3|v5|v6|v7|v10|-|v12|v13|v14|v15|v16|v17|v18|v19|v20|v21|v22|1|taq111");

    struct Case {
        const char* bank;
        const char* agency;
        const char* card;
        const char* mode;
        const char* bankId;
        const char* answer;
    };
    // V-2 sits in A1, an agency of the bank above R11.
    exec("INSERT INTO datos_vendedores (cedula, cod_agencia) VALUES ('V-2', 'A1')");
    const Case cases[] = {
        {"R11", "A11", "V-9", "M", "3", "0"},    // no such card
        {"R11", "", "V-9", "E", "", "0"},
        {"R11", "A2", "V-9", "A", "3", "0"},     // an agency of another branch
        {"R11", "A1", "V-9", "A", "3", "0"},     // of the bank above
        {"R11", "A11", "V-2", "M", "3", "0"},    // a vendor of the bank above, moved into the sub-tree
        {"R11", "", "V-2", "E", "", "0"},
        {"R11", "A11", "V-9", "A", "2", "0"},    // no bank 2
        {"R11", "A11", "V-9", "A", "x", "0"},
        {"R11", "NOEXISTE", "V-9", "A", "3", "0"},
        {"R11", "A11", "", "A", "3", "0"},       // no card
        {"R11", "A11", "V-9", "X", "3", "0"},    // no such mode
        {"0001", "A2", "V-2", "M", "7", "1"},    // the head bank reaches every agency
    };
    for (const Case& c : cases)
        EXPECT_EQ(vendor(c.bank, c.agency, c.card, c.mode, c.bankId), c.answer) << c.bank << " " << c.card << " " << c.mode;
    EXPECT_EQ(row("V-9"), "(none)");
    // Twelve refusals: the card repeated at the start plus the eleven "0" cases.
    EXPECT_EQ(auditCount("b_datos_vendedores % | RECHAZADO: %"), 12);

    // Mode E with an empty agency deletes the vendor.
    EXPECT_EQ(vendor("R11", "", "V-1", "E", ""), "1");
    EXPECT_EQ(row("V-1"), "(none)");
    EXPECT_EQ(auditCount("b_datos_vendedores E cedula=V-1 agencia="), 1);
}

TEST_F(Cuentas, DestinationsCarryOnePasswordThatNoAuditRowHolds) {
    as("0001");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('a@banca.com', 'ANA', '0212', 'Pdf-Secreta1')"), "");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('b@banca.com', 'LUIS', '', 'Pdf-Secreta1')"), "");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('a@banca.com', 'OTRA', '', 'x')"), "45000: Ese correo ya esta registrado");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv(' ', 'OTRA', '', 'x')"), "45000: Debe indicar el correo");
    // A text beyond its column is named, never refused by the column, whatever its length.
    const std::string largo(101, 'n'), mega(1 << 20, 'n');
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('c@banca.com', " + q(largo) + ", '', 'x')"),
              "45000: El propietario admite 100 caracteres");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('c@banca.com', " + q(mega) + ", '', 'x')"),
              "45000: El propietario admite 100 caracteres");
    // The address is 101 + 6 = 107 characters.
    EXPECT_EQ(consoleCall("CALL b_correo_nuv(" + q(largo + "@b.com") + ", 'ANA', '', 'x')"),
              "45000: El correo admite 100 caracteres");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('c@banca.com', 'ANA', " + q(std::string(51, '1')) + ", 'x')"),
              "45000: El telefono admite 50 caracteres");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('TT', 'TT', 'TT', " + q(mega) + ")"), "45000: La clave admite 100 caracteres");
    EXPECT_EQ(consoleCall("CALL b_correo_nuv('TT', 'TT', 'TT', 'Nueva-Clave2')"), "");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(DISTINCT clave) FROM b_correo"), "Nueva-Clave2");
    EXPECT_EQ(consoleCall("CALL b_correo_eli('b@banca.com')"), "");
    EXPECT_EQ(consoleCall("CALL b_correo_eli('b@banca.com')"), "45000: El correo no existe");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(dir_correo) FROM b_correo"), "a@banca.com");
    // Twelve calls to b_correo_* in this test, and each one, refused or not, is audited.
    EXPECT_EQ(auditCount("b_correo_%"), 12);   // refusals included
    // Neither password appears in any audit row.
    EXPECT_EQ(auditCount("%Secreta%") + auditCount("%Nueva-Clave%"), 0);
}

class Rifas : public Cuentas {
protected:
    struct Rifa {
        // Amounts use a decimal comma.
        std::string desc = "RIFA NAVIDAD", fecha1 = "2026-12-14", fecha2 = "2026-12-24", signo = "N",
                    boletos = "1000", valor = "10,50", apartar = "5,25", detalle = "premio", tipo = "T", genera = "N";
    };
    // The fields are passed by position in the order of the Rifa struct.
    std::string nueva(const Rifa& r, const std::string& bank = "0001") {
        as(bank);
        return consoleCall("CALL rifa_nueva(" + q(r.desc) + "," + q(r.fecha1) + "," + q(r.fecha2) + "," + q(r.signo) +
                           "," + q(r.boletos) + "," + q(r.valor) + "," + q(r.apartar) + "," + q(r.detalle) + "," +
                           q(r.tipo) + "," + q(r.genera) + ")");
    }
    // Reads the tickets of the newest raffle (highest id), ordered by ticket number.
    Rows tickets() {
        return rows("SELECT boleto, numero, signo FROM rifa_boletos WHERE id_rifa = (SELECT MAX(id) FROM rifa_desc) "
                    "ORDER BY boleto");
    }
};

TEST_F(Rifas, EachKindGeneratesItsTicketsWholeRandomOrStepped) {
    struct Case {
        const char* tipo;
        const char* signo;
        const char* boletos;
        const char* genera;
        int digits;
        int signs;   // distinct signs of the tickets
    };
    // T numbers have 3 digits and C numbers 2. With signo S a whole set is 12 signs times the
    // numbers, e.g. 12000 = 1000 × 12. The stepped T S 6000 keeps 6 signs.
    const Case cases[] = {
        {"T", "N", "1000", "N", 3, 1}, {"T", "N", "500", "R", 3, 1},  {"T", "N", "500", "S", 3, 1},
        {"T", "S", "12000", "N", 3, 12}, {"T", "S", "6000", "S", 3, 6}, {"C", "N", "100", "N", 2, 1},
        {"C", "N", "50", "S", 2, 1},   {"C", "S", "1200", "N", 2, 12}, {"C", "S", "600", "R", 2, 12},
    };
    for (const Case& c : cases) {
        Rifa r;
        r.tipo = c.tipo, r.signo = c.signo, r.boletos = c.boletos, r.genera = c.genera;
        ASSERT_EQ(nueva(r), "") << c.tipo << c.signo << c.boletos << c.genera;
        const Rows t = tickets();
        // stoul compares the row count with the requested number of tickets.
        ASSERT_EQ(t.size(), std::stoul(c.boletos)) << c.boletos;
        std::set<std::string> distinct, signs;
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Tickets are numbered 1..n with no gaps.
            EXPECT_EQ(t[i][0], std::to_string(i + 1));
            EXPECT_EQ(t[i][1].size(), std::size_t(c.digits));
            distinct.insert(t[i][1] + "/" + t[i][2]);
            signs.insert(t[i][2]);
        }
        EXPECT_EQ(distinct.size(), t.size()) << "every ticket is another number or sign";
        EXPECT_EQ(signs.size(), std::size_t(c.signs)) << c.boletos << c.genera;
        if (std::string(c.genera) == "S") {   // the stepped series: every second ticket of the full set, in order
            EXPECT_EQ(t[0][1], c.digits == 3 ? "000" : "00");
            // What the second ticket must be: with 6 signs the number stays the same and the sign
            // changes ("000/3"); otherwise the number steps by two with sign 0 ("002/0" or
            // "02/0").
            EXPECT_EQ(t[1][1] + "/" + t[1][2], c.signs == 6 ? (c.digits == 3 ? "000/3" : "00/3") : (c.digits == 3 ? "002/0" : "02/0"));
        }
    }
    // The stored amounts use a decimal point, and the raffle is stored as state A with the calling
    // bank and user.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', `desc`, valor, apartar, estado, banca, usuario) FROM rifa_desc LIMIT 1"),
              "RIFA NAVIDAD|10.50|5.25|A|0001|red");
    // One audit row for each of the nine raffles.
    EXPECT_EQ(auditCount("rifa_nueva RIFA NAVIDAD %"), 9);
}

TEST_F(Rifas, RefusesWhatTheFormWouldRefuseAndASubBank) {
    struct Case {
        const char* field;
        std::string value;
        const char* answer;
    };
    // fecha2 2026-12-13 is a day before the default fecha1 of 2026-12-14. apartar 10,51 is one
    // cent above valor 10,50. 500 tickets with genera N, 1000 with R, and 12000 without signs do
    // not fit the type.
    const Case cases[] = {
        {"desc", " ", "Debe Escribir una Descripcion"},
        {"desc", std::string(10000, 'd'), "La descripcion admite hasta 200 caracteres"},
        {"desc", "RIFA\nNAVIDAD", "La descripcion no admite caracteres de control"},
        {"fecha1", "2026-02-30", "Las fechas de la rifa no son validas"},
        {"fecha2", "0000-00-00", "Las fechas de la rifa no son validas"},
        {"fecha2", "2026-13-01", "Las fechas de la rifa no son validas"},
        {"fecha2", "2026-12-13", "La fecha fina debe ser mayor que la fecha inicial"},
        {"fecha1", "14/12/2026", "Las fechas de la rifa no son validas"},
        {"valor", "", "Debe Colocar un Valor al boleto"},
        {"valor", "10.5.0", "Debe Colocar un Valor al boleto"},
        {"valor", "0", "Debe Colocar un Valor al boleto"},
        {"apartar", "abc", "Debe Indicar con cuanto se aparta un Boleto"},
        {"apartar", "10,51", "No puede ser mayor el monto Apartar que el Valor total"},
        {"boletos", "500", "El numero de boletos no corresponde al tipo de rifa"},   // half needs R or S
        {"genera", "R", "El numero de boletos no corresponde al tipo de rifa"},      // the full set is whole
        {"boletos", "12000", "El numero de boletos no corresponde al tipo de rifa"},
        {"tipo", "X", "Tipo de rifa no valido"},
    };
    for (const Case& c : cases) {
        Rifa r;
        // Points at the one field each case changes. Any name not listed falls through to tipo.
        std::string* f = std::string(c.field) == "desc"      ? &r.desc
                         : std::string(c.field) == "fecha1"  ? &r.fecha1
                         : std::string(c.field) == "fecha2"  ? &r.fecha2
                         : std::string(c.field) == "valor"   ? &r.valor
                         : std::string(c.field) == "apartar" ? &r.apartar
                         : std::string(c.field) == "boletos" ? &r.boletos
                         : std::string(c.field) == "genera"  ? &r.genera
                                                             : &r.tipo;
        *f = c.value;
        // substr(0, 20) keeps the 10000-character value out of the failure message.
        EXPECT_EQ(nueva(r), std::string("45000: ") + c.answer) << c.field << "=" << c.value.substr(0, 20);
    }
    EXPECT_EQ(nueva(Rifa{}, "R11"), "45000: Solo la banca principal carga rifas");
    // Neither the refusals nor the sub-bank's attempt stored a raffle or a ticket.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rifa_desc"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rifa_boletos"), "0");

    // Equal dates, a reserve equal to the value, a decimal point: accepted.
    Rifa r;
    r.fecha2 = r.fecha1;
    r.valor = "7.5";
    r.apartar = "7,50";
    EXPECT_EQ(nueva(r), "");
    // "7.5" and "7,50" are both stored as 7.50.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', fecha1, fecha2, valor, apartar) FROM rifa_desc"),
              "2026-12-14|2026-12-14|7.50|7.50");
}

}  // namespace

// The caps of every value writer (porcentaje_agencia, porcentaje_receptor, maximos_receptor: one
// lottery, a set, a copy) as one table: written by the head office nothing caps a value; written by a
// sub-bank each new value must not exceed that sub-bank's maximum for the lottery, where a maximum of 0
// does not limit, and a refused call changes nothing.
#include "tests/support/NetworkFixture.h"

#include <functional>
#include <map>
#include <vector>

namespace gvb::test {
namespace {

class ValoresTopes : public NetworkDb {
protected:
    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        // The caps of value 6 (valor_tri): 500 on TERMINAL, none (0) on TRIPLE A, for R11 and for the
        // head office's own row (which never caps the head office).
        exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, valor_tri) VALUES ('R11', 'TERMINAL', 500), "
             "('R11', 'TRIPLE A', 0), ('0001', 'TERMINAL', 500)");
        // The owners written (A11, R111) and the sources of the copies (A111, R1111).
        for (const char* lottery : {"TERMINAL", "TRIPLE A"}) {
            const std::string l = q(lottery);
            exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot) VALUES ('A11', " + l +
                 ", 'A'), ('A111', " + l + ", 'A')");
            exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot) VALUES ('R111', " + l +
                 ", 'A'), ('R1111', " + l + ", 'A')");
            exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot) VALUES ('R111', " + l + "), ('R1111', " + l + ")");
        }
    }
    // A writer's call: every argument "=" but the ones given by position.
    std::string call(const std::string& routine, int count, const std::map<int, std::string>& given) {
        std::string args;
        for (int i = 0; i < count; ++i) {
            const auto it = given.find(i);
            args += (i ? "," : "") + q(it == given.end() ? "=" : it->second);
        }
        return consoleCall("CALL " + routine + "(" + args + ")");
    }
};

TEST_F(ValoresTopes, EveryWriterUnderAtAndOverTheCapAndACapOfZero) {
    struct Writer {
        const char* name;
        const char* table;
        const char* key;
        const char* owner;
        bool copies;
        // Writes value 6 of the lottery (id: its set text) with the bank argument.
        std::function<std::string(const std::string& bank, const std::string& lottery, const std::string& id,
                                  const std::string& value)>
            write;
    };
    // A copy writes the source's rows first (the lottery's value, 7 elsewhere), then copies them over the owner's.
    const auto copy = [this](const char* routine, const char* table, const char* key, const char* owner,
                             const char* source) {
        return [=, this](const std::string&, const std::string& lottery, const std::string&, const std::string& value) {
            exec(std::string("UPDATE ") + table + " SET valor_tri = IF(codigo_lot = " + q(lottery) + ", " + q(value) +
                 ", 7) WHERE " + key + " = " + q(source));
            return consoleCall(std::string("CALL ") + routine + "(" + q(owner) + ", " + q(source) + ")");
        };
    };
    const std::vector<Writer> writers = {
        {"porc_age_uno", "porcentaje_agencia", "codigo_age", "A11", false,
         [this](auto& bank, auto& lottery, auto&, auto& value) {
             return call("porc_age_uno", 19, {{0, "A11"}, {1, lottery}, {6, value}, {18, bank}});
         }},
        {"b_porc_age_todo", "porcentaje_agencia", "codigo_age", "A11", false,
         [this](auto& bank, auto&, auto& id, auto& value) {
             return call("b_porc_age_todo", 18, {{0, "A11"}, {1, bank}, {2, id}, {6, value}});
         }},
        {"porc_age_copiar", "porcentaje_agencia", "codigo_age", "A11", true,
         copy("porc_age_copiar", "porcentaje_agencia", "codigo_age", "A11", "A111")},
        {"porc_rec_uno", "porcentaje_receptor", "codigo_age", "R111", false,
         [this](auto& bank, auto& lottery, auto&, auto& value) {
             return call("porc_rec_uno", 19, {{0, "R111"}, {1, lottery}, {7, value}, {18, bank}});
         }},
        {"b_porc_rec_todo", "porcentaje_receptor", "codigo_age", "R111", false,
         [this](auto& bank, auto&, auto& id, auto& value) {
             return call("b_porc_rec_todo", 18, {{0, "R111"}, {1, bank}, {2, id}, {6, value}});
         }},
        {"porc_rec_copiar", "porcentaje_receptor", "codigo_age", "R111", true,
         copy("porc_rec_copiar", "porcentaje_receptor", "codigo_age", "R111", "R1111")},
        {"porc_max_uno", "maximos_receptor", "codigo_ban", "R111", false,
         [this](auto& bank, auto& lottery, auto&, auto& value) {
             return call("porc_max_uno", 18, {{0, "R111"}, {1, lottery}, {5, value}, {17, bank}});
         }},
        {"b_porc_max_todo", "maximos_receptor", "codigo_ban", "R111", false,
         [this](auto& bank, auto&, auto& id, auto& value) {
             return call("b_porc_max_todo", 17, {{0, "R111"}, {1, bank}, {2, id}, {6, value}});
         }},
        {"porc_max_copiar", "maximos_receptor", "codigo_ban", "R111", true,
         copy("porc_max_copiar", "maximos_receptor", "codigo_ban", "R111", "R1111")},
    };
    struct Case {
        const char* lottery;
        const char* id;
        const char* value;
        bool overCap;   // over R11's cap
    };
    const Case cases[] = {
        {"TERMINAL", "TER", "400", false},   // under
        {"TERMINAL", "TER", "500", false},   // at
        {"TERMINAL", "TER", "501", true},    // over
        {"TRIPLE A", "TRA", "99999", false}, // a cap of 0 does not limit
    };
    struct Bank {
        const char* bank;
        const char* login;
    };
    for (const Bank& b : {Bank{"0001", "red"}, Bank{"R11", "redr"}}) {
        signInAs(b.bank, b.login);
        const bool capped = std::string(b.bank) != "0001";
        for (const Writer& w : writers) {
            exec(std::string("UPDATE ") + w.table + " SET valor_tri = 7 WHERE " + w.key + " = " + q(w.owner));
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(w.name) + " at " + b.bank + ": " + c.lottery + " " + c.value);
                const bool refused = capped && c.overCap;
                const std::string answer = w.write(b.bank, c.lottery, c.id, c.value);
                EXPECT_EQ(answer, !refused  ? ""
                                  : w.copies ? "45000: Los valores del origen superan los maximos de su banca"
                                             : "45000: Valor Triple supera el maximo de su banca (500) en TERMINAL");
                EXPECT_EQ(scalar(std::string("SELECT 0e0 + valor_tri FROM ") + w.table + " WHERE " + w.key + " = " +
                                 q(w.owner) + " AND codigo_lot = " + q(c.lottery)),
                          refused ? "500" : c.value);
            }
        }
    }
}

}  // namespace
}  // namespace gvb::test

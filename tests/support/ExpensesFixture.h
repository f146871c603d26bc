#pragma once
// The bank's expenses on top of the sales network (NetworkFixture.h): the writers as the console calls
// them and rows written directly for the cases a writer would refuse to make. Business date Monday
// 2026-12-14; console users "red" (0001) and "redr" (R11) hold every right of the expenses.
#include "tests/support/NetworkFixture.h"

namespace gvb::test {

class ExpensesDb : public NetworkDb {
protected:
    // b_gastos_concepto as the console calls it: its answer.
    std::string conceptCall(const std::string& id, const std::string& desc, const std::string& parent,
                        const std::string& tipo, const std::string& op, const std::string& bank = "0001",
                        const std::string& user = "red") {
        return consoleScalar("SELECT b_gastos_concepto(" + q(id) + "," + q(desc) + "," + q(parent) + "," + q(tipo) +
                             "," + q(op) + "," + q(user) + "," + q(bank) + "," + q(tokenOf(bank)) + ") AS baca");
    }
    // b_gasto_carga as the console calls it: the new id or "0".
    std::string expense(const std::string& day, const std::string& desc, const std::string& amount,
                        const std::string& conceptId, const std::string& currency = "USD",
                        const std::string& bank = "0001", const std::string& user = "red") {
        return consoleScalar("SELECT b_gasto_carga(" + q(bank) + "," + q(day) + "," + q(desc) + "," + q(amount) + "," +
                             q(user) + "," + q(conceptId) + "," + q("{\"moneda\" : \"" + currency + "\" }") +
                             ") AS bb");
    }
    // The reversal of expense `reverses` as the console sends it: the id under "revierte" ("" sends none).
    std::string reversal(const std::string& day, const std::string& desc, const std::string& amount,
                         const std::string& conceptId, const std::string& reverses, const std::string& currency = "USD") {
        const std::string data = "{\"moneda\" : \"" + currency + "\"" +
                                 (reverses.empty() ? "" : ", \"revierte\" : \"" + reverses + "\"") + " }";
        return consoleScalar("SELECT b_gasto_carga('0001'," + q(day) + "," + q(desc) + "," + q(amount) + ",'red'," +
                             q(conceptId) + "," + q(data) + ") AS bb");
    }
    // A concept row written directly (fixed id).
    void addConcept(int id, const std::string& desc, int parent, char tipo, const std::string& bank = "0001") {
        exec("INSERT INTO gastos_concepto (id, descripcion, banca, id_pad, tipo) VALUES (" + std::to_string(id) + "," +
             q(desc) + "," + q(bank) + "," + std::to_string(parent) + ",'" + std::string(1, tipo) + "')");
    }
    // An expense row written directly.
    void addExpense(int id, const std::string& day, const std::string& desc, const std::string& amount, int conceptId,
                    const std::string& currency = "USD", const std::string& bank = "0001", char est = 'P') {
        exec("INSERT INTO gastosgene (id, fecha, fechah, descripcion, monto, tip_gas, est, codigo_ban, gasto_data) "
             "VALUES (" + std::to_string(id) + "," + q(day) + ", TIMESTAMP(" + q(day) + ", '09:00:00')," + q(desc) + "," +
             amount + "," + std::to_string(conceptId) + ",'" + std::string(1, est) + "'," + q(bank) + "," +
             q("{\"moneda\" : \"" + currency + "\" }") + ")");
    }
};

}  // namespace gvb::test

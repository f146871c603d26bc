#pragma once
// The value writers' tests (an agency's, a sub-bank's and the maxima): a super user "superr" at the
// sub-bank R11 and R11's own TRIPLE A row (12, 15, 800, 600, tope_4cf 40), which the rows created below
// R11 start from; signing in as a user once; a call's quoted argument list; and a value row read back
// as "state:v1/v2/.../v13" (the thirteen values in value order, as numbers).
#include "tests/support/NetworkFixture.h"

#include <array>
#include <string>
#include <vector>

namespace gvb::test {

class ValoresDb : public NetworkDb {
protected:
    using Values = std::array<std::string, 13>;

    void SetUp() override {
        NetworkDb::SetUp();
        if (HasFatalFailure()) return;
        addUser("R11", "superr", "clave-superr", allRights(true));
        exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, tope_tri, "
             "valor_tri, tope_4cf) VALUES ('R11', 'TRIPLE A', 'A', 12, 15, 800, 600, 40)");
    }
    // Signs the console in as bank/login, unless it is signed in so already.
    void as(const std::string& bank, const std::string& login) {
        if (who_ == bank + "/" + login) return;
        signInAs(bank, login);
        who_ = bank + "/" + login;
    }
    std::string join(const std::vector<std::string>& args) {
        std::string out;
        for (const auto& a : args) out += (out.empty() ? "" : ",") + q(a);
        return out;
    }
    // Thirteen keep signs: change nothing.
    static Values keepAll() {
        Values v;
        v.fill("=");
        return v;
    }
    // The thirteen values of the rows of `table` that `where` selects, as "v1/v2/.../v13" after the
    // state and a ":" (with `state`), ordered by lottery and joined by " | ".
    std::string valueRows(const std::string& table, const std::string& where, bool state = true,
                          bool lottery = false) {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(" + std::string(lottery ? "codigo_lot, ':', " : "") +
                      std::string(state ? "estado_lot, ':', " : "") +
                      "CONCAT_WS('/', 0e0+valor_por, 0e0+valor_por_ter, 0e0+valor_gan, 0e0+tope_tri, 0e0+tope_ter, "
                      "0e0+valor_tri, 0e0+valor_ter, 0e0+valor_pun, 0e0+valor_arr, 0e0+valor_apr_tri, 0e0+valor_vol_tri, "
                      "0e0+valor_vol_ter, 0e0+valor_esq_ter)) ORDER BY codigo_lot SEPARATOR ' | '), '') FROM " + table +
                      " WHERE " + where);
    }

private:
    std::string who_;
};

}  // namespace gvb::test

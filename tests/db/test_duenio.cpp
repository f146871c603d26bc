// Who may move which money: every routine the console may execute that writes (by its own text, or
// through anything it calls: a routine is a writer of the accounts when anything it calls writes one of
// their tables), held to one table of
// callers (the head office, a sub-bank on its own code, on its parent, on a sibling and a sibling's child,
// on an entry a bank above made, a user with queries only, a connection without a session), each with the
// answer the server must give; a refusal is a text of ours and changes nothing, and the account
// invariants hold after every call. Then the cases of loans, fixed charges, the other systems' import and
// closing in nested trees, and a sub-bank's own gain share, on the live server.
//
// The tree: 0001 > R1 (A1) > R11 (A11) > R111 (A111) > R1111 (A1111), R1 > R12 (A12) > R121 (A121), and
// 0001 > R2 (A2). The sub-bank on trial is R11 ("redr"; "caja" of R11 holds queries only); R1 ("cajar1")
// is the bank above it that enters entries on its tree.
#include "tests/support/AccountInvariants.h"
#include "tests/support/SistemasFixture.h"

#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace gvb::test {
namespace {

// Who calls, and on what.
enum class Caso {
    Central,         // the head office, on a code below the sub-bank
    Propio,          // the sub-bank on its own code (an agency of its own for the agencies' writers)
    Padre,           // on its parent (an agency of the parent)
    Hermano,         // on a sibling (its agency)
    Sobrino,         // on a sibling's child (its agency)
    EntradaArriba,   // on an entry the bank above made on a code below the sub-bank
    Consultas,       // a user of the sub-bank with queries only
    SinSesion,       // a connection that never signed in
};
const char* nombre(Caso c) {
    switch (c) {
    case Caso::Central: return "head office";
    case Caso::Propio: return "its own code";
    case Caso::Padre: return "its parent";
    case Caso::Hermano: return "a sibling";
    case Caso::Sobrino: return "a sibling's child";
    case Caso::EntradaArriba: return "an entry of a bank above";
    case Caso::Consultas: return "a queries-only user";
    case Caso::SinSesion: return "no session";
    }
    return "";
}
const Caso kCasos[] = {Caso::Central, Caso::Propio,        Caso::Padre,     Caso::Hermano,
                       Caso::Sobrino, Caso::EntradaArriba, Caso::Consultas, Caso::SinSesion};

enum class Espera { Hecho, Rechazo, NoAplica };

// The answer of one call: done, or refused with the server's text.
struct Respuesta {
    bool hecho = false;
    std::string texto;
};

class Duenio : public SistemasDb {
protected:
    void SetUp() override {
        SistemasDb::SetUp();
        if (HasFatalFailure()) return;
        exec(
            "INSERT INTO datos_banca (codigo_ban, nombre_ban, codigo_pad, estado_ban) VALUES "
            "('R121','NORTE DOS UNO','R12','A')");   // R12, a sibling of R11, is the fixture's
        exec(
            "INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age, estado_age) VALUES "
            "('A12','R12','AGENCIA NORTE DOS','A'), ('A121','R121','AGENCIA NORTE DOS UNO','A')");
        exec("CALL b_arbol_rehacer(NULL)");
        addUser("R1", "cajar1", "clave-cajar1", allRights(false), 'A', 999, 999);
        exec("UPDATE usuarios_banca SET dia_cargo = 999 WHERE usuario_ban IN ('red', 'redr')");
        // Parameters of system 16 for every code of the trial, set by the head office.
        signInAs("0001", "red");
        for (const char* a : {"A12", "A121"})
            ASSERT_EQ(porSistemas("age", params("16", a, std::string("X-") + a, "A")), "1") << a;
        for (const char* r : {"R11", "R12", "R121"})
            ASSERT_EQ(porSistemas("rec", params("16", r, std::string("X-") + r, "A")), "1") << r;
        exec("DELETE FROM sistemas_lote");
    }

    // The rows money lives in, summed: what a refused call must leave as it was.
    std::string dinero() {
        return scalar(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM pagos_envios), (SELECT COUNT(*) FROM pagos_envios_rec), "
            "(SELECT COUNT(*) FROM cargos_varios), (SELECT IFNULL(SUM(monto), 0) FROM cargos_varios), "
            "(SELECT COUNT(*) FROM cargos_varios_rec), (SELECT IFNULL(SUM(monto), 0) FROM cargos_varios_rec), "
            "(SELECT COUNT(*) FROM prestamos), (SELECT IFNULL(SUM(monto), 0) FROM prestamos), "
            "(SELECT IFNULL(SUM(abono + mask), 0) FROM prestamos), "
            "(SELECT COUNT(*) FROM prestamos_cobros), (SELECT IFNULL(SUM(monto), 0) FROM prestamos_cobros), "
            "(SELECT COUNT(*) FROM desc_cargos_fijos), (SELECT IFNULL(SUM(monto), 0) FROM desc_cargos_fijos), "
            "(SELECT IFNULL(SUM(mask), 0) FROM desc_cargos_fijos), (SELECT COUNT(*) FROM desc_cargos_fijos WHERE estado = 'A'), "
            "(SELECT COUNT(*) FROM cargos_fijos_apl), (SELECT IFNULL(SUM(monto), 0) FROM cargos_fijos_apl), "
            "(SELECT COUNT(*) FROM historico_sistemas_age), (SELECT IFNULL(SUM(ventas), 0) FROM historico_sistemas_age), "
            "(SELECT COUNT(*) FROM historico_sistemas_rec), (SELECT IFNULL(SUM(ventas), 0) FROM historico_sistemas_rec), "
            "(SELECT COUNT(*) FROM cierres_sistemas), "
            "(SELECT IFNULL(SUM(valor_gan + valor_por), 0) FROM porcentaje_sistemas_rec), "
            "(SELECT COUNT(*) FROM porcentaje_sistemas_age), (SELECT COUNT(*) FROM porcentaje_sistemas_rec), "
            "(SELECT IFNULL(SUM(saldo), 0) FROM historico_pendiente), "
            "(SELECT IFNULL(SUM(saldo), 0) FROM historico_pendiente_rec))");
    }
    std::string ultimaAuditoria() { return scalar("SELECT IFNULL(MAX(id), 0) FROM auditoria"); }
    // The refusal a function wrote to the audit trail after `desde`.
    std::string rechazoAuditado(const std::string& desde) {
        return scalar("SELECT IFNULL((SELECT SUBSTRING_INDEX(operacion, ' | RECHAZADO: ', -1) FROM auditoria WHERE id > " +
                      desde + " AND operacion LIKE '% | RECHAZADO: %' ORDER BY id DESC LIMIT 1), '')");
    }

    // A statement on the console's connection, or on one that never signed in.
    bool sinSesion_ = false;
    db::Connection otra_;
    std::string llamar(const std::string& sql) {
        if (!sinSesion_) return consoleCall(sql);
        if (!otra_.isOpen()) {
            EXPECT_TRUE(otra_.connect(db().consoleParams()));
        }
        if (otra_.execute(sql)) return {};
        return otra_.lastError().sqlstate + ": " + otra_.lastError().message;
    }
    std::string valor(const std::string& sql) {
        if (!sinSesion_) return consoleScalar(sql);
        if (!otra_.isOpen()) {
            EXPECT_TRUE(otra_.connect(db().consoleParams()));
        }
        std::vector<db::ResultSet> rs;
        EXPECT_TRUE(otra_.execute(sql, &rs)) << otra_.lastError().message;
        const Rows r = rs.empty() ? Rows{} : toRows(rs[0]);
        return r.empty() || r[0].empty() ? "" : r[0][0];
    }
    Respuesta procedimiento(const std::string& sql) {
        const std::string r = llamar(sql);
        if (r.empty()) return {true, ""};
        EXPECT_EQ(r.rfind("45000: ", 0), 0u) << "not a refusal of ours: " << r << "\n  in: " << sql;
        return {false, r.substr(std::min<std::size_t>(r.size(), 7))};
    }
    // A function that answers `hecho` when it wrote, anything else (with its text in the audit) when not.
    Respuesta funcion(const std::string& sql, const std::set<std::string>& hecho) {
        const std::string desde = ultimaAuditoria();
        const std::string v = valor(sql);
        // No answers listed: a new id is done, 0 is not.
        if (hecho.empty() ? v != "0" && !v.empty() : hecho.count(v) > 0) return {true, ""};
        const std::string t = rechazoAuditado(desde);
        return {false, t.empty() ? v : t};
    }

    // The caller of a case.
    struct Quien {
        std::string banca, usuario;
    };
    Quien quien(Caso c) {
        if (c == Caso::Central) return {"0001", "red"};
        if (c == Caso::Consultas) return {"R11", "caja"};
        return {"R11", "redr"};
    }
    void entrar(Caso c) {
        sinSesion_ = c == Caso::SinSesion;
        const Quien q = quien(c);
        signInAs(q.banca, q.usuario);
    }
    // The code a case writes on: kind 'A' (agencies) or 'R' (sub-banks).
    static std::string codigo(Caso c, char clase) {
        const bool a = clase == 'A';
        switch (c) {
        case Caso::Central: return a ? "A111" : "R111";
        case Caso::Propio: return a ? "A11" : "R11";
        case Caso::Padre: return a ? "A1" : "R1";
        case Caso::Hermano: return a ? "A12" : "R12";
        case Caso::Sobrino: return a ? "A121" : "R121";
        default: return a ? "A111" : "R111";
        }
    }
    // The bank that made the entry a case changes or deletes: the head office changes one of the
    // sub-bank's; the sub-bank, one of the bank above it (on its own agency, one of its own).
    static Quien autor(Caso c, char clase) {
        if (c == Caso::Central || c == Caso::Consultas || c == Caso::SinSesion || (c == Caso::Propio && clase == 'A'))
            return {"R11", "redr"};
        if (c == Caso::Padre) return {"0001", "red"};
        return {"R1", "cajar1"};
    }

public:
    // One writer of the table: how a case calls it (the entry it changes made first, by its author).
    struct Escritor {
        const char* rutina;
        char clase;
        bool entrada;   // changes or deletes an entry someone made
        std::function<Respuesta(Duenio&, Caso, const std::string& codigo, const Quien& q)> llama;
        std::function<std::string(Duenio&, const std::string& codigo, const Quien& autor)> crea = {};
    };
    static std::vector<Escritor> escritores();

    std::string hoy() { return kFixtureDate; }
    std::string tok(const Quien& q) { return tokenOf(q.banca); }
};

std::vector<Duenio::Escritor> Duenio::escritores() {
    auto cargo = [](const char* rutina) {
        return [rutina](Duenio& t, Caso, const std::string& cod, const Quien& q) {
            return t.procedimiento(std::string("CALL ") + rutina + "(" + t.q(cod) + "," + t.q(t.hoy()) + ",'75','x'," +
                                   t.q(q.usuario) + "," + t.q(q.banca) + ",'10')");
        };
    };
    auto creaCargo = [](const char* rutina, const char* tabla) {
        return [rutina, tabla](Duenio& t, const std::string& cod, const Quien& a) {
            t.signInAs(a.banca, a.usuario);
            EXPECT_EQ(t.consoleCall(std::string("CALL ") + rutina + "(" + t.q(cod) + "," + t.q(t.hoy()) + ",'40','x'," +
                                    t.q(a.usuario) + "," + t.q(a.banca) + ",'10')"),
                      "")
                << rutina << " " << cod << " by " << a.banca;
            return t.scalar(std::string("SELECT MAX(id) FROM ") + tabla);
        };
    };
    auto prestamo = [](const char* op) {
        return [op](Duenio& t, Caso, const std::string& cod, const Quien& q) {
            const bool alta = op[1] == 'A';
            return t.procedimiento("CALL bl_prestamo_ope(" + t.q(alta ? "0" : cod) + "," + t.q(alta ? cod : "") +
                                   ",'PRESTAMO','500','50','127',''," + t.q(op) + "," + t.q(q.banca) + "," + t.q(q.usuario) +
                                   "," + t.q(t.tok(q)) + ")");
        };
    };
    auto creaPrestamo = [](const char* op) {
        return [op](Duenio& t, const std::string& cod, const Quien& a) {
            t.signInAs(a.banca, a.usuario);
            EXPECT_EQ(t.consoleCall("CALL bl_prestamo_ope('0'," + t.q(cod) + ",'P','500','50','127',''," + t.q(op) + "," +
                                    t.q(a.banca) + "," + t.q(a.usuario) + "," + t.q(t.tokenOf(a.banca)) + ")"),
                      "")
                << op << " " << cod << " by " << a.banca;
            return t.scalar("SELECT MAX(id) FROM prestamos");
        };
    };
    auto parametros = [](const char* llamada) {
        return [llamada](Duenio& t, Caso, const std::string& cod, const Quien& q) {
            auto p = t.params("16", cod, "X-" + cod, "M", "10", "100");
            p[13] = q.usuario;
            p[14] = q.banca;
            p[15] = t.tok(q);
            std::string sql = llamada;
            for (std::size_t i = 0; i < p.size(); ++i) sql += (i ? "," : "") + t.q(p[i]);
            return t.funcion(sql + ")", {"1"});
        };
    };
    auto copia = [](const char* llamada, const char* origen) {
        return [llamada, origen](Duenio& t, Caso, const std::string& cod, const Quien& q) {
            return t.funcion(std::string(llamada) + "'16'," + t.q(origen) + "," + t.q(cod) + "," + t.q("X-" + cod) +
                                 ",'C'," + t.q(q.usuario) + "," + t.q(q.banca) + "," + t.q(t.tok(q)) + ")",
                             {"1"});
        };
    };
    auto linea = [](bool lote) {
        return [lote](Duenio& t, Caso, const std::string& cod, const Quien& q) {
            if (lote)
                return t.procedimiento("CALL his_sistemas_pro_lote('16'," + t.q(kSistemasDia) + ",'[[\"X-" + cod +
                                       "\",\"900\",\"10\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]]'," + t.q(q.usuario) + "," +
                                       t.q(q.banca) + "," + t.q(t.tok(q)) + ")");
            return t.procedimiento("CALL his_sistemas_pro('16'," + t.q(kSistemasDia) + "," + t.q("X-" + cod) +
                                   ",'900','10','','','','','','',''," + t.q(q.usuario) + "," + t.q(q.banca) + "," +
                                   t.q(t.tok(q)) + ")");
        };
    };
    return {
        {"b_pago_envio_age", 'A', false,
         [](Duenio& t, Caso, const std::string& cod, const Quien& q) {
             return t.funcion("SELECT b_pago_envio_age(" + t.q(cod) + "," + t.q(t.hoy()) + ",'60','x'," + t.q(q.usuario) +
                                  "," + t.q(q.banca) + ",'0','','0'," + t.q(t.tok(q)) + ")",
                              {});
         }},
        {"b_pagos_envios_rec", 'R', false,
         [](Duenio& t, Caso, const std::string& cod, const Quien& q) {
             return t.procedimiento("CALL b_pagos_envios_rec(" + t.q(cod) + "," + t.q(t.hoy()) + ",'60','x'," +
                                    t.q(q.usuario) + "," + t.q(q.banca) + ",'0','','0')");
         }},
        {"cargo_var", 'A', false, cargo("cargo_var")},
        {"cargo_var_rec", 'R', false, cargo("cargo_var_rec")},
        {"borracarvar", 'A', true,
         [](Duenio& t, Caso, const std::string& id, const Quien&) {
             return t.procedimiento("CALL borracarvar(" + t.q(id) + ")");
         },
         creaCargo("cargo_var", "cargos_varios")},
        {"borracarvar_rec", 'R', true,
         [](Duenio& t, Caso, const std::string& id, const Quien&) {
             return t.procedimiento("CALL borracarvar_rec(" + t.q(id) + ")");
         },
         creaCargo("cargo_var_rec", "cargos_varios_rec")},
        {"bl_prestamo_ope", 'A', false, prestamo("AA")},
        {"bl_prestamo_ope", 'R', false, prestamo("RA")},
        {"bl_prestamo_ope", 'A', true, prestamo("AM"), creaPrestamo("AA")},
        {"bl_prestamo_ope", 'R', true, prestamo("RM"), creaPrestamo("RA")},
        {"bl_prestamo_ope", 'A', true, prestamo("AE"), creaPrestamo("AA")},
        {"bl_prestamo_ope", 'R', true, prestamo("RE"), creaPrestamo("RA")},
        {"AgrCarAge", 'A', false,
         [](Duenio& t, Caso, const std::string& cod, const Quien&) {
             return t.procedimiento("CALL AgrCarAge(" + t.q(cod) + ",'LUZ','12','127','Activado')");
         }},
        {"EliCarAge", 'A', true,
         [](Duenio& t, Caso, const std::string& id, const Quien&) {
             return t.procedimiento("CALL EliCarAge(" + t.q(id) + ")");
         },
         [](Duenio& t, const std::string& cod, const Quien& a) {
             t.signInAs(a.banca, a.usuario);
             EXPECT_EQ(t.consoleCall("CALL AgrCarAge(" + t.q(cod) + ",'AGUA','9','127','Activado')"), "") << cod;
             return t.scalar("SELECT MAX(id) FROM desc_cargos_fijos");
         }},
        {"por_sistemas_age", 'A', false, parametros("SELECT por_sistemas_age(")},
        {"por_sistemas_rec", 'R', false, parametros("SELECT por_sistemas_rec(")},
        {"por_sistemas_age_copia", 'A', false, copia("SELECT por_sistemas_age_copia(", "A111")},
        {"por_sistemas_rec_copia", 'R', false, copia("SELECT por_sistemas_rec_copia(", "R111")},
        {"his_sistemas_pro", 'A', false, linea(false)},
        {"his_sistemas_pro", 'R', false, linea(false)},
        {"his_sistemas_pro_lote", 'A', false, linea(true)},
        {"his_sistemas_pro_lote", 'R', false, linea(true)},
        // The closing of a pending line for the code (put in the caller's batch as it stood before the
        // rule: the closing checks its lines again), and the deletion of a closing of the entry's author.
        {"his_sistemas_fin", 'A', false,
         [](Duenio& t, Caso c, const std::string& cod, const Quien& q) {
             if (c != Caso::SinSesion) {
                 // A day a bank above closed is closed for the caller: an earlier case's closing goes first.
                 t.exec("START TRANSACTION");
                 t.exec("BEGIN NOT ATOMIC FOR x IN (SELECT banca FROM cierres_sistemas WHERE ide_sistema = 16 AND fecha = " +
                        t.q(kSistemasDia) + " AND acc_banca_superior(" + t.q(q.banca) + ", banca)) DO CALL ots_borrar(16, " +
                        t.q(kSistemasDia) + ", x.banca); END FOR; END");
                 t.exec("COMMIT");
                 const std::string sesion = t.scalar("SELECT MAX(id) FROM b_sesiones WHERE usuario = " + t.q(q.usuario) +
                                                     " AND codigo_ban = " + t.q(q.banca));
                 t.exec("DELETE FROM sistemas_lote");
                 t.exec(
                     "INSERT INTO sistemas_lote (sesion, id_sistema, fecha, cod_2, banca, usuario, clase, cod_agencia, "
                     "cod_banca, ventas, comision, premios, utilidad, utilidad_total, queda, error_formula, recibido) "
                     "SELECT " +
                     sesion + ", 16, " + t.q(kSistemasDia) + ", " + t.q("X-" + cod) + ", " + t.q(q.banca) + ", " +
                     t.q(q.usuario) +
                     ", 'A', codigo_age, codigo_ban, 900, 90, 10, 800, 640, 0, 0, NOW() "
                     "FROM agencias_banca WHERE codigo_age = " +
                     t.q(cod));
             }
             return t.funcion("SELECT his_sistemas_fin(" + t.q(kSistemasDia) + ",'16','r','A'," + t.q(q.usuario) + "," +
                                  t.q(q.banca) + "," + t.q(t.tok(q)) + ")",
                              {"1"});
         }},
        {"his_sistemas_fin", 'A', true,
         [](Duenio& t, Caso, const std::string&, const Quien& q) {
             return t.funcion("SELECT his_sistemas_fin('2026-12-13','16','r','E'," + t.q(q.usuario) + "," + t.q(q.banca) +
                                  "," + t.q(t.tok(q)) + ")",
                              {"3"});
         },
         [](Duenio& t, const std::string& cod, const Quien& a) {
             // The day starts empty: the head office deletes what earlier cases closed.
             t.signInAs("0001", "red");
             t.fin("2026-12-13", "16", "E");
             t.signInAs(a.banca, a.usuario);
             EXPECT_EQ(t.importa("16", "2026-12-13", "X-" + cod, {"300", "20"}, a.usuario, a.banca), "") << cod;
             EXPECT_EQ(t.fin("2026-12-13", "16", "A", a.usuario, a.banca), "1") << cod << " by " << a.banca;
             return cod;
         }},
    };
}

// The answer every case expects of a writer.
Espera esperado(const Duenio::Escritor& e, Caso c) {
    // The parameters of system 16 are the head office's to write: a sub-bank writes none of them, not
    // even its own agency's (it prices nothing in a system of a bank above it).
    const bool parametros = std::string(e.rutina).rfind("por_sistemas_", 0) == 0;
    switch (c) {
    case Caso::Central: return Espera::Hecho;
    case Caso::Propio: return e.clase == 'A' && !parametros ? Espera::Hecho : Espera::Rechazo;
    case Caso::EntradaArriba: return e.entrada ? Espera::Rechazo : Espera::NoAplica;
    default: return Espera::Rechazo;
    }
}

// Writers that move no account, by what they write: each named, so that a new writer must be placed.
const std::map<std::string, const char*> kSinCuenta = {
    // users, sessions and the audit
    {"b_ent_ban", "sign-in"},
    {"b_sesion_presenta", "sign-in"},
    {"b_sesion_fin", "sign-in"},
    {"Ussban", "users"},
    {"dusuban", "users"},
    {"b_usu_cam", "own password"},
    {"aud", "audit"},
    {"b_vivo", "session"},
    {"b_usu_crea", "agency users"},
    {"b_usu_act", "agency users"},
    {"b_usu_eli", "agency users"},
    {"b_usu_age_lib", "agency users"},
    {"b_cel_usuarios", "mobile users"},
    {"b_cel_dispositivo", "mobile devices"},
    // the network and its texts
    {"b_age_zon", "agencies"},
    {"b_age_cam_est", "agencies"},
    {"b_age_aut", "agency rights"},
    {"b_rec_est", "sub-banks"},
    {"b_rec_aut", "sub-bank rights"},
    {"b_rec_aut_lista", "sub-bank rights"},
    {"bl_cobradores", "collectors"},
    {"bl_ruta_cobrador", "collectors"},
    {"banco_cuenta_mant", "bank accounts"},
    {"b_datos_vendedores", "sellers"},
    {"b_correo_nuv", "mail"},
    {"b_correo_eli", "mail"},
    {"AddGrp", "groups"},
    {"EditGrp", "groups"},
    {"DropGrp", "groups"},
    {"b_zon_crea", "zones"},
    {"b_zon_eli", "zones"},
    {"Bmensa", "messages"},
    {"Borramen", "messages"},
    {"B_mensa", "messages"},
    {"b_Borramen", "messages"},
    {"bl_app_seriales", "devices"},
    {"b_maq_mod", "terminals"},
    {"b_maq_bor", "terminals"},
    // the lotteries, limits and the values' own rule (written only below the bank: b_val_receptor)
    {"rifa_nueva", "raffles"},
    {"b_top_dina_agre", "limits"},
    {"b_top_dina_bor", "limits"},
    {"b_tope_grupo_mod", "limits"},
    {"b_tope_grupo_age", "limits"},
    {"bl_val_pre_moni", "limits"},
    {"act_loteria", "lotteries"},
    {"b_lot_ord", "lotteries"},
    {"b_lot_cam_est", "lotteries"},
    {"porc_rec_crea", "values"},
    {"porc_rec_copiar", "values"},
    {"DelPor02", "values"},
    {"DelPor01", "values"},
    {"porc_rec_uno", "values"},
    {"b_porc_rec_todo", "values"},
    {"porc_max_crea", "values"},
    {"porc_max_copiar", "values"},
    {"DelMax02", "values"},
    {"DelMax01", "values"},
    {"porc_max_uno", "values"},
    {"b_porc_max_todo", "values"},
    {"maxi_grup_crea", "values"},
    {"maxi_grup_copiar", "values"},
    {"maxi_grup_uno", "values"},
    {"b_tapados", "blocked numbers"},
    {"b_tapados_borrar", "blocked numbers"},
    {"Rcom02", "blocked numbers"},
    {"porc_agen_crea", "values"},
    {"porc_age_copiar", "values"},
    {"DelPorAge02", "values"},
    {"DelPorAge01", "values"},
    {"porc_age_uno", "values"},
    {"b_porc_age_todo", "values"},
    // prizes and results (the head office's settlement), sales lists and reports
    {"anularb", "tickets"},
    {"bl_premios_fecha", "prizes"},
    {"b_premiar_tri", "prizes"},
    {"bl_agemoni", "report"},
    {"bl_age_clasifica", "report"},
    {"bl_ventas_equipo", "report"},
    {"valilist", "lists"},
    {"bl_lote_usu", "report"},
    {"bl_monitoreo_linea", "report"},
    {"bl_ana_rent", "report"},
    {"bl_analisis_rentabilidad", "report"},
    {"bl_venta_global_consolidada", "report"},
    {"bl_prestamos", "report"},
    // expenses, concepts, and the start of an import (the session's own pending batch)
    {"b_gastos_concepto", "expenses"},
    {"b_gasto_carga", "expenses"},
    {"b_gasto_concilia", "expenses"},
    {"car_concepto", "concepts"},
    {"his_sistemas_lote", "the session's pending batch"},
    {"his_sistemas_fuera_lote", "the lines the session leaves out of its pending batch"},
    {"his_sistemas_margen",
     "nothing of the day: the import preview's question (a refusal's audit, and the system's formulas compiled)"},
    {"his_sistemas_fuera_auditar", "the audit of the lines the session's pending batch leaves out, prepared"},
};

// Every routine the console's role may execute that writes by its own text (as the security test tells a
// writer).
Rows escritoresDelServidor(TestDb& db) {
    return db.rows(
        "SELECT r.ROUTINE_NAME, r.ROUTINE_DEFINITION FROM information_schema.ROUTINES r "
        "JOIN mysql.procs_priv p ON p.Db = r.ROUTINE_SCHEMA AND p.Routine_name = r.ROUTINE_NAME "
        "AND p.User = 'gvb_consola_rol' AND FIND_IN_SET('Execute', p.Proc_priv) > 0 "
        "WHERE r.ROUTINE_SCHEMA = DATABASE() AND (r.SQL_DATA_ACCESS = 'MODIFIES SQL DATA' OR r.ROUTINE_DEFINITION REGEXP "
        "'(INSERT|REPLACE)[[:space:]]+(IGNORE[[:space:]]+)?INTO|UPDATE[[:space:]]+[[:alnum:]_`.]+([[:space:]]+[[:alnum:]_]+)?"
        "[[:space:]]+SET|DELETE[[:space:]]+([[:alnum:]_]+[[:space:]]+)?FROM|CALL[[:space:]]') ORDER BY 1");
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Routines held to move no account that still write the day rows, only through the recomputation of
// the accounts (acc_recalc and its kin): each named with why, so that a new one must be placed.
const std::map<std::string, const char*> kRecalculan = {
    {"b_agre_age", "a new agency gets its day row of today"},
    {"b_age_mod", "a moved agency's day rows follow its owner"},
    {"b_age_eli", "a deleted agency's all-zero day rows go with it"},
    {"b_rec_cre", "a new sub-bank gets its day row of today"},
    {"b_rec_eli", "a deleted sub-bank's all-zero day rows go with it"},
    {"b_premiun", "a result recomputes the day rows of the codes it reaches"},
    {"rpremage", "a prize recomputes the day rows of the codes it reaches"},
};
// The day rows: recomputed from the sources, never a movement of money themselves.
const std::set<std::string> kFilasDelDia = {"historico_pendiente", "historico_pendiente_rec"};
// The sales history the day rows sum, which a result or a prize derives again from the day's lines
// (b_historia_dia), never from an amount a user typed: only these routines of kRecalculan write it.
const std::set<std::string> kHistoriaDeVentas = {"historico_ganancias", "historico_ganancias_rec"};
const std::set<std::string> kDerivanLaHistoria = {"b_premiun", "rpremage"};
// A code's deletion also takes the rows that belong only to it: its other systems' parameters (one with
// any movement is refused: acc_con_historia).
const std::map<std::string, std::string> kBorraCodigo = {{"b_age_eli", "porcentaje_sistemas_age"},
                                                         {"b_rec_eli", "porcentaje_sistemas_rec"}};

// Every routine of the schema: its name (lower case), definition and whether the console's role may
// execute it.
struct Rutina {
    std::string texto;
    bool consola = false;
    bool modifica = false;
};
std::map<std::string, Rutina> rutinasDelServidor(TestDb& db) {
    std::map<std::string, Rutina> r;
    for (const auto& f : db.rows(
             "SELECT LOWER(r.ROUTINE_NAME), r.ROUTINE_DEFINITION, r.SQL_DATA_ACCESS = 'MODIFIES SQL DATA', "
             "EXISTS (SELECT 1 FROM mysql.procs_priv p WHERE p.Db = r.ROUTINE_SCHEMA AND p.Routine_name = r.ROUTINE_NAME "
             "AND p.User = 'gvb_consola_rol' AND FIND_IN_SET('Execute', p.Proc_priv) > 0) "
             "FROM information_schema.ROUTINES r WHERE r.ROUTINE_SCHEMA = DATABASE()"))
        r[f[0]] = {f[1], f[3] == "1", f[2] == "1"};
    return r;
}

// The routines a text calls: every name followed by "(" that is a routine of the schema (a CALL or a
// function in an expression).
std::set<std::string> llamadas(const std::string& texto, const std::map<std::string, Rutina>& rutinas) {
    std::set<std::string> r;
    std::size_t i = 0;
    const auto palabra = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < texto.size()) {
        if (!palabra(texto[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < texto.size() && palabra(texto[j])) ++j;
        const std::string nombre = texto.substr(i, j - i);
        std::size_t k = j;
        while (k < texto.size() && std::isspace(static_cast<unsigned char>(texto[k]))) ++k;
        if (k < texto.size() && texto[k] == '(' && (i == 0 || texto[i - 1] != '.') && rutinas.count(lower(nombre)))
            r.insert(lower(nombre));
        i = j;
    }
    return r;
}

// The tables of an account: the movements, loans and fixed charges, the other systems' rows and
// parameters, the sales history the day rows sum (historico_ganancias), and the day rows themselves.
const char* const kTablasDeCuenta =
    "cargos_varios|cargos_varios_rec|pagos_envios|pagos_envios_rec|prestamos|prestamos_cobros|desc_cargos_fijos|"
    "cargos_fijos_apl|historico_sistemas_age|historico_sistemas_rec|cierres_sistemas|porcentaje_sistemas_age|"
    "porcentaje_sistemas_rec|historico_ganancias|historico_ganancias_rec|historico_pendiente|historico_pendiente_rec";

// The text with every parenthesised part taken out (the derived tables and subqueries of a statement, which
// are read, never written).
std::string sinParentesis(const std::string& t) {
    std::string r;
    int nivel = 0;
    for (char c : t) {
        if (c == '(')
            ++nivel;
        else if (c == ')' && nivel > 0)
            --nivel;
        else if (nivel == 0)
            r += c;
    }
    return r;
}

// The account tables one routine's own text writes: INSERT [IGNORE] INTO, REPLACE [INTO], DELETE [alias]
// FROM and every table of an UPDATE's table list (a multi-table UPDATE ... JOIN ... SET names them all),
// each name bare or back-quoted.
std::set<std::string> tablasEscritas(const std::string& texto) {
    static const std::regex directa(std::string(
                                        R"(\b(INSERT\s+(IGNORE\s+)?INTO|REPLACE(\s+INTO)?|DELETE\s+(\w+\s+)?FROM)\s+`?()") +
                                        kTablasDeCuenta + R"()`?(\b|\s|\())",
                                    std::regex::icase);
    static const std::regex update(R"(\bUPDATE\s+([\s\S]*?)\bSET\b)", std::regex::icase);
    static const std::regex tabla(std::string(R"((^|[^\w])`?()") + kTablasDeCuenta + R"()`?([^\w]|$))", std::regex::icase);
    std::set<std::string> r;
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), directa); it != std::sregex_iterator(); ++it)
        r.insert(lower((*it)[5]));
    for (auto it = std::sregex_iterator(texto.begin(), texto.end(), update); it != std::sregex_iterator(); ++it) {
        const std::string lista = sinParentesis((*it)[1]);
        for (auto t = std::sregex_iterator(lista.begin(), lista.end(), tabla); t != std::sregex_iterator(); ++t)
            r.insert(lower((*t)[2]));
    }
    return r;
}

// Routines whose statements the test cannot read (built at run time: PREPARE ... FROM, EXECUTE IMMEDIATE),
// each with what they write, no account table; one reached by the console that is not placed here counts as
// a writer of an account.
const std::map<std::string, const char*> kSentenciasArmadas = {
    {"b_instalacion_cuenta", "the installation's database account and its grants"},
    {"b_instalacion_cuentas_depura", "the installations' database accounts"},
    {"b_lineas_alterar", "the line tables' partitions"},
};

// For every routine, the account tables it writes itself or through anything it calls, each with the
// chain of calls that reaches it ("a > b > table").
std::map<std::string, std::map<std::string, std::string>> escriturasDeCuenta(const std::map<std::string, Rutina>& rutinas) {
    std::map<std::string, std::map<std::string, std::string>> escribe;
    std::map<std::string, std::set<std::string>> llama;
    static const std::regex armada(R"(\bPREPARE\s+\w+\s+FROM\b|\bEXECUTE\s+IMMEDIATE\b)", std::regex::icase);
    for (const auto& [nombre, r] : rutinas) {
        for (const auto& tabla : tablasEscritas(r.texto)) escribe[nombre].emplace(tabla, nombre + " > " + tabla);
        // A statement built at run time the test cannot read: a writer of an account, unless placed above.
        if (std::regex_search(r.texto, armada) && !kSentenciasArmadas.count(nombre))
            escribe[nombre].emplace("(sentencia armada)", nombre + " > PREPARE/EXECUTE");
        llama[nombre] = llamadas(r.texto, rutinas);
    }
    // What a callee reaches, its caller reaches, until nothing more is learnt (calls may nest deeply).
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (const auto& [nombre, destinos] : llama)
            for (const auto& d : destinos) {
                if (d == nombre || !escribe.count(d)) continue;
                const auto alcanzadas = escribe[d];
                for (const auto& [tabla, camino] : alcanzadas)
                    if (escribe[nombre].emplace(tabla, nombre + " > " + camino).second) cambio = true;
            }
    }
    return escribe;
}

// The writers' pattern reads every form of a write: REPLACE, a multi-table UPDATE (its derived tables
// only read), back-quoted names, a write of the sales history the day rows sum, a statement built at run
// time (counted as a write it cannot read), and what a callee writes.
TEST(DuenioPatron, ReadsEveryFormOfAWrite) {
    const std::map<std::string, Rutina> rutinas = {
        {"a", {"REPLACE INTO pagos_envios (id) VALUES (1)"}},
        {"b", {"UPDATE seq_0_to_9 s STRAIGHT_JOIN `cargos_varios` v ON v.id = s.seq SET v.monto = 0"}},
        {"c", {"INSERT INTO `prestamos` (id) VALUES (1)"}},
        {"d", {"SET @t = 'x'; PREPARE s FROM @t; EXECUTE s;"}},
        {"e", {"INSERT IGNORE INTO historico_ganancias_rec SELECT 1"}},
        {"f", {"UPDATE historico_pendiente h LEFT JOIN (SELECT fecha FROM pagos_envios) p ON 1 SET h.pagos = 0"}},
        {"g", {"CALL e()"}},
    };
    std::map<std::string, std::set<std::string>> leidas;
    for (const auto& [nombre, tablas] : escriturasDeCuenta(rutinas))
        for (const auto& t : tablas) leidas[nombre].insert(t.first);
    const std::map<std::string, std::set<std::string>> esperadas = {
        {"a", {"pagos_envios"}},
        {"b", {"cargos_varios"}},
        {"c", {"prestamos"}},
        {"d", {"(sentencia armada)"}},
        {"e", {"historico_ganancias_rec"}},
        {"f", {"historico_pendiente"}},
        {"g", {"historico_ganancias_rec"}},
    };
    EXPECT_EQ(leidas, esperadas);
}

TEST_F(Duenio, EveryWriterTheConsoleMayCallKeepsToWhoWritesWhichAccount) {
    const auto tabla = escritores();
    std::set<std::string> enTabla;
    for (const auto& e : tabla) enTabla.insert(e.rutina);
    std::set<std::string> enTablaMin;
    for (const auto& t : enTabla) enTablaMin.insert(lower(t));
    // A routine writes an account when it writes one of the tables an account is made of, itself or
    // through anything it calls; a writer outside the table must do neither, nor call a writer of the
    // table.
    const auto rutinas = rutinasDelServidor(db());
    const auto escribe = escriturasDeCuenta(rutinas);
    std::map<std::string, std::string> porMinuscula;
    std::size_t escritores = 0;
    for (const auto& r : escritoresDelServidor(db())) porMinuscula[lower(r[0])] = r[0];
    for (const auto& [nombre, r] : rutinas) {
        if (!r.consola) continue;
        const auto e = escribe.find(nombre);
        const bool cuenta = e != escribe.end() && !e->second.empty();
        const auto real = porMinuscula.find(nombre);
        // A writer by its own text (as the security test tells one), or by what it calls.
        if (real == porMinuscula.end() && !cuenta) continue;
        ++escritores;
        const std::string n = real != porMinuscula.end() ? real->second : nombre;
        if (enTablaMin.count(nombre)) continue;
        const bool sinCuenta = kSinCuenta.count(n) > 0;
        const bool recalcula = kRecalculan.count(n) > 0;
        EXPECT_TRUE(sinCuenta || recalcula) << n << " writes and the console may call it: it has no row in the table";
        if (cuenta) {
            for (const auto& [t, camino] : e->second) {
                const auto borra = kBorraCodigo.find(n);
                EXPECT_TRUE(recalcula && (kFilasDelDia.count(t) || (borra != kBorraCodigo.end() && borra->second == t) ||
                                          (kDerivanLaHistoria.count(n) && kHistoriaDeVentas.count(t))))
                    << n << " is held to move no account, but writes one: " << camino;
            }
        }
        for (const auto& t : enTablaMin) EXPECT_EQ(llamadas(r.texto, rutinas).count(t), 0u) << n << " calls " << t;
    }
    ASSERT_GT(escritores, 50u);
    for (const auto& n : kRecalculan)
        EXPECT_TRUE(escribe.count(lower(n.first)) && !escribe.at(lower(n.first)).empty())
            << n.first << " is held to recompute the day rows, but writes no account";
    for (const auto& t : enTabla)
        EXPECT_TRUE(rutinas.count(lower(t)) && rutinas.at(lower(t)).consola) << t << " is no writer the console may call";

    for (const auto& e : tabla) {
        for (Caso c : kCasos) {
            const Espera espera = esperado(e, c);
            if (espera == Espera::NoAplica) continue;
            std::string objetivo = codigo(c, e.clase);
            if (e.entrada) objetivo = e.crea(*this, objetivo, autor(c, e.clase));
            entrar(c);
            const Quien q = quien(c);
            const std::string antes = dinero();
            const Respuesta r = e.llama(*this, c, objetivo, q);
            const std::string que = std::string(e.rutina) + " '" + e.clase + "'" + (e.entrada ? " (entry)" : "") + " by " +
                                    nombre(c) + " on " + objetivo;
            if (espera == Espera::Hecho) {
                EXPECT_TRUE(r.hecho) << que << ": " << r.texto;
            } else {
                EXPECT_FALSE(r.hecho) << que << " was done";
                EXPECT_FALSE(r.texto.empty()) << que;
                EXPECT_EQ(dinero(), antes) << que << " was refused (" << r.texto << ") but changed money";
                // A code outside the caller's tree is named as it was typed, never by its owner.
                if (!e.entrada && r.texto.find("no pertenece a su red") != std::string::npos) {
                    EXPECT_EQ(r.texto, "El codigo " + objetivo + " no pertenece a su red") << que;
                }
            }
            EXPECT_EQ(account::breaches(db()), Rows{}) << que;
            sinSesion_ = false;
        }
    }
}

// A day the head office closed is closed for the banks below it: their import, closing and deletion
// are refused naming the head office, and nothing of the day moves (rows, postings, accounts). Its
// deletion opens the day again; a sub-bank's closing then replaces the lines of the banks below it
// (a child sub-bank's row as its line included), and the head office's next closing replaces every
// line of the banks below it, so a sub-bank's imported row never hides a line of the head office's.
TEST_F(Duenio, ADayABankAboveClosedIsClosedForTheBanksBelowIt) {
    const std::string cerrado =
        "Ese dia ya lo cerro la banca 0001: solo ella o una banca superior lo cambia (eliminando su cierre se abre "
        "de nuevo)";
    signInAs("0001", "red");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    const std::string antes = dinero();
    auto dia = [&] {
        return rows(
            "SELECT 'A', cod_agencia, ventas, banca FROM historico_sistemas_age UNION ALL SELECT 'R', "
            "cod_agencia, CONCAT(origen, ventas), banca FROM historico_sistemas_rec UNION ALL SELECT 'CA', "
            "cod_agencia, monto, banca FROM cargos_varios WHERE tipo_car = 16 UNION ALL SELECT 'CR', "
            "cod_agencia, monto, banca FROM cargos_varios_rec WHERE tipo_car = 16 ORDER BY 1, 2");
    };
    const Rows deLaCentral = dia();
    for (const auto& [banca, usuario, cod2] :
         {std::array<std::string, 3>{"R1", "cajar1", "X-R11"}, std::array<std::string, 3>{"R11", "redr", "X-A111"},
          std::array<std::string, 3>{"R1", "cajar1", "X-A1"}}) {
        signInAs(banca, usuario);
        EXPECT_EQ(importa("16", kSistemasDia, cod2, {"0", "0"}, usuario, banca), "45000: " + cerrado) << banca;
        for (const char* modo : {"A", "E"}) {
            const std::string desde = ultimaAuditoria();
            EXPECT_EQ(fin(kSistemasDia, "16", modo, usuario, banca), "0") << banca << " " << modo;
            EXPECT_EQ(rechazoAuditado(desde), cerrado) << banca << " " << modo;
        }
    }
    EXPECT_EQ(dia(), deLaCentral);
    EXPECT_EQ(dinero(), antes);

    // Open again: R11 closes its lines, R1 closes R11's row as its line, which replaces R11's day.
    signInAs("0001", "red");
    ASSERT_EQ(fin(kSistemasDia, "16", "E"), "3");
    signInAs("R11", "redr");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}, "redr", "R11"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "1");
    signInAs("R1", "cajar1");
    ASSERT_EQ(importa("16", kSistemasDia, "X-R11", {"0", "0"}, "cajar1", "R1"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "cajar1", "R1"), "1");
    EXPECT_EQ(rows("SELECT cod_agencia, origen, banca FROM historico_sistemas_rec WHERE origen = 'I' UNION ALL "
                   "SELECT cod_agencia, 'A', banca FROM historico_sistemas_age ORDER BY 1"),
              (Rows{{"R11", "I", "R1"}}));
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas WHERE ide_sistema = 16"), (Rows{{"R1"}}));
    // The head office's closing of its file: R1's row of R11 goes, A111's line reaches R11 and R1 again.
    signInAs("0001", "red");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(dia(), deLaCentral);
    EXPECT_EQ(dinero(), antes);
    EXPECT_EQ(rows("SELECT banca FROM cierres_sistemas WHERE ide_sistema = 16"), (Rows{{"0001"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A sub-bank's deletion of its closing keeps to the user's window for charges, as its postings did; the
// head office's closing takes over the line the sub-bank closed, with its posting.
TEST_F(Duenio, AClosingsDeletionKeepsToTheUsersWindow) {
    signInAs("R11", "redr");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"200", "50"}, "redr", "R11"), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A", "redr", "R11"), "1");
    exec("UPDATE usuarios_banca SET dia_cargo = 0 WHERE usuario_ban = 'redr'");
    const std::string antes = dinero();
    const std::string desde = ultimaAuditoria();
    EXPECT_EQ(fin(kSistemasDia, "16", "E", "redr", "R11"), "0");
    EXPECT_EQ(rechazoAuditado(desde), "La fecha es anterior a la permitida para cargos");
    EXPECT_EQ(dinero(), antes);
    // The head office's closing replaces the sub-bank's line, with its posting.
    signInAs("0001", "red");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A111", {"300", "50"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    EXPECT_EQ(rows("SELECT cod_agencia, ventas, banca FROM historico_sistemas_age"), (Rows{{"A111", "300.00", "0001"}}));
    EXPECT_EQ(rows("SELECT cod_agencia, banca FROM cargos_varios WHERE tipo_car = 16"), (Rows{{"A111", "0001"}}));
    EXPECT_EQ(account::breaches(db()), Rows{});
}

// A sub-bank never sets its own gain share: the head office's next closing charges it by the share the
// head office set.
TEST_F(Duenio, ASubBankDoesNotSetItsOwnGainShare) {
    signInAs("R1", "cajar1");
    auto propio = params("16", "R1", "X-R1", "M", "10", "100");
    propio[13] = "cajar1";
    propio[14] = "R1";
    propio[15] = tokenOf("R1");
    EXPECT_EQ(porSistemas("rec", propio), "Su banca no escribe en su propia cuenta: lo hace la banca de la que depende");
    auto copia = std::vector<std::string>{"16", "R11", "R1", "X-R1", "C", "cajar1", "R1", tokenOf("R1")};
    EXPECT_EQ(this->copia("rec", copia), "Su banca no escribe en su propia cuenta: lo hace la banca de la que depende");
    EXPECT_EQ(scalar("SELECT valor_gan FROM porcentaje_sistemas_rec WHERE ide_sistema = 16 AND cod_agencia = 'R1'"),
              "40.00");
    signInAs("0001", "red");
    ASSERT_EQ(importa("16", kSistemasDia, "X-A1", {"1000", "300"}), "");
    ASSERT_EQ(fin(kSistemasDia, "16", "A"), "1");
    // R1's row: 600 of utilidad less its 40 % share.
    EXPECT_EQ(scalar("SELECT monto FROM cargos_varios_rec WHERE tipo_car = 16 AND cod_agencia = 'R1'"), "360.00");
    EXPECT_EQ(account::breaches(db()), Rows{});
}

}   // namespace
}   // namespace gvb::test

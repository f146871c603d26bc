#pragma once
// An other system's day for the import benchmarks, set up on the bench bank as a bank sets one up:
// a system of the head bank ("LOTO BENCH") with its import layout (two heading lines, the code in
// column A, the gross sales in B, the total line filtered out, nine amount columns C2..C10 sent),
// every agency's and sub-bank's code mapped ("LB-<code>") with the formulas a bank uses (sales C2,
// commission VENTAS*POR/100, prizes C4, a bank's share GAN), and its days' workbooks of N lines as
// LibreOffice writes them (CSV converted by `soffice --headless --convert-to xlsx`). A day of more
// lines than the bank has agencies gets agencies of its own ("BI000001"...) under the sub-banks.
// restore() removes all of it: the day deleted as the console deletes it, the system, its codes and
// those agencies with every row they left.
#include "bench/Console.h"
#include "othersys/Preve.h"
#include "platform/Form.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace gvb::bench {

class ImportDay {
public:
    static constexpr const char* kName = "LOTO BENCH";
    static constexpr const char* kExtraPrefix = "BI";
    // The system's import layout (cargo_data; its first data row is 3, every column C1..C10 sent).
    static constexpr const char* kLayout =
        R"({"filtros":["Total"],"xcol":"1","NrocolBrutas":"2","MontosCero":"false","Pos_cod_2":"1"})";
    static constexpr const char* kFirstRow = "3";

    // Sets the system up with codes for `lines` lines (agencies added when the bank has fewer).
    ImportDay(DbBench& b, int lines) : b_(b) {
        restore();
        id_ = b_.value("SELECT IFNULL(MAX(id), 0) + 1 FROM cargos_concepto");
        day_ = b_.value("SELECT hoy() - INTERVAL 1 DAY");
        const long long have = b_.number("SELECT COUNT(*) FROM agencias_banca");
        if (have < lines) {
            // Spread over the sub-banks that own agencies, as the network's own are.
            b_.must("CREATE TEMPORARY TABLE bench_imp_n (n INT UNSIGNED NOT NULL PRIMARY KEY)");
            b_.must("INSERT INTO bench_imp_n SELECT seq FROM seq_1_to_" + std::to_string(lines - have));
            b_.must(
                "CREATE TEMPORARY TABLE bench_imp_ban (k INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                "codigo_ban VARCHAR(10) NOT NULL) SELECT DISTINCT codigo_ban FROM agencias_banca ORDER BY codigo_ban");
            const std::string banks = b_.value("SELECT COUNT(*) FROM bench_imp_ban");
            b_.must(std::string("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) SELECT CONCAT('") +
                    kExtraPrefix +
                    "', LPAD(n.n, 6, '0')), k.codigo_ban, CONCAT('AGENCIA IMPORTADA ', n.n) FROM "
                    "bench_imp_n n JOIN bench_imp_ban k ON k.k = 1 + n.n MOD " +
                    banks);
            b_.must("DROP TEMPORARY TABLE bench_imp_n, bench_imp_ban");
            // As if the bank had them when the import's day closed: in that day's tree and with their day
            // rows from it on, as the day's opening gives every agency (untimed).
            b_.must("INSERT IGNORE INTO arbol_dia_agencias (fecha, codigo_age, codigo_ban) SELECT " + b_.q(day_) +
                    ", codigo_age, codigo_ban FROM agencias_banca WHERE codigo_age LIKE '" + kExtraPrefix + "0%'");
            b_.must("CALL acc_recalc(NULL, " + b_.q(day_) + ")");
        }
        b_.must(
            "INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles, linea_ini, ruta_def, "
            "c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, lc1, lc2, lc3, lc4, lc5, lc6, lc7, lc8, lc9, lc10, cargo_data) "
            "VALUES (" +
            id_ + ", " + b_.q(kName) + ", '0001', 1, 0, 0, " + std::string(kFirstRow) +
            ", '', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
            "'Codigo', 'Ventas', 'Anulado', 'Premios', 'Pagado', 'Comision', 'Tickets', 'Bono', 'Ajuste', 'Neto', " +
            b_.q(kLayout) + ")");
        b_.must(
            "INSERT INTO porcentaje_sistemas_age (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, "
            "cpremios, dia_queda, valor_que, valor_gan, cqueda, cutilidad) SELECT " +
            id_ +
            ", codigo_age, "
            "CONCAT('LB-', codigo_age), 'C2', 12, 'VENTAS*POR/100', 'C4', 0, 0, 30, '', '' FROM agencias_banca");
        b_.must(
            "INSERT INTO porcentaje_sistemas_rec (ide_sistema, cod_agencia, cod_2, cventas, valor_por, ccomision, "
            "cpremios, dia_queda, valor_que, valor_gan, cqueda, cutilidad) SELECT " +
            id_ +
            ", codigo_ban, "
            "CONCAT('LB-', codigo_ban), 'C2', 0, '0', 'C4', 0, 0, 10, '', '' FROM datos_banca "
            "WHERE codigo_ban <> '0001'");
        codes_.clear();
        std::vector<gvb::db::ResultSet> rs;
        b_.must("SELECT cod_2 FROM porcentaje_sistemas_age WHERE ide_sistema = " + id_ + " ORDER BY cod_agencia LIMIT " +
                    std::to_string(lines),
                &rs);
        for (const auto& r : rs[0].rows) codes_.push_back(*r[0]);
    }

    const std::string& id() const { return id_; }
    const std::string& day() const { return day_; }   // yesterday, ISO

    // Writes the day's workbook of `lines` lines into `dir` with LibreOffice; its path.
    std::string workbook(const QString& dir, int lines) {
        if (lines > static_cast<int>(codes_.size())) b_.die("more lines than codes");
        return writeWorkbook(b_, dir, day_, std::vector<std::string>(codes_.begin(), codes_.begin() + lines));
    }

    // A day's workbook of a line per code, written as CSV and converted by LibreOffice into `dir`;
    // its path. Needs no database: the preview's figures are taken on made-up codes too.
    static std::string writeWorkbook(const DbBench& b, const QString& dir, const std::string& day,
                                     const std::vector<std::string>& codes) {
        const auto lines = static_cast<int>(codes.size());
        const QString base = QDir(dir).filePath(QStringLiteral("dia_%1").arg(lines));
        {
            std::ofstream csv((base + ".csv").toStdString());
            csv << "Reporte de ventas por agencia " << day << ",,,,,,,,,\n"
                << "Codigo,Ventas,Anulado,Premios,Pagado,Comision,Tickets,Bono,Ajuste,Neto\n";
            char buf[256];
            for (int i = 0; i < lines; ++i) {
                // Cents and whole amounts, as a provider's day shows them (every line sold something:
                // the layout leaves out a line whose gross sales are 0).
                const long long cents = 50000 + (i * 7919LL) % 2500000;
                const long long prizes = cents * (i % 13) / 20, paid = prizes - prizes / 7, annulled = cents / 50;
                const long long commission = cents * 12 / 100, bonus = i % 5 == 0 ? 1000 : 0;
                std::snprintf(buf, sizeof buf,
                              "%s,%lld.%02lld,%lld.%02lld,%lld.%02lld,%lld.%02lld,%lld.%02lld,%lld,%lld,0,%lld.%02lld\n",
                              codes[static_cast<std::size_t>(i)].c_str(), cents / 100, cents % 100, annulled / 100,
                              annulled % 100, prizes / 100, prizes % 100, paid / 100, paid % 100, commission / 100,
                              commission % 100, 1 + cents / 150000, bonus / 100, (cents - prizes - commission) / 100,
                              (cents - prizes - commission) % 100);
                csv << buf;
            }
            csv << "Total General,1,1,1,1,1,1,1,1,1\n";
        }
        // As the import tests convert theirs: comma, quote, UTF-8, English, the code column as text.
        QProcess lo;
        lo.start(QStringLiteral("soffice"),
                 {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=file://") + dir + "/lo-profile",
                  QStringLiteral("--infilter=CSV:44,34,76,1,1/2,1033"), QStringLiteral("--convert-to"),
                  QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir, base + ".csv"});
        if (!lo.waitForFinished(600000) || lo.exitCode() != 0 || !QDir(dir).exists(base + ".xlsx"))
            b.die("soffice did not convert " + (base + ".csv").toStdString() +
                  " (package libreoffice-calc-nogui): " + lo.readAllStandardError().toStdString());
        return (base + ".xlsx").toStdString();
    }

    // "Procesar"'s confirmation answered as the staff answer it, while the guard lives.
    struct Confirmations {
        Confirmations() {
            gvb::ui::setModalHook([](TForm& form) {
                if (auto* ask = qobject_cast<TfrmPreve1*>(&form)) {
                    ask->Edit1->setText(QStringLiteral("si"));
                    ask->cmdAceptar->click();
                    return static_cast<int>(gvb::ui::mrOk);
                }
                return static_cast<int>(gvb::ui::mrCancel);
            });
        }
        ~Confirmations() { gvb::ui::setModalHook({}); }
    };

    // restore() after the day is deleted as the console deletes it (his_sistemas_fin 'E' on the
    // console's signed-in connection: postings and account rows recomputed).
    void restore(gvb::db::Connection& console, const ConsoleLogin& who) {
        restore(&console, "SELECT his_sistemas_fin(" + b_.q(day_) + ", " + b_.q(id_) + ", '', 'E', " + b_.q(who.user) +
                              ", " + b_.q(who.bank) + ", " + b_.q(who.token) + ")");
    }

    // Removes what an earlier run or this one left: the system's rows and closings (the day's
    // postings and account rows recomputed by the console's deletion first, when one is open), the
    // system, its codes and the agencies made for it with their rows.
    void restore(gvb::db::Connection* console = nullptr, const std::string& deletion = {}) {
        if (console && !deletion.empty()) console->execute(deletion);
        const std::string ids = "(SELECT id FROM cargos_concepto WHERE nombre = " + b_.q(kName) + ")";
        for (const char* t : {"sistemas_lote", "historico_sistemas_age", "historico_sistemas_rec", "sistemas_sin_codigo"})
            b_.must(std::string("DELETE FROM ") + t + " WHERE id_sistema IN " + ids);
        b_.must("DELETE FROM cierres_sistemas WHERE ide_sistema IN " + ids);
        b_.must("DELETE FROM cargos_varios WHERE tipo_car IN " + ids);
        b_.must("DELETE FROM cargos_varios_rec WHERE tipo_car IN " + ids);
        b_.must("DELETE FROM porcentaje_sistemas_age WHERE ide_sistema IN " + ids);
        b_.must("DELETE FROM porcentaje_sistemas_rec WHERE ide_sistema IN " + ids);
        b_.must("DELETE FROM cargos_concepto WHERE nombre = " + b_.q(kName));
        if (b_.number(std::string("SELECT COUNT(*) FROM agencias_banca WHERE codigo_age LIKE '") + kExtraPrefix + "0%'") ==
            0)
            return;
        // Every row the made agencies left, in any table keyed by an agency's code.
        std::vector<gvb::db::ResultSet> rs;
        b_.must(
            "SELECT c.TABLE_NAME FROM information_schema.COLUMNS c JOIN information_schema.TABLES t ON "
            "t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME AND t.TABLE_TYPE = 'BASE TABLE' "
            "WHERE c.TABLE_SCHEMA = DATABASE() AND c.COLUMN_NAME = 'cod_agencia' AND c.TABLE_NAME NOT LIKE 'historico_ren%' "
            "AND c.TABLE_NAME <> 'ren_tickets'",
            &rs);
        for (const auto& r : rs[0].rows)
            b_.must("DELETE FROM `" + *r[0] + "` WHERE cod_agencia LIKE '" + kExtraPrefix + "0%'");
        b_.must(std::string("DELETE FROM arbol_dia_agencias WHERE codigo_age LIKE '") + kExtraPrefix + "0%'");
        b_.must(std::string("DELETE FROM agencias_banca WHERE codigo_age LIKE '") + kExtraPrefix + "0%'");
    }

private:
    DbBench& b_;
    std::string id_, day_;
    std::vector<std::string> codes_;
};

}   // namespace gvb::bench

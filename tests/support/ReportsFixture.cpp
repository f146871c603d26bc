#include "tests/support/ReportsFixture.h"

#include <string>

namespace gvb::test {

namespace {

// Every play kind: triple, approximation, terminal, punta, up and down, combined three and four, four
// digits, animals with the zero forms, Ca-signs, Mega, pairs, pletas, and one invalid line.
const ReportSale kReportSales[] = {
    {"TRIPLE A", "123", "ARI"}, {"TRIPLE A", "23", "ARI"},  {"TRIPLE A", "124", "ARI"}, {"TRIPLE A", "777", "LEO"},
    {"zamorano", "456", ""},    {"zamorano", "56", ""},     {"zamorano", "A45", ""},    {"zamorano", "V654", ""},
    {"zamorano", "6", ""},      {"CUATRO", "1234", ""},     {"CUATRO", "V4321", ""},    {"CUATRO", "234", ""},
    {"LOTTO 1", "05", ""},      {"LOTTO 1", "90", ""},      {"LOTTO 1", "12", ""},      {"GUACHARO", "Z0", ""},
    {"GUACHARO", "90", ""},     {"PAREJAS", "0512", ""},    {"PAREJAS", "1205", ""},    {"PAREJAS", "05", ""},
    {"LOTTO 11", "T1213", ""},  {"LOTTO 11", "C1213", ""},  {"LOTTO 11", "12", ""},     {"LOTTO 12", "13", ""},
    {"ESPECIAL", "12", "CaM"},  {"Mega Lotto", "12", "MEG"}, {"SIGNOS CA", "456", "Ca2"}, {"zamorano", "1234", ""},
};

const ReportResult kReportResults[] = {
    {"TRIPLE A", {"123", "124", "777"}, {"ARI", "ARI", "LEO"}},
    {"zamorano", {"456", "654", "045"}, {"", "", ""}},
    {"CUATRO", {"1234", "4321", "9234"}, {"", "", ""}},
    {"LOTTO 1", {"105", "190", "112"}, {"", "", ""}},
    {"GUACHARO", {"DZ0", "D90", "D05"}, {"", "", ""}},
    {"PAREJAS", {"F5+12", "F12+5", "F0+3"}, {"", "", ""}},
    {"LOTTO 11", {"112", "113", "105"}, {"", "", ""}},
    {"LOTTO 12", {"113", "112", "106"}, {"", "", ""}},
    {"ESPECIAL", {"E12", "E12", "E05"}, {"CaM", "Ca1", "CaM"}},
    {"Mega Lotto", {"112", "112", "105"}, {"MEG", "", "MEG"}},
    {"SIGNOS CA", {"456", "456", "123"}, {"Ca2", "Ca1", "Ca2"}},
};

const char* const kReportAgencies[] = {"A1", "A11", "A111", "A1111", "A2"};

std::string amount(int line, int day, int agency) {
    const int units = 1 + (line * 7 + day * 3 + agency * 5) % 9;
    const int cents = ((line * 13 + agency) % 4) * 25;
    return std::to_string(units) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

}  // namespace

void ReportDataDb::SetUp() {
    PrizesDb::SetUp();
    if (HasFatalFailure()) return;
    addAnimals();

    exec("DELETE FROM porcentaje_agencia");
    exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
         "SELECT a.codigo_age, l.codigo_lot, 'A', 10 + LENGTH(a.codigo_age), 12.50, IF(a.codigo_age = 'A1', 20, 0), "
         "500, 55 + LENGTH(a.codigo_age), 7, 30, 20, 100, 40, 4000 FROM agencias_banca a JOIN loterias_banca2 l "
         "WHERE NOT (a.codigo_age = 'A1111' AND l.codigo_lot = 'LOTTO 1')");
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, valor_por_ter, valor_gan, "
         "valor_tri, valor_ter, valor_pun, valor_arr, valor_apr_tri, valor_vol_tri, valor_vol_ter, valor_esq_ter) "
         "SELECT b.codigo_ban, l.codigo_lot, 'A', 9 + LENGTH(b.codigo_ban), 14.25, 10 * LENGTH(b.codigo_ban), 450, "
         "50 + LENGTH(b.codigo_ban), 6, 25, 15, 90, 35, 3500 FROM datos_banca b JOIN loterias_banca2 l "
         "WHERE b.codigo_ban <> '0001'");

    std::string tickets, lines;
    for (int day = 0; day < 3; ++day) {
        const std::string date = q(kReportDays[day]);
        for (int ag = 0; ag < 5; ++ag) {
            const std::string agency = q(kReportAgencies[ag]);
            const int base = 7000 + 100 * day;
            for (int t = 1; t <= 4; ++t) {
                tickets += std::string(tickets.empty() ? "" : ", ") + "(" + agency + ", " + std::to_string(base + t) +
                           ", " + date + ", '" + std::to_string(9 + t) + ":15:00', " +
                           q(t == 2 ? "CLIENTE " + std::string(kReportAgencies[ag]) : "") + ", 'taq', " +
                           q(t == 4 ? "S" : "N") + ")";
            }
            int i = 0;
            for (const ReportSale& s : kReportSales) {
                const int t = 1 + i % 3;
                const bool annulledLine = t == 1 && std::string(s.lottery) == "TRIPLE A" && std::string(s.numero) == "123";
                lines += std::string(lines.empty() ? "" : ", ") + "(" + std::to_string(base + t) + ", " + agency + ", " +
                         date + ", " + q(s.lottery) + ", " + q(s.numero) + ", " + q(s.signo) + ", " +
                         amount(i, day, ag) + ", " + q(annulledLine ? "S" : "N") + ")";
                // The annulled ticket repeats the first lines: they would win.
                if (i < 4) {
                    lines += ", (" + std::to_string(base + 4) + ", " + agency + ", " + date + ", " + q(s.lottery) +
                             ", " + q(s.numero) + ", " + q(s.signo) + ", " + amount(i + 1, day, ag) + ", 'N')";
                }
                ++i;
            }
        }
    }
    exec("INSERT INTO tickets (cod_agencia, nro_ticket, fecha, hora, cliente, usuario, anulado) VALUES " + tickets);
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES " +
         lines);
    exec("UPDATE tickets t SET monto_total = (SELECT SUM(r.monto) FROM ren_tickets r WHERE r.cod_agencia = t.cod_agencia "
         "AND r.nro_ticket = t.nro_ticket) WHERE t.nro_ticket BETWEEN 7000 AND 7299");

    signInAs("0001", "red");
    auto load = [&](const std::string& date, const std::string& lottery, const std::string& numero,
                    const std::string& signo) {
        ASSERT_EQ(consoleScalar("SELECT b_premiun(" + q(date) + ", " + q(lottery) + ", " + q(numero) + ", " + q(signo) +
                                ", 'red', '0001', " + q(tokenOf("0001")) + ")"),
                  "X")
            << lottery << " " << date;
    };
    for (int day = 0; day < 3; ++day) {
        for (const ReportResult& r : kReportResults) {
            load(kReportDays[day], r.lottery, r.numero[day], r.signo[day]);
            if (HasFatalFailure()) return;
        }
        exec(std::string("CALL b_cierre_dia('") + kReportDays[day] + "')");
    }
    // Yesterday (the prizes fixture's lines of A1 and A111) has its results and is closed as well, as the
    // server's event would have done at the close hour.
    load(kYesterday, "TRIPLE A", "777", "PIC");
    load(kYesterday, "LOTTO 1", "105", "");
    if (HasFatalFailure()) return;
    exec(std::string("CALL b_cierre_dia('") + kYesterday + "')");
    // A third of the prizes are paid, chosen by what the line is (not by its id, which follows the tests
    // that ran before), so the fixture's figures are the same in any order.
    exec("UPDATE premios_agencia SET estado = 'C', fecha_pago = fecha + INTERVAL 1 DAY "
         "WHERE fecha BETWEEN '2026-12-10' AND '2026-12-12' "
         "AND CRC32(CONCAT_WS('|', codigo_age, nro_ticket, cod_loteria, numero, signo, tipo)) % 3 = 0");
    load("2026-12-11", "LOTTO 1", "112", "");
}

}  // namespace gvb::test

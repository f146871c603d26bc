// Every accounts screen and print that shows a day row's balance adds up: on each row Pendiente +
// Utilidad + Ajuste - Pago = Saldo, and every total is the sum of its column. The rows are the server's
// own, written by its routines: the accounts fixture's payments and charges, a loan and a fixed charge
// collected and posted by the day opens (LoansDb), and one other system's posting.
#include "accounts/AccountsForms.h"
#include "accounts/Cargopago3.h"
#include "accounts/DayRows.h"
#include "accounts/RPTVencidos.h"
#include "accounts/RPTVencidos_rece.h"
#include "accounts/Res_Fin.h"
#include "accounts/Resumenfinal.h"
#include "accounts/Resumenfinal_rece.h"
#include "accounts/cargapago2.h"
#include "accounts/cargapago2_rece.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/NumberMask.h"
#include "prizes/PrizeForms.h"
#include "reports/BalanceRows.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <map>

using namespace gvb::test;
using gvb::Decimal;

namespace {

// A shown amount ("1,234.56", "-15.00", "0") as a Decimal.
Decimal amount(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[^0-9.\\-]")));
    if (text.isEmpty() || text == QStringLiteral("-")) return Decimal();
    const auto d = Decimal::parse(text.toStdString());
    EXPECT_TRUE(d.has_value()) << text.toStdString();
    return d.value_or(Decimal());
}

std::string str(const Decimal& d) { return d.toString(2); }

// The balance figures of one row, under the names every screen's columns map to.
struct Figures {
    Decimal pendiente, utilidad, ajustes, pagos, saldo;
    Decimal balance() const { return pendiente + utilidad + ajustes - pagos; }
};

// A printed table read back from its page: the rows under the column captions (texts at the captions'
// x), and the line of the totals caption.
struct PrintedTable {
    std::vector<std::map<QString, QString>> rows;
    std::map<QString, QString> totals;
};
PrintedTable readPrintedTable(const gvb::report::Page& page, const QStringList& captions, const QString& totalsCaption) {
    std::map<double, QString> columnAt;   // x -> caption
    double headerY = -1;
    for (const QString& c : captions) {
        const auto* item = page.find(c);
        if (!item) {
            ADD_FAILURE() << "no caption " << c.toStdString();
            return {};
        }
        columnAt[item->x] = c;
        headerY = item->y;
    }
    const auto* totalsItem = page.find(totalsCaption);
    const double totalsY = totalsItem ? totalsItem->y : 1e9;
    std::map<double, std::map<QString, QString>> byLine;
    for (const auto& item : page.items) {
        if (item.kind != gvb::report::Item::Kind::Text || item.y <= headerY + 0.01 || item.y > totalsY + 0.5) continue;
        for (const auto& [x, caption] : columnAt)
            if (std::abs(item.x - x) < 0.01) byLine[item.y][caption] = item.text;
    }
    PrintedTable t;
    for (auto& [y, cells] : byLine) {
        if (totalsItem && std::abs(y - totalsY) <= 0.5) t.totals = cells;
        else t.rows.push_back(cells);
    }
    return t;
}

class RowsAddUp : public FormsOn<LoansDb, registerAccountsForms, registerPrizeForms> {
protected:
    void seed() override {
        // One other system's posting (concept 16 is another system's) on A1 today, as their closing
        // writes it; the day row takes it into `varios`.
        exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('A1', '2026-12-14', '2026-12-14 09:00:00', '0001', 'sistema', 16, 33.30, 'SISTEMA X')");
        exec("CALL acc_recalc('A1', '2026-12-14')");
        // A manual charge beside it, so the adjustments column holds every kind at once.
        exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('A1', '2026-12-14', '2026-12-14 09:05:00', '0001', 'caja', 10, -5.00, 'ajuste')");
        exec("CALL acc_recalc('A1', '2026-12-14')");
    }
    void SetUp() override {
        FormsOn::SetUp();
        if (HasFatalFailure()) return;
        console(kHeadOffice);
        data->dias = QDate(2026, 11, 1);
        data->dias_cargo = QDate(2026, 11, 1);
    }

    template <typename F>
    void show(const std::function<void(F&)>& script) {
        FormDriver drive;
        drive.when(F::staticMetaObject.className(), [&](TForm& f) { script(static_cast<F&>(f)); });
        gvb::ui::single<F>().ShowModal();
        EXPECT_FALSE(drive.pending());
    }

    // Each grid row adds up; each total label is its column's sum. Returns the rows by code.
    static std::map<QString, Figures> checkGrid(gvb::ui::Grid& g, const QString& code, const std::array<QString, 5>& columns,
                                                const std::array<QLabel*, 5>& totals) {
        std::map<QString, Figures> byCode;
        std::array<Decimal, 5> sums;
        for (int r = 0; r < g.RowCount(); ++r) {
            std::array<Decimal, 5> v;
            for (std::size_t i = 0; i < 5; ++i) {
                v[i] = amount(g.text(columns[i], r));
                sums[i] += v[i];
            }
            const Figures f{v[0], v[1], v[2], v[3], v[4]};
            EXPECT_EQ(str(f.balance()), str(f.saldo)) << "row " << g.text(code, r).toStdString();
            byCode[g.text(code, r)] = f;
        }
        for (std::size_t i = 0; i < 5; ++i) {
            if (totals[i]) {
                EXPECT_EQ(str(amount(totals[i]->text())), str(sums[i])) << columns[i].toStdString();
            }
        }
        return byCode;
    }

    // The same for a printed table: the captions of pending, profit, adjustments, payments, balance.
    static void checkPrint(const gvb::report::PrintRecorder& printed, const std::array<QString, 5>& captions,
                           const QString& totalsCaption, bool balanceTotals = true) {
        ASSERT_FALSE(printed.jobs.empty());
        const auto& doc = printed.last().document;
        ASSERT_EQ(doc.pageCount(), 1);
        const PrintedTable t = readPrintedTable(doc.pages[0], {captions.begin(), captions.end()}, totalsCaption);
        ASSERT_FALSE(t.rows.empty()) << doc.lines().join('\n').toStdString();
        std::array<Decimal, 5> sums;
        for (const auto& row : t.rows) {
            std::array<Decimal, 5> v;
            for (std::size_t i = 0; i < 5; ++i) {
                ASSERT_TRUE(row.count(captions[i])) << captions[i].toStdString() << "\n" << doc.lines().join('\n').toStdString();
                v[i] = amount(row.at(captions[i]));
                sums[i] += v[i];
            }
            const Figures f{v[0], v[1], v[2], v[3], v[4]};
            EXPECT_EQ(str(f.balance()), str(f.saldo)) << doc.lines().join('\n').toStdString();
        }
        for (std::size_t i = 0; i < 5; ++i) {
            if (!balanceTotals && (i == 0 || i == 4)) continue;
            ASSERT_TRUE(t.totals.count(captions[i])) << captions[i].toStdString() << "\n" << doc.lines().join('\n').toStdString();
            EXPECT_EQ(str(amount(t.totals.at(captions[i]))), str(sums[i])) << captions[i].toStdString();
        }
    }
};

const std::array<QString, 5> kSheetColumns{"pendiente", "util_dia", "ajustes", "pagos", "saldo"};
const std::array<QString, 5> kSheetCaptions{"Pendiente", "Util.Dia", "Ajustes", "Pagos/Envi", "Saldo"};
const QDate kToday(2026, 12, 14), kSunday(2026, 12, 13);

TEST_F(RowsAddUp, AgencySheetOnScreenAndOnPaper) {
    for (const QDate& day : {kSunday, kToday}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        gvb::report::PrintRecorder printed;
        std::map<QString, Figures> rows;
        show<Tfrmcargapago2>([&](Tfrmcargapago2& f) {
            f.fecha->setDate(day);
            f.cmdProcesar->click();
            ASSERT_GT(f.Tabla->RowCount(), 0);
            rows = checkGrid(*f.Tabla, "cod_agencia", kSheetColumns, {f.xp, f.xu, f.xa, f.xe, f.xs});
            f.cmdReporte->click();
        });
        checkPrint(printed, kSheetCaptions, "Totales:");
        if (day != kToday) continue;
        // A1's "Ajuste" holds the manual charge, the other system's posting, the fixed charge and the
        // loan instalment of the day.
        EXPECT_EQ(str(rows["A1"].ajustes), "93.30");
        EXPECT_EQ(scalar("SELECT CONCAT(ajustes, '/', varios, '/', cargos, '/', prestamos) FROM historico_pendiente "
                         "WHERE cod_agencia = 'A1' AND fecha = '2026-12-14'"),
                  "-5.00/33.30/25.00/40.00");
    }
}

TEST_F(RowsAddUp, SubBankSheetOnScreenAndOnPaperAtEachLevel) {
    for (const QDate& day : {kSunday, kToday})
        for (const QString& parent : {QString("Todos"), QString("R1")}) {
            SCOPED_TRACE((day.toString(Qt::ISODate) + " " + parent).toStdString());
            gvb::report::PrintRecorder printed;
            show<Tfrmcargapago2_rece>([&](Tfrmcargapago2_rece& f) {
                f.cod_trai->setText(parent);
                f.fecha->setDate(day);
                f.cmdRefrescar->click();
                ASSERT_GT(f.Tabla->RowCount(), 0);
                checkGrid(*f.Tabla, "cod_agencia", kSheetColumns, {f.xp, f.xu, f.xa, f.xe, f.xs});
                f.cmdReporte->click();
            });
            checkPrint(printed, kSheetCaptions, "Totales:");
        }
    // R2's loan instalment of Sunday is in its adjustments.
    EXPECT_EQ(scalar("SELECT CONCAT(ajustes, '/', prestamos) FROM historico_pendiente_rec WHERE cod_agencia = 'R2' "
                     "AND fecha = '2026-12-13'"),
              "0.00/10.00");
}

TEST_F(RowsAddUp, FinalSummaryByDayOfAnAgencyAndOfSubBanks) {
    const std::array<QString, 5> columns{"pendiente", "util_dia", "ajustes", "pagos", "saldo"};
    for (const auto& [table, code] : {std::pair<QString, QString>{gvb::rep::kAgencyDays, "A1"},
                                      {gvb::rep::kSubBankDays, "R2"},
                                      {gvb::rep::kSubBankDays, "R11"}}) {
        SCOPED_TRACE(code.toStdString());
        gvb::report::PrintRecorder printed;
        FormDriver drive;
        drive.when("TfrmRes_Fin", [&](TForm& t) {
            auto& f = static_cast<TfrmRes_Fin&>(t);
            ASSERT_GT(f.Tabla->RowCount(), 0);
            // Pending and balance are not summed over days; the other totals are the columns' sums.
            auto* s = f.totales;
            checkGrid(*f.Tabla, "fecha", columns, {nullptr, s->xu, s->xa, s->xpg, nullptr});
            f.cmdReporte->click();
        });
        EXPECT_NE(gvb::rep::openFinalSummary({table, code, "", QDate(2026, 12, 8), kToday}), -1);
        EXPECT_FALSE(drive.pending());
        checkPrint(printed, {"Pendiente", "Util.Dia", "Ajustes", "Pagos/Envi", "Saldo"}, "Totales:", false);
    }
}

// Both final summaries add up on a closed day, where every agency's owner keeps a share of the gain,
// and on today, where nothing was closed yet: the agencies' "Utilidad" is the profit the account books.
TEST_F(RowsAddUp, FinalSummariesOfAgenciesAndOfSubBanksPrinted) {
    // Sunday was closed and its agencies keep a share of the gain: sales less commission and prizes
    // is not what their accounts book that day.
    ASSERT_NE(scalar("SELECT COUNT(*) FROM historico_pendiente WHERE fecha = '2026-12-13' AND vb <> 0 "
                     "AND util_dia <> vb - por - premios"),
              "0");
    for (const QDate& day : {kSunday, kToday}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        {
            gvb::report::PrintRecorder printed;
            show<TfrmResumenfinal>([&](TfrmResumenfinal& f) {
                f.fecha->setDate(day);
                f.fecha2->setDate(day);
                f.cmdReporte->click();
            });
            checkPrint(printed, {"Pendiente", "Utilidad", "Ajustes", "Pagos", "Saldo Final"}, "Totales:");
        }
        {
            gvb::report::PrintRecorder printed;
            show<TfrmResumenfinal_rece>([&](TfrmResumenfinal_rece& f) {
                f.fecha->setDate(day);
                f.fecha2->setDate(day);
                f.cmdReporte->click();
            });
            checkPrint(printed, {"Pendiente", "Gan/Per", "Ajustes", "Pagos", "Saldo Final"}, "Total:");
        }
    }
}

// The figures of a final ticket's band, in its order (buildTicketReport, accounts/DayRowReport.cpp); the
// agency ticket (TfrmCargopago3::buildTicket) prints each on a line of its own. A new figure of the day
// row is added here too.
const char* const kTicketFigures[] = {"Ventas Brutas", "(-) Comision",  "(-) Premios:", "Pendientes:",
                                      "Prestamos:",    "Cargos Fijos:", "Ajuste Varios"};

// The figures line of the final tickets' band after the line matching `head`: its values by caption.
std::map<QString, Decimal> bandFigures(const QStringList& lines, const QRegularExpression& head) {
    std::map<QString, Decimal> out;
    const int band = lines.indexOf(head);
    if (band < 0) {
        ADD_FAILURE() << "no band " << head.pattern().toStdString() << "\n" << lines.join('\n').toStdString();
        return out;
    }
    const int captions = lines.indexOf(QRegularExpression("^Ventas Brutas .*"), band);
    if (captions <= band) {
        ADD_FAILURE() << lines.join('\n').toStdString();
        return out;
    }
    const QStringList values = lines[captions + 1].split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(values.size(), static_cast<qsizetype>(std::size(kTicketFigures))) << lines[captions + 1].toStdString();
    for (qsizetype i = 0; i < values.size() && i < static_cast<qsizetype>(std::size(kTicketFigures)); ++i)
        out[kTicketFigures[i]] = amount(values[i]);
    const QRegularExpression tail("(?:Ganan/Perd\\. (\\S+) )?Pagos Rec\\./Env\\.: (\\S+) Saldo: (\\S+)");
    const auto m = tail.match(lines.mid(captions + 2).join('\n'));
    if (!m.hasMatch()) {
        ADD_FAILURE() << lines.join('\n').toStdString();
        return out;
    }
    if (m.hasCaptured(1)) out["Ganan/Perd."] = amount(m.captured(1));
    out["Pagos Rec./Env.:"] = amount(m.captured(2));
    out["Saldo:"] = amount(m.captured(3));
    return out;
}

// The tickets keep the loans and the fixed charges on lines of their own: "Ajuste Varios" holds the
// manual charges and the other systems' postings, and the lines add up to the balance. Both tickets
// of one agency and day print the same figures.
TEST_F(RowsAddUp, FinalTicketsOfAnAgencyAgreeAndAddUp) {
    const auto figure = [](const QStringList& lines, const QString& caption) {
        for (const QString& l : lines)
            if (l.startsWith(caption + ' ')) return amount(l.mid(caption.size() + 1));
        ADD_FAILURE() << "no line " << caption.toStdString() << "\n" << lines.join('\n').toStdString();
        return Decimal();
    };
    gvb::report::PrintRecorder printed;
    auto& entry = gvb::ui::single<TfrmCargopago3>();
    entry.cCodagencia->setText("A1 AGENCIA UNO");
    entry.dia->setText("14/12/2026");
    entry.printTicket("10:00:00");
    ASSERT_EQ(printed.jobs.size(), 1u);
    const QStringList ticket = printed.last().document.lines();
    std::map<QString, Decimal> entryTicket;
    for (const char* c : kTicketFigures) entryTicket[c] = figure(ticket, c);
    for (const char* c : {"Pagos Rec./Env.:", "Saldo:"}) entryTicket[c] = figure(ticket, c);
    EXPECT_EQ(str(entryTicket["Ajuste Varios"]), "28.30");
    EXPECT_EQ(str(entryTicket["Prestamos:"]), "40.00");
    EXPECT_EQ(str(entryTicket["Cargos Fijos:"]), "25.00");
    EXPECT_EQ(str(entryTicket["Ventas Brutas"] - entryTicket["(-) Comision"] - entryTicket["(-) Premios:"] +
                  entryTicket["Pendientes:"] + entryTicket["Prestamos:"] + entryTicket["Cargos Fijos:"] +
                  entryTicket["Ajuste Varios"] - entryTicket["Pagos Rec./Env.:"]),
              str(entryTicket["Saldo:"]));

    // The overdue tickets of the same day: A1's band prints the same figures, and its balance.
    show<TfrmRPTVencidos>([&](TfrmRPTVencidos& f) {
        f.fecha->setDate(kToday);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    const std::map<QString, Decimal> band = bandFigures(printed.last().document.lines(),
                                                        QRegularExpression("^Agencia: A1 - .*"));
    for (const auto& [caption, value] : entryTicket) {
        ASSERT_TRUE(band.count(caption)) << caption.toStdString();
        EXPECT_EQ(str(band.at(caption)), str(value)) << caption.toStdString();
    }
}

// The sub-banks' final tickets: each band's figures add up to its balance (Pendientes + Ganan/Perd. +
// Prestamos + Cargos Fijos + Ajuste Varios - Pagos = Saldo) and are its day row's.
TEST_F(RowsAddUp, FinalTicketsOfSubBanksAddUp) {
    gvb::report::PrintRecorder printed;
    show<TfrmRPTVencidos_rece>([&](TfrmRPTVencidos_rece& f) {
        f.fecha->setDate(kToday);
        f.cmdReporte->click();
    });
    ASSERT_EQ(printed.jobs.size(), 1u);
    const QStringList lines = printed.last().document.lines();
    const QStringList codes =
        QString::fromStdString(scalar("SELECT GROUP_CONCAT(cod_agencia ORDER BY cod_agencia) FROM historico_pendiente_rec "
                                      "WHERE fecha = '2026-12-14' AND pendiente <> 0"))
            .split(',', Qt::SkipEmptyParts);
    ASSERT_FALSE(codes.isEmpty()) << "the fixture leaves no sub-bank with a pending balance on the tickets' day";
    for (const QString& code : codes) {
        const auto b = bandFigures(lines, QRegularExpression("^Receptor:\\s+" + QRegularExpression::escape(code) + "\\s.*"));
        ASSERT_TRUE(b.count("Saldo:") && b.count("Ganan/Perd.")) << code.toStdString();
        EXPECT_EQ(str(b.at("Pendientes:") + b.at("Ganan/Perd.") + b.at("Prestamos:") + b.at("Cargos Fijos:") +
                      b.at("Ajuste Varios") - b.at("Pagos Rec./Env.:")),
                  str(b.at("Saldo:")))
            << code.toStdString() << "\n"
            << lines.join('\n').toStdString();
        EXPECT_EQ(str(b.at("Saldo:")), scalar("SELECT saldo FROM historico_pendiente_rec WHERE fecha = '2026-12-14' "
                                              "AND cod_agencia = " +
                                              q(code.toStdString())))
            << code.toStdString();
    }
}

// The sub-tree and owner conditions over the day rows pick exactly the rows the per-row functions
// pick, for every bank, also after an agency moved to another sub-bank.
TEST_F(RowsAddUp, TreeConditionsPickWhatThePerRowFunctionsPick) {
    exec("UPDATE agencias_banca SET codigo_ban = 'R2' WHERE codigo_age = 'A111'");
    const std::string banks = scalar("SELECT GROUP_CONCAT(codigo_ban ORDER BY codigo_ban) FROM datos_banca");
    for (const QString& bank : QString::fromStdString(banks).split(',')) {
        SCOPED_TRACE(bank.toStdString());
        const auto codes = [&](const QString& condition) {
            return scalar("SELECT IFNULL(GROUP_CONCAT(DISTINCT cod_agencia ORDER BY cod_agencia), '') FROM historico_pendiente "
                          "WHERE " + condition.toStdString());
        };
        EXPECT_EQ(codes(gvb::acc::inSubTree(*data, bank)), codes("esmiag(cod_agencia, " + data->Q(bank) + ") = 'SI'"));
        EXPECT_EQ(codes(gvb::acc::ownedBy(*data, bank)), codes("cualbanca(cod_agencia) = " + data->Q(bank)));
    }
}

}  // namespace

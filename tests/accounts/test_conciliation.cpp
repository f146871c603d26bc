// The conciliation drills by movement type: each drill walked from the sums by kind to one agency's
// movements (rows, totals and prints against golden files), the sub-bank console's own code, the
// earliest date, a reversed range, what a change of sub-bank clears, a payment type outside the known
// ones, the accounts of first-level sub-banks with their export, and a lost server.
#include "accounts/AccountsForms.h"
#include "accounts/Conci.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/Report.h"
#include "platform/base/XlsxReader.h"
#include "tests/support/AccountsFixture.h"
#include "tests/support/FormDriver.h"
#include "tests/support/FormsFixture.h"
#include "tests/support/GoldenFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace gvb::test;

namespace {

// Besides the fixture's movements (all entered by the head office, 12th to 14th): movements of the
// 1st to the 12th entered by the head office ("0001") and by the sub-bank console R11, one of them
// before the range (30/11); concept 18 shares its name with concept 10; on the sub-banks' side a
// second-level sub-bank (R11) with payments that the account conciliation leaves out.
class Conci : public WithWorkbooks<FormsOn<AccountsDb, registerAccountsForms>> {
protected:
    void seed() override {
        exec("INSERT INTO cargos_concepto (id, nombre, cod_banca, es_sist, disponible, niveles) VALUES "
             "(18, 'AJUSTE GENERAL', '0001', 0, 0, 0)");
        exec("INSERT INTO cargos_varios (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('A1', '2026-12-10', '2026-12-10 09:00:00', '0001', 'red', 10, 30.00, 'multa uno'), "
             "('A1', '2026-12-11', '2026-12-11 09:00:00', '0001', 'red', 10, 5.00, 'multa dos'), "
             "('A1', '2026-12-12', '2026-12-12 09:00:00', '0001', 'red', 18, 1.00, 'mismo nombre'), "
             "('A11', '2026-12-11', '2026-12-11 10:00:00', 'R11', 'redr', 10, 7.00, 'de r11'), "
             "('A111', '2026-12-12', '2026-12-12 10:00:00', 'R11', 'redr', 17, 4.00, 'otro de r11'), "
             "('A2', '2026-12-02', '2026-12-02 10:00:00', '0001', 'red', 17, -3.00, 'credito'), "
             "('A2', '2026-11-30', '2026-11-30 10:00:00', '0001', 'red', 17, 100.00, 'fuera del rango')");
        exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, nro_documento) VALUES "
             "('A1', '2026-12-10', '2026-12-10 11:00:00', '0001', 'red', 40.00, 'deposito', '2', 6, 'd-9'), "
             "('A2', '2026-12-11', '2026-12-11 11:00:00', '0001', 'red', 15.00, 'cheque', '3', 0, 'ch-1'), "
             "('A11', '2026-12-11', '2026-12-11 12:00:00', 'R11', 'redr', 60.00, 'pago r11', '0', 0, ''), "
             "('A111', '2026-12-12', '2026-12-12 12:00:00', 'R11', 'redr', -8.00, 'envio r11', '0', 0, '')");
        exec("INSERT INTO cargos_varios_rec (cod_agencia, fecha, fecha_car, banca, usuario, tipo_car, monto, desc_pago) VALUES "
             "('R1', '2026-12-10', '2026-12-10 13:00:00', '0001', 'red', 10, 11.00, 'r1 uno'), "
             "('R2', '2026-12-11', '2026-12-11 13:00:00', '0001', 'red', 15, 6.00, 'r2 receptores'), "
             "('R111', '2026-12-12', '2026-12-12 13:00:00', 'R11', 'redr', 10, 2.00, 'r111 de r11')");
        exec("INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta, nro_documento) VALUES "
             "('R1', '2026-12-10', '2026-12-10 14:00:00', '0001', 'red', 120.00, 'transferencia', '1', 5, 't-5'), "
             "('R1', '2026-12-11', '2026-12-11 14:00:00', '0001', 'red', -20.00, 'envio', '1', 5, 't-6'), "
             "('R2', '2026-12-12', '2026-12-12 14:00:00', '0001', 'red', 50.00, 'deposito', '2', 6, 'd-7'), "
             "('R11', '2026-12-11', '2026-12-11 14:00:00', '0001', 'red', 999.00, 'segundo nivel', '1', 5, 't-8'), "
             "('R1', '2026-12-12', '2026-12-12 14:00:00', 'R1', 'red1', 70.00, 'de r1', '1', 5, 't-9')");
    }

    static int rowWith(gvb::ui::Grid& g, const QString& column, const QString& text) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(column, r) == text) return r;
        return -1;
    }
    static QStringList items(const QComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
        return l;
    }
    template <class F>
    void run(const QString& cls, const std::function<void(F&, FormDriver&)>& script) {
        FormDriver drive;
        drive.when(cls, [&](TForm& f) { script(dynamic_cast<F&>(f), drive); });
        auto* f = dynamic_cast<TForm*>(gvb::ui::FormRegistry::instance().get(cls));
        ASSERT_NE(f, nullptr) << cls.toStdString();
        f->ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    void range(gvb::acc::conci::ByType& f, const QDate& from, const QDate& to) {
        f.fecha->setDate(from);
        f.fecha2->setDate(to);
    }
    // The sum of a table's amounts under a condition, as the server has it ("" when none).
    std::string sumOf(const std::string& table, const std::string& where) {
        return scalar("SELECT IFNULL(FORMAT(SUM(monto), 2), '') FROM " + table +
                      " WHERE fecha BETWEEN '2026-12-01' AND '2026-12-14' AND " + where);
    }
};

using gvb::acc::conci::ByCode;
using gvb::acc::conci::ByType;
using gvb::acc::conci::Movements;

struct Walk {
    const char* level1;
    const char* level2;
    const char* level3;
    const char* kindColumn;   // level 1's column with the kind's name
    const char* kind;         // the row drilled into
    const char* table, *kindField;
    const char* agency;       // the level-2 row drilled into
    const char* golden;
};

}  // namespace

// Each level's statement gives the movements of its selection, before the fixture's own days: level 1
// summed by kind (all sub-banks or one), level 2 by agency, level 3 and the accounts' level the
// movements themselves.
TEST_F(Conci, StatementsGiveTheMovementsOfTheirSelection) {
    console(kHeadOffice);
    const QDate from(2026, 12, 1), to(2026, 12, 11);
    // The named fields of every row the statement gives, each row "a|b", sorted unless `ordered`.
    auto fields = [&](const QString& sql, const QStringList& names, bool ordered = false) {
        QStringList out;
        const gvb::Outcome r = data->select(gvb::Retry::Read, data->Query9, sql);
        EXPECT_TRUE(bool(r)) << sql.toStdString();
        if (!r) return out;
        for (gvb::Query* q = r.query(); !q->Eof(); q->Next()) {
            QStringList row;
            for (const QString& n : names) row << q->FieldByName(n).AsString();
            out << row.join(u'|');
        }
        data->Query9->Close();
        if (!ordered) out.sort();
        return out;
    };
    const auto& charges = gvb::ui::single<TfrmConci_age>().spec();
    const auto& payments = gvb::ui::single<TfrmConci_age3>().spec();
    const auto& accounts = gvb::ui::single<TfrmConci_rece3>().spec();
    const auto& chargesByCode = gvb::ui::single<TfrmConci_age2>().family();
    const auto& paymentsByCode = gvb::ui::single<TfrmConci_age4>().family();
    struct Case {
        const char* what;
        QString sql;
        QStringList fields, expected;
        bool ordered = false;
    } cases[] = {
        {"charges by concept, every sub-bank",
         ByType::statement(*data, charges, "Todos ", from, to),
         {"tipo_car", "monto"},
         {"10|42.00", "17|-3.00"}},
        {"charges by concept, entered by R11",
         ByType::statement(*data, charges, "R11  NORTE CENTRO", from, to),
         {"tipo_car", "monto"},
         {"10|7.00"}},
        {"payments by type, every sub-bank",
         ByType::statement(*data, payments, "Todos ", from, to),
         {"tipo", "monto"},
         {"0|60.00", "2|40.00", "3|15.00"}},
        {"first-level sub-banks' payments by account",
         ByType::statement(*data, accounts, "0001  BANCA", from, to),
         {"cuenta", "monto"},
         {"5|100.00"}},
        {"concept 10 by agency",
         ByCode::statement(*data, chargesByCode, {"Todos ", from, to, "10", ""}),
         {"codigo", "monto"},
         {"A11|7.00", "A1|35.00"}},
        {"A1's charges of concept 10",
         Movements::statement(*data, chargesByCode, {"A1 AGENCIA UNO", from, to, "10", ""}),
         {"desc_pago", "monto"},
         {"multa uno|30.00", "multa dos|5.00"},
         true},
        {"A1's payments of type 2",
         Movements::statement(*data, paymentsByCode, {"A1 AGENCIA UNO", from, to, "2", ""}),
         {"desc_pago", "nro_documento", "monto"},
         {"deposito|d-9|40.00"}},
        {"account 5 of the head office's first level",
         TfrmConci_rece4::statement(*data, {"0001  BANCA", from, to, "5", ""}),
         {"cod_agencia", "monto"},
         {"R1|-20.00", "R1|120.00"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fields(c.sql, c.fields, c.ordered), c.expected) << c.what;
}

// Every three-level drill at the head office with "Todos ": level 1 by kind, level 2 by agency of the
// chosen kind (its total is the level-1 row's), level 3 one agency's movements whatever bank code
// entered them; the prints start their sums from zero at every "Imprimir" (level 2, pressed twice)
// and every showing (level 3, shown twice).
TEST_F(Conci, DrillsAtTheHeadOffice) {
    const Walk walks[] = {
        {"TfrmConci_age", "TfrmConci_age2", "TfrmConci_ageXXI", "tipo", "DE R2", "cargos_varios", "tipo_car", "A111", "conci_age"},
        {"TfrmConci_age3", "TfrmConci_age4", "TfrmConci_ageXXII", "nombre", "Efectivo", "pagos_envios", "tipo", "A11",
         "conci_age3"},
        {"TfrmConci_rece", "TfrmConci_rece2", "TfrmConci_receXXI", "tipo", "AJUSTE GENERAL", "cargos_varios_rec", "tipo_car",
         "R1", "conci_rece"},
    };
    console(kHeadOffice);
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.level1);
        GoldenFile golden("accounts", w.golden);
        gvb::report::PrintRecorder printed;
        run<ByType>(w.level1, [&](ByType& f, FormDriver& drive) {
            EXPECT_EQ(f.cLoteriar->currentText(), "Todos ");
            EXPECT_EQ(f.fecha->Date(), QDate(2026, 12, 14));
            range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
            f.cmdProcesar->click();
            golden.grid(*f.Tabla);
            golden.label("xn", f.xn->text());
            const int row = rowWith(*f.Tabla, w.kindColumn, w.kind);
            ASSERT_GE(row, 0);
            const QString amount = f.Tabla->text("monto", row);

            drive.when(w.level2, [&](TForm& t) {
                auto& g = dynamic_cast<ByCode&>(t);
                EXPECT_EQ(g.merata2->text(), "Todos ");
                EXPECT_EQ(g.fecha->text(), "01/12/2026");
                EXPECT_EQ(g.fecha2->text(), "14/12/2026");
                EXPECT_EQ(g.tipoNombre->text(), w.kind);
                golden.line("level 2 | tipo " + g.tipo->text());
                golden.grid(*g.Tabla);
                golden.label("xb", g.xb->text());
                EXPECT_EQ(g.xb->text(), amount);
                EXPECT_EQ(g.xb->text().toStdString(),
                          sumOf(w.table, std::string(w.kindField) + " = '" + g.tipo->text().toStdString() + "'"));
                g.cmdReporte->click();
                g.cmdReporte->click();
                const int arow = rowWith(*g.Tabla, "codigo", w.agency);
                ASSERT_GE(arow, 0);
                // Level 3 shown twice, printed once at each showing.
                for (int showing = 0; showing < 2; ++showing) {
                    drive.when(w.level3, [&, showing](TForm& t3) {
                        auto& m = dynamic_cast<Movements&>(t3);
                        EXPECT_TRUE(m.merata2->text().startsWith(QString(w.agency) + " "));
                        EXPECT_EQ(m.tipo->text(), g.tipo->text());
                        if (showing == 0) {
                            golden.line("level 3 | " + m.merata2->text());
                            golden.grid(*m.Tabla);
                            golden.label("xb", m.xb->text());
                        }
                        m.cmdReporte->click();
                    });
                    g.TablaCellDblClick(0, arow);
                }
            });
            f.TablaCellDblClick(0, row);
        });
        ASSERT_EQ(printed.jobs.size(), 4u);
        EXPECT_EQ(printed.jobs[0].document.lines(), printed.jobs[1].document.lines());
        EXPECT_EQ(printed.jobs[2].document.lines(), printed.jobs[3].document.lines());
        golden.document(printed.jobs[1].document);
        golden.document(printed.jobs[3].document);
        EXPECT_TRUE(golden.matches());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    }
}

// Two concept ids of one name make one level-1 row with both amounts; level 2 follows the one id the
// row carries.
TEST_F(Conci, SharedConceptNameSumsAtLevelOneOnly) {
    console(kHeadOffice);
    run<ByType>("TfrmConci_age", [&](ByType& f, FormDriver& drive) {
        range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
        f.cmdProcesar->click();
        const int row = rowWith(*f.Tabla, "tipo", "AJUSTE GENERAL");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Tabla->text("monto", row).toStdString(), sumOf("cargos_varios", "tipo_car IN (10, 18)"));
        const QString id = f.Tabla->text("tipo_car", row);
        EXPECT_TRUE(id == "10" || id == "18") << id.toStdString();
        drive.when("TfrmConci_age2", [&](TForm& t) {
            auto& g = dynamic_cast<ByCode&>(t);
            EXPECT_EQ(g.tipo->text(), id);
            EXPECT_EQ(g.xb->text().toStdString(), sumOf("cargos_varios", "tipo_car = " + id.toStdString()));
            EXPECT_NE(g.xb->text(), f.Tabla->text("monto", row));
        });
        f.TablaCellDblClick(1, row);
    });
}

// A sub-bank console lists only itself, and its level-1 and level-2 sums hold only what it entered.
TEST_F(Conci, SubBankConsoleSeesItsOwnCode) {
    console(kSubBank);
    struct Case {
        const char* level1, *level2, *kindColumn, *kind, *table, *kindField;
    };
    for (const Case& c : {Case{"TfrmConci_age", "TfrmConci_age2", "tipo", "AJUSTE GENERAL", "cargos_varios", "tipo_car"},
                          Case{"TfrmConci_age3", "TfrmConci_age4", "nombre", "Efectivo", "pagos_envios", "tipo"}}) {
        SCOPED_TRACE(c.level1);
        run<ByType>(c.level1, [&](ByType& f, FormDriver& drive) {
            ASSERT_EQ(items(*f.cLoteriar).size(), 1);
            EXPECT_TRUE(f.cLoteriar->currentText().startsWith("R11  "));
            EXPECT_EQ(f.cLoteriar->currentText(), f.cLoteriar->currentText().toUpper());
            range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
            f.cmdProcesar->click();
            EXPECT_EQ(f.xn->text().toStdString(), sumOf(c.table, "banca = 'R11'"));
            const int row = rowWith(*f.Tabla, c.kindColumn, c.kind);
            ASSERT_GE(row, 0);
            drive.when(c.level2, [&](TForm& t) {
                auto& g = dynamic_cast<ByCode&>(t);
                EXPECT_EQ(g.xb->text().toStdString(),
                          sumOf(c.table, std::string(c.kindField) + " = '" + g.tipo->text().toStdString() + "' AND banca = 'R11'"));
                EXPECT_EQ(g.xb->text(), f.Tabla->text("monto", row));
            });
            f.TablaCellDblClick(0, row);
        });
    }
}

// The earliest date is dias itself (at level 1 and in the movements of an account); a reversed range
// finds nothing; another sub-bank empties the sums by kind, but not the sums by account.
TEST_F(Conci, DatesAndAChangeOfSubBank) {
    console(kHeadOffice);
    struct Case {
        QDate from, to;
        QStringList messages;
        bool rows;
    };
    const Case cases[] = {
        {QDate(2026, 11, 30), QDate(2026, 12, 14), {"No puede Consultar Fechas menores a : 01/12/2026"}, false},
        {QDate(2026, 12, 14), QDate(2026, 12, 10), {"No existen Datos!!!"}, false},
        {QDate(2026, 12, 1), QDate(2026, 12, 14), {}, true},
    };
    run<ByType>("TfrmConci_age", [&](ByType& f, FormDriver&) {
        for (const Case& c : cases) {
            boxes.clear();
            range(f, c.from, c.to);
            f.cmdProcesar->click();
            EXPECT_EQ(boxes.texts(), c.messages);
            EXPECT_EQ(f.Tabla->RowCount() > 0, c.rows) << c.from.toString().toStdString();
        }
        range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
        f.cmdProcesar->click();
        ASSERT_GT(f.Tabla->RowCount(), 0);
        f.cLoteriar->setCurrentIndex(1);
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xn->text(), "");
    });
    run<ByType>("TfrmConci_rece3", [&](ByType& f, FormDriver&) {
        EXPECT_FALSE(items(*f.cLoteriar).contains("Todos "));
        EXPECT_TRUE(f.cLoteriar->currentText().startsWith("0001  "));
        range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
        f.cmdProcesar->click();
        ASSERT_GT(f.Tabla->RowCount(), 0);
        const QString total = f.xn->text();
        f.cLoteriar->setCurrentIndex(1);
        EXPECT_GT(f.Tabla->RowCount(), 0);
        EXPECT_EQ(f.xn->text(), total);
    });

    // The movements of one account check the earliest date themselves.
    auto& detail = gvb::ui::single<TfrmConci_rece4>();
    boxes.clear();
    detail.setInput({"0001  BANCA CENTRAL", QDate(2026, 11, 30), QDate(2026, 12, 14), "5", "BANCO UNO 0102"});
    run<TfrmConci_rece4>("TfrmConci_rece4", [&](TfrmConci_rece4& g, FormDriver&) {
        EXPECT_EQ(boxes.texts(), QStringList{"No puede Consultar Fechas menores a : 01/12/2026"});
        EXPECT_EQ(g.Tabla->RowCount(), 0);
    });
}

// A payment type the console does not name is listed under its raw code and handed on as it is.
TEST_F(Conci, UnknownPaymentTypeIsListedRawAndPassedOn) {
    exec("ALTER TABLE pagos_envios DROP CONSTRAINT pagos_envios_tipo");
    exec("INSERT INTO pagos_envios (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo) VALUES "
         "('A2', '2026-12-09', '2026-12-09 08:00:00', '0001', 'red', 3.00, 'antiguo', '7')");
    console(kHeadOffice);
    run<ByType>("TfrmConci_age3", [&](ByType& f, FormDriver& drive) {
        range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
        f.cmdProcesar->click();
        const int row = rowWith(*f.Tabla, "nombre", "7");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Tabla->text("monto", row), "3.00");
        drive.when("TfrmConci_age4", [&](TForm& t) {
            auto& g = dynamic_cast<ByCode&>(t);
            EXPECT_EQ(g.tipo->text(), "7");
            EXPECT_EQ(g.tipoNombre->text(), "7");
            ASSERT_EQ(g.Tabla->RowCount(), 1);
            EXPECT_EQ(g.Tabla->text("codigo", 0), "A2");
            EXPECT_EQ(g.xb->text(), "3.00");
        });
        f.TablaCellDblClick(0, row);
    });
}

// The sums by account of first-level sub-banks (a second-level one never counts), an account named
// "1" read as a payment type, cash (account 0) as "Efectivo", and the movements of one account: total, print and export.
TEST_F(Conci, AccountsOfFirstLevelSubBanks) {
    // An account whose name comes back as "1".
    exec("INSERT INTO banco_cuenta (id, id_ban, cod_banca, nro_cuenta) VALUES (7, 1, '0001', '0777')");
    exec("CREATE OR REPLACE FUNCTION cual_cuenta_banco(p_id TEXT) RETURNS VARCHAR(131) CHARSET utf8mb4 "
         "COLLATE utf8mb4_unicode_ci READS SQL DATA RETURN IF(p_id = '7', '1', b_cualcuenta(p_id))");
    exec("INSERT INTO pagos_envios_rec (cod_agencia, fecha, fecha_car, banca, usuario, monto, desc_pago, tipo, cuenta) VALUES "
         "('R2', '2026-12-09', '2026-12-09 15:00:00', '0001', 'red', 8.00, 'cuenta uno', '1', 7)");
    console(kHeadOffice);
    GoldenFile golden("accounts", "conci_rece3");
    gvb::report::PrintRecorder printed;
    run<ByType>("TfrmConci_rece3", [&](ByType& f, FormDriver& drive) {
        f.cLoteriar->setCurrentIndex(f.cLoteriar->findText("0001  ", Qt::MatchStartsWith));
        range(f, QDate(2026, 12, 1), QDate(2026, 12, 14));
        f.cmdProcesar->click();
        golden.grid(*f.Tabla);
        golden.label("xn", f.xn->text());
        EXPECT_GE(rowWith(*f.Tabla, "nom_cuenta", "Tranferencia"), 0);
        EXPECT_EQ(f.Tabla->text("nom_cuenta", rowWith(*f.Tabla, "cuenta", "0")), "Efectivo");   // no row without a type
        EXPECT_EQ(rowWith(*f.Tabla, "nom_cuenta", ""), -1);
        EXPECT_EQ(f.xn->text().toStdString(), sumOf("pagos_envios_rec", "banca = '0001' AND cod_agencia <> 'R11'"));
        const int row = rowWith(*f.Tabla, "cuenta", "5");
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.Tabla->text("monto", row), "100.00");   // R11's 999.00 and R1's own entry left out
        drive.when("TfrmConci_rece4", [&](TForm& t) {
            auto& g = dynamic_cast<TfrmConci_rece4&>(t);
            EXPECT_EQ(g.receptor->text(), f.cLoteriar->currentText());
            EXPECT_EQ(g.desde->text(), "01/12/2026");
            EXPECT_EQ(g.hasta->text(), "14/12/2026");
            EXPECT_EQ(g.xcuenta->text(), "5");
            EXPECT_EQ(g.cuentaNombre->text(), f.Tabla->text("nom_cuenta", row));
            golden.grid(*g.Tabla);
            golden.label("xb", g.xb->text());
            EXPECT_EQ(g.xb->text(), f.Tabla->text("monto", row));
            g.cmdReporte->click();
            g.cmdReporte->click();
            boxes.fileAnswers.push_back(QDir::current().filePath("Conci Pagos Envios Rece 14-12-2026.xlsx"));
            g.BitBtn1->click();
        });
        f.TablaCellDblClick(0, row);
    });
    ASSERT_EQ(printed.jobs.size(), 2u);
    EXPECT_EQ(printed.jobs[0].document.lines(), printed.jobs[1].document.lines());
    golden.document(printed.last().document);
    EXPECT_TRUE(golden.matches());

    const QString file = QDir::current().filePath("Conci Pagos Envios Rece 14-12-2026.xlsx");
    ASSERT_TRUE(QFile::exists(file)) << boxes.texts().join("|").toStdString();
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.rows(), 3u);   // the header and two movements
    ASSERT_TRUE(sheet.cell(1, 1) && sheet.cell(1, 2) && sheet.cell(2, 2) && sheet.cell(2, 4));
    EXPECT_EQ(sheet.cell(1, 1)->display(), "Fecha");
    EXPECT_EQ(sheet.cell(1, 2)->display(), "Agencia");
    EXPECT_EQ(sheet.cell(2, 2)->display(), "R1");
}

// A server lost for good is told as such, never as a period without movements.
TEST_F(Conci, LostServerIsNotAnEmptyPeriod) {
    console(kHeadOffice);
    run<ByType>("TfrmConci_age", [&](ByType& f, FormDriver&) {
        FormDriver drive;
        loseServer();
        f.cmdProcesar->click();
        EXPECT_EQ(drive.openedNames(), QStringList{"TfrmNo_conexion"});
        EXPECT_FALSE(boxes.texts().contains("No existen Datos!!!"));
        EXPECT_EQ(f.Tabla->RowCount(), 0);
    });
}

// The availability of a number end to end: the statement's limit column by the number's length at
// each level, the head office's rows for an agency below a chain of two sub-banks (the bank row, one
// row per sub-bank in rising level, the agency row; the first row's availability computed by the
// console), a sign left in the combo that a lottery without sign ignores, and a sub-bank console
// (no bank row; an agency outside its sub-tree gives "No existen Datos!!!").
#include "lotteries/DispoNro.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

class DispoNro : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter, tope_4cf) VALUES "
             "('R1', 'TRIPLE A', 'A', 100, 60, 40), ('R11', 'TRIPLE A', 'A', 50, 30, 20), "
             "('R1', 'TERMINAL', 'A', 100, 60, 40), ('R2', 'TRIPLE A', 'A', 70, 70, 70)");
        exec("INSERT INTO porcentaje_agencia (codigo_age, codigo_lot, estado_lot, tope_tri, tope_ter, tope_4cf) VALUES "
             "('A11', 'TRIPLE A', 'A', 30, 20, 10), ('A1', 'TERMINAL', 'A', 25, 15, 5)");
        exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
             "(3001, 'A11', '2026-12-14', 'TRIPLE A', '123', 'ARI', 4.00, 'N'), "
             "(3001, 'A11', '2026-12-14', 'TRIPLE A', '123', 'LEO', 2.50, 'N'), "
             "(3002, 'A2', '2026-12-14', 'TRIPLE A', '123', 'ARI', 1007.00, 'N')");
    }
    void inForm(const ConsoleIdentity& who, const std::function<void(TfrmDispoNro&)>& inside) {
        signInConsole(*data, who);
        auto& f = gvb::ui::single<TfrmDispoNro>();
        FormDriver drive;
        drive.when("TfrmDispoNro", [&](TForm&) {
            inside(f);
            f.cmdCerrar->click();
        });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void choose(TfrmDispoNro& f, const QString& lottery, const QString& sign, const QString& number,
                       const QString& agency) {
        const int i = f.cLoteriaa->findText(lottery);
        ASSERT_GE(i, 0);
        f.cLoteriaa->setCurrentIndex(i);
        f.signo->setCurrentText(sign);
        f.nro->setText(number);
        f.cLoteria->setText(agency);
    }
    // The grid as "Estado|Codigo|Nombre|Tope|Dinamico|Tapado|Vendido|Disponible|Tipo|Nivel" lines.
    static QStringList shown(TfrmDispoNro& f) {
        QStringList out;
        for (int r = 0; r < f.Tabla->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 10; ++c) cells << f.Tabla->text(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(DispoNro, TheLimitColumnFollowsTheNumbersLength) {
    signInConsole(*data, kHeadOffice);
    const auto quote = [&](const QString& v) { return data->Q(v); };
    auto decimal = [](const std::string& text) { return gvb::Decimal::parse(text).value_or(gvb::Decimal::fromInt(-1)); };
    // The limits of the bank, R1, R11 and A11 on TRIPLE A for a number of each length.
    struct Case {
        const char* number;
        const char* bankLimit;   // the bank's function
        int r1, r11, a11;
    };
    const Case cases[] = {
        {"12", "lote_tope_ter", 60, 30, 20},
        {"123", "lote_tope_tri", 100, 50, 30},
        {"1234", "lote_tope_4cf", 40, 20, 10},
        {"12345", "lote_tope_4cf", 40, 20, 0},   // an agency has no limit for five digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto got = rows(TfrmDispoNro::statement({"TRIPLE A", c.number, "ARI", "A11", "0001"}, quote).toStdString());
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[0][3] == "NULL" ? gvb::Decimal() : decimal(got[0][3]),
                  decimal(scalar(std::string("SELECT IFNULL(") + c.bankLimit + "('TRIPLE A'), 0)")));
        EXPECT_EQ(got[1][1], "R1");
        EXPECT_EQ(decimal(got[1][3]), gvb::Decimal::fromInt(c.r1));
        EXPECT_EQ(got[2][1], "R11");
        EXPECT_EQ(decimal(got[2][3]), gvb::Decimal::fromInt(c.r11));
        EXPECT_EQ(got[3][1], "A11");
        EXPECT_EQ(decimal(got[3][3]), gvb::Decimal::fromInt(c.a11));
    }
}

TEST_F(DispoNro, TheHeadOfficeSeesTheBankTheChainAndTheAgency) {
    // The bank's rule for the sub-bank levels: 80% from 200 minutes before TRIPLE A closes (12:30),
    // so already at 10:00, at the bank and at every sub-bank below it.
    exec("INSERT INTO b_topes_dinamicos (cod_banca, cod_loteria, minutos, tipo, porcentaje, fecha) VALUES "
         "('0001', 'TRIPLE A', 200, 'RM', 80, '2026-12-01')");
    exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
         "('R11', 'TRIPLE A', 'N123', 50, 'MR', '2026-12-01')");
    inForm(kHeadOffice, [&](TfrmDispoNro& f) {
        EXPECT_EQ(f.xbr->text(), "Seleccione Receptor...");
        EXPECT_EQ(f.xba->text(), "Seleccione Agencia...");
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
        EXPECT_EQ(f.cLoteriaa->itemText(0), "TRIPLE A");
        EXPECT_EQ(f.cLoteriaa->itemText(6), "ZAMORANO");
        EXPECT_FALSE(f.signo->isEnabled());   // the first lottery is chosen without a change
        EXPECT_EQ(f.Tabla->Columns(3).header(), "Tope ");
        // A sub-bank narrows the agency picker to its direct agencies; "Todos " offers every agency.
        f.CambioAge("R1 NORTE");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R1'");
        f.CambioAge("Todos ");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");

        choose(f, "TERMINAL", "", "45", "");
        EXPECT_FALSE(f.signo->isEnabled());
        choose(f, "TRIPLE A", "ARI", "123", "A11 AGENCIA NORTE CENTRO");
        EXPECT_TRUE(f.signo->isEnabled());
        f.cmdProcesar->click();
        // Sold with ARI: A1 10 (fixture), A11 4, A2 1,007: 1,021 at the bank, 14 in R1, 4 in R11 and A11.
        EXPECT_EQ(shown(f), (QStringList{
                                "A||TRIPLE A|1,000.00|0.80|1.00|1,021.00|-221.00|L|0",
                                "A|R1|NORTE|100.00|0.80|1.00|14.00|66.00|R|1",
                                "A|R11|NORTE CENTRO|50.00|0.80|0.50|4.00|16.00|R|2",
                                // The agency may sell nothing: the bank's level is exhausted.
                                "A|A11|AGENCIA NORTE CENTRO|30.00|1.00|1.00|4.00|0.00|A|3",
                            }));
        // The first row's availability is the console's: Tope x Tdina x Tapa - Vendido as shown.
        EXPECT_EQ(f.Tabla->Cells(7, 0).AsDecimal(), gvb::Decimal::fromInt(-221));
        EXPECT_EQ(boxes.texts(), QStringList{});

        // Without an agency the head office sees the bank row alone; a two-digit number takes the
        // terminal limit (500), a four-digit one the four-digit limit.
        choose(f, "TRIPLE A", "ARI", "12", "Seleccione Agencia...");
        f.cmdProcesar->click();
        EXPECT_EQ(shown(f), QStringList{"A||TRIPLE A|500.00|0.80|1.00|0.00|400.00|L|0"});
        choose(f, "CUATRO", "", "1234", "");
        f.cmdProcesar->click();
        EXPECT_EQ(shown(f), QStringList{"A||CUATRO|500.00|1.00|1.00|0.00|500.00|L|0"});
    });
}

TEST_F(DispoNro, ALotteryWithoutSignIgnoresASignLeftInTheCombo) {
    exec("INSERT INTO ren_tickets (nro_ticket, cod_agencia, fecha, cod_loteria, numero, signo, monto, anulado) VALUES "
         "(3010, 'A1', '2026-12-14', 'TERMINAL', '45', 'LEO', 1.50, 'N')");
    inForm(kHeadOffice, [&](TfrmDispoNro& f) {
        choose(f, "TRIPLE A", "LEO", "45", "A1 AGENCIA UNO");
        choose(f, "TERMINAL", "LEO", "45", "A1 AGENCIA UNO");
        EXPECT_FALSE(f.signo->isEnabled());
        EXPECT_EQ(f.signo->currentText(), "LEO");   // the text stays
        f.cmdProcesar->click();
        // Both of A1's lines count, whatever their sign: 5.50 (fixture) + 1.50.
        EXPECT_EQ(shown(f), (QStringList{
                                "A||TERMINAL|500.00|1.00|1.00|7.00|493.00|L|0",
                                "A|R1|NORTE|60.00|1.00|1.00|7.00|53.00|R|1",
                                "A|A1|AGENCIA UNO|15.00|1.00|1.00|7.00|8.00|A|2",
                            }));
    });
}

TEST_F(DispoNro, ASubBankConsoleSeesNoBankRowAndOnlyItsOwnAgencies) {
    inForm(kSubBank, [&](TfrmDispoNro& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.xbr->text(), "R11 ");
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,'R11')='SI'");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R11'");
        choose(f, "TRIPLE A", "ARI", "123", "A11 AGENCIA NORTE CENTRO");
        f.cmdProcesar->click();
        EXPECT_EQ(shown(f), (QStringList{
                                "A|R1|NORTE|100.00|1.00|1.00|14.00|86.00|R|1",
                                "A|R11|NORTE CENTRO|50.00|1.00|1.00|4.00|46.00|R|2",
                                "A|A11|AGENCIA NORTE CENTRO|30.00|1.00|1.00|4.00|0.00|A|3",
                            }));
        // The first row's availability is the console's own computation here too.
        EXPECT_EQ(f.Tabla->Cells(7, 0).AsDecimal(), gvb::Decimal::fromInt(86));
        EXPECT_EQ(boxes.texts(), QStringList{});

        // An agency outside its sub-tree, and no agency at all.
        for (const QString& agency : {QStringLiteral("A2 AGENCIA SUR"), QStringLiteral("Seleccione Agencia...")}) {
            boxes.clear();
            choose(f, "TRIPLE A", "ARI", "123", agency);
            f.cmdProcesar->click();
            EXPECT_EQ(f.Tabla->RowCount(), 0);
            EXPECT_EQ(boxes.texts(), QStringList{"No existen Datos!!!"});
        }
    });
}

}  // namespace

namespace {

// No number, no row: an empty or malformed number is named and nothing is asked of the server.
TEST_F(DispoNro, AnEmptyOrMalformedNumberIsNamed) {
    inForm(kHeadOffice, [&](TfrmDispoNro& f) {
        for (const char* number : {"", "  ", "12a"}) {
            boxes.clear();
            choose(f, "TRIPLE A", "ARI", number, "A1 AGENCIA UNO");
            data->Query->SQL.Clear();
            f.cmdProcesar->click();
            EXPECT_EQ(boxes.texts(), QStringList{"Debe indicar el Numero (solo digitos)"}) << number;
            EXPECT_EQ(f.Tabla->RowCount(), 0) << number;
            EXPECT_TRUE(data->Query->SQL.Text().isEmpty()) << number;
        }
    });
}

}  // namespace

// The group maxima list and its editor, driven directly (no menu entry or form reaches them): the
// group's rows created once per fill, the editor's lotteries in their order, the save with its audit,
// the caps of a sub-bank's console, and the copy's audit only after a copy.
#include "lotteries/Porcentajes3.h"
#include "lotteries/pmodificar3.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Tests the group maxima list TfrmPorcentajes3 and its editor Tfrmpmodificar3 by calling Rellenar
// and ShowModal directly. A FormDriver runs code while each form is up. Rellenar asks the server
// to create a group's rows once when the group has none. The static grupo() keeps the group of the
// last fill. Results are read from the grid, from dialog texts, from audit lines counted with LIKE
// patterns and from single database values.
class Porcentajes3 : public NetworkForms {
protected:
    static int rowOf(TfrmPorcentajes3& f, const QString& lottery) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("Loteria", r) == lottery) return r;
        return -1;
    }
    // Counts every server creation record for the group, whatever number of lotteries it reports.
    int creations(const std::string& group) { return auditCount("maxi_grup_crea " + group + " loterias=%"); }
};

TEST_F(Porcentajes3, AGroupWithoutRowsIsCreatedOncePerFill) {
    signInConsole(*data, kHeadOffice);
    auto& f = gvb::ui::single<TfrmPorcentajes3>();
    f.Rellenar("01");
    EXPECT_EQ(f.Tabla->RowCount(), 8);
    EXPECT_EQ(TfrmPorcentajes3::grupo(), "01");
    // A second fill of a group that already has rows does not ask for a creation again.
    f.Rellenar("01");
    EXPECT_EQ(creations("01"), 1);
    // When the server creates nothing the list stays empty after one attempt.
    exec("DELETE FROM loterias_banca2");
    // Group 07 has no rows and nothing to create them from, so its one attempt leaves the grid
    // empty.
    f.Rellenar("07");
    EXPECT_EQ(f.Tabla->RowCount(), 0);
    EXPECT_EQ(creations("07"), 1);
}

TEST_F(Porcentajes3, ModificarSavesTheSelectedLottery) {
    signInConsole(*data, kHeadOffice);
    auto& f = gvb::ui::single<TfrmPorcentajes3>();
    f.Rellenar("01");
    FormDriver drive;
    drive.when("TfrmPorcentajes3", [&](TForm&) {
        // Modificar is disabled until a row is clicked, and it is disabled again after the editor
        // closes.
        EXPECT_FALSE(f.Pmodificar->isEnabled());
        f.Tabla->setSelectedRow(rowOf(f, "TRIPLE A"));
        f.TablaClick();
        f.Pmodificar->click();
        EXPECT_FALSE(f.Pmodificar->isEnabled());
        // The list shows the saved triple value after the editor closes.
        EXPECT_EQ(f.Tabla->text("XD", rowOf(f, "TRIPLE A")), "1500");
    });
    drive.when("Tfrmpmodificar3", [&](TForm&) {
        auto& e = gvb::ui::single<Tfrmpmodificar3>();
        EXPECT_EQ(e.windowTitle(), "...::: Modificar Maximos Grupo :::...");
        EXPECT_EQ(e.cLoteria->itemText(0), "TRIPLE A");   // LisLot, by position
        EXPECT_EQ(e.cLoteria->itemText(6), "ZAMORANO");
        EXPECT_EQ(e.B->text(), "0");
        // With both values empty, one click shows two messages, triple then terminal, and the
        // editor stays open.
        e.B->clear();
        e.C->clear();
        e.cmdAgregar->click();
        EXPECT_EQ(boxes.texts().mid(boxes.texts().size() - 2),
                  (QStringList{"Ingrese Valor Tope Triple!!!!", "Ingrese Valor Tope Terminal!!!!"}));
        EXPECT_TRUE(e.isVisible());
        e.B->setText("1500");
        // The terminal value is stored as 2.5, while the audit below keeps the "2,5" as typed.
        e.C->setText("2,5");
        e.cmdAgregar->click();
        EXPECT_FALSE(e.isVisible());
    });
    f.ShowModal();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(auditCount("Modificar Maximos Grupo a : 01 TRIPLE A    Tri:1500 Ter:2,5"), 1);
    EXPECT_EQ(scalar("SELECT CONCAT(0e0+Tope_Tri, '/', 0e0+Tope_Ter) FROM maximo_grupo WHERE codigo_Age = '01' AND "
                     "codigo_lot = 'TRIPLE A'"),
              "1500/2.5");
}

TEST_F(Porcentajes3, CapsAtASubBankConsole) {
    signInConsole(*data, kSubBank);
    auto& f = gvb::ui::single<TfrmPorcentajes3>();
    f.Rellenar("11");
    auto& e = gvb::ui::single<Tfrmpmodificar3>();
    struct Caso {
        const char* maxima;   // R11's own maxima, as rows of maximos_receptor (none: no MaxRec row)
        const char* triple;
        const char* terminal;
        const char* message;  // empty: saved
    };
    const std::vector<Caso> cases = {
        {"('TRIPLE A', 500, 0)", "500", "10", "Tope Triples ha sobrepasado el limite establecido!!!"},
        {"('TRIPLE A', 500, 0)", "499", "999999", ""},   // a cap of 0 does not limit
        {"('TRIPLE A', 500, 80)", "10", "80", "Tope Terminales ha sobrepasado el limite establecido!!!"},
        {"('TRIPLE A', 500, 80)", "12a", "10",
         "Tope de Triples: \"12a\" no es un número válido (decimales con punto, miles con coma)"},
        {"('TRIPLE A', 500, 80)", "10", "1,5", "Tope de Terminales debe ser un número entero: \"1,5\""},
        {"('TRIPLE A', 5000, 80)", "1,500", "79", ""},   // thousands, under the cap of 5000
        {"('TRIPLE A', 5000, 80)", "10,000", "79", "Tope Triples ha sobrepasado el limite establecido!!!"},
        {"", "999999", "999999", ""},   // no row: 9999999
    };
    for (const Caso& c : cases) {
        exec("DELETE FROM maximos_receptor");
        // Adds the R11 code before the closing parenthesis, so "('TRIPLE A', 500, 0)" becomes
        // "('TRIPLE A', 500, 0, 'R11')", which matches the column list.
        if (*c.maxima)
            exec(std::string("INSERT INTO maximos_receptor (codigo_lot, tope_tri, tope_ter, codigo_ban) VALUES ") +
                 std::string(c.maxima).insert(std::string(c.maxima).size() - 1, ", 'R11'"));
        // The baseline lets the test check that each case adds either one save audit or none.
        const int saves = auditCount("Modificar Maximos Grupo a : 11%");
        // The lottery is given through loteria, with the combo hidden.
        e.loteria->setText("TERMINAL");
        e.cLoteria->hide();
        FormDriver drive;
        drive.when("Tfrmpmodificar3", [&](TForm&) {
            e.B->setText(c.triple);
            e.C->setText(c.terminal);
            e.cmdAgregar->click();
            // A value equal to the cap is refused: 500 against 500 and 80 against 80, while 499
            // passes. Commas count as thousands, so "1,500" is 1500 and "10,000" is 10000, which
            // is over 5000.
            if (*c.message) {
                EXPECT_EQ(boxes.last(), QString::fromUtf8(c.message)) << c.triple << " " << c.terminal;
                EXPECT_TRUE(e.isVisible());
            } else {
                EXPECT_FALSE(e.isVisible()) << boxes.texts().join(" | ").toStdString();
            }
        });
        e.ShowModal();
        // The audit grows by one exactly when no message was expected.
        EXPECT_EQ(auditCount("Modificar Maximos Grupo a : 11%"), saves + (*c.message ? 0 : 1)) << c.triple;
    }
    // Only the last save remains for TERMINAL.
    EXPECT_EQ(scalar("SELECT CONCAT(0e0+Tope_Tri, '/', 0e0+Tope_Ter) FROM maximo_grupo WHERE codigo_Age = '11' AND "
                     "codigo_lot = 'TERMINAL'"),
              "999999/999999");
}

TEST_F(Porcentajes3, CopyAuditsOnlyAfterACopy) {
    signInConsole(*data, kHeadOffice);
    auto& f = gvb::ui::single<TfrmPorcentajes3>();
    f.Rellenar("01");
    // The current group itself, and a group without rows: no audit.
    boxes.inputAnswers.push_back(QStringLiteral("01 "));
    f.bsSkinButton2->click();
    EXPECT_EQ(f.Tabla->RowCount(), 8);
    boxes.inputAnswers.push_back(QStringLiteral("07"));
    f.bsSkinButton2->click();
    EXPECT_EQ(boxes.last(), "No Existen Datos para Copiar");
    // A copy from a group without rows empties the grid.
    EXPECT_EQ(f.Tabla->RowCount(), 0);
    EXPECT_EQ(auditCount("Modificar Topes:%"), 0);
    // A group with rows.
    f.Rellenar("07");
    exec("UPDATE maximo_grupo SET Tope_Tri = 123 WHERE codigo_Age = '07' AND codigo_lot = 'CUATRO'");
    f.Rellenar("01");
    boxes.inputAnswers.push_back(QStringLiteral("07"));
    f.bsSkinButton2->click();
    EXPECT_EQ(f.Tabla->text("XD", rowOf(f, "CUATRO")), "123");
    EXPECT_EQ(auditCount("Modificar Topes: Se copiaron valores del Grupo -> 07 para -> 01"), 1);
    // Compares audit ids: the client's "Modificar Topes:" line has a higher id than the server's
    // copy record, so it was written after the copy.
    EXPECT_EQ(scalar("SELECT (SELECT MAX(id) FROM auditoria WHERE operacion LIKE 'Modificar Topes:%') > "
                     "(SELECT MAX(id) FROM auditoria WHERE operacion LIKE 'maxi_grup_copiar 01%')"),
              "1");
}

}  // namespace

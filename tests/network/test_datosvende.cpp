// Vendors' personal data: the list of the console's sub-tree, the editor's agency and bank choices,
// the answers of b_datos_vendedores (done, refused, anything else), the deletion's arguments and the
// export of all 25 columns.
#include "network/DatosVende.h"
#include "network/DatosVende1.h"
#include "platform/base/XlsxReader.h"
#include "tests/network/AgencyFormsFixture.h"
#include "tests/support/BuildPaths.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

using namespace gvb::test;

namespace {

class DatosVende : public AgencyForms {
protected:
    // Runs the base setup first and stops if it failed fatally, since the inserts below need what
    // it prepares. It then adds three banks and four vendors spread over agencies A1, A111, A2 and
    // A11. V-3 has a NULL bank, and only 0123 has horario '1' and a user. Every expected string in
    // the tests below is traced from these rows.
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO banco (id, nombre_ban) VALUES (2, 'BANCO DOS'), (3, 'BANCO TRES'), (5, 'BANCO CINCO')");
        exec("INSERT INTO datos_vendedores (cedula, nombre, apellido, cod_agencia, banco, horario, usuario, "
             "direccionf3) VALUES ('V-1', 'ANA', 'PEREZ', 'A1', 2, '0', '', 'CALLE 1'), "
             "('0123', 'LUIS', 'GOMEZ', 'A111', 3, '1', 'taq111', 'AV. SUR'), "
             "('V-3', 'EVA', 'DIAZ', 'A2', NULL, '0', '', 'PLAZA'), ('V-4', 'JOSE', 'RUIZ', 'A11', 5, '0', '', 'X')");
    }
    // Refills the form before handing it over, so a test sees the table as it is now; after a
    // console switch the test must call Rellenar itself, as the first test does.
    TfrmDatosVende& list() {
        auto& l = form<TfrmDatosVende>();
        l.Rellenar();
        return l;
    }
    TfrmDatosVende1& editor() { return form<TfrmDatosVende1>(); }
    // Collects the cedula of every grid row and sorts the result, so the comparisons do not depend
    // on the order the grid happens to show.
    QStringList cards(TfrmDatosVende& l) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(QStringLiteral("cedula"), r);
        out.sort();
        return out;
    }
    // Selects the first row whose cedula matches and stops there. When no row matches, FAIL ends
    // only this helper with a fatal failure, and the calling test goes on.
    void select(TfrmDatosVende& l, const QString& card) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(QStringLiteral("cedula"), r) == card) return l.Lista->setSelectedRow(r);
        FAIL() << "no row for " << card.toStdString();
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    // Joins the checked columns with '|' in a single string. CONCAT_WS skips NULLs, so banco goes
    // through IFNULL to keep its place as '-'. Empty strings keep their place. For V-3 the result
    // is "A2|EVA|DIAZ|-||0||PLAZA": cuenta and usuario are empty. A missing row gives "(none)".
    std::string vendor(const std::string& card) {
        auto r = rows("SELECT CONCAT_WS('|', cod_agencia, nombre, apellido, IFNULL(banco, '-'), cuenta, horario, usuario, "
                      "direccionf3) FROM datos_vendedores WHERE cedula = " + q(card));
        return r.empty() ? "(none)" : r[0][0];
    }

    // Puts a stand-in for b_datos_vendedores that keeps its 26 arguments in t_vendedor_args and
    // answers `answer`; the real function comes back at the end of the test.
    void standInAnswering(const std::string& answer) {
        // The table may remain from an earlier call in the same test; it is emptied so a read sees
        // only the calls made after this one.
        exec("CREATE TABLE IF NOT EXISTS t_vendedor_args (args TEXT)");
        exec("DELETE FROM t_vendedor_args");
        std::string params, values;
        // Builds "p1 TEXT, p2 TEXT, …" and "IFNULL(p1, 'NULL'), …", with no leading comma for i =
        // 1. A NULL argument is written as the text NULL instead of being dropped by CONCAT_WS,
        // which would shift every later place.
        for (int i = 1; i <= 26; ++i) {
            params += (i > 1 ? ", p" : "p") + std::to_string(i) + " TEXT";
            values += (i > 1 ? ", IFNULL(p" : "IFNULL(p") + std::to_string(i) + ", 'NULL')";
        }
        // The replacement records one joined row per call and returns `answer` as its
        // one-character result, so the form's handling of each answer can be driven directly.
        exec("CREATE OR REPLACE FUNCTION b_datos_vendedores(" + params + ") RETURNS VARCHAR(1) CHARSET ascii "
             "MODIFIES SQL DATA BEGIN INSERT INTO t_vendedor_args VALUES (CONCAT_WS('|', " + values + ")); RETURN " +
             q(answer) + "; END");
        exec("CALL b_permisos_consola()");
        // Tells TearDown that the real function must be put back.
        standIn_ = true;
    }
    // Puts the routine back before the base teardown runs, so later tests see the real
    // b_datos_vendedores.
    void TearDown() override {
        if (standIn_) restoreRoutine("db/routines/network/b_datos_vendedores.sql");
        AgencyForms::TearDown();
    }
    // Reads the routine's SQL file from the source tree and keeps the text between "DELIMITER $$"
    // and "DELIMITER ;"; the 12 skipped characters are that first marker. Each piece that ends in
    // "$$" is run as one statement. Afterwards the recording table is dropped.
    void restoreRoutine(const std::string& file) {
        std::ifstream in(sourceDir() + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const auto from = body.find("DELIMITER $$") + 12, to = body.find("DELIMITER ;");
        body = body.substr(from, to - from);
        // Each statement ends at a "$$", and the search resumes two characters past it. Text after
        // the last "$$" is never run.
        for (std::size_t start = 0, end; (end = body.find("$$", start)) != std::string::npos; start = end + 2)
            exec(body.substr(start, end - start));
        exec("DROP TABLE IF EXISTS t_vendedor_args");
        exec("CALL b_permisos_consola()");
    }
    bool standIn_ = false;
};

// From the head console, all four vendors are listed. The grid holds 25 columns, of which only six
// are shown; the hidden ones still carry data such as the agency name and the second reference's
// address.
TEST_F(DatosVende, ListShowsTheConsolesSubTreeWithSixVisibleColumns) {
    auto& l = list();
    EXPECT_EQ(cards(l), (QStringList{"0123", "V-1", "V-3", "V-4"}));
    EXPECT_EQ(l.Lista->ColumnCount(), 25);
    QStringList shown;
    for (int c = 0; c < l.Lista->ColumnCount(); ++c)
        if (l.Lista->Columns(c).visible()) shown << l.Lista->Columns(c).header();
    EXPECT_EQ(shown, (QStringList{"Cedula", "Nombre", "Apellidos", "Cod Agencia", "Direccion", "Telefono"}));
    select(l, "0123");
    EXPECT_EQ(l.Lista->text(QStringLiteral("nomage"), l.Lista->SelectedRow()).toStdString(),
              scalar("SELECT nombre_age FROM agencias_banca WHERE codigo_age = 'A111'"));
    EXPECT_EQ(l.Lista->text(QStringLiteral("direccionf3"), l.Lista->SelectedRow()), "AV. SUR");

    console(kSubBank);   // R11: its own agency A11 and A111 below it
    // The list does not follow the console by itself. After the refill only A11's and A111's
    // vendors remain: V-4 and 0123.
    l.Rellenar();
    EXPECT_EQ(cards(l), (QStringList{"0123", "V-4"}));
}

TEST_F(DatosVende, ChangeListsTheVendorsAgencyFirstAndKeepsTheBankById) {
    console(kSubBank);
    auto& l = list();
    FormDriver drive;
    // The script runs when the editor opens modally from the double click below; the checks inside
    // it see the editor already filled from the selected row.
    drive.when("TfrmDatosVende1", [&](TForm&) {
        auto& e = editor();
        EXPECT_EQ(e.modo->text(), "M");
        // The vendor's own agency comes first, then every agency of R11. A111 therefore appears
        // twice and the first item is selected.
        const QStringList agencies = items(*e.cLoteriar);
        ASSERT_GE(agencies.size(), 2);
        EXPECT_TRUE(agencies[0].startsWith("A111 "));
        QStringList codes;
        for (const QString& a : agencies.mid(1)) codes << a.section(' ', 0, 0);
        EXPECT_EQ(codes, (QStringList{"A11", "A111", "A1111"}));   // R11's agencies, the vendor's twice
        EXPECT_EQ(e.cLoteriar->currentIndex(), 0);
        EXPECT_EQ(items(*e.Bancos), (QStringList{"2 BANCO DOS", "3 BANCO TRES", "5 BANCO CINCO"}));
        // The bank is found by its id: id 3 is the second item, so the choice does not depend on
        // the item's position in the list.
        EXPECT_EQ(e.Bancos->currentText(), "3 BANCO TRES");   // bank 3, second in the list
        EXPECT_EQ(e.horario->currentText(), "SI");
        EXPECT_EQ(items(*e.usuario), QStringList{"taq111"});
        EXPECT_EQ(e.cedula->text(), "0123");
        EXPECT_EQ(e.ref2Direccion->text(), "AV. SUR");
        e.nombre->setText("LUIS ALBERTO");
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Proceso Exitoso...");
        EXPECT_EQ(e.ModalResult(), gvb::ui::mrOk);
    });
    select(l, "0123");
    // Opens the editor in change mode for the selected row; drive.pending() then confirms that the
    // script ran.
    Q_EMIT l.Lista->CellDblClick(0, l.Lista->SelectedRow());
    EXPECT_FALSE(drive.pending());
    // Traced: A111 is kept, the new name is stored, the bank stays 3, the empty account stays
    // empty, horario is 1, the user is taq111 and the address is AV. SUR.
    EXPECT_EQ(vendor("0123"), "A111|LUIS ALBERTO|GOMEZ|3||1|taq111|AV. SUR");
    EXPECT_EQ(auditCount("Agrego datos del vendedor -> AGE:A111  Nombre:LUIS ALBERTO  Apellido: GOMEZ Cedula: 0123 "
                         "Direccion Local:  Direccion pers.: Telef1: Telef2: "),
              1);

    // A new vendor: no agency of the caller, the first bank; a card that exists is "Error en Proceso...".
    drive.when("TfrmDatosVende1", [&](TForm&) {
        auto& e = editor();
        // Add mode, with the first of R11's agencies and the first bank preselected.
        EXPECT_EQ(e.modo->text(), "A");
        EXPECT_TRUE(e.cLoteriar->currentText().startsWith("A11 "));
        EXPECT_EQ(e.Bancos->currentText(), "2 BANCO DOS");
        EXPECT_EQ(e.cedula->text(), "");
        EXPECT_EQ(e.ref2Direccion->text(), "");
        // V-4 already exists, so the call is refused and the editor stays open for a new try.
        e.cedula->setText("V-4");
        e.cmdAceptar->click();
        EXPECT_EQ(boxes.last(), "Error en Proceso...");
        EXPECT_TRUE(e.showing());
        e.cedula->setText("V-9");
        e.nombre->setText("NUEVA");
        e.cuenta->setText("0102-99");
        e.ref2Tiempo->setText("5 AÑOS");
        e.cmdAceptar->click();
    });
    l.cmdAgregar->click();
    EXPECT_FALSE(drive.pending());
    // A11 is the preselected agency and 2 is the first bank. The empty surname, user and address
    // keep their places, and horario defaults to 0.
    EXPECT_EQ(vendor("V-9"), "A11|NUEVA||2|0102-99|0||");
    EXPECT_EQ(scalar("SELECT tiempoconoce3 FROM datos_vendedores WHERE cedula = 'V-9'"), "5 AÑOS");
    EXPECT_TRUE(cards(l).contains("V-9"));
}

TEST_F(DatosVende, DeleteAsksWithNoAsDefaultAndSendsOnlyTheCardAndTheMode) {
    auto& l = list();
    select(l, "V-3");
    // Each confirmation consumes the next queued answer; false answers No, so nothing may change.
    boxes.confirmAnswers = {false};
    l.cmdEliminar->click();
    ASSERT_EQ(boxes.events.size(), 1u);
    EXPECT_EQ(boxes.events[0].title, "Información");
    // The question defaults to No, so an accidental Enter keeps the vendor.
    EXPECT_FALSE(boxes.events[0].defaultYes);
    EXPECT_EQ(boxes.last(), "Desea Eliminar este Vendedor.: EVA DIAZ");
    EXPECT_EQ(vendor("V-3"), "A2|EVA|DIAZ|-||0||PLAZA");

    boxes.clear();
    select(l, "V-3");
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    EXPECT_EQ(boxes.last(), "Eliminacion Exitosa...");
    EXPECT_EQ(vendor("V-3"), "(none)");
    EXPECT_FALSE(cards(l).contains("V-3"));
    EXPECT_EQ(auditCount("Elimino Datos del Vendedor con cedula : V-3"), 1);

    // What the call carries: the card fourth, "E" twenty-fifth, every other place empty.
    standInAnswering("1");
    select(l, "V-1");
    boxes.confirmAnswers = {true};
    l.cmdEliminar->click();
    // Traced: "|||V-1" holds places 1 to 4, the 21 bars close places 5 to 24 empty, "E" is place
    // 25 and the final bar opens an empty 26th. That makes 25 separators for 26 places.
    EXPECT_EQ(scalar("SELECT args FROM t_vendedor_args"), "|||V-1" + std::string(21, '|') + "E|");   // 26 places
}

TEST_F(DatosVende, AnAnswerOtherThanZeroOrOneKeepsTheEditorOpenSilently) {
    // With "2", neither the success path nor the error path runs.
    standInAnswering("2");
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmDatosVende1", [&](TForm&) {
        auto& e = editor();
        e.cedula->setText("V-7");
        e.cmdAceptar->click();
        EXPECT_TRUE(e.showing());
    });
    // Counts every audit row, so any new row of any kind would show up as a difference.
    const int audits = auditCount("%");
    l.cmdAgregar->click();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(auditCount("%"), audits);
    const std::string args = scalar("SELECT args FROM t_vendedor_args");
    EXPECT_NE(args.find("|V-7|"), std::string::npos);
    // Unlike the deletion, whose last place is empty, the editor sends "token" in place 26.
    EXPECT_EQ(args.substr(args.size() - 10), "|||A|token");   // places 23 and 24 empty, the mode, "token"
}

TEST_F(DatosVende, ExportWritesAllTwentyFiveColumns) {
    auto& l = list();
    QTemporaryDir dir;
    const QString file = dir.filePath("Reporte Datos Vendededores 14-12-2026.xlsx");
    // The save dialog is answered with this path instead of asking a user.
    boxes.fileAnswers.push_back(file);
    l.cmdExportar->click();
    EXPECT_EQ(boxes.last(), "El archivo : " + file + " fue grabado correctamente...");
    const auto sheet = gvb::xlsx::Workbook::open(QFile::encodeName(file).toStdString()).read(0);
    EXPECT_EQ(sheet.used.columns(), 25u);
    // One caption row plus the four vendors.
    EXPECT_EQ(sheet.used.rows(), 5u);
    EXPECT_EQ(sheet.cell(1, 1)->text, "Cedula");
    EXPECT_EQ(sheet.cell(1, 6)->text, "Telefono");
    EXPECT_EQ(sheet.cell(1, 7), nullptr);   // hidden columns have no caption
    for (std::uint32_t r = 2; r <= 5; ++r) {
        // Column 25 is the last one, so a value there shows that hidden columns are exported as
        // well.
        ASSERT_NE(sheet.cell(r, 25), nullptr) << "row " << r << ": the second reference's address";
        if (sheet.cell(r, 1)->text == "0123") {
            EXPECT_EQ(sheet.cell(r, 1)->kind, gvb::xlsx::CellKind::Text);   // "A2:B" as text: the zero stays
            EXPECT_EQ(sheet.cell(r, 25)->text, "AV. SUR");
        }
    }

    // With no rows the export refuses before any dialog.
    l.Lista->ClearRows();
    boxes.clear();
    l.cmdExportar->click();
    EXPECT_EQ(boxes.texts(), QStringList{"No hay informacion para exportar..."});
}

}  // namespace
